// The device's resident shell: a program of its own (trilune-device shell
// run, started by `shell start`) that owns the desktop window and the Today
// screen below the top bar, and lives until `shell stop`.
//
// It is not entered among the programs that `settle` waits for, since it
// never ends by itself: it is journaled ("shell.start", "shell.stop") and
// found through its desktop window in the device's window table. Its
// timers are the device's like any program's, so clock moves deliver the
// Today screen's refresh queries and the items' ticks to it.
//
// The desktop window answers WM_WININICHANGE with wParam 0xF2 by loading
// the Today items again, and kShellRequest (see shell_requests.h) by doing
// what trilune-device's `today` and `shell stop` commands ask.
#pragma once

#include <string>

// Runs the shell on the device in `folder` until it is stopped; the
// process `starter` gets the reply that the shell is ready (or why not).
// The exit code: 0 after a stop, 1 when the device could not be used, 3
// when a shell already ran.
int RunResidentShell(const std::string& folder, long long starter);
