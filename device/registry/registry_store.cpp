#include "device/registry/registry_store.h"

#include <algorithm>
#include <charconv>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/sqlite_db.h"

using namespace platform;

namespace {

char16_t FoldChar(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Splits a key path at backslashes; empty parts (a leading backslash, a
// doubled one) are skipped.
bool SplitPath(std::u16string_view path, std::vector<std::u16string_view>* parts) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) {
            if (end - start > RegistryStore::kMaxKeyNameChars) return false;
            parts->push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

// The subkey's id in `child`, 0 when there is none.
LONG FindChild(sqlite3* db, std::int64_t parent, const std::string& fold, std::int64_t* child) {
    Statement find(db, "SELECT id FROM reg_keys WHERE parent = ? AND fold = ?");
    find.Bind(1, parent).Bind(2, fold);
    *child = find.Step() ? find.Int(0) : 0;
    return find.Failed() ? kErrorBadDatabase : kErrorSuccess;
}

LONG KeyAlive(sqlite3* db, std::int64_t id) {
    Statement find(db, "SELECT 1 FROM reg_keys WHERE id = ?");
    if (find.Bind(1, id).Step()) return kErrorSuccess;
    return find.Failed() ? kErrorBadDatabase : kErrorKeyDeleted;
}

// What a query that found no row means: `missing` for a live key, else why not.
LONG NoRow(sqlite3* db, const Statement& query, std::int64_t key, LONG missing) {
    if (query.Failed()) return kErrorBadDatabase;
    LONG alive = KeyAlive(db, key);
    return alive == kErrorSuccess ? missing : alive;
}

// What names a read in the read cache: its kind, the key it starts from and
// the path or value name as the caller spells it, every character as it is
// (names may hold any character). One spelling folds to the same names at
// every read, so a read kept is found without folding or splitting; two
// spellings of one key are kept apart, and both go at the next commit.
std::string CacheName(char kind, std::int64_t key, std::u16string_view spelling) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, key).ptr;
    std::string what;
    what.reserve(2 + static_cast<std::size_t>(end - digits) + spelling.size() * sizeof(char16_t));
    what += kind;
    what.append(digits, end);
    what += ':';
    what.append(reinterpret_cast<const char*>(spelling.data()), spelling.size() * sizeof(char16_t));
    return what;
}

}  // namespace

std::string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = FoldChar(c);
    return ToUtf8(folded);
}

std::int64_t RegistryStore::RootId(HKEY root) {
    if (root == HKEY_CURRENT_USER) return kCurrentUser;
    if (root == HKEY_LOCAL_MACHINE) return kLocalMachine;
    return 0;
}

// The key at the end of a path of folded names, read from the store.
LONG RegistryStore::WalkKey(std::int64_t parent, const std::vector<std::string>& folds, std::int64_t* id) {
    sqlite3* db = device_.Db();
    std::uint64_t transaction = WriteTransactionNumber(db);
    if (transaction != steps_.transaction || device_.KeyChanges() != steps_.keyChanges) {
        steps_ = PathSteps{};
        steps_.transaction = transaction;
        steps_.keyChanges = device_.KeyChanges();
    }
    bool keep = transaction != 0;
    // The whole path in one read of the store, one look along the index of
    // (parent, fold) per name. The same two plain statements serve every
    // depth: a program prepares them once, where a join written for each
    // depth cost about a tenth of a millisecond to prepare, at every start.
    ReadTransaction read(db);
    if (!keep || !steps_.alive.count(parent)) {
        if (LONG alive = KeyAlive(db, parent); alive != kErrorSuccess) return alive;
        if (keep) steps_.alive.insert(parent);
    }
    std::int64_t at = parent;
    for (const std::string& fold : folds) {
        auto step = keep ? steps_.children.find({at, fold}) : steps_.children.end();
        if (step != steps_.children.end()) {
            at = step->second;
        } else {
            std::int64_t child = 0;
            if (FindChild(db, at, fold, &child) != kErrorSuccess) return kErrorBadDatabase;
            if (keep) steps_.children.emplace(std::make_pair(at, fold), child);
            at = child;
        }
        if (at == 0) return kErrorFileNotFound;
    }
    *id = at;
    return kErrorSuccess;
}

