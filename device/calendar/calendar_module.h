// The device's calendar as the processes that read it see it.
//
// The calendar model (device_calendar.cpp) and libical sit in a module of
// their own, libtrilune-calendar.so beside the programs, loaded on first use.
// libical brings ICU, and loading ICU takes longer than a whole profile run;
// the engine reads the calendar on few of its runs, and a program linked
// with the model would pay for it on every start. The module is reached
// through plain C types (calendar_module_abi.h); this side turns them back
// into the model's own.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/calendar/device_calendar.h"
#include "platform/types.h"

class Device;

// A calendar read by the module: DeviceCalendar's reading side.
class CalendarModel {
public:
    virtual ~CalendarModel() = default;
    virtual int Count() const = 0;
    virtual std::optional<AppointmentTimes> Times(int item, platform::FILETIME now) = 0;
    virtual long BusyStatus(int item) const = 0;
    virtual long MeetingStatus(int item) const = 0;
    virtual std::string Categories(int item) const = 0;
    virtual std::string Summary(int item) const = 0;
    virtual std::string WithEvent(const DeviceCalendar::NewEvent& event) const = 0;
};

struct CalendarModuleAbi;

// What the module hands out: DeviceCalendar::Open, WriteCalendarFile and
// CalendarFilePath.
class CalendarModule {
public:
    explicit CalendarModule(const CalendarModuleAbi& abi) : abi_(abi) {}
    std::unique_ptr<CalendarModel> open(const Device& device, std::string* error) const;
    bool write(const Device& device, const std::string& text, std::string* error) const;
    std::string filePath(const Device& device) const;

private:
    const CalendarModuleAbi& abi_;
};

// The module, loaded by the first call; null and a one-line reason when it
// cannot be loaded.
const CalendarModule* LoadCalendarModule(std::string* error);

// The name the module exports its entry point by.
inline constexpr const char* kCalendarModuleEntry = "TriluneCalendarModule";
inline constexpr const char* kCalendarModuleFile = "libtrilune-calendar.so";
