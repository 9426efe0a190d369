// The settings program's help, end to end: ShowHelp asks the shell to
// start the help viewer, which opens the installed help at the place asked.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/help.h"
#include "device/processes/device_processes.h"
#include "test_device.h"

namespace {

TEST(ShowHelp, OpensTheInstalledHelpAtEachPlace) {
    TestDevice device;
    device.Attach(u"\\Windows\\TriluneOptions.exe");
    for (const char16_t* anchor : kHelpAnchors) ShowHelp(platform::kNoWindow, anchor);
    ShowHelp(platform::kNoWindow, u"NotInTheHelp");
    ASSERT_TRUE(SettlePrograms(device.Raw(), 10000));

    auto executes = device.Journal("shell.execute");
    auto opened = device.Journal("help.open");
    const std::size_t count = std::size(kHelpAnchors) + 1;
    ASSERT_EQ(executes.size(), count);
    ASSERT_EQ(opened.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string anchor = i < std::size(kHelpAnchors) ? ToUtf8(kHelpAnchors[i]) : "NotInTheHelp";
        EXPECT_EQ(executes[i].program, "\\Windows\\TriluneOptions.exe") << executes[i].fields;
        EXPECT_EQ(executes[i].Text("file"), "peghelp.exe") << executes[i].fields;
        EXPECT_EQ(executes[i].Text("parameters"), "file:Trilune-Pro.htm#" + anchor) << executes[i].fields;
        // The viewers run side by side: match each by its anchor.
        auto viewer = std::find_if(opened.begin(), opened.end(),
                                   [&](const JournalEntry& entry) { return entry.Text("anchor") == anchor; });
        ASSERT_NE(viewer, opened.end()) << anchor;
        EXPECT_EQ(viewer->program, "\\Windows\\peghelp.exe") << viewer->fields;
        EXPECT_EQ(viewer->Text("file"), "\\Windows\\Trilune-Pro.htm") << viewer->fields;
        EXPECT_EQ(viewer->Text("result"), "shown") << viewer->fields;
        EXPECT_EQ(viewer->Flag("anchorFound"), anchor != "NotInTheHelp") << viewer->fields;
    }
}

}  // namespace
