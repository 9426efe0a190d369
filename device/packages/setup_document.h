// A package's _setup.xml: the platform's provisioning document
// (wap-provisioningdoc) with the Install, FileOperation and Registry
// characteristics, read with pugixml into what the installer does.
//
// Paths with translation="install" may use %InstallDir%, %CE1% (the
// Program Files folder), %CE2% (\Windows), %CE4% (\Windows\StartUp) and
// %CE11% (the Start menu's Programs folder). Every path must be a device path (a backslash
// first, no "." or ".." parts, no drive or host path); every registry key
// must lie under HKLM or HKCU. A document that breaks any of this is
// refused whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

struct PackageFile {
    std::u16string devicePath;
    std::string source;  // the file's name in the cabinet
};

struct PackageValue {
    platform::HKEY root = platform::kNoKey;
    std::u16string key;
    std::u16string name;
    platform::DWORD type = platform::REG_NONE;
    std::vector<std::uint8_t> data;
};

struct PackageShortcut {
    std::u16string devicePath;
    std::u16string target;
};

struct PackagePlan {
    std::u16string appName;
    std::u16string installDir;
    std::string setupLibrary;  // its name in the cabinet; empty: none
    std::vector<std::u16string> folders;  // MakeDir, in document order
    std::vector<PackageFile> files;
    std::vector<PackageValue> values;
    std::vector<PackageShortcut> shortcuts;
};

// The plan the document describes, or nothing and why (one line).
std::optional<PackagePlan> ReadSetupDocument(const std::string& xml, std::string* error);
