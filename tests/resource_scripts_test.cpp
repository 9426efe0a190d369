// The compiled resources of every deliverable: each dialog template exists in
// every language and orientation with its controls, texts, header and size;
// every layout fits the screens it is shown on; menus, pictures and strings
// are where the programs look for them.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dialog_geometry.h"
#include "res_file.h"

using namespace restest;

namespace {

constexpr int kLanguages = 4;  // English, German, Italian, Swedish
const char* const kLanguageNames[kLanguages] = {"English", "German", "Italian", "Swedish"};

std::vector<Resource> LoadModule(const std::string& name) {
  auto all = ReadResFile(std::string(TRILUNE_BIN_DIR) + "/" + name + ".res");
  EXPECT_TRUE(all.has_value()) << name << ".res cannot be read";
  return all.value_or(std::vector<Resource>{});
}

const std::vector<Resource>& Module(const std::string& name) {
  static std::map<std::string, std::vector<Resource>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, LoadModule(name)).first;
  return it->second;
}

std::optional<DialogTemplate> Dialog(const std::string& module, int id) {
  const Resource* r = Find(Module(module), kTypeDialog, uint16_t(id));
  if (!r) return std::nullopt;
  return ParseDialog(r->data);
}

// A control of a dialog family: its class (an atom, or a name when atom is 0),
// per language the text its templates carry (nullptr leaves the text
// unchecked), and the style bits under styleMask that its kind fixes.
struct Control {
  int id;
  uint16_t atom;
  const char* className;
  const char* text[kLanguages];
  uint32_t styleMask = 0, styleValue = 0;
};
// Kinds by style: drop-down lists sorted or not, or with an edit field;
// check boxes, group boxes, push-like radio buttons and check boxes; text
// alignment of statics; pictures.
#define SORTED_LIST 0x103, 0x103
#define UNSORTED_LIST 0x103, 0x003
#define SORTED_EDIT_LIST 0x103, 0x102
#define CHECK_BOX 0x100F, 0x0003
#define PUSH_LIKE_CHECK 0x100F, 0x1003
#define PUSH_LIKE_RADIO 0x100F, 0x1009
#define GROUP_BOX 0xF, 0x7
#define LEFT 0xF, 0x0
#define CENTRED 0xF, 0x1
#define RIGHT 0xF, 0x2
#define BITMAP 0xF, 0xE
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kCombo = 0x85;
#define SAME(t) {t, t, t, t}
#define NO_TEXT {nullptr, nullptr, nullptr, nullptr}

// Texts of the landscape templates where they differ from portrait.
struct LandscapeText {
  int id;
  const char* text[kLanguages];
};

struct Family {
  const char* name;
  int portrait[kLanguages];
  int landscape[kLanguages];  // zeros: one template serves both orientations
  int width, height, landscapeWidth, landscapeHeight;
  std::vector<Control> controls;
  std::vector<LandscapeText> landscapeTexts;
};

const char* kSipPref = "SIPPREF";
const Control kSipPrefControl{-1, 0, kSipPref, NO_TEXT};

std::vector<Control> AutoSwitchControls() {
  std::vector<Control> controls{kSipPrefControl};
  static const char* const kDays[7][kLanguages] = {
      {"M", "M", "M", "M"}, {"T", "D", "T", "T"}, {"W", "M", "W", "W"}, {"T", "D", "T", "T"},
      {"F", "F", "F", "F"}, {"S", "S", "S", "S"}, {"S", "S", "S", "S"}};
  for (int k = 1; k <= 3; ++k) {
    int enable = 1091 + k;
    controls.push_back({enable, kButton, nullptr, {"Enable", "Aktiv", "Attiva", "Aktivera"}, CHECK_BOX});
    for (int day = 0; day < 7; ++day)
      controls.push_back({enable + 3 * (day + 1), kButton, nullptr,
                          {kDays[day][0], kDays[day][1], kDays[day][2], kDays[day][3]},
                          PUSH_LIKE_CHECK});
    controls.push_back({enable + 33, 0, "SysDateTimePick32", NO_TEXT, 0xF, 0x9});  // time format, up-down
    controls.push_back({1121 + k, kCombo, nullptr, NO_TEXT, SORTED_LIST});
  }
  return controls;
}