LONG RegistryStore::OpenKey(std::int64_t parent, std::u16string_view path, std::int64_t* id) {
    bool keep = cache_.Begin();
    std::string what = keep ? CacheName('k', parent, path) : std::string();
    if (const Read* kept = keep ? cache_.Find(what) : nullptr) {
        if (kept->result == kErrorSuccess) *id = kept->key;
        return kept->result;
    }
    std::vector<std::u16string_view> parts;
    if (!SplitPath(path, &parts)) return kErrorInvalidParameter;
    std::vector<std::string> folds;
    for (auto part : parts) folds.push_back(FoldName(part));
    Read read;
    read.result = WalkKey(parent, folds, &read.key);
    if (keep && read.result != kErrorBadDatabase) cache_.Keep(what, read);
    if (read.result == kErrorSuccess) *id = read.key;
    return read.result;
}

LONG RegistryStore::CreateKey(std::int64_t parent, std::u16string_view path, std::int64_t* id) {
    // Most keys exist already: look without taking the write lock first.
    LONG opened = OpenKey(parent, path, id);
    if (opened != kErrorFileNotFound) return opened;
    std::vector<std::u16string_view> parts;
    SplitPath(path, &parts);
    cache_.Forget();
    WriteTransaction transaction(device_.Db());
    if (!transaction.Ok()) return kErrorAccessDenied;
    if (LONG alive = KeyAlive(device_.Db(), parent); alive != kErrorSuccess) return alive;
    std::int64_t at = parent;
    for (auto part : parts) {
        std::int64_t child = 0;
        if (FindChild(device_.Db(), at, FoldName(part), &child) != kErrorSuccess) return kErrorBadDatabase;
        if (child == 0) {
            device_.NoteKeyChange();
            Statement insert(device_.Db(), "INSERT INTO reg_keys(parent, name, fold) VALUES(?, ?, ?)");
            if (!insert.Bind(1, at).Bind(2, ToUtf8(part)).Bind(3, FoldName(part)).Run()) return kErrorAccessDenied;
            child = sqlite3_last_insert_rowid(device_.Db());
        }
        at = child;
    }
    if (!transaction.Commit()) return kErrorAccessDenied;
    *id = at;
    return kErrorSuccess;
}

LONG RegistryStore::Query(std::int64_t key, std::u16string_view name, RegistryValue* value) {
    bool keep = cache_.Begin();
    std::string what = keep ? CacheName('v', key, name) : std::string();
    if (const Read* kept = keep ? cache_.Find(what) : nullptr) {
        if (kept->result == kErrorSuccess) *value = kept->value;
        return kept->result;
    }
    Read read;
    read.result = ReadValue(key, FoldName(name), &read.value);
    if (keep && read.result != kErrorBadDatabase) cache_.Keep(what, read);
    if (read.result == kErrorSuccess) *value = std::move(read.value);
    return read.result;
}

LONG RegistryStore::ReadValue(std::int64_t key, const std::string& fold, RegistryValue* value) {
    // The key and its value in one read: a missing value of a live key and
    // a key that is gone differ without a second look.
    Statement query(device_.Db(),
                    "SELECT v.type, v.data FROM reg_keys k LEFT JOIN reg_values v ON v.key = k.id AND v.fold = ?2 "
                    "WHERE k.id = ?1");
    query.Bind(1, key).Bind(2, fold);
    if (!query.Step()) return query.Failed() ? kErrorBadDatabase : kErrorKeyDeleted;
    if (query.IsNull(0)) return kErrorFileNotFound;
    value->type = static_cast<DWORD>(query.Int(0));
    value->data = query.Blob(1);
    return kErrorSuccess;
}

