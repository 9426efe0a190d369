#include "device/ui/dialog_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/ui/dialog_picture_qt.h"
#include "device/ui/qt_application.h"
#include "device/ui/ui_actions.h"
#include "device/ui/ui_ports.h"
#include "platform/dialog_styles.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

// Where a control takes clicks: a combo box's template height is that of
// its open list, but it is shown closed, one line high, as the picture draws it.
bool Inside(const Control& c, QPoint point, int lineHeight) {
    RECT r = c.rect;
    if (c.kind == ControlKind::ComboBox) r.bottom = std::min(r.bottom, r.top + lineHeight + 6);
    return point.x() >= r.left && point.x() < r.right && point.y() >= r.top && point.y() < r.bottom;
}

// A menu of the menu resource as a Qt menu; each command chosen is written
// to `chosen`.
void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items, int* chosen) {
    for (const MenuItem& item : items) {
        QString text = QString::fromStdU16String(item.text);
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.items.empty()) {
            AddMenuItems(*menu.addMenu(text), item.items, chosen);
        } else {
            QAction* action = menu.addAction(text);
            action->setEnabled(!(item.flags & kMenuGrayed));
            action->setCheckable(item.flags & kMenuChecked);
            action->setChecked(item.flags & kMenuChecked);
            int command = item.command;
            QObject::connect(action, &QAction::triggered, [chosen, command]() { *chosen = command; });
        }
    }
}

bool TakesClicks(const Control& c) {
    if (!c.visible || !c.enabled) return false;
    if (c.kind == ControlKind::Button) return ButtonType(c) != BS_GROUPBOX;
    return c.kind == ControlKind::Edit || c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboBox ||
           c.kind == ControlKind::Trackbar;
}

class DialogWindow final : public QWidget {
public:
    DialogWindow(Device& device, DialogManager& manager, HWND dialog)
        : device_(device), manager_(manager), dialog_(dialog) {
        setObjectName("TriluneDialogWindow");
        setWindowModality(Qt::ApplicationModal);
        setFocusPolicy(Qt::StrongFocus);
        Refresh();
    }

