// A program's dialogs in a windowed run: each modal dialog is a window on the
// display showing the dialog's picture. A click on a control does what the
// queued ui action would (tap a button; pick the clicked item of a list, the
// next item of a combo; move a trackbar to the point; focus an edit, then
// keys type into it, Backspace erases), a click on the Done button or an
// image button of the menu bar sends its command, a menu of the menu bar
// drops down and sends the command chosen; each is journaled as a
// "ui.action". The picture is drawn again after each, and closing the window
// closes the dialog (WM_CLOSE). Time pickers take no clicks.
#pragma once

#include "device/ui/dialog_manager.h"

class Device;

DialogManager::RunLoop MakeWindowedLoop(Device& device);
