// SettingsKey: the one way to the registry, with self-healing defaults.
#pragma once

#include <cstdint>
#include <vector>

#include "common/wstring.h"
#include "platform/registry.h"

// Passed to ReadDword when a missing value must stay missing; a read that
// returns it means "not set".
constexpr std::uint32_t NO_DEFAULT = 0xDEF0;

class SettingsKey {
public:
    // Opening creates the key and its missing parents; ExistingOnly opens a
    // key only where it is, for a look that must not write to the store (a
    // missing key then reads as empty, and writes fail).
    enum class Opening { CreateMissing, ExistingOnly };
    SettingsKey(platform::HKEY root, const char16_t* path, Opening opening = Opening::CreateMissing);
    SettingsKey(platform::HKEY root, const WString& path, Opening opening = Opening::CreateMissing)
        : SettingsKey(root, path.c_str(), opening) {}
    virtual ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    WString ReadString(const char16_t* name, const char16_t* defaultText);
    std::uint32_t ReadDword(const char16_t* name, std::uint32_t defaultValue);
    bool WriteString(const char16_t* name, const char16_t* text);
    bool WriteDword(const char16_t* name, std::uint32_t value);
    bool FirstSubkey(WString* name);
    bool NextSubkey(WString* name);

    // The open key, for the binary values that callers read and write with
    // the registry calls themselves; kNoKey when opening failed.
    platform::HKEY Handle() const { return key_; }

private:
    bool FetchSubkey(WString* name);

    std::uint32_t enumIndex_ = 0;
    platform::HKEY key_ = platform::kNoKey;
};

// Binary values (handles, times, the SIM PIN) on an open key. A read fills
// `buffer` only when the stored value fits in `size` bytes and returns the
// number of bytes stored, or -1 when there is nothing that fits; the buffer
// is then left as it was.
long ReadBinaryValue(const SettingsKey& key, const char16_t* name, void* buffer, std::uint32_t size);
// The whole stored value, whatever its length; false when there is none.
bool ReadBinaryValue(const SettingsKey& key, const char16_t* name, std::vector<std::uint8_t>* bytes);
bool WriteBinaryValue(const SettingsKey& key, const char16_t* name, const void* data, std::uint32_t size);
