// trilune-device as a user meets it: exit codes, one-line errors, formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "device/clock/device_scheduler.h"
#include "platform/notifications.h"
#include "test_device.h"

using namespace platform;

namespace {

// Runs the built program through the shell, with args pasted in unquoted, so the shell splits them
// at spaces. The exit code is stored without a null check, so code must point somewhere; err may
// be left null.
std::string Cli(const std::string& args, int* code, std::string* err = nullptr) {
    std::string out;
    *code = RunShell(std::string(TRILUNE_BIN_DIR) + "/trilune-device " + args, &out, err);
    return out;
}

// True for text whose first newline is also its last character. The test for empty text comes
// first because size() - 1 wraps round to npos there, which is also what find returns, and no
// output at all would pass as one line.
bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

}  // namespace

// Covers folders that are missing, hold a broken database or cannot be written. Each has to end in
// exit code 1 with a message saying which of these it is.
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
        // The inner block closes the stream, so the bytes are flushed before the program opens the
        // database.
        std::ofstream noise(damaged + "/registry.db", std::ios::binary);
        // A fixed formula instead of random numbers gives the same bytes on every run: 13, then
        // 7932 % 251 = 151, and so on.
        for (int i = 0; i < 5000; ++i) noise.put(static_cast<char>((i * 7919 + 13) % 251));
        // Opening for output creates the file, and the unnamed stream closes at once, which leaves
        // it at zero length.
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

    // Root may write whatever the permission bits say, so the refusal could not be seen when the
    // tests run as root.
    if (geteuid() != 0) {
        std::string readOnly = device.Folder() + "-ro";
        // The permissions are taken from a copy, so the device that the fixture owns stays
        // writable.
        ASSERT_EQ(RunShell("cp -r " + device.Folder() + " " + readOnly + " && chmod -R a-w " + readOnly, nullptr, nullptr),
                  0);
        Cli("--device " + readOnly + " state", &code, &err);
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find("not writable"), std::string::npos) << err;
        // Write permission is given back because a folder's entries cannot be removed without it.
        RunShell("chmod -R u+w " + readOnly, nullptr, nullptr);
    }
}

TEST(DeviceCli, ADamagedKeyFileIsNamedWhenThePinCannotBeStored) {
    TestDevice device;
    // Opening the file truncates what was there, and the stream closes at the end of the
    // statement, so the program finds exactly these five bytes.
    std::ofstream(device.Folder() + "/device.key") << "short";
    std::string err;
    EXPECT_EQ(device.Cli({"sim", "store-pin", "1234"}, nullptr, &err), 1);
    EXPECT_TRUE(OneLine(err)) << err;
    EXPECT_NE(err.find("cannot store the PIN: the device's key file " + device.Folder() + "/device.key is damaged"),
              std::string::npos)
        << err;
}

// The rows keep two exit codes apart: 2 for a command line that cannot be understood, such as a
// bad number or an unknown word, and 1 for a well-formed command that the device cannot carry out,
// such as a missing key or a second init.
TEST(DeviceCli, BadCommandLines) {
    TestDevice device;
    struct Case {
        std::vector<std::string> args;
        int code;
        // Only a part of the message, looked up with find, so the wording around it may change.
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
    // Several refused rows name HKCU\A. The key must not exist afterwards, so type and data have
    // to be checked before the key is created.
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
    // Every row overwrites the same value with another type, so a type left over from the row
    // before would show. The query spells the root in full and the path in lower case, which ties
    // down that both root names mean the same and that case is ignored.
    for (const Case& c : cases) {
        ASSERT_EQ(device.Cli({"reg", "set", "HKLM\\Software\\Trilune\\1", "Value", c.type, c.data}), 0);
        std::string out;
        ASSERT_EQ(device.Cli({"reg", "query", "HKEY_LOCAL_MACHINE\\software\\trilune\\1", "value"}, &out), 0);
        EXPECT_EQ(out, std::string(c.shown) + "\n");
    }
    std::string listing;
    ASSERT_EQ(device.Cli({"reg", "query", "HKLM\\Software"}, &listing), 0);
    // Subkeys are told from values by the trailing backslash.
    EXPECT_EQ(listing, "Microsoft\\\nTrilune\\\n");
    ASSERT_EQ(device.Cli({"reg", "delete", "HKLM\\Software\\Trilune"}), 0);
    // Deleting a key takes its subkeys along; the one looked up here is a level below the deleted
    // one.
    EXPECT_FALSE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1"));

    std::string file = device.Folder() + "/../seed.reg";
    // The key was deleted just above, so this import also has to create it.
    std::ofstream(file) << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Trilune]\n"
                           "\"Current\"=dword:00000005\n";
    ASSERT_EQ(device.Cli({"reg", "import", file}), 0);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 5u);
    // The third line is valid and would set 7; the fourth has no data after the equals sign.
    std::ofstream(file) << "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software\\Trilune]\n"
                           "\"Current\"=dword:00000007\n\"Broken\"=\n";
    std::string err;
    EXPECT_EQ(device.Cli({"reg", "import", file}, nullptr, &err), 1);
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    // Still 5, not 7: an import that fails on a later line must not leave the earlier lines
    // applied.
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, u"Software\\Trilune", u"Current"), 5u);
}

