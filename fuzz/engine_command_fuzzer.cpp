// TriluneAuto's command line, read as the engine reads it, without acting.
// The input is the command line's UTF-16 text (bytes in pairs).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    WString argument(text);
    EngineCommand command = ParseCommand(argument);
    switch (command.kind) {
        case EngineCommand::kTimetableRun: {
            // A timetable run reads back as the argument that names it.
            std::uint32_t profile = 0;
            for (char16_t c : command.timetable.profile.View()) profile = profile * 10 + (c - u'0');
            int entry = command.timetable.entry.View()[0] - u'0';
            if (!(FormatTimetableArgument(profile, entry) == argument)) __builtin_trap();
            break;
        }
        case EngineCommand::kApplyProfile:
            // No profile name reaches another key.
            if (command.profile.Contains(u"\\")) __builtin_trap();
            break;
        default:
            break;
    }
    return 0;
}
