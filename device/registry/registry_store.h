// The device registry as it is kept in registry.db.
//
// Keys and values are matched by their case-folded names and keep the
// spelling of whoever created them; subkeys list in folded-name order.
// Every change is one transaction, so another process sees the old or the
// new state, never a mix; inside a WriteTransaction of the caller's, the
// changes are that transaction's. Setting a value to what it holds and
// creating a key that exists change nothing and take no write lock. A store that cannot be read (a damaged
// file) gives kErrorBadDatabase, never a key or value that is not there. Deleting a key deletes its subtree. Key ids are
// the rows' ids: a handle to a key that was deleted since stays dead even
// when a key of the same name is made again.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "device/core/store_read_cache.h"
#include "platform/registry.h"

class Device;

class RegistryStore {
public:
    static constexpr std::int64_t kCurrentUser = 1;
    static constexpr std::int64_t kLocalMachine = 2;

    explicit RegistryStore(Device& device) : device_(device), cache_(device) {}

    // Longer than the desktop limit of 255, so that readers meet names that
    // do not fit their buffers.
    static constexpr std::size_t kMaxKeyNameChars = 512;
    static constexpr std::size_t kMaxValueNameChars = 16383;

    Device& Owner() const { return device_; }

    // Root key id of a predefined key, or 0.
    static std::int64_t RootId(platform::HKEY root);

    platform::LONG OpenKey(std::int64_t parent, std::u16string_view path, std::int64_t* id);
    platform::LONG CreateKey(std::int64_t parent, std::u16string_view path, std::int64_t* id);
    platform::LONG Query(std::int64_t key, std::u16string_view name, platform::RegistryValue* value);
    platform::LONG Set(std::int64_t key, std::u16string_view name, platform::DWORD type, const std::uint8_t* data,
                       std::size_t size);
    platform::LONG DeleteValue(std::int64_t key, std::u16string_view name);
    platform::LONG DeleteKey(std::int64_t parent, std::u16string_view path);
    platform::LONG EnumKey(std::int64_t key, platform::DWORD index, std::u16string* name);

    struct NamedValue {
        std::u16string name;
        platform::RegistryValue value;
    };
    struct Subkey {
        std::int64_t id;
        std::u16string name;
    };
    platform::LONG Values(std::int64_t key, std::vector<NamedValue>* values);
    platform::LONG Subkeys(std::int64_t key, std::vector<Subkey>* keys);

private:
    platform::LONG WalkKey(std::int64_t parent, const std::vector<std::string>& folds, std::int64_t* id);
    platform::LONG ReadValue(std::int64_t key, const std::string& fold, platform::RegistryValue* value);

    // What one read found: the store's answer, the key found or the value read.
    struct Read {
        platform::LONG result = platform::kErrorSuccess;
        std::int64_t key = 0;
        platform::RegistryValue value;
    };

    Device& device_;
    // Keys and values read while nothing was committed since.
    StoreReadCache<Read> cache_;
    // The steps of the paths walked inside this connection's own write
    // transaction. No other process can change the store then, so they hold
    // until the transaction ends or this process adds or removes keys: a
    // group of changes that opens many keys under one parent looks the
    // parent up once.
    struct PathSteps {
        std::uint64_t transaction = 0;
        std::uint64_t keyChanges = 0;
        std::set<std::int64_t> alive;
        std::map<std::pair<std::int64_t, std::string>, std::int64_t> children;  // 0: no such subkey
    };
    PathSteps steps_;
    // Where the last enumeration step stopped: the next index of the same
    // key continues after that name instead of counting from the first, so
    // that listing every subkey takes time in proportion to their number.
    struct EnumStep {
        std::int64_t key = 0;
        platform::DWORD index = 0;
        std::string fold;
    };
    EnumStep lastEnum_;
};

// Case folding of key and value names.
std::string FoldName(std::u16string_view name);
