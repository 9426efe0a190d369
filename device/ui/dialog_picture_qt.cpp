// Pictures of dialogs, drawn with Qt's painter into an image: a plain,
// light look in the manner of the phone's controls. Needs only a GUI
// application object, which a headless process makes on first use with the
// offscreen platform.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "device/ui/dialog_picture.h"
#include "device/ui/dialog_picture_qt.h"
#include "device/ui/qt_application.h"
#include "platform/dialog_styles.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

QString Text(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Box(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QImage Picture(const Image& image) {
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) picture.setPixel(x, y, image.At(x, y));
    }
    return picture;
}

const QColor kFace(0xE8, 0xE8, 0xE8), kFrame(0x80, 0x80, 0x80), kText(0, 0, 0), kGrey(0x9A, 0x9A, 0x9A),
    kHighlight(0x31, 0x6A, 0xC5);

void DrawCheckMark(QPainter& p, QRect box) {
    QPen pen(kText, 2);
    p.setPen(pen);
    p.drawLine(box.left() + 2, box.center().y(), box.center().x() - 1, box.bottom() - 3);
    p.drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 2, box.top() + 3);
}

void DrawButton(QPainter& p, const Control& c, const QRect& r, const QColor& ink) {
    DWORD type = ButtonType(c);
    bool pushLike = c.style & BS_PUSHLIKE;
    if (type == BS_GROUPBOX) {
        QFontMetrics metrics(p.font());
        p.setPen(kFrame);
        p.drawRect(r.adjusted(0, metrics.height() / 2, -1, -1));
        QRect label(r.left() + 6, r.top(), metrics.horizontalAdvance(Text(c.text)) + 4, metrics.height());
        p.fillRect(label, Qt::white);
        p.setPen(ink);
        p.drawText(label, Qt::AlignCenter, Text(c.text));
        return;
    }
    bool checkLike = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    if ((checkLike || radio) && !pushLike) {
        int side = std::min(13, r.height());
        QRect box(r.left(), r.top() + (r.height() - side) / 2, side, side);
        p.setPen(kFrame);
        p.setBrush(Qt::white);
        if (radio) {
            p.drawEllipse(box);
            if (c.check == BST_CHECKED) {
                p.setBrush(kText);
                p.drawEllipse(box.adjusted(3, 3, -3, -3));
            }
        } else {
            p.drawRect(box.adjusted(0, 0, -1, -1));
            if (c.check != BST_UNCHECKED) DrawCheckMark(p, box);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(ink);
        int lines = (c.style & BS_MULTILINE) ? Qt::TextWordWrap : Qt::TextSingleLine;
        p.drawText(r.adjusted(side + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | lines, Text(c.text));
        return;
    }
    bool down = pushLike && c.check == BST_CHECKED;
    p.setPen(kFrame);
    p.setBrush(down ? QColor(0xB0, 0xC4, 0xE8) : kFace);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, Text(c.text));
}

void DrawArrow(QPainter& p, QRect box) {
    QPainterPath arrow;
    QPointF c = box.center();
    arrow.moveTo(c.x() - 3, c.y() - 1);
    arrow.lineTo(c.x() + 3, c.y() - 1);
    arrow.lineTo(c.x(), c.y() + 2);
    arrow.closeSubpath();
    p.fillPath(arrow, kText);
}

void DrawControl(QPainter& p, const DialogManager& manager, const Control& c, int lineHeight) {
    QRect r = Box(c.rect);
    QColor ink = c.enabled ? kText : kGrey;
    p.setPen(ink);
    switch (c.kind) {
        case ControlKind::Static: {
            DWORD type = c.style & 0x1F;
            if (type == SS_ICON || type == SS_BITMAP) {
                const Image* image = c.image ? manager.Objects().Picture(c.image) : nullptr;
                if (!image) return;
                QImage picture = Picture(*image);
                QPoint at = r.topLeft();
                if (c.style & SS_CENTERIMAGE) at = r.center() - QPoint(image->width / 2, image->height / 2);
                p.drawImage(at, picture);
                return;
            }
            int align = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
            int wrap = type == SS_LEFTNOWORDWRAP ? Qt::TextSingleLine : Qt::TextWordWrap;
            p.drawText(r, align | Qt::AlignTop | wrap, Text(c.text));
            return;
        }
        case ControlKind::Button:
            DrawButton(p, c, r, ink);
            return;
        case ControlKind::Edit: {
            p.setPen(kFrame);
            p.setBrush(c.enabled && !(c.style & ES_READONLY) ? Qt::white : kFace);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::NoBrush);
            p.setPen(ink);
            QString text = Text(c.text);
            if (c.style & ES_PASSWORD) text = QString(text.size(), QChar('*'));
            p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
            return;
        }
        case ControlKind::ComboBox: {
            // The template's height is that of the open list; closed it is one line.
            QRect box(r.left(), r.top(), r.width(), std::min(r.height(), lineHeight + 6));
            p.setPen(kFrame);
            p.setBrush(c.enabled ? Qt::white : kFace);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            QRect button(box.right() - box.height() + 1, box.top(), box.height(), box.height());
            p.setBrush(kFace);
            p.drawRect(button.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::NoBrush);
            DrawArrow(p, button);
            p.setPen(ink);
            p.drawText(box.adjusted(3, 0, -button.width() - 2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       Text(c.text));
            return;
        }
        case ControlKind::ListBox: {
            p.setPen(kFrame);
            p.setBrush(Qt::white);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::NoBrush);
            p.save();
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            int y = r.top() + 1;
            for (std::size_t i = 0; i < c.items.size() && y < r.bottom(); ++i, y += lineHeight) {
                QRect line(r.left() + 1, y, r.width() - 2, lineHeight);
                if (static_cast<int>(i) == c.selected) p.fillRect(line, kHighlight);
                p.setPen(static_cast<int>(i) == c.selected ? Qt::white : ink);
                p.drawText(line.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text(c.items[i].text));
            }
            p.restore();
            return;
        }
        case ControlKind::Trackbar: {
            bool vertical = c.style & TBS_VERT;
            int span = std::max(1, c.rangeMax - c.rangeMin);
            p.setPen(kFrame);
            if (vertical) {
                int x = r.center().x();
                p.drawLine(x, r.top() + 5, x, r.bottom() - 5);
                int y = r.top() + 5 + (r.height() - 10) * (c.position - c.rangeMin) / span;
                p.setBrush(c.enabled ? kHighlight : kGrey);
                p.drawRect(x - 7, y - 3, 14, 6);
            } else {
                int y = r.top() + r.height() / 2;
                p.drawLine(r.left() + 5, y, r.right() - 5, y);
                if (c.style & TBS_AUTOTICKS) {
                    for (int v = c.rangeMin; v <= c.rangeMax && span <= 50; ++v) {
                        int x = r.left() + 5 + (r.width() - 10) * (v - c.rangeMin) / span;
                        p.drawLine(x, r.bottom() - 3, x, r.bottom() - 1);
                    }
                }
                int x = r.left() + 5 + (r.width() - 10) * (c.position - c.rangeMin) / span;
                p.setBrush(c.enabled ? kHighlight : kGrey);
                p.drawRect(x - 3, y - 6, 6, 12);
            }
            p.setBrush(Qt::NoBrush);
            return;
        }
        case ControlKind::DateTime: {
            p.setPen(kFrame);
            p.setBrush(Qt::white);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::NoBrush);
            p.setPen(ink);
            p.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::asprintf("%02u:%02u", c.time.wHour, c.time.wMinute));
            return;
        }
        default:
            return;
    }
}

