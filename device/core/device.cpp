// What a device folder holds and how a process attaches to it.
#include "device/core/device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "device/clock/device_clock.h"
#include "device/core/new_device.h"
#include "device/core/sqlite_db.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
    id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,
    UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS reg_values(
    key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,
    PRIMARY KEY(key, fold)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS state(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS journal(
    seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, pid INTEGER NOT NULL, program TEXT NOT NULL,
    kind TEXT NOT NULL, fields TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS answers(seq INTEGER PRIMARY KEY AUTOINCREMENT, answer TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS processes(
    pid INTEGER NOT NULL, start_ticks INTEGER NOT NULL, program TEXT NOT NULL, PRIMARY KEY(pid, start_ticks));
INSERT OR IGNORE INTO reg_keys(id, parent, name, fold) VALUES
    (1, 0, 'HKEY_CURRENT_USER', 'hkey_current_user'), (2, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');
)sql";

}  // namespace

Device::~Device() {
    CommitHeldRows();
    ForgetStatements(db_);
    sqlite3_close(db_);
}

std::string Device::DefaultFolder() {
    if (const char* dir = std::getenv("TRILUNE_DEVICE"); dir && *dir) return dir;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::string(home) + "/.local/share";
    } else {
        data = ".";
    }
    return data + "/trilune/device";
}

bool Device::Exists(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "registry.db", ec);
}

std::unique_ptr<Device> Device::Open(const std::string& folder, const NewDeviceOptions* createWith,
                                     std::string* error) {
    std::error_code ec;
    bool isNew = !Exists(folder);
    if (isNew && !createWith) {
        *error = "no device in " + folder + " (run: trilune-device init)";
        return nullptr;
    }
    if (isNew) {
        fs::create_directories(fs::path(folder) / "fs", ec);
        if (ec) {
            *error = "cannot create device folder " + folder + ": " + ec.message();
            return nullptr;
        }
    }
    std::string dbPath = folder + "/registry.db";
    // A device that cannot be written can still be read (a copy on a
    // read-only medium, a folder of another user): its writers fail then.
    bool writable = access(folder.c_str(), W_OK) == 0 && (isNew || access(dbPath.c_str(), W_OK) == 0);
    if (!writable && isNew) {
        *error = "device folder " + folder + " is not writable";
        return nullptr;
    }
    if (!isNew && fs::file_size(dbPath, ec) == 0 && !ec) {
        *error = "damaged device database " + dbPath + ": the file is empty";
        return nullptr;
    }
    sqlite3* db = nullptr;
    int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX |
                (isNew ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(dbPath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = "cannot open " + dbPath + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Device> device(new Device(folder, db));
    device->readOnly_ = !writable;
    // Called for every commit that took the write lock, reads never.
    sqlite3_commit_hook(
        db,
        [](void* owner) {
            ++static_cast<Device*>(owner)->writeTransactions_;
            return 0;
        },
        device.get());
    sqlite3_busy_timeout(db, 15000);
    // In WAL mode a commit then needs no flush to disk: a program that dies
    // still leaves every committed change, only a host crash may lose the last.
    Exec(db, "PRAGMA synchronous=NORMAL");
    // Programs come and go by the dozen: leave the write-ahead log to the
    // automatic checkpoints instead of folding it back at every exit.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Yet every program that finds no other one attached reads the whole log
    // back in when it opens, about 8 microseconds a page: fold it back after
    // 64 pages rather than the default thousand. A profile switch adds about
    // four pages (a radio session is one commit), so that is one fold in some
    // fifteen switches, and a start reads 32 pages on average, not 500.
    Exec(db, "PRAGMA wal_autocheckpoint=64");
    if (!device->SetUpSchema(isNew, error)) return nullptr;
    if (isNew && !SetUpNewDevice(*device, *createWith, error)) return nullptr;
    return device;
}

bool Device::SetUpSchema(bool isNew, std::string* error) {
    auto fail = [&](const char* what) {
        std::string words = LastDbFailure(db_);
        *error = std::string("damaged device database ") + folder_ + "/registry.db (" + what + ")" +
                 (words.empty() ? "" : ": " + words);
        return false;
    };
    Statement version(db_, "PRAGMA user_version");
    if (!version.Ok() || !version.Step()) return fail("unreadable");
    if (version.Int(0) == kSchemaVersion) {
        Statement check(db_, "SELECT count(*) FROM reg_keys WHERE id IN (1, 2) AND parent = 0");
        if (!check.Ok() || !check.Step() || check.Int(0) != 2) return fail("registry roots missing");
        return true;
    }
    if (version.Int(0) != 0) return fail("unknown version");
    if (!isNew) return fail("not a device database");
    version.Reset();
    if (!Exec(db_, "PRAGMA journal_mode=WAL")) return fail("journal mode");
    WriteTransaction transaction(db_);
    if (!transaction.Ok() || !Exec(db_, kSchema)) return fail("schema");
    Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    if (!transaction.Commit()) return fail("schema");
    return true;
}

std::string Device::State(const std::string& name, const std::string& fallback) const {
    bool keep = stateReads_.Begin();
    if (keep) {
        if (const auto* kept = stateReads_.Find(name)) return kept->value_or(fallback);
    }
    Statement query(db_, "SELECT value FROM state WHERE name = ?");
    query.Bind(1, name);
    std::optional<std::string> value;
    if (query.Step()) value = query.Text(0);
    if (keep && !query.Failed()) stateReads_.Keep(name, value);
    return value.value_or(fallback);
}

bool Device::SetState(const std::string& name, const std::string& value) {
    // Rows held for the calls before the change are committed with it.
    std::optional<WriteTransaction> transaction;
    if (!held_.empty()) {
        transaction.emplace(db_);
        if (!WriteHeldRows()) return false;
    }
    stateReads_.Forget();
    Statement update(db_, "INSERT INTO state(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = ?2");
    if (!update.Bind(1, name).Bind(2, value).Run()) return false;
    return !transaction || transaction->Commit();
}

std::vector<std::pair<std::string, std::string>> Device::AllState() const {
    std::vector<std::pair<std::string, std::string>> all;
    Statement query(db_, "SELECT name, value FROM state ORDER BY name");
    while (query.Step()) all.emplace_back(query.Text(0), query.Text(1));
    return all;
}

Device::JournalRow Device::Row(const std::string& kind, const JournalFields& fields) const {
    std::string json = "{";
    for (const auto& [name, value] : fields) {
        if (json.size() > 1) json += ",";
        json += JsonString(name) + ":" + value;
    }
    json += "}";
    return {FormatDeviceTime(DeviceLocalTime(*this)), kind, json};
}

bool Device::WriteHeldRows() {
    std::vector<JournalRow> rows;
    rows.swap(held_);
    Statement insert(db_, "INSERT INTO journal(time, pid, program, kind, fields) VALUES(?, ?, ?, ?, ?)");
    for (const JournalRow& row : rows) {
        insert.Bind(1, row.time).Bind(2, getpid()).Bind(3, program_).Bind(4, row.kind);
        if (!insert.Bind(5, row.fields).Run()) return false;
    }
    return true;
}

void Device::Journal(const std::string& kind, const JournalFields& fields) {
    // The device's clock is read and the rows written under one lock, not two.
    WriteTransaction transaction(db_);
    held_.push_back(Row(kind, fields));
    if (WriteHeldRows()) transaction.Commit();
}

void Device::JournalInGroup(const std::string& kind, const JournalFields& fields) {
    if (journalGroups_ == 0) {
        Journal(kind, fields);
        return;
    }
    held_.push_back(Row(kind, fields));
}

void Device::CloseJournalGroup() {
    if (journalGroups_ > 0 && --journalGroups_ == 0) CommitHeldRows();
}

void Device::CommitHeldRows() {
    if (held_.empty()) return;
    WriteTransaction transaction(db_);
    if (WriteHeldRows()) transaction.Commit();
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string Device::DbFailure() const {
    std::string words = LastDbFailure(db_);
    return "cannot read or write the device database " + folder_ + "/registry.db: " +
           (words.empty() ? "unknown error" : words);
}
