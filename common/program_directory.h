// The folder a program was started from, which holds the programs it
// starts beside itself.
#pragma once

#include "common/wstring.h"

// The running program's module path with `programFileName` (its own file
// name, e.g. u"TriluneTray.exe") and the separator before it taken off its
// end, by length: paths are formed from it with one separator.
WString ProgramDirectory(const char16_t* programFileName);
