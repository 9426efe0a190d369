// Windowed runs without a person: message boxes shown as Qt dialogs (in the
// program itself, or through trilune-device for a program without Qt) and
// pressed by TRILUNE_MESSAGEBOX_PRESS as soon as they are shown; the answer
// reaches the program and the journal as a person's would. Dialogs shown as
// windows, driven by synthetic clicks and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

#include "device/message_boxes/message_box_answers.h"
#include "device/ui/dialog_window.h"
#include "device/message_boxes/qt_message_box.h"
#include "device/ui/window_table.h"
#include "device/ui/ui_ports.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/message_box.h"
#include "test_device.h"

using namespace platform;

namespace {

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.PlaceUiFixture());
    }
    // Returns the exit code of the run, which for a program started this way is the program's own:
    // the fixture's ask ends with the ID of the button, 6 for IDYES.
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

}  // namespace

// Each case runs twice on one device, first windowed and then headless, with the same answer
// queued both times; what is left in the queue tells which way the box was answered.
TEST_F(WindowedRun, APersonAnswersTheEnginesBoxesThroughTheTool) {
    struct Case {
        const char* name;
        std::function<void(TestDevice&)> setUp;
        std::string command;
        const char* text;
        const char* caption;
        long long flags;
    } cases[] = {
        {"about box", [](TestDevice&) {}, "version",
         "Trilune-Pro\nV3.00a (build 1.01)\n\nQuestions, ideas and news: join the Trilune-Pro user community.",
         "TriluneAuto", 64},
        {"SIM error", [](TestDevice& d) {
             d.WriteDefaultStore();  // again for the second run: the radio was switched on
             d.SetDword(HKEY_LOCAL_MACHINE, u"Software\\Trilune\\3", u"Flight Mode", 1);
             d.Raw().SetState("radio.state", "1");
             d.Cli({"sim", "pin", "86420"});
             d.Cli({"sim", "store-pin", "86420"});
             d.Cli({"fault", "set", "sim.lockstate"});
         }, "3", "SIM error 1!", "Trilune-Pro", 16},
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
        EXPECT_EQ(boxes[0].Text("text"), c.text) << boxes[0].fields;
        EXPECT_EQ(boxes[0].Text("caption"), c.caption) << boxes[0].fields;
        EXPECT_EQ(boxes[0].Number("flags"), c.flags) << boxes[0].fields;
        EXPECT_EQ(boxes[0].Number("owner"), 0) << boxes[0].fields;
        EXPECT_EQ(boxes[0].Text("answer"), "ok") << boxes[0].fields;
        EXPECT_EQ(boxes[0].program, "\\Windows\\TriluneAuto.exe");
        EXPECT_EQ(TakeQueuedAnswer(fresh.Raw()), "cancel") << c.name;
        EXPECT_EQ(err, "") << c.name;

        // The check above emptied the queue, so exactly one answer waits again. The journal is
        // kept, hence two entries after this run: one for the windowed box and one for the
        // headless.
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
        // The presses share one device and its journal grows with each run, so the last entry
        // belongs to this press.
        const JournalEntry& box = boxes.back();
        EXPECT_EQ(box.Text("text"), "Keep the changes?\nSt\u00e4ngt utan dem.") << box.fields;
        EXPECT_EQ(box.Text("caption"), "TriluneFixture") << box.fields;
        // 291 is 0x123: MB_YESNOCANCEL (3), MB_ICONQUESTION (0x20) and MB_DEFBUTTON2 (0x100).
        EXPECT_EQ(box.Number("flags"), 291) << box.fields;
        EXPECT_EQ(box.Number("owner"), 0) << box.fields;
        EXPECT_EQ(box.Text("answer"), c.name) << box.fields;
    }
    // Headless, the same box takes the queue's answer, else its default.
    ASSERT_TRUE(QueueAnswer(device.Raw(), "yes"));
    EXPECT_EQ(Run({"TriluneUiFixture.exe", "ask"}), IDYES);
    // The run before used up the only queued answer, so this one falls back to the second button,
    // No.
    EXPECT_EQ(Run({"TriluneUiFixture.exe", "ask"}), IDNO);
}

