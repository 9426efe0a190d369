// The layout checker the resource tests rely on: it must see each kind of
// fault, and accept controls framed by a group box.

#include <gtest/gtest.h>

#include "dialog_geometry.h"

using namespace restest;

namespace {

// Builds small dialog templates by hand and counts the problems GeometryProblems reports for them.
// Item and Dialog make the input, a table pairs layouts with expected counts, and a second test
// covers hidden controls, sideways screens and doubled resolution. Only the number of problems is
// compared, so rewording a message breaks nothing here, while reporting one fault twice does.
constexpr uint32_t kVisibleChild = 0x50000000;

DialogItem Item(int id, uint16_t atom, uint32_t style, int x, int y, int cx, int cy, const char* text) {
  DialogItem item;
  item.id = id;
  // Each item starts as a visible child window; a test for a hidden control has to clear the
  // visible bit afterwards.
  item.style = kVisibleChild | style;
  item.windowClass.isOrdinal = true;
  item.windowClass.ordinal = atom;
  item.title.text = text;
  item.x = int16_t(x), item.y = int16_t(y), item.cx = int16_t(cx), item.cy = int16_t(cy);
  return item;
}

DialogTemplate Dialog(std::vector<DialogItem> items) {
  DialogTemplate d;
  d.cx = 160;
  d.cy = 160;
  d.items = std::move(items);
  return d;
}

TEST(DialogGeometry, FindsEachKindOfFaultAndAcceptsFramedControls) {
  const Screen portrait{240, 320, 96, true};
  struct Case {
    const char* what;
    std::vector<DialogItem> items;
    std::vector<PaintedArea> painted;
    size_t problems;
  };
  // A bottom edge at unit 162 is pixel 263 and leaves only the 160-unit template; one at 168 is
  // pixel 273 and leaves the screen area too, hence two problems. A combo box counts with its
  // closed height: it reaches the picture at pixel 10 but not the label at unit 20.
  const std::vector<Case> cases = {
      {"a group box framing two labels", {Item(1, 0x80, 7, 2, 2, 100, 40, "Group"), Item(2, 0x82, 0, 6, 12, 40, 8, "One"), Item(3, 0x82, 0, 6, 24, 40, 8, "Two")}, {}, 0},
      {"two labels on each other", {Item(1, 0x82, 0, 2, 2, 40, 8, "One"), Item(2, 0x82, 0, 30, 6, 40, 8, "Two")}, {}, 1},
      {"a label leaving the template and the screen", {Item(1, 0x82, 0, 150, 2, 40, 8, "One")}, {}, 2},
      {"a label leaving only the template", {Item(1, 0x82, 0, 2, 150, 40, 12, "")}, {}, 1},
      {"a label below the visible area", {Item(1, 0x82, 0, 2, 159, 40, 1, "")}, {}, 0},
      {"a label cut off by the menu bar", {Item(1, 0x82, 0, 2, 160, 40, 8, "x")}, {}, 2},
      {"a check box too narrow for its text", {Item(1, 0x80, 3, 2, 2, 30, 10, "Display message")}, {}, 1},
      {"a wrapping label with room for its lines", {Item(1, 0x82, 0, 2, 2, 60, 24, "one two three four five six seven")}, {}, 0},
      {"a wrapping label without room", {Item(1, 0x82, 0, 2, 2, 40, 16, "one two three four five six seven eight")}, {}, 1},
      {"a list on a painted picture", {Item(1, 0x85, 0, 2, 2, 40, 80, "")}, {{0, 10, 50, 30, "a picture"}}, 1},
      {"a list's drop-down over a label below it", {Item(1, 0x85, 0, 2, 2, 40, 80, ""), Item(2, 0x82, 0, 2, 20, 40, 8, "Two")}, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeometryProblems(Dialog(c.items), portrait, c.painted).size(), c.problems) << c.what;
}

TEST(DialogGeometry, HiddenControlsAndLandscapeArea) {
  DialogItem hidden = Item(-1, 0x82, 0, -10, -10, 5, 5, "");
  hidden.style &= ~0x10000000u;
  EXPECT_TRUE(GeometryProblems(Dialog({hidden}), Screen{}).empty());
  // 120 units down is inside a portrait screen's area but below a landscape one's.
  DialogTemplate d = Dialog({Item(1, 0x82, 0, 2, 110, 40, 8, "x")});
  EXPECT_TRUE(GeometryProblems(d, Screen{240, 320, 96, true}).empty());
  // The label ends at unit 118, about pixel 192: too low here, though inside the template. Doubled
  // screen and resolution give the same verdict.
  EXPECT_EQ(GeometryProblems(d, Screen{320, 240, 96, true}).size(), 1u);
  EXPECT_EQ(GeometryProblems(d, Screen{640, 480, 192, true}).size(), 1u);
  EXPECT_GT(TextWidth96("Display message on the screen"), TextWidth96("Display message"));
}

}  // namespace
