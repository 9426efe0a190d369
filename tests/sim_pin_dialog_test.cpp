// The SIM PIN dialog run through TriluneDialogHost on a device, driven by
// queued ui actions and message-box answers: the entries that store a PIN
// and those that are refused, the stored PIN shown masked, nothing in plain
// form in the store, the journal, the dumps or the device's files, and the
// stored PIN used by a real engine run to unlock the SIM.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/sim_pin.h"
#include "common/store_layout.h"
#include "dialog_dump.h"
#include "test_device.h"

using namespace platform;

namespace {

const std::u16string kRoot = store::kRoot;
const std::vector<std::uint8_t> kNoPin(4, 0);

class PinDevice {
public:
    PinDevice() {
        device.WriteDefaultStore();
        EXPECT_TRUE(device.PlaceDialogHost());
        files = std::filesystem::path(device.Folder()).parent_path().string();
    }
    void Queue(const std::vector<std::vector<std::string>>& actions) { device.QueueUi(actions); }
    void Run() { EXPECT_EQ(device.Run("TriluneDialogHost.exe", "sim-pin"), 0); }
    std::vector<std::uint8_t> Stored() {
        auto value = device.Value(HKEY_LOCAL_MACHINE, kRoot, store::kSimPin);
        return value ? value->data : std::vector<std::uint8_t>{};
    }
    // The PIN as the engine reads it.
    std::string Pin() {
        if (!attached) device.Attach();
        attached = true;
        return ReadStoredPin().ToUtf8();
    }
    std::vector<JournalEntry> Boxes() { return device.Journal("messagebox"); }
    std::string Log() {
        std::string log;
        device.Cli({"log"}, &log);
        return log;
    }
    // Every file of the device, for a search of what must not be there.
    std::string AllFiles() {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(device.Folder())) {
            if (entry.is_regular_file()) all += ReadText(entry.path().string());
        }
        return all;
    }
    std::string Remaining() { return device.QueuedUi(); }

    TestDevice device;
    std::string files;
    bool attached = false;
};

// A text's UTF-16 bytes, as a protected PIN holds them before protection.
std::string Utf16Bytes(const std::string& ascii) {
    std::string bytes;
    for (char ch : ascii) bytes += std::string{ch, '\0'};
    return bytes;
}

bool HoldsInPlainForm(const std::string& haystack, const std::string& pin) {
    return haystack.find(pin) != std::string::npos || haystack.find(Utf16Bytes(pin)) != std::string::npos;
}

}  // namespace

// The two entries as typed, and what OK does with them: the PIN stored
// (read by the digits-only edits, and cut to 9 characters), "no PIN", or
// the mismatch message with nothing stored. The edits refuse letters.
TEST(SimPinDialog, EntriesAreStoredProtectedOrRefusedWithTheMessage) {
    const std::string hundred = [] {
        std::string digits;
        for (int i = 0; i < 100; ++i) digits += static_cast<char>('0' + (i * 7 + 3) % 10);
        return digits;
    }();
    struct Case {
        const char* what;
        std::string first, second;
        bool stores;
        std::string pin;  // as the engine reads it afterwards
    } cases[] = {
        {"0 characters", "", "", true, ""},
        {"3 characters", "735", "735", true, "735"},
        {"4 characters", "7351", "7351", true, "7351"},
        {"8 characters", "73519264", "73519264", true, "73519264"},
        {"9 characters", "735192648", "735192648", true, "735192648"},
        {"100 characters: the first 9", hundred, hundred, true, hundred.substr(0, 9)},
        {"10 and 9 characters: the same 9", "7351926480", "735192648", true, "735192648"},
        {"leading zeros kept", "000735", "000735", true, "000735"},
        {"letters are refused by the edits", "73a5b1", "7351", true, "7351"},
        {"letters only: no PIN", "abcd", "wxyz", true, ""},
        {"differing", "7351", "7352", false, ""},
        {"differing in length", "7351", "73510", false, ""},
        {"only the first", "7351", "", false, ""},
        {"only the second", "", "7351", false, ""},
        {"differing after 9", "7351926481", "7351926482", true, "735192648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinDevice pin;
        // A refused entry leaves the dialog open; Cancel then ends it.
        pin.Queue({{"text", "1133", c.first}, {"text", "1134", c.second}, {"command", "1"},
                   {"dump", pin.files + "/pin.json"}, {"command", "2"}});
        ASSERT_EQ(pin.device.Cli({"answer", "ok"}), 0);
        pin.Run();
        auto boxes = pin.Boxes();
        if (c.stores) {
            EXPECT_TRUE(boxes.empty());
            // The dialog ended at OK; the dump and Cancel were never taken.
            EXPECT_EQ(pin.Remaining(), "dump " + pin.files + "/pin.json\ncommand 2\n");
            if (c.pin.empty()) EXPECT_EQ(pin.Stored(), kNoPin);
            else EXPECT_NE(pin.Stored().size(), 4u);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Text("text"), "PIN Numbers do not match!");
            EXPECT_EQ(boxes[0].Text("caption"), "Trilune-Pro");
            EXPECT_EQ(boxes[0].Number("flags"), 0x30);
            EXPECT_EQ(pin.Remaining(), "");
            // Both entries as they were, still masked.
            std::string dump = ReadText(pin.files + "/pin.json");
            EXPECT_NE(ControlJson(dump, 1133).find(TextField(std::u16string(c.first.size(), u'*'))), std::string::npos)
                << ControlJson(dump, 1133);
            EXPECT_NE(ControlJson(dump, 1134).find(TextField(std::u16string(c.second.size(), u'*'))), std::string::npos)
                << ControlJson(dump, 1134);
            EXPECT_EQ(pin.Stored(), kNoPin);
        }
        EXPECT_EQ(pin.Pin(), c.pin);
        std::string log = pin.Log();
        for (const std::string& typed : {c.first, c.second, c.pin}) {
            // Shorter digit runs turn up in times and process numbers.
            if (typed.size() < 6) continue;
            EXPECT_FALSE(HoldsInPlainForm(log, typed)) << typed;
            EXPECT_FALSE(HoldsInPlainForm(pin.AllFiles(), typed)) << typed;
        }
    }
}

