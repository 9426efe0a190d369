// The profile steps that reach the platform's notification events, the
// Bluetooth and phone radios, the SIM and the handset: real TriluneAuto runs,
// checked through the store, the device state and the journal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "common/sim_pin.h"
#include "device/core/simulated_ports.h"
#include "device/radio/radio_state.h"
#include "engine/engine.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = u"Software\\Trilune";
const std::u16string kNotifications = u"ControlPanel\\Notifications";
const std::u16string kReminders = kNotifications + u"\\{0B1A2C3D-0001-4E5F-8A9B-0C1D2E3F4A01}";
const std::u16string kIncomingCall = kNotifications + u"\\{0B1A2C3D-0002-4E5F-8A9B-0C1D2E3F4A02}";
const std::u16string kTextMessage = kNotifications + u"\\{0B1A2C3D-0004-4E5F-8A9B-0C1D2E3F4A04}";
const std::u16string kBeam = kNotifications + u"\\{0B1A2C3D-000B-4E5F-8A9B-0C1D2E3F4A0B}";

// The line and SIM calls of a device's journal in order, an equipment-state
// request with the state asked for: "lineSetEquipmentState(1)".
std::vector<std::string> LineAndSimCalls(TestDevice& device) {
    std::vector<std::string> calls;
    for (const auto& entry : device.Journal()) {
        std::string name = entry.Text("call").value_or("");
        if (name.rfind("line", 0) != 0 && name.rfind("Sim", 0) != 0) continue;
        if (name == "lineSetEquipmentState") name += entry.Number("state") == 1 ? "(1)" : "(5)";
        calls.push_back(name);
    }
    return calls;
}

// The last telephony call of that name, empty if there is none.
JournalEntry LastTelephonyCall(TestDevice& device, const std::string& call) {
    JournalEntry last;
    for (const auto& entry : device.Journal("telephony")) {
        if (entry.Text("call") == call) last = entry;
    }
    return last;
}

bool Made(const std::vector<std::string>& calls, const std::string& name) {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

std::u16string EventOf(const std::u16string& platformKey) { return platformKey.substr(platformKey.rfind(u'\\')); }

class RadioSteps : public ::testing::Test {
protected:
    void SetUp() override { device.WriteDefaultStore(); }

    void Profile(const char16_t* name, std::uint32_t value, const std::u16string& profile = u"3") {
        device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\" + profile, name, value);
    }
    void Apply(const std::string& profile = "3") { ASSERT_EQ(device.Run("TriluneAuto.exe", profile), 0); }
    void State(const std::string& name, const std::string& value) { device.Raw().SetState(name, value); }

    TestDevice device;
};

}  // namespace

TEST_F(RadioSteps, NotificationOptionsAreCopiedByTheRules) {
    const std::u16string profile = kRoot + u"\\3";
    // Nothing stored for any event yet: no platform event changes, and an
    // empty key appears for each.
    std::string before;
    device.Cli({"reg", "export", "HKCU\\ControlPanel\\Notifications"}, &before);
    Apply();
    std::string after;
    device.Cli({"reg", "export", "HKCU\\ControlPanel\\Notifications"}, &after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(device.KeyExists(HKEY_LOCAL_MACHINE, profile + EventOf(kBeam)));

    struct Case {
        std::u16string event;
        std::uint32_t stored;
        const char16_t* wave;  // null: none stored
        std::uint32_t expectedOptions;
        const char* expectedWave;
    } cases[] = {
        {kTextMessage, 0, u"Notify2", 0, "Notify2"},
        {kBeam, 0x19, nullptr, 0x19, ""},
        {kReminders, 0x40000009, u"Alarm3", 0x40000009, "Alarm3"},
        {kIncomingCall, 0, u"Silence", 0x9, "Ring1"},
    };
    for (const Case& c : cases) {
        device.SetDword(HKEY_LOCAL_MACHINE, profile + EventOf(c.event), u"Options", c.stored);
        if (c.wave) device.SetText(HKEY_LOCAL_MACHINE, profile + EventOf(c.event), u"Wave", c.wave);
    }
    // Options of 32 and above stay with the profile, reminders apart.
    const std::u16string missedCall = kNotifications + u"\\{0B1A2C3D-0009-4E5F-8A9B-0C1D2E3F4A09}";
    device.SetDword(HKEY_LOCAL_MACHINE, profile + EventOf(missedCall), u"Options", 32);
    // An event without a display name is not looked at.
    device.SetText(HKEY_CURRENT_USER, kNotifications + u"\\Nameless", u"Default", u"");
    device.SetDword(HKEY_CURRENT_USER, kNotifications + u"\\Nameless", u"Options", 7);
    device.SetDword(HKEY_LOCAL_MACHINE, profile + u"\\Nameless", u"Options", 1);
    Apply();
    for (const Case& c : cases) {
        EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, c.event, u"Options"), c.expectedOptions) << ToUtf8(c.event);
        EXPECT_EQ(device.Text(HKEY_CURRENT_USER, c.event, u"Wave"), c.expectedWave) << ToUtf8(c.event);
    }
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, missedCall, u"Options"), 0x8u);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kNotifications + u"\\Nameless", u"Options"), 7u);
}

