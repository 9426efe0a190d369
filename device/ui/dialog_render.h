// Rendering a deliverable's dialog without running the deliverable: the
// dialog of its resources' dialog table is created on a screen of the chosen
// orientation, sized as the table says the shell sizes it, and pictured in
// the template the language and orientation choose.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/resources/dialog_table.h"
#include "device/resources/resource_image.h"
#include "device/ui/dialog_manager.h"

struct RenderRequest {
    std::shared_ptr<const ResourceImage> resources;
    // The dialog's templates and flags, as its module's table holds them.
    TableDialog dialog;
    platform::DWORD language = 9;
    bool landscape = false;
    int screenWidth = 240, screenHeight = 320, dpi = 96;
    std::string png, json;  // where to write; empty for none
    // How a program re-lays out one of its dialogs to a template. When
    // given, the dialog is created from its English portrait template and
    // re-laid out to the chosen one at every size change, as the programs
    // do; else it is created from the chosen template. Called while the
    // render's ports are this process's.
    std::function<void(platform::HWND dialog, platform::WORD templateNumber)> relayout;
    // Called with the laid-out dialog before it is closed (tests look at it).
    std::function<void(DialogManager& manager, platform::HWND dialog)> inspect;
};

// Empty on success, else what went wrong.
std::string RenderDialog(const RenderRequest& request);