TEST(DeviceCli, ClockStateLogAndRun) {
    TestDevice device;
    device.WriteDefaultStore();
    std::string out;
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 07:59"}), 0);
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    // Seconds left out on the command line become 00. The last word tells a clock held at a set
    // time from one that follows the host.
    EXPECT_EQ(out, "2026-12-14 07:59:00 set\n");
    ASSERT_EQ(device.Cli({"state", "set", "wave.devices", "2"}), 0);
    ASSERT_EQ(device.Cli({"state"}, &out), 0);
    EXPECT_NE(out.find("clock: 2026-12-14 07:59:00 set\n"), std::string::npos) << out;
    EXPECT_NE(out.find("wave.devices: 2\n"), std::string::npos) << out;
    // 1033 is 0x0409, the language a TestDevice has when none is given.
    EXPECT_NE(out.find("language: 1033\n"), std::string::npos) << out;

    ASSERT_EQ(device.Cli({"run", "TriluneAuto.exe", "version"}), 0);
    // Settling comes before the log is read, so that the program's message box is already in the
    // journal.
    ASSERT_EQ(device.Cli({"settle", "--timeout", "5"}), 0);
    ASSERT_EQ(device.Cli({"log"}, &out), 0);
    auto lines = ParseLogLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    // Numbering starts at 1, and entries carry the device's set time and not the host's.
    EXPECT_EQ(lines[0].Number("seq"), 1) << out;
    EXPECT_EQ(lines[0].Text("time"), "2026-12-14 07:59:00") << out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const JsonFields& line) {
        return line.Text("program") == "\\Windows\\TriluneAuto.exe" && line.Text("kind") == "messagebox";
    })) << out;
    std::string since;
    ASSERT_EQ(device.Cli({"log", "--since", "1"}, &since), 0);
    auto sinceLines = ParseLogLines(since);
    auto hasSeq = [&](long long seq) {
        return std::any_of(sinceLines.begin(), sinceLines.end(), [&](const JsonFields& line) { return line.Number("seq") == seq; });
    };
    // The bound is exclusive: --since 1 leaves out entry 1 and starts with 2, so a reader can pass
    // the last number it has seen.
    EXPECT_FALSE(hasSeq(1)) << since;
    EXPECT_TRUE(hasSeq(2)) << since;
    ASSERT_EQ(device.Cli({"clock", "follow"}), 0);
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    // Only the mode is compared, because the time of a following clock moves on between two
    // commands.
    EXPECT_NE(out.find(" follow\n"), std::string::npos);
}

