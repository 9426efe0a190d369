#include "device/ui/window_table.h"

#include <unistd.h>


#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"

using namespace platform;

WindowTable::WindowTable(Device& device) : device_(device) {
    // Made on first use, so devices made before the table know it too.
    Exec(device_.Db(),
         "CREATE TABLE IF NOT EXISTS windows(handle INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL, "
         "local INTEGER NOT NULL, title TEXT NOT NULL, class TEXT NOT NULL, front INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE IF NOT EXISTS window_posts(seq INTEGER PRIMARY KEY AUTOINCREMENT, handle INTEGER NOT NULL, "
         "message INTEGER NOT NULL, wparam INTEGER NOT NULL DEFAULT 0, lparam INTEGER NOT NULL DEFAULT 0)");
    // Posts of devices made when only WM_CLOSE crossed had no parameters.
    Statement columns(device_.Db(), "SELECT count(*) FROM pragma_table_info('window_posts') WHERE name = 'wparam'");
    if (columns.Step() && columns.Int(0) == 0) {
        columns.Reset();
        Exec(device_.Db(),
             "ALTER TABLE window_posts ADD COLUMN wparam INTEGER NOT NULL DEFAULT 0;"
             "ALTER TABLE window_posts ADD COLUMN lparam INTEGER NOT NULL DEFAULT 0");
    }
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
    Statement remove(device_.Db(), "DELETE FROM windows WHERE handle = ?");
    remove.Bind(1, (handle - kGlobalWindowBase) / 4).Run();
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
    auto row = Get(handle);
    if (!row) return false;
    Statement insert(device_.Db(), "INSERT INTO window_posts(handle, message, wparam, lparam) VALUES(?, ?, ?, ?)");
    if (!insert.Bind(1, (row->handle - kGlobalWindowBase) / 4).Bind(2, message)
             .Bind(3, static_cast<std::int64_t>(wParam)).Bind(4, static_cast<std::int64_t>(lParam)).Run()) {
        return false;
    }
    WakeProgram(device_, row->pid);
    return true;
}

std::vector<PostedMessage> WindowTable::TakePosted() {
    std::vector<PostedMessage> posted;
    {
        // Most looks find nothing: they take no write lock.
        Statement any(device_.Db(),
                      "SELECT 1 FROM window_posts p JOIN windows w ON w.handle = p.handle WHERE w.pid = ? LIMIT 1");
        if (!any.Bind(1, getpid()).Step()) return posted;
    }
    WriteTransaction transaction(device_.Db());
    if (!transaction.Ok()) return posted;
    std::vector<long long> taken;
    {
        Statement query(device_.Db(),
                        "SELECT p.seq, w.local, w.handle, p.message, p.wparam, p.lparam FROM window_posts p "
                        "JOIN windows w ON w.handle = p.handle WHERE w.pid = ? ORDER BY p.seq");
        query.Bind(1, getpid());
        while (query.Step()) {
            taken.push_back(query.Int(0));
            HWND local = static_cast<HWND>(query.Int(1));
            posted.push_back(PostedMessage{local ? local : kGlobalWindowBase + static_cast<HWND>(query.Int(2)) * 4,
                                           static_cast<UINT>(query.Int(3)), static_cast<WPARAM>(query.Int(4)),
                                           static_cast<LPARAM>(query.Int(5))});
        }
    }
    if (taken.empty()) return posted;
    for (long long seq : taken) {
        Statement remove(device_.Db(), "DELETE FROM window_posts WHERE seq = ?");
        remove.Bind(1, seq).Run();
    }
    transaction.Commit();
    return posted;
}
