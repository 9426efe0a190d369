#include "device/shell/today_screen.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/shell/today_background.h"
#include "device/ui/gdi_objects.h"
#include "device/ui/ui_ports.h"
#include "platform/clock.h"
#include "platform/dialog_styles.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/screen.h"

using namespace platform;

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 2000;
// For an icon's owner to take a tap on it.
constexpr int kTapAnswerMs = 10000;
// The dialog an item's library carries for entry point 241.
constexpr WORD kItemOptionsDialog = 500;
constexpr char16_t kItemsKey[] = u"Software\\Microsoft\\Today\\Items";
constexpr char kDateLine[] = "Date";
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(166, 202, 240);
constexpr COLORREF kBar = RGB(24, 48, 96);
constexpr COLORREF kBarText = RGB(255, 255, 255);

struct Registration {
    std::string name;
    std::u16string library;
    DWORD order = 0, flags = 0;
    bool enabled = true, options = false;
};

std::optional<DWORD> ReadDword(HKEY key, std::u16string_view name) {
    RegistryValue value;
    if (Registry().RegQueryValueExW(key, name, &value) != kErrorSuccess || value.type != REG_DWORD ||
        value.data.size() != 4) {
        return std::nullopt;
    }
    return static_cast<DWORD>(value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                              static_cast<DWORD>(value.data[3]) << 24);
}

std::vector<Registration> ReadRegistrations() {
    std::vector<Registration> items;
    HKEY list = kNoKey;
    if (Registry().RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemsKey, &list) != kErrorSuccess) return items;
    WideText name;
    for (DWORD index = 0; Registry().RegEnumKeyExW(list, index, 256, &name) == kErrorSuccess; ++index) {
        HKEY key = kNoKey;
        if (Registry().RegOpenKeyExW(list, name, &key) != kErrorSuccess) continue;
        Registration item;
        item.name = ToUtf8(name);
        RegistryValue dll;
        if (Registry().RegQueryValueExW(key, u"DLL", &dll) == kErrorSuccess && dll.type == REG_SZ) {
            item.library = RegistryText(dll.data);
        }
        item.enabled = ReadDword(key, u"Enabled").value_or(1) != 0;
        item.order = ReadDword(key, u"Order").value_or(0);
        item.flags = ReadDword(key, u"Flags").value_or(0);
        item.options = ReadDword(key, u"Options").value_or(0) != 0;
        Registry().RegCloseKey(key);
        items.push_back(std::move(item));
    }
    Registry().RegCloseKey(list);
    std::stable_sort(items.begin(), items.end(),
                     [](const Registration& a, const Registration& b) { return a.order < b.order; });
    return items;
}

int Scaled(int pixels) { return pixels * std::max(1, Screen().GetDeviceCaps(LOGPIXELSY)) / 96; }

// The date as the device's language writes it in full.
std::u16string DateText() {
    SYSTEMTIME now = Clock().GetLocalTime();
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    switch (Locale().GetUserDefaultLangID() & 0x3FF) {
        case 7: locale = QLocale(QLocale::German, QLocale::Germany); break;
        case 16: locale = QLocale(QLocale::Italian, QLocale::Italy); break;
        case 29: locale = QLocale(QLocale::Swedish, QLocale::Sweden); break;
        default: break;
    }
    return locale.toString(QDate(now.wYear, now.wMonth, now.wDay), QLocale::LongFormat).toStdU16String();
}

std::u16string TimeText() {
    SYSTEMTIME now = Clock().GetLocalTime();
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", now.wHour % 24u, now.wMinute % 60u);
    return FromUtf8(text);
}

// Returns the text's width.
int DrawLine(HDC dc, const std::u16string& text, RECT rect, UINT format, COLORREF colour, LONG weight) {
    DrawingPort& drawing = Drawing();
    LOGFONT description = drawing.SystemFont();
    description.height = static_cast<LONG>(std::floor(Screen().GetDeviceCaps(LOGPIXELSY) * 8 / 72.0 + 0.5));
    description.weight = weight;
    HFONT font = drawing.CreateFontIndirectW(description);
    HGDIOBJ previous = drawing.SelectObject(dc, font);
    drawing.SetBkMode(dc, TRANSPARENT);
    drawing.SetTextColor(dc, colour);
    drawing.DrawTextW(dc, text, &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SIZE extent;
    if (!drawing.GetTextExtentPoint32W(dc, text, &extent)) extent.cx = 0;
    drawing.SelectObject(dc, previous);
    drawing.DeleteObject(font);
    return static_cast<int>(extent.cx);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = Drawing().CreateSolidBrush(colour);
    Drawing().FillRect(dc, rect, brush);
    Drawing().DeleteObject(brush);
}

}  // namespace

