#include "device/calendar/device_calendar.h"

#include <libical/ical.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <list>
#include <mutex>
#include <set>
#include <sstream>

#include "device/calendar/zone_later_start.h"
#include "device/clock/device_clock.h"
#include "platform/calendar.h"

using platform::FILETIME;
using platform::SYSTEMTIME;

namespace {

// Recurrence steps one event may take to reach its current occurrence, and
// all events of one calendar together. A rule without a count is entered a
// few of its periods before the moment asked about, so that it needs only a
// handful; a rule with a count is walked from its start, since what is left
// of the count is known only there, and one that would need more steps than
// this (every minute for months) has no occurrence to serve.
constexpr int kStepsPerEvent = 20000;
constexpr int kStepsPerCalendar = 400000;

icalcomponent* Component(icalcomponent_impl* event) { return event; }

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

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

// Where the calendar's text ends: after its last END:VCALENDAR line. Lines
// after it are let be (one calendar program writes one there) unless one
// begins a component, which is then cut short; npos for a text without an
// end.
std::size_t CalendarEnd(const std::string& text) {
    std::size_t end = text.size();
    for (;;) {
        std::size_t start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::size_t last = end;
        while (last > start && (text[last - 1] == '\r' || text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        std::string line = text.substr(start, last - start);
        if (EqualsIgnoringCase(line, "END:VCALENDAR")) return end;
        if (line.size() >= 6 && EqualsIgnoringCase(line.substr(0, 6), "BEGIN:")) return std::string::npos;
        if (start == 0) return std::string::npos;
        end = start - 1;
    }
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

// libical works a zone's changes out from its first observance on (1970,
// or 1601 in some exports: a yearly step through ICU for each year and
// observance) the first time one of its times is converted, and so for each
// calendar's own zones anew. A device's calendars define the same few zones:
// a process works each definition out once, and a calendar's times are
// converted in the zone kept for its definition's text, as libical keeps its
// built-in zones. The definitions last used are kept.
constexpr std::size_t kKeptZones = 16;

using ZoneHandle = std::shared_ptr<icaltimezone>;

// A zone of the definition (owned by the zone); null when libical takes
// none.
ZoneHandle NewZone(icalcomponent* definition) {
    if (!definition) return nullptr;
    ZoneHandle zone(icaltimezone_new(), [](icaltimezone* z) { icaltimezone_free(z, 1); });
    if (!zone || !icaltimezone_set_component(zone.get(), definition)) {
        if (zone && !icaltimezone_get_component(zone.get())) icalcomponent_free(definition);
        icalerror_clear_errno();
        return nullptr;
    }
    return zone;
}

// One definition's zone as kept: as defined, and with its yearly
// observances started later (zone_later_start.h) for the times of a year
// and after, which converts them the same with far fewer of its years
// worked out. The forms that start alike are one zone.
class KeptZone {
public:
    explicit KeptZone(ZoneHandle defined) : defined_(std::move(defined)) {}

    icaltimezone* For(int year) {
        std::lock_guard<std::mutex> guard(lock_);
        auto known = byYear_.find(year);
        if (known != byYear_.end()) return known->second.get();
        icalcomponent* definition = icaltimezone_get_component(defined_.get());
        std::vector<int> starts = LaterObservanceStarts(definition, year);
        ZoneHandle zone = defined_;
        if (!starts.empty()) {
            ZoneHandle& later = byStarts_[starts];
            if (!later) later = NewZone(ZoneWithObservanceStarts(definition, starts));
            if (later) zone = later;
        }
        if (byYear_.size() > kKeptYears) byYear_.clear();
        byYear_.emplace(year, zone);
        return zone.get();
    }

private:
    static constexpr std::size_t kKeptYears = 64;
    std::mutex lock_;
    ZoneHandle defined_;
    std::map<std::vector<int>, ZoneHandle> byStarts_;
    std::map<int, ZoneHandle> byYear_;
};

std::shared_ptr<KeptZone> KeptZoneOf(icalcomponent* definition) {
    char* written = icalcomponent_as_ical_string_r(definition);
    if (!written) return nullptr;
    std::string text = written;
    free(written);
    static std::mutex lock;
    static std::list<std::pair<std::string, std::shared_ptr<KeptZone>>> kept;  // the last used first
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->first == text) {
            kept.splice(kept.begin(), kept, it);
            return it->second;
        }
    }
    ZoneHandle zone = NewZone(icalcomponent_new_clone(definition));
    if (!zone) return nullptr;
    auto same = std::make_shared<KeptZone>(std::move(zone));
    kept.emplace_front(std::move(text), same);
    if (kept.size() > kKeptZones) kept.pop_back();
    return same;
}

}  // namespace

struct CalendarZones {
    // The calendar's own zones (a VTIMEZONE of its text), each by the kept
    // one of the same definition; null where there is none.
    std::map<const icaltimezone*, std::shared_ptr<KeptZone>> kept;

