// The device store when things go wrong: pages of registry.db overwritten,
// an empty file, a folder that cannot be written, an import killed midway.
// A read either gives the truth or fails with one line, never a part of the
// store as if it were all of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "device/core/sqlite_db.h"
#include "device/registry/registry_store.h"
#include "test_device.h"

using namespace platform;

namespace {

constexpr int kKeys = 200;
constexpr int kValuesPerKey = 10;

std::u16string Numbered(const char16_t* prefix, int n) {
    std::string digits = std::to_string(n);
    return prefix + std::u16string(digits.begin(), digits.end());
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

std::string Cli(const std::string& folder, const std::string& args, std::string* out, std::string* err,
                int* code, const std::string& prefix = "") {
    *code = RunShell(prefix + TRILUNE_BIN_DIR + "/trilune-device --device " + folder + " " + args, out, err);
    return *out;
}

// Fills the store with registry values and journal entries, interleaved so
// that both run through the whole file, and folds the log into the file.
void FillStore(TestDevice& device) {
    RegistryStore registry(device.Raw());
    std::vector<std::uint8_t> filler(300, 0x41);
    for (int k = 0; k < kKeys; ++k) {
        std::int64_t key = 0;
        ASSERT_EQ(registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Bulk\\" + Numbered(u"K", k), &key), 0);
        for (int v = 0; v < kValuesPerKey; ++v) {
            ASSERT_EQ(registry.Set(key, Numbered(u"V", v), REG_BINARY, filler.data(), filler.size()), 0);
        }
        device.Raw().Journal("bulk", {{"key", std::to_string(k)}, {"filler", JsonString(std::string(3000, 'j'))}});
    }
    ASSERT_TRUE(Exec(device.Raw().Db(), "PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A copy of the device with the middle fifth of registry.db overwritten.
std::string DamagedCopy(TestDevice& device) {
    std::string copy = device.Folder() + "-damaged";
    EXPECT_EQ(RunShell("cp -r " + device.Folder() + " " + copy, nullptr, nullptr), 0);
    std::fstream file(copy + "/registry.db", std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    long pages = static_cast<long>(file.tellg()) / 4096;
    EXPECT_GT(pages, 50);
    file.seekp(pages * 2 / 5 * 4096);
    for (long i = 0; i < pages / 5 * 4096; ++i) file.put(static_cast<char>((i * 7919 + 13) % 251));
    return copy;
}

}  // namespace

TEST(DamagedStore, EveryReadGivesTheWholeTruthOrFails) {
    TestDevice device;
    device.WriteDefaultStore();
    FillStore(device);
    std::string damaged = DamagedCopy(device);

    // Through the store, as the registry port reads it: a key's values are
    // all there, or the read fails as a damaged store.
    std::string error;
    auto opened = Device::Open(damaged, nullptr, &error);
    ASSERT_TRUE(opened) << error;
    RegistryStore registry(*opened);
    int failed = 0;
    std::string failedKey;
    for (int k = 0; k < kKeys; ++k) {
        std::u16string path = u"Software\\Bulk\\" + Numbered(u"K", k);
        std::int64_t key = 0;
        LONG found = registry.OpenKey(RegistryStore::kLocalMachine, path, &key);
        std::vector<RegistryStore::NamedValue> values;
        LONG read = found == kErrorSuccess ? registry.Values(key, &values) : found;
        RegistryValue one;
        LONG queried = found == kErrorSuccess ? registry.Query(key, u"V9", &one) : found;
        if (read == kErrorSuccess) {
            EXPECT_EQ(values.size(), static_cast<std::size_t>(kValuesPerKey)) << ToUtf8(path);
        } else {
            EXPECT_EQ(read, kErrorBadDatabase) << ToUtf8(path);
        }
        EXPECT_TRUE(queried == kErrorSuccess || queried == kErrorBadDatabase) << ToUtf8(path) << " " << queried;
        // The first key the damage reaches, for trilune-device below.
        bool reached = read != kErrorSuccess || values.size() != kValuesPerKey;
        if (reached && failedKey.empty()) failedKey = "HKLM\\Software\\Bulk\\" + ToUtf8(Numbered(u"K", k));
        failed += read != kErrorSuccess;
    }
    EXPECT_GT(failed, 0);
    opened.reset();

    // Through trilune-device: one line and exit code 1.
    ASSERT_FALSE(failedKey.empty());
    for (const std::string& args : {"reg query '" + failedKey + "'", std::string("reg export"), std::string("log")}) {
        std::string out, err;
        int code = 0;
        Cli(damaged, args, &out, &err, &code);
        EXPECT_EQ(code, 1) << args << "\n" << out;
        EXPECT_TRUE(OneLine(err)) << args << ": " << err;
        EXPECT_NE(err.find("device database " + damaged + "/registry.db: database disk image is malformed"),
                  std::string::npos)
            << args << ": " << err;
    }

    // The engine on it ends on its own, without a crash.
    std::string err;
    int code = RunShell("TRILUNE_DEVICE=" + damaged + " " + TRILUNE_BIN_DIR + "/TriluneAuto 3", nullptr, &err);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, 128) << err;
    RunShell("rm -rf " + damaged, nullptr, nullptr);
}

TEST(DamagedStore, AnEmptyDatabaseFileIsNamedAsSuch) {
    TestDevice device;
    std::string empty = device.Folder() + "-empty";
    ASSERT_EQ(RunShell("mkdir -p " + empty + " && : > " + empty + "/registry.db", nullptr, nullptr), 0);
    std::string out, err;
    int code = 0;
    Cli(empty, "reg query HKLM", &out, &err, &code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(OneLine(err)) << err;
    EXPECT_NE(err.find(empty + "/registry.db: the file is empty"), std::string::npos) << err;
    RunShell("rm -rf " + empty, nullptr, nullptr);
}

TEST(ReadOnlyDevice, IsReadButNotWritten) {
    TestDevice device;
    device.SetDword(HKEY_CURRENT_USER, u"Seed", u"Ring", 4);
    device.Raw().Journal("seed", {});
    std::string readOnly = device.Folder() + "-ro";
    ASSERT_EQ(RunShell("cp -r " + device.Folder() + " " + readOnly + " && chmod -R a-w " + readOnly, nullptr, nullptr),
              0);
    // Root writes anywhere: without the capabilities that allow it, root
    // meets the folder's modes as any user does.
    std::string asUser = geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner " : "";
    struct Case {
        std::string args;
        int code;
        const char* shown;  // in the output, or in the error when the command fails
    } cases[] = {
        {"reg query HKCU\\\\Seed", 0, "\"Ring\"=dword:00000004"},
        {"reg query HKCU\\\\Seed Ring", 0, "dword 4"},
        {"reg export HKCU\\\\Seed", 0, "\"Ring\"=dword:00000004"},
        {"log", 0, "\"kind\":\"seed\""},
        {"reg set HKCU\\\\Seed Ring dword 5", 1, "not writable"},
        {"reg import /dev/null", 1, "not writable"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        int code = 0;
        Cli(readOnly, c.args, &out, &err, &code, asUser);
        EXPECT_EQ(code, c.code) << c.args << ": " << err;
        EXPECT_NE((c.code ? err : out).find(c.shown), std::string::npos) << c.args << ": " << out << err;
    }
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, u"Seed", u"Ring"), 4u);
    RunShell("chmod -R u+w " + readOnly + " && rm -rf " + readOnly, nullptr, nullptr);
}

TEST(InterruptedImport, LeavesAllOfItOrNone) {
    TestDevice device;
    constexpr int kValues = 20000;
    std::string file = device.Folder() + "/../bulk.reg";
    {
        std::ofstream out(file);
        out << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Bulk]\n";
        for (int v = 0; v < kValues; ++v) out << "\"V" << v << "\"=dword:" << v << "\n";
    }
    int whole = 0, none = 0;
    for (int delayMs : {30, 80, 150, 300, 600}) {
        device.Cli({"reg", "delete", "HKCU\\Bulk"});
        pid_t child = fork();
        if (child == 0) {
            std::string tool = std::string(TRILUNE_BIN_DIR) + "/trilune-device";
            execl(tool.c_str(), tool.c_str(), "--device", device.Folder().c_str(), "reg", "import", file.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        RegistryStore registry(device.Raw());
        std::int64_t key = 0;
        std::vector<RegistryStore::NamedValue> values;
        if (registry.OpenKey(RegistryStore::kCurrentUser, u"Bulk", &key) == kErrorSuccess) {
            ASSERT_EQ(registry.Values(key, &values), kErrorSuccess);
        }
        EXPECT_TRUE(values.empty() || values.size() == kValues) << values.size() << " after " << delayMs << " ms";
        whole += values.size() == kValues;
        none += values.empty();
    }
    Statement check(device.Raw().Db(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    std::printf("imports killed: %d left whole, %d left nothing\n", whole, none);
}
