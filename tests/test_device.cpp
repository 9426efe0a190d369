/*
 * Gives each test a throwaway device in a temporary folder and two ways to reach it: the store
 * classes on one connection held open in this process, and trilune-device started as a separate
 * process on the same folder. The registry helpers build a RegistryStore for the single call on
 * that shared connection. Helpers that start a program learn that it is up by polling the journal
 * for a new entry. Command lines pass through ShellQuote and RunShell, which turn an exit status
 * and two temporary files into a code and two strings.
 */
#include "test_device.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/store_layout.h"
#include "common/wstring.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/core/new_device.h"
#include "device/clock/device_scheduler.h"
#include "device/registry/registry_store.h"
#include "device/registry/registry_text.h"
#include "device/core/sqlite_db.h"
#include "platform/windows.h"
#include "setup/default_store.h"
#include "tools/dev_device.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::int64_t RootOf(HKEY root) { return RegistryStore::RootId(root); }

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a caller cannot tell it from an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value of that type that is four bytes long, as a number.
std::optional<std::uint32_t> FourBytes(const std::optional<RegistryValue>& value, DWORD type) {
    if (!value || value->type != type || value->data.size() != 4) return std::nullopt;
    std::uint32_t number;
    // Copied rather than cast, since the byte vector promises no alignment for a 32-bit read. The
    // bytes are taken in host order: 5, 0, 0, 0 is 5 on a little-endian machine.
    std::memcpy(&number, value->data.data(), 4);
    return number;
}

}  // namespace

// The device is a subfolder of the mkdtemp folder, not that folder itself. Siblings that tests
// create, such as Folder() + "-damaged" or "/../bulk.reg", therefore land in the same temporary
// parent and go with it. Failures throw, because a fatal gtest assertion needs a function
// returning void and cannot stand in a constructor.
TestDevice::TestDevice(unsigned language, TestDeviceHolds holds) {
    char pattern[] = "/tmp/trilune-test-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    folder_ = std::string(made) + "/device";
    NewDeviceOptions options;
    options.language = language;
    std::string error;
    device_ = Device::Open(folder_, &options, &error);
    if (!device_) throw std::runtime_error(error);
    if (holds == TestDeviceHolds::BuiltPrograms) PlaceBuiltPrograms(*device_, TRILUNE_BIN_DIR);
    else PlacePlatformPrograms(*device_, TRILUNE_BIN_DIR);
}

// The ports and then the connection are let go before their files are deleted. The parent folder
// is removed, which takes the siblings too, and the error_code overload keeps a failed removal
// from throwing out of a destructor.
TestDevice::~TestDevice() {
    ports_.reset();
    device_.reset();
    std::error_code ec;
    fs::remove_all(fs::path(folder_).parent_path(), ec);
}

void TestDevice::Attach(const std::u16string& modulePath) {
    ports_ = std::make_unique<DevicePorts>(folder_, modulePath);
    ASSERT_TRUE(ports_->Attached());
}

void TestDevice::WriteDefaultStore() {
    // The setup library's own writer: through this process's ports when
    // attached, else through the device's registry for this one call.
    if (ports_) store::WriteDefaultStore();
    else ASSERT_TRUE(WriteDefaultStoreOn(folder_));
}

bool TestDevice::PlaceUiFixture() {
    return WriteProgramStub(*device_, u"\\Windows\\TriluneUiFixture.exe", std::string(TRILUNE_BIN_DIR) + "/TriluneUiFixture");
}

// Each action is one argument list and one run of the tool, in order: {"a", "b"} runs as "ui a b".
// The first failure ends the loop, with the earlier actions already queued.
void TestDevice::QueueUi(const std::vector<std::vector<std::string>>& actions) {
    for (const auto& action : actions) {
        std::vector<std::string> args = {"ui"};
        args.insert(args.end(), action.begin(), action.end());
        std::string err;
        ASSERT_EQ(Cli(args, nullptr, &err), 0) << err;
    }
}

std::string TestDevice::QueuedUi() {
    std::string out;
    Cli({"ui", "list"}, &out);
    return out;
}

bool TestDevice::PlaceDialogHost() {
    return WriteProgramStub(*device_, u"\\Windows\\TriluneDialogHost.exe",
                            std::string(TRILUNE_BIN_DIR) + "/TriluneDialogHost");
}

bool TestDevice::PlaceTimerFixture() {
    return WriteProgramStub(*device_, u"\\Windows\\TriluneTimerFixture.exe",
                            std::string(TRILUNE_BIN_DIR) + "/TriluneTimerFixture");
}

