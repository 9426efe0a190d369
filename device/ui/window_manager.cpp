#include "device/ui/window_manager.h"

#include <algorithm>
#include <chrono>

#include "common/wstring.h"
#include "device/clock/device_clock.h"
#include "device/core/device.h"
#include "device/processes/program_wake.h"
#include "platform/dialog_styles.h"

using namespace platform;

namespace {

constexpr char kDialogClass[] = "Dialog";

std::u16string ClassKey(const WideText& name) {
    std::u16string key = name;
    for (auto& c : key) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return key;
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

WindowManager::WindowManager(Device& device, DialogWindows& dialogs, ScreenPort& screen)
    : device_(device), dialogs_(dialogs), screen_(screen), table_(device), wake_(ProgramWakeUp(device)),
      timers_(device) {
    DialogWindows::TopLevelObserver observer;
    observer.shown = [this](HWND dialog, const std::u16string& title) {
        dialogHandles_[dialog] = table_.Add(dialog, ToUtf8(title), kDialogClass);
    };
    observer.retitled = [this](HWND window, const std::u16string& title) {
        if (dialogHandles_.count(window)) table_.Retitle(dialogHandles_[window], ToUtf8(title));
        if (const Window* w = Find(window); w && w->global) table_.Retitle(window, ToUtf8(title));
    };
    observer.gone = [this](HWND dialog) {
        if (dialogHandles_.count(dialog)) table_.Remove(dialogHandles_[dialog]);
        dialogHandles_.erase(dialog);
        timers_.KillAll(dialog);
    };
    dialogs.SetTopLevelObserver(std::move(observer));
    dialogs.SetPlainWindows([this](HWND window) -> Control* {
        auto found = windows_.find(window);
        return found == windows_.end() ? nullptr : &found->second.shape;
    });
}

WindowManager::~WindowManager() {
    dialogs_.SetTopLevelObserver({});
    dialogs_.SetPlainWindows(nullptr);
    for (const auto& [local, handle] : dialogHandles_) table_.Remove(handle);
    for (const auto& [handle, window] : windows_) {
        if (window.global) table_.Remove(handle);
    }
}

int WindowManager::WakeFd() const { return wake_->Fd(); }

const WindowManager::Window* WindowManager::Find(HWND window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

bool WindowManager::Ours(HWND window) const { return windows_.count(window) || dialogs_.IsDialog(window); }

HWND WindowManager::LocalOf(HWND window) {
    if (window < kGlobalWindowBase) return kNoWindow;
    auto row = table_.Get(window);
    if (!row || row->pid != getpid()) return kNoWindow;
    HWND local = row->local ? row->local : row->handle;
    return Ours(local) ? local : kNoWindow;
}

ATOM WindowManager::RegisterClassW(const WNDCLASS& windowClass) {
    std::u16string key = ClassKey(windowClass.lpszClassName);
    if (key.empty() || !windowClass.lpfnWndProc || classes_.count(key)) return 0;
    classes_[key] = WindowClass{windowClass, 0};
    // Atoms of the program's own classes, counted from the top of the range.
    return static_cast<ATOM>(0xC000 + classes_.size());
}

bool WindowManager::UnregisterClassW(const WideText& className, HINSTANCE) {
    auto found = classes_.find(ClassKey(className));
    if (found == classes_.end() || found->second.windows > 0) return false;
    classes_.erase(found);
    return true;
}

HWND WindowManager::CreateWindowExW(DWORD exStyle, const WideText& className, const WideText& windowName, DWORD style,
                                    int x, int y, int width, int height, HWND parent, HINSTANCE, LPARAM createParam) {
    auto cls = classes_.find(ClassKey(className));
    if (cls == classes_.end()) return kNoWindow;
    if (parent && !windows_.count(parent)) parent = LocalOf(parent);
    if (parent && !windows_.count(parent)) return kNoWindow;
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = screen_.GetSystemMetrics(SM_CXSCREEN);
        height = screen_.GetSystemMetrics(SM_CYSCREEN);
    }
    Window window;
    window.classKey = cls->first;
    window.shape.kind = ControlKind::Other;
    window.shape.className = cls->second.spec.lpszClassName;
    window.shape.text = windowName;
    window.shape.style = style;
    window.shape.exStyle = exStyle;
    window.shape.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    window.shape.visible = style & WS_VISIBLE;
    window.shape.enabled = !(style & WS_DISABLED);
    window.parent = parent;
    window.procedure = cls->second.spec.lpfnWndProc;
    HWND handle = kNoWindow;
    if (!parent) {
        // A top-level window's handle is its handle on the device, so that
        // what FindWindowW answers elsewhere names it here too.
        handle = table_.Add(0, ToUtf8(windowName), ToUtf8(cls->second.spec.lpszClassName));
        window.global = handle != kNoWindow;
    }
    if (!handle) {
        nextChild_ += 4;
        handle = nextChild_;
    }
    window.shape.window = handle;
    windows_[handle] = std::move(window);
    ++cls->second.windows;
    if (parent) windows_[parent].children.push_back(handle);
    if (Deliver(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return kNoWindow;
    }
    if (auto* made = const_cast<Window*>(Find(handle)); made && made->shape.visible) made->invalid = true;
    return Find(handle) ? handle : kNoWindow;
}

bool WindowManager::DestroyWindow(HWND window) {
    auto found = windows_.find(window);
    if (found == windows_.end() || found->second.destroying) return false;
    found->second.destroying = true;
    Deliver(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = windows_[window].children;
    for (HWND child : children) DestroyWindow(child);
    timers_.KillAll(window);
    for (const Queued& dropped : queue_) {
        if (dropped.message.hwnd == window && dropped.answer) table_.Answer(dropped.answer);
    }
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [window](const Queued& q) { return q.message.hwnd == window; }),
                 queue_.end());
    Window& gone = windows_[window];
    if (gone.parent && windows_.count(gone.parent)) {
        auto& siblings = windows_[gone.parent].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (gone.global) table_.Remove(window);
    auto cls = classes_.find(gone.classKey);
    if (cls != classes_.end()) --cls->second.windows;
    windows_.erase(window);
    return true;
}

bool WindowManager::IsWindow(HWND window) {
    return Ours(window) || LocalOf(window) || (window >= kGlobalWindowBase && table_.Get(window));
}

HWND WindowManager::GetParent(HWND window) {
    const Window* w = Find(window);
    return w ? w->parent : kNoWindow;
}

HWND WindowManager::GetDesktopWindow() {
    auto row = table_.FindClass(kDesktopWindowClass);
    return row ? row->handle : kNoWindow;
}

LRESULT WindowManager::DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: ValidateRect(window, nullptr); return 0;
    }
    return 0;
}

LRESULT WindowManager::Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto found = windows_.find(window); found != windows_.end()) {
        WNDPROC procedure = found->second.procedure;  // the procedure may destroy its window
        return procedure ? procedure(window, message, wParam, lParam) : 0;
    }
    if (dialogs_.IsDialog(window)) {
        // The dialog manager answers for its dialogs: a close request ends the
        // dialog when its procedure does not.
        if (message == WM_CLOSE) {
            dialogs_.Close(window);
            return 0;
        }
        return dialogs_.SendDialogMessage(window, message, wParam, lParam);
    }
    return 0;
}

