// Registry port.
//
// Calls: RegCreateKeyExW (open or create with all missing parents),
// RegOpenKeyExW (open only), RegQueryValueExW, RegSetValueExW,
// RegDeleteValueW, RegDeleteKeyW (with its subtree), RegEnumKeyExW,
// RegCloseKey; BeginChanges and EndChanges around a run of them.
//
// Names of keys and values match without regard to case and keep the
// spelling of whoever created them. Values keep their type and bytes exactly.
// A failure is a non-zero result code and leaves every output untouched.
// The buffer sizing of the real calls is the backend's business: a query
// hands back the whole value, and the caller decides what fits.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// An open key. Zero is "no key".
using HKEY = std::uint32_t;
constexpr HKEY kNoKey = 0;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
};

// The bytes of a REG_SZ value holding `text`: its characters, two bytes each,
// low byte first, and the terminating null.
std::vector<std::uint8_t> RegistryTextBytes(std::u16string_view text);
// The text that the bytes of a REG_SZ value spell: the characters up to the
// first null, or all of them.
WideText RegistryText(const std::vector<std::uint8_t>& bytes);

class RegistryPort {
public:
    virtual ~RegistryPort() = default;
    // Opens `subKey` below `root`, creating it and its missing parents.
    virtual LONG RegCreateKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) = 0;
    // Opens `subKey` below `root` only when it exists.
    virtual LONG RegOpenKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) = 0;
    virtual LONG RegCloseKey(HKEY key) = 0;
    virtual LONG RegQueryValueExW(HKEY key, std::u16string_view name, RegistryValue* value) = 0;
    virtual LONG RegSetValueExW(HKEY key, std::u16string_view name, DWORD type,
                                const std::uint8_t* data, DWORD size) = 0;
    virtual LONG RegDeleteValueW(HKEY key, std::u16string_view name) = 0;
    // Deletes `subKey` below `key` with everything under it.
    virtual LONG RegDeleteKeyW(HKEY key, std::u16string_view subKey) = 0;
    // Fetches the name of subkey `index` in case-insensitive name order.
    // A name that needs `maxChars` characters or more (terminator
    // included) gives kErrorMoreData, past the last one kErrorNoMoreItems.
    virtual LONG RegEnumKeyExW(HKEY key, DWORD index, DWORD maxChars, WideText* name) = 0;
    // The changes made between BeginChanges and the matching EndChanges
    // reach other programs together, when the outermost EndChanges comes; a
    // program that ends before then leaves none of them. Reads in between
    // see them. A store without such groups makes each change on its own.
    // Nothing in between may wait on another program.
    virtual void BeginChanges() = 0;
    virtual void EndChanges() = 0;
};

RegistryPort& Registry();
void InstallRegistry(RegistryPort* port);

// BeginChanges for as long as the object lives.
class RegistryChanges {
public:
    RegistryChanges() { Registry().BeginChanges(); }
    ~RegistryChanges() { Registry().EndChanges(); }
    RegistryChanges(const RegistryChanges&) = delete;
    RegistryChanges& operator=(const RegistryChanges&) = delete;
};

}  // namespace platform
