#include "device/resources/icon_sources.h"

#include <map>

namespace {

std::map<platform::HICON, IconSource>& Sources() {
    static std::map<platform::HICON, IconSource> sources;
    return sources;
}

}  // namespace

void RememberIconSource(platform::HICON icon, IconSource source) {
    if (icon) Sources()[icon] = source;
}

void ForgetIconSource(platform::HICON icon) { Sources().erase(icon); }

std::optional<IconSource> IconSourceOf(platform::HICON icon) {
    auto found = Sources().find(icon);
    if (found == Sources().end()) return std::nullopt;
    return found->second;
}
