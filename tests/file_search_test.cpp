// Searching the device's folders by pattern, as the ring tone and skin
// lists are built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/wstring.h"
#include "device/files/device_files.h"
#include "platform/file_search.h"
#include "test_device.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct Found {
    std::vector<std::string> names;
    LONG error = kErrorSuccess;  // why the search found nothing
};

// Every match of the pattern, the search closed after it.
Found Search(const std::u16string& pattern) {
    Found found;
    WIN32_FIND_DATAW data;
    HANDLE search = FileSearch().FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        found.error = FileSearch().GetLastError();
        return found;
    }
    do found.names.push_back(ToUtf8(data.cFileName));
    while (FileSearch().FindNextFileW(search, &data));
    EXPECT_EQ(FileSearch().GetLastError(), kErrorNoMoreFiles);
    EXPECT_TRUE(FileSearch().FindClose(search));
    return found;
}

void WriteBytes(const std::string& path, std::size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(count, 'x');
}

class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        tones_ = *MakeDeviceFilePath(device_.Raw(), u"\\My Documents\\Tones\\x");
        tones_ = fs::path(tones_).parent_path().string();
        for (const char* name : {"Alpha.wav", "beta.WAV", "Gamma.mp3", "Delta.wav.bak", "Ring1", "Ring12.wma",
                                 "\xC3\x84-T\xC3\xB6ne.mid"}) {
            WriteBytes(tones_ + "/" + name, 10);
        }
        WriteBytes(tones_ + "/Alpha.wav", 1234);
        fs::create_directory(tones_ + "/Sub.wav");
        // Outside the device: reachable only through links from inside it.
        outside_ = fs::path(device_.Folder()).parent_path().string() + "/outside";
        fs::create_directory(outside_);
        WriteBytes(outside_ + "/secret.wav", 5);
        fs::create_directory_symlink(outside_, tones_ + "/Out");
        fs::create_symlink(outside_ + "/secret.wav", tones_ + "/Leak.wav");
        device_.Attach();
    }

    TestDevice device_;
    std::string tones_, outside_;
};

TEST_F(FileSearchTest, PatternsMatchAsOnThePhone) {
    const std::vector<std::string> everything = {"Alpha.wav", "beta.WAV", "Delta.wav.bak", "Gamma.mp3", "Ring1",
                                                 "Ring12.wma", "Sub.wav", "\xC3\x84-T\xC3\xB6ne.mid"};
    struct Case {
        std::u16string pattern;
        std::vector<std::string> names;  // in the order the search gives them
        LONG error;
    };
    const Case cases[] = {
        {u"\\My Documents\\Tones\\*.wav", {"Alpha.wav", "beta.WAV", "Sub.wav"}, 0},
        {u"\\my documents\\TONES\\*.WAV", {"Alpha.wav", "beta.WAV", "Sub.wav"}, 0},
        {u"/My Documents/Tones/*.wav", {"Alpha.wav", "beta.WAV", "Sub.wav"}, 0},
        {u"\\My Documents\\Tones\\*.wav*", {"Alpha.wav", "beta.WAV", "Delta.wav.bak", "Sub.wav"}, 0},
        {u"\\My Documents\\Tones\\*", everything, 0},
        {u"\\My Documents\\Tones\\*.*", everything, 0},
        {u"\\My Documents\\Tones\\Ring?.*", {"Ring1"}, 0},
        {u"\\My Documents\\Tones\\Ring??.wma", {"Ring12.wma"}, 0},
        {u"\\My Documents\\Tones\\r*1*", {"Ring1", "Ring12.wma"}, 0},
        {u"\\My Documents\\Tones\\?????.wav", {"Alpha.wav"}, 0},
        {u"\\My Documents\\Tones\\\u00e4-t\u00d6NE.MID", {"\xC3\x84-T\xC3\xB6ne.mid"}, 0},
        {u"\\My Documents\\Tones\\ALPHA.wav", {"Alpha.wav"}, 0},
        {u"\\My Documents\\Tones", {"Tones"}, 0},
        {u"\\My Documents\\Tones\\*.ogg", {}, kErrorFileNotFound},
        {u"\\My Documents\\Tones\\Ring?", {"Ring1"}, 0},
        {u"\\My Documents\\Tones\\Ring", {}, kErrorFileNotFound},
        {u"\\My Documents\\Missing\\*.wav", {}, kErrorPathNotFound},
        {u"\\My Documents\\Tones\\Alpha.wav\\*", {}, kErrorPathNotFound},
        {u"\\My Documents\\Tones\\", {}, kErrorInvalidName},
        {u"", {}, kErrorInvalidName},
        {u"\\My Documents\\*\\*.wav", {}, kErrorInvalidName},
        {u"\\My Documents\\Tones\\a<b", {}, kErrorInvalidName},
        {u"\\My Documents\\Tones\\a|b", {}, kErrorInvalidName},
        // The device's file system is all a pattern reaches.
        {u"\\My Documents\\Tones\\..\\..\\..\\*", {}, kErrorInvalidName},
        {u"\\..\\*", {}, kErrorInvalidName},
        {u"\\My Documents\\Tones\\..", {}, kErrorInvalidName},
        {u"\\My Documents\\.\\Tones\\*", {}, kErrorInvalidName},
        {u"/etc/*", {}, kErrorPathNotFound},
        {u"\\My Documents\\Tones\\Out\\*.wav", {}, kErrorPathNotFound},
        {u"\\My Documents\\Tones\\Leak.wav", {}, kErrorFileNotFound},
    };
    for (const Case& c : cases) {
        Found found = Search(c.pattern);
        EXPECT_EQ(found.names, c.names) << ToUtf8(c.pattern);
        EXPECT_EQ(found.error, c.error) << ToUtf8(c.pattern);
    }
}

