#include <gtest/gtest.h>

#include "common/settings_key.h"
#include "test_device.h"

using namespace platform;

namespace {

class SettingsKeyTest : public ::testing::Test {
protected:
    void SetUp() override { device.Attach(); }
    TestDevice device;
    const std::u16string kPath = u"Software\\Trilune\\7";
};

}  // namespace

TEST_F(SettingsKeyTest, MissingStringIsWrittenBackWithItsDefault) {
    {
        SettingsKey key(HKEY_LOCAL_MACHINE, kPath.c_str());
        EXPECT_EQ(key.ReadString(u"Script", u"apw3r"), u"apw3r");
        EXPECT_EQ(key.ReadString(u"Script", u"p"), u"apw3r");
        EXPECT_EQ(key.ReadString(u"Ring Tone", nullptr), u"");
    }
    auto script = device.Value(HKEY_LOCAL_MACHINE, kPath, u"Script");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->type, REG_SZ);
    EXPECT_EQ(script->data.size(), 12u);  // five characters and the terminator
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, kPath, u"Ring Tone"));
}

TEST_F(SettingsKeyTest, MissingNumberIsWrittenBackUnlessNoDefault) {
    {
        SettingsKey key(HKEY_LOCAL_MACHINE, kPath.c_str());
        EXPECT_EQ(key.ReadDword(u"Ring", 0), 0u);
        EXPECT_EQ(key.ReadDword(u"System", NO_DEFAULT), 57072u);
    }
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kPath, u"Ring"), 0u);
    EXPECT_FALSE(device.Value(HKEY_LOCAL_MACHINE, kPath, u"System"));
    // A stored 57072 reads the same as a missing value.
    device.SetDword(HKEY_LOCAL_MACHINE, kPath, u"System", 57072);
    SettingsKey key(HKEY_LOCAL_MACHINE, kPath.c_str());
    EXPECT_EQ(key.ReadDword(u"System", NO_DEFAULT), NO_DEFAULT);
}

TEST_F(SettingsKeyTest, ValuesOfTheWrongTypeOrLength) {
    device.SetBinary(HKEY_LOCAL_MACHINE, kPath, u"Long", {1, 2, 3, 4, 5, 6, 7, 8});
    device.SetBinary(HKEY_LOCAL_MACHINE, kPath, u"Kept", {1, 2, 3, 4, 5, 6, 7, 8});
    device.SetBinary(HKEY_LOCAL_MACHINE, kPath, u"Short", {0x34, 0x12});
    device.SetDword(HKEY_LOCAL_MACHINE, kPath, u"Number", 0x00410042);
    device.SetBinary(HKEY_LOCAL_MACHINE, kPath, u"Odd", {'A', 0, 'B'});
    device.SetBinary(HKEY_LOCAL_MACHINE, kPath, u"Empty", {});
    SettingsKey key(HKEY_LOCAL_MACHINE, kPath.c_str());
    // An empty value is a stored 0, not a missing one.
    EXPECT_EQ(key.ReadDword(u"Empty", 5), 0u);
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    EXPECT_EQ(ReadBinaryValue(key, u"Empty", bytes, 4), 0);
    EXPECT_EQ(bytes[0], 9);
    // Too long for four bytes: replaced by the default, or left alone.
    EXPECT_EQ(key.ReadDword(u"Long", 3), 3u);
    EXPECT_EQ(device.Dword(HKEY_LOCAL_MACHINE, kPath, u"Long"), 3u);
    EXPECT_EQ(key.ReadDword(u"Kept", NO_DEFAULT), NO_DEFAULT);
    EXPECT_EQ(device.Value(HKEY_LOCAL_MACHINE, kPath, u"Kept")->data.size(), 8u);
    EXPECT_EQ(key.ReadDword(u"Short", 0), 0x1234u);
    // Texts are whatever the bytes spell up to the first null.
    EXPECT_EQ(key.ReadString(u"Number", nullptr), u"BA");
    // An odd byte count leaves the last character half filled with zero.
    EXPECT_EQ(key.ReadString(u"Odd", nullptr), u"AB");
}

