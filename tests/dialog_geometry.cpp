/*
 * Lays a dialog template out in pixels for a given screen and returns one sentence for each fault
 * in the layout. GeometryProblems turns each visible control into a rectangle, holds it against
 * the template, the screen, the painted areas and its own text, and then compares the controls
 * pair by pair. Text is measured at 96 dots per inch and scaled afterwards, so one width table
 * serves all resolutions. The helpers keep no state, and problems come out in the order of the
 * items.
 */
#include "dialog_geometry.h"

#include <algorithm>
#include <cstring>

namespace restest {
namespace {

constexpr uint32_t kVisible = 0x10000000;
constexpr int kBarHeight96 = 26;  // navigation bar above, menu bar below a full-screen dialog
constexpr int kComboClosedHeight = 12;  // dialog units of a closed drop-down list

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Intersects(const Rect& o) const {
    // Right and bottom are exclusive, so rectangles that only touch, such as 0 to 10 and 10 to 20,
    // do not intersect.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Contains(const Rect& o) const {
    return left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom;
  }
};

// Advance widths in pixels of the 8-point font at 96 dots per inch, close to
// those of the platform's Tahoma; letters outside ASCII count as wide ones.
int CharWidth(uint32_t c) {
  // Has to come first: strchr compares as char, so a code point such as 0x169 would be cut to 0x69
  // and taken for an "i".
  if (c >= 0x80) return c >= 0xC0 && c <= 0xDE ? 7 : 5;
  if (std::strchr("il.,:;'!|", int(c))) return 2;
  if (std::strchr("fjrt ()-/\"I", int(c))) return 3;
  if (std::strchr("csz", int(c))) return 4;
  if (std::strchr("JLFTZ?abdeghknopquvxy0123456789", int(c))) return 5;
  if (std::strchr("ABCEKPRSVXY", int(c))) return 6;
  if (std::strchr("DGHNOQU", int(c))) return 7;
  if (std::strchr("Mmw", int(c))) return 8;
  if (c == 'W') return 10;
  return 5;
}

std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three. C3 A5
    // gives 3, then 3 << 6 | 0x25 = 0xE5.
    uint32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) c = c << 6 | (s[i + k] & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

// Lines the text takes when wrapped at word boundaries into width pixels.
int WrappedLines(const std::string& text, int width) {
  int lines = 1, used = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    int word = TextWidth96(text.substr(start, end - start));
    int needed = used == 0 ? word : used + CharWidth(' ') + word;
    // A word wider than the line stays on it when it is the first, so no empty line is counted.
    // With width 20, "il Mm" needs 4 + 3 + 16 = 23 and takes two lines.
    if (needed > width && used > 0) {
      ++lines;
      used = word;
    } else {
      used = needed;
    }
    start = end + 1;
  }
  return lines;
}

enum class Kind { kStatic, kPicture, kPushButton, kCheck, kGroup, kCombo, kOther };

Kind KindOf(const DialogItem& item) {
  if (!item.windowClass.isOrdinal) return Kind::kOther;
  uint32_t type = item.style & 0xF;
  switch (item.windowClass.ordinal) {
    case 0x82:
      return (type == 0x3 || type == 0xE) ? Kind::kPicture : Kind::kStatic;
    case 0x80:
      if (type == 0x7) return Kind::kGroup;
      // A check box or radio button with the push-like bit is drawn as a button, so it is measured
      // as one.
      if (type == 0x0 || type == 0x1 || (item.style & 0x1000)) return Kind::kPushButton;
      return Kind::kCheck;
    case 0x85:
      return Kind::kCombo;
    default:
      return Kind::kOther;
  }
}

std::string Describe(const DialogItem& item) {
  std::string s = "control " + std::to_string(item.id);
  if (!item.title.isOrdinal && !item.title.text.empty()) s += " \"" + item.title.text + "\"";
  return s;
}

}  // namespace

int TextWidth96(const std::string& utf8) {
  int width = 0;
  for (uint32_t c : CodePoints(utf8)) width += CharWidth(c);
  return width;
}

