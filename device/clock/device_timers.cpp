/*
 * Lets a program that owns timers and a process that moves the clock work together through one
 * shared table and wake-ups. The mover finds a due row, marks it pending with its own pid as
 * waiter and wakes the owner; the owner reads its pending rows, handles them and calls
 * TickHandled, which clears the mark and wakes the waiter. The owner's functions touch only rows
 * of their own pid, while the mover's work on any program's. The table is written before the
 * wake-up, so the woken process finds the new state.
 */
#include "device/clock/device_timers.h"

#include <unistd.h>


#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"

namespace {

// Devices made before timers were kept get the table on first use.
bool EnsureTable(Device& device) {
    return Exec(device.Db(),
                "CREATE TABLE IF NOT EXISTS timers(pid INTEGER NOT NULL, window INTEGER NOT NULL, id INTEGER NOT NULL, "
                "period INTEGER NOT NULL, due INTEGER NOT NULL, pending INTEGER NOT NULL DEFAULT 0, "
                "waiter INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(pid, window, id))");
}

// The column order must match RowToTimer, and the closing space lets a WHERE literal be joined on.
#define TIMER_COLUMNS "SELECT pid, window, id, period, due, pending, waiter FROM timers "

DeviceTimer RowToTimer(const Statement& row) {
    DeviceTimer timer;
    timer.pid = row.Int(0);
    timer.window = static_cast<platform::HWND>(row.Int(1));
    // Timer numbers are stored as signed integers; casting both ways gives back the same 64 bits,
    // even for numbers above the signed range.
    timer.id = static_cast<std::uint64_t>(row.Int(2));
    timer.period = row.Int(3);
    timer.due = row.Int(4);
    timer.pending = row.Int(5) != 0;
    timer.waiter = row.Int(6);
    return timer;
}

// Wakes nobody. DropProgramTimers therefore collects the waiters first; for a dead program, a
// waiting mover finds out through TickAnswered.
void DropProgram(Device& device, long long pid) {
    Statement remove(device.Db(), "DELETE FROM timers WHERE pid = ?");
    remove.Bind(1, pid).Run();
}

}  // namespace

bool SaveTimer(Device& device, platform::HWND window, std::uint64_t id, std::int64_t period, DeviceMs due) {
    if (!EnsureTable(device)) return false;
    // An old row with the same key would make the insert fail. Dropping it also releases a mover
    // waiting for its tick, and the new row starts out not pending.
    DropTimers(device, window, id, false);
    Statement insert(device.Db(), "INSERT INTO timers(pid, window, id, period, due) VALUES(?, ?, ?, ?, ?)");
    return insert.Bind(1, getpid()).Bind(2, window).Bind(3, static_cast<std::int64_t>(id)).Bind(4, period).Bind(5, due).Run();
}

void DropTimers(Device& device, platform::HWND window, std::uint64_t id, bool allOfWindow) {
    if (!EnsureTable(device)) return;
    // The waiters are stored in the rows themselves, so they are read before the delete and woken
    // after it, when TickAnswered finds the row gone.
    std::vector<long long> waiters;
    {
        Statement query(device.Db(),
                        "SELECT waiter FROM timers WHERE pid = ? AND window = ? AND (? OR id = ?) AND pending = 1");
        // With 1 bound here the id test no longer matters and all the window's rows match; with 0
        // only the given timer does.
        query.Bind(1, getpid()).Bind(2, window).Bind(3, allOfWindow ? 1 : 0).Bind(4, static_cast<std::int64_t>(id));
        while (query.Step()) waiters.push_back(query.Int(0));
    }
    Statement remove(device.Db(), "DELETE FROM timers WHERE pid = ? AND window = ? AND (? OR id = ?)");
    remove.Bind(1, getpid()).Bind(2, window).Bind(3, allOfWindow ? 1 : 0).Bind(4, static_cast<std::int64_t>(id)).Run();
    for (long long waiter : waiters) WakeProgram(device, waiter);
}

void DropProgramTimers(Device& device) {
    if (!EnsureTable(device)) return;
    std::vector<long long> waiters;
    {
        // Most programs have none left: they write nothing.
        Statement any(device.Db(), "SELECT 1 FROM timers WHERE pid = ? LIMIT 1");
        if (!any.Bind(1, getpid()).Step()) return;
        Statement query(device.Db(), "SELECT waiter FROM timers WHERE pid = ? AND pending = 1");
        query.Bind(1, getpid());
        while (query.Step()) waiters.push_back(query.Int(0));
    }
    DropProgram(device, getpid());
    for (long long waiter : waiters) WakeProgram(device, waiter);
}

