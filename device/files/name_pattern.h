// Names against the wildcard patterns of the platform's file search.
#pragma once

#include <string_view>

// Whether a file name matches: * stands for any run of characters (none
// included), ? for exactly one, every other character for itself without
// regard to case. As on the platform, a pattern ending in ".*" also takes
// the name without that extension ("Ring1.*" finds "Ring1", "*.*" finds
// every name).
bool NameMatches(std::u16string_view name, std::u16string_view pattern);