TodayScreen::TodayScreen(Device& device, SimulatedResources& resources, GdiObjects& objects)
    : device_(device), resources_(resources), objects_(objects), notifyArea_(device, resources, objects) {}

TodayScreen::~TodayScreen() {
    Unload("shell ends");
    if (background_) objects_.DeleteObject(background_);
}

bool TodayScreen::Create(HWND desktop, int top) {
    WNDCLASS screenClass;
    screenClass.lpszClassName = kTodayScreenClass;
    screenClass.lpfnWndProc = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return Procedure(window, message, wParam, lParam);
    };
    Windows().RegisterClassW(screenClass);
    top_ = top;
    int width = Screen().GetSystemMetrics(SM_CXSCREEN), height = Screen().GetSystemMetrics(SM_CYSCREEN);
    window_ = Windows().CreateWindowExW(0, kTodayScreenClass, u"Today", WS_VISIBLE, 0, top, width,
                                        std::max(0, height - top), desktop, kNoModule, 0);
    if (!window_) return false;
    Windows().SetTimer(window_, kRefreshTimer, kRefreshMs);
    auto date = std::make_unique<Row>();
    date->name = kDateLine;
    rows_.push_back(std::move(date));
    Layout();
    return true;
}

int TodayScreen::DateLineHeight() const { return Scaled(20); }

LRESULT TodayScreen::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TODAYM_GETCOLOR: return wParam == TODAYCOLOR_HIGHLIGHT ? kHighlight : kText;
        case TODAYM_DRAWWATERMARK:
            if (lParam) DrawWatermark(*reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
            return 1;
        case WM_TIMER:
            if (wParam == kRefreshTimer) Refresh(false);
            return 0;
    }
    return Windows().DefWindowProcW(window, message, wParam, lParam);
}

void TodayScreen::Load() {
    for (const Registration& item : ReadRegistrations()) {
        auto skip = [&](const std::string& why) {
            device_.Journal("today.skip", {{"item", JsonString(item.name)},
                                           {"library", JsonString(ToUtf8(item.library))},
                                           {"reason", JsonString(why)}});
        };
        if (!item.enabled) {
            skip("disabled");
            continue;
        }
        if (item.library.empty()) {
            skip("no library named");
            continue;
        }
        std::string reason;
        auto library = LoadTodayLibrary(device_, resources_, item.library, &reason);
        if (!library) {
            skip(reason);
            continue;
        }
        if (!library->dllMain(library->module, DLL_PROCESS_ATTACH)) {
            library->dllMain(library->module, DLL_PROCESS_DETACH);
            UnloadTodayLibrary(*library);
            skip("attach failed");
            continue;
        }
        auto row = std::make_unique<Row>();
        row->name = item.name;
        row->library = *library;
        TODAYLISTITEM& record = row->record;
        record.szName = FromUtf8(item.name);
        record.type = TLIT_CUSTOM;
        record.dwOrder = item.order;
        record.fEnabled = true;
        record.fOptions = item.options || library->options;
        record.grfFlags = item.flags;
        record.szDLLPath = item.library;
        record.hinstDLL = library->module;
        Row& made = *row;
        rows_.push_back(std::move(row));
        made.record.hwndCustom = library->initialize(&made.record, window_);
        Layout();
        device_.Journal("today.load", {{"item", JsonString(item.name)},
                                       {"library", JsonString(ToUtf8(item.library))},
                                       {"window", made.record.hwndCustom ? "true" : "false"}});
        // The first refresh query gives the item its height.
        if (made.record.hwndCustom) Query(made, true);
    }
}

