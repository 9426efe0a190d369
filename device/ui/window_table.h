// The device's table of top-level windows (registry.db): every program's
// dialogs with their titles and classes, so that one program finds
// another's window, asks it to close, or brings it to the front. Handles in
// the table are the device's own (kGlobalWindowBase and up), distinct from
// the handles a program's dialog manager gives out. Rows of programs that
// ended without removing theirs are passed over and dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/types.h"

class Device;

constexpr platform::HWND kGlobalWindowBase = 0x40000000;
// The class of the shell's desktop window (GetDesktopWindow finds it).
constexpr char kDesktopWindowClass[] = "Desktop";

struct WindowRow {
    platform::HWND handle = 0;
    long long pid = 0;
    platform::HWND local = 0;  // the handle inside its own program; 0: the same as `handle`
    std::string title, className;
};

struct PostedMessage {
    platform::HWND window = 0;  // the handle inside this program
    platform::UINT message = 0;
    platform::WPARAM wParam = 0;
    platform::LPARAM lParam = 0;
    long long answer = 0;  // the post to answer once handled (PostForAnswer); 0: none
};

class WindowTable {
public:
    explicit WindowTable(Device& device);

    platform::HWND Add(platform::HWND local, const std::string& title, const std::string& className);
    void Retitle(platform::HWND handle, const std::string& title);
    void Remove(platform::HWND handle);

    // The most recently added live window with that title (and class, unless empty).
    std::optional<WindowRow> Find(const std::string& title, const std::string& className);
    // ... of that class, whatever its title.
    std::optional<WindowRow> FindClass(const std::string& className);
    // The first window the program `pid` made that is still there.
    std::optional<WindowRow> FirstOfProgram(long long pid);
    std::optional<WindowRow> Get(platform::HWND handle);
    bool BringToFront(platform::HWND handle);
    // Queues a message for the window's program and wakes it.
    bool Post(platform::HWND handle, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
    // ... and keeps it until the window's procedure has handled it, for the
    // poster to wait on (PostAnswered); returns the post's number, 0 when
    // the window is gone.
    long long PostForAnswer(platform::HWND handle, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam);
    // True once that post is handled, or its window is gone.
    bool PostAnswered(long long post);
    // The messages queued for this program's windows, in the order they
    // were posted; taken from the queue (a post to answer stays until
    // Answer).
    std::vector<PostedMessage> TakePosted();
    // The post is handled: its poster is woken.
    void Answer(long long post);

private:
    long long Queue(platform::HWND handle, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                    long long waiter);
    std::optional<WindowRow> FirstLive(const char* sql, const std::string& title, const std::string& className);
    Device& device_;
};
