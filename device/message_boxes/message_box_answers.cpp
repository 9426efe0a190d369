/*
 * Keeps scripted answers in the device's database and turns them into the button a box returns.
 * QueueAnswer stores names found in kAnswers; TakeQueuedAnswer reads and deletes the row with the
 * lowest seq in one transaction; AnswerFor then matches that name against the buttons the flags
 * call for.
 */
#include "device/message_boxes/message_box_answers.h"

#include <vector>

#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

struct Answer {
    const char* name;
    int id;
};
constexpr Answer kAnswers[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

}  // namespace

std::vector<int> MessageBoxButtons(DWORD flags) {
    switch (flags & 0xF) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        default: return {IDOK};
    }
}

int DefaultAnswer(DWORD flags) {
    std::vector<int> buttons = MessageBoxButtons(flags);
    // An index past the last button falls back to the first: MB_YESNO with MB_DEFBUTTON3 gives
    // index 2 of two buttons, so the answer is Yes.
    std::size_t defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return defaultIndex < buttons.size() ? buttons[defaultIndex] : buttons[0];
}

bool QueueAnswer(Device& device, const std::string& answer) {
    if (!IsAnswerName(answer)) return false;
    Statement insert(device.Db(), "INSERT INTO answers(answer) VALUES(?)");
    return insert.Bind(1, answer).Run();
}

std::string TakeQueuedAnswer(Device& device) {
    WriteTransaction transaction(device.Db());
    Statement next(device.Db(), "SELECT seq, answer FROM answers ORDER BY seq LIMIT 1");
    if (!transaction.Ok() || !next.Step()) return {};
    std::int64_t seq = next.Int(0);
    std::string answer = next.Text(1);
    next.Reset();
    Statement remove(device.Db(), "DELETE FROM answers WHERE seq = ?");
    // If the delete or the commit fails, no answer is handed out, as its row may still be queued
    // and would be given twice.
    if (!remove.Bind(1, seq).Run() || !transaction.Commit()) return {};
    return answer;
}

int AnswerFor(DWORD flags, const std::string& queued) {
    int wanted = AnswerId(queued);
    for (int button : MessageBoxButtons(flags)) {
        // An empty or unknown name has id 0, which must not match a button.
        if (wanted && button == wanted) return button;
    }
    return DefaultAnswer(flags);
}

std::string AnswerName(int answer) {
    for (const Answer& known : kAnswers) {
        if (known.id == answer) return known.name;
    }
    return std::to_string(answer);
}

int AnswerId(const std::string& name) {
    for (const Answer& known : kAnswers) {
        if (name == known.name) return known.id;
    }
    return 0;
}

bool IsAnswerName(const std::string& text) { return AnswerId(text) != 0; }