// A box that is closed rather than answered still has a result: cancel where the set has that
// button, ok for a lone OK button, and no for MB_YESNO. Enter gives the default button, the first
// unless an MB_DEFBUTTON flag moves it.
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
    // Calls the tool cannot make sense of end with 2: no text, an unknown option, a negative flags
    // value, an option without its value. The message is a single line.
    std::string err;
    EXPECT_EQ(device.Cli({"ui", "messagebox", "--caption", "x"}, nullptr, &err), 2);
    EXPECT_EQ(device.Cli({"ui", "messagebox", "--text", "x", "--colour", "red"}, nullptr, &err), 2);
    EXPECT_EQ(device.Cli({"ui", "messagebox", "--text", "x", "--flags", "-1"}, nullptr, &err), 2);
    EXPECT_EQ(device.Cli({"ui", "messagebox", "--text"}, nullptr, &err), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(WindowedRun, TheToolSavesTheBoxAsShown) {
    ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", "ok");
    std::string png = std::filesystem::path(device.Folder()).parent_path().string() + "/box.png";
    ASSERT_EQ(device.Cli({"ui", "messagebox", "--text", "Trilune-Pro\nV3.00a", "--caption", "TriluneAuto", "--flags",
                          "64", "--png", png}),
              0);
    // QImage loads the file at once, so the second run may write over the same path while the
    // first picture stays in memory for the comparison.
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
    // Takes the variables out of the child's environment only. QT_QPA_PLATFORM has to go along
    // with the two display variables, since QT_QPA_PLATFORM=offscreen by itself is enough for a
    // windowed run.
    const std::string bare = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ";
    std::string out, err;
    EXPECT_EQ(RunShell(bare + tool + " run --windowed TriluneAuto.exe version", &out, &err), 1);
    EXPECT_EQ(err, "trilune-device: no display for a windowed run (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n");
    EXPECT_EQ(RunShell(bare + tool + " ui messagebox --text x --caption y --flags 0", &out, &err), 1);
    EXPECT_NE(err.find("no display to show a message box on"), std::string::npos) << err;
    // A program told to run windowed where nothing can be shown answers as headless.
    ASSERT_TRUE(QueueAnswer(device.Raw(), "yes"));
    // Starts the program directly instead of through the tool, which would refuse as above; so the
    // program itself finds that no box can be shown and falls back to the queued yes.
    std::string fixture = "TRILUNE_DEVICE=" + ShellQuote(device.Folder()) + " TRILUNE_WINDOWED=1 " +
                          std::string(TRILUNE_BIN_DIR) + "/TriluneUiFixture ask";
    EXPECT_EQ(RunShell(bare + fixture, &out, &err), IDYES);
    EXPECT_NE(err.find("could not be shown; answered as headless"), std::string::npos) << err;
    EXPECT_EQ(device.Cli({"run", "--windowed"}, &out, &err), 2);
}

namespace {

// Dialogs run by RunWindowed live in the test's own process, so Qt's list of top-level widgets
// holds their windows. Hidden ones are passed over, as a widget can stay in that list after it was
// closed. Returns null when none is shown.
QWidget* DialogWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "TriluneDialogWindow" && widget->isVisible()) return widget;
    }
    return nullptr;
}

