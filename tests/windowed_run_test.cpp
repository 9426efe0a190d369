// Windowed runs without a person: message boxes shown as Qt dialogs (in the
// program itself, or through trilune-device for a program without Qt) and
// pressed by TRILUNE_MESSAGEBOX_PRESS as soon as they are shown; the answer
// reaches the program and the journal as a person's would.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "device/device_files.h"
#include "device/message_box_answers.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

// Sets an environment variable for one scope; the programs started inherit it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteProgramStub(device.Raw(), u"\\Windows\\TriluneUiFixture.exe",
                                     std::string(TRILUNE_BIN_DIR) + "/TriluneUiFixture"));
    }
    int Run(const std::vector<std::string>& args, std::string* err = nullptr) {
        std::vector<std::string> all = {"run"};
        all.insert(all.end(), args.begin(), args.end());
        return device.Cli(all, nullptr, err);
    }
    std::size_t QueuedAnswers() {
        std::size_t n = 0;
        while (!TakeQueuedAnswer(device.Raw()).empty()) ++n;
        return n;
    }

    TestDevice device;
};

std::string Ldd(const std::string& binary) {
    std::string out;
    EXPECT_EQ(RunShell("ldd " + ShellQuote(std::string(TRILUNE_BIN_DIR) + "/" + binary), &out, nullptr), 0);
    return out;
}

}  // namespace

TEST_F(WindowedRun, APersonAnswersTheEnginesBoxesThroughTheTool) {
    struct Case {
        const char* name;
        std::function<void(TestDevice&)> setUp;
        std::string command;
        const char* journaled;
    } cases[] = {
        {"about box", [](TestDevice&) {}, "version",
         "\"text\":\"Trilune-Pro\\nV3.00a (build 1.01)\\n\\nQuestions, ideas and news: join the Trilune-Pro user "
         "community.\",\"caption\":\"TriluneAuto\",\"flags\":64,\"owner\":0,\"answer\":\"ok\""},
        {"SIM error", [](TestDevice& d) {
             d.WriteDefaultStore();  // again for the second run: the radio was switched on
             d.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Flight Mode", 1);
             d.Raw().SetState("radio.state", "1");
             d.Cli({"sim", "pin", "86420"});
             d.Cli({"sim", "store-pin", "86420"});
             d.Cli({"fault", "set", "sim.lockstate"});
         }, "3", "\"text\":\"SIM error 1!\",\"caption\":\"Trilune-Pro\",\"flags\":16,\"owner\":0,\"answer\":\"ok\""},
    };
    ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", "ok");
    for (const Case& c : cases) {
        TestDevice fresh;
        c.setUp(fresh);
        // An answer waiting in the queue is for headless boxes: a windowed
        // box leaves it there, a headless one takes it.
        ASSERT_TRUE(QueueAnswer(fresh.Raw(), "cancel"));
        std::string err;
        ASSERT_EQ(fresh.Cli({"run", "--windowed", "TriluneAuto.exe", c.command}, nullptr, &err), 0) << err;
        auto boxes = fresh.Journal("messagebox");
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(boxes[0].Has(c.journaled)) << boxes[0].fields;
        EXPECT_EQ(boxes[0].program, "\\Windows\\TriluneAuto.exe");
        EXPECT_EQ(TakeQueuedAnswer(fresh.Raw()), "cancel") << c.name;
        EXPECT_EQ(err, "") << c.name;

        c.setUp(fresh);
        ASSERT_TRUE(QueueAnswer(fresh.Raw(), "cancel"));
        ASSERT_EQ(fresh.Cli({"run", "TriluneAuto.exe", c.command}), 0);
        EXPECT_EQ(TakeQueuedAnswer(fresh.Raw()), "") << c.name;
        EXPECT_EQ(fresh.Journal("messagebox").size(), 2u) << c.name;
    }
}

TEST_F(WindowedRun, AProgramWithQtShowsItsOwnBoxAndGetsTheButtonPressed) {
    struct Case {
        const char* press;
        int answer;
        const char* name;
    } cases[] = {{"yes", IDYES, "yes"}, {"no", IDNO, "no"}, {"cancel", IDCANCEL, "cancel"},
                 {"enter", IDNO, "no"},  // MB_DEFBUTTON2
                 {"close", IDCANCEL, "cancel"}};
    for (const Case& c : cases) {
        ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", c.press);
        EXPECT_EQ(Run({"--windowed", "TriluneUiFixture.exe", "ask"}), c.answer) << c.press;
        auto boxes = device.Journal("messagebox");
        ASSERT_FALSE(boxes.empty());
        EXPECT_TRUE(boxes.back().Has("\"text\":\"Keep the changes?\\nSt\u00e4ngt utan dem.\",\"caption\":"
                                     "\"TriluneFixture\",\"flags\":291,\"owner\":0,\"answer\":\"" +
                                     std::string(c.name) + "\""))
            << boxes.back().fields;
    }
    // Headless, the same box takes the queue's answer, else its default.
    ASSERT_TRUE(QueueAnswer(device.Raw(), "yes"));
    EXPECT_EQ(Run({"TriluneUiFixture.exe", "ask"}), IDYES);
    EXPECT_EQ(Run({"TriluneUiFixture.exe", "ask"}), IDNO);
}

