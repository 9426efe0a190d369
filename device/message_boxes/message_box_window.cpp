/*
 * Shows a message box through the registered shower or, when there is none, through a child
 * process that prints the name of the button pressed. ShowInTool builds the arguments, RunTool
 * runs the child to its end, and the printed name becomes a button id again. On that path a failed
 * start, a bad exit code or an unfitting answer gives nothing.
 */
#include "device/message_boxes/message_box_window.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/wstring.h"
#include "device/message_boxes/message_box_answers.h"
#include "device/core/new_device.h"
#include "device/core/windowed_run.h"

namespace {

// Initialised with a constant, so it is set before constructors of static objects run, and one in
// another file can register a shower at start-up.
MessageBoxShower registered = nullptr;

// Runs the tool and collects what it prints; false when it did not end
// normally with exit code 0.
bool RunTool(std::vector<std::string> args, std::string* out) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file.
    close(fds[1]);
    char buffer[256];
    for (;;) {
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0) {
            // Output past the limit is still read but dropped, so the child cannot block on a full
            // pipe.
            if (out->size() < 4096) out->append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<int> ShowInTool(const std::u16string& text, const std::u16string& caption, platform::DWORD flags) {
    std::string out;
    if (!RunTool({ExecutableFolder() + "/trilune-device", "ui", "messagebox", "--text", ToUtf8(text), "--caption",
                  ToUtf8(caption), "--flags", std::to_string(flags)},
                 &out)) {
        return std::nullopt;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    int answer = AnswerId(out);
    for (int button : MessageBoxButtons(flags)) {
        // A printed name this box has no button for counts as not shown.
        if (answer && button == answer) return answer;
    }
    return std::nullopt;
}

}  // namespace

void RegisterMessageBoxShower(MessageBoxShower shower) { registered = shower; }

std::optional<int> ShowWindowedMessageBox(const std::u16string& text, const std::u16string& caption,
                                          platform::DWORD flags) {
    if (!CanShowWindows()) return std::nullopt;
    return registered ? registered(text, caption, flags) : ShowInTool(text, caption, flags);
}
