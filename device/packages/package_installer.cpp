/*
 * Installs packages on the device and removes them again, with calls into the package's own setup
 * library before and after the changes. InstallPackage checks the cabinet, applies the plan and
 * notes in a PackageRecord what it added; on an upgrade it then clears what the earlier version
 * alone had. It ends by storing the record and a copy of the setup library. UninstallPackage
 * depends on both: the record says what to delete, and the library is asked first and told last.
 */
#include "device/packages/package_installer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/files/device_files.h"
#include "device/files/shortcut_files.h"
#include "device/packages/cabinet.h"
#include "device/packages/package_record.h"
#include "device/packages/setup_document.h"
#include "device/registry/registry_store.h"
#include "platform/setup_library.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return FoldName(a) == FoldName(b); }

std::string Lower(std::string text) {
    // Taking the character as unsigned matters, as tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Names match without regard to case, and the first match wins. The result points into `files`, so
// it holds only while that vector is alive and unchanged.
const CabinetFile* FindInCabinet(const std::vector<CabinetFile>& files, const std::string& name) {
    for (const CabinetFile& file : files) {
        if (Lower(file.name) == Lower(name)) return &file;
    }
    return nullptr;
}

// A setup library loaded from its bytes: a program stub names the built
// library, anything else is loaded as it is from a copy.
struct SetupLibrary {
    void* handle = nullptr;
    InstallInitFn installInit = nullptr;
    InstallExitFn installExit = nullptr;
    UninstallInitFn uninstallInit = nullptr;
    UninstallExitFn uninstallExit = nullptr;
    // Unloading leaves the four pointers dangling, so they may be called only while this object
    // lives. Both callers keep it as a local until they return. It also unloads a library that was
    // refused for a missing entry point.
    ~SetupLibrary() {
        if (handle) dlclose(handle);
    }
};

// Writes the bytes to a temporary file, since dlopen needs a path, and loads either that file or,
// when it is a program stub, the library it names.
bool LoadSetupLibrary(const std::vector<std::uint8_t>& bytes, SetupLibrary* library, std::string* error) {
    std::string copy = (fs::temp_directory_path() / "trilune-setup-XXXXXX").string();
    int fd = mkstemp(copy.data());
    if (fd < 0) return Fail(error, "cannot copy the setup library");
    bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    auto target = written ? ProgramStubTarget(copy) : std::nullopt;
    // RTLD_NOW makes unresolved functions fail here, before the device is changed, and not in the
    // middle of an installation.
    library->handle = written ? dlopen((target ? *target : copy).c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    // A loaded library stays mapped after its file is unlinked, so the copy can go at once,
    // whether or not loading worked.
    unlink(copy.c_str());
    if (!library->handle) return Fail(error, "the setup library does not load");
    library->installInit = reinterpret_cast<InstallInitFn>(dlsym(library->handle, kInstallInitName));
    library->installExit = reinterpret_cast<InstallExitFn>(dlsym(library->handle, kInstallExitName));
    library->uninstallInit = reinterpret_cast<UninstallInitFn>(dlsym(library->handle, kUninstallInitName));
    library->uninstallExit = reinterpret_cast<UninstallExitFn>(dlsym(library->handle, kUninstallExitName));
    // The uninstall functions are required at installation too, so a package that could not be
    // removed later is refused now.
    if (!library->installInit || !library->installExit || !library->uninstallInit || !library->uninstallExit) {
        return Fail(error, "the setup library lacks an entry point");
    }
    return true;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors of buffered writes, such as a full disk. A file
    // that did not open gives false as well.
    return static_cast<bool>(out.flush());
}

// Each parent of `path` in turn, outermost first ("\A", "\A\B" for "\A\B\c").
std::vector<std::u16string> Parents(const std::u16string& path) {
    std::vector<std::u16string> parents;
    // Starting at 1 skips the leading backslash, which would otherwise yield an empty parent.
    for (std::size_t at = path.find(u'\\', 1); at != std::u16string::npos; at = path.find(u'\\', at + 1)) {
        parents.push_back(path.substr(0, at));
    }
    return parents;
}

// Unlike Parents, this expects no leading backslash and includes the key itself: "Software\Apps\X"
// gives "Software", "Software\Apps" and "Software\Apps\X". DeleteEmptyKeys relies on this
// outermost-first order.
std::vector<std::u16string> KeyParents(const std::u16string& key) {
    std::vector<std::u16string> parents;
    for (std::size_t at = key.find(u'\\'); at != std::u16string::npos; at = key.find(u'\\', at + 1)) {
        parents.push_back(key.substr(0, at));
    }
    parents.push_back(key);
    return parents;
}

// An item already in the list keeps its place, so entries carried over from an earlier record are
// neither repeated nor moved.
template <typename T, typename Same>
void AddOnce(std::vector<T>* list, const T& item, Same same) {
    for (const T& had : *list) {
        if (same(had, item)) return;
    }
    list->push_back(item);
}

bool SameKey(const RecordedKey& a, const RecordedKey& b) { return a.root == b.root && SameName(a.key, b.key); }
bool SameValue(const RecordedValue& a, const RecordedValue& b) {
    return a.root == b.root && SameName(a.key, b.key) && SameName(a.name, b.name);
}
bool SamePath(const std::u16string& a, const std::u16string& b) { return SameName(a, b); }

// A folder the package made, noted before the first file goes in.
void MakeFolder(Device& device, const std::u16string& folder, PackageRecord* record) {
    // The added "\x" makes the folder count as a parent itself: "\A\B" tries "\A", then "\A\B".
    // Folders that already exist are not recorded, so a removal leaves alone those the package did
    // not make.
    for (const auto& path : Parents(folder + u"\\x")) {
        if (FindDeviceFile(device, path)) continue;
        if (auto made = MakeDeviceFilePath(device, path + u"\\x")) {
            AddOnce(&record->folders, path, SamePath);
        }
    }
}

bool RemoveIfEmpty(const std::string& hostFolder) {
    std::error_code ec;
    return fs::is_directory(hostFolder, ec) && fs::is_empty(hostFolder, ec) && fs::remove(hostFolder, ec);
}

// A key whose values or subkeys cannot be listed counts as not empty, and so is kept.
bool KeyIsEmpty(RegistryStore& registry, std::int64_t key) {
    std::vector<RegistryStore::NamedValue> values;
    std::vector<RegistryStore::Subkey> keys;
    return registry.Values(key, &values) == kErrorSuccess && values.empty() &&
           registry.Subkeys(key, &keys) == kErrorSuccess && keys.empty();
}

void DeleteValue(RegistryStore& registry, const RecordedValue& value) {
    std::int64_t key = 0;
    if (registry.OpenKey(RegistryStore::RootId(value.root), value.key, &key) == kErrorSuccess) {
        registry.DeleteValue(key, value.name);
    }
}

// The package's keys go when nothing else lives in them, innermost first.
void DeleteEmptyKeys(RegistryStore& registry, const std::vector<RecordedKey>& keys) {
    // Going backwards lets a parent become empty before its turn: once "Software\Apps\X" is gone,
    // "Software\Apps" may qualify too.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        std::int64_t id = 0;
        std::int64_t root = RegistryStore::RootId(key->root);
        if (registry.OpenKey(root, key->key, &id) == kErrorSuccess && KeyIsEmpty(registry, id)) {
            registry.DeleteKey(root, key->key);
        }
    }
}

void DeleteEmptyFolders(Device& device, const std::vector<std::u16string>& folders) {
    // Backwards for the same reason as the keys: a folder may be empty only after its subfolder
    // has gone.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (auto path = FindDeviceFile(device, *folder)) RemoveIfEmpty(*path);
    }
}