void TodayScreen::Unload(const std::string& why) {
    if (selected_ > 0) Select(-1);
    selected_ = -1;
    while (rows_.size() > 1) {
        Row& row = *rows_.back();
        if (row.record.hwndCustom && Windows().IsWindow(row.record.hwndCustom)) {
            Windows().DestroyWindow(row.record.hwndCustom);
        }
        row.library.dllMain(row.library.module, DLL_PROCESS_DETACH);
        std::string library = ToUtf8(row.library.devicePath);
        UnloadTodayLibrary(row.library);
        device_.Journal("today.unload", {{"item", JsonString(row.name)},
                                         {"library", JsonString(library)},
                                         {"why", JsonString(why)}});
        rows_.pop_back();
    }
}

void TodayScreen::Layout() {
    int width = Screen().GetSystemMetrics(SM_CXSCREEN), height = Screen().GetSystemMetrics(SM_CYSCREEN);
    if (window_) Dialogs().MoveWindow(window_, 0, top_, width, std::max(0, height - top_));
    int y = 0;
    for (auto& row : rows_) {
        row->top = y;
        if (row->library.handle) {
            row->height = row->record.hwndCustom ? static_cast<int>(std::min<DWORD>(row->record.cyp, 0x7FFF)) : 0;
            if (row->record.hwndCustom) Dialogs().MoveWindow(row->record.hwndCustom, 0, y, width, row->height);
        } else {
            row->height = DateLineHeight();
        }
        y += row->height;
    }
}

std::string TodayScreen::Query(Row& row, bool journalAll) {
    HWND item = row.record.hwndCustom;
    bool answer = Windows().SendMessageW(item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&row.record),
                                         0) != 0;
    if (answer) {
        Layout();
        Windows().InvalidateRect(item, nullptr, true);
    }
    std::string height = std::to_string(row.record.cyp);
    if (answer || journalAll) {
        device_.Journal("today.refresh", {{"item", JsonString(row.name)},
                                          {"answer", answer ? "true" : "false"},
                                          {"height", height}});
    }
    return row.name + (answer ? " TRUE " : " FALSE ") + height;
}

std::vector<std::string> TodayScreen::Refresh(bool journalAll) {
    std::vector<std::string> lines;
    for (auto& row : rows_) {
        if (row->library.handle && row->record.hwndCustom) lines.push_back(Query(*row, journalAll));
    }
    return lines;
}

