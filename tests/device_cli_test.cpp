// trilune-device as a user meets it: exit codes, one-line errors, formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "device/message_boxes/message_box_answers.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

std::string Cli(const std::string& args, int* code, std::string* err = nullptr) {
    std::string out;
    *code = RunShell(std::string(TRILUNE_BIN_DIR) + "/trilune-device " + args, &out, err);
    return out;
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

}  // namespace

TEST(DeviceCli, DeviceFoldersThatCannotBeUsed) {
    TestDevice device;
    std::string err;
    int code = 0;
    Cli("--device /nonexistent/trilune state", &code, &err);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(OneLine(err)) << err;
    EXPECT_NE(err.find("no device"), std::string::npos);

    // Random bytes, and an empty file where the database should be.
    std::string damaged = device.Folder() + "-damaged";
    std::string empty = device.Folder() + "-empty";
    ASSERT_EQ(RunShell("mkdir -p " + damaged + " " + empty, nullptr, nullptr), 0);
    {
        std::ofstream noise(damaged + "/registry.db", std::ios::binary);
        for (int i = 0; i < 5000; ++i) noise.put(static_cast<char>((i * 7919 + 13) % 251));
        std::ofstream(empty + "/registry.db");
    }
    for (const std::string& folder : {damaged, empty}) {
        Cli("--device " + folder + " reg query HKLM", &code, &err);
        EXPECT_EQ(code, 1) << folder;
        EXPECT_TRUE(OneLine(err)) << err;
        EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    }

    // The programs stay silent on such a device and still exit 0.
    EXPECT_EQ(RunShell("TRILUNE_DEVICE=" + damaged + " " + TRILUNE_BIN_DIR + "/TriluneAuto 3", nullptr, &err), 0);
    EXPECT_EQ(err, "");

    if (geteuid() != 0) {
        std::string readOnly = device.Folder() + "-ro";
        ASSERT_EQ(RunShell("cp -r " + device.Folder() + " " + readOnly + " && chmod -R a-w " + readOnly, nullptr, nullptr),
                  0);
        Cli("--device " + readOnly + " state", &code, &err);
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find("not writable"), std::string::npos) << err;
        RunShell("chmod -R u+w " + readOnly, nullptr, nullptr);
    }
}

TEST(DeviceCli, ADamagedKeyFileIsNamedWhenThePinCannotBeStored) {
    TestDevice device;
    std::ofstream(device.Folder() + "/device.key") << "short";
    std::string err;
    EXPECT_EQ(device.Cli({"sim", "store-pin", "1234"}, nullptr, &err), 1);
    EXPECT_TRUE(OneLine(err)) << err;
    EXPECT_NE(err.find("cannot store the PIN: the device's key file " + device.Folder() + "/device.key is damaged"),
              std::string::npos)
        << err;
}

TEST(DeviceCli, BadCommandLines) {
    TestDevice device;
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* error;
    } cases[] = {
        {{"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Nothing"}, 1, "no such key"},
        {{"reg", "query", "HKEY_NOWHERE\\X"}, 2, "unknown root"},
        {{"reg", "set", "HKCU\\A", "v", "qword", "1"}, 2, "unknown type"},
        {{"reg", "set", "HKCU\\A", "v", "dword", "12x"}, 2, "bad dword"},
        {{"reg", "set", "HKCU\\A", "v", "dword", "-1"}, 2, "bad dword"},
        {{"reg", "set", "HKCU\\A", "v", "binary", "abc"}, 2, "odd number"},
        {{"reg", "delete", "HKCU\\ControlPanel", "NoValue"}, 1, "no such value"},
        {{"clock", "set", "2026-02-30 10:00"}, 2, "bad time"},
        {{"clock", "set", "tomorrow"}, 2, "bad time"},
        {{"answer", "maybe"}, 2, "unknown answer"},
        {{"run", "Nothing.exe"}, 1, "no program"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"init"}, 1, "a device exists"},
        {{"log", "--since", "x"}, 2, "bad sequence"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(device.Cli(c.args, nullptr, &err), c.code) << c.args[0] << " " << c.args.back();
        EXPECT_TRUE(OneLine(err)) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    EXPECT_FALSE(device.KeyExists(HKEY_CURRENT_USER, u"A"));
}