// Takes a point in the window's own coordinates, title bar included. sendEvent delivers at once,
// not through the event queue, so the window has handled both halves of the click when this
// returns and the caller can look at the result directly.
void ClickAt(QWidget* window, QPoint at) {
    QPointF global = window->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// Sends the press without a release. What an edit receives is the text, not the key code: the
// tests below type whole words with Key_A and a different letter each time.
void Key(QWidget* window, int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
}

// What the dialog procedure saw. The control values are filled in only when IDOK arrives, so a
// dialog ended in another way leaves the defaults, such as position -1; commands grow while the
// dialog runs.
struct Recorded {
    std::u16string combo, list, edit;
    UINT check = 0;
    int position = -1;
    std::vector<int> commands;  // other than IDOK
};

// Runs fixture dialog 100 in a window; `script` acts on the window once it
// is shown (told how much of its height is not the client area) and the
// dialog ends by what it does (else it is ended with -1).
INT_PTR RunWindowed(TestDevice& device, Recorded* recorded,
                    const std::function<void(QWidget*, DialogManager&, HWND, int clientTop)>& script,
                    bool withMenuBar = false) {
    DialogManager& manager = *CurrentUiPorts()->dialogs;
    manager.SetRunLoop(MakeWindowedLoop(device.Raw()));
    // Queued before the dialog is started, because DialogBoxIndirectParamW below does not return
    // until the dialog ends. The timer fires once the dialog's loop handles events, when the
    // locals it captured by reference are still alive.
    QTimer::singleShot(0, [&]() {
        HWND dialog = manager.TopDialog();
        QWidget* window = DialogWindowShown();
        EXPECT_NE(window, nullptr);
        // The client height taken from the window height leaves the bars: the title bar alone, or
        // title and menu bar together when withMenuBar is set.
        if (window) script(window, manager, dialog, window->height() - manager.GetClientRect(dialog).bottom);
        // The script may have ended the dialog by now. Ending it here otherwise keeps a script
        // that did too little from leaving the call below waiting for ever.
        if (!manager.HasEnded(dialog)) manager.EndDialog(dialog, -1);
    });
    ResourceBytes bytes;
    EXPECT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 100, kAnyLanguage, &bytes));
    return Dialogs().DialogBoxIndirectParamW(
        kNoModule, bytes, kNoWindow,
        [recorded, withMenuBar](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            DialogPort& d = Dialogs();
            if (message == WM_INITDIALOG) {
                Shell().SHInitDialog(dialog, SHIDIM_FLAGS, SHIDIF_DONEBUTTON);
                if (withMenuBar) {
                    HWND bar = Shell().SHCreateMenuBar(dialog, SHCMBF_HMENU, kNoModule, 147);
                    Shell().InsertButton(bar, 1, Shell().AddBitmap(bar, kNoModule, 151), 119, TBSTATE_ENABLED,
                                         TBSTYLE_BUTTON);
                }
                for (const char16_t* name : {u"Normal", u"Silent", u"Loud", u"Meeting"}) {
                    d.AddString(d.GetDlgItem(dialog, 1021), name);
                }
                for (const char16_t* item : {u"Off", u"On", u"Discoverable"}) d.AddString(d.GetDlgItem(dialog, 1030), item);
                d.SetRange(d.GetDlgItem(dialog, 1027), 0, 5);
            }
            if (message == WM_COMMAND && LowWord(wParam) != IDOK) recorded->commands.push_back(LowWord(wParam));
            if (message == WM_COMMAND && LowWord(wParam) == IDOK) {
                auto selected = [&](int id) {
                    HWND list = d.GetDlgItem(dialog, id);
                    return d.GetItemText(list, d.GetCurSel(list));
                };
                // The controls are read before EndDialog, while the dialog and its items still
                // exist.
                recorded->combo = selected(1021);
                recorded->list = selected(1030);
                recorded->edit = d.GetWindowTextW(d.GetDlgItem(dialog, 1002));
                recorded->check = d.GetCheck(d.GetDlgItem(dialog, 1007));
                recorded->position = d.GetPos(d.GetDlgItem(dialog, 1027));
                d.EndDialog(dialog, IDOK);
            }
            return message == WM_INITDIALOG || message == WM_COMMAND;
        },
        0);
}

}  // namespace

