// Dialog templates: the binary form in which a module's resources hold a
// dialog, read into a plain record. Both forms are read: the standard one
// and the extended one (signature 0xFFFF, version 1).
//
// Standard form: style, extended style, item count, x, y, width, height
// (dialog units), then the menu, class and title fields, then, when the
// style has DS_SETFONT, a point size and a face name; then each item,
// starting on a multiple of 4 bytes: style, extended style, x, y, width,
// height, control number (16 bits), class and title fields, and the
// creation data (a word counting itself and the bytes after it, or 0).
//
// Reading checks every length: a template that ends early, holds fewer items
// than its count, or has a field without its terminator is no template.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/types.h"

namespace platform {

using TemplateField = ByteReader::NameField;

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateField className;  // a class atom (CLASS_ATOM_*) or a class name
    TemplateField title;      // a text, or a resource number (static pictures)
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateField menu, className, title;
    WORD pointSize = 0;  // with DS_SETFONT only
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);

// The class atom of an item, or 0 when its class is given by name.
inline WORD ClassAtom(const DialogItemTemplate& item) { return item.className.isNumber ? item.className.number : 0; }

}  // namespace platform
