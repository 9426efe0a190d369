// What this process read from the registry store, kept while nothing has
// been committed to the store since: a program that reads the same keys
// and values at every paint or tick then reads the store once per change
// instead of once per read.
//
// Every read that may be kept starts with Begin, which takes the store's
// mark before the read: what is kept is tagged with the mark taken before
// it was read, and used only while the mark is still that one. A commit by
// any process between the mark and the read changes the mark, so it costs
// a read of the store again, never an answer older than the store. Nothing
// is kept or used inside a transaction of this connection (it reads its own
// changes before they are committed), on a store without marks (opened for
// reading only), nor while a commit is being written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "device/core/store_mark.h"
#include "platform/registry.h"

class Device;

class RegistryReadCache {
public:
    // The outcome of one read: what the store answered, the key found or the
    // value read.
    struct Answer {
        platform::LONG result = platform::kErrorSuccess;
        std::int64_t key = 0;
        platform::RegistryValue value;
    };

    explicit RegistryReadCache(Device& device);
    ~RegistryReadCache();

    // Starts a read: true when kept answers may be used and the answer about
    // to be read may be kept.
    bool Begin();
    // The answer kept under `what`, or null.
    const Answer* Find(const std::string& what) const;
    // Keeps an answer read since the last Begin that gave true. Failures of
    // the store are never kept: the next read meets them again.
    void Keep(const std::string& what, const Answer& answer);
    // After a change made through this process.
    void Forget();

private:
    Device& device_;
    std::unique_ptr<StoreMarks> marks_;
    bool tagged_ = false;
    StoreMark tag_;
    std::uint64_t writesAtTag_ = 0;
    std::unordered_map<std::string, Answer> answers_;
};
