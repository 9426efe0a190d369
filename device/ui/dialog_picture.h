// What a dialog looks like: its controls as JSON (number, class, text,
// state, geometry, items), and as a picture drawn with Qt.
#pragma once

#include <string>
#include <vector>

#include "device/ui/dialog_manager.h"

// {"title","rect":[l,t,r,b],"font":{"face","points"},"controls":[{"id",
//  "kind","class","style","text","visible","enabled","rect",...}]}
// with, by kind: "check" (buttons), "items":[{"text","data"}] and
// "selected" (lists, combos), "range" and "position" (trackbars), "limit",
// "digits", "masked" (edits), "time" (pickers), "image":{"type","width",
// "height"} (statics that show a picture); then "done" (the Done button)
// and, with a menu bar, "menuBar":{"menu","buttons":[{"position","bitmap",
// "command","text","tip"}],"items":[{"text","command","separator",
// "items"}]} (the menu resource's tree).
std::string DialogJson(const DialogManager& manager, platform::HWND dialog);

// The dialog's client area as a PNG file (QT_QPA_PLATFORM offscreen unless
// the process set another); false when it cannot be written.
bool WriteDialogPng(DialogManager& manager, platform::HWND dialog, const std::string& path);

// The controls whose text does not fit the room the picture gives it (one
// line cut at the side, or wrapped lines below the control), each as
// "ID \"TEXT\" needs WxH in WxH"; empty when every text shows whole.
std::vector<std::string> ClippedTexts(DialogManager& manager, platform::HWND dialog);
