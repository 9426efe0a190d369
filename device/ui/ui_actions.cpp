#include "device/ui/ui_actions.h"

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <thread>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/power/backlight.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/ui_ports.h"
#include "platform/dialog_styles.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

// The queue lives in registry.db beside the message-box answers; made on
// first use so that devices made before it know it too. Text queued for a
// masked edit may be a PIN, so whatever this connection deletes is
// overwritten in the database file (secure_delete).
void EnsureTable(Device& device) {
    Exec(device.Db(), "CREATE TABLE IF NOT EXISTS ui_actions(seq INTEGER PRIMARY KEY AUTOINCREMENT, words TEXT NOT NULL)");
    Exec(device.Db(), "PRAGMA secure_delete=ON");
}

constexpr char kSeparator = '\x1f';

std::string Join(const UiAction& action) {
    std::string text;
    for (std::size_t i = 0; i < action.size(); ++i) text += (i ? std::string(1, kSeparator) : "") + action[i];
    return text;
}

UiAction Split(const std::string& text) {
    UiAction words;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(kSeparator, start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return words;
        start = end + 1;
    }
}

bool ParseInt(const std::string& text, int* value) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end || v < -2147483647L || v > 2147483647L) return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseId(const std::string& text, int* id) { return ParseInt(text, id) && *id >= 0 && *id <= 0xFFFF; }

bool ParseTime(const std::string& text, int* hour, int* minute) {
    char tail = 0;
    return std::sscanf(text.c_str(), "%d:%d%c", hour, minute, &tail) == 2 && *hour >= 0 && *hour < 24 &&
           *minute >= 0 && *minute < 60;
}

// What the word after an action's verb names.
enum class Operand {
    None,          // the verb stands alone
    Control,       // a control of the dialog on top
    Command,       // a command number of the menu bar
    File,          // a file the action writes
    Milliseconds,  // a time to wait
};

// Every action: its verb, how many words it has (the verb included) and
// what its second word names.
struct Verb {
    const char* name;
    std::size_t words;
    Operand operand;
};
constexpr Verb kVerbs[] = {
    {"click", 2, Operand::Control},   {"check", 2, Operand::Control}, {"uncheck", 2, Operand::Control},
    {"select", 4, Operand::Control},  {"text", 3, Operand::Control},  {"trackbar", 3, Operand::Control},
    {"time", 3, Operand::Control},    {"size", 1, Operand::None},     {"rotate", 1, Operand::None},
    {"snap", 2, Operand::File},       {"dump", 2, Operand::File},     {"close", 1, Operand::None},
    {"command", 2, Operand::Command}, {"done", 1, Operand::None},     {"wait", 2, Operand::Milliseconds}};

const Verb* FindVerb(const std::string& word) {
    for (const Verb& verb : kVerbs) {
        if (word == verb.name) return &verb;
    }
    return nullptr;
}

}  // namespace

std::string CheckUiAction(const UiAction& action) {
    if (action.empty()) return "empty action";
    const Verb* verb = FindVerb(action[0]);
    if (!verb) return "unknown action: " + action[0];
    if (action.size() != verb->words) return "wrong number of words for " + action[0];
    int id = 0, n = 0, h = 0, m = 0;
    if ((verb->operand == Operand::Control || verb->operand == Operand::Command) && !ParseId(action[1], &id)) {
        return "bad control number: " + action[1];
    }
    if (action[0] == "select" && action[2] != "text" && action[2] != "index") return "select ID (text|index) VALUE";
    if (action[0] == "select" && action[2] == "index" && (!ParseInt(action[3], &n) || n < 0)) {
        return "bad position: " + action[3];
    }
    if (action[0] == "trackbar" && !ParseInt(action[2], &n)) return "bad position: " + action[2];
    if (verb->operand == Operand::Milliseconds && (!ParseInt(action[1], &n) || n < 0 || n > 600000)) {
        return "bad time: " + action[1];
    }
    if (action[0] == "time" && !ParseTime(action[2], &h, &m)) return "bad time: " + action[2];
    if (verb->operand == Operand::File && action[1].empty()) return "no file";
    for (const auto& word : action) {
        if (word.find(kSeparator) != std::string::npos) return "bad character in action";
    }
    return "";
}

