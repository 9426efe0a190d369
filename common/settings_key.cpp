// Every read names a default. A missing value is written back with that
// default the moment it is first read, so the store fills itself in as the
// programs run; NO_DEFAULT (numbers) and a null default (texts) leave the
// store alone and hand back 57072 or the empty text.
#include "common/settings_key.h"

#include <cstring>
#include <vector>

using namespace platform;

namespace {

constexpr DWORD kSubkeyNameChars = 260;

std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool WriteText(HKEY key, const char16_t* name, const char16_t* text) {
    std::vector<std::uint8_t> bytes = RegistryTextBytes(text);
    return Registry().RegSetValueExW(key, name, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size())) ==
           kErrorSuccess;
}

bool WriteNumber(HKEY key, const char16_t* name, std::uint32_t value) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    return Registry().RegSetValueExW(key, name, REG_DWORD, bytes, 4) == kErrorSuccess;
}

}  // namespace

SettingsKey::SettingsKey(HKEY root, const char16_t* path, Opening opening) {
    // The result is not examined: a key that cannot be had leaves the handle
    // null and every later operation fails quietly.
    HKEY opened = kNoKey;
    if (!path) return;
    LONG result = opening == Opening::CreateMissing ? Registry().RegCreateKeyExW(root, View(path), &opened)
                                                    : Registry().RegOpenKeyExW(root, View(path), &opened);
    if (result == kErrorSuccess) key_ = opened;
}

SettingsKey::~SettingsKey() {
    if (key_ != kNoKey) Registry().RegCloseKey(key_);
}

WString SettingsKey::ReadString(const char16_t* name, const char16_t* defaultText) {
    if (!name) return WString();
    RegistryValue value;
    if (key_ != kNoKey && Registry().RegQueryValueExW(key_, name, &value) == kErrorSuccess) {
        // The type is not checked: whatever the bytes spell, up to the first
        // null character, is the text.
        return WString(RegistryText(value.data));
    }
    if (!defaultText) return WString();
    WriteText(key_, name, defaultText);
    return WString(defaultText);
}

std::uint32_t SettingsKey::ReadDword(const char16_t* name, std::uint32_t defaultValue) {
    RegistryValue value;
    if (key_ != kNoKey && Registry().RegQueryValueExW(key_, View(name), &value) == kErrorSuccess &&
        value.data.size() <= 4) {
        // An empty value reads as 0; its bytes have no address to copy from.
        std::uint32_t number = 0;
        if (!value.data.empty()) std::memcpy(&number, value.data.data(), value.data.size());
        return number;
    }
    if (defaultValue == NO_DEFAULT) return NO_DEFAULT;
    // A value too long for four bytes is replaced by the default.
    WriteNumber(key_, name ? name : u"", defaultValue);
    return defaultValue;
}

bool SettingsKey::WriteString(const char16_t* name, const char16_t* text) {
    if (!name || !text) return false;
    return WriteText(key_, name, text);
}

bool SettingsKey::WriteDword(const char16_t* name, std::uint32_t value) {
    if (!name) return false;
    return WriteNumber(key_, name, value);
}

bool SettingsKey::FirstSubkey(WString* name) {
    enumIndex_ = 0;
    return FetchSubkey(name);
}

bool SettingsKey::NextSubkey(WString* name) {
    ++enumIndex_;
    return FetchSubkey(name);
}

bool SettingsKey::FetchSubkey(WString* name) {
    WideText fetched;
    if (Registry().RegEnumKeyExW(key_, enumIndex_, kSubkeyNameChars, &fetched) != kErrorSuccess) return false;
    *name = WString(std::u16string_view(fetched.c_str()));
    return true;
}

long ReadBinaryValue(const SettingsKey& key, const char16_t* name, void* buffer, std::uint32_t size) {
    RegistryValue value;
    if (key.Handle() == kNoKey || Registry().RegQueryValueExW(key.Handle(), View(name), &value) != kErrorSuccess ||
        value.data.size() > size) {
        return -1;
    }
    if (!value.data.empty()) std::memcpy(buffer, value.data.data(), value.data.size());
    return static_cast<long>(value.data.size());
}

bool ReadBinaryValue(const SettingsKey& key, const char16_t* name, std::vector<std::uint8_t>* bytes) {
    RegistryValue value;
    if (key.Handle() == kNoKey || Registry().RegQueryValueExW(key.Handle(), View(name), &value) != kErrorSuccess) {
        return false;
    }
    *bytes = std::move(value.data);
    return true;
}

bool WriteBinaryValue(const SettingsKey& key, const char16_t* name, const void* data, std::uint32_t size) {
    return Registry().RegSetValueExW(key.Handle(), View(name), REG_BINARY, static_cast<const std::uint8_t*>(data),
                                     size) == kErrorSuccess;
}
