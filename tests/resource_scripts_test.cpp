// The compiled resources of every deliverable: each dialog template exists in
// every language and orientation with its controls, texts, header and size;
// every layout fits the screens it is shown on; menus, pictures and strings
// are where the programs look for them.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dialog_geometry.h"
#include "expected_texts.h"
#include "res_file.h"

using namespace restest;

namespace {

using expected::kLanguages;
// The order of the languages here is the order in the template arrays of Family and in the
// expected texts; the names serve only to label failures.
const char* const kLanguageNames[kLanguages] = {"English", "German", "Italian", "Swedish"};

// An unreadable file is reported here and becomes an empty list, so that later lookups find
// nothing instead of reading a missing value.
std::vector<Resource> LoadModule(const std::string& name) {
  auto all = ReadResFile(std::string(TRILUNE_BIN_DIR) + "/" + name + ".res");
  EXPECT_TRUE(all.has_value()) << name << ".res cannot be read";
  return all.value_or(std::vector<Resource>{});
}

// Reads each .res once and keeps it for the whole run. A std::map does not move its elements when
// others are added, so the references, and the Resource pointers found in them, stay valid while
// further modules load. A failed read is kept as an empty list too and is not tried again.
const std::vector<Resource>& Module(const std::string& name) {
  static std::map<std::string, std::vector<Resource>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, LoadModule(name)).first;
  return it->second;
}

// A template that is missing and one that does not parse both give nullopt; callers do not tell
// them apart.
std::optional<DialogTemplate> Dialog(const std::string& module, int id) {
  const Resource* r = Find(Module(module), kTypeDialog, uint16_t(id));
  if (!r) return std::nullopt;
  return ParseDialog(r->data);
}

// A control of a dialog family: its class (an atom, or a name when atom is 0)
// and the style bits under styleMask that its kind fixes. The text its
// templates carry per language is the expected texts' (none leaves the text
// unchecked).
struct Control {
  int id;
  uint16_t atom;
  const char* className;
  // The default mask of 0 makes the style comparison 0 == 0, so a control without style macros is
  // checked for its class and text only.
  uint32_t styleMask = 0, styleValue = 0;
};
// Kinds by style: drop-down lists sorted or not, or with an edit field;
// check boxes, group boxes, push-like radio buttons and check boxes; text
// alignment of statics; pictures.
#define SORTED_LIST 0x103, 0x103
// Each macro fills two fields, mask then value. For combo boxes the low two bits are the kind, 3
// for a plain list and 2 for one with an edit field, and 0x100 is sorting. The mask includes the
// sort bit, so an unsorted list must really have it clear.
#define UNSORTED_LIST 0x103, 0x003
#define SORTED_EDIT_LIST 0x103, 0x102
// The low four bits of a button's style are its type, 3 for an automatic check box and 9 for an
// automatic radio button; 0x1000 gives the look of a push button. That bit is in the mask here, so
// an ordinary check box must not have it.
#define CHECK_BOX 0x100F, 0x0003
#define PUSH_LIKE_CHECK 0x100F, 0x1003
#define PUSH_LIKE_RADIO 0x100F, 0x1009
#define GROUP_BOX 0xF, 0x7
// A value of 0 under a mask of 0xF is a real demand for left alignment. Leaving the macro out
// would accept a static of another kind as well.
#define LEFT 0xF, 0x0
#define CENTRED 0xF, 0x1
#define RIGHT 0xF, 0x2
#define BITMAP 0xF, 0xE
// The predefined class atoms that dialog templates use in place of a class name.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kCombo = 0x85;
struct Family {
  const char* name;
  // Indexed by language. The first entry, the English portrait template, is also the key under
  // which the expected texts of the whole family are found.
  int portrait[kLanguages];
  int landscape[kLanguages];  // zeros: one template serves both orientations
  int width, height, landscapeWidth, landscapeHeight;
  std::vector<Control> controls;
};

const char* kSipPref = "SIPPREF";
// Has the id -1, so it is looked up as Item(-1), and its class is given by name because it has no
// atom.
const Control kSipPrefControl{-1, 0, kSipPref};