TEST(WindowedDialog, ClicksAndKeysActOnTheControlsAndTheWindowRepaints) {
    TestDevice device;
    device.Attach();
    Recorded recorded;
    QImage before, after;
    INT_PTR result = RunWindowed(device, &recorded, [&](QWidget* window, DialogManager& m, HWND dialog, int top) {
        // Control rectangles are relative to the client area, clicks to the whole window, so top
        // is added to each y: a control from 10 to 30 under a 24 high title bar is clicked at 24 +
        // 20 = 44.
        auto rect = [&](int id) { return m.Find(m.GetDlgItem(dialog, id))->rect; };
        auto centre = [&](int id) {
            RECT r = rect(id);
            return QPoint((r.left + r.right) / 2, top + (r.top + r.bottom) / 2);
        };
        RECT box = rect(1007);
        // Cut down to the 14 pixels at the left, where the mark is drawn, so a change elsewhere in
        // the window cannot make the two pictures differ.
        QRect checkBox(box.left, top + box.top, 14, box.bottom - box.top);
        before = window->grab().toImage().copy(checkBox);
        ClickAt(window, centre(1007));
        after = window->grab().toImage().copy(checkBox);
        // The closed combo's line; its template height is that of the open list.
        RECT combo = rect(1021);
        // Each click on the closed line moves the selection on by one, from none to index 0 and
        // then to 1.
        ClickAt(window, QPoint(combo.left + 5, top + combo.top + 5));  // the first item of the sorted combo: Loud
        ClickAt(window, QPoint(combo.left + 5, top + combo.top + 5));  // the next: Meeting
        RECT list = rect(1030);
        ClickAt(window, QPoint(list.left + 5, top + list.top + 3));   // Off
        ClickAt(window, QPoint(list.left + 5, top + list.top + 24));  // the second line: On
        RECT trackbar = rect(1027);
        ClickAt(window, QPoint(trackbar.right - 2, top + (trackbar.top + trackbar.bottom) / 2));
        // Must leave no trace: the expected actions go straight from the trackbar to the W typed
        // after the edit was clicked.
        Key(window, Qt::Key_W, "W");  // no edit has the focus yet
        ClickAt(window, centre(1002));
        for (const char* letter : {"W", "o", "r", "k"}) Key(window, Qt::Key_A, letter);
        Key(window, Qt::Key_Backspace, "");
        ClickAt(window, centre(1052));  // a label takes no clicks
        ClickAt(window, QPoint(window->width() - 20, top / 2));  // the Done button
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(recorded.check, BST_CHECKED);
    EXPECT_EQ(recorded.combo, u"Meeting");
    EXPECT_EQ(recorded.list, u"On");
    EXPECT_EQ(recorded.position, 5);
    EXPECT_EQ(recorded.edit, u"Wor");
    EXPECT_NE(before, after);  // the check mark drawn after the click

    std::vector<std::string> actions;
    for (const auto& entry : device.Journal("ui.action")) {
        EXPECT_EQ(entry.Names(), std::vector<std::string>{"action"}) << entry.fields;
        actions.push_back(entry.Text("action").value_or("none"));
    }
    std::vector<std::string> expected = {"click 1007",        "select 1021 index 0", "select 1021 index 1",
                                         "select 1030 index 0", "select 1030 index 1", "trackbar 1027 5",
                                         "text 1002 W",        "text 1002 Wo",        "text 1002 Wor",
                                         "text 1002 Work",     "text 1002 Wor",       "done"};
    EXPECT_EQ(actions, expected);
    auto shown = device.Journal("ui.dialog");
    ASSERT_EQ(shown.size(), 1u);
}

// A close through the window counts as a person's action: it gives IDCANCEL and one close entry in
// the journal, unlike the posted WM_CLOSE in the next test, which leaves none.
TEST(WindowedDialog, ClosingTheWindowClosesTheDialog) {
    TestDevice device;
    device.Attach();
    Recorded recorded;
    INT_PTR result = RunWindowed(device, &recorded, [](QWidget* window, DialogManager&, HWND, int) { window->close(); });
    EXPECT_EQ(result, IDCANCEL);
    auto actions = device.Journal("ui.action");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].Text("action"), "close");
    EXPECT_EQ(DialogWindowShown(), nullptr);
}

TEST_F(WindowedRun, AProgramsDialogStaysOpenForAPersonUntilItIsClosed) {
    // Queued actions are for headless dialogs: a windowed one leaves them.
    ASSERT_EQ(device.Cli({"ui", "click", "1007"}), 0);
    int exitCode = -1;
    // Run blocks until the program ends, so it gets a thread while the test plays the other side.
    // exitCode is read only after join, which makes the thread's write visible here.
    std::thread run([&]() { exitCode = Run({"--windowed", "TriluneUiFixture.exe"}); });
    WindowTable table(device.Raw());
    std::optional<WindowRow> window;
    // At most 500 tries 20 ms apart, about 10 seconds for the program to start and show its
    // window.
    for (int i = 0; i < 500 && !window; ++i) {
        window = table.Find("TriluneFixture", "");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(window.has_value());
    // Still open a while later: nobody has clicked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(table.Find("TriluneFixture", "").has_value());
    EXPECT_TRUE(table.Post(window->handle, WM_CLOSE, 0, 0));
    run.join();
    EXPECT_EQ(exitCode, 1);  // cancelled by the close
    EXPECT_EQ(device.Journal("ui.dialog").size(), 1u);
    EXPECT_TRUE(device.Journal("ui.action").empty());
    EXPECT_TRUE(device.Journal("ui.close").empty());
    std::string queued;
    ASSERT_EQ(device.Cli({"ui", "list"}, &queued), 0);
    EXPECT_EQ(queued, "click 1007\n");
}

TEST(WindowedMessageBox, ABoxClosedByAPersonLeavesTheNextOneWaiting) {
    // The process runs no main event loop: a closed last window must not
    // end the loops of the boxes and dialogs that follow.
    {
        ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", "close");
        EXPECT_EQ(ShowQtMessageBox(u"First", u"TriluneFixture", MB_OKCANCEL), IDCANCEL);
    }
    ScopedEnv press("TRILUNE_MESSAGEBOX_PRESS", "yes");
    EXPECT_EQ(ShowQtMessageBox(u"Second", u"TriluneFixture", MB_YESNO), IDYES);
}

namespace {

// Searches depth first and compares the whole text. A submenu's own title is compared before its
// items are searched, and the first match wins; null means no menu at any level has it.
QAction* FindAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
        if (action->menu()) {
            if (QAction* found = FindAction(action->menu(), text)) return found;
        }
    }
    return nullptr;
}

