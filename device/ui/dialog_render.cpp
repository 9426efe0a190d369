#include "device/ui/dialog_render.h"

#include <fstream>

#include "device/resources/simulated_resources.h"
#include "device/ui/dialog_manager.h"
#include "device/ui/dialog_picture.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

class FixedScreen final : public ScreenPort {
public:
    FixedScreen(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}
    int GetSystemMetrics(int metric) override {
        return metric == SM_CXSCREEN ? width_ : metric == SM_CYSCREEN ? height_ : 0;
    }
    int GetDeviceCaps(int capability) override {
        return capability == LOGPIXELSX || capability == LOGPIXELSY ? dpi_ : 0;
    }

private:
    int width_, height_, dpi_;
};

}  // namespace

std::string RenderDialog(const RenderRequest& request) {
    if (!request.resources) return "no resources";
    SimulatedResources resources(request.resources);
    GdiObjects objects(resources);
    int width = request.landscape ? std::max(request.screenWidth, request.screenHeight)
                                  : std::min(request.screenWidth, request.screenHeight);
    int height = request.landscape ? std::min(request.screenWidth, request.screenHeight)
                                   : std::max(request.screenWidth, request.screenHeight);
    FixedScreen screen(width, height, request.dpi);
    DialogManager manager(resources, objects, screen);
    objects.SetWindowSize([&manager](HWND window) { return manager.GetClientRect(window); });

    // A program's re-layout works through the ports: this process's are the
    // render's for as long as it lasts.
    ResourcesPort& oldResources = Resources();
    DialogPort& oldDialogs = Dialogs();
    DrawingPort& oldDrawing = Drawing();
    InstallResources(&resources);
    InstallDialogs(&manager);
    InstallDrawing(&objects);

    WORD target = request.dialog.Template(request.language, request.landscape);
    WORD created = request.relayout ? request.dialog.English() : target;
    ResourceBytes bytes;
    std::string problem;
    if (!resources.LoadResource(kNoModule, RT_DIALOG, created, kAnyLanguage, &bytes)) {
        problem = "no dialog " + std::to_string(created);
    } else {
        manager.SetRunLoop([&](DialogManager& m, HWND dialog) {
            if (request.inspect) request.inspect(m, dialog);
            if (!request.png.empty() && !WriteDialogPng(m, dialog, request.png)) problem = "cannot write " + request.png;
            if (!request.json.empty()) {
                std::ofstream out(request.json, std::ios::trunc);
                out << DialogJson(m, dialog) << "\n";
                if (!out) problem = "cannot write " + request.json;
            }
            m.EndDialog(dialog, IDOK);
        });
        INT_PTR result = manager.DialogBoxIndirectParamW(
            kNoModule, bytes, kNoWindow,
            [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
                if (message == WM_INITDIALOG && request.dialog.SizedFullScreen()) manager.SizeFullScreen(dialog);
                if (message == WM_SIZE && request.relayout) request.relayout(dialog, target);
                return 1;
            },
            0);
        if (result == -1) problem = "dialog " + std::to_string(created) + " is no dialog template";
    }
    InstallResources(&oldResources);
    InstallDialogs(&oldDialogs);
    InstallDrawing(&oldDrawing);
    return problem;
}
