// A mark of the device store's last commit, read without a lock and without
// a read transaction: the header of the write-ahead log's index at the start
// of registry.db-shm, which every commit by any process rewrites (its frame
// count, salts and checksums; see SQLite's "WAL-mode file format"). While
// the mark stays the same, the store holds what it held when the mark was
// read; a mark taken before a read thus tags what that read found.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>

struct StoreMark {
    std::array<std::uint32_t, 12> words{};
    bool operator==(const StoreMark&) const = default;
};

class StoreMarks {
public:
    // The marks of the store behind `db`, which must have read from it
    // already. None (Read gives false) when the store keeps no write-ahead
    // log or is opened for reading only.
    explicit StoreMarks(sqlite3* db);
    StoreMarks(const StoreMarks&) = delete;
    StoreMarks& operator=(const StoreMarks&) = delete;

    // The mark now; false when there is none, and while a commit is writing
    // the header (its two copies differ).
    bool Read(StoreMark* mark) const;

private:
    // The connection's own view of the index (its first region, as SQLite
    // maps it): no file of our own beside SQLite's, whose closing would drop
    // the locks SQLite holds on the file for this process.
    const volatile std::uint32_t* header_ = nullptr;
};