// Builds three groups whose ids interleave. For k = 1 the check box is 1092, its seven days are
// 1095, 1098 and so on to 1113, the time is 1125 and the list 1122. The next group is the same
// with each id one higher. With the input panel control this makes 31 controls.
std::vector<Control> AutoSwitchControls() {
  std::vector<Control> controls{kSipPrefControl};
  for (int k = 1; k <= 3; ++k) {
    int enable = 1091 + k;
    controls.push_back({enable, kButton, nullptr, CHECK_BOX});
    for (int day = 0; day < 7; ++day) controls.push_back({enable + 3 * (day + 1), kButton, nullptr, PUSH_LIKE_CHECK});
    controls.push_back({enable + 33, 0, "SysDateTimePick32", 0xF, 0x9});  // time format, up-down
    controls.push_back({1121 + k, kCombo, nullptr, SORTED_LIST});
  }
  return controls;
}

// Built on first use and shared by the tests. The order matters for the first family, which the
// volume label test takes by index; the painted areas are chosen by the family's name, so renaming
// one changes what is checked.
const std::vector<Family>& OptionsFamilies() {
  static const std::vector<Family> families = {
      {"profile setup page", {135, 242, 275, 256}, {202, 243, 276, 257}, 164, 169, 263, 114,
       {{1065, kButton, nullptr, GROUP_BOX},
        {1066, kStatic, nullptr, RIGHT},
        {1068, kStatic, nullptr, RIGHT},
        {1069, kButton, nullptr, GROUP_BOX},
        {1070, kStatic, nullptr},
        {1071, kStatic, nullptr},
        {1072, kStatic, nullptr},
        {1028, kButton, nullptr, GROUP_BOX},
        {1009, kButton, nullptr, CHECK_BOX},
        {1067, kStatic, nullptr, RIGHT},
        {1026, kButton, nullptr, GROUP_BOX},
        {1007, kButton, nullptr, CHECK_BOX},
        {1008, kButton, nullptr, CHECK_BOX},
        {1021, kCombo, nullptr, SORTED_LIST}, {1022, kCombo, nullptr, UNSORTED_LIST},
        {1023, kCombo, nullptr, SORTED_LIST}, {1034, kCombo, nullptr, UNSORTED_LIST},
        {1056, kCombo, nullptr, UNSORTED_LIST}, {1079, kCombo, nullptr, UNSORTED_LIST},
        {1027, 0, "msctls_trackbar32"}, {1025, 0, "msctls_trackbar32"},
        {2, 0, "msctls_trackbar32"}, {1041, kEdit, nullptr}}},
      {"rename", {138, 238, 271, 252}, {203, 239, 273, 253}, 158, 169, 257, 83,
       {{1065, kStatic, nullptr, CENTRED},
        {1066, kStatic, nullptr, RIGHT},
        {1036, kStatic, nullptr, LEFT},
        {1067, kStatic, nullptr, RIGHT},
        {1035, kEdit, nullptr}, kSipPrefControl}},
      {"notification setup", {143, 240, 272, 254}, {204, 241, 274, 255}, 162, 169, 221, 126,
       {{1070, kStatic, nullptr, RIGHT},
        {1036, kStatic, nullptr, LEFT},
        {1066, kStatic, nullptr},
        {1042, kCombo, nullptr, UNSORTED_LIST},
        {1068, kStatic, nullptr},
        {1043, kButton, nullptr, CHECK_BOX},
        {1082, kButton, nullptr, CHECK_BOX},
        {1063, kCombo, nullptr, SORTED_LIST},
        {1064, kButton, nullptr},
        {1065, kButton, nullptr},
        {1044, kButton, nullptr, CHECK_BOX},
        {1045, kButton, nullptr, CHECK_BOX},
        {1046, kButton, nullptr, CHECK_BOX},
        {1069, kStatic, nullptr, BITMAP},
        {1067, kButton, nullptr, GROUP_BOX}}},
      {"selection options", {170, 248, 281, 262}, {213, 249, 282, 263}, 164, 169, 232, 114,
       {{1065, kStatic, nullptr},
        {1042, kCombo, nullptr, UNSORTED_LIST},
        {1066, kStatic, nullptr},
        {40029, kCombo, nullptr, SORTED_LIST},
        {1067, kStatic, nullptr},
        {1086, kCombo, nullptr, UNSORTED_LIST},
        {1132, kButton, nullptr, PUSH_LIKE_RADIO}, {1140, kButton, nullptr, PUSH_LIKE_RADIO},
        {1141, kButton, nullptr, PUSH_LIKE_RADIO}, {1142, kButton, nullptr, PUSH_LIKE_RADIO},
        {1143, kButton, nullptr, PUSH_LIKE_RADIO}, {1144, kButton, nullptr, PUSH_LIKE_RADIO},
        {1145, kButton, nullptr, PUSH_LIKE_RADIO}, {1146, kButton, nullptr, PUSH_LIKE_RADIO},
        {1147, kButton, nullptr, PUSH_LIKE_RADIO},
        {1139, kButton, nullptr, CHECK_BOX}}},
      {"ringtone location", {210, 244, 277, 258}, {211, 245, 278, 259}, 158, 169, 216, 83,
       {{1065, kStatic, nullptr, CENTRED},
        {1066, kStatic, nullptr, RIGHT},
        {1074, kStatic, nullptr, LEFT},
        {1067, kStatic, nullptr, RIGHT},
        {1076, kCombo, nullptr, UNSORTED_LIST}, {1077, kEdit, nullptr}, kSipPrefControl}},
      {"selection order", {214, 246, 279, 260}, {217, 247, 280, 261}, 164, 169, 161, 111,
       {{1065, kStatic, nullptr},
        {1087, kCombo, nullptr, SORTED_EDIT_LIST}, {1088, kCombo, nullptr, SORTED_EDIT_LIST},
        {1089, kCombo, nullptr, SORTED_EDIT_LIST}, {1090, kCombo, nullptr, SORTED_EDIT_LIST},
        {1091, kCombo, nullptr, SORTED_EDIT_LIST}}},
      {"auto-switch template", {218, 224, 270, 251}, {0, 0, 0, 0}, 164, 169, 164, 169,
       AutoSwitchControls()},
      {"SIM PIN", {220, 250, 283, 264}, {0, 0, 0, 0}, 158, 169, 158, 169,
       {{1065, kStatic, nullptr, CENTRED},
        {1066, kStatic, nullptr, RIGHT},
        {1067, kStatic, nullptr, RIGHT},
        {1133, kEdit, nullptr}, {1134, kEdit, nullptr}, kSipPrefControl}},
  };
  return families;
}