namespace {

// Passes every call on to the port it replaces and notes, for each value
// set, whether a group of changes was open.
class GroupWatch final : public RegistryPort {
public:
    GroupWatch() : inner_(Registry()) { InstallRegistry(this); }
    ~GroupWatch() override { InstallRegistry(&inner_); }

    LONG RegCreateKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) override {
        return inner_.RegCreateKeyExW(root, subKey, result);
    }
    LONG RegOpenKeyExW(HKEY root, std::u16string_view subKey, HKEY* result) override {
        return inner_.RegOpenKeyExW(root, subKey, result);
    }
    LONG RegCloseKey(HKEY key) override { return inner_.RegCloseKey(key); }
    LONG RegQueryValueExW(HKEY key, std::u16string_view name, RegistryValue* value) override {
        return inner_.RegQueryValueExW(key, name, value);
    }
    LONG RegSetValueExW(HKEY key, std::u16string_view name, DWORD type, const std::uint8_t* data,
                        DWORD size) override {
        (depth_ > 0 ? inGroup : alone)++;
        return inner_.RegSetValueExW(key, name, type, data, size);
    }
    LONG RegDeleteValueW(HKEY key, std::u16string_view name) override { return inner_.RegDeleteValueW(key, name); }
    LONG RegDeleteKeyW(HKEY key, std::u16string_view subKey) override { return inner_.RegDeleteKeyW(key, subKey); }
    LONG RegEnumKeyExW(HKEY key, DWORD index, DWORD maxChars, WideText* name) override {
        return inner_.RegEnumKeyExW(key, index, maxChars, name);
    }
    void BeginChanges() override {
        ++depth_;
        inner_.BeginChanges();
    }
    void EndChanges() override {
        --depth_;
        inner_.EndChanges();
    }

    int inGroup = 0;
    int alone = 0;

private:
    RegistryPort& inner_;
    int depth_ = 0;
};

}  // namespace

TEST_F(RadioSteps, NotificationOptionsChangeTogether) {
    const std::u16string profile = kRoot + u"\\3";
    device.SetDword(HKEY_LOCAL_MACHINE, profile + EventOf(kTextMessage), u"Options", 3);
    device.SetDword(HKEY_LOCAL_MACHINE, profile + EventOf(kBeam), u"Options", 5);
    device.Attach();
    GroupWatch watch;
    ApplyNotificationOptions(WString(u"3"));
    EXPECT_EQ(watch.inGroup, 4);  // the options and the wave of both events
    EXPECT_EQ(watch.alone, 0);
    EXPECT_EQ(device.Dword(HKEY_CURRENT_USER, kBeam, u"Options"), 5u);
}

TEST_F(RadioSteps, BluetoothModes) {
    struct Case {
        std::optional<std::uint32_t> code;
        std::optional<std::string> mode;  // what the radio was set to, if anything
    } cases[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, std::nullopt}, {7, std::nullopt}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        std::size_t before = device.Journal("bluetooth").size();
        State("bluetooth.mode", "9");
        if (c.code) Profile(u"BTMode", *c.code);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"BTMode");
        Apply();
        auto calls = device.Journal("bluetooth");
        EXPECT_EQ(calls.size(), before + (c.mode ? 1 : 0));
        EXPECT_EQ(device.Raw().State("bluetooth.mode"), c.mode.value_or("9"));
    }
}

