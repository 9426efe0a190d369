#include "device/core/store_mark.h"

#include <atomic>
#include <string>

#include "device/core/sqlite_db.h"

namespace {

// The index is mapped in regions of this size; its header opens the first.
constexpr int kIndexRegion = 32768;
// The header's layout version, its first word: any other is a layout we do
// not know, and gives no marks.
constexpr std::uint32_t kIndexVersion = 3007000;
constexpr std::size_t kHeaderWords = std::tuple_size_v<decltype(StoreMark::words)>;

}  // namespace

StoreMarks::StoreMarks(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") != 0) return;
    Statement mode(db, "PRAGMA journal_mode");
    if (!mode.Step() || mode.Text(0) != "wal") return;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap) {
        return;
    }
    // Without extending: the connection has read in WAL mode, so the index
    // is there and mapped already.
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, kIndexRegion, 0, &region) != SQLITE_OK || !region) return;
    header_ = static_cast<const volatile std::uint32_t*>(region);
}

bool StoreMarks::Read(StoreMark* mark) const {
    if (!header_) return false;
    // A commit writes the second copy, then the first: the same order as
    // SQLite's readers, first copy, barrier, second copy, sees a header
    // being written as two copies that differ.
    StoreMark second;
    for (std::size_t i = 0; i < kHeaderWords; ++i) mark->words[i] = header_[i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < kHeaderWords; ++i) second.words[i] = header_[kHeaderWords + i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!(*mark == second) || mark->words[0] != kIndexVersion) return false;
    // Not yet built from the log (its isInit byte).
    const auto* bytes = reinterpret_cast<const unsigned char*>(mark->words.data());
    return bytes[12] != 0;
}