// The first entry shows the stored PIN, masked, when the dialog opens and
// again at every size change; OK with only that entry is a mismatch.
TEST(SimPinDialog, TheFirstEntryShowsTheStoredPinMaskedAgainAtEverySizeChange) {
    struct Case {
        const char* what;
        std::function<void(PinDevice&)> store;
        std::size_t shown;  // stars in the first entry
        std::string pin;
    } cases[] = {
        {"a fresh store: no PIN", [](PinDevice&) {}, 0, ""},
        {"a protected PIN", [](PinDevice& p) { p.device.Cli({"sim", "store-pin", "0086420"}); }, 7, "0086420"},
        {"a plain number of an earlier install",
         [](PinDevice& p) { p.device.SetBinary(HKEY_LOCAL_MACHINE, kRoot, store::kSimPin, {0x96, 0x51, 0x01, 0x00}); },
         5, "86422"},
        {"a value that does not open", [](PinDevice& p) {
             p.device.SetBinary(HKEY_LOCAL_MACHINE, kRoot, store::kSimPin, {1, 2, 3, 4, 5, 6, 7, 8, 9});
         }, 0, ""},
        {"no value", [](PinDevice& p) { p.device.DeleteValue(HKEY_LOCAL_MACHINE, kRoot, store::kSimPin); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinDevice pin;
        c.store(pin);
        std::string before = pin.device.Export();
        const std::string opened = pin.files + "/opened.json", rotated = pin.files + "/rotated.json";
        pin.Queue({{"dump", opened}, {"text", "1133", "99999"}, {"text", "1134", "1234"}, {"rotate"},
                   {"dump", rotated}, {"command", "2"}});
        pin.Run();
        std::string first = ControlJson(ReadText(opened), 1133);
        EXPECT_NE(first.find(TextField(std::u16string(c.shown, u'*'))), std::string::npos) << first;
        EXPECT_NE(first.find("\"masked\":true"), std::string::npos) << first;
        EXPECT_NE(ControlJson(ReadText(rotated), 1133).find(TextField(std::u16string(c.shown, u'*'))), std::string::npos);
        EXPECT_NE(ControlJson(ReadText(rotated), 1134).find(TextField(u"****")), std::string::npos);
        EXPECT_EQ(pin.device.Export(), before);
        if (c.pin.size() >= 6) {
            EXPECT_FALSE(HoldsInPlainForm(pin.Log() + pin.AllFiles(), c.pin));
        }

        // The shown PIN alone is not confirmed.
        if (c.shown == 0) continue;
        pin.Queue({{"done"}, {"command", "2"}});
        pin.Run();
        ASSERT_EQ(pin.Boxes().size(), 1u);
        EXPECT_EQ(pin.Boxes()[0].Text("text"), "PIN Numbers do not match!");
        EXPECT_EQ(pin.device.Export(), before);
        // Typed again in the second, it is stored protected, zeros and all.
        pin.Queue({{"text", "1134", c.pin}, {"done"}});
        pin.Run();
        EXPECT_EQ(pin.Pin(), c.pin);
        EXPECT_NE(pin.Stored().size(), 4u);
    }
}

// Cancel and closing store nothing, whatever was typed; a mismatch
// corrected stores the PIN.
TEST(SimPinDialog, CancelAndClosingStoreNothingAndACorrectedEntryIsStored) {
    for (const char* leave : {"cancel", "close"}) {
        SCOPED_TRACE(leave);
        PinDevice pin;
        pin.device.Cli({"sim", "store-pin", "2468"});
        std::string before = pin.device.Export();
        pin.Queue({{"text", "1133", "1357"}, {"text", "1134", "1357"},
                   std::string(leave) == "cancel" ? std::vector<std::string>{"command", "2"}
                                                   : std::vector<std::string>{"close"}});
        pin.Run();
        EXPECT_EQ(pin.device.Export(), before);
        EXPECT_EQ(pin.Pin(), "2468");
    }
    PinDevice pin;
    pin.Queue({{"text", "1133", "1357"}, {"text", "1134", "1375"}, {"command", "1"}, {"text", "1134", "1357"},
               {"command", "1"}});
    pin.Run();
    EXPECT_EQ(pin.Boxes().size(), 1u);
    EXPECT_EQ(pin.Pin(), "1357");
}

TEST(SimPinDialog, MenuBarHelpAndLanguages) {
    struct Case {
        unsigned language;
        const char* label;
    } cases[] = {
        {0x0409, "Enter PIN:"}, {0x0407, "PIN eingeben:"}, {0x0410, "Inserire PIN:"}, {0x041D, "Mata in PIN:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        PinDevice pin;
        pin.device.Raw().SetState("language", std::to_string(c.language));
        const std::string dump = pin.files + "/pin.json";
        pin.Queue({{"dump", dump}, {"command", "119"}, {"command", "2"}});
        pin.Run();
        EXPECT_NE(ControlJson(ReadText(dump), 1066).find(TextField(FromUtf8(c.label))), std::string::npos)
            << ControlJson(ReadText(dump), 1066);
        EXPECT_NE(ReadText(dump).find(R"("menuBar":{"menu":221,"buttons":[{"position":0,"bitmap":192,"command":1,)"),
                  std::string::npos);
        auto executes = pin.device.Journal("shell.execute");
        ASSERT_EQ(executes.size(), 1u);
        EXPECT_EQ(executes[0].Text("parameters"), "file:Trilune-Pro.htm#AdvancedSetupOptionsSIMPIN");
    }
}

// The PIN stored by the dialog is what the engine enters: a profile that
// takes the phone out of flight mode, on a device whose SIM asks for its
// PIN, unlocks it and registers the phone; a wrong one is reported.
TEST(SimPinDialog, TheEngineUnlocksTheSimWithThePinTheDialogStored) {
    struct Case {
        const char* typed;
        const char* message;  // null: none
        const char* registration;
    } cases[] = {
        {"0864201", nullptr, "1"},
        {"864201", "PIN Number is Incorrect!", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PinDevice pin;
        ASSERT_EQ(pin.device.Cli({"sim", "pin", "0864201"}), 0);
        pin.device.SetDword(HKEY_LOCAL_MACHINE, kRoot + u"\\3", store::kFlightMode, store::kFlightModeOff);
        pin.device.Raw().SetState("radio.state", "1");
        pin.Queue({{"text", "1133", c.typed}, {"text", "1134", c.typed}, {"done"}});
        pin.Run();
        ASSERT_EQ(pin.device.Run("TriluneAuto.exe", "3"), 0);
        EXPECT_EQ(pin.device.Raw().State("radio.state"), "5");
        EXPECT_EQ(pin.device.Raw().State("sim.lock"), c.message ? "2" : "0");
        EXPECT_EQ(pin.device.Raw().State("registration"), c.registration);
        auto boxes = pin.Boxes();
        ASSERT_EQ(boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes[0].Text("text"), c.message);
        }
        std::string state;
        pin.device.Cli({"state"}, &state);
        EXPECT_FALSE(HoldsInPlainForm(pin.Log() + state + pin.AllFiles(), c.typed));
    }
}
