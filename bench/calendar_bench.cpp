// Time of one ScanCalendar over a calendar of 10,000 events, none of which
// triggers (all still to come, so every one is fetched and tested), against
// the time libical alone takes to read, parse and free the same file. Both
// run alternately, the same number of times, in one run of this program;
// the figures printed are the medians and their ratio. The heap is tidied
// (untimed) before each measurement, so that neither side pays for what the
// other left to the allocator.
#include <libical/ical.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/calendar_switching.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "bench/median.h"
#include "device/core/device.h"
#include "device/calendar/calendar_module.h"
#include "device/core/device_ports.h"
#include "device/clock/device_scheduler.h"
#include "device/core/new_device.h"

namespace {

constexpr int kEvents = 10000;

std::string CalendarText() {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    char event[1024];
    for (int i = 0; i < kEvents; ++i) {
        int day = 1 + i % 28, month = 1 + (i / 28) % 12, hour = 8 + i % 9;
        std::snprintf(event, sizeof event,
                      "BEGIN:VEVENT\r\nUID:bench-%d@example.org\r\nDTSTAMP:20261201T080000Z\r\n"
                      "DTSTART:2027%02d%02dT%02d0000\r\nDTEND:2027%02d%02dT%02d4500\r\n"
                      "SUMMARY:Appointment number %d\r\nLOCATION:Room %d\r\n"
                      "DESCRIPTION:Notes for appointment %d\\, kept short.\r\n"
                      "CATEGORIES:Personal,Errands\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\n",
                      i, month, day, hour, month, day, hour, i, i % 40, i);
        text += event;
    }
    return text + "END:VCALENDAR\r\n";
}

double LibicalAlone(const std::string& path) {
    auto start = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    icalcomponent* root = icalparser_parse_string(text.str().c_str());
    if (!root || icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT) != kEvents) {
        std::fprintf(stderr, "calendar-bench: libical did not read the calendar\n");
        std::exit(1);
    }
    icalcomponent_free(root);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void NoSwitch() {
    std::fprintf(stderr, "calendar-bench: an appointment triggered\n");
    std::exit(1);
}

double OneScan() {
    auto start = std::chrono::steady_clock::now();
    ScanCalendar(LoadTriggerSettings(), platform::kNoWindow, NoSwitch);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    if (rounds < 3) rounds = 3;
    std::string loadError;
    const CalendarModule* calendar = LoadCalendarModule(&loadError);
    if (!calendar) {
        std::fprintf(stderr, "calendar-bench: %s\n", loadError.c_str());
        return 1;
    }
    auto base = std::filesystem::temp_directory_path() / ("trilune-calendar-bench-" + std::to_string(getpid()));
    std::string folder = (base / "device").string();
    {
        NewDeviceOptions options;
        std::string error;
        auto device = Device::Open(folder, &options, &error);
        if (!device) {
            std::fprintf(stderr, "calendar-bench: %s\n", error.c_str());
            return 1;
        }
        device->SetState("clock", "2026-12-14 09:00:00");
        std::ofstream(calendar->filePath(*device), std::ios::binary) << CalendarText();
    }
    std::vector<double> scans, parses;
    {
        DevicePorts ports(folder, u"\\Windows\\TriluneAuto.exe");
        {
            SettingsKey autoState(platform::HKEY_LOCAL_MACHINE, store::kAutoStateKey);
            autoState.WriteDword(store::kMeeting, 1);
            autoState.WriteDword(store::kBusy, 1);
            autoState.WriteString(store::kCategory, u"Work");
        }
        std::string path = calendar->filePath(*ports.GetDevice());
        OneScan();  // warm the file cache and the store
        LibicalAlone(path);
        for (int i = 0; i < rounds; ++i) {
            malloc_trim(0);
            scans.push_back(OneScan());
            malloc_trim(0);
            parses.push_back(LibicalAlone(path));
        }
        if (!PendingRuns(*ports.GetDevice()).empty()) {
            std::fprintf(stderr, "calendar-bench: the scan registered runs\n");
            return 1;
        }
        std::printf("calendar of %d events (%ju bytes), %d rounds, medians:\n", kEvents,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(path)), rounds);
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    double scan = Median(scans), parse = Median(parses);
    std::printf("  ScanCalendar (none triggering)     %8.2f ms\n", scan);
    std::printf("  libical alone (read, parse, free)  %8.2f ms\n", parse);
    std::printf("  ratio %.2f (goal: at most 1.5)\n", scan / parse);
    return 0;
}
