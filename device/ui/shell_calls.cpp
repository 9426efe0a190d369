#include "device/ui/shell_calls.h"

#include "common/wstring.h"
#include "device/core/device.h"
#include "platform/processes.h"

using namespace platform;

DWORD RecognizeStylusGesture(Device& device, const SHRGINFO& info) {
    bool hold = device.State(kStylusHold, "0") == "1";
    if (hold) device.SetState(kStylusHold, "0");
    device.Journal("shell.gesture", {{"x", std::to_string(info.ptDown.x)},
                                     {"y", std::to_string(info.ptDown.y)},
                                     {"gesture", JsonString(hold ? "hold" : "tap")}});
    if (!(info.dwFlags & SHRG_RETURNCMD)) return 0;
    return hold ? GN_CONTEXTMENU : 0;
}

bool ShellStartProgram(Device& device, SHELLEXECUTEINFO* info) {
    if (!info || info->lpFile.empty()) return false;
    device.Journal("shell.execute", {{"file", JsonString(ToUtf8(info->lpFile))},
                                     {"parameters", JsonString(ToUtf8(info->lpParameters))}});
    // Only programs are started here: a verb other than the default one
    // ("open") has nothing to act on.
    if (!info->lpVerb.empty() && info->lpVerb != u"open") return false;
    bool started = Processes().CreateProcessW(info->lpFile, info->lpParameters);
    info->hProcess = started && (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? 1 : 0;
    return started;
}
