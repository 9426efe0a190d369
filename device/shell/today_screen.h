// The Today screen of the resident shell: a child window of the desktop
// below the top bar, holding the shell's own date line and the items
// registered under HKLM\Software\Microsoft\Today\Items that are enabled,
// in the order of their "Order" values (then of their names).
//
// Each item's library is loaded (LoadTodayLibrary) and attached, entry
// point 240 is called with the item's TODAYLISTITEM and this window, the
// first refresh query gives the item its height, and the item's window is
// laid out at the record's height `cyp`, one item under
// the other, the screen's width wide. Every 2 seconds of device time (timer
// 1 of this window) each item is asked WM_TODAYCUSTOM_QUERYREFRESHCACHE; a
// TRUE answer lays the items out again and repaints the item. This window
// answers TODAYM_GETCOLOR and TODAYM_DRAWWATERMARK (the background picture
// behind the item, at the item's place on the screen).
//
// Selection: none at first. Up and down go to the item first
// (WM_TODAYCUSTOM_USERNAVIGATION); when it answers FALSE the selection
// moves to the row above or below, which the first up or down chooses
// when nothing is selected. Left and right go to the selected item too, and
// a FALSE answer moves the selection on (right: down, left: up), as the
// platform's screen takes it on. The action key goes to the selected item.
// The date line takes the selection but no keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/resources/resource_formats.h"
#include "device/shell/notify_area.h"
#include "device/shell/shell_requests.h"
#include "device/shell/today_library.h"
#include "platform/today.h"
#include "platform/windows.h"

class Device;
class GdiObjects;
class SimulatedResources;

// The class of the Today screen's window.
inline constexpr char16_t kTodayScreenClass[] = u"DesktopExplorerWindow";
// The item that `today tap`, `hold` and `options` address.
inline constexpr char kOurItem[] = "Trilune";
// The bar at the top of the screen, above the Today screen; it shows the
// time and leaves room for the notification area.
inline constexpr int kTopBarHeight = 26;

class TodayScreen {
public:
    TodayScreen(Device& device, SimulatedResources& resources, GdiObjects& objects);
    ~TodayScreen();
    TodayScreen(const TodayScreen&) = delete;
    TodayScreen& operator=(const TodayScreen&) = delete;

    // The screen's window, a child of `desktop` from `top` down; its refresh timer runs.
    bool Create(platform::HWND desktop, int top);
    platform::HWND Window() const { return window_; }

    // Loads the enabled items (journal "today.load", "today.skip" with the reason).
    void Load();
    // Destroys the items' windows, detaches and unloads their libraries
    // (journal "today.unload" with `why`).
    void Unload(const std::string& why);

    // Each item's refresh answer, as "NAME TRUE|FALSE HEIGHT" lines. The
    // journal ("today.refresh") gets every answer when `journalAll`, else
    // the TRUE ones.
    std::vector<std::string> Refresh(bool journalAll);
    ShellReply Key(const std::string& key);
    ShellReply Tap(const std::string& item, int x, int y, bool hold);
    ShellReply Options(const std::string& item);
    // "NAME library=PATH height=N selected=yes|no", one a row, top down.
    std::vector<std::string> Items() const;
    // The screen as shown, top bar included, at the device's screen size;
    // Snap writes it as a PNG file.
    std::optional<Image> Render();
    ShellReply Snap(const std::string& file);
    // A tap at a point of the screen, given to the item shown there; in the
    // top bar, to the icon of the notification area drawn there.
    ShellReply TapScreen(int x, int y, bool hold);

    // Paints the items that wait for a paint now (journal "today.paint").
    void PaintWaiting();
    // The name of the item whose window this is; empty for any other window.
    std::string ItemName(platform::HWND window) const;

private:
    struct Row {
        std::string name;
        TodayLibrary library;  // none for the date line
        platform::TODAYLISTITEM record;
        int top = 0;
        int height = 0;
    };

    platform::LRESULT Procedure(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
    // One refresh query: the answer journaled as Refresh says, as its line.
    std::string Query(Row& row, bool journalAll);
    void Layout();
    void Select(int row);
    void DrawWatermark(const platform::TODAYDRAWWATERMARKINFO& info);
    platform::HBITMAP Background();
    Row* Find(const std::string& name);
    int DateLineHeight() const;

    Device& device_;
    SimulatedResources& resources_;
    GdiObjects& objects_;
    platform::HWND window_ = platform::kNoWindow;
    int top_ = 0;
    std::vector<std::unique_ptr<Row>> rows_;
    int selected_ = -1;
    NotifyArea notifyArea_;
    platform::HBITMAP background_ = 0;
    int backgroundWidth_ = 0, backgroundHeight_ = 0;
};
