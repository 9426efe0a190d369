// The queue of ui actions: what a person would do to the dialogs of a
// headless program, queued by trilune-device ui and taken, in order, by
// the dialog on top of whichever program runs next. When the queue is
// empty the dialog on top is closed, so every headless run ends. Before
// each action the program's waiting messages are handed out (posted ones,
// from other programs too, timer ticks, paints).
//
// Actions (words; control numbers are decimal):
//   click ID                  a tap on a button (automatic check boxes and
//                             radio buttons change state first)
//   check ID | uncheck ID     a tap when the state differs
//   select ID text TEXT       a list or combo item by its exact text
//   select ID index N         ... by position
//   text ID TEXT              typed into an edit (limits and digit-only apply)
//   trackbar ID N             the trackbar's position
//   time ID HH:MM             the picker's time of day
//   command ID                a menu command or image button of the menu bar
//   done                      the title bar's Done button (IDOK)
//   size                      a size change of the dialog on top
//   rotate                    swap the screen's width and height; a full-screen
//                             dialog is sized again
//   snap FILE.png             a picture of the dialog on top
//   dump FILE.json            the controls of the dialog on top as JSON
//   close                     close the dialog on top (WM_CLOSE)
//   wait MS                   keep the dialog open that long (or until it ends),
//                             handing out the program's messages meanwhile
#pragma once

#include <string>
#include <vector>

#include "device/ui/dialog_manager.h"

class Device;

using UiAction = std::vector<std::string>;

// Checks the words of an action; an error message when they are not one.
std::string CheckUiAction(const UiAction& action);
// True for a well-formed action whose second word is a file it writes
// (snap, dump).
bool WritesFile(const UiAction& action);
bool QueueUiAction(Device& device, const UiAction& action);
// The oldest queued action, removed from the queue; empty when none.
UiAction TakeUiAction(Device& device);
std::vector<UiAction> QueuedUiActions(Device& device);
bool ClearUiActions(Device& device);

// Performs one action on the dialog on top; an error text when it could
// not (no such control, not that kind of control, no such item).
std::string PerformUiAction(Device& device, DialogManager& manager, platform::HWND dialog, const UiAction& action);

// ... and journals it as "ui.action" (with "error" when it failed), whoever
// did it: the queue or a person at a window.
void PerformAndJournal(Device& device, DialogManager& manager, platform::HWND dialog, const UiAction& action);
// "ui.dialog" with the dialog's title, as a run loop takes a dialog on.
void JournalDialogShown(Device& device, DialogManager& manager, platform::HWND dialog);
// Hands out the program's waiting messages while `dialog` is open, without
// waiting; returns how many. WM_QUIT closes the dialog, as the platform's
// modal loop ends on it, and stays for the program's own loop.
int PumpMessages(DialogManager& manager, platform::HWND dialog);

DialogManager::RunLoop MakeQueuedActionLoop(Device& device);
