// The device registry's semantics: names, bytes, subtrees, order, and
// several processes at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>

#include "device/registry/registry_store.h"
#include "device/registry/registry_text.h"
#include "device/core/sqlite_db.h"
#include "test_device.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The bytes of a UTF-16 file with its byte-order mark.
std::string Utf16(const std::u16string& text) {
    std::u16string marked = u"\ufeff" + text;
    return std::string(reinterpret_cast<const char*>(marked.data()), marked.size() * 2);
}

std::vector<RegistryStore::NamedValue> ValuesOf(RegistryStore& registry, std::int64_t key) {
    std::vector<RegistryStore::NamedValue> values;
    EXPECT_EQ(registry.Values(key, &values), kErrorSuccess);
    return values;
}

std::vector<RegistryStore::Subkey> SubkeysOf(RegistryStore& registry, std::int64_t key) {
    std::vector<RegistryStore::Subkey> keys;
    EXPECT_EQ(registry.Subkeys(key, &keys), kErrorSuccess);
    return keys;
}

}  // namespace

TEST(Registry, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    TestDevice device;
    RegistryStore registry(device.Raw());
    std::int64_t key = 0, again = 0;
    ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\MixedCase\\\u00c5ngstr\u00f6m", &key), 0);
    ASSERT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, u"SOFTWARE\\mixedcase\\\u00e5NGSTR\u00d6M", &again), 0);
    EXPECT_EQ(key, again);
    auto first = Bytes({1, 0, 0, 0});
    auto second = Bytes({2, 0, 0, 0});
    ASSERT_EQ(registry.Set(key, u"Ring Tone", REG_DWORD, first.data(), 4), 0);
    ASSERT_EQ(registry.Set(key, u"RING TONE", REG_DWORD, second.data(), 4), 0);
    auto values = ValuesOf(registry, key);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, u"Ring Tone");
    EXPECT_EQ(values[0].value.data, second);
    EXPECT_NE(device.Export().find("[HKEY_LOCAL_MACHINE\\Software\\MixedCase\\\xC3\x85ngstr\xC3\xB6m]"),
              std::string::npos);
}

TEST(Registry, ValuesKeepTypeAndBytesExactly) {
    TestDevice device;
    RegistryStore registry(device.Raw());
    std::int64_t key = 0;
    ASSERT_EQ(registry.CreateKey(RegistryStore::kCurrentUser, u"Bytes", &key), 0);
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<std::uint8_t> data;
    } cases[] = {{u"empty", REG_BINARY, {}},
                 {u"zeros", REG_BINARY, Bytes({0, 0, 0, 0})},
                 {u"odd text", REG_SZ, Bytes({'a', 0, 'b'})},
                 {u"dword", REG_DWORD, Bytes({0xF0, 0xDE, 0, 0})},
                 {u"other", 7, Bytes({'x', 0, 0, 0, 0, 0})}};
    for (const Case& c : cases) ASSERT_EQ(registry.Set(key, c.name, c.type, c.data.data(), c.data.size()), 0);
    for (const Case& c : cases) {
        RegistryValue value;
        ASSERT_EQ(registry.Query(key, c.name, &value), 0);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.data, c.data);
    }
}

