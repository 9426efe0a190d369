// The windowed shell: the phone's screen as a real window at the device's
// screen size, showing the Today screen as TodayScreen::Render draws it. A
// mouse press and release is a tap at the release point, a hold when the
// button stayed down for half a second or more (the platform's
// context-menu gesture); the arrow keys and Return or Enter are the
// phone's keys. The picture is drawn again after every input and whenever
// the shell's messages went out (Refresh).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class TodayScreen;

class TodayWindow final : public QWidget {
public:
    // `handled` runs after each tap or key, before the picture is drawn again.
    TodayWindow(TodayScreen& today, std::function<void()> handled);

    void Refresh();
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TodayScreen& today_;
    std::function<void()> handled_;
    QImage picture_;
    quint64 pressedAt_ = 0;
    bool pressed_ = false;
};
