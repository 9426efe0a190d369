// The notification area's icons (table "notify_icons" of registry.db): what
// every program added with Shell_NotifyIcon, kept in the device so that the
// shell shows them and a tap reaches their owners. An icon names its
// picture by the owner module's device path and the icon's resource
// number, not by a handle of the owner's process. An icon whose program
// ended is gone: the program's port removes its icons when it ends, and
// rows of a program that died are passed over and dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/notify_icons.h"

class Device;

struct NotifyIcon {
    long long pid = 0;
    std::string program;  // the owner's device path
    platform::HWND window = platform::kNoWindow;  // the owner window, as the device's window table names it
    platform::UINT id = 0;
    platform::UINT callbackMessage = 0;  // 0: none set
    std::string iconModule;  // device path of the module holding the picture
    int icon = 0;            // its resource number; 0: no picture
    std::string tip;
};

// The program's side: Shell_NotifyIcon of this process. Its icons go when
// the port does (at the program's end).
std::unique_ptr<platform::NotifyIconsPort> MakeSimulatedNotifyIcons(Device& device);

// The shell's side: the icons shown, in the order they were added.
std::vector<NotifyIcon> NotifyIconsShown(Device& device);
// The icon of that number (the latest added when several programs use it).
std::optional<NotifyIcon> FindNotifyIcon(Device& device, platform::UINT id);

// A tap (or, with `hold`, a tap-and-hold) on the icon: the owner's callback
// message is posted to its window with the icon's number and
// WM_LBUTTONDOWN, to be answered once handled (WindowTable::PostAnswered);
// a hold is the stylus held for the owner's gesture question. Returns the
// post, 0 when the icon has no callback message or its window is gone.
long long TapNotifyIcon(Device& device, const NotifyIcon& icon, bool hold);
// Waits until the owner has handled that post (or its window is gone),
// then lifts the stylus, so that a hold the owner did not ask about does
// not make the next gesture one. False when there was no post or the
// owner did not take it in time.
bool AwaitNotifyTap(Device& device, long long post, int timeoutMs);

// Posted to the shell's desktop window when an icon is added, changed or
// removed, so that a shell on the screen draws its top bar again.
constexpr platform::UINT kNotifyIconsChanged = platform::WM_USER + 0x301;