std::vector<DeviceTimer> RequestedTicks(Device& device) {
    std::vector<DeviceTimer> ticks;
    if (!EnsureTable(device)) return ticks;
    Statement query(device.Db(), TIMER_COLUMNS "WHERE pid = ? AND pending = 1 ORDER BY due, window, id");
    query.Bind(1, getpid());
    while (query.Step()) ticks.push_back(RowToTimer(query));
    return ticks;
}

void TickHandled(Device& device, platform::HWND window, std::uint64_t id, DeviceMs next) {
    if (!EnsureTable(device)) return;
    // Read before the update below sets it to 0. It stays 0 when no tick was pending or the timer
    // is gone, and then nobody is woken.
    long long waiter = 0;
    {
        Statement query(device.Db(), "SELECT waiter FROM timers WHERE pid = ? AND window = ? AND id = ? AND pending = 1");
        query.Bind(1, getpid()).Bind(2, window).Bind(3, static_cast<std::int64_t>(id));
        if (query.Step()) waiter = query.Int(0);
    }
    Statement update(device.Db(), "UPDATE timers SET pending = 0, waiter = 0, due = ? WHERE pid = ? AND window = ? AND id = ?");
    update.Bind(1, next).Bind(2, getpid()).Bind(3, window).Bind(4, static_cast<std::int64_t>(id)).Run();
    if (waiter) WakeProgram(device, waiter);
}

std::optional<DeviceTimer> NextDueTimer(Device& device, DeviceMs until) {
    if (!EnsureTable(device)) return std::nullopt;
    for (;;) {
        std::optional<DeviceTimer> next;
        {
            Statement query(device.Db(), TIMER_COLUMNS
                            "WHERE pending = 0 AND due <= ? ORDER BY due, pid, window, id LIMIT 1");
            query.Bind(1, until);
            if (query.Step()) next = RowToTimer(query);
        }
        if (!next || ProcessAlive(next->pid)) return next;
        // Drops all rows of the dead program, not just this one, and then searches again.
        DropProgram(device, next->pid);
    }
}

bool RequestTick(Device& device, const DeviceTimer& timer) {
    Statement update(device.Db(),
                     "UPDATE timers SET pending = 1, waiter = ? WHERE pid = ? AND window = ? AND id = ? AND pending = 0");
    update.Bind(1, getpid()).Bind(2, timer.pid).Bind(3, timer.window).Bind(4, static_cast<std::int64_t>(timer.id));
    if (!update.Run() || sqlite3_changes(device.Db()) != 1) return false;
    WakeProgram(device, timer.pid);
    return true;
}

bool TickAnswered(Device& device, const DeviceTimer& timer) {
    if (!ProcessAlive(timer.pid)) {
        DropProgram(device, timer.pid);
        return true;
    }
    Statement query(device.Db(), "SELECT pending, waiter FROM timers WHERE pid = ? AND window = ? AND id = ?");
    query.Bind(1, timer.pid).Bind(2, timer.window).Bind(3, static_cast<std::int64_t>(timer.id));
    // Pending for another mover is an answer to this one too: not ours to wait for.
    return !query.Step() || query.Int(0) == 0 || query.Int(1) != getpid();
}

void MoveTimerDue(Device& device, const DeviceTimer& timer, DeviceMs due) {
    // Leaves the pending mark and the waiter as they are.
    Statement update(device.Db(), "UPDATE timers SET due = ? WHERE pid = ? AND window = ? AND id = ?");
    update.Bind(1, due).Bind(2, timer.pid).Bind(3, timer.window).Bind(4, static_cast<std::int64_t>(timer.id)).Run();
}

void AlignTimersTo(Device& device, DeviceMs now) {
    if (!EnsureTable(device)) return;
    Statement update(device.Db(),
                     "UPDATE timers SET due = due + ((? - due) / period + 1) * period WHERE due <= ? AND period > 0");
    update.Bind(1, now).Bind(2, now).Run();
}

void ShiftTimers(Device& device, DeviceMs delta) {
    if (!EnsureTable(device)) return;
    Statement update(device.Db(), "UPDATE timers SET due = due + ?");
    update.Bind(1, delta).Run();
}

void WakeTimerOwners(Device& device) {
    if (!EnsureTable(device)) return;
    // The list is completed before the first wake-up, so the query is finished when woken programs
    // turn to the table.
    std::vector<long long> owners;
    {
        Statement query(device.Db(), "SELECT DISTINCT pid FROM timers");
        while (query.Step()) owners.push_back(query.Int(0));
    }
    for (long long pid : owners) WakeProgram(device, pid);
}