    // A time of the file, in the kept zone of its own: the form of it for
    // the time's year (times worked out from it come later).
    icaltimetype Of(icaltimetype t) {
        if (!t.zone) return t;
        auto found = kept.find(t.zone);
        if (found == kept.end()) {
            icalcomponent* definition = icaltimezone_get_component(const_cast<icaltimezone*>(t.zone));
            // Built-in zones and UTC stand alone; libical keeps those.
            auto same = definition && icalcomponent_get_parent(definition) ? KeptZoneOf(definition) : nullptr;
            found = kept.emplace(t.zone, std::move(same)).first;
        }
        if (found->second) t.zone = found->second->For(t.year);
        return t;
    }
    icaltimetype TimeOf(icalproperty* p, icalcomponent* event) {
        return Of(icalproperty_get_datetime_with_component(p, event));
    }
};

namespace {

std::optional<EventTimes> MasterTimes(icalcomponent* event, const DeviceCalendar::Facts& facts,
                                      CalendarZones& zones) {
    if (!facts.start) return std::nullopt;
    EventTimes times;
    times.start = zones.TimeOf(facts.start, event);
    auto start = LocalFileTime(times.start);
    if (!start) return std::nullopt;
    times.startTime = *start;
    std::optional<FILETIME> end;
    if (facts.end) {
        end = LocalFileTime(zones.TimeOf(facts.end, event));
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

// The zone a property's TZID names: the calendar's own VTIMEZONE of that
// name, else the library's zone of that name; none for floating times.
const icaltimezone* ParameterZone(icalproperty* p, icalcomponent* event) {
    icalparameter* parameter = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid) return nullptr;
    for (icalcomponent* c = event; c; c = icalcomponent_get_parent(c)) {
        if (icaltimezone* zone = icalcomponent_get_timezone(c, tzid)) return zone;
    }
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

std::vector<icalproperty*> PropertiesOf(icalcomponent* event, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(event, kind); p;
         p = icalcomponent_get_next_property(event, kind)) {
        found.push_back(p);
    }
    return found;
}

// One occurrence of an event, in local time.
struct Occurrence {
    FILETIME start = 0;
    FILETIME length = 0;
};

// What an event stands for at `now`: its occurrence in progress or next to
// come (the one that starts first), else the last one, which is over.
struct Choice {
    FILETIME now = 0;
    std::optional<Occurrence> next;
    std::optional<Occurrence> last;
    void Offer(const Occurrence& o) {
        if (o.start + o.length > now) {
            if (!next || o.start < next->start) next = o;
        } else if (!last || o.start > last->start) {
            last = o;
        }
    }
};

// Occurrences taken out of a series: by its EXDATEs, and by the events that
// replace one (the same UID with a RECURRENCE-ID). An all-day series is
// matched by the date as written, whatever zone the exclusion names (one
// server writes midnight in its own zone); an exclusion by date alone takes
// out that day's occurrence.
struct Exclusions {
    bool allDay = false;
    std::set<FILETIME> starts;
    std::set<FILETIME> days;
    void Add(const icaltimetype& t) {
        if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return;
        if (allDay || t.is_date) {
            if (auto day = ToFileTime(Fields(t.year, t.month, t.day, 0, 0, 0))) days.insert(*day);
        } else if (auto local = LocalFileTime(t)) {
            starts.insert(*local);
        }
    }
    bool Has(FILETIME start) const {
        if (starts.empty() && days.empty()) return false;
        return starts.count(start) > 0 || days.count(start - start % platform::kFileTimeDay) > 0;
    }
};

// RDATEs add occurrences of the event's length; a period brings its own.
void OfferRdates(icalcomponent* event, FILETIME length, const Exclusions& excluded, CalendarZones& zones,
                 Choice* choice) {
    for (icalproperty* p : PropertiesOf(event, ICAL_RDATE_PROPERTY)) {
        icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        Occurrence occurrence{0, length};
        if (!icaltime_is_null_time(value.time)) {
            auto start = LocalFileTime(zones.TimeOf(p, event));
            if (!start) continue;
            occurrence.start = *start;
        } else {
            const icaltimezone* zone = ParameterZone(p, event);
            auto inZone = [zone, &zones](icaltimetype t) {
                if (!icaltime_is_utc(t)) t.zone = zone;
                return LocalFileTime(zones.Of(t));
            };
            auto start = inZone(value.period.start);
            if (!start) continue;
            occurrence.start = *start;
            std::optional<FILETIME> end;
            if (!icaltime_is_null_time(value.period.end)) {
                end = inZone(value.period.end);
            } else if (int seconds = icaldurationtype_as_int(value.period.duration); seconds > 0) {
                end = *start + static_cast<FILETIME>(seconds) * 10000000ULL;
            }
            occurrence.length = end && *end > *start ? *end - *start : 0;
        }
        if (!excluded.Has(occurrence.start)) choice->Offer(occurrence);
    }
}

// The fields of a time as they are written, as a file time: the clock of
// its own zone, on which a rule steps.
std::optional<FILETIME> WrittenTime(const icaltimetype& t) {
    return ToFileTime(Fields(t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
                             t.is_date ? 0 : t.second));
}

// The length of a rule's period (its frequency times its interval) in
// seconds; 0 for a monthly or yearly rule, whose periods differ in length.
long long PeriodSeconds(const icalrecurrencetype& rule) {
    long long unit = 0;
    switch (rule.freq) {
        case ICAL_SECONDLY_RECURRENCE: unit = 1; break;
        case ICAL_MINUTELY_RECURRENCE: unit = 60; break;
        case ICAL_HOURLY_RECURRENCE: unit = 3600; break;
        case ICAL_DAILY_RECURRENCE: unit = 86400; break;
        case ICAL_WEEKLY_RECURRENCE: unit = 7 * 86400; break;
        default: return 0;
    }
    return unit * (rule.interval > 0 ? rule.interval : 1);
}

bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, long long year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The values of one of a rule's BY lists.
std::vector<int> ByValues(const short* list, std::size_t size) {
    std::vector<int> values;
    for (std::size_t i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) values.push_back(list[i]);
    return values;
}

// Whether the days of the month a rule falls on exist in none of the
// months it visits: the 30th of February, the 31st of April, the 29th of
// February in a yearly rule of every 4th year from a year that is not a
// leap year, a monthly rule of February every 12th month from January.
// The days are the rule's BYMONTHDAY, or its start's day for a monthly or
// yearly rule that names no other day.
bool MonthDaysNeverExist(const icalrecurrencetype& rule, const icaltimetype& start) {
    std::vector<int> days = ByValues(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    std::vector<int> listed = ByValues(rule.by_month, ICAL_BY_MONTH_SIZE);
    bool monthly = rule.freq == ICAL_MONTHLY_RECURRENCE, yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    if (days.empty() && (monthly || yearly) && rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
        rule.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX && rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX) {
        days.push_back(start.day);
        if (yearly && listed.empty()) listed.push_back(start.month);
    }
    if (days.empty()) return false;
    bool inList[13] = {};
    for (int month : listed) {
        if (month < 1 || month > 12) return false;  // not a month of this calendar: libical's to judge
        inList[month] = true;
    }
    if (listed.empty()) std::fill(inList + 1, inList + 13, true);
    // A monthly rule visits the months its interval reaches from its start.
    long long interval = rule.interval > 0 ? rule.interval : 1;
    bool months[13] = {};
    if (monthly) {
        for (long long k = 0; k < 12; ++k) {
            int month = static_cast<int>((start.month - 1 + k * interval) % 12) + 1;
            months[month] = inList[month];
        }
    } else {
        std::copy(inList, inList + 13, months);
    }
    bool leapDay = false;
    for (int month = 1; month <= 12; ++month) {
        if (!months[month]) continue;
        for (int day : days) {
            int distance = std::abs(day);
            if (distance == 0) continue;
            if (distance <= (month == 2 ? 28 : DaysInMonth(month, 2001))) return false;
            if (month == 2 && distance == 29) leapDay = true;
        }
    }
    if (!leapDay) return true;
    // Only the 29th of February: whether the rule reaches it in a leap
    // year. The calendar repeats itself every 400 years.
    long long first = start.year * 12LL + (start.month - 1);
    long long step = monthly ? interval : (yearly ? interval : 1) * 12;
    for (long long k = 0; k < 4800; ++k) {
        long long at = first + k * step;
        long long year = at / 12;
        if (monthly && at % 12 != 1) continue;
        if (IsLeapYear(year)) return false;
        if (!monthly && k >= 400) break;
    }
    return true;
}

// Whether a rule names days of the week by their place only, and no such
// day comes: the 6th Monday of a month (a monthly rule, or a yearly one in
// given months), or any place at all in a rule of days or less, which only
// monthly and yearly rules may give (libical lets no day through it, after
// trying every one). A weekday without a place beside them (1MO,TU) lets
// its days through.
bool WeekdaysNeverExist(const icalrecurrencetype& rule) {
    bool inMonths = rule.freq == ICAL_MONTHLY_RECURRENCE ||
                    (rule.freq == ICAL_YEARLY_RECURRENCE && rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX &&
                     rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX);
    bool inDays = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_HOURLY_RECURRENCE ||
                  rule.freq == ICAL_MINUTELY_RECURRENCE || rule.freq == ICAL_SECONDLY_RECURRENCE;
    if ((!inMonths && !inDays) || rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX) return false;
    for (int day : ByValues(rule.by_day, ICAL_BY_DAY_SIZE)) {
        int place = std::abs(icalrecurrencetype_day_position(static_cast<short>(day)));
        if (place == 0 || (inMonths && place <= 5)) return false;
    }
    return true;
}

// The most days one period of a monthly or yearly rule can hold (0 when
// not told): what BYSETPOS picks from.
int DaysPerPeriodAtMost(const icalrecurrencetype& rule) {
    std::size_t months = ByValues(rule.by_month, ICAL_BY_MONTH_SIZE).size();
    bool inMonths = rule.freq == ICAL_MONTHLY_RECURRENCE || months > 0;
    if (rule.freq == ICAL_MONTHLY_RECURRENCE) months = 1;
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE) return 0;
    if (rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX) return 0;
    std::size_t most = inMonths ? 31 * months : 366;
    std::size_t days = ByValues(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE).size();
    std::vector<int> weekdays = ByValues(rule.by_day, ICAL_BY_DAY_SIZE);
    // A rule that names no day falls on its start's day (of its months).
    if (days == 0 && weekdays.empty()) most = inMonths ? months : 1;
    if (days > 0) most = std::min(most, days * (inMonths ? months : 12));
    if (!weekdays.empty()) {
        std::size_t counted = 0;
        for (int day : weekdays) {
            bool placed = icalrecurrencetype_day_position(static_cast<short>(day)) != 0;
            counted += placed ? (inMonths ? months : 1) : (inMonths ? 5 * months : 53);
        }
        most = std::min(most, counted);
    }
    // Each day at every time the rule names.
    for (std::size_t times : {ByValues(rule.by_hour, ICAL_BY_HOUR_SIZE).size(),
                              ByValues(rule.by_minute, ICAL_BY_MINUTE_SIZE).size(),
                              ByValues(rule.by_second, ICAL_BY_SECOND_SIZE).size()}) {
        most *= std::max<std::size_t>(times, 1);
    }
    return static_cast<int>(std::min<std::size_t>(most, 1000000));
}

// Whether a rule's BYSETPOS picks only places beyond the days a period holds.
bool SetPositionsNeverExist(const icalrecurrencetype& rule) {
    std::vector<int> positions = ByValues(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    int most = DaysPerPeriodAtMost(rule);
    if (positions.empty() || most == 0) return false;
    for (int position : positions) {
        if (position != 0 && std::abs(position) <= most) return false;
    }
    return true;
}

// A rule that can never fall on a day gives no occurrence but its start;
// libical would look for one for thousands of years first (from half a
// second to minutes for one event). Rules of another calendar scale than
// the Gregorian one are libical's to judge.
bool NeverOccurs(const icalrecurrencetype& rule, const icaltimetype& start) {
    if (rule.rscale != nullptr) return false;
    return MonthDaysNeverExist(rule, start) || WeekdaysNeverExist(rule) || SetPositionsNeverExist(rule);
}

// The start of a rule moved on by whole periods (its frequency times its
// interval) to two periods or more before `target`: from there the rule
// gives what it gives from its own start, in step (an every-second-hour
// rule from 11:00 stays on odd hours), and reaches `target` in a few
// steps. An all-day start moves by whole days: to the day of `target` or
// before when its rule repeats within a day and has no end, to the day
// after when it falls on every day (see below).
// Nothing when the rule has a count (what is left of it is known only from
// the start), is not that far in, or falls on a day that the month or year
// it would move to lacks.
struct MovedStart {
    icaltimetype start;
    // Whether the rule falls on the moved start, so that libical's first
    // answer is an occurrence: a moved start is otherwise none of its own.
    bool occurrence = false;
};

// Whether a rule names nothing but its frequency, interval and end: it
// falls on each of its steps.
bool FallsOnEveryStep(const icalrecurrencetype& rule) {
    for (const short* list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos}) {
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX) return false;
    }
    return rule.rscale == nullptr;
}

std::optional<MovedStart> MoveStart(const icaltimetype& start, const icalrecurrencetype& rule, FILETIME target) {
    if (rule.count != 0) return std::nullopt;
    icaltimetype near = InZoneOf(target, start);
    if (icaltime_is_null_time(near)) return std::nullopt;
    long long interval = rule.interval > 0 ? rule.interval : 1;
    long long period = PeriodSeconds(rule);
    if (period == 0 && rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE) {
        return std::nullopt;
    }
    icaltimetype moved = start;
    if (period > 0) {
        auto from = WrittenTime(start), to = WrittenTime(near);
        if (!from || !to || *to <= *from) return std::nullopt;
        long long periods = static_cast<long long>((*to - *from) / 10000000ULL) / period - 2;
        if (start.is_date) {
            // libical gives the day of an all-day start once for each of
            // its rule's steps that fall on it, and the moved day is passed
            // over whole (a moved start is no occurrence of its own): two
            // periods back would add a day of steps (1,440 of a rule of
            // every minute). The occurrence of the day of `target` ends by
            // `now` and is of no interest unless the rule ends before, so
            // that day is the one passed over.
            bool endless = period < 86400 && icaltime_is_null_time(rule.until);
            if (endless) periods += 2;
            // Whole days are a number of periods that makes some (8 of a
            // rule of every 3 hours).
            long long day = 86400 / std::gcd(period, 86400LL);
            periods -= periods % day;
            // A rule of steps that divide a day and no filters falls on
            // every day: the day after that of `target` is its first
            // occurrence of interest, and the walk need not pass over a
            // day before it.
            if (endless && 86400 % period == 0 && FallsOnEveryStep(rule) && periods + day > 0) {
                long long seconds = (periods + day) * period;
                icaltime_adjust(&moved, static_cast<int>(seconds / 86400), 0, 0, static_cast<int>(seconds % 86400));
                return MovedStart{moved, true};
            }
        }
        if (periods <= 0) return std::nullopt;
        long long seconds = periods * period;
        icaltime_adjust(&moved, static_cast<int>(seconds / 86400), 0, 0, static_cast<int>(seconds % 86400));
        return MovedStart{moved};
    }
    long long months = (rule.freq == ICAL_MONTHLY_RECURRENCE ? 1 : 12) * interval;
    long long from = start.year * 12LL + (start.month - 1), to = near.year * 12LL + (near.month - 1);
    for (long long periods = (to - from) / months - 2; periods > 0; --periods) {
        long long at = from + periods * months;
        int year = static_cast<int>(at / 12), month = static_cast<int>(at % 12) + 1;
        if (start.day <= icaltime_days_in_month(month, year)) {
            moved.year = year;
            moved.month = month;
            return MovedStart{moved};
        }
    }
    return std::nullopt;
}

// The rule as walked from `from`: ended, at the latest, `periods` of its
// periods after `from` (nothing for a monthly or yearly rule, whose
// periods libical counts itself). libical tries the rule's times one
// period after the other until one passes its filters, so a rule of every
// minute of March asked about in April would otherwise be tried minute by
// minute for eleven months; a walk looks as far ahead as it may take steps.
std::optional<icaltimetype> WalkEnd(const icalrecurrencetype& rule, const icaltimetype& from, long long periods) {
    long long period = PeriodSeconds(rule);
    if (period == 0) return std::nullopt;
    long long seconds = periods * period;
    long long days = seconds / 86400;
    if (days > 1000000) return std::nullopt;  // beyond the years libical walks at all
    icaltimetype end = from;
    if (from.is_date) {
        icaltime_adjust(&end, static_cast<int>(days + (seconds % 86400 != 0)), 0, 0, 0);
    } else {
        icaltime_adjust(&end, static_cast<int>(days), 0, 0, static_cast<int>(seconds % 86400));
    }
    // The rule's own end, if it comes first, ends the walk soon enough. The
    // two are told apart on the clock of the start's zone, with a day to
    // spare for its offset: converting a time centuries ahead would make
    // libical work out the zone's changes up to then.
    if (!icaltime_is_null_time(rule.until)) {
        auto until = LocalFileTime(rule.until), ending = WrittenTime(end);
        if (!until || !ending || *until <= *ending + platform::kFileTimeDay) return std::nullopt;
    }
    return end;
}

// Offers the rule's occurrences from `from` on, up to the first one in
// progress or to come or the rule's end; false when the event's or the
// calendar's steps ran out before, or when the walk's end came first. A
// step is an occurrence, or for a rule of a fixed period each period the
// walk passed (libical tries every one). A moved start is no occurrence of
// its own (libical may give the start it is handed where the rule does not
// fall): the event's start is, and it was offered already.
bool WalkRule(const icalrecurrencetype& rule, const icaltimetype& from, bool moved, FILETIME length,
              const Exclusions& excluded, Choice* choice, int* offered, int* budget) {
    if (NeverOccurs(rule, from)) return true;
    int steps = std::min(kStepsPerEvent, *budget);
    icalrecurrencetype walked = rule;
    std::optional<icaltimetype> end = WalkEnd(rule, from, steps);
    if (end) walked.until = *end;
    icalrecur_iterator* it = icalrecur_iterator_new(walked, from);
    if (!it) {
        icalerror_clear_errno();
        return true;
    }
    bool ended = false;
    int taken = 0, given = 0;
    icaltimetype last = from;
    while (taken < steps) {
        ++taken;
        icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            // The rule's own end (its count given), or the walk's.
            ended = !end || (rule.count != 0 && given >= rule.count);
            if (!ended) last = *end;
            break;
        }
        ++given;
        last = next;
        if (moved && icaltime_compare(next, from) == 0) continue;
        auto start = LocalFileTime(next);
        if (!start || excluded.Has(*start)) continue;
        choice->Offer({*start, length});
        ++*offered;
        if (*start + length > choice->now) {
            ended = true;
            break;
        }
    }
    icalrecur_iterator_free(it);
    icalerror_clear_errno();
    long long passed = 0;
    if (long long period = PeriodSeconds(rule); period > 0) {
        auto a = WrittenTime(from), b = WrittenTime(last);
        if (a && b && *b > *a) passed = static_cast<long long>((*b - *a) / 10000000ULL) / period;
    }
    *budget -= static_cast<int>(std::min<long long>(std::max<long long>(taken, passed), *budget));
    return ended;
}

}  // namespace

