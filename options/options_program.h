// The settings program's file name. The program finds its own folder by it
// (ProgramDirectory): the button skins and the tray program are beside it.
#pragma once

inline constexpr const char16_t* kOptionsFileName = u"TriluneOptions.exe";
