// The device's power manager: requests held per program until released or
// until their program ends, shown by `state` with their programs; the
// backlight on while a program holds "BKL1:" at D0, otherwise for the
// backlight timeout after the last input or idle-timer reset, on the device
// clock; a refused request; the journal of it all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "device/processes/device_processes.h"
#include "platform/power.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::string kTestProgram = "\\Windows\\PowerTest.exe";

class PowerManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        device.Attach(FromUtf8(kTestProgram));
    }
    void TearDown() override { EXPECT_TRUE(SettlePrograms(device.Raw(), 15000)); }

    std::string Backlight() {
        auto lines = device.StateLines("backlight");
        return lines.size() == 1 ? lines[0] : "?";
    }
    std::vector<std::string> Requests() { return device.StateLines("power.request"); }
    std::string Request(HPOWERREQ handle, const std::string& name, const std::string& state, long long pid,
                        const std::string& program) {
        return std::to_string(handle) + " " + name + " " + state + " 0x1 " + std::to_string(pid) + " " + program;
    }
    void Advance(const std::string& duration) {
        std::string err;
        ASSERT_EQ(device.Cli({"clock", "advance", duration}, nullptr, &err), 0) << err;
    }
    // The journal's power entries as "kind field=value ...".
    std::vector<std::string> PowerJournal() {
        std::vector<std::string> entries;
        for (const JournalEntry& e : device.Journal()) {
            if (e.kind.rfind("power.", 0) != 0) continue;
            std::string line = e.kind;
            for (const std::string& name : e.Names()) {
                auto number = e.Number(name);
                line += " " + name + "=" + (number ? std::to_string(*number) : e.Text(name).value_or("?"));
            }
            entries.push_back(line);
        }
        return entries;
    }

    TestDevice device;
};

}  // namespace

TEST_F(PowerManager, RequestsAreHeldUntilTheirProgramReleasesThem) {
    const long long pid = getpid();
    EXPECT_EQ(Backlight(), "off");  // no input since the device was made
    HPOWERREQ full = Power().SetPowerRequirement(u"BKL1:", D0, POWER_NAME, u"", 0);
    HPOWERREQ dim = Power().SetPowerRequirement(u"BKL1:", D2, POWER_NAME, u"", 0);
    ASSERT_NE(full, 0u);
    ASSERT_NE(dim, 0u);
    EXPECT_NE(full, dim);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Request(full, "BKL1:", "D0", pid, kTestProgram),
                                                    Request(dim, "BKL1:", "D2", pid, kTestProgram)}));
    EXPECT_EQ(Backlight(), "on");

    EXPECT_EQ(Power().ReleasePowerRequirement(full), 0u);
    EXPECT_EQ(Requests(), (std::vector<std::string>{Request(dim, "BKL1:", "D2", pid, kTestProgram)}));
    EXPECT_EQ(Backlight(), "off");  // less than full power does not hold it
    EXPECT_NE(Power().ReleasePowerRequirement(full), 0u);
    EXPECT_NE(Power().ReleasePowerRequirement(0), 0u);
    EXPECT_EQ(Power().ReleasePowerRequirement(dim), 0u);
    EXPECT_TRUE(Requests().empty());

    // The device names are the power manager's, without regard to case.
    HPOWERREQ lower = Power().SetPowerRequirement(u"bkl1:", D0, POWER_NAME, u"", 0);
    EXPECT_EQ(Backlight(), "on");
    Power().ReleasePowerRequirement(lower);
    // Nothing to name, or no such power state: no request.
    EXPECT_EQ(Power().SetPowerRequirement(u"", D0, POWER_NAME, u"", 0), 0u);
    EXPECT_EQ(Power().SetPowerRequirement(u"BKL1:", 5, POWER_NAME, u"", 0), 0u);
    EXPECT_TRUE(Requests().empty());

    auto h = [](HPOWERREQ handle) { return std::to_string(handle); };
    EXPECT_EQ(PowerJournal(), (std::vector<std::string>{
                                  "power.request device=BKL1: flags=1 handle=" + h(full) + " state=D0",
                                  "power.request device=BKL1: flags=1 handle=" + h(dim) + " state=D2",
                                  "power.release handle=" + h(full) + " result=0",
                                  "power.release handle=" + h(full) + " result=6",
                                  "power.release handle=0 result=6",
                                  "power.release handle=" + h(dim) + " result=0",
                                  "power.request device=bkl1: flags=1 handle=" + h(lower) + " state=D0",
                                  "power.release handle=" + h(lower) + " result=0",
                                  "power.request device= flags=1 handle=0 state=D0",
                                  "power.request device=BKL1: flags=1 handle=0 state=5",
                              }));
}

