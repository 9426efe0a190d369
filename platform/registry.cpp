// A text value's bytes are what every reader and writer of the store agrees
// on: the product, the device's import, export and command line, and the
// tests all go through these two.
#include "platform/registry.h"

namespace platform {

std::vector<std::uint8_t> RegistryTextBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The type is not looked at, and a value need not end in a null. An odd
// last byte is a character whose high byte is zero, as a reader that copies
// the bytes into a zeroed buffer of whole characters sees it.
WideText RegistryText(const std::vector<std::uint8_t>& bytes) {
    WideText text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint8_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        char16_t c = static_cast<char16_t>(bytes[i] | (high << 8));
        if (c == u'\0') break;
        text += c;
    }
    return text;
}

}  // namespace platform
