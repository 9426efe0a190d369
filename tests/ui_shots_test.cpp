// trilune-device ui shots: the programs as they run from a real store, one
// picture (and dump) per language and orientation, on a throwaway copy of
// the device given or on a new device with the store of a fresh install.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "common/store_layout.h"
#include "dialog_dump.h"
#include "test_device.h"

using namespace platform;

namespace {

struct Language {
    const char* name;
    const char* locationHint;  // what the ringtone location dialog's template says
};
constexpr Language kLanguages[] = {
    {"english", "Select the location for your custom ringtones."},
    {"german", "Speicherort f\u00fcr eigene Ruft\u00f6ne w\u00e4hlen"},
    {"italian", "Selezionare cartella contenente le suonerie."},
    {"swedish", "V\u00e4lj s\u00f6kv\u00e4g till dina personliga ringsignaler."},
};

std::string Picture(const std::string& out, const std::string& name, const Language& language, bool landscape) {
    return out + "/" + name + "-" + language.name + (landscape ? "-landscape" : "-portrait");
}

}  // namespace

// On a copy of the device given: its own store shows (a renamed profile,
// its ring folder), and the device itself is left as it was.
TEST(UiShots, EachProgramIsPicturedFromTheDevicesStoreInEveryLanguageAndOrientation) {
    TestDevice device;
    device.WriteDefaultStore();
    device.SetText(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", store::kName, u"Kino 100%");
    device.SetText(HKEY_CURRENT_USER, store::kRingCategoryKey, store::kRingDirectory, u"\\Storage Card\\");
    const std::string out = std::filesystem::path(device.Folder()).parent_path().string() + "/shots";
    std::string before = device.Export(), printed, err;
    ASSERT_EQ(device.Cli({"ui", "shots", out, "ringtone-location", "popup", "options-page", "selection-order"}, &printed, &err), 0) << err;
    EXPECT_EQ(device.Export(), before);
    EXPECT_TRUE(device.Journal("ui.dialog").empty());

    int pictures = 0;
    for (const Language& language : kLanguages) {
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(language.name) + (landscape ? " landscape" : " portrait"));
            std::string location = Picture(out, "ringtone-location", language, landscape);
            QImage shown(QString::fromStdString(location + ".png"));
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.width(), landscape ? 320 : 240);
            EXPECT_EQ(shown.height(), landscape ? 240 : 320);
            std::string dump = ReadText(location + ".json");
            EXPECT_NE(ControlJson(dump, 1065).find(language.locationHint), std::string::npos) << ControlJson(dump, 1065);
            // Filled by the dialog from the store; empty in the template.
            EXPECT_NE(ControlJson(dump, 1074).find(TextField(u"Storage Card")), std::string::npos);
            EXPECT_NE(ControlJson(dump, 1077).find(TextField(u"\\Storage Card\\")), std::string::npos);

            std::string popup = Picture(out, "popup", language, landscape);
            EXPECT_FALSE(QImage(QString::fromStdString(popup + ".png")).isNull());
            dump = ReadText(popup + ".json");
            EXPECT_NE(ControlJson(dump, 1008).find(TextField(u"Kino 100%")), std::string::npos) << ControlJson(dump, 1008);
            EXPECT_NE(ControlJson(dump, 1036).find("\"text\":\"Profile: "), std::string::npos);

            // The setup page lists the store's profiles, the renamed one among them.
            std::string page = Picture(out, "options-page", language, landscape);
            EXPECT_FALSE(QImage(QString::fromStdString(page + ".png")).isNull());
            dump = ReadText(page + ".json");
            EXPECT_NE(ControlJson(dump, 1021).find(TextField(u"Kino 100%")), std::string::npos) << ControlJson(dump, 1021);

            // Opened from the page's menu: the slots' profiles as stored.
            std::string order = Picture(out, "selection-order", language, landscape);
            EXPECT_FALSE(QImage(QString::fromStdString(order + ".png")).isNull());
            dump = ReadText(order + ".json");
            EXPECT_NE(ControlJson(dump, 1087).find(TextField(u"Kino 100%")), std::string::npos) << ControlJson(dump, 1087);
            pictures += 4;
        }
    }
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), pictures) << printed;
    EXPECT_EQ(printed.find("sim-pin"), std::string::npos);
}

// Without a device: a new one for each picture, with the store of a fresh
// install (no PIN: both masked entries empty).
TEST(UiShots, WithoutADeviceEachPictureIsTakenOnANewDeviceWithTheDefaultStore) {
    TestDevice scratch;
    const std::string base = std::filesystem::path(scratch.Folder()).parent_path().string();
    std::string out, err;
    ASSERT_EQ(RunShell(std::string(TRILUNE_BIN_DIR) + "/trilune-device --device " + ShellQuote(base + "/none") +
                           " ui shots " + ShellQuote(base + "/shots") + " sim-pin",
                       &out, &err),
              0)
        << err;
    EXPECT_FALSE(std::filesystem::exists(base + "/none"));
    for (const Language& language : kLanguages) {
        for (bool landscape : {false, true}) {
            std::string pin = Picture(base + "/shots", "sim-pin", language, landscape);
            EXPECT_FALSE(QImage(QString::fromStdString(pin + ".png")).isNull()) << pin;
            std::string first = ControlJson(ReadText(pin + ".json"), 1133);
            EXPECT_NE(first.find("\"text\":\"\",\"visible\":true"), std::string::npos) << first;
            EXPECT_NE(first.find("\"masked\":true"), std::string::npos) << first;
        }
    }
    EXPECT_EQ(RunShell(std::string(TRILUNE_BIN_DIR) + "/trilune-device --device " + ShellQuote(base + "/none") +
                           " ui shots " + ShellQuote(base + "/shots") + " no-such-dialog",
                       &out, &err),
              2);
    EXPECT_NE(err.find("no shot named no-such-dialog"), std::string::npos) << err;
}
