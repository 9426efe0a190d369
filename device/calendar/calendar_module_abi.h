// What passes between a program and the calendar module: plain C types
// only. The engine is linked statically, C library included, and a module
// loaded into such a program brings its own C library and C++ runtime, each
// with its own heap. So nothing the module allocates is freed by the program
// or the other way round: the program reads the module's answers through
// its own functions (CalendarTextSink), which copy them into its own
// strings, and the module gets plain pointers to the program's texts, which
// it only reads. A calendar is a handle that the module alone frees.
#pragma once

#include <cstddef>

#include "platform/types.h"

extern "C" {

struct CalendarTextSink {
    void* text;
    void (*append)(void* text, const char* data, std::size_t size);
};

struct CalendarText {
    const char* data;
    std::size_t size;
};

struct CalendarNewEvent {
    platform::SYSTEMTIME start;
    platform::SYSTEMTIME end;
    CalendarText summary;
    const CalendarText* categories;
    std::size_t categoryCount;
    int busy;
    int meeting;
};

// Everything the module does. A function that fails puts a one-line reason
// into `error` and returns null or 0.
struct CalendarModuleAbi {
    // kCalendarModuleAbiVersion of the module's build.
    unsigned version;
    // The calendar of the device in `folder` (DeviceCalendar::Open).
    void* (*open)(const char* folder, CalendarTextSink error);
    void (*close)(void* calendar);
    int (*count)(const void* calendar);
    // 1 and the item's times, or 0 when it has none at `now`.
    int (*times)(void* calendar, int item, platform::FILETIME now, platform::SYSTEMTIME* start,
                 platform::SYSTEMTIME* end);
    long (*busyStatus)(const void* calendar, int item);
    long (*meetingStatus)(const void* calendar, int item);
    void (*categories)(const void* calendar, int item, CalendarTextSink out);
    void (*summary)(const void* calendar, int item, CalendarTextSink out);
    void (*withEvent)(const void* calendar, const CalendarNewEvent* event, CalendarTextSink out);
    int (*write)(const char* folder, CalendarText text, CalendarTextSink error);
    void (*filePath)(const char* folder, CalendarTextSink out);
};

}  // extern "C"

// Changes with every change of CalendarModuleAbi: a program refuses a module
// of another build.
inline constexpr unsigned kCalendarModuleAbiVersion = 2;
