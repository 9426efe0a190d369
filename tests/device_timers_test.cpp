// Timers of running programs on the device clock, across processes: a
// windowed program's ticks and the scheduled runs come in time order as
// trilune-device moves a set clock, each handled (and what it started
// ended) before the next; a millisecond timer over an hour costs a bounded
// number of ticks; posted messages reach a program that sleeps until woken.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "device/clock/device_scheduler.h"
#include "device/clock/device_timers.h"
#include "device/processes/device_processes.h"
#include "device/ui/window_table.h"
#include "platform/windows.h"
#include "test_device.h"

using namespace platform;

namespace {

class DeviceTimers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.PlaceTimerFixture());
        ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 10:00:00"}), 0);
        device.Attach();
    }
    void TearDown() override {
        if (window) Windows().PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(SettlePrograms(device.Raw(), 15000));
    }
    // Starts the fixture and waits until its timers run.
    void StartFixture(const std::u16string& command, const std::u16string& title) {
        ASSERT_TRUE(device.StartTimerFixture(command));
        window = Windows().FindWindowW(u"TimerFixture", title);
        ASSERT_NE(window, kNoWindow);
    }
    void Advance(const std::string& duration) {
        std::string err;
        ASSERT_EQ(device.Cli({"clock", "advance", duration}, nullptr, &err), 0) << err;
    }
    // The fixture's ticks, notes and runs and the scheduler's firings, in
    // journal order.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const JournalEntry& e : device.Journal()) {
            if (e.kind == "fixture.tick") {
                events.push_back("tick " + std::to_string(*e.Number("id")) + " " + *e.Text("at"));
            } else if (e.kind == "fixture.note" || e.kind == "fixture.run") {
                events.push_back(e.kind.substr(8) + " " + *e.Text("at"));
            } else if (e.kind == "notify.fire") {
                events.push_back("fire " + *e.Text("at") + " " + *e.Text("arguments"));
            }
        }
        return events;
    }
    long long VoluntarySwitches(long long pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
        }
        return -1;
    }

    TestDevice device;
    HWND window = kNoWindow;
};

}  // namespace

TEST_F(DeviceTimers, TicksAndScheduledRunsComeInTimeOrderEachHandledBeforeTheNext) {
    ASSERT_NE(SchedulePendingRun(device.Raw(), 0, *ParseDeviceTime("2026-12-14 10:00:07"), u"TriluneTimerFixture",
                                 u"run"),
              0u);
    StartFixture(u"", u"TimerFixture");
    Advance("10s");
    // Timer 1 every 2 s, timer 2 every 5 s starting a program that journals
    // after a pause; at 10:00:10 both fall due, timer 1 first.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "tick 1 10:00:02.000", "tick 1 10:00:04.000", "tick 2 10:00:05.000", "note 10:00:05.000",
                            "tick 1 10:00:06.000", "fire 2026-12-14 10:00:07 run", "run 10:00:07.000",
                            "tick 1 10:00:08.000", "tick 1 10:00:10.000", "tick 2 10:00:10.000", "note 10:00:10.000"}));
    std::string out;
    ASSERT_EQ(device.Cli({"clock", "show"}, &out), 0);
    EXPECT_EQ(out, "2026-12-14 10:00:10 set\n");

    // Moving back keeps what is left of each period: timer 1 is due 2 s on.
    ASSERT_EQ(device.Cli({"clock", "set", "2026-12-14 09:00:00"}), 0);
    Advance("1s");
    EXPECT_EQ(Events().size(), 11u);
    Advance("1s");
    EXPECT_EQ(Events().back(), "tick 1 09:00:02.000");
}

TEST_F(DeviceTimers, AMillisecondTimerOverAnHourGetsAHundredTicks) {
    StartFixture(u"fast", u"FastFixture");
    auto started = std::chrono::steady_clock::now();
    Advance("1h");
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("one hour of a 1 ms timer: %lld ms\n", static_cast<long long>(took.count()));
    auto events = Events();
    ASSERT_EQ(events.size(), 100u);
    EXPECT_EQ(events.front(), "tick 7 10:00:00.001");
    EXPECT_EQ(events.back(), "tick 7 10:00:00.100");
    // The rest of the hour coalesced, by the rule the help states: the next
    // tick is the first after it.
    std::string help;
    ASSERT_EQ(device.Cli({"clock", "--help"}, &help), 0);
    EXPECT_NE(help.find("each timer at most 100 ticks"), std::string::npos) << help;
    Advance("1s");
    events = Events();
    ASSERT_EQ(events.size(), 200u);
    EXPECT_EQ(events[100], "tick 7 11:00:00.001");
}

TEST_F(DeviceTimers, APostedMessageWakesAProgramThatSleepsInItsLoop) {
    StartFixture(u"", u"TimerFixture");
    auto row = WindowTable(device.Raw()).Get(window);
    ASSERT_TRUE(row);
    // Nothing to do on a set clock: the program sleeps, it does not poll.
    // Its last commit of the start may still be folding the store's log back
    // (a few flushes to disk) when it says it is ready: let that end first.
    long long before = VoluntarySwitches(row->pid);
    for (int look = 0; look < 40; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        long long now = VoluntarySwitches(row->pid);
        if (now == before) break;
        before = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(VoluntarySwitches(row->pid), before);

    EXPECT_TRUE(Windows().PostMessageW(window, WM_USER + 1, 7, -3));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (device.Journal("fixture.posted").empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto posted = device.Journal("fixture.posted");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].Number("wparam"), 7);
    EXPECT_EQ(posted[0].Number("lparam"), -3);

    // Closed, it leaves neither its window nor its timers behind.
    EXPECT_TRUE(Windows().PostMessageW(window, WM_CLOSE, 0, 0));
    window = kNoWindow;
    ASSERT_TRUE(SettlePrograms(device.Raw(), 15000));
    EXPECT_EQ(Windows().FindWindowW(u"", u"TimerFixture"), kNoWindow);
    EXPECT_FALSE(NextDueTimer(device.Raw(), std::numeric_limits<DeviceMs>::max()));
}