void TodayScreen::Select(int index) {
    auto windowOf = [this](int i) {
        return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[i]->record.hwndCustom : kNoWindow;
    };
    if (HWND old = windowOf(selected_)) {
        Windows().SendMessageW(old, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
        Windows().InvalidateRect(old, nullptr, true);
    }
    selected_ = index;
    if (HWND now = windowOf(selected_)) {
        Windows().SendMessageW(now, WM_TODAYCUSTOM_RECEIVEDSELECTION, 0, 0);
        Windows().InvalidateRect(now, nullptr, true);
    }
}

ShellReply TodayScreen::Key(const std::string& key) {
    static const std::map<std::string, WPARAM> kKeys = {
        {"up", VK_UP}, {"down", VK_DOWN}, {"left", VK_LEFT}, {"right", VK_RIGHT}};
    auto arrow = kKeys.find(key);
    if (arrow == kKeys.end() && key != "action") return {2, "unknown key: " + key};
    int count = static_cast<int>(rows_.size());
    std::string before = selected_ >= 0 ? rows_[selected_]->name : "";
    HWND item = selected_ >= 0 ? rows_[selected_]->record.hwndCustom : kNoWindow;
    std::string answer = "none";
    if (key == "action") {
        if (item) {
            Windows().SendMessageW(item, WM_TODAYCUSTOM_ACTION, 0, 0);
            answer = "action";
        }
    } else {
        bool taken = false;
        if (item) {
            taken = Windows().SendMessageW(item, WM_TODAYCUSTOM_USERNAVIGATION, arrow->second, 0) != 0;
            answer = taken ? "true" : "false";
        }
        bool forward = arrow->second == VK_DOWN || arrow->second == VK_RIGHT;
        bool vertical = arrow->second == VK_DOWN || arrow->second == VK_UP;
        if (!taken && (item || vertical)) {
            int next = selected_ < 0 ? (forward ? 0 : count - 1) : selected_ + (forward ? 1 : -1);
            if (next >= 0 && next < count && next != selected_) Select(next);
        }
    }
    std::string after = selected_ >= 0 ? rows_[selected_]->name : "";
    device_.Journal("today.key", {{"key", JsonString(key)},
                                  {"item", JsonString(before)},
                                  {"answer", JsonString(answer)},
                                  {"selected", JsonString(after)}});
    return {0, "selected: " + (after.empty() ? std::string("none") : after) + "\n"};
}

TodayScreen::Row* TodayScreen::Find(const std::string& name) {
    for (auto& row : rows_) {
        if (row->library.handle && row->name == name) return row.get();
    }
    return nullptr;
}

ShellReply TodayScreen::Tap(const std::string& name, int x, int y, bool hold) {
    Row* row = Find(name);
    if (!row || !row->record.hwndCustom) return {1, "no Today item " + name + " is shown"};
    // The simulated stylus holds for the next gesture that is asked about.
    if (hold) device_.SetState(kStylusHold, "1");
    device_.Journal("today.tap", {{"item", JsonString(name)},
                                  {"x", std::to_string(x)},
                                  {"y", std::to_string(y)},
                                  {"gesture", hold ? "\"hold\"" : "\"tap\""}});
    LPARAM point = MakeLParam(static_cast<WORD>(x), static_cast<WORD>(y));
    Windows().SendMessageW(row->record.hwndCustom, WM_LBUTTONDOWN, 0, point);
    Windows().SendMessageW(row->record.hwndCustom, WM_LBUTTONUP, 0, point);
    // An item that asked about no gesture leaves the stylus lifted all the same.
    if (hold) device_.SetState(kStylusHold, "0");
    return {0, ""};
}

ShellReply TodayScreen::Options(const std::string& name) {
    Row* row = Find(name);
    if (!row) return {1, "no Today item " + name + " is loaded"};
    if (!row->library.options) return {1, "the Today item " + name + " has no options"};
    ResourceBytes dialog;
    if (!Resources().LoadResource(row->library.module, RT_DIALOG, kItemOptionsDialog, kAnyLanguage, &dialog)) {
        return {1, "the Today item " + name + " has no options dialog"};
    }
    INT_PTR result = Dialogs().DialogBoxIndirectParamW(row->library.module, dialog, window_, row->library.options, 0);
    device_.Journal("today.options", {{"item", JsonString(name)}, {"result", std::to_string(result)}});
    return {0, ""};
}

std::vector<std::string> TodayScreen::Items() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = *rows_[i];
        std::string library = row.library.handle ? ToUtf8(row.library.devicePath) : "-";
        lines.push_back(row.name + " library=" + library + " height=" + std::to_string(row.height) +
                        " selected=" + (static_cast<int>(i) == selected_ ? "yes" : "no"));
    }
    return lines;
}

std::string TodayScreen::ItemName(HWND window) const {
    for (const auto& row : rows_) {
        if (window && row->record.hwndCustom == window) return row->name;
    }
    return "";
}

void TodayScreen::PaintWaiting() {
    auto* windows = CurrentUiPorts() ? CurrentUiPorts()->windows.get() : nullptr;
    if (!windows) return;
    for (auto& row : rows_) {
        const auto* window = windows->Find(row->record.hwndCustom);
        if (!window || !window->invalid) continue;
        device_.Journal("today.paint", {{"item", JsonString(row->name)}});
        Windows().UpdateWindow(row->record.hwndCustom);
    }
}

HBITMAP TodayScreen::Background() {
    int width = Screen().GetSystemMetrics(SM_CXSCREEN), height = Screen().GetSystemMetrics(SM_CYSCREEN);
    if (!background_ || width != backgroundWidth_ || height != backgroundHeight_) {
        if (background_) objects_.DeleteObject(background_);
        background_ = objects_.CreateBitmapOf(TodayBackground(width, height));
        backgroundWidth_ = width;
        backgroundHeight_ = height;
    }
    return background_;
}

