#include "device/files/device_files.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/registry/registry_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStubMagic = "#!trilune-program";

bool Components(std::u16string_view path, std::vector<std::string>* parts) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) {
            std::u16string_view part = path.substr(start, end - start);
            if (part == u"." || part == u"..") return false;
            if (part.find(u'\0') != std::u16string_view::npos) return false;
            parts->push_back(ToUtf8(part));
        }
        start = end + 1;
    }
    return true;
}

// The entry of `folder` whose name matches `name` without regard to case.
std::optional<std::string> MatchEntry(const std::string& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::path(folder) / name, ec)) return folder + "/" + name;
    std::string wanted = FoldName(FromUtf8(name));
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string entryName = entry.path().filename().string();
        if (FoldName(FromUtf8(entryName)) == wanted) return folder + "/" + entryName;
    }
    return std::nullopt;
}

// The host path of an existing device file; `status` gets the file's when
// asked for.
std::optional<std::string> Find(const Device& device, std::u16string_view devicePath, struct stat* status) {
    std::vector<std::string> parts;
    if (!Components(devicePath, &parts)) return std::nullopt;
    std::string at = device.FsRoot();
    // Programs name their files as they were made: when the whole path
    // exists as written, every folder on the way matches as written and
    // one look finds what the walk below would.
    std::string asWritten = at;
    for (const std::string& part : parts) asWritten += "/" + part;
    struct stat found;
    if (!parts.empty() && ::stat(asWritten.c_str(), status ? status : &found) == 0) return asWritten;
    for (const std::string& part : parts) {
        auto next = MatchEntry(at, part);
        if (!next) return std::nullopt;
        at = *next;
    }
    if (status && ::stat(at.c_str(), status) != 0) return std::nullopt;
    return at;
}

}  // namespace

std::optional<std::string> FindDeviceFile(const Device& device, std::u16string_view devicePath) {
    return Find(device, devicePath, nullptr);
}

std::optional<DeviceFileStatus> StatDeviceFile(const Device& device, std::u16string_view devicePath) {
    DeviceFileStatus file;
    auto path = Find(device, devicePath, &file.status);
    if (!path) return std::nullopt;
    file.path = std::move(*path);
    return file;
}

std::optional<std::string> MakeDeviceFilePath(const Device& device, std::u16string_view devicePath) {
    std::vector<std::string> parts;
    if (!Components(devicePath, &parts) || parts.empty()) return std::nullopt;
    std::string at = device.FsRoot();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto next = MatchEntry(at, parts[i]);
        std::string path = next ? *next : at + "/" + parts[i];
        if (i + 1 < parts.size()) {
            std::error_code ec;
            fs::create_directories(path, ec);
            if (!fs::is_directory(path, ec)) return std::nullopt;
        }
        at = path;
    }
    return at;
}

bool WriteProgramStub(const Device& device, std::u16string_view devicePath, const std::string& hostBinary) {
    auto path = MakeDeviceFilePath(device, devicePath);
    if (!path) return false;
    std::ofstream out(*path, std::ios::trunc);
    out << ProgramStubText(hostBinary);
    return static_cast<bool>(out);
}

std::string ProgramStubText(const std::string& hostBinary) { return std::string(kStubMagic) + "\n" + hostBinary + "\n"; }

std::optional<std::string> ProgramStubTarget(const std::string& hostFile) {
    std::ifstream in(hostFile);
    std::string magic, target;
    if (!std::getline(in, magic) || magic != kStubMagic || !std::getline(in, target) || target.empty()) {
        return std::nullopt;
    }
    return target;
}