struct CalendarSeries {
    std::optional<EventTimes> master;
    Exclusions excluded;
};

namespace {

void CollectEvents(icalcomponent* calendar, std::vector<icalcomponent_impl*>* events) {
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        events->push_back(c);
    }
}

}  // namespace

std::string CalendarFilePath(const std::string& folder) { return folder + "/calendar.ics"; }

std::unique_ptr<DeviceCalendar> DeviceCalendar::Open(const std::string& folder, std::string* error) {
    std::string path = CalendarFilePath(folder);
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

namespace {

// A time zone changes its offset a few times a year; an observance whose
// rule repeats more often than yearly is no zone a calendar program writes,
// and libical would expand it step by step from its start (a rule of every
// minute since 1970 takes gigabytes). Such an observance is taken as the one
// change at its start.
void DropSubYearlyZoneRules(icalcomponent* parent) {
    // A zone may sit inside an event as well as in the calendar, and libical
    // finds it there for that event's times.
    for (icalcomponent* child = icalcomponent_get_first_component(parent, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(parent, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(child) != ICAL_VTIMEZONE_COMPONENT) {
            DropSubYearlyZoneRules(child);
            continue;
        }
        for (icalcomponent_kind kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT}) {
            for (icalcomponent* observance = icalcomponent_get_first_component(child, kind); observance;
                 observance = icalcomponent_get_next_component(child, kind)) {
                std::vector<icalproperty*> dropped;
                for (icalproperty* rule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); rule;
                     rule = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
                    if (icalproperty_get_rrule(rule).freq != ICAL_YEARLY_RECURRENCE) dropped.push_back(rule);
                }
                for (icalproperty* rule : dropped) {
                    icalcomponent_remove_property(observance, rule);
                    icalproperty_free(rule);
                }
            }
        }
    }
}

}  // namespace