void TodayScreen::DrawWatermark(const TODAYDRAWWATERMARKINFO& info) {
    int top = top_;
    for (const auto& row : rows_) {
        if (row->record.hwndCustom == info.hwnd) top += row->top;
    }
    DrawingPort& drawing = Drawing();
    HDC source = drawing.CreateCompatibleDC(info.hdc);
    HGDIOBJ previous = drawing.SelectObject(source, Background());
    drawing.BitBlt(info.hdc, info.rc.left, info.rc.top, info.rc.right - info.rc.left, info.rc.bottom - info.rc.top,
                   source, info.rc.left, top + info.rc.top, SRCCOPY);
    drawing.SelectObject(source, previous);
    drawing.DeleteDC(source);
}

std::optional<Image> TodayScreen::Render() {
    Layout();
    DrawingPort& drawing = Drawing();
    int width = Screen().GetSystemMetrics(SM_CXSCREEN);
    const Image* background = objects_.Picture(Background());
    if (!background) return std::nullopt;
    HBITMAP canvas = objects_.CreateBitmapOf(*background);
    HDC dc = drawing.CreateCompatibleDC(0);
    HGDIOBJ previous = drawing.SelectObject(dc, canvas);

    // The top bar: the time at the right, the notification area beside it.
    Fill(dc, RECT{0, 0, width, kTopBarHeight}, kBar);
    int timeWidth = DrawLine(dc, TimeText(), RECT{4, 0, width - 6, kTopBarHeight}, DT_RIGHT, kBarText, 700);
    notifyArea_.Draw(dc, width - 6 - timeWidth - 4, kTopBarHeight);

    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = *rows_[i];
        int top = top_ + row.top;
        bool selected = static_cast<int>(i) == selected_;
        if (!row.library.handle) {
            if (selected) Fill(dc, RECT{0, top, width, top + row.height}, kHighlight);
            DrawLine(dc, DateText(), RECT{6, top, width - 6, top + row.height}, DT_LEFT, kText, 700);
            continue;
        }
        HWND item = row.record.hwndCustom;
        if (!item || row.height <= 0) continue;
        // The item paints itself into a picture of its own, background first.
        Image picture;
        picture.width = width;
        picture.height = row.height;
        picture.pixels.assign(static_cast<std::size_t>(width) * row.height, 0xFFFFFFFFu);
        objects_.SetPaintTarget(item, &picture);
        HDC itemDc = drawing.BeginPaint(item, nullptr);
        Windows().SendMessageW(item, WM_ERASEBKGND, itemDc, 0);
        Windows().SendMessageW(item, WM_PAINT, 0, 0);
        drawing.BitBlt(dc, 0, top, width, row.height, itemDc, 0, 0, SRCCOPY);
        drawing.EndPaint(item, itemDc);
        objects_.SetPaintTarget(item, nullptr);
        Windows().ValidateRect(item, nullptr);
    }
    drawing.SelectObject(dc, previous);
    drawing.DeleteDC(dc);
    std::optional<Image> shown;
    if (const Image* drawn = objects_.Picture(canvas)) shown = *drawn;
    objects_.DeleteObject(canvas);
    return shown;
}

ShellReply TodayScreen::Snap(const std::string& file) {
    auto shown = Render();
    if (!shown) return {1, "cannot draw the Today screen"};
    QImage picture(reinterpret_cast<const uchar*>(shown->pixels.data()), shown->width, shown->height,
                   shown->width * 4, QImage::Format_ARGB32);
    if (!picture.save(QString::fromStdString(file), "PNG")) return {1, "cannot write " + file};
    device_.Journal("today.snap", {{"file", JsonString(file)}});
    return {0, ""};
}

ShellReply TodayScreen::TapScreen(int x, int y, bool hold) {
    if (y < top_) {
        auto icon = notifyArea_.At(x, y);
        if (!icon) return {0, ""};
        // As `tray tap` does it: once the owner took the tap, the stylus is lifted.
        if (!AwaitNotifyTap(device_, TapNotifyIcon(device_, *icon, hold), kTapAnswerMs)) {
            return {1, "the owner of icon " + std::to_string(icon->id) + " did not take the tap"};
        }
        return {0, ""};
    }
    for (const auto& row : rows_) {
        int top = top_ + row->top;
        if (row->record.hwndCustom && y >= top && y < top + row->height) return Tap(row->name, x, y - top, hold);
    }
    return {0, ""};
}
