// A message box as a person sees it in a windowed run: a Qt dialog with the
// platform's buttons (OK, OK/Cancel, Yes/No, Yes/No/Cancel), icon, caption,
// text and default button. Closing its window answers Cancel, or OK in an
// OK box, or No in a Yes/No box.
//
// TRILUNE_MESSAGEBOX_PRESS, a test and demo aid: ok, cancel, yes or no
// presses that button as soon as the box is shown; "enter" presses the
// Return key (the default button); "close" (or a button the box does not
// have) closes its window.
#pragma once

#include <string>

#include "platform/types.h"

constexpr const char* kPressVariable = "TRILUNE_MESSAGEBOX_PRESS";

// Shows the box and waits for it; returns IDOK, IDCANCEL, IDYES or IDNO.
// With `png`, the box as shown is also saved there.
int ShowQtMessageBox(const std::u16string& text, const std::u16string& caption, platform::DWORD flags,
                     const std::string& png = "");
