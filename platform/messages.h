// Window messages: the numbers the product sends, posts and answers, the
// message record of a message loop and the shape of a window procedure.
// Each number is defined here once; the ports that carry messages include
// this header.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace platform {

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
// One number, two names: the shell's change of a setting (the Today screen
// takes wParam 0xF2 as "reload the items").
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// The first number a program may give its own messages.
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE's wParam; WM_SETTINGCHANGE's wParam when the screen turned.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM SETTINGCHANGE_RESET = 0x3002;

constexpr WPARAM MakeWParam(WORD low, WORD high) { return static_cast<WPARAM>(low) | static_cast<WPARAM>(high) << 16; }
constexpr LPARAM MakeLParam(WORD low, WORD high) { return static_cast<LPARAM>(low) | static_cast<LPARAM>(high) << 16; }
constexpr WORD LowWord(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HighWord(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

// One message as a message loop takes it. `time` is the device clock's
// milliseconds since the day began when the message was taken.
struct MSG {
    HWND hwnd = kNoWindow;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};

// A window procedure: the answer to one message.
using WNDPROC = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

}  // namespace platform
