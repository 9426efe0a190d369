// Keys, values and device state this process read before are answered
// again without the store only while nothing was committed since: whatever
// another process, another connection or this one changes is seen at the
// very next read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/core/sqlite_db.h"
#include "device/core/store_mark.h"
#include "device/registry/registry_store.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kKey = u"Software\\Cached";

// A second process-like reader: its own connection to the device.
struct Reader {
    explicit Reader(const std::string& folder) {
        std::string error;
        device = Device::Open(folder, nullptr, &error);
        EXPECT_TRUE(device) << error;
        store = std::make_unique<RegistryStore>(*device);
    }
    // The key's id, or the error as a negative number.
    std::int64_t Open(const std::u16string& path) {
        std::int64_t id = 0;
        LONG result = store->OpenKey(RegistryStore::kLocalMachine, path, &id);
        return result == kErrorSuccess ? id : -result;
    }
    // The dword under `name` of the key `id`, or the error as a negative number.
    std::int64_t Dword(std::int64_t id, const std::u16string& name) {
        RegistryValue value;
        LONG result = store->Query(id, name, &value);
        if (result != kErrorSuccess) return -result;
        EXPECT_EQ(value.data.size(), 4u);
        return value.data.size() == 4 ? value.data[0] | value.data[1] << 8 : -1;
    }

    std::unique_ptr<Device> device;
    std::unique_ptr<RegistryStore> store;
};

}  // namespace

TEST(StoreReadCache, AChangeFromElsewhereIsReadAtTheNextRead) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    device.SetDword(HKEY_LOCAL_MACHINE, kKey + u"\\Child", u"Volume", 1);
    std::string hklm = "HKLM\\" + ToUtf8(kKey);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char16_t* path;  // read after the change: the key opened...
        const char16_t* name;  // ...and its value
        std::int64_t key;      // the key's id, or the error negated: 1 for any id
        std::int64_t value;    // the value read from the key held before, or the error negated
    } cases[] = {
        {"nothing", [] {}, u"", u"Ring", 1, 4},
        {"another process sets a value", [&] { device.Cli({"reg", "set", hklm, "Ring", "dword", "5"}); }, u"", u"Ring", 1, 5},
        {"another connection sets it back", [&] { device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4); }, u"", u"Ring", 1, 4},
        {"another process deletes a value", [&] { device.Cli({"reg", "delete", hklm, "Ring"}); }, u"", u"Ring", 1,
         -kErrorFileNotFound},
        {"another connection adds it again", [&] { device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 6); }, u"", u"Ring",
         1, 6},
        {"another process makes a key", [&] { device.Cli({"reg", "set", hklm + "\\New", "One", "dword", "1"}); }, u"\\New",
         u"One", 1, 1},
        {"another process deletes a key", [&] { device.Cli({"reg", "delete", hklm + "\\Child"}); }, u"\\Child", u"Volume",
         -kErrorFileNotFound, -kErrorKeyDeleted},
    };
    Reader reader(device.Folder());
    // Every key and value of the cases read once, so that each is kept.
    std::int64_t held[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        held[i] = reader.Open(kKey + cases[i].path);
        if (held[i] > 0) reader.Dword(held[i], cases[i].name);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        c.change();
        // Twice: the first read after a change, and the one after it that
        // may be answered from what the first kept.
        for (int read = 0; read < 2; ++read) {
            std::int64_t key = reader.Open(kKey + c.path);
            EXPECT_EQ(key > 0 ? 1 : key, c.key) << c.what << ", read " << read;
            std::int64_t from = held[i] > 0 ? held[i] : key;
            EXPECT_EQ(reader.Dword(from, c.name), c.value) << c.what << ", read " << read;
        }
    }
}

// Reads are kept under the path and name as the caller spells them: every
// spelling of a key or value answers alike and is read again after a change,
// and the same name read from two keys, or as a key and as a value, stays apart.
TEST(StoreReadCache, EverySpellingAnswersAlikeAndIsReadAgainAfterAChange) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    device.SetDword(HKEY_LOCAL_MACHINE, kKey + u"\\Child", u"Ring", 7);
    std::string hklm = "HKLM\\" + ToUtf8(kKey);
    const std::u16string keys[] = {kKey, u"SOFTWARE\\cached", u"\\Software\\\\Cached\\"};
    const std::u16string values[] = {u"Ring", u"RING", u"ring"};
    Reader reader(device.Folder());
    std::int64_t id = reader.Open(kKey);
    std::int64_t child = reader.Open(kKey + u"\\Child");
    ASSERT_GT(id, 0);
    ASSERT_GT(child, 0);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::int64_t key;  // what every spelling opens: 1 for the key's id, else the error negated
        std::int64_t value;
    } steps[] = {
        {"nothing", [] {}, 1, 4},
        {"another process sets the value", [&] { device.Cli({"reg", "set", hklm, "Ring", "dword", "5"}); }, 1, 5},
        {"another process deletes the key", [&] { device.Cli({"reg", "delete", hklm}); }, -kErrorFileNotFound,
         -kErrorKeyDeleted},
    };
    for (const Step& step : steps) {
        step.change();
        for (int read = 0; read < 2; ++read) {
            for (const std::u16string& key : keys) {
                std::int64_t opened = reader.Open(key);
                EXPECT_EQ(opened > 0 ? (opened == id ? 1 : opened) : opened, step.key) << step.what << ", read " << read;
            }
            for (const std::u16string& value : values) {
                EXPECT_EQ(reader.Dword(id, value), step.value) << step.what << ", read " << read;
            }
            if (step.key == 1) {
                EXPECT_EQ(reader.Dword(child, u"Ring"), 7) << "the child's own value";
                EXPECT_EQ(reader.Open(kKey + u"\\Ring"), -kErrorFileNotFound) << "a value is no key";
            }
        }
    }
}

