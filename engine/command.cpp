// The command dispatch of TriluneAuto: the command line read into an
// EngineCommand, then carried out.
#include "common/about_box.h"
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

void RunTimetableEntry(const TimetableRun& run) {
    ApplyProfile(run.profile);
    ScheduleEntry(run.entry);
    WriteCurrentFromText(run.profile);
    WritePreviousFromText(run.profile);
}

}  // namespace

// The first matching row decides.
EngineCommand ParseCommand(const WString& argument) {
    EngineCommand command;
    if (argument == u"on") {
        command.kind = EngineCommand::kAutomaticOn;
    } else if (argument == u"off") {
        command.kind = EngineCommand::kAutomaticOff;
    } else if (argument == u"qsoff") {
        command.kind = EngineCommand::kQuickSwitchOff;
    } else if (argument == u"version" || argument.IsEmpty()) {
        command.kind = EngineCommand::kAbout;
    } else if (argument.Contains(u"AS")) {
        // An argument that looks like a timetable run but is none does nothing.
        if (ParseTimetableArgument(argument, &command.timetable)) command.kind = EngineCommand::kTimetableRun;
    } else if (!argument.Contains(u"\\")) {
        // A backslash would reach past the profile's own key into others.
        command.kind = EngineCommand::kApplyProfile;
        command.profile = argument;
    }
    return command;
}

void RunCommand(const WString& argument) {
    EngineCommand command = ParseCommand(argument);
    switch (command.kind) {
        case EngineCommand::kNothing: break;
        case EngineCommand::kAutomaticOn: ApplyProfile(store::kAutoProfileName); break;
        case EngineCommand::kAutomaticOff: EndAutomaticSwitch(); break;
        case EngineCommand::kQuickSwitchOff: EndQuickSwitch(); break;
        case EngineCommand::kAbout: ShowAbout(platform::kNoWindow, u"TriluneAuto"); break;
        case EngineCommand::kTimetableRun: RunTimetableEntry(command.timetable); break;
        case EngineCommand::kApplyProfile: ApplyProfile(command.profile); break;
    }
}
