// The device's calendar: calendar.ics in the device folder (RFC 5545), read
// with libical. Items are the file's events in file order; times come out
// in the device's local time, which is the host's time zone (TZ): floating
// times are taken as they stand, zoned and UTC times are converted, all-day
// dates start at local midnight.
//
// A recurring event (RRULE, RDATE) stands for its occurrence that is in
// progress or next to come, else for its last one; occurrences taken out by
// an EXDATE or replaced by an event of their own (the same UID with a
// RECURRENCE-ID), the first one too, are not served. Looking for it is
// bounded: a rule without a count is entered a few periods before the moment
// asked about, in step with its start; one with a count is walked from its
// start, and one too long to walk so (or a series with every occurrence
// taken out) has no times. A walk looks no more of the rule's periods ahead
// than it may take steps, so a rule whose next occurrence lies further (every
// minute of March, asked about in April) has no times either; a rule whose
// days never come (the 30th of February) stands for its start. A cancelled
// event (STATUS:CANCELLED) is a cancelled meeting and free.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

struct icalcomponent_impl;
struct icalproperty_impl;
// What an event's occurrences are worked out from, whatever the moment asked
// about: its own times and the occurrences taken out of it.
struct CalendarSeries;
// The zones a calendar's times are converted in.
struct CalendarZones;

// calendar.ics in the device folder `folder`.
std::string CalendarFilePath(const std::string& folder);

struct AppointmentTimes {
    platform::SYSTEMTIME start;
    platform::SYSTEMTIME end;
};

class DeviceCalendar {
public:
    // A missing file (or one of blanks only) is an empty calendar; a file
    // that cannot be read, is not iCalendar or is cut short gives null and
    // a one-line reason.
    static std::unique_ptr<DeviceCalendar> Open(const std::string& folder, std::string* error);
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
    // 5 for a cancelled event, else 1 for one with attendees or an
    // organizer, else 0.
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
        icalproperty_impl* recurrenceId = nullptr;
        const char* uid = nullptr;
        bool rdates = false;
        bool exdates = false;
        bool cancelled = false;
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
    const CalendarSeries& SeriesOf(int item);
    // The events that replace an occurrence (those with a RECURRENCE-ID),
    // by UID; gathered when first needed.
    const std::vector<int>& Replaced(const char* uid);

    icalcomponent_impl* root_ = nullptr;
    std::vector<icalcomponent_impl*> events_;
    mutable std::vector<Facts> facts_;
    mutable std::vector<icalproperty_impl*> categories_;
    std::optional<std::map<std::string, std::vector<int>>> replaced_;
    std::vector<std::unique_ptr<CalendarSeries>> series_;  // by item, made when first needed
    std::unique_ptr<CalendarZones> zones_;
    int budget_ = 0;  // recurrence steps left for this calendar
};

// Writes the text as the device's calendar.ics (whole or not at all).
bool WriteCalendarFile(const std::string& folder, const std::string& text, std::string* error);