TEST_F(RadioSteps, FlightModeRadioRequests) {
    struct Case {
        std::uint32_t mode;
        const char* radioBefore;
        std::vector<std::string> requests;  // equipment-state requests made
        const char* radioAfter;
    } cases[] = {
        {1, "5", {}, "5"},
        {2, "1", {}, "1"},
        {2, "5", {"lineSetEquipmentState(1)"}, "1"},
        {3, "5", {"lineSetEquipmentState(1)", "lineSetEquipmentState(5)"}, "5"},
        {1, "1", {"lineSetEquipmentState(5)"}, "5"},
        {0, "1", {}, "1"},
    };
    for (const Case& c : cases) {
        TestDevice fresh;
        fresh.WriteDefaultStore();
        fresh.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"Flight Mode", c.mode);
        fresh.Raw().SetState("radio.state", c.radioBefore);
        ASSERT_EQ(fresh.Run("TriluneAuto.exe", "3"), 0);
        auto calls = LineAndSimCalls(fresh);
        std::vector<std::string> requests;
        for (const auto& name : calls) {
            if (name.rfind("lineSetEquipmentState", 0) == 0) requests.push_back(name);
        }
        bool unlockOrRegister = Made(calls, "SimGetPhoneLockedState") || Made(calls, "lineRegister");
        EXPECT_EQ(requests, c.requests) << "mode " << c.mode << " from " << c.radioBefore;
        EXPECT_EQ(fresh.Raw().State("radio.state"), c.radioAfter);
        // Only a radio that was switched on looks at the SIM and the network.
        bool switchedOn = !requests.empty() && requests.back() == "lineSetEquipmentState(5)";
        EXPECT_EQ(unlockOrRegister, switchedOn) << "mode " << c.mode;
    }
}

TEST_F(RadioSteps, LeavingFlightModeUnlocksTheSim) {
    struct Case {
        const char* name;
        std::function<void(TestDevice&)> setUp;
        bool unlockTried;
        const char* message;  // null: none
        const char* registration;
    } cases[] = {
        {"protected PIN", [](TestDevice& d) { d.Cli({"sim", "store-pin", "86420"}); }, true, nullptr, "1"},
        {"legacy plain PIN", [](TestDevice& d) {
             d.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", {0x96, 0x51, 0x01, 0x00});  // 86422
             d.Cli({"sim", "pin", "86422"});
         }, true, nullptr, "1"},
        {"no PIN stored", [](TestDevice&) {}, false, nullptr, "3"},
        {"wrong PIN", [](TestDevice& d) { d.Cli({"sim", "store-pin", "1111"}); }, true, "PIN Number is Incorrect!", "3"},
        {"unlock fails otherwise", [](TestDevice& d) {
             d.Cli({"sim", "store-pin", "86420"});
             d.Cli({"fault", "set", "sim.unlock", "0x80004005"});
         }, true, "SIM error 2!", "3"},
        {"lock state unreadable", [](TestDevice& d) {
             d.Cli({"sim", "store-pin", "86420"});
             d.Cli({"fault", "set", "sim.lockstate"});
         }, false, "SIM error 1!", "3"},
    };
    for (const Case& c : cases) {
        TestDevice fresh;
        fresh.WriteDefaultStore();
        fresh.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"Flight Mode", 1);
        fresh.Raw().SetState("radio.state", "1");
        ASSERT_EQ(fresh.Cli({"sim", "pin", "86420"}), 0);
        c.setUp(fresh);
        ASSERT_EQ(fresh.Run("TriluneAuto.exe", "3"), 0);
        auto calls = LineAndSimCalls(fresh);
        EXPECT_EQ(Made(calls, "SimUnlockPhone"), c.unlockTried) << c.name;
        EXPECT_EQ(Made(calls, "lineRegister"), c.message == nullptr) << c.name;
        EXPECT_TRUE(Made(calls, "SimDeinitialize")) << c.name;
        // The line is closed and its application shut down before the SIM
        // manager opened on it is let go.
        std::vector<std::string> last(calls.size() < 3 ? calls.begin() : calls.end() - 3, calls.end());
        EXPECT_EQ(last, (std::vector<std::string>{"lineClose", "lineShutdown", "SimDeinitialize"})) << c.name;
        auto boxes = fresh.Journal("messagebox");
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].Text("text"), c.message) << boxes[0].fields;
            EXPECT_EQ(boxes[0].Text("caption"), "Trilune-Pro") << boxes[0].fields;
            EXPECT_EQ(boxes[0].Number("flags"), 16) << boxes[0].fields;
            EXPECT_EQ(boxes[0].Number("owner"), 0) << boxes[0].fields;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        EXPECT_EQ(fresh.Raw().State("registration"), c.registration) << c.name;
        EXPECT_EQ(fresh.Raw().State("radio.state"), "5") << c.name;
    }
}

