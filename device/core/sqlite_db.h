// A thin RAII layer over SQLite for the device's registry.db.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A prepared statement. Statements are prepared once per connection and
// kept for the next use of the same SQL text; a statement already in use
// (a nested use of the same text) gets a fresh one of its own.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    // True when preparing or the last step ended in an error rather than a
    // row or the end of the rows (a damaged file, a failed read or write).
    bool Failed() const { return lastResult_ != SQLITE_OK && lastResult_ != SQLITE_ROW && lastResult_ != SQLITE_DONE; }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, const void* data, std::size_t size);
    // Steps once: true while a row is there; false at the end of the rows
    // and on an error (see Failed).
    bool Step();
    // Runs to completion; true when it finished without error.
    bool Run();
    void Reset();
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    void* kept_ = nullptr;  // the cache slot this statement came from
    int lastResult_ = SQLITE_OK;
};

// Finalizes the kept statements of a connection before it is closed.
void ForgetStatements(sqlite3* db);

// A write transaction that takes the database lock at once (so two
// processes never deadlock upgrading a read lock) and rolls back unless
// committed. Inside another one it is a savepoint of it: its changes are
// undone alone when it is not committed, and written with the outer one.
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db);
    ~WriteTransaction();
    bool Ok() const { return ok_; }
    bool Commit();

private:
    sqlite3* db_;
    bool ok_ = false;
    bool done_ = false;
    bool nested_ = false;
};

// A number for the connection's present write transaction, 0 outside one.
// It changes whenever one begins or ends and whenever a part of one is
// undone, so that what was read inside one is known to hold only there.
std::uint64_t WriteTransactionNumber(sqlite3* db);

// Several reads that see one state of the store, under one read lock taken
// and let go once. Inside a transaction of the connection's own it adds
// nothing: that one holds the lock already.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_ = nullptr;  // null when nested or not begun
};

bool Exec(sqlite3* db, const char* sql);

// What the last failed statement or Exec on `db` said, in words; empty
// when none has failed.
std::string LastDbFailure(sqlite3* db);