// A file that is already missing is passed over silently, so a removal carries on when something
// was deleted by hand.
void RemoveFile(Device& device, const std::u16string& path) {
    std::error_code ec;
    if (auto host = FindDeviceFile(device, path)) fs::remove(*host, ec);
}

void MarkInstalled(Device& device, const std::u16string& appName, const std::u16string& installDir, bool installed) {
    RegistryStore registry(device);
    std::int64_t key = 0;
    if (registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Apps\\" + appName, &key) != kErrorSuccess) return;
    // The REG_DWORD is laid out lowest byte first, so installed is 01 00 00 00.
    std::uint8_t flag[4] = {static_cast<std::uint8_t>(installed ? 1 : 0), 0, 0, 0};
    registry.Set(key, u"Instl", REG_DWORD, flag, 4);
    std::vector<std::uint8_t> folder = RegistryTextBytes(installDir);
    registry.Set(key, u"InstlDir", REG_SZ, folder.data(), folder.size());
}

}  // namespace

// Returns false when a check fails, the setup library cancels or the package cannot be recorded.
// Single folders, files, keys, values or shortcuts that fail are only counted, and the counts go
// to installExit. `appName` is set as soon as the checks pass, so it is filled even if the library
// then cancels.
bool InstallPackage(Device& device, const std::string& cabinetPath, std::string* appName, std::string* error) {
    // Everything is checked before the first change.
    std::string why;
    auto files = ReadCabinet(cabinetPath, &why);
    if (!files) return Fail(error, why);
    const CabinetFile* document = FindInCabinet(*files, "_setup.xml");
    if (!document) return Fail(error, "the package has no _setup.xml");
    auto plan = ReadSetupDocument(std::string(document->bytes.begin(), document->bytes.end()), &why);
    if (!plan) return Fail(error, why);
    // Checking every source here is what allows the copy loop below to use FindInCabinet's result
    // without a null test.
    for (const PackageFile& file : plan->files) {
        if (!FindInCabinet(*files, file.source)) return Fail(error, "the package lacks " + file.source);
    }
    if (plan->setupLibrary.empty()) return Fail(error, "the package names no setup library");
    const CabinetFile* libraryFile = FindInCabinet(*files, plan->setupLibrary);
    if (!libraryFile) return Fail(error, "the package lacks " + plan->setupLibrary);
    SetupLibrary library;
    if (!LoadSetupLibrary(libraryFile->bytes, &library, error)) return false;
    if (appName) *appName = ToUtf8(plan->appName);

    // An existing record is what makes this an upgrade; it has to be read before
    // WritePackageRecord stores the new one.
    auto earlier = ReadPackageRecord(device, plan->appName);
    device.Journal("package.install", {{"app", JsonString(ToUtf8(plan->appName))},
                                       {"upgrade", earlier ? "true" : "false"}});
    if (library.installInit(kNoWindow, true, earlier.has_value(), plan->installDir) != kInstallInitContinue) {
        return Fail(error, "the setup library cancelled the installation");
    }

    PackageRecord record;
    record.appName = plan->appName;
    record.installDir = plan->installDir;
    // Folders and keys from the earlier version already exist, so the steps below would not record
    // them, and a later removal would leave them behind. Files, values and shortcuts need no
    // carrying over, as they are recorded whenever they are written.
    if (earlier) {
        record.folders = earlier->folders;
        record.keys = earlier->keys;
    }
    WORD failedDirs = 0, failedFiles = 0, failedKeys = 0, failedValues = 0, failedShortcuts = 0;
    for (const auto& folder : plan->folders) {
        MakeFolder(device, folder, &record);
        // Judged by whether the folder is there afterwards, so one that existed before is no
        // failure.
        if (!FindDeviceFile(device, folder)) ++failedDirs;
    }
    for (const PackageFile& file : plan->files) {
        // The part before the last backslash is the folder: "\A\B\c.txt" gives "\A\B".
        MakeFolder(device, file.devicePath.substr(0, file.devicePath.rfind(u'\\')), &record);
        auto path = MakeDeviceFilePath(device, file.devicePath);
        if (!path || !WriteBytes(*path, FindInCabinet(*files, file.source)->bytes)) {
            ++failedFiles;
            continue;
        }
        AddOnce(&record.files, file.devicePath, SamePath);
    }
    RegistryStore registry(device);
    for (const PackageValue& value : plan->values) {
        std::int64_t root = RegistryStore::RootId(value.root);
        // This must come before CreateKey: afterwards the keys would all open, and none would be
        // noted as new.
        for (const auto& key : KeyParents(value.key)) {
            std::int64_t id = 0;
            if (registry.OpenKey(root, key, &id) != kErrorSuccess) AddOnce(&record.keys, {value.root, key}, SameKey);
        }
        std::int64_t key = 0;
        if (registry.CreateKey(root, value.key, &key) != kErrorSuccess) {
            ++failedKeys;
            continue;
        }
        if (registry.Set(key, value.name, value.type, value.data.data(), value.data.size()) != kErrorSuccess) {
            ++failedValues;
            continue;
        }
        AddOnce(&record.values, {value.root, value.key, value.name}, SameValue);
    }
    for (const PackageShortcut& shortcut : plan->shortcuts) {
        MakeFolder(device, shortcut.devicePath.substr(0, shortcut.devicePath.rfind(u'\\')), &record);
        auto path = MakeDeviceFilePath(device, shortcut.devicePath);
        // A target with blanks in it is quoted, as the platform writes it.
        bool blanks = shortcut.target.find(u' ') != std::u16string::npos;
        std::string text = ShortcutText(blanks ? u"\"" + shortcut.target + u"\"" : shortcut.target);
        if (!path || !WriteBytes(*path, std::vector<std::uint8_t>(text.begin(), text.end()))) {
            ++failedShortcuts;
            continue;
        }
        AddOnce(&record.shortcuts, shortcut.devicePath, SamePath);
    }
    // Runs after the new version is in place and compares with what was really written, so items
    // both versions share are kept.
    if (earlier) {
        // What the earlier version added and this one does not.
        for (const auto& file : earlier->files) {
            if (std::none_of(record.files.begin(), record.files.end(), [&](const auto& f) { return SamePath(f, file); })) {
                RemoveFile(device, file);
            }
        }
        for (const auto& shortcut : earlier->shortcuts) {
            if (std::none_of(record.shortcuts.begin(), record.shortcuts.end(),
                             [&](const auto& s) { return SamePath(s, shortcut); })) {
                RemoveFile(device, shortcut);
            }
        }
        for (const auto& value : earlier->values) {
            if (std::none_of(record.values.begin(), record.values.end(), [&](const auto& v) { return SameValue(v, value); })) {
                DeleteValue(registry, value);
            }
        }
        // Keys that hold new values are not empty and stay. One deleted here is still listed in
        // the new record, where a later removal skips it because it no longer opens.
        DeleteEmptyKeys(registry, earlier->keys);
    }
    // The setup library stays on the device for the removal.
    MakeFolder(device, u"\\Windows\\AppMgr", &record);
    auto kept = MakeDeviceFilePath(device, SetupLibraryCopyPath(plan->appName));
    // The library copy is written before the record, so a new record is not stored when the copy
    // failed.
    if (!kept || !WriteBytes(*kept, libraryFile->bytes) || !WritePackageRecord(device, record)) {
        return Fail(error, "cannot record the package");
    }
    MarkInstalled(device, plan->appName, plan->installDir, true);
    library.installExit(kNoWindow, plan->installDir, failedDirs, failedFiles, failedKeys, failedValues,
                        failedShortcuts);
    return true;
}

