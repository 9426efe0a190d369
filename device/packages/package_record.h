// What the device's package installer remembers of an installed package,
// so that removal takes away exactly what the installation added: the
// files it wrote, the folders, registry keys and values it made, and the
// shortcuts. Kept as \Windows\AppMgr\NAME.unload (beside the package's
// setup library, \Windows\AppMgr\NAME.dll) and, as the platform lists its
// installed programs, HKLM\Software\Apps\NAME ("Instl" 1 while installed,
// "InstlDir").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

class Device;

struct RecordedValue {
    platform::HKEY root = platform::kNoKey;
    std::u16string key;
    std::u16string name;
};

struct RecordedKey {
    platform::HKEY root = platform::kNoKey;
    std::u16string key;
};

struct PackageRecord {
    std::u16string appName;
    std::u16string installDir;
    std::vector<std::u16string> files;
    std::vector<std::u16string> folders;    // made by the package, outermost first
    std::vector<RecordedKey> keys;           // made by the package, outermost first
    std::vector<RecordedValue> values;
    std::vector<std::u16string> shortcuts;
};

std::u16string RecordPath(const std::u16string& appName);
std::u16string SetupLibraryCopyPath(const std::u16string& appName);

std::optional<PackageRecord> ReadPackageRecord(const Device& device, const std::u16string& appName);
// Writes the record file whole (a finished copy renamed over the old one).
bool WritePackageRecord(const Device& device, const PackageRecord& record);
// The names of the installed packages with their install folders.
std::vector<std::pair<std::u16string, std::u16string>> InstalledPackages(Device& device);