std::unique_ptr<DeviceCalendar> DeviceCalendar::FromText(const std::string& text, std::string* error) {
    std::unique_ptr<DeviceCalendar> calendar(new DeviceCalendar());
    calendar->budget_ = kStepsPerCalendar;
    calendar->zones_ = std::make_unique<CalendarZones>();
    if (IsBlank(text)) return calendar;
    if (text.find('\0') != std::string::npos) {
        *error = "the calendar is not iCalendar text";
        return nullptr;
    }
    // libical takes what it can of a file that is cut short; a calendar
    // that does not end is not taken at all.
    std::size_t end = CalendarEnd(text);
    if (end == std::string::npos) {
        *error = "the calendar does not end with END:VCALENDAR (not iCalendar, or cut short)";
        return nullptr;
    }
    std::string ended;
    if (!IsBlank(text.substr(end))) ended = text.substr(0, end);
    const std::string& calendarText = ended.empty() ? text : ended;
    // What this model keeps per event is made before the parse, so that the
    // parsed tree lies above it and goes back to the system in one piece
    // when the calendar is closed.
    std::size_t expected = 0;
    for (std::size_t at = calendarText.find("BEGIN:VEVENT"); at != std::string::npos;
         at = calendarText.find("BEGIN:VEVENT", at + 12)) {
        ++expected;
    }
    calendar->events_.reserve(expected);
    calendar->facts_.reserve(expected);
    calendar->series_.reserve(expected);
    calendar->categories_.reserve(expected * 2);
    icalcomponent* root = icalparser_parse_string(calendarText.c_str());
    icalerror_clear_errno();
    if (!root) {
        *error = "the calendar is not iCalendar";
        return nullptr;
    }
    calendar->root_ = root;
    icalcomponent_kind kind = icalcomponent_isa(root);
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_XROOT_COMPONENT) {
        *error = "the calendar is not iCalendar (no VCALENDAR)";
        return nullptr;
    }
    // In a file of several components too: libical finds a zone for an
    // event's times anywhere in it, beside the calendars as well as inside.
    DropSubYearlyZoneRules(root);
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        CollectEvents(root, &calendar->events_);
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            CollectEvents(c, &calendar->events_);
        }
    }
    calendar->facts_.resize(calendar->events_.size());
    calendar->series_.resize(calendar->events_.size());
    return calendar;
}