bool UninstallPackage(Device& device, const std::string& appName, std::string* error) {
    std::u16string name = FromUtf8(appName);
    // A name with a separator is turned away before it is used to look up a record, since package
    // names serve to build device paths.
    auto record = name.find_first_of(u"\\/") == std::u16string::npos ? ReadPackageRecord(device, name) : std::nullopt;
    if (!record) return Fail(error, "no package " + appName + " is installed");
    auto kept = FindDeviceFile(device, SetupLibraryCopyPath(name));
    SetupLibrary library;
    if (!kept) return Fail(error, "the setup library of " + appName + " is missing");
    // Loading works from bytes in memory, so the kept copy can be deleted below while the library
    // is still in use.
    if (!LoadSetupLibrary(ReadBytes(*kept), &library, error)) return false;

    device.Journal("package.uninstall", {{"app", JsonString(appName)}});
    // Nothing has been deleted yet, so after a cancel the package is still installed and its
    // removal can be tried again.
    if (library.uninstallInit(kNoWindow, record->installDir) != kUninstallInitContinue) {
        return Fail(error, "the setup library cancelled the removal");
    }
    device.Journal("package.remove", {{"app", JsonString(appName)},
                                      {"files", std::to_string(record->files.size())}});
    for (const auto& shortcut : record->shortcuts) RemoveFile(device, shortcut);
    for (const auto& file : record->files) RemoveFile(device, file);
    RegistryStore registry(device);
    for (const auto& value : record->values) DeleteValue(registry, value);
    // Values go first, because only empty keys are deleted.
    DeleteEmptyKeys(registry, record->keys);
    RemoveFile(device, SetupLibraryCopyPath(name));
    RemoveFile(device, RecordPath(name));
    // Comes after the files, the library copy and the record are gone, as a folder still holding
    // one of them would not be empty.
    DeleteEmptyFolders(device, record->folders);
    // Placed after the key clean-up, so the application's key remains, or is made again, with
    // Instl set to 0.
    MarkInstalled(device, record->appName, record->installDir, false);
    library.uninstallExit(kNoWindow);
    return true;
}