// Window class names do not depend on case, so they are compared in lower case. Atoms become a
// text such as "atom 128", which lets both kinds share one comparison.
std::string ClassOf(const DialogItem& item) {
  if (item.windowClass.isOrdinal) return "atom " + std::to_string(item.windowClass.ordinal);
  std::string name = item.windowClass.text;
  // The cast is needed because std::tolower is undefined for a negative char.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Must write classes exactly as ClassOf does, or equal classes would not match. An atom of 0 means
// that the name counts.
std::string ExpectedClass(const Control& c) {
  if (c.atom) return "atom " + std::to_string(c.atom);
  std::string name = c.className;
  for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

// Checks one template against the family's control list; landscape selects
// the landscape texts.
void CheckTemplate(const Family& family, int id, int language, bool landscape) {
  SCOPED_TRACE(std::string(family.name) + ", template " + std::to_string(id) + ", " +
               kLanguageNames[language] + (landscape ? ", landscape" : ""));
  auto dialog = Dialog("TriluneOptions", id);
  // An ASSERT leaves only this function, so the caller still checks the other templates.
  ASSERT_TRUE(dialog.has_value()) << "missing or not a plain dialog template";
  // Caption, system menu, modal frame and a font of its own. The comparison is exact, so one more
  // style bit fails it too.
  EXPECT_EQ(dialog->style, 0x00C800C0u);
  EXPECT_EQ(dialog->caption, "Trilune-Pro");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->face, "Tahoma");
  EXPECT_EQ(dialog->cx, landscape ? family.landscapeWidth : family.width);
  EXPECT_EQ(dialog->cy, landscape ? family.landscapeHeight : family.height);

  // Multisets, because a set would hide an id that occurs twice in a template.
  std::multiset<int> expectedIds, actualIds;
  for (const Control& c : family.controls) expectedIds.insert(c.id);
  for (const DialogItem& item : dialog->items) actualIds.insert(item.id);
  EXPECT_EQ(actualIds, expectedIds) << "the template must hold exactly the family's controls";

  for (const Control& c : family.controls) {
    const DialogItem* item = dialog->Item(c.id);
    // Skipped quietly, as the comparison of ids above has already reported the missing control.
    if (!item) continue;
    EXPECT_EQ(ClassOf(*item), ExpectedClass(c)) << "control " << c.id;
    EXPECT_EQ(item->style & c.styleMask, c.styleValue) << "style of control " << c.id;
    // The key is the English portrait template for each language and orientation; the language and
    // orientation are chosen only when the text is taken from the label.
    const expected::Label* label = expected::FindLabel("TriluneOptions", family.portrait[0], c.id);
    if (!label) continue;
    const char* text = label->Text(language, landscape);
    // A title may be the number of a resource instead of a text, and then there is no text to
    // compare.
    EXPECT_FALSE(item->title.isOrdinal) << "control " << c.id;
    EXPECT_EQ(item->title.text, text) << "control " << c.id;
  }
}

TEST(OptionsTemplates, EveryLanguageAndOrientationHoldsTheControlsAndTextsOfItsDialog) {
  for (const Family& family : OptionsFamilies())
    for (int language = 0; language < kLanguages; ++language) {
      CheckTemplate(family, family.portrait[language], language, false);
      // A landscape id of 0 means that the portrait template serves both ways, and it has just
      // been checked.
      if (family.landscape[language]) CheckTemplate(family, family.landscape[language], language, true);
    }
}

// Painted by the dialogs themselves, in pixels at 96 dots per inch: the
// button preview of the selection options (with skins up to 36 pixels high
// and names below them) and the slot pictures of the selection order.
std::vector<PaintedArea> PaintedAreas(const std::string& family, bool landscape, int screenWidth) {
  const int skinHeight = 36;
  std::vector<PaintedArea> areas;
  if (family == "selection options") {
    // Five 40-pixel buttons from x 15 with their names, between two etched
    // lines across the screen.
    int top = landscape ? 65 : 120, bottom = top + skinHeight + 28;
    areas.push_back({15, top, 215, bottom - 2, "the button preview"});
    areas.push_back({2, top - 2, screenWidth - 2, top, "the preview's upper line"});
    areas.push_back({2, bottom - 2, screenWidth - 2, bottom, "the preview's lower line"});
  } else if (family == "selection order") {
    // Top edges of the five pictures. Rows are 42 pixels apart in portrait for pictures 40 high,
    // and 27 apart in landscape for pictures 25 high, which leaves 2 pixels between neighbours.
    const int portraitRows[5] = {25, 67, 109, 151, 193}, landscapeRows[5] = {25, 52, 79, 106, 133};
    for (int k = 0; k < 5; ++k) {
      int top = landscape ? landscapeRows[k] : portraitRows[k];
      areas.push_back({10, top, 50, top + (landscape ? 25 : 40), "a slot picture"});
    }
  }
  return areas;
}

// Tries each family in each language on four screens: both orientations, each at 96 and at 192
// dots per inch.
TEST(OptionsTemplates, LayoutsFitTheirScreensWithoutOverlapsAtBothResolutions) {
  for (const Family& family : OptionsFamilies())
    for (int language = 0; language < kLanguages; ++language)
      for (bool landscape : {false, true})
        for (int dpi : {96, 192}) {
          // A family without landscape templates falls back to its portrait one, which then has to
          // fit the landscape screen as well.
          int id = landscape && family.landscape[language] ? family.landscape[language]
                                                           : family.portrait[language];
          auto dialog = Dialog("TriluneOptions", id);
          ASSERT_TRUE(dialog.has_value()) << id;
          // At 192 dots per inch the screen has twice the pixels each way, so portrait becomes 480
          // x 640 and the same layout has to fit again.
          int scale = dpi / 96;
          Screen screen{(landscape ? 320 : 240) * scale, (landscape ? 240 : 320) * scale, dpi, true};
          // The painted areas are fixed in pixels, so they only line up with
          // the controls at the resolution they were made for.
          auto painted = dpi == 96 ? PaintedAreas(family.name, landscape, screen.width)
                                   : std::vector<PaintedArea>{};
          for (const std::string& problem : GeometryProblems(*dialog, screen, painted))
            ADD_FAILURE() << family.name << " template " << id << " on " << screen.width << "x"
                          << screen.height << " at " << dpi << " dpi: " << problem;
        }
}

TEST(OptionsTemplates, VolumeLabelsStandBesideTheirTrackbarsInBothOrientations) {
  // Beside means that the label ends at or before the trackbar's left edge and that the two share
  // some height. A missing control counts as not beside.
  auto besides = [](const DialogTemplate& d, int label, int trackbar) {
    const DialogItem *l = d.Item(label), *t = d.Item(trackbar);
    return l && t && l->x + l->cx <= t->x && l->y < t->y + t->cy && t->y < l->y + l->cy;
  };
  for (int language = 0; language < kLanguages; ++language) {
    const Family& page = OptionsFamilies()[0];
    auto portrait = Dialog("TriluneOptions", page.portrait[language]);
    auto landscape = Dialog("TriluneOptions", page.landscape[language]);
    ASSERT_TRUE(portrait && landscape);
    // Labels 1070 and 1071 swap trackbars between the orientations: 1070 stands by 1027 in
    // portrait and by 1025 in landscape. Label 1072 stays with trackbar 2 in both.
    EXPECT_TRUE(besides(*portrait, 1070, 1027) && besides(*portrait, 1071, 1025)) << language;
    EXPECT_TRUE(besides(*landscape, 1070, 1025) && besides(*landscape, 1071, 1027)) << language;
    EXPECT_TRUE(besides(*portrait, 1072, 2) && besides(*landscape, 1072, 2)) << language;
  }
}

// Positions that the programs' painting code or the product's own look fix.
struct FixedPlace {
  // Places are in the dialog units of the template, not in pixels, and are compared without
  // scaling.
  int id;
  int x, y, cx, cy;
};

// Only the listed controls are checked. The first one missing ends the check of this template,
// because its item is read right after.
void ExpectPlaces(const std::string& module, int templateId, const std::vector<FixedPlace>& places) {
  auto dialog = Dialog(module, templateId);
  ASSERT_TRUE(dialog.has_value()) << templateId;
  for (const FixedPlace& p : places) {
    const DialogItem* item = dialog->Item(p.id);
    ASSERT_NE(item, nullptr) << templateId << " control " << p.id;
    // Compared as vectors so that a failure prints all four numbers together.
    EXPECT_EQ((std::vector<int>{item->x, item->y, item->cx, item->cy}),
              (std::vector<int>{p.x, p.y, p.cx, p.cy}))
        << "template " << templateId << " control " << p.id;
  }
}

TEST(OptionsTemplates, SelectionOrderAndSimPinControlsSitWhereTheirPaintingAndLookExpect) {
  // The lists stand 26 units apart here and 17 in the landscape templates, next to pictures
  // painted 42 and 27 pixels apart. Moving the controls or the painted rows alone would pull the
  // two out of line. The large heights are those of the opened lists, which a combo box's template
  // height includes.
  for (int id : {214, 246, 279, 260})
    ExpectPlaces("TriluneOptions", id,
                 {{1065, 2, 3, 156, 8}, {1087, 53, 16, 99, 148}, {1088, 53, 42, 99, 122},
                  {1089, 53, 68, 99, 96}, {1090, 53, 94, 99, 88}, {1091, 53, 120, 99, 63}});
  for (int id : {217, 247, 280, 261})
    ExpectPlaces("TriluneOptions", id,
                 {{1065, 2, 3, 153, 8}, {1087, 53, 16, 99, 90}, {1088, 53, 33, 99, 73},
                  {1089, 53, 50, 99, 56}, {1090, 53, 67, 99, 52}, {1091, 53, 84, 99, 41}});
  // The input panel control lies wholly outside the dialog: from -10 with a size of 5 it ends at
  // -5.
  ExpectPlaces("TriluneOptions", 220,
               {{1065, 14, 7, 131, 26}, {1066, 26, 42, 43, 8}, {1133, 74, 39, 40, 14},
                {1067, 26, 61, 43, 8}, {1134, 74, 57, 40, 14}, {-1, -10, -10, 5, 5}});
  ExpectPlaces("TriluneOptions", 250,
               {{1065, 14, 7, 131, 26}, {1066, 13, 39, 56, 8}, {1133, 74, 36, 40, 14},
                {1067, 6, 56, 63, 8}, {1134, 74, 52, 40, 14}});
  for (int id : {283, 264})
    ExpectPlaces("TriluneOptions", id,
                 {{1066, 15, 42, 55, 8}, {1133, 74, 39, 40, 14}, {1067, 15, 61, 55, 8},
                  {1134, 74, 57, 40, 14}});
  // The PIN fields take digits only and hide them.
  auto pin = Dialog("TriluneOptions", 220);
  ASSERT_TRUE(pin.has_value());
  for (int id : {1133, 1134}) {
    // Item returns a null pointer for an unknown id, so this must stop the test before the style
    // is read.
    ASSERT_NE(pin->Item(id), nullptr);
    EXPECT_EQ(pin->Item(id)->style & 0x2020u, 0x2020u) << "ES_NUMBER | ES_PASSWORD on " << id;
  }
}

TEST(OptionsTemplates, NotificationPictureAndHiddenInputPanelControls) {
  // All eight templates of the notification family. The title must be the number 151, the bitmap
  // whose size the picture test below checks.
  for (int id : {143, 204, 240, 241, 272, 274, 254, 255}) {
    auto dialog = Dialog("TriluneOptions", id);
    ASSERT_TRUE(dialog.has_value());
    const DialogItem* picture = dialog->Item(1069);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->title.isOrdinal && picture->title.ordinal == 151) << id;
    EXPECT_EQ(picture->style & 0xF, 0xEu) << "a bitmap static in " << id;
  }
  // Two templates from each of the four families that hold the input panel control, not all of
  // them.
  for (int id : {138, 203, 210, 211, 218, 224, 220, 264}) {
    auto dialog = Dialog("TriluneOptions", id);
    ASSERT_TRUE(dialog.has_value());
    const DialogItem* sip = dialog->Item(-1);
    ASSERT_NE(sip, nullptr) << id;
    // 0x10000000 is WS_VISIBLE, which must be clear.
    EXPECT_EQ(sip->style & 0x10000000u, 0u) << "the input panel control is hidden in " << id;
  }
}

