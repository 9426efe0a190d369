// The entry point of libtrilune-calendar.so: the calendar model behind the
// module's plain interface (calendar_module_abi.h). Everything else in the
// module is hidden.
#include <string>

#include "device/calendar/calendar_module_abi.h"
#include "device/calendar/device_calendar.h"

namespace {

// The program's own function copies the bytes during this call, so `text` may be a temporary.
void Put(CalendarTextSink out, const std::string& text) { out.append(out.text, text.data(), text.size()); }

// Copies by size, so the program's text needs no terminating zero.
std::string Text(CalendarText text) { return std::string(text.data, text.size); }

// The cast is unchecked: `calendar` must come from Open and not have been closed. The const
// overload keeps the reading functions to const methods, while Times needs this one because the
// model stores what it works out.
DeviceCalendar& Model(void* calendar) { return *static_cast<DeviceCalendar*>(calendar); }
const DeviceCalendar& Model(const void* calendar) { return *static_cast<const DeviceCalendar*>(calendar); }

void* Open(const char* folder, CalendarTextSink error) {
    std::string reason;
    auto calendar = DeviceCalendar::Open(folder, &reason);
    if (!calendar) Put(error, reason);
    // Ownership passes to the caller as a bare handle, to be given back through Close; after a
    // failure this is null.
    return calendar.release();
}

void Close(void* calendar) { delete static_cast<DeviceCalendar*>(calendar); }

int Count(const void* calendar) { return Model(calendar).Count(); }

int Times(void* calendar, int item, platform::FILETIME now, platform::SYSTEMTIME* start, platform::SYSTEMTIME* end) {
    auto times = Model(calendar).Times(item, now);
    // Without times, `start` and `end` are left as they were.
    if (!times) return 0;
    *start = times->start;
    *end = times->end;
    return 1;
}

long BusyStatus(const void* calendar, int item) { return Model(calendar).BusyStatus(item); }
long MeetingStatus(const void* calendar, int item) { return Model(calendar).MeetingStatus(item); }
void Categories(const void* calendar, int item, CalendarTextSink out) { Put(out, Model(calendar).Categories(item)); }
void Summary(const void* calendar, int item, CalendarTextSink out) { Put(out, Model(calendar).Summary(item)); }

void WithEvent(const void* calendar, const CalendarNewEvent* event, CalendarTextSink out) {
    DeviceCalendar::NewEvent copy;
    copy.start = event->start;
    copy.end = event->end;
    copy.summary = Text(event->summary);
    copy.busy = event->busy != 0;
    copy.meeting = event->meeting != 0;
    for (std::size_t i = 0; i < event->categoryCount; ++i) copy.categories.push_back(Text(event->categories[i]));
    Put(out, Model(calendar).WithEvent(copy));
}

int Write(const char* folder, CalendarText text, CalendarTextSink error) {
    std::string reason;
    // The text goes to a temporary file that is then renamed over the calendar, so a failure
    // leaves the previous calendar in place.
    if (WriteCalendarFile(folder, Text(text), &reason)) return 1;
    Put(error, reason);
    return 0;
}

void FilePath(const char* folder, CalendarTextSink out) { Put(out, CalendarFilePath(folder)); }

// The functions are matched to the table by position alone. BusyStatus and MeetingStatus have the
// same signature, as do Categories and Summary, so swapping either pair would still compile and
// give wrong answers.
const CalendarModuleAbi kModule{kCalendarModuleAbiVersion,
                                Open,
                                Close,
                                Count,
                                Times,
                                BusyStatus,
                                MeetingStatus,
                                Categories,
                                Summary,
                                WithEvent,
                                Write,
                                FilePath};

}  // namespace

// C linkage keeps the exported name unmangled, so it must stay equal to kCalendarModuleEntry,
// which the program looks up. The table is static and is not the caller's to free.
extern "C" __attribute__((visibility("default"))) const CalendarModuleAbi* TriluneCalendarModule() { return &kModule; }
