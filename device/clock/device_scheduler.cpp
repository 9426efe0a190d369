/*
 * Stores timed program starts as rows and turns due rows into real starts. A row is deleted before
 * its program is started, so a run whose program is missing is journaled and not tried again.
 * There are two ways to fire: NextDueRun followed by FirePendingRun lets a caller weigh a run
 * against other events first, while FireDueRuns loops by itself. The functions that may come first
 * create the table; FirePendingRun relies on the lookup before it having done so.
 */
#include "device/clock/device_scheduler.h"

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/clock/device_clock.h"
#include "device/processes/device_processes.h"
#include "device/core/sqlite_db.h"

using platform::FILETIME;
using platform::SYSTEMTIME;

namespace {

constexpr std::int64_t kLastHandle = 0xFFFFFFFFLL;

// Devices made before the scheduler existed get the table on first use.
bool EnsureTable(Device& device) {
    // AUTOINCREMENT is what keeps SQLite from reusing the number of a deleted row; a plain integer
    // key could hand out the highest one again.
    return Exec(device.Db(),
                "CREATE TABLE IF NOT EXISTS notifications("
                "handle INTEGER PRIMARY KEY AUTOINCREMENT, due INTEGER NOT NULL, time TEXT NOT NULL, "
                "application TEXT NOT NULL, arguments TEXT NOT NULL)");
}

// Reads by position, so each SELECT that feeds it must list handle, due, time, application,
// arguments in this order.
PendingRun RowToRun(const Statement& row) {
    PendingRun run;
    run.handle = static_cast<std::uint32_t>(row.Int(0));
    run.due = static_cast<FILETIME>(row.Int(1));
    run.time = row.Text(2);
    run.application = FromUtf8(row.Text(3));
    run.arguments = FromUtf8(row.Text(4));
    return run;
}

// Removes and returns the earliest run due at or before `until`.
std::optional<PendingRun> TakeNextDue(Device& device, FILETIME until) {
    // Finding and deleting share one transaction, and the run is returned only after the commit
    // succeeds. A failure on the way yields nothing, so the caller does not start a run whose
    // removal was not confirmed.
    WriteTransaction transaction(device.Db());
    if (!transaction.Ok()) return std::nullopt;
    std::optional<PendingRun> run;
    {
        Statement query(device.Db(),
                        "SELECT handle, due, time, application, arguments FROM notifications WHERE due <= ? "
                        "ORDER BY due, handle LIMIT 1");
        query.Bind(1, static_cast<std::int64_t>(until));
        if (query.Step()) run = RowToRun(query);
    }
    if (!run) return std::nullopt;
    Statement remove(device.Db(), "DELETE FROM notifications WHERE handle = ?");
    if (!remove.Bind(1, run->handle).Run() || !transaction.Commit()) return std::nullopt;
    return run;
}

// The platform finds a bare application name in \Windows, as a program.
std::u16string ProgramName(const std::u16string& application) {
    // Only the part after the last backslash is searched for a dot: "\Apps.v2\tool" becomes
    // "\Apps.v2\tool.exe", while "tool.lnk" stays as it is.
    std::size_t base = application.rfind(u'\\');
    base = base == std::u16string::npos ? 0 : base + 1;
    if (application.find(u'.', base) != std::u16string::npos) return application;
    return application + u".exe";
}

void Fire(Device& device, const PendingRun& run) {
    JournalFields fields = {{"handle", std::to_string(run.handle)},
                            {"at", JsonString(run.time)},
                            {"application", JsonString(ToUtf8(run.application))},
                            {"arguments", JsonString(ToUtf8(run.arguments))}};
    auto program = FindProgram(device, ProgramName(run.application), u"");
    if (!program) fields.emplace_back("result", JsonString("not found"));
    // Written before the start, so the entry precedes whatever the program itself journals.
    device.Journal("notify.fire", fields);
    if (program) StartProgram(device, *program, run.arguments, true, nullptr);
}

}  // namespace

