/*
 * Loads the calendar module's library, checks it and wraps its C function table in the C++ classes
 * that callers use. LoadCalendarModule yields a CalendarModule, which opens a device's calendar as
 * a ModuleCalendar, and that object passes its questions to the table along with its handle. Texts
 * come back through Into, which lets the module append to a string on this side, and go out
 * through Of, which only lends one. Both classes refer to the table inside the library rather than
 * copy it, so they work only while the library stays loaded.
 */
#include "device/calendar/calendar_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "device/calendar/calendar_module_abi.h"
#include "device/core/device.h"

namespace {

// The folder of the running program, where the module is built and
// installed beside the programs.
std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length it returns.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

// The module's answers, copied into this program's own strings.
CalendarTextSink Into(std::string* text) {
    // A lambda without captures converts to the plain function pointer the sink needs. It appends,
    // so `text` should start empty and must outlive the call.
    return {text, [](void* to, const char* data, std::size_t size) { static_cast<std::string*>(to)->append(data, size); }};
}

CalendarText Of(const std::string& text) { return {text.data(), text.size()}; }

class ModuleCalendar final : public CalendarModel {
public:
    ModuleCalendar(const CalendarModuleAbi& abi, void* calendar) : abi_(abi), calendar_(calendar) {}
    ~ModuleCalendar() override { abi_.close(calendar_); }
    // A copy would close the same handle a second time.
    ModuleCalendar(const ModuleCalendar&) = delete;
    ModuleCalendar& operator=(const ModuleCalendar&) = delete;

    int Count() const override { return abi_.count(calendar_); }
    std::optional<AppointmentTimes> Times(int item, platform::FILETIME now) override {
        AppointmentTimes times{};
        if (!abi_.times(calendar_, item, now, &times.start, &times.end)) return std::nullopt;
        return times;
    }
    long BusyStatus(int item) const override { return abi_.busyStatus(calendar_, item); }
    long MeetingStatus(int item) const override { return abi_.meetingStatus(calendar_, item); }
    std::string Categories(int item) const override {
        std::string text;
        abi_.categories(calendar_, item, Into(&text));
        return text;
    }
    std::string Summary(int item) const override {
        std::string text;
        abi_.summary(calendar_, item, Into(&text));
        return text;
    }
    std::string WithEvent(const DeviceCalendar::NewEvent& event) const override {
        std::vector<CalendarText> categories;
        for (const std::string& category : event.categories) categories.push_back(Of(category));
        // The plain event borrows the strings of `event` and the vector's array, so both must last
        // until the call returns. The array's address is taken only now because push_back may move
        // it.
        CalendarNewEvent plain{event.start,        event.end,         Of(event.summary), categories.data(),
                               categories.size(), event.busy ? 1 : 0, event.meeting ? 1 : 0};
        std::string text;
        abi_.withEvent(calendar_, &plain, Into(&text));
        return text;
    }

private:
    const CalendarModuleAbi& abi_;
    void* calendar_;
};

// Either `module` is set or `error` holds the reason.
struct Loaded {
    std::optional<CalendarModule> module;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    std::string path = ProgramFolder() + "/" + kCalendarModuleFile;
    // Kept loaded for the life of the process: calendars and their texts
    // may outlive any one caller.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        loaded.error = "cannot load the calendar module: " + std::string(reason ? reason : path);
        return loaded;
    }
    auto entry = reinterpret_cast<const CalendarModuleAbi* (*)()>(dlsym(handle, kCalendarModuleEntry));
    if (!entry) {
        loaded.error = "the calendar module " + path + " has no entry point";
        return loaded;
    }
    const CalendarModuleAbi* abi = entry();
    // The version is read before any function pointer is used: a module reporting 1 is refused by
    // a program built with 2.
    if (!abi || abi->version != kCalendarModuleAbiVersion) {
        loaded.error = "the calendar module " + path + " is of another build";
        return loaded;
    }
    loaded.module.emplace(*abi);
    return loaded;
}

}  // namespace

std::unique_ptr<CalendarModel> CalendarModule::open(const Device& device, std::string* error) const {
    std::string reason;
    void* calendar = abi_.open(device.Folder().c_str(), Into(&reason));
    if (!calendar) {
        *error = reason;
        return nullptr;
    }
    return std::make_unique<ModuleCalendar>(abi_, calendar);
}

// `*error` is written only on failure, and must not be null then.
bool CalendarModule::write(const Device& device, const std::string& text, std::string* error) const {
    std::string reason;
    if (abi_.write(device.Folder().c_str(), Of(text), Into(&reason))) return true;
    *error = reason;
    return false;
}

std::string CalendarModule::filePath(const Device& device) const {
    std::string path;
    abi_.filePath(device.Folder().c_str(), Into(&path));
    return path;
}

const CalendarModule* LoadCalendarModule(std::string* error) {
    // The static is initialised once, even with several threads calling, so a failed load is
    // remembered too: later calls return null with the same reason and don't try again.
    static const Loaded loaded = Load();
    if (!loaded.module && error) *error = loaded.error;
    return loaded.module ? &*loaded.module : nullptr;
}
