// The item window: its class and its procedure, with the Today screen's
// refresh protocol, the keyboard focus inside the item, activation, the
// background and the paint.
#pragma once

#include "platform/messages.h"
#include "platform/today.h"
#include "today/item_keys.h"

// The class name and the window title (string 2003 of the module).
inline constexpr const char16_t* kItemClassName = u"Trilune-Pro";

platform::LRESULT ItemWindowProcedure(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

// TRUE when the Today screen should lay the item out again (with the
// height now in the record's cyp) and repaint it.
bool RefreshTest(platform::TODAYLISTITEM* record);
// A key of the user's navigation; FALSE hands the selection back to the
// Today screen.
bool MoveFocus(ItemKeys& keys, platform::WPARAM key);
// The action key on the focused element.
void Activate(ItemKeys& keys);
