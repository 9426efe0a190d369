// The calendar scan in this process, on a device calendar.ics: what it
// registers, what it stores in key 999, when it switches at once, and what
// it does with calendars that are not what they should be.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "common/calendar_switching.h"
#include "device/clock/device_scheduler.h"
#include "test_device.h"

using namespace platform;

namespace {

// The trigger values that the scan reads and the run times and handles that it stores share this
// key, so the fixture both sets up and checks through it.
const std::u16string kAutoKey = u"Software\\Trilune\\999";

// A global because CountSwitch is passed to ScanCalendar as a plain function with no fixture to
// reach. SetUp zeroes it for each test; within a test it adds up over scans, so a second immediate
// switch reads as 2.
int switchesAtOnce = 0;
void CountSwitch() { ++switchesAtOnce; }

// Wraps events in the least that makes a calendar. The argument has to consist of whole lines
// ending in CRLF, or END:VCALENDAR would be glued to the last of them.
std::string Calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// Builds one VEVENT. An empty end leaves DTEND out, which is how the tests get an event with a
// DURATION or with no end at all. The extra text goes in before END:VEVENT and has to be whole
// CRLF lines.
std::string Event(const std::string& start, const std::string& end, const std::string& extra = "") {
    // The random number keeps two events with the same times from sharing a UID, since events with
    // one UID can be taken as parts of a single series. Tests that want that link write the VEVENT
    // out by hand with a fixed UID.
    std::string text = "BEGIN:VEVENT\r\nUID:" + start + end + std::to_string(std::rand()) + "\r\nDTSTART:" + start + "\r\n";
    if (!end.empty()) text += "DTEND:" + end + "\r\n";
    return text + extra + "END:VEVENT\r\n";
}

// Transparent on purpose: with an organizer but no busy time, such an event can fire the Meeting
// trigger but not the Busy one, so a test knows which of the two was at work.
const std::string kMeeting = "ORGANIZER:mailto:boss@example.org\r\nTRANSP:TRANSPARENT\r\n";
const std::string kFree = "TRANSP:TRANSPARENT\r\n";

// Each test gets its own fixture and device. The usual course is Triggers, WriteCalendar, Scan,
// then checks on pending runs, stored values and message boxes. Scans in one test share the
// device, so a test that scans more than once clears the earlier runs itself when it is going to
// compare the pending ones.
class CalendarScan : public ::testing::Test {
protected:
    // The device has to be attached before Triggers can write to its registry. The default is the
    // Meeting trigger alone: Busy off and no category.
    void SetUp() override {
        device.Attach();
        switchesAtOnce = 0;
        Triggers(1, 0, nullptr);
    }
    // A null category removes the value from the registry, while an empty string is stored as a
    // value; the two are separate cases. Call it before Scan, which loads the settings anew each
    // time.
    void Triggers(std::uint32_t meeting, std::uint32_t busy, const char16_t* category) {
        device.SetDword(HKEY_LOCAL_MACHINE, kAutoKey, u"Meeting", meeting);
        device.SetDword(HKEY_LOCAL_MACHINE, kAutoKey, u"Busy", busy);
        if (category) device.SetText(HKEY_LOCAL_MACHINE, kAutoKey, u"Category", category);
        else device.DeleteValue(HKEY_LOCAL_MACHINE, kAutoKey, u"Category");
    }
    // Binary mode keeps line ends and NUL bytes just as the test wrote them. The stream closes on
    // return, so the text is in the file before a scan opens it.
    void WriteCalendar(const std::string& text) {
        std::ofstream out(device.Folder() + "/calendar.ics", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // The clock is set first because the outcome depends on what is over, in progress or to come
    // at that moment. The time is local, written as "2026-12-14 09:00:00".
    void Scan(const char* now, HWND owner = kNoWindow) {
        device.Raw().SetState("clock", now);
        ScanCalendar(LoadTriggerSettings(), owner, CountSwitch);
    }
    std::vector<std::string> Pending() { return device.PendingEngineRuns(); }
    // Gives the stored time as text, with the day of the week counted from Sunday as 0. A value
    // that is missing, is not binary or is not 16 bytes long, the size of a SYSTEMTIME, gives
    // "none".
    std::string StoredTime(const char16_t* name) {
        auto value = device.Value(HKEY_LOCAL_MACHINE, kAutoKey, name);
        if (!value || value->type != REG_BINARY || value->data.size() != 16) return "none";
        SYSTEMTIME t;
        std::memcpy(&t, value->data.data(), 16);
        char text[64];
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
        return text;
    }
    std::optional<std::uint32_t> StoredHandle(const char16_t* name) {
        return device.RunHandle(HKEY_LOCAL_MACHINE, kAutoKey, name);
    }
    // Returns every message box journaled on the device so far, not just those of the last scan,
    // and checks caption and flags of each on the way. Callers that scan repeatedly therefore
    // compare counts from before and after.
    std::vector<JournalEntry> ComErrors() {
        auto boxes = device.Journal("messagebox");
        for (const JournalEntry& box : boxes) {
            EXPECT_EQ(box.Text("caption"), "COM Error") << box.fields;
            EXPECT_EQ(box.Number("flags"), 0) << box.fields;
        }
        return boxes;
    }
    TestDevice device;
};

}  // namespace

TEST_F(CalendarScan, MeetingStillToComeRegistersOnAndOff) {
    // 2026-12-14 is a Monday.
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", kMeeting)));
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));
    EXPECT_EQ(StoredTime(u"AutoOnTime"), "2026-12-14 10:00:00.000 dow 1");
    EXPECT_EQ(StoredTime(u"AutoOffTime"), "2026-12-14 11:00:00.000 dow 1");
    // This copy outlives the clearing further down, where the new AutoOn handle is compared with
    // the old ones.
    auto runs = PendingRuns(device.Raw());
    // Fatal on a mismatch, because the next lines index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(StoredHandle(u"AutoOn"), runs[0].handle);
    EXPECT_EQ(StoredHandle(u"AutoOff"), runs[1].handle);
    EXPECT_EQ(switchesAtOnce, 0);
    EXPECT_TRUE(ComErrors().empty());

