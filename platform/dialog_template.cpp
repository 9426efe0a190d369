#include "platform/dialog_template.h"

#include "platform/dialog_styles.h"

namespace platform {
namespace {

bool ReadStandardItem(ByteReader& in, DialogItemTemplate* item) {
    in.Align(4);
    item->style = in.U32();
    item->exStyle = in.U32();
    item->x = in.I16();
    item->y = in.I16();
    item->cx = in.I16();
    item->cy = in.I16();
    item->id = in.U16();
    item->className = in.Name();
    item->title = in.Name();
    // The creation data word counts itself.
    WORD size = in.U16();
    if (size > 2) {
        auto data = in.Bytes(size - 2u);
        item->creationData.assign(data.begin(), data.end());
    }
    return in.Ok();
}

bool ReadExtendedItem(ByteReader& in, DialogItemTemplate* item) {
    in.Align(4);
    in.U32();  // help id
    item->exStyle = in.U32();
    item->style = in.U32();
    item->x = in.I16();
    item->y = in.I16();
    item->cx = in.I16();
    item->cy = in.I16();
    item->id = in.U32();
    item->className = in.Name();
    item->title = in.Name();
    // Here the word counts only the bytes after it.
    WORD size = in.U16();
    auto data = in.Bytes(size);
    item->creationData.assign(data.begin(), data.end());
    return in.Ok();
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    DialogTemplate dialog;
    dialog.extended = in.PeekU16() == 1 && bytes.size() >= 4 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    if (dialog.extended) {
        in.U32();  // version and signature
        in.U32();  // help id
        dialog.exStyle = in.U32();
        dialog.style = in.U32();
    } else {
        dialog.style = in.U32();
        dialog.exStyle = in.U32();
    }
    WORD count = in.U16();
    dialog.x = in.I16();
    dialog.y = in.I16();
    dialog.cx = in.I16();
    dialog.cy = in.I16();
    dialog.menu = in.Name();
    dialog.className = in.Name();
    dialog.title = in.Name();
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.U16();
        if (dialog.extended) in.Skip(4);  // weight, italic, character set
        dialog.faceName = in.String();
    }
    // Every item takes at least its fixed fields, so a count the bytes left
    // cannot hold is refused before room is made for that many items.
    const std::size_t fixedItemBytes = dialog.extended ? 24 : 18;
    if (!in.Ok() || count > in.Left() / fixedItemBytes) return std::nullopt;
    dialog.items.resize(count);
    for (auto& item : dialog.items) {
        if (!(dialog.extended ? ReadExtendedItem(in, &item) : ReadStandardItem(in, &item))) return std::nullopt;
    }
    return dialog;
}

}  // namespace platform