TEST(StoreReadCache, AnOpenWriteTransactionOfAnotherConnectionIsNotRead) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    Reader reader(device.Folder());
    std::int64_t key = reader.Open(kKey);
    ASSERT_GT(key, 0);
    ASSERT_EQ(reader.Dword(key, u"Ring"), 4);
    RegistryStore writer(device.Raw());
    std::int64_t written = 0;
    ASSERT_EQ(writer.OpenKey(RegistryStore::kLocalMachine, kKey, &written), kErrorSuccess);
    std::uint8_t five[4] = {5, 0, 0, 0};
    {
        WriteTransaction transaction(device.Raw().Db());
        ASSERT_TRUE(transaction.Ok());
        ASSERT_EQ(writer.Set(written, u"Ring", REG_DWORD, five, 4), kErrorSuccess);
        for (int read = 0; read < 2; ++read) EXPECT_EQ(reader.Dword(key, u"Ring"), 4) << read;
        ASSERT_TRUE(transaction.Commit());
    }
    for (int read = 0; read < 2; ++read) EXPECT_EQ(reader.Dword(key, u"Ring"), 5) << read;
}

// Inside a transaction of its own, a connection reads its own changes before
// they are committed, and the store as it was after they are rolled back.
TEST(StoreReadCache, ThisConnectionReadsItsOwnChangesAndTheirRollback) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    Reader reader(device.Folder());
    std::int64_t key = reader.Open(kKey);
    ASSERT_EQ(reader.Dword(key, u"Ring"), 4);
    // Another store on the same connection, as another port of the process.
    RegistryStore other(*reader.device);
    std::uint8_t five[4] = {5, 0, 0, 0}, six[4] = {6, 0, 0, 0};
    {
        WriteTransaction transaction(reader.device->Db());
        ASSERT_TRUE(transaction.Ok());
        ASSERT_EQ(other.Set(key, u"Ring", REG_DWORD, five, 4), kErrorSuccess);
        for (int read = 0; read < 2; ++read) EXPECT_EQ(reader.Dword(key, u"Ring"), 5) << read;
        ASSERT_EQ(other.DeleteKey(RegistryStore::kLocalMachine, kKey), kErrorSuccess);
        EXPECT_EQ(reader.Open(kKey), -kErrorFileNotFound);
        EXPECT_EQ(reader.Dword(key, u"Ring"), -kErrorKeyDeleted);
    }
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(reader.Open(kKey), key) << read;
        EXPECT_EQ(reader.Dword(key, u"Ring"), 4) << read;
    }
    // Committed through the other store, outside any transaction.
    ASSERT_EQ(other.Set(key, u"Ring", REG_DWORD, six, 4), kErrorSuccess);
    for (int read = 0; read < 2; ++read) EXPECT_EQ(reader.Dword(key, u"Ring"), 6) << read;
}

TEST(StoreReadCache, DeviceStateSetElsewhereIsReadAtTheNextRead) {
    TestDevice device;
    Reader reader(device.Folder());
    auto fresh = [&](const std::string& name) {
        std::string error;
        auto other = Device::Open(device.Folder(), nullptr, &error);
        return other ? other->State(name, "none") : error;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* name;
    } cases[] = {
        {"nothing", [] {}, "clock"},
        {"another process sets the clock", [&] { device.Cli({"clock", "set", "2026-12-14 10:00:00"}); }, "clock"},
        {"another process lets it follow the host", [&] { device.Cli({"clock", "follow"}); }, "clock"},
        {"another connection sets a name not set before", [&] { device.Raw().SetState("bench.mark", "1"); },
         "bench.mark"},
        {"this connection sets it", [&] { reader.device->SetState("bench.mark", "2"); }, "bench.mark"},
    };
    for (const Case& c : cases) reader.device->State(c.name, "none");
    std::vector<std::string> read;
    for (const Case& c : cases) {
        c.change();
        for (int again = 0; again < 2; ++again) {
            read.push_back(reader.device->State(c.name, "none"));
            EXPECT_EQ(read.back(), fresh(c.name)) << c.what << ", read " << again;
        }
    }
    // Each change changed what is read.
    EXPECT_EQ(read, (std::vector<std::string>{"follow", "follow", read[2], read[2], "follow", "follow", "1", "1", "2", "2"}));
    EXPECT_NE(read[2], "follow");
}

TEST(StoreMarks, StayWhileNothingIsCommittedAndChangeWithEveryCommit) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    Reader reader(device.Folder());
    ASSERT_GT(reader.Open(kKey), 0);
    StoreMarks marks(reader.device->Db());
    StoreMark first, again, after;
    ASSERT_TRUE(marks.Read(&first));
    // Reads and a change that writes nothing leave it.
    reader.Dword(reader.Open(kKey), u"Ring");
    device.SetDword(HKEY_LOCAL_MACHINE, kKey, u"Ring", 4);
    ASSERT_TRUE(marks.Read(&again));
    EXPECT_TRUE(first == again);
    for (const char* value : {"5", "4", "6"}) {
        device.Cli({"reg", "set", "HKLM\\" + ToUtf8(kKey), "Ring", "dword", value});
        device.Cli({"reg", "set", "HKLM\\" + ToUtf8(kKey), "Other", "dword", value});
        ASSERT_TRUE(marks.Read(&after));
        EXPECT_FALSE(after == again) << value;
        again = after;
    }
}
