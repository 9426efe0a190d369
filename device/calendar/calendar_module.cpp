#include "device/calendar/calendar_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>


namespace {

// The folder of the running program, where the module is built and
// installed beside the programs.
std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

struct Loaded {
    const CalendarModule* module = nullptr;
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
    auto entry = reinterpret_cast<const CalendarModule* (*)()>(dlsym(handle, kCalendarModuleEntry));
    if (!entry) {
        loaded.error = "the calendar module " + path + " has no entry point";
        return loaded;
    }
    loaded.module = entry();
    return loaded;
}

}  // namespace

const CalendarModule* LoadCalendarModule(std::string* error) {
    static const Loaded loaded = Load();
    if (!loaded.module && error) *error = loaded.error;
    return loaded.module;
}
