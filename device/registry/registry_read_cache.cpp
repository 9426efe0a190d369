#include "device/registry/registry_read_cache.h"

#include "device/core/device.h"

namespace {

// Enough for every key and value a program reads again and again; a
// program that walks the whole store starts over now and then instead of
// keeping all of it.
constexpr std::size_t kMostAnswers = 4096;

}  // namespace

RegistryReadCache::RegistryReadCache(Device& device) : device_(device) {}

RegistryReadCache::~RegistryReadCache() = default;

bool RegistryReadCache::Begin() {
    if (!sqlite3_get_autocommit(device_.Db())) return false;
    // Made at the first read: by then the connection has read in WAL mode.
    if (!marks_) marks_ = std::make_unique<StoreMarks>(device_.Db());
    StoreMark now;
    if (!marks_->Read(&now)) return false;
    // This connection's commits change the mark as well; its own count of
    // them is the second look.
    if (!tagged_ || !(now == tag_) || writesAtTag_ != device_.WriteTransactions()) {
        answers_.clear();
        tag_ = now;
        writesAtTag_ = device_.WriteTransactions();
        tagged_ = true;
    }
    return true;
}

const RegistryReadCache::Answer* RegistryReadCache::Find(const std::string& what) const {
    auto found = answers_.find(what);
    return found == answers_.end() ? nullptr : &found->second;
}

void RegistryReadCache::Keep(const std::string& what, const Answer& answer) {
    if (answer.result == platform::kErrorBadDatabase) return;
    if (answers_.size() >= kMostAnswers) answers_.clear();
    answers_[what] = answer;
}

void RegistryReadCache::Forget() {
    answers_.clear();
    tagged_ = false;
}