TEST_F(RadioSteps, TheHigherCellularLineWinsAndCleanUpAlwaysRuns) {
    Profile(u"Flight Mode", 2);
    State("line.names", "Cellular Line|Infrared Port|Cellular Line");
    Apply();
    JournalEntry opened = LastTelephonyCall(device, "lineOpen");
    EXPECT_EQ(opened.Number("device"), 2) << opened.fields;
    EXPECT_EQ(opened.Number("privileges"), 4) << opened.fields;
    EXPECT_EQ(opened.Text("mediaModes"), "0x00000014") << opened.fields;

    struct Case {
        const char* name;
        const char* lines;
        const char* fault;
        std::vector<std::string> calls;
    } cases[] = {
        {"no cellular line", "Infrared Port", "", {"lineInitializeEx", "lineNegotiateAPIVersion", "lineGetDevCaps", "lineShutdown"}},
        {"open refused", "Cellular Line", "line.open",
         {"lineInitializeEx", "lineNegotiateAPIVersion", "lineGetDevCaps", "lineOpen", "lineShutdown"}},
        {"no telephony", "Cellular Line", "tapi", {"lineInitializeEx"}},
        {"no SIM manager", "Cellular Line", "sim",
         {"lineInitializeEx", "lineNegotiateAPIVersion", "lineGetDevCaps", "lineOpen", "lineNegotiateExtVersion",
          "SimInitialize", "lineGetEquipmentState", "lineSetEquipmentState(1)", "lineClose", "lineShutdown"}},
    };
    for (const Case& c : cases) {
        TestDevice fresh;
        fresh.WriteDefaultStore();
        fresh.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"Flight Mode", 2);
        fresh.Raw().SetState("line.names", c.lines);
        if (*c.fault) fresh.Cli({"fault", "set", c.fault});
        ASSERT_EQ(fresh.Run("TriluneAuto.exe", "3"), 0);
        EXPECT_EQ(LineAndSimCalls(fresh), c.calls) << c.name;
        EXPECT_TRUE(fresh.Journal("messagebox").empty()) << c.name;
    }
}

TEST_F(RadioSteps, InCallVolume) {
    struct Case {
        std::optional<std::uint32_t> level;
        const char* volume;  // handset volume afterwards
    } cases[] = {{0, "0"}, {4, "52428"}, {5, "65535"}, {9, "65535"}, {std::nullopt, "39321"}};
    for (const Case& c : cases) {
        State("handset.volume", "39321");
        if (c.level) Profile(u"InCall", *c.level);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"InCall");
        Apply();
        EXPECT_EQ(device.Raw().State("handset.volume"), c.volume);
    }
    JournalEntry opened = LastTelephonyCall(device, "phoneOpen");
    EXPECT_EQ(opened.Number("privilege"), 2) << opened.fields;
    EXPECT_TRUE(device.Journal("messagebox").empty());
}