TEST(DeviceCli, ClockAdvanceAndCalendarCommands) {
    TestDevice device;
    std::string out, err;
    EXPECT_EQ(device.Cli({"clock", "advance", "soon"}, nullptr, &err), 2);
    EXPECT_NE(err.find("bad duration"), std::string::npos) << err;
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:00"}), 0);
    ASSERT_EQ(device.Cli({"clock", "advance", "1d2h3m4s"}), 0);
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    EXPECT_EQ(out, "2026-12-15 11:03:04 set\n");

    ASSERT_EQ(device.Cli({"calendar", "list"}, &out), 0);
    // An empty calendar is no error: exit code 0 and no output.
    EXPECT_EQ(out, "");
    ASSERT_EQ(device.Cli({"calendar", "add", "2026-12-16 10:00", "2026-12-16 11:30", "--summary", "Plan",
                          "--meeting", "--category", "Work", "--category", "Travel"}),
              0);
    ASSERT_EQ(device.Cli({"calendar", "add", "2026-12-17 09:00", "2026-12-17 09:15", "--free"}), 0);
    // An end before the start counts as a bad command line. The listing below has just two rows,
    // so nothing of it was stored.
    EXPECT_EQ(device.Cli({"calendar", "add", "2026-12-17 09:00", "2026-12-17 08:00"}, nullptr, &err), 2);
    ASSERT_EQ(device.Cli({"calendar", "list"}, &out), 0);
    // The fourth column is 2 unless --free makes it 0, and the fifth is 1 with --meeting. Empty
    // categories and summary keep their tabs, so the number of columns stays the same.
    EXPECT_EQ(out,
              "1\t2026-12-16 10:00:00\t2026-12-16 11:30:00\t2\t1\tWork, Travel\tPlan\n"
              "2\t2026-12-17 09:00:00\t2026-12-17 09:15:00\t0\t0\t\t\n");

    // Without its END:VCALENDAR line the file counts as cut short. Both list and add then refuse,
    // so add does not write over a calendar it could not read; clear is the way out.
    std::ofstream(device.Folder() + "/calendar.ics") << "BEGIN:VCALENDAR\nVERSION:2.0\n";
    EXPECT_EQ(device.Cli({"calendar", "list"}, &out, &err), 1);
    EXPECT_NE(err.find("cut short"), std::string::npos) << err;
    EXPECT_EQ(device.Cli({"calendar", "add", "2026-12-16 10:00", "2026-12-16 11:30"}, nullptr, &err), 1);
    ASSERT_EQ(device.Cli({"calendar", "clear"}), 0);
    ASSERT_EQ(device.Cli({"calendar", "list"}, &out), 0);
    EXPECT_EQ(out, "");
}

TEST(DeviceCli, NotifyWatchFiresInRealTimeAndStopsByItself) {
    TestDevice device;
    device.Attach();
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:59:59"}), 0);
    CE_NOTIFICATION_TRIGGER trigger;
    trigger.lpszApplication = u"TriluneAuto";
    trigger.lpszArguments = u"version";
    // The third number is the day of the week, 1 for Monday, and the day of the month comes after
    // it.
    trigger.stStartTime = SYSTEMTIME{2026, 12, 1, 14, 10, 0, 0, 0};
    ASSERT_NE(Notifications().CeSetUserNotificationEx(kNoNotification, trigger), kNoNotification);
    std::string out, err;
    EXPECT_EQ(device.Cli({"notify", "watch", "forever"}, nullptr, &err), 2);
    ASSERT_EQ(device.Cli({"notify", "watch", "2s"}, &out, &err), 0) << err;
    // The watch starts at 09:59:59 and lasts two seconds, so the run at 10:00:00 falls inside it,
    // one second before the end.
    EXPECT_EQ(out, "watching until 2026-12-14 10:00:01\n2026-12-14 10:00:00 fired 1 run(s)\n");
    // A run that has fired leaves the pending list, so a later watch does not fire it again.
    EXPECT_TRUE(PendingRuns(device.Raw()).empty());
    EXPECT_EQ(device.Journal("messagebox").size(), 1u);  // the engine's about box, from the run
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    EXPECT_EQ(out, "2026-12-14 10:00:01 set\n");
}

TEST(DeviceCli, CalendarListKeepsOneAppointmentALine) {
    TestDevice device;
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:00"}), 0);
    // In the file, \n and \, are iCalendar escapes and the tab is a raw one. The listing undoes
    // the file's escapes and then writes newline, tab and backslash as escapes of its own, because
    // any of them would break the row; the comma comes out plain.
    std::ofstream(device.Folder() + "/calendar.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//cli test//EN\nBEGIN:VEVENT\n"
           "UID:a\nDTSTART:20261214T100000\nDTEND:20261214T110000\nCATEGORIES:Two\\nLines,Back\\\\slash\n"
           "SUMMARY:Plan\\nfor\ttoday\\, C:\\\\temp\nEND:VEVENT\nEND:VCALENDAR\n";
    std::string out;
    ASSERT_EQ(device.Cli({"calendar", "list"}, &out), 0);
    EXPECT_EQ(out, "1\t2026-12-14 10:00:00\t2026-12-14 11:00:00\t2\t0\tTwo\\nLines, Back\\\\slash\t"
                   "Plan\\nfor\\ttoday, C:\\\\temp\n");
}
