// Message box port.
//
// Call: MessageBoxW(owner, text, caption, flags), which returns the button
// chosen. The flags combine one button set, one icon and one default-button
// choice, with the platform's numbers below.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr DWORD MB_OK = 0x0;
constexpr DWORD MB_OKCANCEL = 0x1;
constexpr DWORD MB_YESNOCANCEL = 0x3;
constexpr DWORD MB_YESNO = 0x4;
constexpr DWORD MB_ICONSTOP = 0x10;
constexpr DWORD MB_ICONQUESTION = 0x20;
constexpr DWORD MB_ICONEXCLAMATION = 0x30;
constexpr DWORD MB_ICONINFORMATION = 0x40;
constexpr DWORD MB_DEFBUTTON2 = 0x100;
constexpr DWORD MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    virtual int MessageBoxW(HWND owner, const WideText& text, const WideText& caption, DWORD flags) = 0;
};

MessageBoxPort& MessageBoxes();
void InstallMessageBoxes(MessageBoxPort* port);

}  // namespace platform
