// Where each icon handle of this process came from: the module and the
// icon's resource number. The drawing ports record it as they load icons,
// so that a service that keeps an icon beyond the program (the notification
// area) can name the picture rather than a handle of this process.
#pragma once

#include <optional>

#include "platform/drawing.h"
#include "platform/resources.h"

struct IconSource {
    platform::HINSTANCE module = platform::kNoModule;
    platform::WORD id = 0;
};

void RememberIconSource(platform::HICON icon, IconSource source);
void ForgetIconSource(platform::HICON icon);
std::optional<IconSource> IconSourceOf(platform::HICON icon);
