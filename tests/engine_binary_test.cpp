// What the engine's and the tray program's binaries link: no window
// toolkit, which only the programs with dialogs of their own carry. Both are
// linked statically except in the sanitizer build: then they load no
// library at all when they start, and Qt, only shared on this system, cannot
// be in them.
#include <gtest/gtest.h>

#include "test_device.h"

namespace {

std::string Ldd(const std::string& binary) {
    std::string out, err;
    int status = RunShell("ldd " + ShellQuote(std::string(TRILUNE_BIN_DIR) + "/" + binary), &out, &err);
    out += err;
    EXPECT_TRUE(status == 0 || out.find("not a dynamic executable") != std::string::npos) << out;
    return out;
}

// The libraries ldd listed, or that the program is static: either shows
// that ldd looked at the program at all.
bool Listed(const std::string& libraries) {
    return libraries.find("libc.so") != std::string::npos ||
           libraries.find("not a dynamic executable") != std::string::npos;
}

}  // namespace

TEST(EngineBinary, LinksNoQt) {
    std::string engine = Ldd("TriluneAuto");
    EXPECT_TRUE(Listed(engine)) << engine;
    EXPECT_EQ(engine.find("libQt"), std::string::npos) << engine;
    // The same check sees Qt where it is linked.
    EXPECT_NE(Ldd("TriluneUiFixture").find("libQt6Widgets"), std::string::npos);
}

// The tray stays all day with windows, timers and an icon, and no dialog.
TEST(TrayBinary, LinksNoQt) {
    std::string tray = Ldd("TriluneTray");
    EXPECT_TRUE(Listed(tray)) << tray;
    EXPECT_EQ(tray.find("libQt"), std::string::npos) << tray;
}
