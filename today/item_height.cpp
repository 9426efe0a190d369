// A stored height outside 20 to 100 is replaced by the layout's default
// and written back. The icon-button layout's default, 19, is itself outside
// that range on purpose: until a paint stores the height its skins need,
// every read replaces it again.
#include "today/item_height.h"

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "today/item_geometry.h"

using platform::HKEY_LOCAL_MACHINE;

std::int32_t ReadItemHeight() {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    std::uint32_t stored = root.ReadDword(store::kPluginHeight, NO_DEFAULT);
    if (stored >= item::kLowestHeight && stored <= item::kHighestHeight) return static_cast<std::int32_t>(stored);
    std::uint32_t selMode = root.ReadDword(store::kSelMode, NO_DEFAULT);
    std::int32_t height = selMode == 0 || selMode == 1 ? item::kTextLayoutHeight : item::kIconLayoutHeight;
    StoreItemHeight(height);
    return height;
}

void StoreItemHeight(std::int32_t height) {
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    root.WriteDword(store::kPluginHeight, static_cast<std::uint32_t>(height));
}
