#include "device/core/store_read_cache.h"

#include "device/core/device.h"

StoreReadTag::StoreReadTag(const Device& device) : device_(device) {}

StoreReadTag::~StoreReadTag() = default;

bool StoreReadTag::Begin(bool* stale) {
    if (!sqlite3_get_autocommit(device_.Db())) return false;
    // Made at the first read: by then the connection has read in WAL mode.
    if (!marks_) marks_ = std::make_unique<StoreMarks>(device_.Db());
    StoreMark now;
    if (!marks_->Read(&now)) return false;
    // This connection's commits change the mark as well; its own count of
    // them is the second look.
    if (!tagged_ || !(now == tag_) || commitsAtTag_ != device_.WriteTransactions()) {
        *stale = true;
        tag_ = now;
        commitsAtTag_ = device_.WriteTransactions();
        tagged_ = true;
    }
    return true;
}
