// The store as a new installation writes it.
#include <gtest/gtest.h>

#include "test_device.h"

using namespace platform;

// The languages are Windows language identifiers, and 0x040C, French, expects the English names: a
// language without names of its own falls back to English.
TEST(DefaultStore, NamesFollowTheLanguage) {
    struct Case {
        unsigned language;
        const char* silent;
        const char* soft;
        const char* car;
    } cases[] = {{0x0409, "Silent", "Soft", "Car"},
                 {0x0407, "Still", "Leise", "Auto"},
                 {0x0410, "Silenz", "Basso", "Auto"},
                 {0x041D, "Tyst", "L\xC3\xA5g", "Bil"},
                 {0x040C, "Silent", "Soft", "Car"}};
    // Each row builds its own device, since the language is given at construction and the store is
    // written once for it. Texts compare as UTF-8, so the Swedish name appears as the bytes C3 A5.
    for (const Case& c : cases) {
        TestDevice device(c.language);
        device.WriteDefaultStore();
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\1", u"Name"), c.silent);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\2", u"Name"), c.soft);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\5", u"Name"), c.car);
        EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\999", u"Name"), "Sync");
    }
}

TEST(DefaultStore, HoldsTheInstallDefaults) {
    TestDevice device;
    device.WriteDefaultStore();
    const std::u16string root = u"Software\\Trilune";
    struct Value {
        // Appended to root as it stands, so a subkey starts with its own backslash and an empty
        // string means the root key itself.
        const char16_t* key;
        const char16_t* name;
        std::uint32_t number;
    } numbers[] = {{u"", u"Current", 3},          {u"", u"Profile5", 5},         {u"", u"SelMode", 2},
                   {u"", u"DisplayNames", 2},     {u"", u"TextAlignment", 1},    {u"", u"Click Thru", 1},
                   {u"", u"AutoDelay", 15000},    {u"", u"SysDelay", 1000},      {u"", u"Mode", 0},
                   {u"\\999", u"Previous", 3},    {u"\\999", u"Busy", 1},        {u"\\999", u"Active", 0},
                   {u"\\4", u"Ring", 5},          {u"\\5", u"BTMode", 1},        {u"\\5", u"Backlight", 2},
                   {u"\\1", u"InCall", 4},        {u"\\AutoSwitch\\3", u"Thurs", 0}, {u"\\AutoSwitch\\1", u"Profile", 0}};
    for (const Value& v : numbers) {
        // The value name is streamed because the line number of a failure is the same for every
        // row.
        EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, root + v.key, v.name), v.number) << ToUtf8(v.name);
    }
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, root + u"\\4", u"Script"), "av0pw3r");
    EXPECT_EQ(device.Text(HKEY_LOCAL_MACHINE, root, u"Button Skin"), "TriluneDefault.bmp");
    EXPECT_EQ(device.Value(HKEY_LOCAL_MACHINE, root, u"SimPin")->data, std::vector<std::uint8_t>(4, 0));
    // The value has to be missing altogether. Storing it empty would fail here too, because the
    // check is on whether a value was found.
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, root + u"\\1", u"Ring Tone"));
}