// Turns one menu level into comparable text: "-" for a separator, the bare text for a popup and
// "text=command" for a command. It does not go down into popups, so callers pass each level
// themselves.
std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& item : items)
    out.push_back(item.separator ? "-" : item.text + (item.isPopup ? "" : "=" + std::to_string(item.command)));
  return out;
}

// Writes an expected entry in the form Texts uses. A command of 0 stands for a separator here.
std::string Entry(const expected::MenuCommand& item) {
  return item.command ? item.text + ("=" + std::to_string(item.command)) : "-";
}

std::vector<std::string> Entries(const std::vector<expected::MenuCommand>& items) {
  std::vector<std::string> out;
  for (const expected::MenuCommand& item : items) out.push_back(Entry(item));
  return out;
}

TEST(OptionsMenus, ThePageMenuInEveryLanguageAndTheOneItemMenus) {
  for (const expected::PageMenu& page : expected::PageMenus()) {
    SCOPED_TRACE("menu " + std::to_string(page.id));
    const Resource* r = Find(Module("TriluneOptions"), kTypeMenu, uint16_t(page.id));
    ASSERT_NE(r, nullptr);
    auto menu = ParseMenu(r->data);
    // The bar holds a single popup, and everything else hangs below it.
    ASSERT_TRUE(menu && menu->size() == 1 && (*menu)[0].isPopup);
    EXPECT_EQ((*menu)[0].text, page.bar);
    const auto& top = (*menu)[0].popup;
    EXPECT_EQ(Texts(top), (std::vector<std::string>{"-", page.edit, page.setup, "-", Entry(page.help), Entry(page.about)}));
    // The comparison above does not stop the test when it fails, so the size is asserted before
    // the second and third entries are opened.
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(Texts(top[1].popup), Entries(page.editCommands));
    EXPECT_EQ(Texts(top[2].popup), Entries(page.setupCommands));
  }
  // Pairs of menu id and command. Each of these menus is one command whose text is a single blank.
  const std::vector<std::pair<int, int>> blank = {{149, 1038}, {212, 40051}, {148, 1014}, {174, 2},
                                                  {216, 40054}, {219, 40059}, {221, 1038}};
  for (auto [id, command] : blank) {
    const Resource* r = Find(Module("TriluneOptions"), kTypeMenu, uint16_t(id));
    ASSERT_NE(r, nullptr) << id;
    auto menu = ParseMenu(r->data);
    ASSERT_TRUE(menu.has_value()) << id;
    EXPECT_EQ(Texts(*menu), std::vector<std::string>{" =" + std::to_string(command)}) << id;
  }
}

