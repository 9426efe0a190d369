// calendar add|list|clear: the device's calendar.ics.
#include <cstdio>
#include <filesystem>

#include "device/cli/cli.h"
#include "device/calendar/calendar_module.h"
#include "device/clock/device_clock.h"

namespace {

// Runs the calendar subcommands on a device folder. Calendar opens the device and picks the
// action: Add builds an event from its arguments and writes the whole calendar back with it, List
// prints a line for each item, and clear deletes the file. Module and OpenCalendar end the command
// through Die when loading fails, so their callers use the results untested. Add checks its
// arguments before it opens the calendar, so a bad command line leaves the file as it was.
const CalendarModule& Module() {
    std::string error;
    const CalendarModule* module = LoadCalendarModule(&error);
    if (!module) Die(1, error);
    return *module;
}

std::unique_ptr<CalendarModel> OpenCalendar(const Device& device) {
    std::string error;
    auto calendar = Module().open(device, &error);
    if (!calendar) Die(1, Module().filePath(device) + ": " + error);
    return calendar;
}

// Usage does not return, so the dereference is reached with a value in every case.
platform::SYSTEMTIME Time(const std::string& text) {
    auto time = ParseDeviceTime(text);
    if (!time) Usage("bad time: " + text + " (YYYY-MM-DD HH:MM[:SS])");
    return *time;
}

int Add(Device& device, const CliArgs& args) {
    const char* usage = "calendar add START END [--summary TEXT] [--free] [--meeting] [--category NAME]...";
    // args[0] is the word "add" itself, so three arguments are the least, and options start at
    // index 3.
    Expect(args.size() >= 3, usage);
    DeviceCalendar::NewEvent event;
    event.start = Time(args[1]);
    event.end = Time(args[2]);
    // The times are compared as FILETIME numbers. Equal ones pass, so an event of no length is
    // accepted.
    if (*ToFileTime(event.end) < *ToFileTime(event.start)) Usage("the end is before the start");
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--free") {
            event.busy = false;
        } else if (arg == "--meeting") {
            event.meeting = true;
        } else if ((arg == "--summary" || arg == "--category") && i + 1 < args.size()) {
            // The ++i steps over the value so that the loop does not read it as an option:
            // "--summary --free" makes "--free" the summary. An option without a value fails the
            // bounds test above and ends in the usage message.
            const std::string& value = args[++i];
            Expect(value.find_first_of("\r\n") == std::string::npos, "line breaks in " + arg);
            if (arg == "--summary") {
                // A repeated --summary replaces the earlier one, whereas each --category is added
                // to the list.
                event.summary = value;
            } else {
                // iCalendar separates categories by commas, and Categories joins them with ", ",
                // so a name such as "Work,Home" could not be told from two names.
                Expect(!value.empty() && value.find(',') == std::string::npos, "bad category: " + value);
                event.categories.push_back(value);
            }
        } else {
            Usage(usage);
        }
    }
    // A calendar that cannot be opened ends the command here, before the write, so its file is not
    // replaced by one that holds the new event alone.
    auto calendar = OpenCalendar(device);
    std::string error;
    if (!Module().write(device, calendar->WithEvent(event), &error)) Die(1, error);
    return 0;
}

// A text of the calendar on one field of a line: a backslash, tab, line
// feed or carriage return is written as \\, \t, \n, \r.
std::string OnOneLine(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            // Doubling the backslash keeps the output reversible: a backslash followed by the
            // letter n comes out with two backslashes, a line feed with one.
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

int List(Device& device) {
    auto calendar = OpenCalendar(device);
    platform::SYSTEMTIME now = DeviceLocalTime(device);
    // Cut to the whole minute as Logon does in the simulated calendar, so a recurring event is
    // asked about at the same moment as a program logging on in that minute would ask.
    now.wSecond = 0;
    now.wMilliseconds = 0;
    platform::FILETIME nowTime = ToFileTime(now).value_or(0);
    for (int i = 0; i < calendar->Count(); ++i) {
        auto times = calendar->Times(i, nowTime);
        // The first field counts from 1, like the index that Item takes. The strings behind the
        // c_str() pointers are temporaries that live until the whole printf call is done.
        std::printf("%d\t%s\t%s\t%ld\t%ld\t%s\t%s\n", i + 1,
                    times ? FormatDeviceTime(times->start).c_str() : "-",
                    times ? FormatDeviceTime(times->end).c_str() : "-", calendar->BusyStatus(i),
                    calendar->MeetingStatus(i), OnOneLine(calendar->Categories(i)).c_str(),
                    OnOneLine(calendar->Summary(i)).c_str());
    }
    return 0;
}

int Calendar(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "calendar add ... | list | clear");
    // Opened before the subcommand is looked at, and with OpenDevice, so even list fails on a
    // folder that cannot be written.
    auto device = OpenDevice(folder);
    if (args[0] == "add") return Add(*device, args);
    if (args[0] == "list") {
        Expect(args.size() == 1, "calendar list");
        return List(*device);
    }
    if (args[0] == "clear") {
        Expect(args.size() == 1, "calendar clear");
        std::error_code ec;
        std::string path = Module().filePath(*device);
        // Removing a file that does not exist sets no error, so clearing twice succeeds. The file
        // is not parsed first, so clear also works on one that add and list refuse.
        std::filesystem::remove(path, ec);
        if (ec) Die(1, "cannot remove " + path + ": " + ec.message());
        return 0;
    }
    // Usage does not return, which is why no return statement follows.
    Usage("unknown calendar command: " + args[0]);
}

}  // namespace

// Registration happens as the initializer of a static variable, so nothing here calls it. The help
// is a raw string: its backslash sequences are printed as typed and do not turn into tabs or line
// feeds.
TRILUNE_CLI_COMMAND(Calendar, "calendar", 47, R"(  calendar add START END [--summary TEXT] [--free] [--meeting]
               [--category NAME]...
                           add an event (times "YYYY-MM-DD HH:MM[:SS]", local,
                           floating) to DIR/calendar.ics: busy unless --free,
                           a meeting (with an organizer) with --meeting
  calendar list            the appointments as the device's calendar serves
                           them, in file order, one per line:
                           N<TAB>START<TAB>END<TAB>BUSY<TAB>MEETING<TAB>
                           CATEGORIES<TAB>SUMMARY (times in local time, a
                           recurring event at its occurrence in progress or
                           next to come, else its last; "-" for an event
                           without a start, a series whose every occurrence
                           is taken out, or one with a count too long to
                           walk to now; BUSY 0 free, 1 tentative, 2 busy,
                           3 out of office; MEETING 1 with attendees or an
                           organizer, 5 cancelled (then BUSY is 0); the
                           categories joined by ", "; in categories and
                           summary a backslash, tab, line feed and carriage
                           return are written \\, \t, \n, \r)
  calendar clear           remove the calendar (an empty calendar)
        Any .ics file from a calendar program can be copied to DIR/calendar.ics.
)", Calendar);