DeviceCalendar::~DeviceCalendar() {
    // Our own tables go first: giving back a large block after the tree's
    // many small ones would make the allocator sort all of those at once.
    std::vector<Facts>().swap(facts_);
    std::vector<std::unique_ptr<CalendarSeries>>().swap(series_);
    zones_.reset();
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
    const CalendarSeries& series = SeriesOf(item);
    const std::optional<EventTimes>& master = series.master;
    if (!master) return std::nullopt;
    const Exclusions& excluded = series.excluded;
    Choice choice;
    choice.now = now;
    // The start is an occurrence, whether or not the rule falls on it.
    if (!excluded.Has(master->startTime)) choice.Offer({master->startTime, master->length});
    if (facts.rdates) OfferRdates(event, master->length, excluded, *zones_, &choice);
    // None of the rule's occurrences starts before the event's start.
    if (facts.rule && !(choice.next && choice.next->start <= master->startTime)) {
        icalrecurrencetype rule = icalproperty_get_rrule(facts.rule);
        // An occurrence still of interest starts after `target`.
        FILETIME target = now > master->length ? now - master->length : 0;
        if (!icaltime_is_null_time(rule.until)) {
            if (auto until = LocalFileTime(rule.until)) {
                target = std::min(target, *until + (rule.until.is_date ? platform::kFileTimeDay : 0));
            }
        }
        auto moved = MoveStart(master->start, rule, target);
        int offered = 0;
        bool walked = WalkRule(rule, moved ? moved->start : master->start, moved && !moved->occurrence,
                               master->length, excluded, &choice, &offered, &budget_);
        // A rule that ended before the moved start had its last occurrence
        // earlier: walk it from its start. (Without an end, a rule that
        // gives nothing from there gave nothing before either.)
        if (walked && moved && offered == 0 && !icaltime_is_null_time(rule.until)) {
            walked = WalkRule(rule, master->start, false, master->length, excluded, &choice, &offered, &budget_);
        }
        // A rule that the steps did not take far enough has no occurrence
        // that can be told.
        if (!walked) return std::nullopt;
    }
    const std::optional<Occurrence>& served = choice.next ? choice.next : choice.last;
    if (!served) return std::nullopt;  // every occurrence taken out
    auto startFields = ToSystemTime(served->start);
    auto endFields = ToSystemTime(served->start + served->length);
    if (!startFields || !endFields) return std::nullopt;
    return AppointmentTimes{*startFields, *endFields};
}

