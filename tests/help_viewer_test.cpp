// The help viewer of the device and the product's help file: peghelp.exe
// runs as the platform starts it, and the help holds every place the
// settings program opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/help.h"
#include "device/files/device_files.h"
#include "device/help/help_viewer.h"
#include "test_device.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpViewer, ReadsFileAndAnchorFromItsCommandLine) {
    struct Case {
        std::u16string line;
        std::optional<std::u16string> file;
        std::u16string anchor;
    };
    const Case cases[] = {
        {u"file:Trilune-Pro.htm#Main_Contents", u"\\Windows\\Trilune-Pro.htm", u"Main_Contents"},
        {u"Trilune-Pro.htm#BasicSetupOptions", u"\\Windows\\Trilune-Pro.htm", u"BasicSetupOptions"},
        {u"file:Trilune-Pro.htm", u"\\Windows\\Trilune-Pro.htm", u""},
        {u"file:Trilune-Pro.htm#", u"\\Windows\\Trilune-Pro.htm", u""},
        {u"file:\\Storage Card\\Help.htm#a#b", u"\\Storage Card\\Help.htm", u"a#b"},
        {u"  file:Trilune-Pro.htm#x  ", u"\\Windows\\Trilune-Pro.htm", u"x"},
        {u"", std::nullopt, u""},
        {u"file:", std::nullopt, u""},
        {u"file:#Main_Contents", std::nullopt, u""},
    };
    for (const Case& c : cases) {
        auto request = ParseHelpCommandLine(c.line);
        ASSERT_EQ(request.has_value(), c.file.has_value()) << ToUtf8(c.line);
        if (!request) continue;
        EXPECT_EQ(request->file, *c.file) << ToUtf8(c.line);
        EXPECT_EQ(request->anchor, c.anchor) << ToUtf8(c.line);
    }
}

TEST(HelpViewer, FindsAnchorsInTagsOnly) {
    const std::string page =
        "<html><body name=\"top\"><h2><a name=\"First\"></a>One</h2>"
        "<p ID='second' class=\"x\">name=\"NotATag\"</p><div data-id=\"NotAnAnchor\"></div>"
        "<a href=\"#First\">link</a><A NAME = \"Third\">";
    EXPECT_EQ(HtmlAnchors(page), (std::vector<std::string>{"top", "First", "second", "Third"}));
    EXPECT_TRUE(HtmlAnchors("<a name=\"open").empty());
}

// Each run as the shell would start it: the file and the anchor journaled,
// with whether the file holds that anchor.
TEST(HelpViewer, JournalsEveryRequest) {
    TestDevice device;
    ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Storage Card\\Notes.htm", "not a help page"));
    struct Case {
        std::string line;
        int exitCode;
        std::string file, anchor;
        bool anchorFound;
        std::string result;
    };
    const Case cases[] = {
        {"file:Trilune-Pro.htm#Main_Contents", 0, "\\Windows\\Trilune-Pro.htm", "Main_Contents", true, "shown"},
        {"file:trilune-pro.HTM#AdvancedSetupOptionsSIMPIN", 0, "\\Windows\\trilune-pro.HTM",
         "AdvancedSetupOptionsSIMPIN", true, "shown"},
        {"file:Trilune-Pro.htm#NoSuchPlace", 0, "\\Windows\\Trilune-Pro.htm", "NoSuchPlace", false, "shown"},
        {"file:Trilune-Pro.htm#main_contents", 0, "\\Windows\\Trilune-Pro.htm", "main_contents", false, "shown"},
        {"file:Trilune-Pro.htm", 0, "\\Windows\\Trilune-Pro.htm", "", false, "shown"},
        {"file:\\Storage Card\\Notes.htm#x", 0, "\\Storage Card\\Notes.htm", "x", false, "shown"},
        {"file:Missing.htm#Main_Contents", 1, "\\Windows\\Missing.htm", "Main_Contents", false, "missing file"},
        {"file:\\..\\..\\registry.db#x", 1, "\\..\\..\\registry.db", "x", false, "missing file"},
        {"", 1, "", "", false, "no file"},
    };
    for (const Case& c : cases) {
        std::size_t before = device.Journal("help.open").size();
        EXPECT_EQ(device.Run("peghelp.exe", c.line), c.exitCode) << c.line;
        auto opened = device.Journal("help.open");
        ASSERT_EQ(opened.size(), before + 1) << c.line;
        const JournalEntry& entry = opened.back();
        EXPECT_EQ(entry.program, "\\Windows\\peghelp.exe") << entry.fields;
        EXPECT_EQ(entry.Text("file"), c.file) << entry.fields;
        EXPECT_EQ(entry.Text("anchor"), c.anchor) << entry.fields;
        EXPECT_EQ(entry.Flag("anchorFound"), c.anchorFound) << entry.fields;
        EXPECT_EQ(entry.Text("result"), c.result) << entry.fields;
    }
}

// The help the device installs holds every place the programs open.
TEST(HelpFile, HoldsEveryAnchorTheProgramsOpen) {
    TestDevice device;
    auto installed = FindDeviceFile(device.Raw(), u"\\Windows\\" + std::u16string(kHelpFile));
    ASSERT_TRUE(installed);
    std::vector<std::string> anchors = HtmlAnchors(ReadText(*installed));
    for (const char16_t* anchor : kHelpAnchors) {
        EXPECT_EQ(std::count(anchors.begin(), anchors.end(), ToUtf8(anchor)), 1) << ToUtf8(anchor);
    }
    // Links inside the help lead to places it has.
    std::string page = ReadText(*installed);
    for (std::size_t at = page.find("href=\"#"); at != std::string::npos; at = page.find("href=\"#", at + 1)) {
        std::size_t start = at + 7;
        std::string target = page.substr(start, page.find('"', start) - start);
        EXPECT_NE(std::find(anchors.begin(), anchors.end(), target), anchors.end()) << target;
    }
}

}  // namespace
