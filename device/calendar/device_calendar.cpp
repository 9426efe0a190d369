#include "device/calendar/device_calendar.h"

#include <libical/ical.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "device/core/device.h"
#include "device/clock/device_clock.h"
#include "platform/calendar.h"

using platform::FILETIME;
using platform::SYSTEMTIME;

namespace {

// Recurrence steps one event may take to reach its current occurrence, and
// all events of one calendar together: a rule that would need more (every
// minute since years, a huge count) stops there instead of holding the
// scan up.
constexpr int kStepsPerEvent = 20000;
constexpr int kStepsPerCalendar = 400000;

icalcomponent* Component(icalcomponent_impl* event) { return event; }

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The last line that is not blank, without its line end.
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return "";
    std::size_t start = text.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start + 1);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

SYSTEMTIME Fields(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t;
    t.wYear = static_cast<platform::WORD>(year);
    t.wMonth = static_cast<platform::WORD>(month);
    t.wDay = static_cast<platform::WORD>(day);
    t.wHour = static_cast<platform::WORD>(hour);
    t.wMinute = static_cast<platform::WORD>(minute);
    t.wSecond = static_cast<platform::WORD>(second > 59 ? 59 : second);
    return t;
}

// A time of the file as the device's local time.
std::optional<FILETIME> LocalFileTime(const icaltimetype& t) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
    SYSTEMTIME local;
    if (t.is_date) {
        local = Fields(t.year, t.month, t.day, 0, 0, 0);
    } else if (t.zone == nullptr) {
        local = Fields(t.year, t.month, t.day, t.hour, t.minute, t.second);
    } else {
        time_t instant = icaltime_as_timet_with_zone(t, t.zone);
        tm fields{};
        if (!localtime_r(&instant, &fields)) return std::nullopt;
        local = Fields(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                       fields.tm_sec);
    }
    return ToFileTime(local);
}

// A local file time as a time of the zone (or floating form) of `like`,
// for starting a recurrence near it.
icaltimetype InZoneOf(FILETIME local, const icaltimetype& like) {
    auto fields = ToSystemTime(local);
    if (!fields) return icaltime_null_time();
    icaltimetype t = icaltime_null_time();
    if (like.zone == nullptr || like.is_date) {
        t.year = fields->wYear;
        t.month = fields->wMonth;
        t.day = fields->wDay;
        if (!like.is_date) {
            t.hour = fields->wHour;
            t.minute = fields->wMinute;
            t.second = fields->wSecond;
        }
        t.is_date = like.is_date;
        t.zone = like.zone;
        return t;
    }
    tm host{};
    host.tm_year = fields->wYear - 1900;
    host.tm_mon = fields->wMonth - 1;
    host.tm_mday = fields->wDay;
    host.tm_hour = fields->wHour;
    host.tm_min = fields->wMinute;
    host.tm_sec = fields->wSecond;
    host.tm_isdst = -1;
    time_t instant = mktime(&host);
    if (instant == static_cast<time_t>(-1)) return icaltime_null_time();
    return icaltime_from_timet_with_zone(instant, 0, like.zone);
}

struct EventTimes {
    icaltimetype start;
    FILETIME startTime = 0;
    FILETIME length = 0;
};

std::optional<EventTimes> MasterTimes(icalcomponent* event, const DeviceCalendar::Facts& facts) {
    if (!facts.start) return std::nullopt;
    EventTimes times;
    times.start = icalproperty_get_datetime_with_component(facts.start, event);
    auto start = LocalFileTime(times.start);
    if (!start) return std::nullopt;
    times.startTime = *start;
    std::optional<FILETIME> end;
    if (facts.end) {
        end = LocalFileTime(icalproperty_get_datetime_with_component(facts.end, event));
    } else if (facts.duration) {
        int seconds = icaldurationtype_as_int(icalproperty_get_duration(facts.duration));
        if (seconds > 0) end = *start + static_cast<FILETIME>(seconds) * 10000000ULL;
    } else if (times.start.is_date) {
        end = *start + platform::kFileTimeDay;  // an all-day event without an end lasts its day
    }
    // Without an end, or with one before the start, the event is a moment.
    times.length = end && *end > *start ? *end - *start : 0;
    return times;
}

