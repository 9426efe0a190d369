// A module's compiled resources (.res) as the device reads them: the entry
// list, then every dialog template, string, menu, bitmap and icon in it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/resources/resource_formats.h"
#include "device/resources/resource_image.h"
#include "platform/dialog_template.h"

using namespace platform;

namespace {

// Reads every field the dialog manager reads, so that a field pointing
// outside what was parsed shows up here rather than in a dialog.
std::size_t WalkDialog(const DialogTemplate& dialog) {
    std::size_t seen = dialog.faceName.size() + dialog.title.text.size() + dialog.menu.text.size();
    for (const DialogItemTemplate& item : dialog.items) {
        seen += ClassAtom(item) + item.className.text.size() + item.title.text.size() + item.creationData.size();
        seen += static_cast<std::size_t>(item.x + item.y + item.cx + item.cy) + item.id + item.style;
    }
    return seen;
}

std::size_t Pixels(const std::optional<Image>& image) {
    if (!image) return 0;
    std::size_t sum = 0;
    for (std::uint32_t pixel : image->pixels) sum += pixel;
    return sum + image->At(image->width - 1, image->height - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = ResourceImage::Parse(std::span<const std::uint8_t>(data, size));
    if (!image) return 0;
    volatile std::size_t seen = 0;
    for (const ResourceEntry& entry : image->Entries()) {
        // Every resource numbered by type and name is found by its numbers.
        if (entry.type && entry.id && !image->Find(entry.type, entry.id, entry.language)) __builtin_trap();
        switch (entry.type) {
            case RT_DIALOG:
                if (auto dialog = ParseDialogTemplate(entry.data)) seen = seen + WalkDialog(*dialog);
                break;
            case RT_STRING:
                for (UINT index = 0; index < 16; ++index) {
                    auto text = FindString(*image, (entry.id - 1u) * 16 + index, entry.language);
                    seen = seen + (text ? text->size() : 0);
                }
                break;
            case RT_MENU:
                if (auto menu = DecodeMenu(entry.data)) seen = seen + menu->size();
                break;
            case RT_BITMAP:
                seen = seen + Pixels(DecodeDib(entry.data));
                break;
            case RT_GROUP_ICON:
                for (int side : {0, 16, 32}) seen = seen + Pixels(DecodeIcon(*image, entry.id, side));
                break;
        }
    }
    for (WORD type : {RT_BITMAP, RT_ICON, RT_MENU, RT_DIALOG, RT_STRING, RT_GROUP_ICON}) seen = seen + image->Ids(type).size();
    return 0;
}
