// What the engine's and the tray program's binaries link: no window
// toolkit, which only the programs with dialogs of their own carry.
#include <gtest/gtest.h>

#include "test_device.h"

namespace {

std::string Ldd(const std::string& binary) {
    std::string out;
    EXPECT_EQ(RunShell("ldd " + ShellQuote(std::string(TRILUNE_BIN_DIR) + "/" + binary), &out, nullptr), 0);
    return out;
}

}  // namespace

TEST(EngineBinary, LinksNoQt) {
    std::string engine = Ldd("TriluneAuto");
    // SQLite may be linked in; the C library is always loaded, which shows
    // that ldd listed the engine's libraries at all.
    EXPECT_NE(engine.find("libc.so"), std::string::npos) << engine;
    EXPECT_EQ(engine.find("libQt"), std::string::npos) << engine;
    // The same check sees Qt where it is linked.
    EXPECT_NE(Ldd("TriluneUiFixture").find("libQt6Widgets"), std::string::npos);
}

// The tray stays all day with windows, timers and an icon, and no dialog.
TEST(TrayBinary, LinksNoQt) {
    std::string tray = Ldd("TriluneTray");
    EXPECT_NE(tray.find("libc.so"), std::string::npos) << tray;
    EXPECT_EQ(tray.find("libQt"), std::string::npos) << tray;
}