// Width, height and bits per pixel of a bitmap resource.
std::vector<int> BitmapShape(const std::string& module, int id) {
  // Reads a BITMAPINFOHEADER directly. The last field read is the depth at 14 and 15, hence at
  // least 16 bytes. A missing or shorter resource gives an empty vector, which then fails the
  // comparison with three numbers.
  const Resource* r = Find(Module(module), kTypeBitmap, uint16_t(id));
  if (!r || r->data.size() < 16) return {};
  // Goes from the highest byte down, so the little-endian bytes 18 00 give 24.
  auto le = [&](size_t at, int bytes) {
    int v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | r->data[at + i];
    return v;
  };
  return {le(4, 4), le(8, 4), le(14, 2)};
}

TEST(ModulePictures, BitmapsHaveTheSizesTheirDrawingExpects) {
  struct Expected {
    const char* module;
    int id, width, height;
  };
  // Ids belong to their module: 215 is 40 x 20 in one and 16 x 16 in another. The depth is not
  // listed because each of them has to have 24 bits.
  const Expected bitmaps[] = {
      {"Trilune", 209, 190, 75}, {"Trilune", 213, 60, 20}, {"Trilune", 215, 40, 20},
      {"TrilunePopup", 134, 190, 210}, {"TriluneOptions", 151, 24, 24},
      {"TriluneOptions", 191, 16, 16}, {"TriluneOptions", 192, 16, 16},
      {"TriluneOptions", 193, 16, 16}, {"TriluneOptions", 194, 16, 16},
      {"TriluneOptions", 195, 16, 16}, {"TriluneOptions", 215, 16, 16}};
  for (const Expected& e : bitmaps)
    EXPECT_EQ(BitmapShape(e.module, e.id), (std::vector<int>{e.width, e.height, 24}))
        << e.module << " bitmap " << e.id;
}