// The shell's bars around a dialog that has them: the title bar (with the
// Done button) above one with a caption, the menu bar below one that has a
// menu bar.
void DrawTitleBar(QPainter& p, const Control& frame, bool done, int width, int height) {
    p.fillRect(0, 0, width, height, QColor(0x1C, 0x3F, 0x94));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    p.save();
    p.setFont(font);
    p.drawText(QRect(6, 0, width - 40, height), Qt::AlignVCenter | Qt::AlignLeft, Text(frame.text));
    if (done) p.drawText(QRect(width - 34, 0, 30, height), Qt::AlignCenter, "ok");
    p.restore();
}

void DrawMenuBar(QPainter& p, const DialogManager& manager, const MenuBar& bar, int top, int width, int height,
                 DialogPictureLayout* places) {
    p.fillRect(0, top, width, height, QColor(0xD6, 0xDB, 0xE9));
    p.setPen(kFrame);
    p.drawLine(0, top, width, top);
    int x = 2;
    for (const MenuBarButton& button : bar.buttons) {
        if (button.image >= 0 && button.image < static_cast<int>(bar.pictures.size())) {
            if (const Image* image = manager.Objects().Picture(bar.pictures[button.image])) {
                p.drawImage(QPoint(x, top + (height - image->height) / 2), Picture(*image));
                places->commands.push_back({QRect(x - 2, top, image->width + 4, height), button.command});
                x += image->width + 6;
            }
            continue;
        }
        QString text = Text(button.text);
        int textWidth = QFontMetrics(p.font()).horizontalAdvance(text) + 12;
        p.setPen(kText);
        p.drawText(QRect(x, top, textWidth, height), Qt::AlignCenter, text);
        places->menus.push_back({QRect(x, top, textWidth, height), static_cast<int>(places->menus.size())});
        x += textWidth;
    }
}

QFont DialogFont(const DialogManager& manager, HWND dialog, const DialogTemplate& layout) {
    QFont font;
    font.setFamilies(DeviceFontFamilies(QString::fromStdU16String(layout.faceName)));
    // The dialog's point size at the device's resolution: 11 pixels for 8
    // points at 96 per inch, in step with the dialog units.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(manager.UnitsOf(dialog).y * 11.0 / 13))));
    return font;
}