std::vector<std::string> GeometryProblems(const DialogTemplate& dialog, const Screen& screen,
                                          const std::vector<PaintedArea>& painted) {
  std::vector<std::string> problems;
  // Whole-number division: 96 gives 1 and 192 gives 2.
  const int scale = screen.dpi / 96;
  const int baseX = 6 * scale, baseY = 13 * scale, lineHeight = 13 * scale;
  // Edges are converted and not sizes, so controls that share an edge in dialog units also share
  // it in pixels. At 96 dpi, x 7 with cx 50 runs from 10 to 85.
  auto toPixels = [&](int x, int y, int cx, int cy) {
    return Rect{x * baseX / 4, y * baseY / 8, (x + cx) * baseX / 4, (y + cy) * baseY / 8};
  };
  // The area the dialog's controls can be seen in, in client pixels.
  int areaWidth = screen.width, areaHeight = screen.height;
  if (screen.fullScreen) areaHeight -= 2 * kBarHeight96 * scale;
  Rect area{0, 0, areaWidth, areaHeight};
  // A full-screen dialog may be larger than the screen; its controls are still checked one by one
  // against the area between the bars.
  if (!screen.fullScreen) {
    Rect size = toPixels(0, 0, dialog.cx, dialog.cy);
    if (size.right > screen.width || size.bottom > screen.height)
      problems.push_back("the dialog is larger than the screen");
  }
  Rect bounds = toPixels(0, 0, dialog.cx, dialog.cy);

  struct Placed {
    const DialogItem* item;
    Rect rect;
    Kind kind;
  };
  std::vector<Placed> placed;
  for (const DialogItem& item : dialog.items) {
    if (!(item.style & kVisible)) continue;
    Kind kind = KindOf(item);
    // The template's height of a drop-down list includes the opened list, which would seem to
    // overlap whatever lies below it.
    int cy = kind == Kind::kCombo ? std::min<int>(item.cy, kComboClosedHeight) : item.cy;
    Rect r = toPixels(item.x, item.y, item.cx, cy);
    placed.push_back({&item, r, kind});
    if (!bounds.Contains(r)) problems.push_back(Describe(item) + " leaves the template");
    if (!area.Contains(r)) problems.push_back(Describe(item) + " is cut off by the screen");
    for (const PaintedArea& p : painted)
      if (r.Intersects(Rect{p.left, p.top, p.right, p.bottom}))
        problems.push_back(Describe(item) + " lies on " + p.what);

    // Comes after the control was placed, so one without text still takes part in the overlap
    // check.
    if (item.title.isOrdinal || item.title.text.empty()) continue;
    int text = TextWidth96(item.title.text) * scale;
    int width = r.right - r.left, height = r.bottom - r.top;
    int padding = kind == Kind::kCheck ? 16 * scale : kind == Kind::kPushButton ? 6 * scale
                : kind == Kind::kGroup ? 12 * scale : 0;
    // A static text counts as wrapping once it is two lines high, 26 pixels at scale 1; a check
    // box needs its multi-line bit.
    bool multiLine = (kind == Kind::kStatic && height >= 2 * lineHeight) ||
                     (kind == Kind::kCheck && (item.style & 0x2000));
    if (multiLine) {
      // Divided by the scale because WrappedLines measures in pixels at 96 dpi.
      int lines = WrappedLines(item.title.text, (width - padding) / scale);
      // Allows one pixel at 96 dpi for rounding: three lines need 39 pixels and still pass in 38.
      if (lines * lineHeight > height + scale)
        problems.push_back(Describe(item) + " needs " + std::to_string(lines) + " lines");
    } else if (text + padding > width) {
      problems.push_back(Describe(item) + " is too narrow for its text (" +
                         std::to_string(text + padding) + " > " + std::to_string(width) + " px)");
    }
  }
  for (size_t a = 0; a < placed.size(); ++a)
    for (size_t b = a + 1; b < placed.size(); ++b) {
      const Placed &p = placed[a], &q = placed[b];
      if (!p.rect.Intersects(q.rect)) continue;
      auto holds = [](const Placed& outer, const Placed& inner) {
        // Only a group box or a picture may hold other controls, and only wholly; one that sticks
        // out over the frame is reported.
        return (outer.kind == Kind::kGroup || outer.kind == Kind::kPicture) &&
               outer.rect.Contains(inner.rect);
      };
      if (holds(p, q) || holds(q, p)) continue;
      problems.push_back(Describe(*p.item) + " overlaps " + Describe(*q.item));
    }
  return problems;
}

}  // namespace restest
