#include "device/shell/today_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "device/shell/today_screen.h"

namespace {

constexpr quint64 kHoldMs = 500;

}  // namespace

TodayWindow::TodayWindow(TodayScreen& today, std::function<void()> handled)
    : today_(today), handled_(std::move(handled)) {
    setWindowTitle("Today");
    setFocusPolicy(Qt::StrongFocus);
    Refresh();
}

void TodayWindow::Refresh() {
    auto shown = today_.Render();
    if (!shown) return;
    picture_ = QImage(reinterpret_cast<const uchar*>(shown->pixels.data()), shown->width, shown->height,
                      shown->width * 4, QImage::Format_ARGB32)
                   .copy();
    // The phone's screen: its size follows the device's orientation.
    if (size() != picture_.size()) setFixedSize(picture_.size());
    update();
}

void TodayWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void TodayWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    pressedAt_ = event->timestamp();
}

void TodayWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    bool hold = event->timestamp() >= pressedAt_ + kHoldMs;
    QPoint at = event->position().toPoint();
    today_.TapScreen(at.x(), at.y(), hold);
    if (handled_) handled_();
    Refresh();
}

void TodayWindow::keyPressEvent(QKeyEvent* event) {
    const char* key = nullptr;
    switch (event->key()) {
        case Qt::Key_Up: key = "up"; break;
        case Qt::Key_Down: key = "down"; break;
        case Qt::Key_Left: key = "left"; break;
        case Qt::Key_Right: key = "right"; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: key = "action"; break;
        default: QWidget::keyPressEvent(event); return;
    }
    today_.Key(key);
    if (handled_) handled_();
    Refresh();
}
