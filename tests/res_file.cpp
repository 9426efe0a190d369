// The tests' view of a compiled resource file, read with the device's own
// resource loader and template parser, so the scripts are checked through
// the code that will show them.
#include "res_file.h"

#include "common/wstring.h"
#include "device/resources/resource_formats.h"
#include "device/resources/resource_image.h"
#include "platform/dialog_template.h"

namespace restest {
namespace {

Field ToField(const platform::TemplateField& field) {
    Field out;
    out.isOrdinal = field.isNumber;
    out.ordinal = field.number;
    out.text = ToUtf8(field.text);
    return out;
}

std::vector<MenuItem> ToMenu(const std::vector<::MenuItem>& items) {
    std::vector<MenuItem> out;
    for (const auto& item : items) {
        MenuItem converted;
        converted.text = ToUtf8(item.text);
        converted.command = item.command;
        converted.separator = item.separator;
        converted.isPopup = (item.flags & kMenuPopup) != 0;
        converted.popup = ToMenu(item.items);
        out.push_back(std::move(converted));
    }
    return out;
}

}  // namespace

std::optional<std::vector<Resource>> ReadResFile(const std::string& path) {
    auto image = ResourceImage::Load(path);
    if (!image) return std::nullopt;
    std::vector<Resource> all;
    for (const auto& entry : image->Entries()) {
        all.push_back(Resource{entry.type, entry.id, std::vector<uint8_t>(entry.data.begin(), entry.data.end()), image});
    }
    return all;
}

const Resource* Find(const std::vector<Resource>& all, uint16_t type, uint16_t id) {
    for (const auto& resource : all) {
        if (resource.type == type && resource.id == id) return &resource;
    }
    return nullptr;
}

const DialogItem* DialogTemplate::Item(int id) const {
    for (const auto& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

std::optional<DialogTemplate> ParseDialog(const std::vector<uint8_t>& data) {
    auto parsed = platform::ParseDialogTemplate(data);
    if (!parsed || parsed->extended) return std::nullopt;
    DialogTemplate out;
    out.style = parsed->style;
    out.exStyle = parsed->exStyle;
    out.x = parsed->x;
    out.y = parsed->y;
    out.cx = parsed->cx;
    out.cy = parsed->cy;
    out.menu = ToField(parsed->menu);
    out.windowClass = ToField(parsed->className);
    out.caption = ToField(parsed->title).text;
    out.pointSize = parsed->pointSize;
    out.face = ToUtf8(parsed->faceName);
    for (const auto& item : parsed->items) {
        DialogItem converted;
        converted.style = item.style;
        converted.exStyle = item.exStyle;
        converted.x = item.x;
        converted.y = item.y;
        converted.cx = item.cx;
        converted.cy = item.cy;
        // Control numbers are 16 bits; 0xFFFF is "no command".
        converted.id = (item.id & 0xFFFF) == 0xFFFF ? -1 : static_cast<int>(item.id & 0xFFFF);
        converted.windowClass = ToField(item.className);
        converted.title = ToField(item.title);
        out.items.push_back(std::move(converted));
    }
    return out;
}

std::optional<std::vector<MenuItem>> ParseMenu(const std::vector<uint8_t>& data) {
    auto menu = DecodeMenu(data);
    if (!menu) return std::nullopt;
    return ToMenu(*menu);
}

std::optional<std::string> FindString(const std::vector<Resource>& all, uint16_t id) {
    if (all.empty()) return std::nullopt;
    auto text = ::FindString(*all.front().image, id);
    if (!text) return std::nullopt;
    return ToUtf8(*text);
}

}  // namespace restest