// Clicks `at`, which drops a menu down, and picks `item` of it (or of a submenu).
void PickFromMenu(QWidget* window, QPoint at, const QString& item) {
    // Queued before the click, since the click does not return while the menu is open: the timer
    // fires inside the menu's own event loop. The item is captured by copy, so the callback does
    // not depend on the caller's string.
    QTimer::singleShot(0, [item]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu) return;
        if (QAction* action = FindAction(menu, item)) action->trigger();
        else ADD_FAILURE() << "no menu item " << item.toStdString();
        // Closes the menu even when the item was not found, so that the click below can return.
        menu->close();
    });
    ClickAt(window, at);
}

}  // namespace

TEST(WindowedDialog, TheMenuBarsMenusAndImageButtonsSendTheirCommands) {
    TestDevice device;
    device.Attach();
    Recorded recorded;
    INT_PTR result = RunWindowed(
        device, &recorded,
        [&](QWidget* window, DialogManager&, HWND, int bars) {
            // Above and below the client area: the title bar and the menu bar, as high as each other.
            int bar = bars / 2, barMiddle = window->height() - bar / 2;
            // The x of 8 falls on the menu at the bar's left end. With bars of 52 in all, each is
            // 26 high, and barMiddle lies 13 above the window's bottom edge.
            PickFromMenu(window, QPoint(8, barMiddle), "Help");
            PickFromMenu(window, QPoint(8, barMiddle), "Change Name");
            // The image button: bitmap 151, red in the middle.
            QImage picture = window->grab().toImage();
            // Finds the button by its colour instead of a fixed position: the scan goes right
            // along the middle of the bar to the first pure red pixel, with the mask dropping the
            // alpha byte. Without one, x ends at the width and the assertion stops the script.
            int x = 0;
            while (x < picture.width() && (picture.pixel(x, barMiddle) & 0xFFFFFF) != 0xFF0000u) ++x;
            ASSERT_LT(x, picture.width());
            ClickAt(window, QPoint(x, barMiddle));
            ClickAt(window, QPoint(window->width() - 20, bar / 2));
        },
        true);
    EXPECT_EQ(result, IDOK);
    // IDOK is not recorded among the commands, while the journal counts the Done click as well:
    // three commands here, four actions there.
    EXPECT_EQ(recorded.commands, (std::vector<int>{40043, 1037, 119}));
    auto actions = device.Journal("ui.action");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].Text("action"), "command 40043");
    EXPECT_EQ(actions[2].Text("action"), "command 119");
}

// Does without RunWindowed, which is tied to dialog 100 and its procedure; dialog 111 runs with a
// procedure that handles nothing.
TEST(WindowedDialog, APinTypedIntoAMaskedEditStaysOutOfTheJournal) {
    TestDevice device;
    device.Attach();
    DialogManager& manager = *CurrentUiPorts()->dialogs;
    manager.SetRunLoop(MakeWindowedLoop(device.Raw()));
    std::u16string typed;
    QTimer::singleShot(0, [&]() {
        HWND dialog = manager.TopDialog();
        QWidget* window = DialogWindowShown();
        // Ends the dialog before leaving, as the call that runs it would not return otherwise.
        if (!window) {
            ADD_FAILURE() << "no dialog window";
            manager.EndDialog(dialog, -1);
            return;
        }
        int top = window->height() - manager.GetClientRect(dialog).bottom;
        RECT edit = manager.Find(manager.GetDlgItem(dialog, 1068))->rect;
        ClickAt(window, QPoint(edit.left + 4, top + edit.top + 4));
        for (const char* key : {"8", "6", "x", "4"}) Key(window, Qt::Key_A, key);  // digits only
        typed = manager.GetWindowTextW(manager.GetDlgItem(dialog, 1068));
        window->close();
    });
    ResourceBytes bytes;
    ASSERT_TRUE(Resources().LoadResource(kNoModule, RT_DIALOG, 111, kAnyLanguage, &bytes));
    Dialogs().DialogBoxIndirectParamW(kNoModule, bytes, kNoWindow, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; },
                                      0);
    EXPECT_EQ(typed, u"864");
    bool maskedText = false;
    for (const auto& entry : device.Journal("ui.action")) {
        // The typed text is 86 after the second digit and 864 at the end, so finding 86 in an
        // entry would mean that the PIN had been written down.
        EXPECT_EQ(entry.fields.find("86"), std::string::npos) << entry.fields;
        // The typing itself must still be journaled, with stars in place of the digits.
        maskedText = maskedText || entry.Text("action") == "text 1068 ***";
    }
    EXPECT_TRUE(maskedText);
}