// The box a control's text is drawn in, as DrawControl draws it, and whether
// it may wrap; an empty box for controls whose text is not drawn.
QRect TextBox(const Control& c, const QFontMetrics& metrics, bool* wraps) {
    QRect r = Box(c.rect);
    *wraps = false;
    switch (c.kind) {
        case ControlKind::Static: {
            DWORD type = c.style & 0x1F;
            if (type == SS_ICON || type == SS_BITMAP) return {};
            *wraps = type != SS_LEFTNOWORDWRAP;
            return r;
        }
        case ControlKind::Button: {
            DWORD type = ButtonType(c);
            if (type == BS_GROUPBOX) return QRect(r.left() + 6, r.top(), r.width() - 12, metrics.height());
            bool checkLike = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                             type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
            *wraps = (c.style & BS_MULTILINE) != 0;
            if (checkLike && !(c.style & BS_PUSHLIKE)) return r.adjusted(std::min(13, r.height()) + 4, 0, 0, 0);
            return r;
        }
        default:
            return {};
    }
}

}  // namespace

std::vector<std::string> ClippedTexts(DialogManager& manager, HWND dialog) {
    std::vector<std::string> clipped;
    const DialogTemplate* layout = manager.TemplateOf(dialog);
    if (!layout) return clipped;
    EnsureQtApplication();
    QFontMetrics metrics(DialogFont(manager, dialog, *layout));
    for (const Control* c : manager.ControlsOf(dialog)) {
        if (!c->visible || c->text.empty()) continue;
        bool wraps = false;
        QRect box = TextBox(*c, metrics, &wraps);
        if (box.isEmpty()) continue;
        QString text = Text(c->text);
        // A pixel per 96 dots per inch is the last glyph's overhang, not a cut.
        int slack = std::max(1, manager.UnitsOf(dialog).y / 13);
        QRect needed(0, 0, metrics.horizontalAdvance(text), metrics.height());
        bool fits = needed.width() <= box.width() + slack;
        if (!fits && wraps) {
            // Wrapped text may use as many lines as the control is high, a
            // line being the platform's: 8 dialog units.
            needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, text);
            int lines = std::max(1, (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
            int room = std::max(1, box.height() / std::max(1, manager.UnitsOf(dialog).y));
            fits = needed.width() <= box.width() && lines <= room;
        }
        if (!fits) {
            char line[96];
            std::snprintf(line, sizeof line, " needs %dx%d in %dx%d", needed.width(), needed.height(), box.width(),
                          box.height());
            clipped.push_back(std::to_string(static_cast<int>(c->id)) + " \"" + text.toStdString() + "\"" + line);
        }
    }
    return clipped;
}

QImage DrawDialogPicture(DialogManager& manager, HWND dialog, DialogPictureLayout* layout) {
    DialogPictureLayout places;
    const Control* frame = manager.Find(dialog);
    const DialogTemplate* dialogTemplate = manager.TemplateOf(dialog);
    if (!frame || !dialogTemplate) return QImage();
    EnsureQtApplication();
    RECT client = manager.GetClientRect(dialog);
    // The dialog paints its own background first (WM_PAINT), then its
    // controls are drawn over it, as child windows are.
    Image canvas;
    canvas.width = std::clamp<LONG>(client.right, 1, kLargestImageSide);
    canvas.height = std::clamp<LONG>(client.bottom, 1, kLargestImageSide);
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0xFFFFFFFFu);
    manager.Objects().SetPaintTarget(dialog, &canvas);
    manager.SendDialogMessage(dialog, WM_PAINT, 0, 0);
    manager.Objects().SetPaintTarget(dialog, nullptr);
    QImage image = Picture(canvas);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font = DialogFont(manager, dialog, *dialogTemplate);
    p.setFont(font);
    places.lineHeight = QFontMetrics(font).height();
    for (const Control* c : manager.ControlsOf(dialog)) {
        if (c->visible) DrawControl(p, manager, *c, places.lineHeight);
    }
    p.end();

    // The shell's bars: 26 pixels at 96 per inch.
    int bar = static_cast<int>(std::lround(26.0 * manager.UnitsOf(dialog).y / 13));
    bool titled = (frame->style & WS_CAPTION) == WS_CAPTION;
    const MenuBar* menuBar = manager.MenuBarOf(dialog);
    places.clientHeight = image.height();
    if (!titled && !menuBar) {
        if (layout) *layout = places;
        return image;
    }
    places.clientTop = titled ? bar : 0;
    QImage framed(image.width(), image.height() + places.clientTop + (menuBar ? bar : 0), QImage::Format_ARGB32);
    framed.fill(Qt::white);
    QPainter f(&framed);
    f.setFont(font);
    if (titled) DrawTitleBar(f, *frame, manager.HasDoneButton(dialog), image.width(), bar);
    if (titled && manager.HasDoneButton(dialog)) places.commands.push_back({QRect(image.width() - 34, 0, 30, bar), IDOK});
    f.drawImage(0, places.clientTop, image);
    if (menuBar) {
        DrawMenuBar(f, manager, *menuBar, places.clientTop + image.height(), image.width(), bar, &places);
    }
    f.end();
    if (layout) *layout = places;
    return framed;
}

bool WriteDialogPng(DialogManager& manager, HWND dialog, const std::string& path) {
    QImage picture = DrawDialogPicture(manager, dialog);
    return !picture.isNull() && picture.save(QString::fromStdString(path), "PNG");
}