TEST_F(FileSearchTest, EntriesTellNameAttributesAndSize) {
    fs::permissions(tones_ + "/Gamma.mp3", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Past 4 GB the size needs its high half (a sparse file, nothing written).
    fs::resize_file(fs::path(tones_) / "Ring1", (std::uintmax_t{5} << 32) + 7);
    struct Case {
        std::u16string pattern;
        DWORD attributes, high, low;
    };
    const Case cases[] = {
        {u"\\My Documents\\Tones\\alpha.WAV", FILE_ATTRIBUTE_ARCHIVE, 0, 1234},
        {u"\\My Documents\\Tones\\Gamma.mp3", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0, 10},
        {u"\\My Documents\\Tones\\Sub.*", FILE_ATTRIBUTE_DIRECTORY, 0, 0},
        {u"\\My Documents\\Tones\\Ring1", FILE_ATTRIBUTE_ARCHIVE, 5, 7},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAW data;
        HANDLE search = FileSearch().FindFirstFileW(c.pattern, &data);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << ToUtf8(c.pattern);
        EXPECT_EQ(data.dwFileAttributes, c.attributes) << ToUtf8(c.pattern);
        EXPECT_EQ(data.nFileSizeHigh, c.high) << ToUtf8(c.pattern);
        EXPECT_EQ(data.nFileSizeLow, c.low) << ToUtf8(c.pattern);
        EXPECT_TRUE(FileSearch().FindClose(search));
    }
}

TEST_F(FileSearchTest, SearchesRunSideBySideAndEndOnce) {
    WIN32_FIND_DATAW wav, mid;
    HANDLE first = FileSearch().FindFirstFileW(u"\\My Documents\\Tones\\*.wav", &wav);
    HANDLE second = FileSearch().FindFirstFileW(u"\\Windows\\*.wav", &mid);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_NE(first, second);
    // Files made while a search runs are not in it.
    WriteBytes(tones_ + "/Added.wav", 1);
    ASSERT_TRUE(FileSearch().FindNextFileW(first, &wav));
    EXPECT_EQ(ToUtf8(wav.cFileName), "beta.WAV");
    EXPECT_TRUE(FileSearch().FindClose(first));
    EXPECT_FALSE(FileSearch().FindNextFileW(first, &wav));
    EXPECT_EQ(FileSearch().GetLastError(), kErrorInvalidHandle);
    EXPECT_FALSE(FileSearch().FindClose(first));
    EXPECT_EQ(FileSearch().GetLastError(), kErrorInvalidHandle);
    // The other search goes on through the phone's own sounds.
    ASSERT_TRUE(FileSearch().FindNextFileW(second, &mid));
    EXPECT_EQ(ToUtf8(mid.cFileName), "Alarm2.wav");
    EXPECT_TRUE(FileSearch().FindClose(second));
    EXPECT_FALSE(FileSearch().FindClose(INVALID_HANDLE_VALUE));
}

TEST(FileSearchWithoutDevice, FindsNoFolder) {
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FileSearch().FindFirstFileW(u"\\Windows\\*.wav", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileSearch().GetLastError(), kErrorPathNotFound);
}

}  // namespace
