// How trilune-device's commands talk to the resident shell. A request is a
// few words; the asker leaves them in the device state under its own
// process number ("shell.request.PID", words on lines of their own), posts
// kShellRequest with that number as wParam to the shell's desktop window
// (the device's table of posted messages, which wakes the shell) and sleeps
// on its own wake-up. The shell handles the request, waits until every
// program it started meanwhile has ended, leaves the reply under
// "shell.reply.PID" (an exit code, a line break, the text to print) and
// wakes the asker. The same reply, unasked, tells the starter of a shell
// that the shell is ready.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/ui/window_table.h"
#include "platform/messages.h"

class Device;

constexpr platform::UINT kShellRequest = platform::WM_USER + 0x300;

struct ShellReply {
    int code = 0;
    std::string text;
};

// The shell's desktop window, when a shell runs on the device.
std::optional<WindowRow> RunningShell(Device& device);

// Asks the shell and waits for its reply; nothing when the shell ended
// first or gave no reply within `timeoutMs`.
std::optional<ShellReply> AskShell(Device& device, const WindowRow& shell, const std::vector<std::string>& words,
                                   int timeoutMs);
// Waits for a reply to this process from the program `pid`; nothing when
// it ended first or the time ran out.
std::optional<ShellReply> AwaitShellReply(Device& device, long long pid, int timeoutMs);

// The shell's side: the words `asker` left (removed from the state), and
// the reply to it.
std::vector<std::string> TakeShellRequest(Device& device, long long asker);
void ReplyToShellRequest(Device& device, long long asker, const ShellReply& reply);
