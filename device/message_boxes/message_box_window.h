// Message boxes of a windowed run, shown to a person. A program that links
// the UI library shows them itself (the library registers how); any other,
// TriluneAuto among them, carries no Qt and starts `trilune-device ui
// messagebox` from its own folder for each box, waiting for the answer it
// prints.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

// Shows one box and returns the button pressed; nothing when it could not.
using MessageBoxShower = std::optional<int> (*)(const std::u16string& text, const std::u16string& caption,
                                                platform::DWORD flags);
void RegisterMessageBoxShower(MessageBoxShower shower);

// The registered shower, else the separate process; nothing when the box
// could not be shown (no display, no tool, the tool failed).
std::optional<int> ShowWindowedMessageBox(const std::u16string& text, const std::u16string& caption,
                                          platform::DWORD flags);
