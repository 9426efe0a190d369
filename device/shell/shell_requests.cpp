#include "device/shell/shell_requests.h"

#include <unistd.h>

#include <chrono>

#include "device/core/device.h"
#include "device/core/sqlite_db.h"
#include "device/processes/device_processes.h"
#include "device/processes/program_wake.h"

namespace {

std::string RequestName(long long pid) { return "shell.request." + std::to_string(pid); }
std::string ReplyName(long long pid) { return "shell.reply." + std::to_string(pid); }

// Takes a state row away: it was meant for one reader.
std::optional<std::string> TakeState(Device& device, const std::string& name) {
    std::optional<std::string> value;
    {
        Statement query(device.Db(), "SELECT value FROM state WHERE name = ?");
        query.Bind(1, name);
        if (query.Step()) value = query.Text(0);
    }
    if (value) Statement(device.Db(), "DELETE FROM state WHERE name = ?").Bind(1, name).Run();
    return value;
}

}  // namespace

std::optional<WindowRow> RunningShell(Device& device) {
    return WindowTable(device).FindClass(kDesktopWindowClass);
}

std::optional<ShellReply> AwaitShellReply(Device& device, long long pid, int timeoutMs) {
    auto wake = ProgramWakeUp(device);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (auto reply = TakeState(device, ReplyName(getpid()))) {
            std::size_t lineEnd = reply->find('\n');
            ShellReply answer;
            answer.code = std::atoi(reply->substr(0, lineEnd).c_str());
            if (lineEnd != std::string::npos) answer.text = reply->substr(lineEnd + 1);
            return answer;
        }
        // Looked at again now and then, in case the shell died.
        if (!ProcessAlive(pid) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        wake->Wait(200);
    }
}

std::optional<ShellReply> AskShell(Device& device, const WindowRow& shell, const std::vector<std::string>& words,
                                   int timeoutMs) {
    // The wake-up exists before the shell can answer.
    auto wake = ProgramWakeUp(device);
    TakeState(device, ReplyName(getpid()));  // a reply left for an earlier process of this number
    std::string request;
    for (const auto& word : words) request += word + "\n";
    if (!device.SetState(RequestName(getpid()), request)) return std::nullopt;
    if (!WindowTable(device).Post(shell.handle, kShellRequest, static_cast<platform::WPARAM>(getpid()), 0)) {
        TakeState(device, RequestName(getpid()));
        return std::nullopt;
    }
    auto reply = AwaitShellReply(device, shell.pid, timeoutMs);
    TakeState(device, RequestName(getpid()));
    return reply;
}

std::vector<std::string> TakeShellRequest(Device& device, long long asker) {
    std::vector<std::string> words;
    auto request = TakeState(device, RequestName(asker));
    if (!request) return words;
    std::size_t start = 0;
    for (std::size_t end; (end = request->find('\n', start)) != std::string::npos; start = end + 1) {
        words.push_back(request->substr(start, end - start));
    }
    return words;
}

void ReplyToShellRequest(Device& device, long long asker, const ShellReply& reply) {
    device.SetState(ReplyName(asker), std::to_string(reply.code) + "\n" + reply.text);
    WakeProgram(device, asker);
}