TEST_F(PowerManager, AProgramThatEndsLosesItsRequestsAndNoOtherMayReleaseThem) {
    ASSERT_TRUE(device.PlaceTimerFixture());
    auto ready = device.StartTimerFixture(u"hold");
    ASSERT_TRUE(ready);
    auto handle = static_cast<HPOWERREQ>(ready->Number("handle").value_or(0));
    ASSERT_NE(handle, 0u);
    HWND window = Windows().FindWindowW(u"TimerFixture", u"HoldFixture");
    ASSERT_NE(window, kNoWindow);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].rfind(' ', requests[0].rfind(' ') - 1)),
              std::to_string(handle) + " BKL1: D0 0x1");
    EXPECT_NE(requests[0].find(" \\Windows\\TriluneTimerFixture.exe"), std::string::npos) << requests[0];
    EXPECT_EQ(Backlight(), "on");

    EXPECT_NE(Power().ReleasePowerRequirement(handle), 0u);  // not this program's
    EXPECT_EQ(Requests().size(), 1u);

    Windows().PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Backlight(), "off");
}

TEST_F(PowerManager, TheBacklightStaysOnForTheTimeoutAfterTheLastIdleTimerReset) {
    struct Case {
        const char* timeout;  // state "backlight.timeout"; null: not set
        int secondsOn;
    };
    const Case cases[] = {{nullptr, 30}, {"60", 60}, {"5", 5}, {"abc", 30}, {"-4", 30}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout ? c.timeout : "default");
        if (c.timeout) {
            ASSERT_EQ(device.Cli({"state", "set", "backlight.timeout", c.timeout}), 0);
        }
        Power().SystemIdleTimerReset();
        if (c.secondsOn > 0) {
            EXPECT_EQ(Backlight(), "on");
            Advance(std::to_string(c.secondsOn - 1) + "s");
            EXPECT_EQ(Backlight(), "on");
            Advance("1s");
        }
        EXPECT_EQ(Backlight(), "off");
    }
    EXPECT_EQ(device.Journal("power.idlereset").size(), std::size(cases));

    // A held request outlasts the timeout; its release leaves the timeout
    // of the last reset.
    ASSERT_EQ(device.Cli({"state", "set", "backlight.timeout", "30"}), 0);
    HPOWERREQ held = Power().SetPowerRequirement(u"BKL1:", D0, POWER_NAME, u"", 0);
    Advance("10m");
    EXPECT_EQ(Backlight(), "on");
    Power().SystemIdleTimerReset();
    Advance("20s");
    Power().ReleasePowerRequirement(held);
    EXPECT_EQ(Backlight(), "on");
    Advance("10s");
    EXPECT_EQ(Backlight(), "off");

    // A clock moved back before the last reset finds the light off.
    Power().SystemIdleTimerReset();
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:00:00"}), 0);
    EXPECT_EQ(Backlight(), "off");
}

TEST_F(PowerManager, ATapOrKeyOnADialogIsAnInputAndAPictureTakenIsNot) {
    ASSERT_TRUE(device.PlaceUiFixture());
    std::string picture = std::filesystem::path(device.Folder()).parent_path().string() + "/power.png";
    ASSERT_EQ(device.Cli({"ui", "snap", picture}), 0);
    device.Run("TriluneUiFixture.exe", "");
    EXPECT_EQ(Backlight(), "off");

    ASSERT_EQ(device.Cli({"ui", "check", "1007"}), 0);
    ASSERT_EQ(device.Cli({"ui", "done"}), 0);
    device.Run("TriluneUiFixture.exe", "");
    EXPECT_EQ(Backlight(), "on");
    Advance("30s");
    EXPECT_EQ(Backlight(), "off");
}

TEST_F(PowerManager, ARefusingPowerManagerMakesNoRequest) {
    ASSERT_EQ(device.Cli({"fault", "set", "power"}), 0);
    EXPECT_EQ(Power().SetPowerRequirement(u"BKL1:", D0, POWER_NAME, u"", 0), 0u);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Backlight(), "off");
    ASSERT_EQ(device.Cli({"fault", "clear", "power"}), 0);
    EXPECT_NE(Power().SetPowerRequirement(u"BKL1:", D0, POWER_NAME, u"", 0), 0u);
    EXPECT_EQ(PowerJournal().front(), "power.request device=BKL1: flags=1 handle=0 state=D0");
}
