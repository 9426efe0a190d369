// The command dispatch of TriluneAuto. The first matching row decides.
#include "common/profile_state.h"
#include "common/settings_key.h"
#include "common/store_layout.h"
#include "common/timetable.h"
#include "engine/engine.h"

using platform::HKEY_LOCAL_MACHINE;

namespace {

void EndAutomaticSwitch() {
    ProfileNumber previous;
    {
        SettingsKey autoState(HKEY_LOCAL_MACHINE, store::kAutoStateKey);
        previous = autoState.ReadDword(store::kPrevious, NO_DEFAULT);
    }
    ApplyProfile(ProfileKeyName(previous));
    RescanCalendar();
}

void EndQuickSwitch() {
    ProfileNumber profile;
    {
        SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
        profile = root.ReadDword(store::kQSProfile, NO_DEFAULT);
        root.WriteDword(store::kQSActive, 0);
        root.WriteDword(store::kQSReset, 1);
    }
    ApplyProfile(ProfileKeyName(profile));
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