TEST(ModulePictures, IconsAreSixteenPixelSixteenColourImages) {
  const std::vector<std::pair<std::string, std::vector<int>>> icons = {
      {"Trilune", {132, 196, 198, 211, 212}},
      {"TriluneTray", {132, 196, 219, 220, 221, 222, 223}}};
  for (const auto& [module, ids] : icons)
    for (int id : ids) {
      const Resource* group = Find(Module(module), kTypeGroupIcon, uint16_t(id));
      ASSERT_NE(group, nullptr) << module << " icon " << id;
      // A group has a header of 6 bytes and then 14 for each picture. This covers the reads below,
      // which go up to byte 19.
      ASSERT_GE(group->data.size(), 6u + 14u);
      // One directory entry: 16 x 16, 16 colours, 4 bits per pixel.
      EXPECT_EQ(group->data[4], 1);
      EXPECT_EQ(group->data[6], 16);
      EXPECT_EQ(group->data[7], 16);
      EXPECT_EQ(group->data[8], 16);
      EXPECT_EQ(group->data[12], 4);
      // The last two bytes of the directory entry, at 6 + 12 = 18, are the id of the picture's own
      // resource. A group whose picture is absent would pass all the checks above and still show
      // nothing.
      int image = group->data[18] | group->data[19] << 8;
      EXPECT_NE(Find(Module(module), kTypeIcon, uint16_t(image)), nullptr) << module << " icon " << id;
    }
}