// How long a send to another program waits for it at most.
constexpr int kSendTimeoutMs = 10000;

LRESULT WindowManager::SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND local = Ours(window) ? window : LocalOf(window);
    if (local) return Deliver(local, message, wParam, lParam);
    // Another program's top-level window: as on the platform, the sender
    // waits until that program has handled the message (or ended). Its
    // answer does not cross programs.
    auto row = window >= kGlobalWindowBase ? table_.Get(window) : std::nullopt;
    if (!row) return 0;
    device_.Journal("window.send", {{"title", JsonString(row->title)},
                                    {"message", std::to_string(message)},
                                    {"wparam", std::to_string(wParam)},
                                    {"lparam", std::to_string(lParam)}});
    long long post = table_.PostForAnswer(row->handle, message, wParam, lParam);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
    while (post && !table_.PostAnswered(post) && std::chrono::steady_clock::now() < deadline) {
        // Looked at again every fifth of a second in case the program died.
        wake_->Wait(200);
    }
    // What woke this program may also have been a post for it.
    look_ = true;
    return 0;
}

bool WindowManager::PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND local = Ours(window) ? window : LocalOf(window);
    if (local) {
        queue_.push_back(Queued{MSG{local, message, wParam, lParam, 0}});
        return true;
    }
    auto row = window >= kGlobalWindowBase ? table_.Get(window) : std::nullopt;
    if (!row) return false;
    device_.Journal("window.post", {{"title", JsonString(row->title)},
                                    {"message", std::to_string(message)},
                                    {"wparam", std::to_string(wParam)},
                                    {"lparam", std::to_string(lParam)}});
    return table_.Post(row->handle, message, wParam, lParam);
}

void WindowManager::Collect() {
    // Others leave posts and tick requests with a wake-up: without one there
    // is nothing new in the store.
    if (wake_->Drain()) look_ = true;
    if (!look_) return;
    look_ = false;
    for (const PostedMessage& posted : table_.TakePosted()) {
        queue_.push_back(Queued{MSG{posted.window, posted.message, posted.wParam, posted.lParam, 0}, posted.answer});
    }
    timers_.CollectRequests();
}