// Entries are counted before the start, so one left by an earlier fixture is not taken for this
// one: with two there already, only a third ends the wait. Counted after the start, a quick
// program's entry could already be included and the wait would run out.
std::optional<JournalEntry> TestDevice::StartTimerFixture(const std::u16string& command) {
    auto program = FindProgram(*device_, u"TriluneTimerFixture.exe", u"");
    std::size_t before = Journal("fixture.ready").size();
    if (!program || !StartProgram(*device_, *program, command, false, nullptr)) return std::nullopt;
    // The steady clock keeps the 15 second limit independent of changes to the system time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        auto ready = Journal("fixture.ready");
        if (ready.size() > before) return ready.back();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Waits as StartTimerFixture does, but on dialog entries. They are matched by kind alone, so a new
// dialog from any program on the device ends the wait.
bool TestDevice::StartShown(const std::u16string& program) {
    auto found = FindProgram(*device_, program, u"");
    std::size_t before = Journal("ui.dialog").size();
    if (!found || !StartProgram(*device_, *found, u"", false, nullptr)) return false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        if (Journal("ui.dialog").size() > before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Attaches this process because the window calls go through its ports. They stay attached
// afterwards, so a later WriteDefaultStore takes the attached branch. The close is only posted
// here; the result is that of waiting in SettlePrograms.
bool TestDevice::CloseWindow(const std::u16string& title) {
    Attach();
    platform::HWND shown = platform::Windows().FindWindowW(u"", title);
    if (shown == platform::kNoWindow || !platform::Windows().PostMessageW(shown, platform::WM_CLOSE, 0, 0)) return false;
    return SettlePrograms(*device_, 15000);
}

std::vector<std::string> TestDevice::StateLines(const std::string& name) {
    std::string out, err;
    EXPECT_EQ(Cli({"state"}, &out, &err), 0) << err;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The colon and space belong to the match, so "clock" picks "clock: follow" and returns
        // "follow", but passes over "clockwork: x". A name printed on several lines gives several
        // results, in printed order.
        if (line.rfind(name + ": ", 0) == 0) lines.push_back(line.substr(name.size() + 2));
    }
    return lines;
}

// The result is -1 when the program is not found or does not start, as well as when no exit code
// was filled in.
int TestDevice::Run(const std::string& program, const std::string& commandLine) {
    auto found = FindProgram(*device_, FromUtf8(program), u"");
    if (!found) return -1;
    int exitCode = -1;
    if (!StartProgram(*device_, *found, FromUtf8(commandLine), true, &exitCode)) return -1;
    return exitCode;
}

// The tool opens the device by itself, so what it changes reaches this process as a commit from
// elsewhere. Quoting each argument keeps spaces, backslashes and empty arguments intact through
// the shell.
int TestDevice::Cli(const std::vector<std::string>& args, std::string* out, std::string* err) {
    std::string command = std::string(TRILUNE_BIN_DIR) + "/trilune-device --device " + ShellQuote(folder_);
    for (const auto& arg : args) command += " " + ShellQuote(arg);
    return RunShell(command, out, err);
}

// A missing key, a missing value and a failed read all give nullopt.
std::optional<RegistryValue> TestDevice::Value(HKEY root, const std::u16string& key, const std::u16string& name) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    RegistryValue value;
    if (registry.OpenKey(RootOf(root), key, &id) != kErrorSuccess) return std::nullopt;
    if (registry.Query(id, name, &value) != kErrorSuccess) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> TestDevice::Dword(HKEY root, const std::u16string& key, const std::u16string& name) {
    return FourBytes(Value(root, key, name), REG_DWORD);
}

std::optional<std::string> TestDevice::Text(HKEY root, const std::u16string& key, const std::u16string& name) {
    auto value = Value(root, key, name);
    if (!value || value->type != REG_SZ) return std::nullopt;
    // Only the exact form a writer leaves: whole characters, one final null.
    std::u16string text = RegistryText(value->data);
    if (RegistryTextBytes(text) != value->data) return std::nullopt;
    return ToUtf8(text);
}

bool TestDevice::KeyExists(HKEY root, const std::u16string& key) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    return registry.OpenKey(RootOf(root), key, &id) == kErrorSuccess;
}

void TestDevice::SetBinary(HKEY root, const std::u16string& key, const std::u16string& name,
                           const std::vector<std::uint8_t>& bytes) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    ASSERT_EQ(registry.CreateKey(RootOf(root), key, &id), kErrorSuccess);
    ASSERT_EQ(registry.Set(id, name, REG_BINARY, bytes.data(), bytes.size()), kErrorSuccess);
}

