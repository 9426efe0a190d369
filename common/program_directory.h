// The folder a program was started from, which holds the programs it
// starts beside itself.
#pragma once

#include "common/wstring.h"
#include "platform/resources.h"
#include "platform/types.h"

// A module's path as the platform writes it into a buffer of 260
// characters: a longer path is cut to the 259 that fit before the
// terminator. No module: the running program's own.
platform::WideText ModulePath();
platform::WideText ModulePath(platform::HINSTANCE module);

// The running program's module path with `programFileName` (its own file
// name, e.g. u"TriluneTray.exe") and the separator before it taken off its
// end, by length: paths are formed from it with one separator.
WString ProgramDirectory(const char16_t* programFileName);

// Starts `programFileName` (e.g. u"TriluneOptions.exe") from that folder
// through the shell's execute call, without arguments, owned by `owner`.
// A program that is not there is not reported.
void StartFromProgramDirectory(const char16_t* ownFileName, const char16_t* programFileName, platform::HWND owner);