bool WindowManager::Take(MSG* message, HWND window, UINT first, UINT last) {
    Collect();
    auto stamp = [this](MSG m) {
        auto now = DeviceLocalTime(device_);
        m.time = ((now.wHour * 60u + now.wMinute) * 60u + now.wSecond) * 1000u + now.wMilliseconds;
        return m;
    };
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if ((!window || it->message.hwnd == window) && InRange(it->message.message, first, last)) {
            *message = stamp(it->message);
            if (it->answer) toAnswer_.push_back(*it);
            queue_.erase(it);
            return true;
        }
    }
    if (quit_ && !window) {
        quit_ = false;
        *message = stamp(MSG{kNoWindow, WM_QUIT, static_cast<WPARAM>(exitCode_), 0, 0});
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        for (auto& [handle, w] : windows_) {
            if (w.invalid && (!window || handle == window)) {
                w.invalid = false;
                *message = stamp(MSG{handle, WM_PAINT, 0, 0, 0});
                return true;
            }
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        if (auto tick = timers_.TakeDue(window)) {
            *message = stamp(MSG{tick->first, WM_TIMER, tick->second, 0, 0});
            return true;
        }
    }
    return false;
}

int WindowManager::GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
    if (!message) return -1;
    while (!Take(message, window, first, last)) {
        if (wake_->Wait(timers_.WaitMs())) look_ = true;
    }
    return message->message == WM_QUIT ? 0 : 1;
}

bool WindowManager::PeekMessageW(MSG* message, HWND window, UINT first, UINT last) {
    return message && Take(message, window, first, last);
}

LRESULT WindowManager::DispatchMessageW(const MSG& message) {
    if (message.message == WM_QUIT) return 0;
    // The post a poster waits on, if this is one.
    long long answer = 0;
    for (auto it = toAnswer_.begin(); it != toAnswer_.end(); ++it) {
        const MSG& taken = it->message;
        if (taken.hwnd == message.hwnd && taken.message == message.message && taken.wParam == message.wParam &&
            taken.lParam == message.lParam) {
            answer = it->answer;
            toAnswer_.erase(it);
            break;
        }
    }
    LRESULT result = Deliver(message.hwnd, message.message, message.wParam, message.lParam);
    if (message.message == WM_TIMER && message.lParam == 0) timers_.Handled(message.hwnd, message.wParam);
    if (answer) table_.Answer(answer);
    return result;
}

void WindowManager::PostQuitMessage(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

UINT_PTR WindowManager::SetTimer(HWND window, UINT_PTR id, UINT elapse) {
    if (!Ours(window)) return 0;
    timers_.Set(window, id, elapse);
    return id;
}

bool WindowManager::KillTimer(HWND window, UINT_PTR id) { return timers_.Kill(window, id); }

bool WindowManager::InvalidateRect(HWND window, const RECT*, bool) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return dialogs_.IsDialog(window);
    found->second.invalid = true;
    return true;
}

bool WindowManager::ValidateRect(HWND window, const RECT*) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return false;
    found->second.invalid = false;
    return true;
}

bool WindowManager::UpdateWindow(HWND window) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return false;
    if (found->second.invalid) {
        found->second.invalid = false;
        Deliver(window, WM_PAINT, 0, 0);
    }
    return true;
}

HWND WindowManager::FindWindowW(const WideText& className, const WideText& windowName) {
    auto row = table_.Find(ToUtf8(windowName), ToUtf8(className));
    return row ? row->handle : kNoWindow;
}

bool WindowManager::SetForegroundWindow(HWND window) {
    // The lowest bit asks for the owned windows too; they come along anyway.
    auto row = table_.Get(window & ~HWND{1});
    if (!row || !table_.BringToFront(row->handle)) return false;
    device_.Journal("window.front", {{"title", JsonString(row->title)}, {"owned", window & 1 ? "true" : "false"}});
    return true;
}

int WindowManager::DispatchWaiting() {
    Collect();
    // What is there now, each waiting tick and paint once: a short timer that
    // falls due again while its tick is handled waits for the next round.
    std::size_t budget = queue_.size() + timers_.Count() + windows_.size() + 1;
    int dispatched = 0;
    MSG message;
    while (budget-- > 0 && Take(&message, kNoWindow, 0, 0)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return -1;
        }
        DispatchMessageW(message);
        ++dispatched;
    }
    return dispatched;
}

void WindowManager::WaitForMessages(int timeoutMs) {
    int tick = timers_.WaitMs();
    if (tick >= 0 && (timeoutMs < 0 || tick < timeoutMs)) timeoutMs = tick;
    if (wake_->Wait(timeoutMs)) look_ = true;
}
