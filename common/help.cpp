#include "common/help.h"

#include "platform/dialogs.h"
#include "platform/shell.h"

using namespace platform;

WString HelpParameter(const WString& anchor) {
    WString parameter(u"file:");
    parameter += kHelpFile;
    parameter += u"#";
    parameter += anchor.Text();
    return parameter;
}

void ShowHelp(HWND owner, const WString& anchor) {
    SHELLEXECUTEINFO info;
    // The viewer's process handle is asked for, as the help has always
    // done; nothing waits on it.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpFile = kHelpViewer;
    info.lpParameters = HelpParameter(anchor).Text();
    info.nShow = SW_SHOWNORMAL;
    Shell().ShellExecuteEx(&info);
}
