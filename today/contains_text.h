// Whether `part` occurs in `text`, character for character; an empty part
// always occurs. The skin names use it to find the marker of a skin whose
// names go inside the buttons.
#pragma once

#include <string_view>

#include "common/wstring.h"

inline bool ContainsText(const WString& text, std::u16string_view part) { return text.Contains(part); }
