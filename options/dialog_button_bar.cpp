/*
 * Fills a dialog's menu bar with image buttons: both fixed sets are tables of picture and command
 * that pass through one loop.
 */
#include "options/dialog_button_bar.h"

#include "options/resources/options_ids.h"
#include "platform/resources.h"
#include "platform/shell.h"

using namespace platform;

void AddBarButtons(HWND menuBar, int firstPosition, std::span<const BarButton> buttons) {
    int position = firstPosition;
    for (const BarButton& button : buttons) {
        // The picture goes in first because the button refers to it by the image index returned
        // here.
        int image = Shell().AddBitmap(menuBar, kNoModule, button.picture);
        Shell().InsertButton(menuBar, position++, image, button.command, TBSTATE_ENABLED, TBSTYLE_BUTTON);
    }
}

void DialogButtonBar(HWND menuBar) {
    // On a new bar the pictures are images 0, 1, 2.
    constexpr BarButton kButtons[] = {{IDB_BAR_OK, 1}, {IDB_BAR_CANCEL, 2}, {IDB_BAR_HELP, 119}};
    AddBarButtons(menuBar, 0, kButtons);
}

void PageButtonBar(HWND menuBar, const PageButtonCommands& commands) {
    const BarButton buttons[] = {{IDB_BAR_OK, commands.saveAndExit},
                                 {IDB_BAR_PREVIOUS, commands.previous},
                                 {IDB_BAR_NEXT, commands.next},
                                 {IDB_BAR_CANCEL, commands.cancel},
                                 {IDB_BAR_HELP, commands.help}};
    AddBarButtons(menuBar, 1, buttons);
    // Six texts serve five buttons: the first belongs to the item at position 0, so "Save and
    // exit" falls on the button at position 1, where the insertion starts.
    Shell().SetToolTips(menuBar, {u"Advanced Options", u"Save and exit", u"Save and goto previous",
                                  u"Save and goto next", u"Cancel and exit", u"About"});
}
