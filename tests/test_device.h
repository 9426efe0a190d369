// A simulated device in a temporary folder for one test, with the built
// programs placed in its \Windows and, on request, this process attached to
// it through the device's ports.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/device_ports.h"
#include "journal.h"
#include "platform/registry.h"
#include "platform/types.h"

// What a test device holds besides the platform: the built programs placed
// as `init --programs` places them, or nothing (for the package installer).
enum class TestDeviceHolds { BuiltPrograms, PlatformOnly };

class TestDevice {
public:
    explicit TestDevice(unsigned language = 0x0409, TestDeviceHolds holds = TestDeviceHolds::BuiltPrograms);
    ~TestDevice();

    const std::string& Folder() const { return folder_; }
    Device& Raw() { return *device_; }
    // The device as this process's ports hold it once attached, else null.
    Device* Ports() const { return ports_ ? ports_->GetDevice() : nullptr; }
    // The resources port of the attached process, for modules a test loads.
    SimulatedResources* Resources() const { return ports_ ? ports_->Resources() : nullptr; }

    // Attaches this process, as `modulePath`, through the device's ports.
    void Attach(const std::u16string& modulePath = u"\\Windows\\TriluneTest.exe");
    void WriteDefaultStore();
    // Places the UI tests' dialog program as \Windows\TriluneUiFixture.exe.
    bool PlaceUiFixture();
    // Places the settings program's dialog host as \Windows\TriluneDialogHost.exe,
    // beside the settings program, where its dialogs look for pictures and the tray.
    bool PlaceDialogHost();
    // Places the timer tests' windowed program as \Windows\TriluneTimerFixture.exe.
    bool PlaceTimerFixture();
    // Starts it with `command` (not waiting for it to end) and waits until
    // its window runs; the "fixture.ready" entry, or nothing when it never
    // got there.
    std::optional<JournalEntry> StartTimerFixture(const std::u16string& command);

    // Starts a dialog program of \Windows (not waiting for it to end) and
    // waits until its dialog is shown; false when it never shows.
    bool StartShown(const std::u16string& program);
    // Sends WM_CLOSE to the top-level window titled `title`, as a close box
    // would, and waits for every program to end; false when there is none.
    bool CloseWindow(const std::u16string& title);

    // Runs a device program as the platform would and waits for it.
    int Run(const std::string& program, const std::string& commandLine);
    // Queues ui actions (words after "ui") for the next headless dialogs, in
    // order; an action refused fails the test.
    void QueueUi(const std::vector<std::vector<std::string>>& actions);
    // The actions still queued, as `ui list` prints them.
    std::string QueuedUi();
    // Runs trilune-device on this device; fills its output.
    int Cli(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr);

    // Registry access that bypasses the product code.
    std::optional<platform::RegistryValue> Value(platform::HKEY root, const std::u16string& key,
                                                 const std::u16string& name);
    std::optional<std::uint32_t> Dword(platform::HKEY root, const std::u16string& key, const std::u16string& name);
    std::optional<std::string> Text(platform::HKEY root, const std::u16string& key, const std::u16string& name);
    bool KeyExists(platform::HKEY root, const std::u16string& key);
    void SetDword(platform::HKEY root, const std::u16string& key, const std::u16string& name, std::uint32_t value);
    void SetText(platform::HKEY root, const std::u16string& key, const std::u16string& name, const std::u16string& text);
    void SetBinary(platform::HKEY root, const std::u16string& key, const std::u16string& name,
                   const std::vector<std::uint8_t>& bytes);
    void DeleteValue(platform::HKEY root, const std::u16string& key, const std::u16string& name);
    // A scheduled run's handle as the product stores it: four bytes of REG_BINARY.
    std::optional<std::uint32_t> RunHandle(platform::HKEY root, const std::u16string& key, const std::u16string& name);

    // "time arguments" of each pending run, in time order; each must start the engine.
    std::vector<std::string> PendingEngineRuns();

    std::vector<JournalEntry> Journal(const std::string& kind = "");
    // The values of the lines of `trilune-device state` named `name`.
    std::vector<std::string> StateLines(const std::string& name);
    // Export of both roots, as trilune-device writes it.
    std::string Export();

private:
    std::string folder_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<DevicePorts> ports_;
};

// A top-level window of the attached process, of its own class, that
// answers every message with 0: an owner for icons, timers and posts.
platform::HWND MakeQuietWindow(const std::u16string& className);

// A time as the store holds it: the 16 bytes of a SYSTEMTIME.
std::vector<std::uint8_t> SystemTimeBytes(const platform::SYSTEMTIME& time);

// Sets an environment variable for one scope; the programs started inherit
// it. The time zone is read again at each change, so that a change of TZ
// holds at once in this process too.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
        tzset();
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
        tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline void PrintTo(const WString& text, std::ostream* out) { *out << '"' << text.ToUtf8() << '"'; }

// Runs a command line through the shell; fills stdout and stderr.
int RunShell(const std::string& command, std::string* out, std::string* err);
std::string ShellQuote(const std::string& text);