const CalendarSeries& DeviceCalendar::SeriesOf(int item) {
    std::unique_ptr<CalendarSeries>& known = series_[static_cast<std::size_t>(item)];
    if (known) return *known;
    known = std::make_unique<CalendarSeries>();
    icalcomponent* event = Component(events_[item]);
    const Facts& facts = FactsOf(item);
    known->master = MasterTimes(event, facts, *zones_);
    if (!known->master) return *known;
    Exclusions& excluded = known->excluded;
    excluded.allDay = known->master->start.is_date;
    if (facts.exdates) {
        for (icalproperty* p : PropertiesOf(event, ICAL_EXDATE_PROPERTY)) excluded.Add(zones_->TimeOf(p, event));
    }
    // An event that replaces an occurrence is an appointment of its own.
    if ((facts.rule || facts.rdates) && !facts.recurrenceId && facts.uid) {
        for (int other : Replaced(facts.uid)) {
            excluded.Add(zones_->TimeOf(FactsOf(other).recurrenceId, Component(events_[other])));
        }
    }
    return *known;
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
            case ICAL_RDATE_PROPERTY: facts.rdates = true; break;
            case ICAL_EXDATE_PROPERTY: facts.exdates = true; break;
            case ICAL_RECURRENCEID_PROPERTY: if (!facts.recurrenceId) facts.recurrenceId = p; break;
            case ICAL_UID_PROPERTY: if (!facts.uid) facts.uid = icalproperty_get_uid(p); break;
            case ICAL_STATUS_PROPERTY: facts.cancelled = icalproperty_get_status(p) == ICAL_STATUS_CANCELLED; break;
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
    // Opaque is what an event is unless it says otherwise; a cancelled one
    // is free, as the platform keeps a cancelled meeting.
    facts.busyStatus = facts.cancelled           ? platform::olFree
                       : busyStatus >= 0         ? busyStatus
                       : transparency >= 0       ? transparency
                                                 : platform::olBusy;
    return facts;
}

