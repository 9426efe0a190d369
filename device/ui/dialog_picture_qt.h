// The picture of a dialog as a person sees it, as a Qt image: the shell's
// title bar when the dialog has a caption, its client area with the
// controls, the menu bar when it has one; and where those parts lie, so that
// a window showing the picture can tell what a click at a point means.
#pragma once

#include <QImage>
#include <QRect>
#include <utility>
#include <vector>

#include "device/ui/dialog_manager.h"

struct DialogPictureLayout {
    int clientTop = 0;     // the client area starts this far down
    int clientHeight = 0;
    int lineHeight = 0;    // of a list's items
    // The title bar's Done button (IDOK) and the menu bar's image buttons,
    // each with the command it sends.
    std::vector<std::pair<QRect, int>> commands;
    // The menu bar's menus, each with its place in the menu resource's top level.
    std::vector<std::pair<QRect, int>> menus;
};

// A null image when `dialog` is not a dialog.
QImage DrawDialogPicture(DialogManager& manager, platform::HWND dialog, DialogPictureLayout* layout = nullptr);