TEST(DeviceCli, RegistryCommands) {
    TestDevice device;
    struct Case {
        const char* type;
        const char* data;
        const char* shown;
    } cases[] = {{"dword", "0x10", "dword 16"},
                 {"sz", "H\xC3\xB6g \"quoted\"", "sz H\xC3\xB6g \"quoted\""},
                 {"binary", "00 01,ff", "binary 0001ff"}};
    for (const Case& c : cases) {
        ASSERT_EQ(device.Cli({"reg", "set", "HKLM\\Software\\Trilune\\1", "Value", c.type, c.data}), 0);
        std::string out;
        ASSERT_EQ(device.Cli({"reg", "query", "HKEY_LOCAL_MACHINE\\software\\trilune\\1", "value"}, &out), 0);
        EXPECT_EQ(out, std::string(c.shown) + "\n");
    }
    std::string listing;
    ASSERT_EQ(device.Cli({"reg", "query", "HKLM\\Software"}, &listing), 0);
    EXPECT_EQ(listing, "Microsoft\\\nTrilune\\\n");
    ASSERT_EQ(device.Cli({"reg", "delete", "HKLM\\Software\\Trilune"}), 0);
    EXPECT_FALSE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1"));

    std::string file = device.Folder() + "/../seed.reg";
    std::ofstream(file) << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Trilune]\n"
                           "\"Current\"=dword:00000005\n";
    ASSERT_EQ(device.Cli({"reg", "import", file}), 0);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 5u);
    std::ofstream(file) << "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software\\Trilune]\n"
                           "\"Current\"=dword:00000007\n\"Broken\"=\n";
    std::string err;
    EXPECT_EQ(device.Cli({"reg", "import", file}, nullptr, &err), 1);
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 5u);
}

TEST(DeviceCli, ClockStateLogAndRun) {
    TestDevice device;
    device.WriteDefaultStore();
    std::string out;
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 07:59"}), 0);
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    EXPECT_EQ(out, "2026-12-14 07:59:00 set\n");
    ASSERT_EQ(device.Cli({"state", "set", "wave.devices", "2"}), 0);
    ASSERT_EQ(device.Cli({"state"}, &out), 0);
    EXPECT_NE(out.find("clock: 2026-12-14 07:59:00 set\n"), std::string::npos) << out;
    EXPECT_NE(out.find("wave.devices: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("language: 1033\n"), std::string::npos) << out;

    ASSERT_EQ(device.Cli({"run", "TriluneAuto.exe", "version"}), 0);
    ASSERT_EQ(device.Cli({"settle", "--timeout", "5"}), 0);
    ASSERT_EQ(device.Cli({"log"}, &out), 0);
    EXPECT_NE(out.find("{\"seq\":1,\"time\":\"2026-12-14 07:59:00\","), std::string::npos) << out;
    EXPECT_NE(out.find("\"program\":\"\\\\Windows\\\\TriluneAuto.exe\",\"kind\":\"messagebox\""), std::string::npos)
        << out;
    std::string since;
    ASSERT_EQ(device.Cli({"log", "--since", "1"}, &since), 0);
    EXPECT_EQ(since.find("\"seq\":1,"), std::string::npos);
    EXPECT_NE(since.find("\"seq\":2,"), std::string::npos);
    ASSERT_EQ(device.Cli({"clock", "follow"}), 0);
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    EXPECT_NE(out.find(" follow\n"), std::string::npos);
}

TEST(MessageBoxAnswers, QueuedAnswersFitTheButtons) {
    struct Case {
        DWORD flags;
        const char* queued;
        int answer;
    } cases[] = {{MB_OK, "", IDOK},
                 {MB_OK, "cancel", IDOK},
                 {MB_YESNO, "no", IDNO},
                 {MB_YESNO, "", IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, "", IDNO},
                 {MB_OKCANCEL, "cancel", IDCANCEL},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, "", IDCANCEL},
                 {MB_YESNOCANCEL, "ok", IDYES}};
    for (const Case& c : cases) EXPECT_EQ(AnswerFor(c.flags, c.queued), c.answer) << c.flags << c.queued;

    TestDevice device;
    ASSERT_EQ(device.Cli({"answer", "cancel", "ok"}), 0);
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "cancel");
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "ok");
    EXPECT_EQ(TakeQueuedAnswer(device.Raw()), "");
}