TEST_F(WindowedRun, TheToolShowsEveryButtonSetAndPrintsTheAnswer) {
    struct Case {
        DWORD flags;
        const char* press;
        const char* printed;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, "ok", "ok\n"},
        {MB_OK, "no", "ok\n"},  // not a button of the box: closed
        {MB_OKCANCEL | MB_ICONEXCLAMATION, "close", "cancel\n"},
        {MB_OKCANCEL | MB_DEFBUTTON2, "enter", "cancel\n"},
        {MB_YESNO | MB_ICONSTOP, "yes", "yes\n"},
        {MB_YESNO, "close", "no\n"},
        {MB_YESNO | MB_DEFBUTTON2, "enter", "no\n"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "enter", "cancel\n"},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "enter", "yes\n"},
    };
    for (const Case& c : cases) {
        ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", c.press);
        std::string out, err;
        EXPECT_EQ(device.Cli({"ui", "messagebox", "--text", "Line one\nline two", "--caption", "Trilune-Pro", "--flags",
                              std::to_string(c.flags)},
                             &out, &err),
                  0)
            << err;
        EXPECT_EQ(out, c.printed) << c.flags << " " << c.press;
    }
}

TEST_F(WindowedRun, TheToolSavesTheBoxAsShown) {
    ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", "ok");
    std::string png = std::filesystem::path(device.Folder()).parent_path().string() + "/box.png";
    ASSERT_EQ(device.Cli({"ui", "messagebox", "--text", "Trilune-Pro\nV3.00a", "--caption", "TriluneAuto", "--flags",
                          "64", "--png", png}),
              0);
    QImage one(QString::fromStdString(png));
    ASSERT_FALSE(one.isNull());
    ASSERT_EQ(device.Cli({"ui", "messagebox", "--text", "Trilune-Pro", "--caption", "TriluneAuto", "--flags", "64",
                          "--png", png}),
              0);
    QImage two(QString::fromStdString(png));
    // The second line makes the box taller.
    EXPECT_GT(one.height(), two.height());
    EXPECT_GT(one.width(), 100);
}

TEST_F(WindowedRun, WithoutADisplayNothingHangs) {
    const std::string tool = std::string(TRILUNE_BIN_DIR) + "/trilune-device --device " + ShellQuote(device.Folder());
    const std::string bare = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ";
    std::string out, err;
    EXPECT_EQ(RunShell(bare + tool + " run --windowed TriluneAuto.exe version", &out, &err), 1);
    EXPECT_EQ(err, "trilune-device: no display for a windowed run (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n");
    EXPECT_EQ(RunShell(bare + tool + " ui messagebox --text x --caption y --flags 0", &out, &err), 1);
    EXPECT_NE(err.find("no display to show a message box on"), std::string::npos) << err;
    // A program told to run windowed where nothing can be shown answers as headless.
    ASSERT_TRUE(QueueAnswer(device.Raw(), "yes"));
    std::string fixture = "TRILUNE_DEVICE=" + ShellQuote(device.Folder()) + " TRILUNE_WINDOWED=1 " +
                          std::string(TRILUNE_BIN_DIR) + "/TriluneUiFixture ask";
    EXPECT_EQ(RunShell(bare + fixture, &out, &err), IDYES);
    EXPECT_NE(err.find("could not be shown; answered as headless"), std::string::npos) << err;
    EXPECT_EQ(device.Cli({"run", "--windowed"}, &out, &err), 2);
}

TEST(EngineBinary, LinksNoQt) {
    std::string engine = Ldd("TriluneAuto");
    EXPECT_NE(engine.find("libsqlite3"), std::string::npos) << engine;
    EXPECT_EQ(engine.find("libQt"), std::string::npos) << engine;
    // The same check sees Qt where it is linked.
    EXPECT_NE(Ldd("TriluneUiFixture").find("libQt6Widgets"), std::string::npos);
}