TEST(PluginResources, QuickSwitchChooserOptionsDialogAndClassName) {
  auto chooser = Dialog("Trilune", 197);
  ASSERT_TRUE(chooser.has_value());
  EXPECT_EQ(chooser->style, 0x10000840u);  // visible, centred, font given; no caption, no border
  EXPECT_EQ(chooser->caption, "");
  EXPECT_EQ((std::vector<int>{chooser->cx, chooser->cy, chooser->pointSize}), (std::vector<int>{127, 46, 8}));
  EXPECT_EQ(chooser->face, "Tahoma");
  const std::vector<std::pair<int, std::string>> buttons = {
      {1059, "10 min"}, {1060, "15 min"}, {1061, "30 min"}, {1058, "1 hr"}};
  // Goes with the buttons by position. The step of 26 and the width of 23 leave 3 units between
  // neighbours.
  const int xs[] = {14, 40, 66, 92};
  for (size_t n = 0; n < buttons.size(); ++n) {
    const DialogItem* b = chooser->Item(buttons[n].first);
    ASSERT_NE(b, nullptr) << buttons[n].first;
    EXPECT_EQ(b->title.text, buttons[n].second);
    EXPECT_EQ((std::vector<int>{b->x, b->y, b->cx, b->cy}), (std::vector<int>{xs[n], 26, 23, 10}));
  }
  // Asserted before the first item is taken; five are the four buttons and the panel.
  ASSERT_EQ(chooser->items.size(), 5u);
  // The panel has to be the first item and fill the whole dialog. Its title is bitmap 209, which
  // the picture test expects at 190 x 75 pixels, so the dialog's size and the picture have to
  // change together.
  const DialogItem& panel = chooser->items[0];
  EXPECT_TRUE(panel.title.isOrdinal && panel.title.ordinal == 209);
  EXPECT_EQ((std::vector<int>{panel.x, panel.y, panel.cx, panel.cy}), (std::vector<int>{0, 0, 127, 46}));
  for (const std::string& problem : GeometryProblems(*chooser, Screen{240, 320, 96, false}))
    ADD_FAILURE() << "chooser: " << problem;

  auto options = Dialog("Trilune", 500);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ((std::vector<int>{options->cx, options->cy, options->pointSize}), (std::vector<int>{140, 125, 8}));
  EXPECT_EQ(options->caption, "Trilune-Pro");
  EXPECT_EQ(options->face, "System");
  EXPECT_TRUE(options->items.empty());

  EXPECT_EQ(FindString(Module("Trilune"), 2003), std::optional<std::string>("Trilune-Pro"));
}