// An existing key is opened and its value replaced. Setting the number already stored commits
// nothing, which the StoreMarks test relies on.
void TestDevice::SetDword(HKEY root, const std::u16string& key, const std::u16string& name, std::uint32_t value) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    ASSERT_EQ(registry.CreateKey(RootOf(root), key, &id), kErrorSuccess);
    ASSERT_EQ(registry.Set(id, name, REG_DWORD, reinterpret_cast<std::uint8_t*>(&value), 4), kErrorSuccess);
}

void TestDevice::SetText(HKEY root, const std::u16string& key, const std::u16string& name, const std::u16string& text) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    std::vector<std::uint8_t> bytes = RegistryTextBytes(text);
    ASSERT_EQ(registry.CreateKey(RootOf(root), key, &id), kErrorSuccess);
    ASSERT_EQ(registry.Set(id, name, REG_SZ, bytes.data(), bytes.size()), kErrorSuccess);
}

// A missing key or value is passed over silently, so a test may call this without checking first.
void TestDevice::DeleteValue(HKEY root, const std::u16string& key, const std::u16string& name) {
    RegistryStore registry(*device_);
    std::int64_t id = 0;
    if (registry.OpenKey(RootOf(root), key, &id) == kErrorSuccess) registry.DeleteValue(id, name);
}

// The handle is kept as four bytes of REG_BINARY; the same number stored as REG_DWORD gives
// nullopt.
std::optional<std::uint32_t> TestDevice::RunHandle(HKEY root, const std::u16string& key, const std::u16string& name) {
    return FourBytes(Value(root, key, name), REG_BINARY);
}

std::vector<std::string> TestDevice::PendingEngineRuns() {
    std::vector<std::string> runs;
    for (const PendingRun& run : PendingRuns(*device_)) {
        EXPECT_EQ(run.application, u"TriluneAuto");
        runs.push_back(run.time + " " + ToUtf8(run.arguments));
    }
    return runs;
}

// Queries the table anew at each call, which is what lets the polling loops see entries other
// processes add. Ordering by seq makes back() the newest entry. An empty kind selects all entries.
std::vector<JournalEntry> TestDevice::Journal(const std::string& kind) {
    std::vector<JournalEntry> entries;
    Statement query(device_->Db(), "SELECT seq, program, kind, fields FROM journal ORDER BY seq");
    while (query.Step()) {
        JournalEntry entry;
        entry.seq = query.Int(0);
        entry.program = query.Text(1);
        entry.kind = query.Text(2);
        entry.fields = query.Text(3);
        // Filtered before parsing, so a malformed entry of another kind does not fail the test.
        if (!kind.empty() && entry.kind != kind) continue;
        auto fields = JsonFields::Parse(entry.fields);
        if (!fields) ADD_FAILURE() << "journal entry " << entry.seq << " is not a flat JSON object: " << entry.fields;
        else static_cast<JsonFields&>(entry) = *fields;
        entries.push_back(entry);
    }
    return entries;
}

std::string TestDevice::Export() {
    RegistryStore registry(*device_);
    std::string text, error;
    ExportRegistry(registry, "", &text, &error);
    return text;
}

std::vector<std::uint8_t> SystemTimeBytes(const SYSTEMTIME& time) {
    std::vector<std::uint8_t> bytes(sizeof time);
    std::memcpy(bytes.data(), &time, sizeof time);
    return bytes;
}

// Inside single quotes the shell treats only the single quote specially, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. Empty text becomes '',
// which still counts as an argument.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// The redirections are appended to the command text, so in "a && b" they apply to b alone. Input
// comes from /dev/null, so a command that reads it meets the end at once instead of waiting. The
// result is the shell's exit code, or -1 if the shell itself did not exit normally; a child ended
// by a signal shows as 128 plus the signal number.
int RunShell(const std::string& command, std::string* out, std::string* err) {
    char outName[] = "/tmp/trilune-out-XXXXXX";
    char errName[] = "/tmp/trilune-err-XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    close(outFd);
    close(errFd);
    int status = std::system((command + " >" + outName + " 2>" + errName + " </dev/null").c_str());
    if (out) *out = ReadFile(outName);
    if (err) *err = ReadFile(errName);
    unlink(outName);
    unlink(errName);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HWND MakeQuietWindow(const std::u16string& className) {
    WNDCLASS windowClass;
    // Answers 0 to every message and passes none on to default handling, so WM_CLOSE does not
    // destroy the window.
    windowClass.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    windowClass.lpszClassName = className;
    Windows().RegisterClassW(windowClass);
    return Windows().CreateWindowExW(0, className, u"", 0, 0, 0, 10, 10, kNoWindow, kNoModule, 0);
}
