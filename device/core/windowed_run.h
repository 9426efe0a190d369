// Whether this process runs windowed: started by `trilune-device run
// --windowed`, or by a program that was, so that TRILUNE_WINDOWED=1 is in
// its environment (process starts pass the environment on). Headless is the
// default everywhere; a windowed run shows real message boxes and dialogs.
#pragma once

constexpr const char* kWindowedVariable = "TRILUNE_WINDOWED";

// TRILUNE_WINDOWED is set, and neither empty nor "0".
bool WindowedRun();
// Qt can show windows here: a platform is chosen (QT_QPA_PLATFORM) or a
// display is there (DISPLAY, WAYLAND_DISPLAY). Without one Qt would abort.
bool CanShowWindows();