std::uint32_t SchedulePendingRun(Device& device, std::uint32_t existing, const SYSTEMTIME& start,
                                 const std::u16string& application, const std::u16string& arguments) {
    auto due = ToFileTime(start);
    if (!due || !EnsureTable(device)) return 0;
    std::string time = FormatDeviceTime(start);
    if (existing != 0) {
        Statement update(device.Db(),
                         "UPDATE notifications SET due = ?, time = ?, application = ?, arguments = ? WHERE handle = ?");
        update.Bind(1, static_cast<std::int64_t>(*due)).Bind(2, time).Bind(3, ToUtf8(application));
        update.Bind(4, ToUtf8(arguments)).Bind(5, existing);
        // SQLite counts matched rows even when the values stay the same, so a count of 0 means
        // that the handle is no longer pending. The count belongs to the latest change on this
        // connection and must be read before another one.
        if (!update.Run() || sqlite3_changes(device.Db()) != 1) return 0;
        return existing;
    }
    // The handle is known only after the insert; the transaction lets one that does not fit be
    // refused before the row is committed.
    WriteTransaction transaction(device.Db());
    if (!transaction.Ok()) return 0;
    Statement insert(device.Db(), "INSERT INTO notifications(due, time, application, arguments) VALUES(?, ?, ?, ?)");
    insert.Bind(1, static_cast<std::int64_t>(*due)).Bind(2, time).Bind(3, ToUtf8(application));
    insert.Bind(4, ToUtf8(arguments));
    if (!insert.Run()) return 0;
    std::int64_t handle = sqlite3_last_insert_rowid(device.Db());
    // Four bytes of handle are all the store keeps.
    if (handle < 1 || handle > kLastHandle || !transaction.Commit()) return 0;
    return static_cast<std::uint32_t>(handle);
}

bool ClearPendingRun(Device& device, std::uint32_t handle) {
    if (!EnsureTable(device)) return false;
    Statement remove(device.Db(), "DELETE FROM notifications WHERE handle = ?");
    return remove.Bind(1, handle).Run() && sqlite3_changes(device.Db()) == 1;
}

std::vector<PendingRun> PendingRuns(Device& device) {
    std::vector<PendingRun> runs;
    if (!EnsureTable(device)) return runs;
    Statement query(device.Db(),
                    "SELECT handle, due, time, application, arguments FROM notifications ORDER BY due, handle");
    while (query.Step()) runs.push_back(RowToRun(query));
    return runs;
}

std::optional<PendingRun> NextDueRun(Device& device, FILETIME until) {
    if (!EnsureTable(device)) return std::nullopt;
    Statement query(device.Db(),
                    "SELECT handle, due, time, application, arguments FROM notifications WHERE due <= ? "
                    "ORDER BY due, handle LIMIT 1");
    query.Bind(1, static_cast<std::int64_t>(until));
    if (!query.Step()) return std::nullopt;
    return RowToRun(query);
}

bool FirePendingRun(Device& device, const PendingRun& run) {
    Statement remove(device.Db(), "DELETE FROM notifications WHERE handle = ?");
    // The delete decides who fires: if another process has removed the row since the lookup, the
    // count is 0 and nothing is started.
    if (!remove.Bind(1, run.handle).Run() || sqlite3_changes(device.Db()) != 1) return false;
    Fire(device, run);
    return true;
}

FiringResult FireDueRuns(Device& device, FILETIME until, bool moveClock, int maxRuns) {
    FiringResult result;
    if (!EnsureTable(device)) return result;
    // Each pass queries afresh. With runs at 10:00 and 10:05, a run for 10:02 registered by the
    // first program fires before the second.
    while (auto run = TakeNextDue(device, until)) {
        if (moveClock) {
            auto now = ToFileTime(DeviceLocalTime(device));
            if (now && run->due > *now) {
                if (auto at = ToSystemTime(run->due)) SetDeviceClock(device, *at);
            }
        }
        Fire(device, *run);
        if (++result.fired >= maxRuns) {
            Statement more(device.Db(), "SELECT 1 FROM notifications WHERE due <= ? LIMIT 1");
            // Reaching the maximum is reported only if more is due: two due runs with a maximum of
            // 2 leave this false, unless they registered another.
            result.limitReached = more.Bind(1, static_cast<std::int64_t>(until)).Step();
            break;
        }
    }
    return result;
}