const std::vector<Family>& OptionsFamilies() {
  static const std::vector<Family> families = {
      {"profile setup page", {135, 242, 275, 256}, {202, 243, 276, 257}, 164, 169, 263, 114,
       {{1065, kButton, nullptr, {"Profile Setup", "Profil Einstellungen", "Impostazioni profilo", "Profilinställning"}, GROUP_BOX},
        {1066, kStatic, nullptr, {"Alert:", "Alarm:", "Avviso:", "Larma:"}, RIGHT},
        {1068, kStatic, nullptr, {"Ring Tone:", "Rufton:", "Suono squillo:", "Rington:"}, RIGHT},
        {1069, kButton, nullptr, {"Volume    Lo           Hi", "Lautstärke Min  Max", "Volume    Basso Alto", "Volym      Låg     Hög"}, GROUP_BOX},
        {1070, kStatic, nullptr, {"System", "System", "Sistema", "System"}},
        {1071, kStatic, nullptr, {"Ringer", "Rufton", "Squillo", "Ring"}},
        {1072, kStatic, nullptr, {"In Call", "Telefonat", "Chiamata", "Samtal"}},
        {1028, kButton, nullptr, SAME("Bluetooth"), GROUP_BOX},
        {1009, kButton, nullptr, {"Headset On", "Kopfhörer an", "Con auricolare", "Headset På"}, CHECK_BOX},
        {1067, kStatic, nullptr, {"Flight Mode:", "Flugmodus:", "Modalità Aereo:", "Flygplansläge:"}, RIGHT},
        {1026, kButton, nullptr, {"Trigger on", "Aktivieren bei", "Attiva quando", "Aktivera vid"}, GROUP_BOX},
        {1007, kButton, nullptr, {"Busy", "Belegt", "Occupato", "Upptagen"}, CHECK_BOX},
        {1008, kButton, nullptr, {"Meeting", "Besprechung", "Riunione", "Möte"}, CHECK_BOX},
        {1021, kCombo, nullptr, NO_TEXT, SORTED_LIST}, {1022, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1023, kCombo, nullptr, NO_TEXT, SORTED_LIST}, {1034, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1056, kCombo, nullptr, NO_TEXT, UNSORTED_LIST}, {1079, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1027, 0, "msctls_trackbar32", NO_TEXT}, {1025, 0, "msctls_trackbar32", NO_TEXT},
        {2, 0, "msctls_trackbar32", NO_TEXT}, {1041, kEdit, nullptr, NO_TEXT}},
       {{1069, {"Volume", "Lautstärke", "Volume", "Volym"}},
        {1070, {"Ringer", "Rufton", "Squillo", "Ring"}},
        {1071, {"System", "System", "Sistema", "System"}}}},
      {"rename", {138, 238, 271, 252}, {203, 239, 273, 253}, 158, 169, 257, 83,
       {{1065, kStatic, nullptr,
         {"If using Text Button Selection mode limit names to 6 characters to fit on screen",
          "Bei Auswahl der Text-Tasten sind die Namen auf 6 Zeichen begrenzt.",
          "Utilizzando la modalità Pulsanti Solo Testo limitare i nomi a 6 caratteri perchè stiano nello schermo.",
          "Vid användning av textknappar, begränsa namn till 6 bokstäver för att få plats på skärmen."}, CENTRED},
        {1066, kStatic, nullptr, {"Current:", "Aktuell:", "Attuale:", "Nuvarande:"}, RIGHT},
        {1036, kStatic, nullptr, SAME(""), LEFT},
        {1067, kStatic, nullptr, {"Change to:", "Ändern in:", "Cambia in:", "Ändra till:"}, RIGHT},
        {1035, kEdit, nullptr, NO_TEXT}, kSipPrefControl},
       {}},
      {"notification setup", {143, 240, 272, 254}, {204, 241, 274, 255}, 162, 169, 221, 126,
       {{1070, kStatic, nullptr, {"Profile:", "Profile:", "Profilo:", "Profil:"}, RIGHT},
        {1036, kStatic, nullptr, SAME(""), LEFT},
        {1066, kStatic, nullptr, {"1. Select an event", "1. Ereignis auswählen", "1. Selezionare un evento", "1. Välj en händelse"}},
        {1042, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1068, kStatic, nullptr, {"2. Select how to be notified", "2. Art der Benachrichtigung auswählen", "2. Selezionare tipo di avviso", "2. Välj hur du vill bli meddelad"}},
        {1043, kButton, nullptr, {"Play sound", "Ton abspielen", "Riproduci suono", "Spela ljud"}, CHECK_BOX},
        {1082, kButton, nullptr, {"Repeat", "Wiederholen", "Ripeti", "Repetera"}, CHECK_BOX},
        {1063, kCombo, nullptr, NO_TEXT, SORTED_LIST},
        {1064, kButton, nullptr, SAME(">")},
        {1065, kButton, nullptr, SAME("X")},
        {1044, kButton, nullptr, {"Display message on the screen", "Nachricht auf dem Bildschirm anzeigen", "Mostra messaggio sullo schermo", "Visa meddelande på skärmen"}, CHECK_BOX},
        {1045, kButton, nullptr, {"Flash light", "Blinken", "Led lampeggiante", "Blinka"}, CHECK_BOX},
        {1046, kButton, nullptr, {"Vibrate", "Vibrieren", "Vibrazione", "Vibrera"}, CHECK_BOX},
        {1069, kStatic, nullptr, NO_TEXT, BITMAP},
        {1067, kButton, nullptr, SAME(""), GROUP_BOX}},
       {{1044, {"Display message", nullptr, nullptr, "Visa meddelande"}},
        {1070, {nullptr, "Profile", "Profilo", "Profil"}}}},
      {"selection options", {170, 248, 281, 262}, {213, 249, 282, 263}, 164, 169, 232, 114,
       {{1065, kStatic, nullptr, {"Selection Mode", "Auswahlmodus", "Modalità Selezione:", "Valläge:"}},
        {1042, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1066, kStatic, nullptr, {"Available Button Skins", "Verfügbare Tastenmuster", "Interfacce disponibili:", "Tillgängliga knapputseenden:"}},
        {40029, kCombo, nullptr, NO_TEXT, SORTED_LIST},
        {1067, kStatic, nullptr, {"Preview", "Vorschau", "Anteprima", "Förhandsvisa"}},
        {1086, kCombo, nullptr, NO_TEXT, UNSORTED_LIST},
        {1132, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO}, {1140, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO},
        {1141, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO}, {1142, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO},
        {1143, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO}, {1144, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO},
        {1145, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO}, {1146, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO},
        {1147, kButton, nullptr, SAME(""), PUSH_LIKE_RADIO},
        {1139, kButton, nullptr, SAME("Popup One Click Select"), CHECK_BOX}},
       {{1065, {nullptr, nullptr, nullptr, "Valläge"}},
        {1066, {nullptr, nullptr, nullptr, "Tillgängliga knapputseenden"}},
        {1067, {"Button Preview", nullptr, nullptr, nullptr}}}},
      {"ringtone location", {210, 244, 277, 258}, {211, 245, 278, 259}, 158, 169, 216, 83,
       {{1065, kStatic, nullptr, {"Select the location for your custom ringtones.", "Speicherort für eigene Ruftöne wählen.", "Selezionare cartella contenente le suonerie.", "Välj sökväg till dina personliga ringsignaler."}, CENTRED},
        {1066, kStatic, nullptr, {"Current:", "Aktuell:", "Attuale:", "Nuvarande:"}, RIGHT},
        {1074, kStatic, nullptr, SAME(""), LEFT},
        {1067, kStatic, nullptr, {"Change to:", "Ändern in:", "Cambia in:", "Ändra till:"}, RIGHT},
        {1076, kCombo, nullptr, NO_TEXT, UNSORTED_LIST}, {1077, kEdit, nullptr, NO_TEXT}, kSipPrefControl},
       {{1065, {nullptr, "Speicherort für eigene Ruftöne wählen:", nullptr, nullptr}}}},
      {"selection order", {214, 246, 279, 260}, {217, 247, 280, 261}, 164, 169, 161, 111,
       {{1065, kStatic, nullptr, {"Select profiles to use and their order...", "Aktive Profile und ihre Reihenfolge wählen...", "Selezionare i profili da usare e l'ordine...", "Välj profiler och deras ordning..."}},
        {1087, kCombo, nullptr, NO_TEXT, SORTED_EDIT_LIST}, {1088, kCombo, nullptr, NO_TEXT, SORTED_EDIT_LIST},
        {1089, kCombo, nullptr, NO_TEXT, SORTED_EDIT_LIST}, {1090, kCombo, nullptr, NO_TEXT, SORTED_EDIT_LIST},
        {1091, kCombo, nullptr, NO_TEXT, SORTED_EDIT_LIST}},
       {}},
      {"auto-switch template", {218, 224, 270, 251}, {0, 0, 0, 0}, 164, 169, 164, 169,
       AutoSwitchControls(), {}},
      {"SIM PIN", {220, 250, 283, 264}, {0, 0, 0, 0}, 158, 169, 158, 169,
       {{1065, kStatic, nullptr,
         {"Turning OFF Flight Mode requires your SIM PIN Number if using a PIN to secure your SIM Card ",
          "Abschaltung des Flugmodus erfordert die PIN-Nummer der SIM-Karte, wenn die Karte per PIN geschützt ist.",
          "Per disabilitare la Modalità Aereo bisogna inserire il PIN della SIM, se questa impostazione è attiva.",
          "Om du använder PIN-kod för att säkra ditt SIM-kort kräver avstängning av \"flygplansläge\" att denna matas in."}, CENTRED},
        {1066, kStatic, nullptr, {"Enter PIN:", "PIN eingeben:", "Inserire PIN:", "Mata in PIN:"}, RIGHT},
        {1067, kStatic, nullptr, {"ReEnter PIN:", "PIN wiederholen:", "Re-inserire PIN:", "Upprepa PIN:"}, RIGHT},
        {1133, kEdit, nullptr, NO_TEXT}, {1134, kEdit, nullptr, NO_TEXT}, kSipPrefControl},
       {}},
  };
  return families;
}