    void Refresh() {
        if (manager_.HasEnded(dialog_)) return;
        picture_ = DrawDialogPicture(manager_, dialog_, &layout_);
        setFixedSize(picture_.size());
        setWindowTitle(QString::fromStdString(ToUtf8(manager_.GetWindowTextW(dialog_))));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
        if (const Control* edit = FocusedEdit()) {
            p.setPen(QPen(QColor(0x31, 0x6A, 0xC5), 2));
            p.drawRect(QRect(edit->rect.left, edit->rect.top + layout_.clientTop, edit->rect.right - edit->rect.left,
                             edit->rect.bottom - edit->rect.top)
                           .adjusted(1, 1, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        QPoint at = event->position().toPoint();
        for (const auto& [area, command] : layout_.commands) {
            if (!area.contains(at)) continue;
            Perform(command == IDOK && area.top() < layout_.clientTop
                        ? UiAction{"done"}
                        : UiAction{"command", std::to_string(command)});
            return;
        }
        for (const auto& [area, index] : layout_.menus) {
            if (!area.contains(at)) continue;
            OpenMenu(area, index);
            return;
        }
        QPoint client(at.x(), at.y() - layout_.clientTop);
        if (client.y() < 0 || client.y() >= layout_.clientHeight) return;
        for (const Control* c : manager_.ControlsOf(dialog_)) {
            if (!TakesClicks(*c) || !Inside(*c, client, layout_.lineHeight)) continue;
            Clicked(*c, client);
            return;
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const Control* edit = FocusedEdit();
        if (!edit) return;
        std::u16string text = edit->text;
        if (event->key() == Qt::Key_Backspace) {
            if (text.empty()) return;
            text.pop_back();
        } else {
            QString typed = event->text();
            if (typed.isEmpty() || !typed.at(0).isPrint()) return;
            text += typed.toStdU16String();
        }
        Perform({"text", std::to_string(edit->id), ToUtf8(text)});
    }

    void closeEvent(QCloseEvent* event) override {
        // The dialog decides; the window goes when the dialog has ended.
        event->ignore();
        if (!manager_.HasEnded(dialog_)) Perform({"close"});
    }

private:
    const Control* FocusedEdit() const {
        const Control* c = focusedEdit_ ? manager_.Find(manager_.GetDlgItem(dialog_, focusedEdit_)) : nullptr;
        return c && TakesClicks(*c) ? c : nullptr;
    }

    void Clicked(const Control& c, QPoint client) {
        std::string id = std::to_string(c.id);
        switch (c.kind) {
            case ControlKind::Edit:
                focusedEdit_ = c.id;
                update();
                return;
            case ControlKind::ListBox: {
                int index = (client.y() - c.rect.top - 1) / std::max(1, layout_.lineHeight);
                if (index < static_cast<int>(c.items.size())) Perform({"select", id, "index", std::to_string(index)});
                return;
            }
            case ControlKind::ComboBox:
                if (!c.items.empty()) {
                    int next = (c.selected + 1) % static_cast<int>(c.items.size());
                    Perform({"select", id, "index", std::to_string(next)});
                }
                return;
            case ControlKind::Trackbar: {
                bool vertical = c.style & TBS_VERT;
                int along = vertical ? client.y() - c.rect.top : client.x() - c.rect.left;
                int length = std::max(1, (vertical ? c.rect.bottom - c.rect.top : c.rect.right - c.rect.left) - 10);
                double share = std::clamp((along - 5) / static_cast<double>(length), 0.0, 1.0);
                int position = c.rangeMin + static_cast<int>(std::lround(share * (c.rangeMax - c.rangeMin)));
                Perform({"trackbar", id, std::to_string(position)});
                return;
            }
            default:
                Perform({"click", id});
                return;
        }
    }

    // A menu without items is a command of its own; a menu with items drops
    // down above the bar, and the command chosen is sent.
    void OpenMenu(const QRect& area, int index) {
        const MenuBar* bar = manager_.MenuBarOf(dialog_);
        if (!bar || index >= static_cast<int>(bar->menu.size())) return;
        const MenuItem& top = bar->menu[index];
        if (top.items.empty()) {
            if (top.command) Perform({"command", std::to_string(top.command)});
            return;
        }
        QMenu menu(this);
        menu.setObjectName("TriluneMenu");
        int chosen = 0;
        AddMenuItems(menu, top.items, &chosen);
        QPoint above = mapToGlobal(area.topLeft());
        menu.exec(QPoint(above.x(), above.y() - menu.sizeHint().height()));
        if (chosen) Perform({"command", std::to_string(chosen)});
    }

    void Perform(const UiAction& action) {
        PerformAndJournal(device_, manager_, dialog_, action);
        Refresh();
    }

    Device& device_;
    DialogManager& manager_;
    HWND dialog_;
    QImage picture_;
    DialogPictureLayout layout_;
    int focusedEdit_ = 0;
};

}  // namespace

DialogManager::RunLoop MakeWindowedLoop(Device& device) {
    return [&device](DialogManager& manager, HWND dialog) {
        EnsureQtApplication();
        JournalDialogShown(device, manager, dialog);
        DialogWindow window(device, manager, dialog);
        window.show();
        QEventLoop loop;
        // The program's messages (posted, from other programs too, timer
        // ticks) are handed out between clicks, when the program's wake-up
        // fires or its next real-time tick is due; the dialog may end by them.
        UiPorts* ports = CurrentUiPorts();
        QTimer nextTick;
        nextTick.setSingleShot(true);
        auto pump = [&]() {
            bool delivered = PumpMessages(manager, dialog) != 0;
            if (manager.HasEnded(dialog)) {
                loop.quit();
                return;
            }
            if (delivered) window.Refresh();
            int ms = ports && ports->windows ? ports->windows->NextTickMs() : -1;
            if (ms >= 0) nextTick.start(ms);
        };
        QObject::connect(&nextTick, &QTimer::timeout, pump);
        std::unique_ptr<QSocketNotifier> wake;
        if (ports && ports->windows && ports->windows->WakeFd() >= 0) {
            wake = std::make_unique<QSocketNotifier>(ports->windows->WakeFd(), QSocketNotifier::Read);
            QObject::connect(wake.get(), &QSocketNotifier::activated, pump);
        }
        QTimer::singleShot(0, pump);
        // However the dialog ends (a click, a message, a call), its loop ends.
        auto outer = manager.SetEndListener([&](HWND ended) {
            if (ended == dialog) loop.quit();
        });
        if (!manager.HasEnded(dialog)) loop.exec();
        manager.SetEndListener(std::move(outer));
        window.hide();
    };
}
