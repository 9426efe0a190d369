#include "device/core/sqlite_db.h"

#include <map>

namespace {

struct Kept {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
};

std::map<std::pair<sqlite3*, std::string>, Kept>& KeptStatements() {
    static std::map<std::pair<sqlite3*, std::string>, Kept> kept;
    return kept;
}

std::map<sqlite3*, std::string>& Failures() {
    static std::map<sqlite3*, std::string> failures;
    return failures;
}

// Keeps the words of a failure before a later call on the connection
// replaces them.
int Note(sqlite3* db, int result) {
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE) {
        const char* words = sqlite3_errmsg(db);
        Failures()[db] = result == SQLITE_NOTADB ? "not a database (" + std::string(words) + ")"
                                                 : std::string(words);
    }
    return result;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) {
    Kept& kept = KeptStatements()[{db, sql}];
    if (kept.stmt && !kept.inUse) {
        stmt_ = kept.stmt;
        kept.inUse = true;
        kept_ = &kept;
        return;
    }
    lastResult_ = Note(db, sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr));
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

void ForgetStatements(sqlite3* db) {
    auto& kept = KeptStatements();
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->first.first == db) {
            sqlite3_finalize(it->second.stmt);
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
    Failures().erase(db);
}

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

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db), nested_(!sqlite3_get_autocommit(db)) {
    ok_ = Exec(db, nested_ ? "SAVEPOINT inner" : "BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (ok_ && !done_) Exec(db_, nested_ ? "ROLLBACK TO inner; RELEASE inner" : "ROLLBACK");
}

bool WriteTransaction::Commit() {
    if (!ok_ || done_) return false;
    done_ = Exec(db_, nested_ ? "RELEASE inner" : "COMMIT");
    return done_;
}

bool Exec(sqlite3* db, const char* sql) { return Note(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)) == SQLITE_OK; }

std::string LastDbFailure(sqlite3* db) {
    auto found = Failures().find(db);
    return found == Failures().end() ? std::string() : found->second;
}
