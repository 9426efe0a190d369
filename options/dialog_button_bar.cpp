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

void PageButtonBar(HWND menuBar, const PageButtonCommands& commands) {
    constexpr WORD kPictures[] = {IDB_BAR_OK, IDB_BAR_PREVIOUS, IDB_BAR_NEXT, IDB_BAR_CANCEL, IDB_BAR_HELP};
    const int kCommands[] = {commands.saveAndExit, commands.previous, commands.next, commands.cancel, commands.help};
    int images[5];
    for (int i = 0; i < 5; ++i) images[i] = Shell().AddBitmap(menuBar, kNoModule, kPictures[i]);
    for (int i = 0; i < 5; ++i) {
        Shell().InsertButton(menuBar, i + 1, images[i], kCommands[i], TBSTATE_ENABLED, TBSTYLE_BUTTON);
    }
    Shell().SetToolTips(menuBar, {u"Advanced Options", u"Save and exit", u"Save and goto previous",
                                  u"Save and goto next", u"Cancel and exit", u"About"});
}