long BusyStatusOf(icalproperty* p) {
    if (icalproperty_isa(p) == ICAL_TRANSP_PROPERTY) {
        return icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT ? platform::olFree : platform::olBusy;
    }
    const char* value = icalproperty_get_x(p);
    if (!value) return -1;
    if (strcasecmp(value, "FREE") == 0) return platform::olFree;
    if (strcasecmp(value, "TENTATIVE") == 0) return platform::olTentative;
    if (strcasecmp(value, "OOF") == 0) return platform::olOutOfOffice;
    if (strcasecmp(value, "BUSY") == 0) return platform::olBusy;
    return -1;
}

std::set<FILETIME> ExcludedStarts(icalcomponent* event) {
    std::set<FILETIME> excluded;
    // The zone of an EXDATE comes from its TZID parameter, which the bare
    // value does not carry; the event's start zone stands for it. (Asked
    // before the loop: the component has one property cursor, which this
    // question would move.)
    const icaltimezone* startZone = icalcomponent_get_dtstart(event).zone;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_exdate(p);
        if (!t.zone && !t.is_date && icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) t.zone = startZone;
        if (auto local = LocalFileTime(t)) excluded.insert(*local);
    }
    return excluded;
}

void CollectEvents(icalcomponent* calendar, std::vector<icalcomponent_impl*>* events) {
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        events->push_back(c);
    }
}

}  // namespace

std::string CalendarFilePath(const Device& device) { return device.Folder() + "/calendar.ics"; }

std::unique_ptr<DeviceCalendar> DeviceCalendar::Open(const Device& device, std::string* error) {
    std::string path = CalendarFilePath(device);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) return FromText("", error);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    bool readable = !ec && std::filesystem::is_regular_file(path, ec) && in;
    if (readable && in.peek() != std::char_traits<char>::eof()) readable = static_cast<bool>(text << in.rdbuf());
    if (!readable || in.bad()) {
        *error = "cannot read " + path;
        return nullptr;
    }
    return FromText(text.str(), error);
}

std::unique_ptr<DeviceCalendar> DeviceCalendar::FromText(const std::string& text, std::string* error) {
    std::unique_ptr<DeviceCalendar> calendar(new DeviceCalendar());
    calendar->budget_ = kStepsPerCalendar;
    if (IsBlank(text)) return calendar;
    if (text.find('\0') != std::string::npos) {
        *error = "the calendar is not iCalendar text";
        return nullptr;
    }
    // libical takes what it can of a file that is cut short; a calendar
    // that does not end is not taken at all.
    if (!EqualsIgnoringCase(LastLine(text), "END:VCALENDAR")) {
        *error = "the calendar does not end with END:VCALENDAR (not iCalendar, or cut short)";
        return nullptr;
    }
    // What this model keeps per event is made before the parse, so that the
    // parsed tree lies above it and goes back to the system in one piece
    // when the calendar is closed.
    std::size_t expected = 0;
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos; at = text.find("BEGIN:VEVENT", at + 12)) {
        ++expected;
    }
    calendar->events_.reserve(expected);
    calendar->facts_.reserve(expected);
    calendar->categories_.reserve(expected * 2);
    icalcomponent* root = icalparser_parse_string(text.c_str());
    icalerror_clear_errno();
    if (!root) {
        *error = "the calendar is not iCalendar";
        return nullptr;
    }
    calendar->root_ = root;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        CollectEvents(root, &calendar->events_);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            CollectEvents(c, &calendar->events_);
        }
    } else {
        *error = "the calendar is not iCalendar (no VCALENDAR)";
        return nullptr;
    }
    calendar->facts_.resize(calendar->events_.size());
    return calendar;
}

DeviceCalendar::~DeviceCalendar() {
    // Our own tables go first: giving back a large block after the tree's
    // many small ones would make the allocator sort all of those at once.
    std::vector<Facts>().swap(facts_);
    std::vector<icalproperty_impl*>().swap(categories_);
    std::vector<icalcomponent_impl*>().swap(events_);
    replaced_.reset();
    if (root_) icalcomponent_free(root_);
}

std::optional<AppointmentTimes> DeviceCalendar::Times(int item, FILETIME now) {
    if (item < 0 || item >= Count()) return std::nullopt;
    Facts& facts = facts_[static_cast<std::size_t>(item)];
    if (!facts.timed || facts.timedAt != now) {
        facts.times = TimesAt(item, now);
        facts.timed = true;
        facts.timedAt = now;
    }
    return facts.times;
}

