// Rendering a deliverable's dialog without running the deliverable: the
// dialog is created from a template of its resources on a screen of the
// chosen orientation, sized as the shell sizes it, re-laid out to the
// template the language and orientation choose, and pictured.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/resources/resource_image.h"
#include "device/ui/dialog_manager.h"
#include "options/dialog_layout.h"

struct RenderRequest {
    std::shared_ptr<const ResourceImage> resources;
    platform::WORD templateNumber = 0;  // the template the dialog is created from
    // The re-layout targets when the dialog is one of a set; none renders
    // the template as it is.
    const DialogTemplateSet* set = nullptr;
    platform::DWORD language = 9;
    bool landscape = false;
    int screenWidth = 240, screenHeight = 320, dpi = 96;
    std::string png, json;  // where to write; empty for none
    // Called with the laid-out dialog before it is closed (tests look at it).
    std::function<void(DialogManager& manager, platform::HWND dialog)> inspect;
};

// Empty on success, else what went wrong.
std::string RenderDialog(const RenderRequest& request);

// The dialogs of the deliverables, by program.
struct DeliverableDialogs {
    const char* program;
    std::vector<DialogTemplateSet> sets;
};
const std::vector<DeliverableDialogs>& KnownDialogs();
// The set whose English portrait template is `number` in `program`; null when none.
const DialogTemplateSet* FindTemplateSet(const std::string& program, platform::WORD number);
