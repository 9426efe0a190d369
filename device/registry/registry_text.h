// The registry as regedit text ("Windows Registry Editor Version 5.00"), so
// that a device can be dumped and seeded with the format people know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RegistryStore;

// Full key paths name their root: HKEY_LOCAL_MACHINE\..., HKEY_CURRENT_USER\...
// (HKLM and HKCU are accepted too). Returns the root's key id, or 0.
std::int64_t SplitRootPath(const std::string& fullPath, std::u16string* subPath);

// The key and everything under it; with an empty path, both roots.
bool ExportRegistry(RegistryStore& registry, const std::string& fullPath, std::string* text, std::string* error);
// Applies a .reg text (UTF-8, or UTF-16 with its byte-order mark; a REGEDIT4
// text without one in the ANSI code page). The whole text is checked before
// anything is changed, and applied as one transaction: all of it or none.
// An error names the line and says why.
bool ImportRegistry(RegistryStore& registry, const std::string& text, std::string* error);

// One value as "name"=data, the form both of them use.
std::string FormatRegistryValue(const std::u16string& name, unsigned type, const std::vector<std::uint8_t>& data);
