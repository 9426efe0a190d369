#include "device/ui/window_table.h"

#include <unistd.h>


#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"

using namespace platform;

namespace {

// Adds the columns when the table lacks `probe`, one of them.
void AddColumnsIfMissing(Device& device, const char* probe, const char* alter) {
    Statement columns(device.Db(), "SELECT count(*) FROM pragma_table_info('window_posts') WHERE name = ?");
    columns.Bind(1, probe);
    bool missing = columns.Step() && columns.Int(0) == 0;
    columns.Reset();
    if (missing) Exec(device.Db(), alter);
}

}  // namespace

WindowTable::WindowTable(Device& device) : device_(device) {
    // Made on first use, so devices made before the table know it too.
    Exec(device_.Db(),
         "CREATE TABLE IF NOT EXISTS windows(handle INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL, "
         "local INTEGER NOT NULL, title TEXT NOT NULL, class TEXT NOT NULL, front INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE IF NOT EXISTS window_posts(seq INTEGER PRIMARY KEY AUTOINCREMENT, handle INTEGER NOT NULL, "
         "message INTEGER NOT NULL, wparam INTEGER NOT NULL DEFAULT 0, lparam INTEGER NOT NULL DEFAULT 0, "
         "waiter INTEGER NOT NULL DEFAULT 0, taken INTEGER NOT NULL DEFAULT 0)");
    // Posts of devices made when only WM_CLOSE crossed had no parameters, and
    // before a poster could wait for its post to be handled.
    AddColumnsIfMissing(device_, "wparam",
                        "ALTER TABLE window_posts ADD COLUMN wparam INTEGER NOT NULL DEFAULT 0;"
                        "ALTER TABLE window_posts ADD COLUMN lparam INTEGER NOT NULL DEFAULT 0");
    AddColumnsIfMissing(device_, "waiter",
                        "ALTER TABLE window_posts ADD COLUMN waiter INTEGER NOT NULL DEFAULT 0;"
                        "ALTER TABLE window_posts ADD COLUMN taken INTEGER NOT NULL DEFAULT 0");
}

HWND WindowTable::Add(HWND local, const std::string& title, const std::string& className) {
    Statement insert(device_.Db(), "INSERT INTO windows(pid, local, title, class) VALUES(?, ?, ?, ?)");
    if (!insert.Bind(1, getpid()).Bind(2, local).Bind(3, title).Bind(4, className).Run()) return 0;
    return kGlobalWindowBase + static_cast<HWND>(sqlite3_last_insert_rowid(device_.Db())) * 4;
}

void WindowTable::Retitle(HWND handle, const std::string& title) {
    Statement update(device_.Db(), "UPDATE windows SET title = ? WHERE handle = ?");
    update.Bind(1, title).Bind(2, (handle - kGlobalWindowBase) / 4).Run();
}

void WindowTable::Remove(HWND handle) {
    long long row = (handle - kGlobalWindowBase) / 4;
    // A window that goes answers nothing more: whoever waits on a post to it
    // stops waiting.
    std::vector<long long> waiters;
    {
        Statement query(device_.Db(), "SELECT waiter FROM window_posts WHERE handle = ? AND waiter != 0");
        query.Bind(1, row);
        while (query.Step()) waiters.push_back(query.Int(0));
    }
    Statement posts(device_.Db(), "DELETE FROM window_posts WHERE handle = ?");
    posts.Bind(1, row).Run();
    Statement remove(device_.Db(), "DELETE FROM windows WHERE handle = ?");
    remove.Bind(1, row).Run();
    for (long long waiter : waiters) WakeProgram(device_, waiter);
}

std::optional<WindowRow> WindowTable::FirstLive(const char* sql, const std::string& title,
                                                const std::string& className) {
    Statement query(device_.Db(), sql);
    query.Bind(1, title).Bind(2, className).Bind(3, className);
    std::vector<long long> stale;
    std::optional<WindowRow> found;
    while (query.Step()) {
        WindowRow row{kGlobalWindowBase + static_cast<HWND>(query.Int(0)) * 4, query.Int(1),
                      static_cast<HWND>(query.Int(2)), query.Text(3), query.Text(4)};
        if (!ProcessAlive(row.pid)) {
            stale.push_back(query.Int(0));
            continue;
        }
        found = row;
        break;
    }
    query.Reset();
    for (long long handle : stale) {
        Statement remove(device_.Db(), "DELETE FROM windows WHERE handle = ?");
        remove.Bind(1, handle).Run();
    }
    return found;
}

std::optional<WindowRow> WindowTable::Find(const std::string& title, const std::string& className) {
    return FirstLive("SELECT handle, pid, local, title, class FROM windows WHERE title = ? AND (? = '' OR class = ?) "
                     "ORDER BY handle DESC",
                     title, className);
}

std::optional<WindowRow> WindowTable::FindClass(const std::string& className) {
    return FirstLive("SELECT handle, pid, local, title, class FROM windows WHERE ? = ? AND class = ? "
                     "ORDER BY handle DESC",
                     className, className);
}

