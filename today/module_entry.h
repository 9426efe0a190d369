// What the Today screen calls in the item's module: its attach and detach,
// the item's initialisation (entry point 240) and the options dialog's
// procedure (entry point 241).
#pragma once

#include "platform/today.h"

bool AttachItemModule(platform::HINSTANCE module);
bool DetachItemModule();
platform::HWND InitializeItem(platform::TODAYLISTITEM* record, platform::HWND todayWindow);
// The item has no options page of its own: the settings program is its
// options page, so the dialog starts it and ends at once.
platform::INT_PTR ItemOptionsDialog(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