bool WritesFile(const UiAction& action) {
    const Verb* verb = action.empty() ? nullptr : FindVerb(action[0]);
    return verb && verb->operand == Operand::File && action.size() == verb->words;
}

bool QueueUiAction(Device& device, const UiAction& action) {
    if (!CheckUiAction(action).empty()) return false;
    EnsureTable(device);
    Statement insert(device.Db(), "INSERT INTO ui_actions(words) VALUES(?)");
    return insert.Bind(1, Join(action)).Run();
}

namespace {

// The write-ahead log still holds a deleted row's text until it is folded
// back into the database file and emptied.
void ScrubDeleted(Device& device) { Exec(device.Db(), "PRAGMA wal_checkpoint(TRUNCATE)"); }

}  // namespace

UiAction TakeUiAction(Device& device) {
    EnsureTable(device);
    WriteTransaction transaction(device.Db());
    Statement next(device.Db(), "SELECT seq, words FROM ui_actions ORDER BY seq LIMIT 1");
    if (!transaction.Ok() || !next.Step()) return {};
    std::int64_t seq = next.Int(0);
    UiAction action = Split(next.Text(1));
    next.Reset();
    Statement remove(device.Db(), "DELETE FROM ui_actions WHERE seq = ?");
    if (!remove.Bind(1, seq).Run() || !transaction.Commit()) return {};
    if (action[0] == "text") ScrubDeleted(device);
    return action;
}

// Messages other programs posted to this program's dialogs (WM_CLOSE).
int PumpMessages(DialogManager& manager, HWND dialog) {
    UiPorts* ports = CurrentUiPorts();
    if (!ports || !ports->windows) return 0;
    int dispatched = ports->windows->DispatchWaiting();
    if (dispatched < 0) manager.Close(dialog);
    return dispatched;
}

std::vector<UiAction> QueuedUiActions(Device& device) {
    EnsureTable(device);
    std::vector<UiAction> actions;
    Statement query(device.Db(), "SELECT words FROM ui_actions ORDER BY seq");
    while (query.Step()) actions.push_back(Split(query.Text(0)));
    return actions;
}

bool ClearUiActions(Device& device) {
    EnsureTable(device);
    if (!Exec(device.Db(), "DELETE FROM ui_actions")) return false;
    ScrubDeleted(device);
    return true;
}

