#include "options/dialog_button_bar.h"

#include "options/resources/options_ids.h"
#include "platform/resources.h"
#include "platform/shell.h"

using namespace platform;

void DialogButtonBar(HWND menuBar) {
    constexpr WORD kPictures[] = {IDB_BAR_OK, IDB_BAR_CANCEL, IDB_BAR_HELP};
    constexpr int kCommands[] = {1, 2, 119};
    // Each picture is one image of the bar; on a new bar they are 0, 1, 2.
    for (int position = 0; position < 3; ++position) {
        int image = Shell().AddBitmap(menuBar, kNoModule, kPictures[position]);
        Shell().InsertButton(menuBar, position, image, kCommands[position], TBSTATE_ENABLED, TBSTYLE_BUTTON);
    }
}
