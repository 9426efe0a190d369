// The one Qt application object of a process that draws or shows windows:
// made on first use, on the offscreen platform unless the process chose
// another or runs windowed; and the fonts it draws with.
#pragma once

void EnsureQtApplication();

#include <QStringList>

// The faces the device draws its text with, nearest to the phone's Tahoma
// first (Nimbus Sans has Arial's widths), after `face` when one is named.
QStringList DeviceFontFamilies(const QString& face = QString());