    // The plug-in's way: clear, then scan again; the old runs go.
    ClearAutoRuns();
    EXPECT_TRUE(Pending().empty());
    Scan("2026-12-14 09:30:00");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));
    EXPECT_GT(*StoredHandle(u"AutoOn"), runs[1].handle);  // handles are never given out twice
}

TEST_F(CalendarScan, MeetingInProgressSwitchesAtOnceAndRegistersOnlyOff) {
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", kMeeting)));
    Scan("2026-12-14 10:30:45");
    EXPECT_EQ(switchesAtOnce, 1);
    // The off run alone is pending: the start has passed, and CountSwitch stood in for the on run.
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 11:00:00 off"}));
    EXPECT_EQ(StoredTime(u"AutoOffTime"), "2026-12-14 11:00:00.000 dow 1");
    EXPECT_EQ(StoredHandle(u"AutoOn"), std::nullopt);
    EXPECT_EQ(StoredTime(u"AutoOnTime"), "none");

    // Starting exactly now is in progress; ending exactly now (to the
    // minute) is over.
    ClearAutoRuns();
    // At 10:00:59 the meeting that starts at 10:00 counts as begun, so the counter goes from 1 to
    // 2. At 11:00:30 it is over, and the counter has to stay at 2.
    Scan("2026-12-14 10:00:59");
    EXPECT_EQ(switchesAtOnce, 2);
    ClearAutoRuns();
    Scan("2026-12-14 11:00:30");
    EXPECT_EQ(switchesAtOnce, 2);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(CalendarScan, TheTestsAndTheirOrder) {
    // Each row puts its extra lines into the same event, 10:00 to 11:00, scanned at 09:00, so only
    // the triggers decide. The category rows together pin down the match: the names are joined
    // with a comma and a blank, and the wanted text is looked for anywhere in that, minding case.
    // So "rav" is found in "Travel" and "Work, Travel" in the joined list, but "travel" is not
    // found in "Work, Travel".
    struct Case {
        const char* name;
        std::uint32_t meeting, busy;
        const char16_t* category;
        std::string extra;
        bool triggers;
    } cases[] = {
        {"meeting with meeting trigger", 1, 0, nullptr, kMeeting, true},
        {"meeting without meeting trigger", 0, 0, nullptr, kMeeting, false},
        {"attendee makes a meeting", 1, 0, nullptr, "ATTENDEE:mailto:a@example.org\r\n" + kFree, true},
        {"opaque is busy", 0, 1, nullptr, "TRANSP:OPAQUE\r\n", true},
        {"no transparency is busy", 0, 1, nullptr, "", true},
        {"transparent is free", 0, 1, nullptr, kFree, false},
        {"calendar program's free wins", 0, 1, nullptr, "X-MICROSOFT-CDO-BUSYSTATUS:FREE\r\n", false},
        {"tentative is not busy", 0, 1, nullptr, "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\n", false},
        {"category among several", 0, 0, u"Travel", "CATEGORIES:Work,Travel,Home\r\n" + kFree, true},
        {"category in its own property", 0, 0, u"Home", "CATEGORIES:Work\r\nCATEGORIES:Home\r\n" + kFree, true},
        {"category in other case", 0, 0, u"travel", "CATEGORIES:Work,Travel\r\n" + kFree, false},
        {"category text inside a name", 0, 0, u"rav", "CATEGORIES:Travel\r\n" + kFree, true},
        {"joined categories", 0, 0, u"Work, Travel", "CATEGORIES:Work,Travel\r\n" + kFree, true},
        {"empty category text", 0, 0, u"", "CATEGORIES:Work\r\n" + kFree, false},
        {"nothing set", 0, 0, nullptr, kMeeting, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAutoRuns();
        Triggers(c.meeting, c.busy, c.category);
        WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", c.extra)));
        Scan("2026-12-14 09:00:00");
        // An event still to come gives a pair of runs, on and off, or nothing at all.
        EXPECT_EQ(Pending().size(), c.triggers ? 2u : 0u);
    }
    // A missing value reads as 57072, which is not 0: the trigger is set.
    ClearAutoRuns();
    device.DeleteValue(HKEY_LOCAL_MACHINE, kAutoKey, u"Meeting");
    device.DeleteValue(HKEY_LOCAL_MACHINE, kAutoKey, u"Busy");
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", kMeeting)));
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(CalendarScan, FirstTriggeringInFileOrderWinsAndOverOnesAreSkipped) {
    WriteCalendar(Calendar(Event("20261214T070000", "20261214T080000", kMeeting) +   // over
                           Event("20261214T150000", "20261214T160000", kFree) +      // not a meeting
                           Event("20261214T140000", "20261214T143000", kMeeting) +   // the one
                           Event("20261214T120000", "20261214T130000", kMeeting)));  // earlier, but later in the file
    // At 09:00 the first event is over and the second is no meeting, so the scan settles on the
    // third, at 14:00. The one at 12:00 would come sooner, but file order decides, not time.
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 14:00:00 on", "2026-12-14 14:30:00 off"}));
}

TEST_F(CalendarScan, NoTriggeringAppointmentRegistersNothing) {
    // Two different reasons to be passed over: the first event is still to come but fires no
    // trigger, the second would fire but ended 13 days earlier.
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", kFree) +
                           Event("20261201T100000", "20261201T110000", kMeeting)));
    Scan("2026-12-14 09:00:00");
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(StoredHandle(u"AutoOn"), std::nullopt);
    EXPECT_EQ(StoredHandle(u"AutoOff"), std::nullopt);
    EXPECT_EQ(switchesAtOnce, 0);
    EXPECT_TRUE(ComErrors().empty());
}

TEST_F(CalendarScan, RecurringAllDayAndZonedTimesInLocalTime) {
    // The expected times of the UTC and New York rows hold only in this zone: 09:00Z is 10:00 in
    // Berlin in December.
    ScopedEnv zone("TZ", "Europe/Berlin");
    // In the daily row the occurrence of the 14th is over at noon and the 15th is excluded, which
    // leaves the 16th. In the replaced row the occurrence of the 21st has moved to the 22nd as a
    // free event, so neither day fires and the 28th is next. An all-day event without an end lasts
    // one day, to the midnight that follows.
    struct Case {
        const char* name;
        std::string event;
        const char* now;
        std::vector<std::string> expected;
    } cases[] = {
        {"weekly since last year: next Monday's",
         Event("20251201T100000", "20251201T110000", "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n" + kMeeting),
         "2026-12-14 12:00:00", {"2026-12-21 10:00:00 on", "2026-12-21 11:00:00 off"}},
        {"weekly, occurrence in progress counts", Event("20251201T100000", "20251201T110000",
                                                       "RRULE:FREQ=WEEKLY\r\n" + kMeeting),
         "2026-12-14 10:30:00", {"2026-12-14 11:00:00 off"}},
        {"daily, excluded day skipped", Event("20261210T100000", "20261210T110000",
                                              "RRULE:FREQ=DAILY;COUNT=10\r\nEXDATE:20261215T100000\r\n" + kMeeting),
         "2026-12-14 12:00:00", {"2026-12-16 10:00:00 on", "2026-12-16 11:00:00 off"}},
        {"occurrence replaced by an event of its own",
         "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART:20251201T100000\r\nDTEND:20251201T110000\r\n"
         "RRULE:FREQ=WEEKLY\r\n" + kMeeting + "END:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:weekly\r\nRECURRENCE-ID:20261221T100000\r\nDTSTART:20261222T150000\r\n"
         "DTEND:20261222T160000\r\n" + kFree + "END:VEVENT\r\n",
         "2026-12-14 12:00:00", {"2026-12-28 10:00:00 on", "2026-12-28 11:00:00 off"}},
        {"rule that has ended", Event("20261201T100000", "20261201T110000", "RRULE:FREQ=DAILY;COUNT=3\r\n" + kMeeting),
         "2026-12-14 12:00:00", {}},
        {"all day", "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261215\r\nDTEND;VALUE=DATE:20261216\r\n" + kMeeting +
                        "END:VEVENT\r\n",
         "2026-12-14 12:00:00", {"2026-12-15 00:00:00 on", "2026-12-16 00:00:00 off"}},
        {"all day without an end", "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20261215\r\n" + kMeeting + "END:VEVENT\r\n",
         "2026-12-14 12:00:00", {"2026-12-15 00:00:00 on", "2026-12-16 00:00:00 off"}},
        {"UTC", Event("20261214T090000Z", "20261214T100000Z", kMeeting), "2026-12-14 08:00:00",
         {"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}},
        {"zone by name", "",
         "2026-12-14 08:00:00", {"2026-12-14 15:00:00 on", "2026-12-14 16:00:00 off"}},
        {"duration instead of an end", Event("20261214T100000", "", "DURATION:PT45M\r\n" + kMeeting),
         "2026-12-14 08:00:00", {"2026-12-14 10:00:00 on", "2026-12-14 10:45:00 off"}},
    };
    // New York's 09:00 is Berlin's 15:00 in December.
    cases[8].event = "BEGIN:VEVENT\r\nUID:ny\r\nDTSTART;TZID=America/New_York:20261214T090000\r\n"
                     "DTEND;TZID=America/New_York:20261214T100000\r\n" + kMeeting + "END:VEVENT\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAutoRuns();
        // Removes whatever is still pending after ClearAutoRuns, so that a run left by one row
        // cannot upset the exact comparison in the next.
        for (const PendingRun& run : PendingRuns(device.Raw())) ClearPendingRun(device.Raw(), run.handle);
        WriteCalendar(Calendar(c.event));
        Scan(c.now);
        EXPECT_EQ(Pending(), c.expected);
    }
}

TEST_F(CalendarScan, CalendarsThatAreNotWhatTheyShouldBe) {
    // One-minute occurrences since January 2000 make some 14 million before the scan's date, and
    // the count reaches thousands of years past it. The row expects the scan to give such a rule
    // up and go on to the noon meeting, even with two of them in front.
    std::string huge = Event("20000103T100000", "20000103T100100",
                             "RRULE:FREQ=MINUTELY;COUNT=2000000000\r\n" + kMeeting);
    // sessionFails tells apart text that is refused with a message box from text that is read and
    // merely yields little. The cut at 120 characters falls inside the DTSTART line, however many
    // digits the UID has. The binary row gives its length, 33, because the leading NUL would
    // otherwise end the string at once.
    struct Case {
        const char* name;
        std::string text;
        bool sessionFails;
        std::vector<std::string> expected;
    } cases[] = {
        {"empty file", "", false, {}},
        {"blanks only", "\r\n  \n", false, {}},
        {"not iCalendar", "hello, world\nthis is no calendar\n", true, {}},
        {"binary", std::string("\0\1\2BEGIN:VCALENDAR\nEND:VCALENDAR\n", 33), true, {}},
        {"cut short", Calendar(Event("20261214T100000", "20261214T110000", kMeeting)).substr(0, 120), true, {}},
        {"other component", "BEGIN:VCARD\r\nFN:x\r\nEND:VCARD\r\nEND:VCALENDAR\r\n", true, {}},
        {"no events", Calendar(""), false, {}},
        {"event without start", Calendar("BEGIN:VEVENT\r\nUID:x\r\n" + kMeeting + "END:VEVENT\r\n" +
                                         Event("20261214T100000", "20261214T110000", kMeeting)),
         false, {"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}},
        {"event without end is a moment", Calendar(Event("20261214T100000", "", kMeeting)), false,
         {"2026-12-14 10:00:00 on", "2026-12-14 10:00:00 off"}},
        {"end before start is a moment", Calendar(Event("20261214T100000", "20261214T090000", kMeeting)), false,
         {"2026-12-14 10:00:00 on", "2026-12-14 10:00:00 off"}},
        {"garbage start", Calendar(Event("yesterday", "20261214T090000", kMeeting) +
                                   Event("20261214T120000", "20261214T130000", kMeeting)),
         false, {"2026-12-14 12:00:00 on", "2026-12-14 13:00:00 off"}},
        {"huge recurrence count, bounded", Calendar(huge + huge + Event("20261214T120000", "20261214T130000", kMeeting)),
         false, {"2026-12-14 12:00:00 on", "2026-12-14 13:00:00 off"}},
    };
    HWND owner = 0x1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAutoRuns();
        for (const PendingRun& run : PendingRuns(device.Raw())) ClearPendingRun(device.Raw(), run.handle);
        // The journal keeps the boxes of earlier rows, so only the difference belongs to this one.
        std::size_t boxesBefore = device.Journal("messagebox").size();
        WriteCalendar(c.text);
        // The steady clock, so that a change of the host's time cannot distort the measurement.
        // The limit is there for the huge recurrence rows: a scan that walked through them all
        // would run far longer than the others.
        auto started = std::chrono::steady_clock::now();
        Scan("2026-12-14 09:00:00", owner);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        auto boxes = ComErrors();
        if (c.sessionFails) {
            // Fatal, since back() needs at least one box.
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().Text("text"), "Cannot start POOM session") << boxes.back().fields;
            // 4660 is 0x1234, the owner handed to Scan, so the box belongs to the caller's window.
            EXPECT_EQ(boxes.back().Number("owner"), 4660) << boxes.back().fields;
        } else {
            EXPECT_EQ(boxes.size(), boxesBefore);
        }
        EXPECT_EQ(Pending(), c.expected);
    }
    // A calendar that cannot be read fails the session too.
    std::remove((device.Folder() + "/calendar.ics").c_str());
    // A directory in the file's place cannot be read as a file by anyone, whereas taking away read
    // permission would not stop a test run as root. The old file has to go first, or mkdir fails.
    ASSERT_EQ(mkdir((device.Folder() + "/calendar.ics").c_str(), 0700), 0);
    std::size_t before = device.Journal("messagebox").size();
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(device.Journal("messagebox").size(), before + 1);
    rmdir((device.Folder() + "/calendar.ics").c_str());

    // A missing file is an empty calendar, and so is a cleared one.
    std::remove((device.Folder() + "/calendar.ics").c_str());
    std::size_t boxesBefore = device.Journal("messagebox").size();
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(device.Journal("messagebox").size(), boxesBefore);
}

// ---------------------------------------------------------------------------
// Calendars as other programs write them: what the scan does with their
// recurrences, cancellations, categories and endings.

TEST_F(CalendarScan, MeetingEveryMinuteSinceWeeksIsInProgress) {
    // By the scan's time the rule has had over 62,000 occurrences, from 1 November to 14 December.
    // The bound on recurrences must leave room for that: the occurrence from 09:00 to 09:01 is the
    // one in progress at 09:00:20.
    WriteCalendar(Calendar(Event("20261101T000000", "20261101T000100", "RRULE:FREQ=MINUTELY\r\n" + kMeeting)));
    Scan("2026-12-14 09:00:20");
    EXPECT_EQ(switchesAtOnce, 1);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 09:01:00 off"}));
}

TEST_F(CalendarScan, DeletedFirstOccurrenceOfAWeeklyMeetingDoesNotSwitch) {
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000",
                                 "RRULE:FREQ=WEEKLY\r\nEXDATE:20261214T100000\r\n" + kMeeting)));
    // The excluded date is the event's own DTSTART, so it must not count as an occurrence merely
    // by being the start. At 09:00 it would wrongly register runs for the 14th, at 10:30 it would
    // switch at once; both times the answer is the 21st.
    for (const char* now : {"2026-12-14 09:00:00", "2026-12-14 10:30:00"}) {
        SCOPED_TRACE(now);
        ClearAutoRuns();
        Scan(now);
        EXPECT_EQ(switchesAtOnce, 0);
        EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-21 10:00:00 on", "2026-12-21 11:00:00 off"}));
    }
}

