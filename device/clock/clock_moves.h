// Moving a set device clock on: every scheduled run and every timer tick
// of every running program that falls due on the way, in time order, each
// handled (and every program it started ended) before the next is looked
// at, the clock standing at each one's time.
//
// At one instant scheduled runs come before timer ticks, and ticks come in
// the order of their programs, windows and numbers. A timer's next tick is
// due one period after the instant of the tick it handled. A tick that its
// program does not answer within `answerMs` stays pending and the move
// goes on; a pending tick is never asked for again, so that timer ticks no
// more until its program has taken it. One move gives each timer at most
// `ticksPerTimer` ticks; a timer due again after those gets no more in this
// move, and its next tick is the first of its period's instants after the
// target. So a 1 ms timer costs the same as a one-second one.
#pragma once

#include "device/clock/device_clock.h"

class Device;

struct ClockMoveLimits {
    int maxRuns = 10000;
    int ticksPerTimer = 100;
    int answerMs = 10000;  // for a program to hand a tick to its window
    int settleMs = 30000;  // for the programs that a run or a tick started
};

struct ClockMoveResult {
    int runs = 0;
    int ticks = 0;
    bool runLimitReached = false;
};

// Moves the clock to `target`. A clock that follows the host stops where it
// stands first (its timers' next ticks stay where real time put them).
// Moving back fires nothing and keeps what is left of every timer's period.
ClockMoveResult MoveDeviceClock(Device& device, const platform::SYSTEMTIME& target, const ClockMoveLimits& limits);
