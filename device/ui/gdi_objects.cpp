#include "device/ui/gdi_objects.h"

using namespace platform;

HGDIOBJ GdiObjects::Add(bool icon, Image picture) {
    next_ += 4;
    objects_[next_] = Object{icon, std::move(picture)};
    return next_;
}

HBITMAP GdiObjects::LoadBitmapW(HINSTANCE module, WORD id) {
    const ResourceImage* image = resources_.Image(module);
    const ResourceEntry* entry = image ? image->Find(RT_BITMAP, id) : nullptr;
    auto picture = entry ? DecodeDib(entry->data) : std::nullopt;
    return picture ? Add(false, std::move(*picture)) : 0;
}

HICON GdiObjects::LoadIconImage(HINSTANCE module, WORD id, int width, int height) {
    const ResourceImage* image = resources_.Image(module);
    auto picture = image ? DecodeIcon(*image, id, std::max(width, height)) : std::nullopt;
    return picture ? Add(true, std::move(*picture)) : 0;
}

bool GdiObjects::DeleteObject(HGDIOBJ object) {
    auto found = objects_.find(object);
    if (found == objects_.end() || found->second.icon) return false;
    objects_.erase(found);
    return true;
}

bool GdiObjects::DestroyIcon(HICON icon) {
    auto found = objects_.find(icon);
    if (found == objects_.end() || !found->second.icon) return false;
    objects_.erase(found);
    return true;
}

const Image* GdiObjects::Picture(HGDIOBJ object) const {
    auto found = objects_.find(object);
    return found == objects_.end() ? nullptr : &found->second.picture;
}

bool GdiObjects::IsIcon(HGDIOBJ object) const {
    auto found = objects_.find(object);
    return found != objects_.end() && found->second.icon;
}
