#include <cstdio>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/ui/dialog_picture.h"
#include "platform/dialog_styles.h"

using namespace platform;

namespace {

std::string Rect(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

// A masked edit may hold a PIN: a dump shows it as the screen does, one
// star a character.
std::string ShownText(const Control& c) {
    if (c.kind == ControlKind::Edit && (c.style & ES_PASSWORD)) return std::string(c.text.size(), '*');
    return ToUtf8(c.text);
}

std::string ControlJson(const DialogManager& manager, const Control& c) {
    std::string json = "{\"id\":" + std::to_string(c.id) + ",\"kind\":" + JsonString(KindName(c.kind)) +
                       ",\"class\":" + JsonString(ToUtf8(c.className)) + ",\"style\":" + std::to_string(c.style) +
                       ",\"text\":" + JsonString(ShownText(c)) + ",\"visible\":" + Bool(c.visible) +
                       ",\"enabled\":" + Bool(c.enabled) + ",\"rect\":" + Rect(c.rect);
    switch (c.kind) {
        case ControlKind::Button:
            json += ",\"check\":" + std::to_string(c.check);
            break;
        case ControlKind::ListBox:
        case ControlKind::ComboBox: {
            json += ",\"items\":[";
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                json += (i ? "," : "") + std::string("{\"text\":") + JsonString(ToUtf8(c.items[i].text)) +
                        ",\"data\":" + std::to_string(c.items[i].data) + "}";
            }
            json += "],\"selected\":" + std::to_string(c.selected);
            break;
        }
        case ControlKind::Trackbar:
            json += ",\"range\":[" + std::to_string(c.rangeMin) + "," + std::to_string(c.rangeMax) +
                    "],\"position\":" + std::to_string(c.position);
            break;
        case ControlKind::Edit:
            json += ",\"limit\":" + std::to_string(c.textLimit) + ",\"digits\":" + Bool(c.style & ES_NUMBER) +
                    ",\"masked\":" + Bool(c.style & ES_PASSWORD);
            break;
        case ControlKind::DateTime: {
            char time[16];
            std::snprintf(time, sizeof time, "%02u:%02u", c.time.wHour, c.time.wMinute);
            json += ",\"time\":" + JsonString(time);
            break;
        }
        default:
            break;
    }
    if (c.kind == ControlKind::Static && c.image) {
        const Image* picture = manager.Objects().Picture(c.image);
        json += ",\"image\":{\"type\":" + JsonString(c.imageType == IMAGE_ICON ? "icon" : "bitmap") +
                ",\"width\":" + std::to_string(picture ? picture->width : 0) +
                ",\"height\":" + std::to_string(picture ? picture->height : 0) + "}";
    }
    return json + "}";
}

std::string MenuJson(const std::vector<MenuItem>& items) {
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        json += (i ? "," : "") + std::string("{\"text\":") + JsonString(ToUtf8(item.text)) +
                ",\"command\":" + std::to_string(item.command) + ",\"separator\":" + Bool(item.separator);
        if (!item.items.empty()) json += ",\"items\":" + MenuJson(item.items);
        json += "}";
    }
    return json + "]";
}

}  // namespace

std::string DialogJson(const DialogManager& manager, HWND dialog) {
    const Control* frame = manager.Find(dialog);
    const DialogTemplate* layout = manager.TemplateOf(dialog);
    if (!frame || !layout) return "{}";
    std::string json = "{\"title\":" + JsonString(ToUtf8(frame->text)) + ",\"rect\":" + Rect(frame->rect) +
                       ",\"font\":{\"face\":" + JsonString(ToUtf8(layout->faceName)) +
                       ",\"points\":" + std::to_string(layout->pointSize) + "},\"controls\":[";
    bool first = true;
    for (const Control* c : manager.ControlsOf(dialog)) {
        json += (first ? "" : ",") + ControlJson(manager, *c);
        first = false;
    }
    json += "],\"done\":" + Bool(manager.HasDoneButton(dialog));
    if (const MenuBar* bar = manager.MenuBarOf(dialog)) {
        json += ",\"menuBar\":{\"menu\":" + std::to_string(bar->menuId) + ",\"buttons\":[";
        for (std::size_t i = 0; i < bar->buttons.size(); ++i) {
            const MenuBarButton& button = bar->buttons[i];
            bool image = button.image >= 0 && button.image < static_cast<int>(bar->bitmaps.size());
            json += (i ? "," : "") + std::string("{\"position\":") + std::to_string(i) +
                    ",\"bitmap\":" + std::to_string(image ? bar->bitmaps[button.image] : 0) +
                    ",\"command\":" + std::to_string(button.command) + ",\"text\":" + JsonString(ToUtf8(button.text)) +
                    ",\"tip\":" + JsonString(i < bar->tips.size() ? ToUtf8(bar->tips[i]) : "") + "}";
        }
        json += "],\"items\":" + MenuJson(bar->menu) + "}";
    }
    return json + "}";
}
