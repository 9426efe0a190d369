// What this process read from the device store, kept while nothing has been
// committed to the store since: a program that reads the same keys, values
// and device state at every paint or tick then reads the store once per
// change instead of once per read.
//
// Every read that may be kept starts with Begin, which takes the store's
// mark (store_mark.h) before the read: what is kept is tagged with the mark
// taken before it was read, and used only while the mark is still that one.
// A commit by any process between the mark and the read changes the mark, so
// it costs a read of the store again, never an answer older than the store.
// Nothing is kept or used inside a transaction of this connection (it reads
// its own changes before they are committed), on a store without marks
// (opened for reading only), nor while a commit is being written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "device/core/store_mark.h"

class Device;

// Whether answers read before may still be used.
class StoreReadTag {
public:
    explicit StoreReadTag(const Device& device);
    ~StoreReadTag();
    StoreReadTag(const StoreReadTag&) = delete;
    StoreReadTag& operator=(const StoreReadTag&) = delete;

    // Starts a read: true when answers kept may be used and the one about to
    // be read may be kept. Sets `stale` when the answers kept so far must go.
    bool Begin(bool* stale);
    // After a change made through this process.
    void Forget() { tagged_ = false; }

private:
    const Device& device_;
    std::unique_ptr<StoreMarks> marks_;
    bool tagged_ = false;
    StoreMark tag_;
    std::uint64_t commitsAtTag_ = 0;
};

template <typename Answer>
class StoreReadCache {
public:
    explicit StoreReadCache(const Device& device) : tag_(device) {}

    bool Begin() {
        bool stale = false;
        bool usable = tag_.Begin(&stale);
        if (stale) answers_.clear();
        return usable;
    }
    // The answer kept under `what`, or null.
    const Answer* Find(const std::string& what) const {
        auto found = answers_.find(what);
        return found == answers_.end() ? nullptr : &found->second;
    }
    // Keeps an answer read since the last Begin that gave true. The caller
    // keeps no failure of the store: the next read is to meet it again.
    void Keep(const std::string& what, const Answer& answer) {
        // Enough for everything a program reads again and again; one that
        // walks the whole store starts over now and then.
        if (answers_.size() >= kMostAnswers) answers_.clear();
        answers_[what] = answer;
    }
    void Forget() {
        answers_.clear();
        tag_.Forget();
    }

private:
    static constexpr std::size_t kMostAnswers = 4096;
    StoreReadTag tag_;
    std::unordered_map<std::string, Answer> answers_;
};