TEST(Registry, TextValueBytes) {
    // Two bytes a character, low byte first, and the terminating null.
    EXPECT_EQ(RegistryTextBytes(u"H\u00f6\u20ac"), Bytes({'H', 0, 0xF6, 0, 0xAC, 0x20, 0, 0}));
    EXPECT_EQ(RegistryTextBytes(u""), Bytes({0, 0}));
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::u16string text;
    } cases[] = {
        {Bytes({'H', 0, 0xF6, 0, 0xAC, 0x20, 0, 0}), u"H\u00f6\u20ac"},
        {Bytes({'a', 0, 'b', 0}), u"ab"},               // no terminating null
        {Bytes({'a', 0, 0, 0, 'b', 0, 0, 0}), u"a"},    // the first null ends it
        {Bytes({'A', 0, 'B'}), u"AB"},                  // an odd last byte is a whole character
        {Bytes({0, 0}), u""},
        {{}, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(RegistryText(c.bytes), c.text) << c.bytes.size();
}

TEST(Registry, DeletingAKeyTakesItsSubtreeAndKillsItsHandles) {
    TestDevice device;
    RegistryStore registry(device.Raw());
    std::int64_t deep = 0, sibling = 0, top = 0;
    auto one = Bytes({1, 0, 0, 0});
    ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Trilune\\4\\Event\\Inner", &deep), 0);
    ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Trilune\\5", &sibling), 0);
    ASSERT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, u"Software\\Trilune\\4", &top), 0);
    registry.Set(deep, u"Options", REG_DWORD, one.data(), 4);
    registry.Set(top, u"Name", REG_DWORD, one.data(), 4);
    registry.Set(sibling, u"Name", REG_DWORD, one.data(), 4);

    ASSERT_EQ(registry.DeleteKey(RegistryStore::kLocalMachine, u"software\\trilune\\4"), 0);
    std::int64_t gone = 0;
    EXPECT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, u"Software\\Trilune\\4\\Event", &gone), kErrorFileNotFound);
    EXPECT_EQ(SubkeysOf(registry, sibling).size(), 0u);
    EXPECT_EQ(ValuesOf(registry, sibling).size(), 1u);
    // A handle kept across the delete does not bring the key back.
    RegistryValue value;
    EXPECT_EQ(registry.Query(deep, u"Options", &value), kErrorKeyDeleted);
    EXPECT_EQ(registry.Set(deep, u"Options", REG_DWORD, one.data(), 4), kErrorKeyDeleted);
    Statement orphans(device.Raw().Db(), "SELECT count(*) FROM reg_values WHERE key NOT IN (SELECT id FROM reg_keys)");
    ASSERT_TRUE(orphans.Step());
    EXPECT_EQ(orphans.Int(0), 0);
    EXPECT_NE(registry.DeleteKey(RegistryStore::kLocalMachine, u""), 0);
}

