// Skins are read at every paint of the icon-button layout, but the image
// lists are rebuilt only when the button skin's name changes: a new SYNC
// or APP skin shows once the button skin changes or the module is loaded
// again, as the settings program's preview expects. A button skin that does
// not load (missing, not a bitmap, damaged, too large) leaves an empty list:
// no buttons are drawn and the buttons count as 20 pixels high.
#include "today/item_skins.h"

#include <algorithm>

#include "common/settings_key.h"
#include "common/store_layout.h"
#include "platform/drawing.h"
#include "today/button_skin.h"
#include "today/item_geometry.h"
#include "today/item_height.h"
#include "today/item_state.h"
#include "today/resources/today_ids.h"

using namespace platform;

namespace {

// A skin named in the store, or the module's own picture when none is
// named or the named one does not load.
HBITMAP LoadSkinOrBuiltIn(const WString& directory, const WString& name, WORD builtIn) {
    HBITMAP bitmap = LoadSkinFile(directory, name);
    return bitmap ? bitmap : Drawing().LoadBitmapW(Item().moduleInstance, builtIn);
}

std::int32_t HeightOf(HBITMAP bitmap) { return Drawing().BitmapSize(bitmap).cy; }

void ReplaceList(HIMAGELIST* list, int width, HBITMAP strip, int initial) {
    if (*list) Drawing().ImageList_Destroy(*list);
    *list = MakeSkinList(width, strip, initial);
}

}  // namespace

void LoadSkins(const WString& pluginDirectory) {
    ItemState& item = Item();
    SettingsKey root(HKEY_LOCAL_MACHINE, store::kRoot);
    WString buttonName = root.ReadString(store::kButtonSkin, nullptr);
    WString syncName = root.ReadString(store::kSyncButtonSkin, nullptr);
    WString appName = root.ReadString(store::kAppButtonSkin, nullptr);

    HBITMAP button = LoadSkinFile(pluginDirectory, buttonName);
    HBITMAP sync = LoadSkinOrBuiltIn(pluginDirectory, syncName, IDB_SYNC_SKIN);
    HBITMAP app = LoadSkinOrBuiltIn(pluginDirectory, appName, IDB_APP_SKIN);

    if (!(buttonName == item.skinName)) {
        item.skinName = buttonName;
        item.syncHeight = HeightOf(sync);
        ReplaceList(&item.syncList, item::kSideImageWidth, sync, 2);
        item.appHeight = HeightOf(app);
        ReplaceList(&item.appList, item::kSideImageWidth, app, 3);
        ReplaceList(&item.buttonList, item::kButtonImageWidth, button, 2);
    }

    // The tallest of the strips decides, except that a SYNC strip taller
    // than the buttons does not count while the buttons are at least as
    // tall as the APP strip.
    std::int32_t buttonHeight = ButtonsHeight(button);
    std::int32_t tallest =
        buttonHeight >= item.appHeight ? buttonHeight : std::max(item.appHeight, item.syncHeight);
    StoreItemHeight(HeightWithNames(tallest, root.ReadDword(store::kDisplayNames, NO_DEFAULT)));

    DrawingPort& drawing = Drawing();
    for (HBITMAP bitmap : {button, sync, app}) {
        if (bitmap) drawing.DeleteObject(bitmap);
    }
}
