// TriluneDialogHost: runs one of the settings program's smaller dialogs on
// its own, as the setup page's menu command opens it, so that the tests can
// drive each dialog through the ui queue before and apart from the page.
// The first argument names the dialog, the second the profile on the page
// (1 when absent); the exit code is what the dialog returned, or 2 for a
// name it does not know.
#include <sstream>
#include <string>

#include "common/profile_number.h"
#include "device/core/device_ports.h"
#include "options/rename_dialog.h"
#include "platform/messages.h"
#include "platform/types.h"

using namespace platform;

namespace {

struct HostedDialog {
    const char* name;
    INT_PTR (*run)(HWND owner, ProfileNumber pageProfile);
};

// One row per dialog: its name on the command line and its entry.
constexpr HostedDialog kDialogs[] = {
    {"none", nullptr},
    {"rename", ShowRename},
};

}  // namespace

int main(int argc, char** argv) {
    DevicePorts ports(argc, argv);
    std::istringstream words(ports.CommandLine().ToUtf8());
    std::string name;
    ProfileNumber page = 1;
    words >> name;
    if (ProfileNumber given = 0; words >> given) page = given;
    for (const HostedDialog& dialog : kDialogs)
        if (dialog.run && name == dialog.name) return static_cast<int>(dialog.run(kNoWindow, page));
    return 2;
}
