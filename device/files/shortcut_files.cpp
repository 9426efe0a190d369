#include "device/files/shortcut_files.h"

#include <cstdlib>

#include "common/wstring.h"

namespace {

std::optional<ShortcutTarget> Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return std::nullopt;
}

bool IsText(const std::u16string& text) {
    for (char16_t c : text) {
        if (c < 0x20 || c == 0xFFFD) return false;
    }
    return true;
}

}  // namespace

std::string ShortcutText(std::u16string_view target) {
    return std::to_string(target.size()) + "#" + ToUtf8(target);
}

std::optional<ShortcutTarget> ReadShortcut(const std::string& bytes, std::string* reason) {
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (bytes.empty()) return Refuse(reason, "empty");
    std::size_t hash = line.find('#');
    if (hash == 0 || hash == std::string::npos || hash > 4 ||
        line.find_first_not_of("0123456789") != hash) {
        return Refuse(reason, "not a shortcut");
    }
    std::size_t length = std::strtoul(line.substr(0, hash).c_str(), nullptr, 10);
    std::u16string target = FromUtf8(line.substr(hash + 1));
    if (ToUtf8(target) != line.substr(hash + 1) || !IsText(target)) return Refuse(reason, "not a shortcut");
    target = target.substr(0, length);

    ShortcutTarget shortcut;
    if (!target.empty() && target[0] == u'"') {
        std::size_t close = target.find(u'"', 1);
        if (close == std::u16string::npos) return Refuse(reason, "no closing quote");
        shortcut.program = target.substr(1, close - 1);
        shortcut.arguments = target.substr(close + 1);
    } else {
        std::size_t space = target.find(u' ');
        shortcut.program = target.substr(0, space);
        if (space != std::u16string::npos) shortcut.arguments = target.substr(space + 1);
    }
    std::size_t start = shortcut.arguments.find_first_not_of(u' ');
    shortcut.arguments = start == std::u16string::npos ? u"" : shortcut.arguments.substr(start);
    if (shortcut.program.empty()) return Refuse(reason, "no target");
    return shortcut;
}