std::string ClassOf(const DialogItem& item) {
  if (item.windowClass.isOrdinal) return "atom " + std::to_string(item.windowClass.ordinal);
  std::string name = item.windowClass.text;
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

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
  ASSERT_TRUE(dialog.has_value()) << "missing or not a plain dialog template";
  EXPECT_EQ(dialog->style, 0x00C800C0u);
  EXPECT_EQ(dialog->caption, "Trilune-Pro");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->face, "Tahoma");
  EXPECT_EQ(dialog->cx, landscape ? family.landscapeWidth : family.width);
  EXPECT_EQ(dialog->cy, landscape ? family.landscapeHeight : family.height);

  std::multiset<int> expectedIds, actualIds;
  for (const Control& c : family.controls) expectedIds.insert(c.id);
  for (const DialogItem& item : dialog->items) actualIds.insert(item.id);
  EXPECT_EQ(actualIds, expectedIds) << "the template must hold exactly the family's controls";

  for (const Control& c : family.controls) {
    const DialogItem* item = dialog->Item(c.id);
    if (!item) continue;
    EXPECT_EQ(ClassOf(*item), ExpectedClass(c)) << "control " << c.id;
    EXPECT_EQ(item->style & c.styleMask, c.styleValue) << "style of control " << c.id;
    const char* text = c.text[language];
    if (landscape)
      for (const LandscapeText& l : family.landscapeTexts)
        if (l.id == c.id && l.text[language]) text = l.text[language];
    if (!text) continue;
    EXPECT_FALSE(item->title.isOrdinal) << "control " << c.id;
    EXPECT_EQ(item->title.text, text) << "control " << c.id;
  }
}

