#include "device/packages/package_record.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/files/device_files.h"
#include "device/registry/registry_store.h"

namespace {

using namespace platform;

constexpr const char16_t* kAppManager = u"\\Windows\\AppMgr\\";

std::string RootName(HKEY root) { return root == HKEY_CURRENT_USER ? "HKCU" : "HKLM"; }
HKEY RootOf(const std::string& name) { return name == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

}  // namespace

std::u16string RecordPath(const std::u16string& appName) { return kAppManager + appName + u".unload"; }
std::u16string SetupLibraryCopyPath(const std::u16string& appName) { return kAppManager + appName + u".dll"; }

std::optional<PackageRecord> ReadPackageRecord(const Device& device, const std::u16string& appName) {
    auto path = FindDeviceFile(device, RecordPath(appName));
    if (!path) return std::nullopt;
    std::ifstream in(*path);
    PackageRecord record;
    record.appName = appName;
    for (std::string line; std::getline(in, line);) {
        auto f = Fields(line);
        if (f.size() == 2 && f[0] == "dir") record.installDir = FromUtf8(f[1]);
        else if (f.size() == 2 && f[0] == "file") record.files.push_back(FromUtf8(f[1]));
        else if (f.size() == 2 && f[0] == "folder") record.folders.push_back(FromUtf8(f[1]));
        else if (f.size() == 2 && f[0] == "shortcut") record.shortcuts.push_back(FromUtf8(f[1]));
        else if (f.size() == 3 && f[0] == "key") record.keys.push_back({RootOf(f[1]), FromUtf8(f[2])});
        else if (f.size() == 4 && f[0] == "value") record.values.push_back({RootOf(f[1]), FromUtf8(f[2]), FromUtf8(f[3])});
    }
    return record;
}

bool WritePackageRecord(const Device& device, const PackageRecord& record) {
    auto path = MakeDeviceFilePath(device, RecordPath(record.appName));
    if (!path) return false;
    std::ostringstream out;
    out << "dir\t" << ToUtf8(record.installDir) << "\n";
    for (const auto& folder : record.folders) out << "folder\t" << ToUtf8(folder) << "\n";
    for (const auto& file : record.files) out << "file\t" << ToUtf8(file) << "\n";
    for (const auto& key : record.keys) out << "key\t" << RootName(key.root) << "\t" << ToUtf8(key.key) << "\n";
    for (const auto& value : record.values) {
        out << "value\t" << RootName(value.root) << "\t" << ToUtf8(value.key) << "\t" << ToUtf8(value.name) << "\n";
    }
    for (const auto& shortcut : record.shortcuts) out << "shortcut\t" << ToUtf8(shortcut) << "\n";
    std::string temporary = *path + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
        if (!file.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, *path, ec);
    return !ec;
}

std::vector<std::pair<std::u16string, std::u16string>> InstalledPackages(Device& device) {
    std::vector<std::pair<std::u16string, std::u16string>> packages;
    RegistryStore registry(device);
    std::int64_t apps = 0;
    std::vector<RegistryStore::Subkey> keys;
    if (registry.OpenKey(RegistryStore::kLocalMachine, u"Software\\Apps", &apps) != kErrorSuccess ||
        registry.Subkeys(apps, &keys) != kErrorSuccess) {
        return packages;
    }
    for (const auto& key : keys) {
        RegistryValue installed, folder;
        if (registry.Query(key.id, u"Instl", &installed) != kErrorSuccess || installed.data.size() != 4 ||
            installed.data[0] == 0) {
            continue;
        }
        registry.Query(key.id, u"InstlDir", &folder);
        packages.emplace_back(key.name, RegistryText(folder.data));
    }
    return packages;
}