TEST_F(CalendarScan, CancelledMeetingTriggersNothing) {
    // With both triggers set and an event that is a meeting and busy, only the cancellation can
    // hold it back. At 10:30 it would be in progress, so a miss would show in switchesAtOnce, and
    // the confirmed meeting shows that the scan goes on to the next event.
    Triggers(1, 1, nullptr);
    const std::string busyMeeting = "TRANSP:OPAQUE\r\nORGANIZER:mailto:boss@example.org\r\n";
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", "STATUS:CANCELLED\r\n" + busyMeeting) +
                           Event("20261214T140000", "20261214T150000", "STATUS:CONFIRMED\r\n" + busyMeeting)));
    Scan("2026-12-14 10:30:00");
    EXPECT_EQ(switchesAtOnce, 0);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 14:00:00 on", "2026-12-14 15:00:00 off"}));
}

TEST_F(CalendarScan, CategoryWithAnEscapedCommaMatchesWhole) {
    Triggers(0, 0, u"Work, Home");
    // The file holds a backslash before the comma, which makes this one category named "Work,
    // Home" instead of two. The backslash has to be gone before the comparison, or the wanted text
    // would not be found.
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", "CATEGORIES:Work\\, Home\r\n" + kFree)));
    Scan("2026-12-14 09:00:00");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));
}

TEST_F(CalendarScan, LineAfterTheCalendarsEndIsLetBe) {
    WriteCalendar(Calendar(Event("20261214T100000", "20261214T110000", kMeeting)) + "X-EXPORTED-BY:a program\r\n");
    Scan("2026-12-14 09:00:00");
    EXPECT_TRUE(ComErrors().empty());
    EXPECT_EQ(Pending(), (std::vector<std::string>{"2026-12-14 10:00:00 on", "2026-12-14 11:00:00 off"}));
}
