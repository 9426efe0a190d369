// What a program's window machinery needs of its dialogs: to tell a dialog
// from its own windows, to hand it messages and close requests, and to hear
// when a dialog appears or goes (it enters dialogs in the device's window
// table). The dialog manager gives this; a program without dialogs (one
// that links no window toolkit) has none, and its windows are all there is.
#pragma once

#include <functional>
#include <string>

#include "platform/messages.h"

struct Control;

class DialogWindows {
public:
    virtual ~DialogWindows() = default;

    // Told when a dialog (a top-level window) appears, changes its title and goes.
    struct TopLevelObserver {
        std::function<void(platform::HWND dialog, const std::u16string& title)> shown, retitled;
        std::function<void(platform::HWND dialog)> gone;
    };
    virtual void SetTopLevelObserver(TopLevelObserver observer) = 0;
    // The records of the windows that are not dialogs (the window
    // machinery's): the dialogs' window calls act on them too.
    virtual void SetPlainWindows(std::function<Control*(platform::HWND window)> lookup) = 0;

    virtual bool IsDialog(platform::HWND window) const = 0;
    virtual platform::INT_PTR SendDialogMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam) = 0;
    // WM_CLOSE; ends the dialog with IDCANCEL when the procedure does not.
    virtual void Close(platform::HWND dialog) = 0;
};

// A program without dialogs.
class NoDialogs final : public DialogWindows {
public:
    void SetTopLevelObserver(TopLevelObserver) override {}
    void SetPlainWindows(std::function<Control*(platform::HWND)>) override {}
    bool IsDialog(platform::HWND) const override { return false; }
    platform::INT_PTR SendDialogMessage(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM) override {
        return 0;
    }
    void Close(platform::HWND) override {}
};