LONG RegistryStore::Set(std::int64_t key, std::u16string_view name, DWORD type, const std::uint8_t* data,
                        std::size_t size) {
    if (name.size() > kMaxValueNameChars) return kErrorInvalidParameter;
    // Writing what is stored already changes nothing and takes no write
    // lock: programs that store a value at every paint or tick cost the
    // store nothing while it stays the same. A change made by another
    // program after this look is as if it came after this write.
    RegistryValue stored;
    if (Query(key, name, &stored) == kErrorSuccess && stored.type == type && stored.data.size() == size &&
        (size == 0 || std::equal(data, data + size, stored.data.begin()))) {
        return kErrorSuccess;
    }
    // One statement, one transaction; a key deleted meanwhile gets nothing.
    cache_.Forget();
    Statement upsert(device_.Db(),
                     "INSERT INTO reg_values(key, name, fold, type, data) SELECT ?1, ?2, ?3, ?4, ?5 "
                     "WHERE EXISTS(SELECT 1 FROM reg_keys WHERE id = ?1) "
                     "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.Bind(1, key).Bind(2, ToUtf8(name)).Bind(3, FoldName(name)).Bind(4, type).BindBlob(5, data, size);
    if (!upsert.Run()) return kErrorAccessDenied;
    return sqlite3_changes(device_.Db()) > 0 ? kErrorSuccess : kErrorKeyDeleted;
}

LONG RegistryStore::DeleteValue(std::int64_t key, std::u16string_view name) {
    cache_.Forget();
    Statement remove(device_.Db(), "DELETE FROM reg_values WHERE key = ? AND fold = ?");
    if (!remove.Bind(1, key).Bind(2, FoldName(name)).Run()) return kErrorAccessDenied;
    return sqlite3_changes(device_.Db()) > 0 ? kErrorSuccess : kErrorFileNotFound;
}

LONG RegistryStore::DeleteKey(std::int64_t parent, std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    if (!SplitPath(path, &parts)) return kErrorInvalidParameter;
    // The predefined roots themselves cannot go.
    if (parts.empty()) return kErrorAccessDenied;
    cache_.Forget();
    WriteTransaction transaction(device_.Db());
    if (!transaction.Ok()) return kErrorAccessDenied;
    std::int64_t target = 0;
    LONG found = OpenKey(parent, path, &target);
    if (found != kErrorSuccess) return found;
    const char* const kSubtree =
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id) ";
    Statement values(device_.Db(), (std::string(kSubtree) + "DELETE FROM reg_values WHERE key IN tree").c_str());
    Statement keys(device_.Db(), (std::string(kSubtree) + "DELETE FROM reg_keys WHERE id IN tree").c_str());
    device_.NoteKeyChange();
    if (!values.Bind(1, target).Run() || !keys.Bind(1, target).Run()) return kErrorAccessDenied;
    return transaction.Commit() ? kErrorSuccess : kErrorAccessDenied;
}

LONG RegistryStore::EnumKey(std::int64_t key, DWORD index, std::u16string* name) {
    bool next = lastEnum_.key == key && index > 0 && lastEnum_.index == index - 1;
    Statement query(device_.Db(), next ? "SELECT name, fold FROM reg_keys WHERE parent = ? AND fold > ? ORDER BY fold LIMIT 1"
                                       : "SELECT name, fold FROM reg_keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    query.Bind(1, key);
    if (next) query.Bind(2, lastEnum_.fold);
    else query.Bind(2, index);
    if (!query.Step()) {
        lastEnum_ = EnumStep{};
        return NoRow(device_.Db(), query, key, kErrorNoMoreItems);
    }
    *name = FromUtf8(query.Text(0));
    lastEnum_ = EnumStep{key, index, query.Text(1)};
    return kErrorSuccess;
}

LONG RegistryStore::Values(std::int64_t key, std::vector<NamedValue>* values) {
    values->clear();
    Statement query(device_.Db(), "SELECT name, type, data FROM reg_values WHERE key = ? ORDER BY fold");
    query.Bind(1, key);
    while (query.Step()) {
        NamedValue value;
        value.name = FromUtf8(query.Text(0));
        value.value.type = static_cast<DWORD>(query.Int(1));
        value.value.data = query.Blob(2);
        values->push_back(std::move(value));
    }
    return query.Failed() ? kErrorBadDatabase : kErrorSuccess;
}

LONG RegistryStore::Subkeys(std::int64_t key, std::vector<Subkey>* keys) {
    keys->clear();
    Statement query(device_.Db(), "SELECT id, name FROM reg_keys WHERE parent = ? ORDER BY fold");
    query.Bind(1, key);
    while (query.Step()) keys->push_back({query.Int(0), FromUtf8(query.Text(1))});
    return query.Failed() ? kErrorBadDatabase : kErrorSuccess;
}