TEST_F(RadioSteps, RefusedInCallVolumeIsReportedByName) {
    const char* const kNames[] = {"PHONEERR_INVALHOOKSWITCHDEV", "PHONEERR_INVALPHONEHANDLE", "PHONEERR_INVALPHONESTATE",
                                  "PHONEERR_NOMEM", "PHONEERR_NOTOWNER", "PHONEERR_OPERATIONFAILED",
                                  "PHONEERR_OPERATIONUNAVAIL", "PHONEERR_RESOURCEUNAVAIL", "PHONEERR_UNINITIALIZED"};
    const char* const kCodes[] = {"0x9000000F", "0x90000013", "0x90000014", "0x9000001A", "0x9000001B",
                                  "0x9000001C", "0x9000001D", "0x9000001F", "0x90000022"};
    for (std::size_t i = 0; i < 9; ++i) {
        ASSERT_EQ(device.Cli({"fault", "set", "phone.volume", kCodes[i]}), 0);
        Apply();
        auto boxes = device.Journal("messagebox");
        ASSERT_EQ(boxes.size(), i + 1);
        EXPECT_EQ(boxes.back().Text("text"), kNames[i]) << boxes.back().fields;
        EXPECT_EQ(boxes.back().Text("caption"), "In Call Volume") << boxes.back().fields;
        EXPECT_EQ(boxes.back().Number("flags"), 0) << boxes.back().fields;
        EXPECT_EQ(boxes.back().Number("owner"), 0) << boxes.back().fields;
    }
    // Codes outside the list, and a refused open, stay silent.
    ASSERT_EQ(device.Cli({"fault", "set", "phone.volume", "0x90000004"}), 0);
    Apply();
    ASSERT_EQ(device.Cli({"fault", "clear", "phone.volume"}), 0);
    ASSERT_EQ(device.Cli({"fault", "set", "phone.open"}), 0);
    State("handset.volume", "100");
    Apply();
    EXPECT_EQ(device.Journal("messagebox").size(), 9u);
    EXPECT_EQ(device.Raw().State("handset.volume"), "100");
}