std::optional<AppointmentTimes> DeviceCalendar::TimesAt(int item, FILETIME now) {
    icalcomponent* event = Component(events_[item]);
    const Facts& facts = FactsOf(item);
    auto master = MasterTimes(event, facts);
    if (!master) return std::nullopt;
    FILETIME start = master->startTime;

    icalproperty* rule = facts.rule;
    if (rule && start + master->length <= now) {
        icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (icalrecur_iterator* it = icalrecur_iterator_new(recurrence, master->start)) {
            // Without a count the rule can be entered near now rather than
            // walked from its first occurrence. (libical enters rules of
            // seconds and minutes at a wrong time: those are walked.)
            bool enterable = recurrence.count == 0 && recurrence.freq != ICAL_SECONDLY_RECURRENCE &&
                             recurrence.freq != ICAL_MINUTELY_RECURRENCE;
            FILETIME lead = master->length + (recurrence.freq == ICAL_HOURLY_RECURRENCE ? platform::kFileTimeDay / 12
                                                                                      : 2 * platform::kFileTimeDay);
            if (enterable && now > start + lead) {
                icaltimetype near = InZoneOf(now - lead, master->start);
                if (!icaltime_is_null_time(near)) icalrecur_iterator_set_start(it, near);
            }
            std::set<FILETIME> excluded = ExcludedStarts(event);
            if (const char* uid = icalcomponent_get_uid(event)) {
                for (FILETIME replaced : Replaced(uid)) excluded.insert(replaced);
            }
            int steps = 0;
            for (;;) {
                if (steps++ >= kStepsPerEvent || budget_ <= 0) break;
                --budget_;
                icaltimetype next = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(next)) break;
                auto occurrence = LocalFileTime(next);
                if (!occurrence || excluded.count(*occurrence)) continue;
                start = *occurrence;
                if (start + master->length > now) break;
            }
            icalrecur_iterator_free(it);
        }
        icalerror_clear_errno();
    }
    auto startFields = ToSystemTime(start);
    auto endFields = ToSystemTime(start + master->length);
    if (!startFields || !endFields) return std::nullopt;
    return AppointmentTimes{*startFields, *endFields};
}

// One walk over the event's properties finds everything the appointment
// model asks for; a calendar of thousands of events is walked once per
// session, not once per question.
const DeviceCalendar::Facts& DeviceCalendar::FactsOf(int item) const {
    Facts& facts = facts_[static_cast<std::size_t>(item)];
    if (facts.known) return facts;
    facts.known = true;
    facts.firstCategory = categories_.size();
    long transparency = -1, busyStatus = -1;
    icalcomponent* event = Component(events_[item]);
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
            case ICAL_DTSTART_PROPERTY: if (!facts.start) facts.start = p; break;
            case ICAL_DTEND_PROPERTY: if (!facts.end) facts.end = p; break;
            case ICAL_DURATION_PROPERTY: if (!facts.duration) facts.duration = p; break;
            case ICAL_RRULE_PROPERTY: if (!facts.rule) facts.rule = p; break;
            case ICAL_ATTENDEE_PROPERTY:
            case ICAL_ORGANIZER_PROPERTY: facts.meeting = true; break;
            case ICAL_CATEGORIES_PROPERTY: categories_.push_back(p); break;
            case ICAL_TRANSP_PROPERTY: if (transparency < 0) transparency = BusyStatusOf(p); break;
            case ICAL_X_PROPERTY: {
                // Calendar programs that know more than opaque and
                // transparent say so in their own property; it wins.
                const char* name = icalproperty_get_x_name(p);
                if (busyStatus < 0 && name && strcasecmp(name, "X-MICROSOFT-CDO-BUSYSTATUS") == 0) {
                    busyStatus = BusyStatusOf(p);
                }
                break;
            }
            default: break;
        }
    }
    facts.categoryCount = categories_.size() - facts.firstCategory;
    // Opaque is what an event is unless it says otherwise.
    facts.busyStatus = busyStatus >= 0 ? busyStatus : transparency >= 0 ? transparency : platform::olBusy;
    return facts;
}

