// The device's calendar: calendar.ics in the device folder (RFC 5545), read
// with libical. Items are the file's events in file order; times come out
// in the device's local time, which is the host's time zone (TZ): floating
// times are taken as they stand, zoned and UTC times are converted, all-day
// dates start at local midnight.
//
// A recurring event stands for its occurrence that is in progress or next to
// come; looking for it is bounded, and an event whose search runs out (or
// whose rule has ended) stands for the last occurrence looked at.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class Device;
struct icalcomponent_impl;
struct icalproperty_impl;

std::string CalendarFilePath(const Device& device);

struct AppointmentTimes {
    platform::SYSTEMTIME start;
    platform::SYSTEMTIME end;
};

class DeviceCalendar {
public:
    // A missing file (or one of blanks only) is an empty calendar; a file
    // that cannot be read, is not iCalendar or is cut short gives null and
    // a one-line reason.
    static std::unique_ptr<DeviceCalendar> Open(const Device& device, std::string* error);
    static std::unique_ptr<DeviceCalendar> FromText(const std::string& text, std::string* error);
    ~DeviceCalendar();
    DeviceCalendar(const DeviceCalendar&) = delete;
    DeviceCalendar& operator=(const DeviceCalendar&) = delete;

    int Count() const { return static_cast<int>(events_.size()); }
    // Items are counted from 0 here. Nothing for an event without a start.
    std::optional<AppointmentTimes> Times(int item, platform::FILETIME now);
    std::optional<AppointmentTimes> TimesAt(int item, platform::FILETIME now);
    // 2 busy (opaque, or marked busy), 0 free (transparent), 1 tentative,
    // 3 out of office.
    long BusyStatus(int item) const;
    // 1 for an event with attendees or an organizer, else 0.
    long MeetingStatus(int item) const;
    // The event's categories joined by ", ".
    std::string Categories(int item) const;
    std::string Summary(int item) const;

    // The calendar as iCalendar text, with one more event.
    struct NewEvent {
        platform::SYSTEMTIME start;
        platform::SYSTEMTIME end;
        std::string summary;
        bool busy = true;
        bool meeting = false;
        std::vector<std::string> categories;
    };
    std::string WithEvent(const NewEvent& event) const;

    // What one walk over an event's properties found.
    struct Facts {
        bool known = false;
        bool meeting = false;
        long busyStatus = 2;
        icalproperty_impl* start = nullptr;
        icalproperty_impl* end = nullptr;
        icalproperty_impl* duration = nullptr;
        icalproperty_impl* rule = nullptr;
        std::size_t firstCategory = 0;  // in categories_
        std::size_t categoryCount = 0;
        // The last answer of Times, for the `now` it was given.
        bool timed = false;
        platform::FILETIME timedAt = 0;
        std::optional<AppointmentTimes> times;
    };

private:
    DeviceCalendar() = default;
    const Facts& FactsOf(int item) const;
    // Starts of occurrences that an event of their own replaces (the same
    // UID with a RECURRENCE-ID), by UID; gathered when first needed.
    const std::vector<platform::FILETIME>& Replaced(const char* uid);

    icalcomponent_impl* root_ = nullptr;
    std::vector<icalcomponent_impl*> events_;
    mutable std::vector<Facts> facts_;
    mutable std::vector<icalproperty_impl*> categories_;
    std::optional<std::map<std::string, std::vector<platform::FILETIME>>> replaced_;
    int budget_ = 0;  // recurrence steps left for this calendar
};

// Writes the text as the device's calendar.ics (whole or not at all).
bool WriteCalendarFile(const Device& device, const std::string& text, std::string* error);
