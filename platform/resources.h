// Resources port: the resources (dialog templates, menus, string tables,
// bitmaps, icons) compiled into a module.
//
// Calls: FindResource + LoadResource as one call (the bytes of a resource by
// type and number, in a language or in whichever language the module has),
// LoadStringW (a string of the string table, cut to a buffer of
// `bufferChars` characters including the terminator, as the platform does).
//
// Modules are named by instance handle; kNoModule (the platform's null
// instance) means the running module. A missing module or resource gives
// false or 0, never partial bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

using HINSTANCE = std::uint32_t;
constexpr HINSTANCE kNoModule = 0;

// Resource types by number.
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_RCDATA = 10;
constexpr WORD RT_GROUP_ICON = 14;

// Any language: the resource in the module's first language for it.
constexpr WORD kAnyLanguage = 0xFFFF;

using ResourceBytes = std::vector<std::uint8_t>;

class ResourcesPort {
public:
    virtual ~ResourcesPort() = default;
    virtual bool LoadResource(HINSTANCE module, WORD type, WORD id, WORD language, ResourceBytes* data) = 0;
    // Copies at most bufferChars - 1 characters into `text`; returns how
    // many, 0 for a missing (or empty) string or a zero buffer.
    virtual int LoadStringW(HINSTANCE module, UINT id, std::size_t bufferChars, WideText* text) = 0;
};

ResourcesPort& Resources();
void InstallResources(ResourcesPort* port);

}  // namespace platform