const std::vector<FILETIME>& DeviceCalendar::Replaced(const char* uid) {
    if (!replaced_) {
        replaced_.emplace();
        for (icalcomponent_impl* event : events_) {
            icalproperty* id = icalcomponent_get_first_property(Component(event), ICAL_RECURRENCEID_PROPERTY);
            const char* eventUid = id ? icalcomponent_get_uid(Component(event)) : nullptr;
            if (!eventUid) continue;
            if (auto start = LocalFileTime(icalproperty_get_datetime_with_component(id, Component(event)))) {
                (*replaced_)[eventUid].push_back(*start);
            }
        }
    }
    static const std::vector<FILETIME> kNone;
    auto found = replaced_->find(uid);
    return found == replaced_->end() ? kNone : found->second;
}

long DeviceCalendar::BusyStatus(int item) const {
    if (item < 0 || item >= Count()) return platform::olBusy;
    return FactsOf(item).busyStatus;
}

long DeviceCalendar::MeetingStatus(int item) const {
    if (item < 0 || item >= Count()) return platform::olNonMeeting;
    return FactsOf(item).meeting ? platform::olMeeting : platform::olNonMeeting;
}

std::string DeviceCalendar::Categories(int item) const {
    if (item < 0 || item >= Count()) return "";
    const Facts& facts = FactsOf(item);
    std::string joined;
    for (std::size_t i = 0; i < facts.categoryCount; ++i) {
        const char* value = icalproperty_get_categories(categories_[facts.firstCategory + i]);
        if (!value) continue;
        // One property may list several, separated by commas.
        for (const char* from = value;;) {
            const char* comma = std::strchr(from, ',');
            std::size_t length = comma ? static_cast<std::size_t>(comma - from) : std::strlen(from);
            if (length > 0) {
                if (!joined.empty()) joined += ", ";
                joined.append(from, length);
            }
            if (!comma) break;
            from = comma + 1;
        }
    }
    return joined;
}

std::string DeviceCalendar::Summary(int item) const {
    if (item < 0 || item >= Count()) return "";
    const char* summary = icalcomponent_get_summary(Component(events_[item]));
    return summary ? summary : "";
}

std::string DeviceCalendar::WithEvent(const NewEvent& event) const {
    icalcomponent* calendar = nullptr;
    icalcomponent* target = nullptr;
    if (root_) {
        calendar = icalcomponent_new_clone(root_);
        target = icalcomponent_isa(calendar) == ICAL_VCALENDAR_COMPONENT
                     ? calendar
                     : icalcomponent_get_first_component(calendar, ICAL_VCALENDAR_COMPONENT);
    }
    if (!target) {
        if (calendar) icalcomponent_free(calendar);
        calendar = icalcomponent_new_vcalendar();
        icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Trilune-Pro//trilune-device//EN"));
        target = calendar;
    }
    auto floating = [](const SYSTEMTIME& t) {
        icaltimetype v = icaltime_null_time();
        v.year = t.wYear;
        v.month = t.wMonth;
        v.day = t.wDay;
        v.hour = t.wHour;
        v.minute = t.wMinute;
        v.second = t.wSecond;
        return v;
    };
    static unsigned serial = 0;
    char uid[96];
    std::snprintf(uid, sizeof uid, "%ld-%d-%u@trilune-device", static_cast<long>(std::time(nullptr)),
                  static_cast<int>(getpid()), ++serial);
    icalcomponent* vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(vevent, icalproperty_new_dtstart(floating(event.start)));
    icalcomponent_add_property(vevent, icalproperty_new_dtend(floating(event.end)));
    if (!event.summary.empty()) icalcomponent_add_property(vevent, icalproperty_new_summary(event.summary.c_str()));
    icalcomponent_add_property(vevent,
                               icalproperty_new_transp(event.busy ? ICAL_TRANSP_OPAQUE : ICAL_TRANSP_TRANSPARENT));
    for (const std::string& category : event.categories) {
        icalcomponent_add_property(vevent, icalproperty_new_categories(category.c_str()));
    }
    if (event.meeting) icalcomponent_add_property(vevent, icalproperty_new_organizer("mailto:organizer@device.invalid"));
    icalcomponent_add_component(target, vevent);
    char* text = icalcomponent_as_ical_string_r(calendar);
    std::string result = text ? text : "";
    free(text);
    icalcomponent_free(calendar);
    return result;
}

bool WriteCalendarFile(const Device& device, const std::string& text, std::string* error) {
    std::string path = CalendarFilePath(device);
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        *error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}