std::optional<WindowRow> WindowTable::FirstOfProgram(long long pid) {
    return FirstLive("SELECT handle, pid, local, title, class FROM windows WHERE pid = CAST(? AS INTEGER) AND ? = ? "
                     "ORDER BY handle",
                     std::to_string(pid), std::string());
}

std::optional<WindowRow> WindowTable::Get(HWND handle) {
    if (handle < kGlobalWindowBase) return std::nullopt;
    Statement query(device_.Db(), "SELECT handle, pid, local, title, class FROM windows WHERE handle = ?");
    query.Bind(1, (handle - kGlobalWindowBase) / 4);
    if (!query.Step()) return std::nullopt;
    WindowRow row{kGlobalWindowBase + static_cast<HWND>(query.Int(0)) * 4, query.Int(1),
                  static_cast<HWND>(query.Int(2)), query.Text(3), query.Text(4)};
    if (!ProcessAlive(row.pid)) return std::nullopt;
    return row;
}

bool WindowTable::BringToFront(HWND handle) {
    auto row = Get(handle);
    if (!row) return false;
    Statement update(device_.Db(), "UPDATE windows SET front = (SELECT max(front) + 1 FROM windows) WHERE handle = ?");
    return update.Bind(1, (row->handle - kGlobalWindowBase) / 4).Run();
}

bool WindowTable::Post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return Queue(handle, message, wParam, lParam, 0) != 0;
}

long long WindowTable::PostForAnswer(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return Queue(handle, message, wParam, lParam, getpid());
}

long long WindowTable::Queue(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, long long waiter) {
    auto row = Get(handle);
    if (!row) return 0;
    Statement insert(device_.Db(),
                     "INSERT INTO window_posts(handle, message, wparam, lparam, waiter) VALUES(?, ?, ?, ?, ?)");
    if (!insert.Bind(1, (row->handle - kGlobalWindowBase) / 4).Bind(2, message)
             .Bind(3, static_cast<std::int64_t>(wParam)).Bind(4, static_cast<std::int64_t>(lParam)).Bind(5, waiter)
             .Run()) {
        return 0;
    }
    long long post = sqlite3_last_insert_rowid(device_.Db());
    WakeProgram(device_, row->pid);
    return post;
}

bool WindowTable::PostAnswered(long long post) {
    Statement query(device_.Db(),
                    "SELECT w.pid FROM window_posts p JOIN windows w ON w.handle = p.handle WHERE p.seq = ?");
    query.Bind(1, post);
    return !query.Step() || !ProcessAlive(query.Int(0));
}

void WindowTable::Answer(long long post) {
    long long waiter = 0;
    {
        Statement query(device_.Db(), "SELECT waiter FROM window_posts WHERE seq = ?");
        query.Bind(1, post);
        if (query.Step()) waiter = query.Int(0);
    }
    Statement remove(device_.Db(), "DELETE FROM window_posts WHERE seq = ?");
    remove.Bind(1, post).Run();
    if (waiter) WakeProgram(device_, waiter);
}

std::vector<PostedMessage> WindowTable::TakePosted() {
    std::vector<PostedMessage> posted;
    {
        // Most looks find nothing: they take no write lock.
        Statement any(device_.Db(),
                      "SELECT 1 FROM window_posts p JOIN windows w ON w.handle = p.handle WHERE w.pid = ? AND p.taken = 0 "
                      "LIMIT 1");
        if (!any.Bind(1, getpid()).Step()) return posted;
    }
    WriteTransaction transaction(device_.Db());
    if (!transaction.Ok()) return posted;
    std::vector<long long> taken;
    {
        Statement query(device_.Db(),
                        "SELECT p.seq, w.local, w.handle, p.message, p.wparam, p.lparam, p.waiter FROM window_posts p "
                        "JOIN windows w ON w.handle = p.handle WHERE w.pid = ? AND p.taken = 0 ORDER BY p.seq");
        query.Bind(1, getpid());
        while (query.Step()) {
            taken.push_back(query.Int(0));
            HWND local = static_cast<HWND>(query.Int(1));
            posted.push_back(PostedMessage{local ? local : kGlobalWindowBase + static_cast<HWND>(query.Int(2)) * 4,
                                           static_cast<UINT>(query.Int(3)), static_cast<WPARAM>(query.Int(4)),
                                           static_cast<LPARAM>(query.Int(5)), query.Int(6) ? query.Int(0) : 0});
        }
    }
    if (taken.empty()) return posted;
    for (long long seq : taken) {
        // A post somebody waits on stays, taken, until it is answered.
        Statement remove(device_.Db(), "DELETE FROM window_posts WHERE seq = ? AND waiter = 0");
        remove.Bind(1, seq).Run();
        Statement mark(device_.Db(), "UPDATE window_posts SET taken = 1 WHERE seq = ?");
        mark.Bind(1, seq).Run();
    }
    transaction.Commit();
    return posted;
}