std::string PerformUiAction(Device& device, DialogManager& manager, HWND dialog, const UiAction& action) {
    std::string problem = CheckUiAction(action);
    if (!problem.empty()) return problem;
    const std::string& verb = action[0];
    int id = 0;
    if (action.size() > 1) ParseId(action[1], &id);
    bool needsControl = FindVerb(verb)->operand == Operand::Control;
    const Control* control = needsControl ? manager.Find(manager.GetDlgItem(dialog, id)) : nullptr;
    if (needsControl && !control) return "no control " + action[1];
    if (verb == "click") return manager.Click(dialog, id) ? "" : "cannot click " + action[1];
    if (verb == "check" || verb == "uncheck") {
        bool want = verb == "check";
        if ((control->check == BST_CHECKED) == want) return "";
        return manager.Click(dialog, id) ? "" : "cannot click " + action[1];
    }
    if (verb == "select") {
        int index = -1;
        if (action[2] == "index") {
            ParseInt(action[3], &index);
        } else {
            index = manager.FindStringExact(control->window, -1, FromUtf8(action[3]));
            // The exact text, case included, when the list holds it.
            for (std::size_t i = 0; i < control->items.size(); ++i) {
                if (control->items[i].text == FromUtf8(action[3])) index = static_cast<int>(i);
            }
        }
        return manager.SelectItem(dialog, id, index) ? "" : "no item " + action[3] + " in " + action[1];
    }
    if (verb == "text") return manager.TypeText(dialog, id, FromUtf8(action[2])) ? "" : "cannot type into " + action[1];
    if (verb == "trackbar") {
        int position = 0;
        ParseInt(action[2], &position);
        return manager.MoveTrackbar(dialog, id, position) ? "" : "not a trackbar: " + action[1];
    }
    if (verb == "time") {
        int hour = 0, minute = 0;
        ParseTime(action[2], &hour, &minute);
        SYSTEMTIME time{};
        manager.GetSystemTime(control->window, &time);
        time.wHour = static_cast<WORD>(hour);
        time.wMinute = static_cast<WORD>(minute);
        time.wSecond = 0;
        return manager.PickTime(dialog, id, time) ? "" : "not a time picker: " + action[1];
    }
    if (verb == "size") {
        manager.SendSize(dialog);
        return "";
    }
    if (verb == "rotate") {
        int width = 240, height = 320;
        ReadScreenSize(device, &width, &height);
        device.SetState("screen", std::to_string(height) + "x" + std::to_string(width));
        manager.ScreenChanged(dialog);
        return "";
    }
    if (verb == "command") return manager.SendCommand(dialog, id) ? "" : "no command " + action[1] + " in the menu bar";
    if (verb == "done") return manager.SendCommand(dialog, IDOK) ? "" : "no Done button";
    if (verb == "wait") {
        int ms = 0;
        ParseInt(action[1], &ms);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        UiPorts* ports = CurrentUiPorts();
        for (;;) {
            PumpMessages(manager, dialog);
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (manager.HasEnded(dialog) || left.count() <= 0) break;
            if (ports && ports->windows) {
                ports->windows->WaitForMessages(static_cast<int>(left.count()));
            } else {
                std::this_thread::sleep_for(left);
            }
        }
        return "";
    }
    if (verb == "snap") return WriteDialogPng(manager, dialog, action[1]) ? "" : "cannot write " + action[1];
    if (verb == "dump") {
        std::ofstream out(action[1], std::ios::trunc);
        out << DialogJson(manager, dialog) << "\n";
        return out ? "" : "cannot write " + action[1];
    }
    manager.Close(dialog);
    return "";
}

void PerformAndJournal(Device& device, DialogManager& manager, HWND dialog, const UiAction& action) {
    // What is typed into a masked edit (a PIN) stays out of the journal:
    // it shows as many stars as characters.
    UiAction shown = action;
    if (action.size() == 3 && action[0] == "text") {
        int id = 0;
        const Control* edit = ParseId(action[1], &id) ? manager.Find(manager.GetDlgItem(dialog, id)) : nullptr;
        if (edit && edit->kind == ControlKind::Edit && (edit->style & ES_PASSWORD)) {
            shown[2] = std::string(FromUtf8(action[2]).size(), '*');
        }
    }
    // A person's tap or key wakes the backlight; a picture taken does not.
    if (!WritesFile(action)) RecordUserInput(device);
    std::string words;
    for (const auto& word : shown) words += (words.empty() ? "" : " ") + word;
    std::string problem = PerformUiAction(device, manager, dialog, action);
    JournalFields fields{{"action", JsonString(words)}};
    if (!problem.empty()) fields.emplace_back("error", JsonString(problem));
    device.Journal("ui.action", fields);
}

void JournalDialogShown(Device& device, DialogManager& manager, HWND dialog) {
    device.Journal("ui.dialog", {{"title", JsonString(ToUtf8(manager.GetWindowTextW(dialog)))}});
}

DialogManager::RunLoop MakeQueuedActionLoop(Device& device) {
    return [&device](DialogManager& manager, HWND dialog) {
        JournalDialogShown(device, manager, dialog);
        while (!manager.HasEnded(dialog)) {
            PumpMessages(manager, dialog);
            if (manager.HasEnded(dialog)) return;
            UiAction action = TakeUiAction(device);
            if (action.empty()) {
                device.Journal("ui.close", {{"dialog", JsonString(ToUtf8(manager.GetWindowTextW(dialog)))},
                                            {"reason", JsonString("no more actions")}});
                manager.Close(dialog);
                return;
            }
            PerformAndJournal(device, manager, dialog, action);
        }
    };
}