const std::vector<int>& DeviceCalendar::Replaced(const char* uid) {
    if (!replaced_) {
        replaced_.emplace();
        for (int item = 0; item < Count(); ++item) {
            const Facts& facts = FactsOf(item);
            if (facts.recurrenceId && facts.uid) (*replaced_)[facts.uid].push_back(item);
        }
    }
    static const std::vector<int> kNone;
    auto found = replaced_->find(uid);
    return found == replaced_->end() ? kNone : found->second;
}

long DeviceCalendar::BusyStatus(int item) const {
    if (item < 0 || item >= Count()) return platform::olBusy;
    return FactsOf(item).busyStatus;
}

long DeviceCalendar::MeetingStatus(int item) const {
    if (item < 0 || item >= Count()) return platform::olNonMeeting;
    const Facts& facts = FactsOf(item);
    if (facts.cancelled) return platform::olMeetingCanceled;
    return facts.meeting ? platform::olMeeting : platform::olNonMeeting;
}

std::string DeviceCalendar::Categories(int item) const {
    if (item < 0 || item >= Count()) return "";
    const Facts& facts = FactsOf(item);
    std::string joined;
    for (std::size_t i = 0; i < facts.categoryCount; ++i) {
        const char* value = icalproperty_get_categories(categories_[facts.firstCategory + i]);
        // libical gives each of a property's categories a property of its
        // own, unescaped: a comma left in one is part of its name.
        if (!value || !*value) continue;
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

std::string DeviceCalendar::Summary(int item) const {
    if (item < 0 || item >= Count()) return "";
    const char* summary = icalcomponent_get_summary(Component(events_[item]));
    return summary ? summary : "";
}

namespace {

// libical's copy of a value of a listed kind (CLASS, STATUS, TRANSP) drops
// a value outside the list: CLASS:X-INTERNAL would be written back as an
// empty CLASS. Such values get their text back from the calendar read,
// property by property (a copy keeps the order of both).
void KeepUnlistedValues(icalcomponent* read, icalcomponent* copy) {
    for (icalproperty *from = icalcomponent_get_first_property(read, ICAL_ANY_PROPERTY),
                      *to = icalcomponent_get_first_property(copy, ICAL_ANY_PROPERTY);
         from && to; from = icalcomponent_get_next_property(read, ICAL_ANY_PROPERTY),
                      to = icalcomponent_get_next_property(copy, ICAL_ANY_PROPERTY)) {
        icalvalue* original = icalproperty_get_value(from);
        icalvalue* copied = icalproperty_get_value(to);
        if (!original || !copied) continue;
        const char* text = icalvalue_get_x(original);
        if (text && !icalvalue_get_x(copied)) icalvalue_set_x(copied, text);
    }
    for (icalcomponent *from = icalcomponent_get_first_component(read, ICAL_ANY_COMPONENT),
                       *to = icalcomponent_get_first_component(copy, ICAL_ANY_COMPONENT);
         from && to; from = icalcomponent_get_next_component(read, ICAL_ANY_COMPONENT),
                       to = icalcomponent_get_next_component(copy, ICAL_ANY_COMPONENT)) {
        KeepUnlistedValues(from, to);
    }
}

}  // namespace

std::string DeviceCalendar::WithEvent(const NewEvent& event) const {
    icalcomponent* calendar = nullptr;
    icalcomponent* target = nullptr;
    if (root_) {
        calendar = icalcomponent_new_clone(root_);
        KeepUnlistedValues(root_, calendar);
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

bool WriteCalendarFile(const std::string& folder, const std::string& text, std::string* error) {
    std::string path = CalendarFilePath(folder);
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