TEST(PopupResources, OneTemplatePerLanguageWithItsTextsAndPlaces) {
  struct Language {
    // The longer words of the other languages get a button of 30 units that starts 3 further left.
    // It ends at 121 instead of 120, still inside the width of 127.
    int id;
    int buttonX, buttonWidth;
  };
  // In the order of the expected texts' languages.
  const Language languages[kLanguages] = {{131, 94, 26}, {211, 91, 30}, {214, 91, 30}, {215, 91, 30}};
  // The texts of all four templates are filed under the English one, 131. An unknown label gives a
  // message as its text, so the comparison fails and shows the reason instead of reading a null
  // pointer.
  auto text = [](int id, int language) {
    const expected::Label* label = expected::FindLabel("TrilunePopup", 131, id);
    return label ? std::string(label->portrait[language]) : "(no expected text for " + std::to_string(id) + ")";
  };
  for (int language = 0; language < kLanguages; ++language) {
    const Language& l = languages[language];
    SCOPED_TRACE("popup template " + std::to_string(l.id));
    auto popup = Dialog("TrilunePopup", l.id);
    ASSERT_TRUE(popup.has_value());
    // The chooser's style with WS_POPUP, 0x80000000, added.
    EXPECT_EQ(popup->style, 0x90000840u);
    EXPECT_EQ(popup->caption, "");
    EXPECT_EQ((std::vector<int>{popup->cx, popup->cy, popup->pointSize}), (std::vector<int>{127, 129, 8}));
    EXPECT_EQ(popup->face, "Tahoma");
    // Five slots, four buttons and the status line, each of them looked up below, so the count
    // leaves no room for an unknown control.
    EXPECT_EQ(popup->items.size(), 10u);
    for (int k = 0; k < 5; ++k) {
      const DialogItem* slot = popup->Item(1008 + k);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->title.text, text(1008 + k, language));
      // Slots are 15 high and 17 apart, at 32, 49, 66, 83 and 100.
      EXPECT_EQ((std::vector<int>{slot->x, slot->y, slot->cx, slot->cy}), (std::vector<int>{35, 32 + 17 * k, 48, 15}));
      EXPECT_EQ(slot->style & 0x100Fu, 0x1009u) << "push-like automatic radio button";
    }
    // From top to bottom: the position in this list gives the height, 33, 55, 77 and 99.
    const int buttons[] = {2, 1017, 1016, 1015};  // Cancel, Sync, Setup, About
    for (size_t n = 0; n < std::size(buttons); ++n) {
      const DialogItem* b = popup->Item(buttons[n]);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->title.text, text(buttons[n], language));
      EXPECT_EQ((std::vector<int>{b->x, b->y, b->cx, b->cy}),
                (std::vector<int>{l.buttonX, 33 + 22 * int(n), l.buttonWidth, 15}));
    }
    const DialogItem* status = popup->Item(1036);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->title.text, text(1036, language));
    EXPECT_EQ((std::vector<int>{status->x, status->y, status->cx, status->cy}), (std::vector<int>{11, 9, 106, 8}));
    // Both orientations at both resolutions, since a popup has only one template per language. No
    // painted areas are passed here.
    for (auto [w, h, dpi] : {std::tuple{240, 320, 96}, {320, 240, 96}, {480, 640, 192}, {640, 480, 192}})
      for (const std::string& problem : GeometryProblems(*popup, Screen{w, h, dpi, false}))
        ADD_FAILURE() << w << "x" << h << " at " << dpi << " dpi: " << problem;
  }
}

}  // namespace
