// Drawing port: pictures of a module's resources, as handles.
//
// Calls: LoadBitmapW (a bitmap resource; SHLoadDIBitmap does the same for a
// file), LoadImageW for an icon at a size in pixels, DeleteObject,
// DestroyIcon. A missing or undecodable picture gives the handle 0; deleting
// a handle that is not live returns false.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"

namespace platform {

using HBITMAP = HGDIOBJ;
using HICON = HGDIOBJ;

class DrawingPort {
public:
    virtual ~DrawingPort() = default;
    virtual HBITMAP LoadBitmapW(HINSTANCE module, WORD id) = 0;
    virtual HICON LoadIconImage(HINSTANCE module, WORD id, int width, int height) = 0;
    virtual bool DeleteObject(HGDIOBJ object) = 0;
    virtual bool DestroyIcon(HICON icon) = 0;
};

DrawingPort& Drawing();
void InstallDrawing(DrawingPort* port);

}  // namespace platform
