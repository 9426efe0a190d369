// The command dispatch of TriluneAuto. The first matching row decides.
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "engine/engine.h"

using platform::HKEY_LOCAL_MACHINE;

namespace {

void EndAutomaticSwitch() {
    std::uint32_t previous;
    {
        SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
        previous = autoState.ReadDword(store::kPrevious, NO_DEFAULT);
    }
    ApplyProfile(ProfileName(previous));
    RescanCalendar();
}

void EndQuickSwitch() {
    std::uint32_t profile;
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
        profile = root.ReadDword(store::kQSProfile, NO_DEFAULT);
        root.WriteDword(store::kQSActive, 0);
        root.WriteDword(store::kQSReset, 1);
    }
    ApplyProfile(ProfileName(profile));
}

void RunTimetableEntry(const WString& argument) {
    TimetableRun run;
    if (!ParseTimetableArgument(argument, &run)) return;
    ApplyProfile(run.profile);
    ScheduleEntry(run.entry);
    WriteCurrentFromText(run.profile);
    WritePreviousFromText(run.profile);
}

}  // namespace

bool ParseTimetableArgument(const WString& argument, TimetableRun* run) {
    std::u16string_view text = argument.View();
    if (text.size() < 4 || text.substr(0, 2) != u"AS") return false;
    std::u16string_view number = text.substr(2, text.size() - 3);
    char16_t entry = text.back();
    if (entry < u'1' || entry > u'3' || number.size() > 3 || number.front() == u'0') return false;
    std::uint32_t profile = 0;
    for (char16_t c : number) {
        if (c < u'0' || c > u'9') return false;
        profile = profile * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    if (profile > store::kLastUserProfile) return false;
    run->profile = WString(number);
    run->entry = WString(text.substr(text.size() - 1));
    return true;
}

WString FormatTimetableArgument(std::uint32_t profile, int entry) {
    WString argument(u"AS");
    argument += ProfileName(profile).View();
    argument += WString::Decimal(entry).View();
    return argument;
}

void RunCommand(const WString& argument) {
    if (argument == u"on") {
        ApplyProfile(store::kAutoProfileName);
    } else if (argument == u"off") {
        EndAutomaticSwitch();
    } else if (argument == u"qsoff") {
        EndQuickSwitch();
    } else if (argument == u"version" || argument.IsEmpty()) {
        ShowAboutBox();
    } else if (argument.Contains(u"AS")) {
        RunTimetableEntry(argument);
    } else if (!argument.Contains(u"\\")) {
        // A backslash would reach past the profile's own key into others.
        ApplyProfile(argument);
    }
}