TEST_F(RadioSteps, StoredPinForms) {
    device.Attach();
    struct Case {
        std::vector<std::uint8_t> stored;
        const char16_t* pin;
    } cases[] = {
        {{}, u""},
        {{0, 0, 0, 0}, u""},
        {{0xD2, 0x04, 0, 0}, u"1234"},
        {{1, 2, 3}, u""},
        {std::vector<std::uint8_t>(60, 0x42), u""},
    };
    for (const Case& c : cases) {
        device.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", c.stored);
        EXPECT_EQ(ReadStoredPin(), c.pin) << c.stored.size();
    }
    device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot, u"SimPin");
    EXPECT_EQ(ReadStoredPin(), u"");

    // Leading zeros survive; an empty PIN is stored as "none".
    for (const char16_t* pin : {u"0012", u"123456789", u""}) {
        ASSERT_TRUE(StoreSimPin(pin));
        EXPECT_EQ(ReadStoredPin(), pin);
    }
    EXPECT_EQ(device.Value(HKEY_LOCAL_MACHINE, kRoot, u"SimPin")->data, std::vector<std::uint8_t>(4, 0));

    // A damaged blob, and one from another device, count as no PIN.
    ASSERT_TRUE(StoreSimPin(u"86420"));
    auto blob = device.Value(HKEY_LOCAL_MACHINE, kRoot, u"SimPin")->data;
    EXPECT_EQ(std::string(blob.begin(), blob.end()).find("86420"), std::string::npos);
    auto damaged = blob;
    damaged.back() ^= 1;
    device.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", damaged);
    EXPECT_EQ(ReadStoredPin(), u"");
    TestDevice other;
    other.SetBinary(HKEY_LOCAL_MACHINE, kRoot, u"SimPin", blob);
    ASSERT_EQ(other.Cli({"sim", "pin", "86420"}), 0);
    other.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\3", u"Flight Mode", 1);
    other.Raw().SetState("radio.state", "1");
    ASSERT_EQ(other.Run("TriluneAuto.exe", "3"), 0);
    for (const auto& entry : other.Journal()) {
        EXPECT_EQ(entry.fields.find("SimUnlockPhone"), std::string::npos) << entry.fields;
    }

    struct stat key{};
    ASSERT_EQ(stat((device.Folder() + "/device.key").c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
}

TEST_F(RadioSteps, ThePinNeverShowsInTheJournal) {
    ASSERT_EQ(device.Cli({"sim", "pin", "86420"}), 0);
    ASSERT_EQ(device.Cli({"sim", "store-pin", "86420"}), 0);
    Profile(u"Flight Mode", 3);
    Apply();
    EXPECT_EQ(device.Raw().State("registration"), "1");
    std::string log, state;
    ASSERT_EQ(device.Cli({"log"}, &log), 0);
    ASSERT_EQ(device.Cli({"state"}, &state), 0);
    EXPECT_NE(log.find("SimUnlockPhone"), std::string::npos);
    EXPECT_EQ(log.find("86420"), std::string::npos);
    EXPECT_EQ(state.find("86420"), std::string::npos);
}

namespace {

// The calls of the journal's telephony and SIM rows, in order.
std::vector<std::string> RadioCalls(TestDevice& device) {
    std::vector<std::string> calls;
    for (const auto& entry : device.Journal()) {
        if (entry.kind == "telephony" || entry.kind == "sim") calls.push_back(entry.Text("call").value_or(""));
    }
    return calls;
}

}  // namespace

// A radio session costs one commit: its rows are held until the session
// ends, yet a change of state is committed with the rows of the calls
// before it, a failed opening is written at once, and a process that ends
// with a session open still leaves its rows.
TEST(RadioSessions, AreJournaledInOneCommit) {
    TestDevice device;
    std::string error;
    auto process = Device::Open(device.Folder(), nullptr, &error);
    ASSERT_TRUE(process) << error;
    auto tapi = MakeSimulatedTelephony(*process);
    auto sim = MakeSimulatedSim(*process);
    InitializeExParams params;
    HLINEAPP app = 0;
    HLINE line = 0;
    HSIM card = 0;
    DWORD count = 0, version = 0, state = 0, support = 0;

    std::uint64_t writes = process->WriteTransactions();
    ASSERT_EQ(tapi->lineInitializeEx(&app, WideText(u"Test"), &count, &version, params), 0);
    ASSERT_EQ(tapi->lineOpen(app, 0, &line, kTapiVersion20, 0, 0, LINECALLPRIVILEGE_OWNER, 0), 0);
    ASSERT_EQ(sim->SimInitialize(0, &card), S_OK);
    ASSERT_EQ(tapi->lineGetEquipmentState(line, &state, &support), 0);
    EXPECT_EQ(RadioCalls(device), std::vector<std::string>{});
    EXPECT_EQ(process->WriteTransactions(), writes);

    const DWORD other = state == LINEEQUIPSTATE_FULL ? LINEEQUIPSTATE_MINIMUM : LINEEQUIPSTATE_FULL;
    ASSERT_GT(tapi->lineSetEquipmentState(line, other), 0);
    std::vector<std::string> changed = {"lineInitializeEx", "lineOpen", "SimInitialize", "lineGetEquipmentState",
                                        "lineSetEquipmentState"};
    EXPECT_EQ(RadioCalls(device), changed);
    EXPECT_EQ(device.Raw().State("radio.state"), std::to_string(other));

    // The line's shutdown leaves the SIM session open; its end writes the rest.
    ASSERT_EQ(tapi->lineClose(line), 0);
    ASSERT_EQ(tapi->lineShutdown(app), 0);
    EXPECT_EQ(RadioCalls(device), changed);
    writes = process->WriteTransactions();
    ASSERT_EQ(sim->SimDeinitialize(card), S_OK);
    EXPECT_EQ(process->WriteTransactions(), writes + 1);
    std::vector<std::string> all = changed;
    all.insert(all.end(), {"lineClose", "lineShutdown", "SimDeinitialize"});
    EXPECT_EQ(RadioCalls(device), all);

    // Outside a session every call is written at once.
    EXPECT_EQ(tapi->lineShutdown(app), LINEERR_UNINITIALIZED);
    all.push_back("lineShutdown");
    EXPECT_EQ(RadioCalls(device), all);
    ASSERT_EQ(device.Cli({"fault", "set", "tapi"}), 0);
    EXPECT_NE(tapi->phoneInitializeEx(&app, WideText(u"Test"), &count, &version, params), 0);
    all.push_back("phoneInitializeEx");
    EXPECT_EQ(RadioCalls(device), all);
    ASSERT_EQ(device.Cli({"fault", "clear", "tapi"}), 0);

    ASSERT_EQ(tapi->phoneInitializeEx(&app, WideText(u"Test"), &count, &version, params), 0);
    tapi.reset();
    process.reset();
    all.push_back("phoneInitializeEx");
    EXPECT_EQ(RadioCalls(device), all);
}