TEST(OptionsTemplates, EveryLanguageAndOrientationHoldsTheControlsAndTextsOfItsDialog) {
  for (const Family& family : OptionsFamilies())
    for (int language = 0; language < kLanguages; ++language) {
      CheckTemplate(family, family.portrait[language], language, false);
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
    const int portraitRows[5] = {25, 67, 109, 151, 193}, landscapeRows[5] = {25, 52, 79, 106, 133};
    for (int k = 0; k < 5; ++k) {
      int top = landscape ? landscapeRows[k] : portraitRows[k];
      areas.push_back({10, top, 50, top + (landscape ? 25 : 40), "a slot picture"});
    }
  }
  return areas;
}

TEST(OptionsTemplates, LayoutsFitTheirScreensWithoutOverlapsAtBothResolutions) {
  for (const Family& family : OptionsFamilies())
    for (int language = 0; language < kLanguages; ++language)
      for (bool landscape : {false, true})
        for (int dpi : {96, 192}) {
          int id = landscape && family.landscape[language] ? family.landscape[language]
                                                           : family.portrait[language];
          auto dialog = Dialog("TriluneOptions", id);
          ASSERT_TRUE(dialog.has_value()) << id;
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
  auto besides = [](const DialogTemplate& d, int label, int trackbar) {
    const DialogItem *l = d.Item(label), *t = d.Item(trackbar);
    return l && t && l->x + l->cx <= t->x && l->y < t->y + t->cy && t->y < l->y + l->cy;
  };
  for (int language = 0; language < kLanguages; ++language) {
    const Family& page = OptionsFamilies()[0];
    auto portrait = Dialog("TriluneOptions", page.portrait[language]);
    auto landscape = Dialog("TriluneOptions", page.landscape[language]);
    ASSERT_TRUE(portrait && landscape);
    EXPECT_TRUE(besides(*portrait, 1070, 1027) && besides(*portrait, 1071, 1025)) << language;
    EXPECT_TRUE(besides(*landscape, 1070, 1025) && besides(*landscape, 1071, 1027)) << language;
    EXPECT_TRUE(besides(*portrait, 1072, 2) && besides(*landscape, 1072, 2)) << language;
  }
}

// Positions that the programs' painting code or the product's own look fix.
struct FixedPlace {
  int id;
  int x, y, cx, cy;
};

void ExpectPlaces(const std::string& module, int templateId, const std::vector<FixedPlace>& places) {
  auto dialog = Dialog(module, templateId);
  ASSERT_TRUE(dialog.has_value()) << templateId;
  for (const FixedPlace& p : places) {
    const DialogItem* item = dialog->Item(p.id);
    ASSERT_NE(item, nullptr) << templateId << " control " << p.id;
    EXPECT_EQ((std::vector<int>{item->x, item->y, item->cx, item->cy}),
              (std::vector<int>{p.x, p.y, p.cx, p.cy}))
        << "template " << templateId << " control " << p.id;
  }
}

TEST(OptionsTemplates, SelectionOrderAndSimPinControlsSitWhereTheirPaintingAndLookExpect) {
  for (int id : {214, 246, 279, 260})
    ExpectPlaces("TriluneOptions", id,
                 {{1065, 2, 3, 156, 8}, {1087, 53, 16, 99, 148}, {1088, 53, 42, 99, 122},
                  {1089, 53, 68, 99, 96}, {1090, 53, 94, 99, 88}, {1091, 53, 120, 99, 63}});
  for (int id : {217, 247, 280, 261})
    ExpectPlaces("TriluneOptions", id,
                 {{1065, 2, 3, 153, 8}, {1087, 53, 16, 99, 90}, {1088, 53, 33, 99, 73},
                  {1089, 53, 50, 99, 56}, {1090, 53, 67, 99, 52}, {1091, 53, 84, 99, 41}});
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
    ASSERT_NE(pin->Item(id), nullptr);
    EXPECT_EQ(pin->Item(id)->style & 0x2020u, 0x2020u) << "ES_NUMBER | ES_PASSWORD on " << id;
  }
}