TEST(Registry, TwoProcessesWritingAtOnce) {
    TestDevice device;
    constexpr int kWrites = 150;
    auto writer = [&](int id) {
        std::string error;
        auto own = Device::Open(device.Folder(), nullptr, &error);
        if (!own) _exit(3);
        RegistryStore registry(*own);
        for (int i = 0; i < kWrites; ++i) {
            std::int64_t key = 0;
            std::u16string path = u"Software\\Race\\Key" + std::u16string(1, char16_t(u'A' + i % 5));
            if (registry.CreateKey(RegistryStore::kLocalMachine, path, &key) != 0) _exit(4);
            std::u16string name = u"v" + std::u16string(1, char16_t(u'0' + id)) + u"_" +
                                  std::u16string(1, char16_t(u'a' + i / 26)) + std::u16string(1, char16_t(u'a' + i % 26));
            // Every write of the shared value is all one byte or all another.
            std::vector<std::uint8_t> whole(512, static_cast<std::uint8_t>(id == 0 ? 0xAA : 0x55));
            if (registry.Set(key, name, REG_DWORD, reinterpret_cast<const std::uint8_t*>(&i), 4) != 0) _exit(5);
            std::int64_t shared = 0;
            registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Race", &shared);
            if (registry.Set(shared, u"Shared", REG_BINARY, whole.data(), whole.size()) != 0) _exit(6);
            RegistryValue seen;
            if (registry.Query(shared, u"shared", &seen) != 0 || seen.data.size() != 512) _exit(7);
            for (auto b : seen.data) {
                if (b != seen.data[0]) _exit(8);
            }
        }
        _exit(0);
    };
    pid_t children[2];
    for (int id = 0; id < 2; ++id) {
        children[id] = fork();
        if (children[id] == 0) writer(id);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    RegistryStore registry(device.Raw());
    std::int64_t race = 0;
    ASSERT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, u"Software\\Race", &race), 0);
    auto keys = SubkeysOf(registry, race);
    ASSERT_EQ(keys.size(), 5u);  // each created once, whoever came first
    std::size_t total = 0;
    for (const auto& key : keys) total += ValuesOf(registry, key.id).size();
    EXPECT_EQ(total, 2u * kWrites);
    Statement check(device.Raw().Db(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
}

TEST(Registry, KeyPathsAreWalkedNameByName) {
    TestDevice device;
    RegistryStore registry(device.Raw());
    const std::u16string withNul = std::u16string(u"Nul") + u'\0' + u"Inside";
    std::int64_t top = 0, deep = 0, sibling = 0, odd = 0, nul = 0;
    ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Walk", &top), kErrorSuccess);
    ASSERT_EQ(registry.CreateKey(top, u"Abc\\D\u00c9ep", &deep), kErrorSuccess);
    ASSERT_EQ(registry.CreateKey(top, u"Ab", &sibling), kErrorSuccess);
    ASSERT_EQ(registry.CreateKey(top, u"50% o'clock_", &odd), kErrorSuccess);
    ASSERT_EQ(registry.CreateKey(top, withNul + u"\\Below", &nul), kErrorSuccess);
    std::int64_t abc = 0;
    ASSERT_EQ(registry.OpenKey(top, u"Abc", &abc), kErrorSuccess);
    struct Case {
        std::u16string path;
        LONG result;
        std::int64_t id;
    } cases[] = {
        {u"", kErrorSuccess, top},
        {u"abc\\d\u00e9EP", kErrorSuccess, deep},
        {u"\\Abc\\\\D\u00c9ep\\", kErrorSuccess, deep},
        {u"Ab", kErrorSuccess, sibling},
        {u"Abc", kErrorSuccess, abc},
        {u"A", kErrorFileNotFound, 0},
        {u"Abc\\D", kErrorFileNotFound, 0},
        {u"Abc\\D\u00c9ep\\More", kErrorFileNotFound, 0},
        {u"50% O'CLOCK_", kErrorSuccess, odd},
        {u"50X o'clock_", kErrorFileNotFound, 0},
        {withNul + u"\\below", kErrorSuccess, nul},
        {u"Nul", kErrorFileNotFound, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        std::int64_t id = -1;
        EXPECT_EQ(registry.OpenKey(top, c.path, &id), c.result);
        EXPECT_EQ(id, c.result == kErrorSuccess ? c.id : -1);
    }
    // Keys below a key that is gone are not there either.
    ASSERT_EQ(registry.DeleteKey(top, u"Abc"), kErrorSuccess);
    std::int64_t id = -1;
    EXPECT_EQ(registry.OpenKey(abc, u"", &id), kErrorKeyDeleted);
    EXPECT_EQ(registry.OpenKey(abc, u"D\u00c9ep", &id), kErrorKeyDeleted);
    EXPECT_EQ(registry.CreateKey(abc, u"D\u00c9ep", &id), kErrorKeyDeleted);
    EXPECT_EQ(registry.OpenKey(top, u"Abc\\D\u00c9ep", &id), kErrorFileNotFound);
    EXPECT_EQ(id, -1);
}

TEST(Registry, PathsWalkedInsideAWriteTransactionFollowItsOwnChanges) {
    TestDevice device;
    RegistryStore walker(device.Raw()), changer(device.Raw());
    sqlite3* db = device.Raw().Db();
    std::int64_t steps = 0, id = 0;
    ASSERT_EQ(changer.CreateKey(RegistryStore::kLocalMachine, u"Software\\Steps", &steps), kErrorSuccess);
    for (const char16_t* name : {u"Gone", u"Kept"}) ASSERT_EQ(changer.CreateKey(steps, name, &id), kErrorSuccess);
    auto open = [&](const std::u16string& name) {
        std::int64_t found = 0;
        LONG result = walker.OpenKey(RegistryStore::kLocalMachine, u"Software\\Steps\\" + name, &found);
        return result == kErrorSuccess ? found : -static_cast<std::int64_t>(result);
    };
    const std::int64_t missing = -kErrorFileNotFound;
    {
        WriteTransaction outer(db);
        ASSERT_TRUE(outer.Ok());
        ASSERT_GT(open(u"Gone"), 0);
        ASSERT_GT(open(u"Kept"), 0);
        ASSERT_EQ(open(u"New"), missing);
        // Keys this process adds or removes, through any store on the device.
        ASSERT_EQ(changer.DeleteKey(steps, u"Gone"), kErrorSuccess);
        EXPECT_EQ(open(u"Gone"), missing);
        std::int64_t made = 0;
        ASSERT_EQ(changer.CreateKey(steps, u"New", &made), kErrorSuccess);
        EXPECT_EQ(open(u"New"), made);
        // A part of the transaction undone takes its keys along.
        {
            WriteTransaction inner(db);
            ASSERT_TRUE(inner.Ok());
            ASSERT_EQ(changer.CreateKey(steps, u"Undone", &made), kErrorSuccess);
            EXPECT_EQ(open(u"Undone"), made);
        }
        EXPECT_EQ(open(u"Undone"), missing);
        ASSERT_TRUE(outer.Commit());
    }
    // Between two transactions another process may change anything.
    {
        std::string error;
        auto other = Device::Open(device.Folder(), nullptr, &error);
        ASSERT_TRUE(other) << error;
        RegistryStore elsewhere(*other);
        ASSERT_EQ(elsewhere.DeleteKey(RegistryStore::kLocalMachine, u"Software\\Steps\\Kept"), kErrorSuccess);
    }
    WriteTransaction next(db);
    ASSERT_TRUE(next.Ok());
    EXPECT_EQ(open(u"Kept"), missing);
    EXPECT_GT(open(u"New"), 0);
}

namespace {

// What another program sees of this one's changes, through its own
// connection: the Stage value of HKLM\Software\Group, or nothing.
std::optional<std::uint32_t> StageSeenByAnother(const std::string& folder) {
    std::string error;
    auto other = Device::Open(folder, nullptr, &error);
    if (!other) return std::nullopt;
    RegistryStore registry(*other);
    std::int64_t key = 0;
    RegistryValue value;
    if (registry.OpenKey(RegistryStore::kLocalMachine, u"Software\\Group", &key) != kErrorSuccess ||
        registry.Query(key, u"Stage", &value) != kErrorSuccess || value.data.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t stage = 0;
    std::memcpy(&stage, value.data.data(), 4);
    return stage;
}

bool SetStage(std::uint32_t stage) {
    HKEY key = kNoKey;
    if (Registry().RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Group", &key) != kErrorSuccess) return false;
    bool set = Registry().RegSetValueExW(key, u"Stage", REG_DWORD, reinterpret_cast<std::uint8_t*>(&stage), 4) ==
               kErrorSuccess;
    Registry().RegCloseKey(key);
    return set;
}

}  // namespace

TEST(Registry, AGroupOfChangesReachesOthersAllAtOnce) {
    TestDevice device;
    device.Attach();
    Registry().BeginChanges();
    ASSERT_TRUE(SetStage(1));
    Registry().BeginChanges();
    ASSERT_TRUE(SetStage(2));
    Registry().EndChanges();
    // The inner group's end is the outer group's business.
    EXPECT_EQ(StageSeenByAnother(device.Folder()), std::nullopt);
    HKEY key = kNoKey;
    RegistryValue value;
    ASSERT_EQ(Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Group", &key), kErrorSuccess);
    ASSERT_EQ(Registry().RegQueryValueExW(key, u"Stage", &value), kErrorSuccess);
    EXPECT_EQ(value.data, Bytes({2, 0, 0, 0}));
    Registry().RegCloseKey(key);
    Registry().EndChanges();
    EXPECT_EQ(StageSeenByAnother(device.Folder()), 2u);
    // Without a group, each change reaches the others at once.
    ASSERT_TRUE(SetStage(3));
    EXPECT_EQ(StageSeenByAnother(device.Folder()), 3u);
}

TEST(Registry, AProgramThatEndsInsideAGroupLeavesNoneOfIt) {
    TestDevice device;
    device.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Group", u"Stage", 1);
    pid_t child = fork();
    if (child == 0) {
        DevicePorts ports(device.Folder(), u"\\Windows\\TriluneTest.exe");
        Registry().BeginChanges();
        _exit(SetStage(2) && SetStage(3) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(StageSeenByAnother(device.Folder()), 1u);
    Statement check(device.Raw().Db(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
}

TEST(RegistryText, ExportImportRoundTrip) {
    TestDevice source;
    source.SetText(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", u"Name", u"Quote \" and \\ L\u00e5g");
    source.SetBinary(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"SimPin", std::vector<std::uint8_t>(100, 0x5A));
    source.SetBinary(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Odd", {'a', 0, 'b'});
    source.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current", 3);
    std::string exported = source.Export();
    EXPECT_EQ(exported.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(exported.find("\"Current\"=dword:00000003"), std::string::npos);

    TestDevice target;
    RegistryStore registry(target.Raw());
    std::string error;
    ASSERT_TRUE(ImportRegistry(registry, exported, &error)) << error;
    EXPECT_EQ(target.Export(), exported);
}

TEST(RegistryText, MalformedImportChangesNothing) {
    TestDevice device;
    std::string before = device.Export();
    RegistryStore registry(device.Raw());
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"[HKEY_LOCAL_MACHINE\\Software\\X]\n", "not a registry file"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n\"w\"=dword:123456789\n",
         "line 4"},
        {"Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\A]\n", "unknown root"},
        {"Windows Registry Editor Version 5.00\n\"v\"=\"x\"\n", "outside a key"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:0g\n", "malformed"},
        {"Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER]\n", "root"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:1\n[HKEY_CURRENT_USER\\" +
             std::string(600, 'k') + "]\n",
         "line 4: a key name longer than 512 characters"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"" + std::string(16384, 'v') + "\"=dword:1\n",
         "line 3: a value name longer than 16383"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"Pi" + std::string(1, '\0') + "n\"=dword:1\n",
         "line 3: a NUL character"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"ok\"\n\"w\"=\"L\xE5g\"\n",
         "line 4: not valid text"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\\\"\n", "line 3: malformed"},
        {Utf16(u"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"" + std::u16string(1, 0xD800) + u"\"\n"),
         "line 3: not valid text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImportRegistry(registry, c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(device.Export(), before);
}

TEST(RegistryText, ImportsUtf16AndDeletions) {
    TestDevice device;
    std::u16string text =
        u"\ufeffWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Seed]\r\n\"Name\"=\"H\u00f6g\"\r\n"
        u"\"Blob\"=hex:01,02,\\\r\n  03\r\n[-HKEY_CURRENT_USER\\ControlPanel\\Volume]\r\n";
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    RegistryStore registry(device.Raw());
    std::string error;
    ASSERT_TRUE(ImportRegistry(registry, bytes, &error)) << error;
    EXPECT_EQ(device.Text(HKEY_CURRENT_USER, u"Seed", u"Name"), "H\xC3\xB6g");
    EXPECT_EQ(device.Value(HKEY_CURRENT_USER, u"Seed", u"Blob")->data, Bytes({1, 2, 3}));
    EXPECT_FALSE(device.KeyExists(HKEY_CURRENT_USER, u"ControlPanel\\Volume"));
}

TEST(RegistryText, AnImportIsAppliedWholeOrNotAtAll) {
    TestDevice device;
    device.SetDword(HKEY_CURRENT_USER, u"Seed", u"Kept", 1);
    std::string before = device.Export();
    // The store refuses the third value, as a full disk or a damaged page would.
    ASSERT_TRUE(Exec(device.Raw().Db(),
                     "CREATE TEMP TRIGGER refuse BEFORE INSERT ON reg_values WHEN NEW.name = 'Refused' "
                     "BEGIN SELECT RAISE(ABORT, 'no room for it'); END"));
    RegistryStore registry(device.Raw());
    std::string error;
    EXPECT_FALSE(ImportRegistry(registry,
                                "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Seed]\n\"Kept\"=dword:2\n"
                                "[HKEY_CURRENT_USER\\New]\n\"A\"=\"a\"\n\n\"Refused\"=dword:3\n",
                                &error));
    EXPECT_NE(error.find("line 7: cannot apply the import"), std::string::npos) << error;
    EXPECT_NE(error.find("no room for it"), std::string::npos) << error;
    EXPECT_EQ(device.Export(), before);
}

TEST(RegistryText, Regedit4TextIsInTheAnsiCodePage) {
    struct Case {
        std::string text;
        const char* expected;  // UTF-8
    } cases[] = {
        // \x80 is the euro sign in Windows-1252, \xE5 a ring a.
        {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Seed]\r\n\"Name\"=\"\x80 L\xE5g\"\r\n", "\xE2\x82\xAC L\xC3\xA5g"},
        // regedit reads a header with a trailing blank; a UTF-8 file stays UTF-8.
        {"Windows Registry Editor Version 5.00 \n[HKEY_CURRENT_USER\\Seed]\n\"Name\"=\"L\xC3\xA5g\"\n", "L\xC3\xA5g"},
        {"\xEF\xBB\xBFREGEDIT4\t\n[HKEY_CURRENT_USER\\Seed]\n\"Name\"=\"L\xC3\xA5g\"\n", "L\xC3\xA5g"},
    };
    for (const Case& c : cases) {
        TestDevice device;
        RegistryStore registry(device.Raw());
        std::string error;
        ASSERT_TRUE(ImportRegistry(registry, c.text, &error)) << error;
        EXPECT_EQ(device.Text(HKEY_CURRENT_USER, u"Seed", u"Name"), c.expected);
    }
}

// Programs store some values at every paint or tick: storing what is there
// already, or opening a key that exists, must not take the write lock.
TEST(Registry, OnlyChangesTakeAWriteTransaction) {
    TestDevice device;
    Device& raw = device.Raw();
    RegistryStore registry(raw);
    std::int64_t key = 0;
    ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Writes", &key), 0);
    auto four = Bytes({4, 0, 0, 0});
    auto five = Bytes({5, 0, 0, 0});
    ASSERT_EQ(registry.Set(key, u"Height", REG_DWORD, four.data(), 4), 0);
    struct Case {
        const char* what;
        std::function<LONG()> call;
        std::uint64_t writes;
    };
    std::int64_t opened = 0;
    const Case cases[] = {
        {"create an existing key", [&] { return registry.CreateKey(RegistryStore::kLocalMachine, u"SOFTWARE\\writes", &opened); }, 0},
        {"the same value", [&] { return registry.Set(key, u"Height", REG_DWORD, four.data(), 4); }, 0},
        {"the same value by another spelling", [&] { return registry.Set(key, u"HEIGHT", REG_DWORD, four.data(), 4); }, 0},
        {"the same bytes as another type", [&] { return registry.Set(key, u"Height", REG_BINARY, four.data(), 4); }, 1},
        {"other bytes", [&] { return registry.Set(key, u"Height", REG_BINARY, five.data(), 4); }, 1},
        {"fewer bytes", [&] { return registry.Set(key, u"Height", REG_BINARY, five.data(), 3); }, 1},
        {"no bytes", [&] { return registry.Set(key, u"Height", REG_BINARY, nullptr, 0); }, 1},
        {"no bytes again", [&] { return registry.Set(key, u"Height", REG_BINARY, nullptr, 0); }, 0},
        {"a new value", [&] { return registry.Set(key, u"Width", REG_DWORD, four.data(), 4); }, 1},
        {"a new key", [&] { return registry.CreateKey(key, u"Child", &opened); }, 1},
    };
    for (const Case& c : cases) {
        std::uint64_t before = raw.WriteTransactions();
        EXPECT_EQ(c.call(), kErrorSuccess) << c.what;
        EXPECT_EQ(raw.WriteTransactions() - before, c.writes) << c.what;
    }
    RegistryValue value;
    ASSERT_EQ(registry.Query(key, u"Height", &value), 0);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_TRUE(value.data.empty());
    // A key deleted meanwhile takes no value, the same one included.
    ASSERT_EQ(registry.DeleteKey(RegistryStore::kLocalMachine, u"Software\\Writes"), 0);
    EXPECT_EQ(registry.Set(key, u"Width", REG_DWORD, four.data(), 4), kErrorKeyDeleted);
}

// A path is looked up in one statement up to some depth and name by name
// below it: both find the key, say when it is missing, and tell a missing
// key from a key to start from that is gone.
TEST(Registry, PathsOfEveryDepthOpenTheKeyOrSayWhyNot) {
    TestDevice device;
    RegistryStore registry(device.Raw());
    for (std::size_t depth : {0u, 1u, 15u, 16u, 24u}) {  // names below Software: depth + 1
        SCOPED_TRACE(depth);
        std::u16string path = u"Software\\Depth" + std::u16string(1, char16_t(u'A' + depth % 26));
        for (std::size_t i = 1; i < depth; ++i) path += i % 5 == 0 ? u"\\With" + std::u16string(1, u'\0') + u"Nul" : u"\\Level";
        std::int64_t made = 0, opened = 0, start = 0;
        ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, path, &made), kErrorSuccess);
        EXPECT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, path, &opened), kErrorSuccess);
        EXPECT_EQ(opened, made);
        EXPECT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, path + u"\\Missing", &opened), kErrorFileNotFound);
        std::u16string upper = path;
        for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? c - 32 : c;
        EXPECT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, upper, &opened), kErrorSuccess);
        EXPECT_EQ(opened, made);
        ASSERT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, u"Software", &start), kErrorSuccess);
        EXPECT_EQ(registry.OpenKey(start, path.substr(std::u16string(u"Software\\").size()), &opened), kErrorSuccess);
        EXPECT_EQ(opened, made);
        EXPECT_EQ(registry.OpenKey(made, u"", &opened), kErrorSuccess);
        EXPECT_EQ(opened, made);
        ASSERT_EQ(registry.DeleteKey(RegistryStore::kLocalMachine, path), kErrorSuccess);
        EXPECT_EQ(registry.OpenKey(made, u"", &opened), kErrorKeyDeleted);
        EXPECT_EQ(registry.OpenKey(made, u"Child\\Grandchild", &opened), kErrorKeyDeleted);
        EXPECT_EQ(registry.OpenKey(RegistryStore::kLocalMachine, path, &opened), kErrorFileNotFound);
    }
}
