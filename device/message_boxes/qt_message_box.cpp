/*
 * Shows a message box as a QMessageBox and turns the clicked button back into the platform's id. A
 * static object registers ShowQtMessageBox as the shower, so boxes reach it without the caller
 * knowing about Qt. The buttons come from the same flag functions that headless answers use, and
 * two maps link them to their ids in both directions.
 */
#include "device/message_boxes/qt_message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <map>

#include "device/message_boxes/message_box_answers.h"
#include "device/message_boxes/message_box_window.h"
#include "device/ui/qt_application.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

QMessageBox::StandardButton StandardButtonOf(int answer) {
    switch (answer) {
        case IDCANCEL: return QMessageBox::Cancel;
        case IDYES: return QMessageBox::Yes;
        case IDNO: return QMessageBox::No;
        default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(DWORD flags) {
    switch (flags & 0xF0) {
        case MB_ICONSTOP: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Programs that link the UI library show their boxes themselves.
struct Registrar {
    Registrar() {
        RegisterMessageBoxShower([](const std::u16string& text, const std::u16string& caption,
                                    DWORD flags) -> std::optional<int> {
            return ShowQtMessageBox(text, caption, flags);
        });
    }
};
const Registrar registrar;

}  // namespace

int ShowQtMessageBox(const std::u16string& text, const std::u16string& caption, DWORD flags, const std::string& png) {
    // Qt needs its application object before the first widget is made.
    EnsureQtApplication();
    QMessageBox box;
    box.setWindowTitle(QString::fromStdU16String(caption));
    // Without this Qt guesses the format, and text that looks like markup would be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdU16String(text));
    box.setIcon(IconOf(flags));
    std::vector<int> answers = MessageBoxButtons(flags);
    std::map<QAbstractButton*, int> answerOf;
    std::map<int, QPushButton*> buttonOf;
    for (int answer : answers) {
        QPushButton* button = box.addButton(StandardButtonOf(answer));
        answerOf[button] = answer;
        buttonOf[answer] = button;
    }
    box.setDefaultButton(buttonOf[DefaultAnswer(flags)]);
    // Without Cancel, a box of more than one button can only be Yes/No, so No is left.
    int escape = buttonOf.count(IDCANCEL) ? IDCANCEL : answers.size() == 1 ? IDOK : IDNO;
    box.setEscapeButton(buttonOf[escape]);

    const char* press = std::getenv(kPressVariable);
    std::string pressed = press ? press : "";
    // Runs once exec has started the event loop, with the box already up. The captured locals stay
    // valid because exec returns before they go.
    QTimer::singleShot(0, &box, [&]() {
        if (!png.empty()) box.grab().save(QString::fromStdString(png), "PNG");
        if (pressed.empty()) return;
        if (pressed == "enter") {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(&box, &key);
            return;
        }
        int wanted = AnswerId(pressed);
        // "close" has id 0, which is no key of this map, so it ends in the close branch.
        if (buttonOf.count(wanted)) {
            buttonOf[wanted]->click();
        } else {
            box.close();
        }
    });
    box.exec();
    auto clicked = answerOf.find(box.clickedButton());
    return clicked == answerOf.end() ? escape : clicked->second;
}