TEST_F(SettingsKeyTest, WritesAndInvalidArguments) {
    SettingsKey key(HKEY_LOCAL_MACHINE, kPath.c_str());
    EXPECT_TRUE(key.WriteString(u"Name", u""));
    EXPECT_EQ(device.Value(HKEY_LOCAL_MACHINE, kPath, u"Name")->data.size(), 2u);
    EXPECT_FALSE(key.WriteString(nullptr, u"x"));
    EXPECT_FALSE(key.WriteString(u"Name", nullptr));
    EXPECT_FALSE(key.WriteDword(nullptr, 1));
    EXPECT_EQ(key.ReadString(nullptr, u"default"), u"");
    EXPECT_TRUE(key.WriteDword(u"Ring", 0xFFFFFFFF));
    EXPECT_EQ(key.ReadDword(u"ring", 0), 0xFFFFFFFFu);
}

TEST_F(SettingsKeyTest, ConstructionCreatesTheKey) {
    EXPECT_FALSE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\2"));
    { SettingsKey key(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\2"); }
    EXPECT_TRUE(device.KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\AutoSwitch\\2"));
}

TEST_F(SettingsKeyTest, EnumerationEdges) {
    SettingsKey parent(HKEY_CURRENT_USER, u"Enum");
    WString name;
    EXPECT_FALSE(parent.FirstSubkey(&name));

    for (const char16_t* child : {u"beta", u"Alpha", u"gamma", u"ALPHA2"}) {
        SettingsKey make(HKEY_CURRENT_USER, (std::u16string(u"Enum\\") + child).c_str());
    }
    std::vector<std::u16string> seen;
    for (bool more = parent.FirstSubkey(&name); more; more = parent.NextSubkey(&name)) seen.push_back(name.Text());
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Alpha", u"ALPHA2", u"beta", u"gamma"}));

    // A name of 259 characters fits the 260-character buffer; one of 260
    // ends the enumeration at its index.
    SettingsKey longNames(HKEY_CURRENT_USER, u"Long");
    std::u16string fits(259, u'a');
    std::u16string tooLong(260, u'b');
    { SettingsKey make(HKEY_CURRENT_USER, (u"Long\\" + fits).c_str()); }
    { SettingsKey make(HKEY_CURRENT_USER, (u"Long\\" + tooLong).c_str()); }
    { SettingsKey make(HKEY_CURRENT_USER, u"Long\\c"); }
    ASSERT_TRUE(longNames.FirstSubkey(&name));
    EXPECT_EQ(name.Length(), 259u);
    EXPECT_FALSE(longNames.NextSubkey(&name));
    EXPECT_TRUE(longNames.NextSubkey(&name));
    EXPECT_EQ(name, u"c");
}

TEST_F(SettingsKeyTest, BinaryValuesFitOrLeaveTheBufferAlone) {
    SettingsKey key(HKEY_LOCAL_MACHINE, u"Software\\Trilune");
    std::uint8_t handle[4] = {9, 9, 9, 9};
    EXPECT_EQ(ReadBinaryValue(key, u"AutoOn", handle, 4), -1);
    EXPECT_EQ(handle[0], 9);
    const std::uint8_t stored[4] = {1, 2, 3, 4};
    EXPECT_TRUE(WriteBinaryValue(key, u"AutoOn", stored, 4));
    EXPECT_EQ(ReadBinaryValue(key, u"AutoOn", handle, 4), 4);
    EXPECT_EQ(handle[3], 4);
    std::uint8_t small[2] = {7, 7};
    EXPECT_EQ(ReadBinaryValue(key, u"AutoOn", small, 2), -1);
    EXPECT_EQ(small[0], 7);
}