TEST(OptionsTemplates, NotificationPictureAndHiddenInputPanelControls) {
  for (int id : {143, 204, 240, 241, 272, 274, 254, 255}) {
    auto dialog = Dialog("TriluneOptions", id);
    ASSERT_TRUE(dialog.has_value());
    const DialogItem* picture = dialog->Item(1069);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->title.isOrdinal && picture->title.ordinal == 151) << id;
    EXPECT_EQ(picture->style & 0xF, 0xEu) << "a bitmap static in " << id;
  }
  for (int id : {138, 203, 210, 211, 218, 224, 220, 264}) {
    auto dialog = Dialog("TriluneOptions", id);
    ASSERT_TRUE(dialog.has_value());
    const DialogItem* sip = dialog->Item(-1);
    ASSERT_NE(sip, nullptr) << id;
    EXPECT_EQ(sip->style & 0x10000000u, 0u) << "the input panel control is hidden in " << id;
  }
}

std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& item : items)
    out.push_back(item.separator ? "-" : item.text + (item.isPopup ? "" : "=" + std::to_string(item.command)));
  return out;
}

TEST(OptionsMenus, ThePageMenuInEveryLanguageAndTheOneItemMenus) {
  struct PageMenu {
    int id;
    std::vector<std::string> top, edit, setup;
  };
  const std::vector<PageMenu> menus = {
      {147, {"-", "Edit", "Setup", "-", "Help=40043", "About=1015"},
       {"New Profile=40057", "Delete Profile=40058", "Change Name=1037"},
       {"Setup Notifications=1035", "Selection Options=40029", "Selection Order=40064",
        "Ringtone Location=1076", "Auto Switch Template=40062", "-", "Enter SIM PIN=40063"}},
      {265, {"-", "Ändern", "Einstellungen", "-", "Hilfe=40043", "Über=1015"},
       {"Neues Profil=40057", "Profil löschen=40058", "Name ändern=1037"},
       {"Benachrichtigungs-Einstellungen=1035", "Auswahl Optionen=40029", "Auswahlmodus=40064",
        "Speicherort Ruftöne=1076", "Automatische Profilumschaltung=40062", "-", "PIN eingeben=40063"}},
      {268, {"-", "Modifica", "Impostazioni", "-", "Aiuto=40043", "Informazioni=1015"},
       {"Nuovo Profilo=40057", "Cancella Profilo=40058", "Rinomina=1037"},
       {"Impostazioni Notifiche=1035", "Modaltà attivazione=40029", "Ordine Selezione=40064",
        "Cartella Suonerie=1076", "Pianificazione Profili=40062", "-", "Inserire PIN=40063"}},
      {266, {"-", "Redigera", "Inställningar", "-", "Hjälp=40043", "Om=1015"},
       {"Ny Profil=40057", "Ta bort Profil=40058", "Ändra namn=1037"},
       {"Meddelandeinställningar=1035", "Valmöjligheter=40029", "Välj ordning=40064",
        "Plats för ringsignaler=1076", "Automatbytesmallar=40062", "-", "Mata in PIN=40063"}},
  };
  const char* const topTexts[] = {"Advanced", "Mehr...", "Avanzate", "Avancerat"};
  for (size_t n = 0; n < menus.size(); ++n) {
    SCOPED_TRACE("menu " + std::to_string(menus[n].id));
    const Resource* r = Find(Module("TriluneOptions"), kTypeMenu, uint16_t(menus[n].id));
    ASSERT_NE(r, nullptr);
    auto menu = ParseMenu(r->data);
    ASSERT_TRUE(menu && menu->size() == 1 && (*menu)[0].isPopup);
    EXPECT_EQ((*menu)[0].text, topTexts[n]);
    const auto& top = (*menu)[0].popup;
    EXPECT_EQ(Texts(top), menus[n].top);
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(Texts(top[1].popup), menus[n].edit);
    EXPECT_EQ(Texts(top[2].popup), menus[n].setup);
  }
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
  const Resource* r = Find(Module(module), kTypeBitmap, uint16_t(id));
  if (!r || r->data.size() < 16) return {};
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
      ASSERT_GE(group->data.size(), 6u + 14u);
      // One directory entry: 16 x 16, 16 colours, 4 bits per pixel.
      EXPECT_EQ(group->data[4], 1);
      EXPECT_EQ(group->data[6], 16);
      EXPECT_EQ(group->data[7], 16);
      EXPECT_EQ(group->data[8], 16);
      EXPECT_EQ(group->data[12], 4);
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
  const int xs[] = {14, 40, 66, 92};
  for (size_t n = 0; n < buttons.size(); ++n) {
    const DialogItem* b = chooser->Item(buttons[n].first);
    ASSERT_NE(b, nullptr) << buttons[n].first;
    EXPECT_EQ(b->title.text, buttons[n].second);
    EXPECT_EQ((std::vector<int>{b->x, b->y, b->cx, b->cy}), (std::vector<int>{xs[n], 26, 23, 10}));
  }
  ASSERT_EQ(chooser->items.size(), 5u);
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
    int id;
    int buttonX, buttonWidth;
    const char *cancel, *sync, *setup, *about;
  };
  const Language languages[] = {{131, 94, 26, "Cancel", "Sync", "Setup", "About"},
                                {211, 91, 30, "Löschen", "Sync", "Wahlen", "Über"},
                                {214, 91, 30, "Annulla", "Sincro", "Opzioni", "Info"},
                                {215, 91, 30, "Avbryt", "Synk", "Inst.", "Om"}};
  const char* const slotTexts[] = {"Silent", "Soft", "Normal", "Loud", "Meeting"};
  for (const Language& l : languages) {
    SCOPED_TRACE("popup template " + std::to_string(l.id));
    auto popup = Dialog("TrilunePopup", l.id);
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->style, 0x90000840u);
    EXPECT_EQ(popup->caption, "");
    EXPECT_EQ((std::vector<int>{popup->cx, popup->cy, popup->pointSize}), (std::vector<int>{127, 129, 8}));
    EXPECT_EQ(popup->face, "Tahoma");
    EXPECT_EQ(popup->items.size(), 10u);
    for (int k = 0; k < 5; ++k) {
      const DialogItem* slot = popup->Item(1008 + k);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->title.text, slotTexts[k]);
      EXPECT_EQ((std::vector<int>{slot->x, slot->y, slot->cx, slot->cy}), (std::vector<int>{35, 32 + 17 * k, 48, 15}));
      EXPECT_EQ(slot->style & 0x100Fu, 0x1009u) << "push-like automatic radio button";
    }
    const std::vector<std::pair<int, const char*>> buttons = {
        {2, l.cancel}, {1017, l.sync}, {1016, l.setup}, {1015, l.about}};
    for (size_t n = 0; n < buttons.size(); ++n) {
      const DialogItem* b = popup->Item(buttons[n].first);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->title.text, buttons[n].second);
      EXPECT_EQ((std::vector<int>{b->x, b->y, b->cx, b->cy}),
                (std::vector<int>{l.buttonX, 33 + 22 * int(n), l.buttonWidth, 15}));
    }
    const DialogItem* status = popup->Item(1036);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->title.text, "Static");
    EXPECT_EQ((std::vector<int>{status->x, status->y, status->cx, status->cy}), (std::vector<int>{11, 9, 106, 8}));
    for (auto [w, h, dpi] : {std::tuple{240, 320, 96}, {320, 240, 96}, {480, 640, 192}, {640, 480, 192}})
      for (const std::string& problem : GeometryProblems(*popup, Screen{w, h, dpi, false}))
        ADD_FAILURE() << w << "x" << h << " at " << dpi << " dpi: " << problem;
  }
}

}  // namespace
