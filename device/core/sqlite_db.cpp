#include "device/core/sqlite_db.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

struct Kept {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};

// What is kept of one connection: its statements by their SQL text, and the
// words of its last failure.
// Looked up by the caller's text as it is, without copying it first.
struct SqlHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
};

struct Connection {
    std::unordered_map<std::string, Kept, SqlHash, std::equal_to<>> statements;
    std::string failure;
    std::uint64_t writeTransaction = 0;  // see WriteTransactionNumber
};

std::unordered_map<sqlite3*, Connection>& Connections() {
    static std::unordered_map<sqlite3*, Connection> connections;
    return connections;
}

// A process mostly has one connection: the last one asked for is kept at
// hand rather than looked up again for every statement.
struct LastConnection {
    sqlite3* db = nullptr;
    Connection* connection = nullptr;
};

LastConnection& Last() {
    static LastConnection last;
    return last;
}

Connection& ConnectionOf(sqlite3* db) {
    LastConnection& last = Last();
    if (db != last.db || !last.connection) last = {db, &Connections()[db]};
    return *last.connection;
}

void ForgetConnection(sqlite3* db) {
    // The next connection may get the same address.
    if (Last().db == db) Last() = {};
    auto found = Connections().find(db);
    if (found == Connections().end()) return;
    for (auto& [sql, kept] : found->second.statements) sqlite3_finalize(kept.stmt);
    Connections().erase(found);
}

// Keeps the words of a failure before a later call on the connection
// replaces them.
int Note(sqlite3* db, int result) {
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE) {
        const char* words = sqlite3_errmsg(db);
        ConnectionOf(db).failure = result == SQLITE_NOTADB ? "not a database (" + std::string(words) + ")"
                                                           : std::string(words);
    }
    return result;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) {
    auto& statements = ConnectionOf(db).statements;
    auto found = statements.find(std::string_view(sql));
    if (found == statements.end()) found = statements.emplace(sql, Kept{}).first;
    Kept& kept = found->second;
    if (kept.stmt && !kept.inUse) {
        stmt_ = kept.stmt;
        kept.inUse = true;
        kept_ = &kept;
        return;
    }
    // Kept statements live as long as the connection: SQLite places them
    // where memory for the long run goes.
    unsigned flags = kept.stmt ? 0 : SQLITE_PREPARE_PERSISTENT;
    lastResult_ = Note(db, sqlite3_prepare_v3(db, sql, -1, flags, &stmt_, nullptr));
    if (lastResult_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return;
    }
    if (!kept.stmt) {
        kept.stmt = stmt_;
        kept.inUse = true;
        kept_ = &kept;
    }
}

Statement::~Statement() {
    if (!kept_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    static_cast<Kept*>(kept_)->inUse = false;
}

void ForgetStatements(sqlite3* db) { ForgetConnection(db); }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size) {
    static const char kEmpty = 0;
    if (stmt_) sqlite3_bind_blob(stmt_, index, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::Step() {
    if (!stmt_) return false;
    lastResult_ = Note(sqlite3_db_handle(stmt_), sqlite3_step(stmt_));
    return lastResult_ == SQLITE_ROW;
}

bool Statement::Run() {
    if (!stmt_) return false;
    while ((lastResult_ = Note(sqlite3_db_handle(stmt_), sqlite3_step(stmt_))) == SQLITE_ROW) {
    }
    bool ok = lastResult_ == SQLITE_DONE;
    sqlite3_reset(stmt_);
    return ok;
}

void Statement::Reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}

std::vector<std::uint8_t> Statement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// Transactions begin and end through kept statements: a program that
// writes a dozen times prepares each of these once.
WriteTransaction::WriteTransaction(sqlite3* db) : db_(db), nested_(!sqlite3_get_autocommit(db)) {
    if (!nested_) ++ConnectionOf(db).writeTransaction;
    ok_ = Statement(db, nested_ ? "SAVEPOINT inner" : "BEGIN IMMEDIATE").Run();
}

WriteTransaction::~WriteTransaction() {
    if (!ok_ || done_) return;
    ++ConnectionOf(db_).writeTransaction;
    Exec(db_, nested_ ? "ROLLBACK TO inner; RELEASE inner" : "ROLLBACK");
}

bool WriteTransaction::Commit() {
    if (!ok_ || done_) return false;
    done_ = Statement(db_, nested_ ? "RELEASE inner" : "COMMIT").Run();
    if (done_ && !nested_) ++ConnectionOf(db_).writeTransaction;
    return done_;
}

std::uint64_t WriteTransactionNumber(sqlite3* db) {
    if (sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE) return 0;
    return ConnectionOf(db).writeTransaction;
}

ReadTransaction::ReadTransaction(sqlite3* db) {
    if (sqlite3_get_autocommit(db) && Statement(db, "BEGIN").Run()) db_ = db;
}

ReadTransaction::~ReadTransaction() {
    // Ending a transaction that only read cannot lose anything; should it
    // fail all the same, the rollback still lets the lock go.
    if (db_ && !Statement(db_, "COMMIT").Run()) Exec(db_, "ROLLBACK");
}

bool Exec(sqlite3* db, const char* sql) { return Note(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) == SQLITE_OK; }

std::string LastDbFailure(sqlite3* db) {
    auto found = Connections().find(db);
    return found == Connections().end() ? std::string() : found->second.failure;
}
