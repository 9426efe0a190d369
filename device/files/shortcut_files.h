// Shortcut files in the platform's own text form: the length of the target
// in characters, '#', the target ("24#\Windows\TriluneTray.exe"). The
// target is a program's device path, in double quotes when it holds spaces
// or arguments follow it ("26#"\Windows\TriluneTray.exe"").
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ShortcutTarget {
    std::u16string program;
    std::u16string arguments;
};

// The text of a shortcut to `target`, as the file holds it (UTF-8).
std::string ShortcutText(std::u16string_view target);

// What a shortcut file's bytes start: the program and its arguments. The
// length before '#' counts the target's characters; a line break after
// them ends the file. Nothing, and why in `reason`, for a file that is
// empty, holds no length and '#', is not text, or names no program.
std::optional<ShortcutTarget> ReadShortcut(const std::string& bytes, std::string* reason);
