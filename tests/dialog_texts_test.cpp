// The texts of every localised dialog as each language and orientation
// shows it: created from the English portrait template and re-laid out, as
// the programs do. Runs on the deliverables' compiled resources
// (bin/TriluneOptions.res, bin/TrilunePopup.res).
#include <gtest/gtest.h>

#include <functional>

#include "device/resources/module_resources.h"
#include "device/resources/resource_formats.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/dialog_render.h"
#include "options/dialog_templates.h"
#include "platform/dialog_template.h"

using namespace platform;

namespace {

struct Texts {
    const char16_t* english;
    const char16_t* german;
    const char16_t* italian;
    const char16_t* swedish;
    const char16_t* In(int language) const {
        return language == 7 ? german : language == 16 ? italian : language == 29 ? swedish : english;
    }
};

struct Label {
    const char* program;
    WORD dialog;  // English portrait template
    int id;
    Texts portrait;
    Texts landscape;  // null entries: as in portrait
};

constexpr Texts kSame{nullptr, nullptr, nullptr, nullptr};

const Label kLabels[] = {
    // Profile setup page.
    {"TriluneOptions", 135, 1065, {u"Profile Setup", u"Profil Einstellungen", u"Impostazioni profilo", u"Profilinställning"}, kSame},
    {"TriluneOptions", 135, 1066, {u"Alert:", u"Alarm:", u"Avviso:", u"Larma:"}, kSame},
    {"TriluneOptions", 135, 1068, {u"Ring Tone:", u"Rufton:", u"Suono squillo:", u"Rington:"}, kSame},
    {"TriluneOptions", 135, 1069, {u"Volume    Lo           Hi", u"Lautstärke Min  Max", u"Volume    Basso Alto", u"Volym      Låg     Hög"},
     {u"Volume", u"Lautstärke", u"Volume", u"Volym"}},
    {"TriluneOptions", 135, 1070, {u"System", u"System", u"Sistema", u"System"}, {u"Ringer", u"Rufton", u"Squillo", u"Ring"}},
    {"TriluneOptions", 135, 1071, {u"Ringer", u"Rufton", u"Squillo", u"Ring"}, {u"System", u"System", u"Sistema", u"System"}},
    {"TriluneOptions", 135, 1072, {u"In Call", u"Telefonat", u"Chiamata", u"Samtal"}, kSame},
    {"TriluneOptions", 135, 1028, {u"Bluetooth", u"Bluetooth", u"Bluetooth", u"Bluetooth"}, kSame},
    {"TriluneOptions", 135, 1009, {u"Headset On", u"Kopfhörer an", u"Con auricolare", u"Headset På"}, kSame},
    {"TriluneOptions", 135, 1067, {u"Flight Mode:", u"Flugmodus:", u"Modalità Aereo:", u"Flygplansläge:"}, kSame},
    {"TriluneOptions", 135, 1026, {u"Trigger on", u"Aktivieren bei", u"Attiva quando", u"Aktivera vid"}, kSame},
    {"TriluneOptions", 135, 1007, {u"Busy", u"Belegt", u"Occupato", u"Upptagen"}, kSame},
    {"TriluneOptions", 135, 1008, {u"Meeting", u"Besprechung", u"Riunione", u"Möte"}, kSame},
    // Rename.
    {"TriluneOptions", 138, 1065,
     {u"If using Text Button Selection mode limit names to 6 characters to fit on screen",
      u"Bei Auswahl der Text-Tasten sind die Namen auf 6 Zeichen begrenzt.",
      u"Utilizzando la modalità Pulsanti Solo Testo limitare i nomi a 6 caratteri perchè stiano nello schermo.",
      u"Vid användning av textknappar, begränsa namn till 6 bokstäver för att få plats på skärmen."},
     kSame},
    {"TriluneOptions", 138, 1066, {u"Current:", u"Aktuell:", u"Attuale:", u"Nuvarande:"}, kSame},
    {"TriluneOptions", 138, 1067, {u"Change to:", u"Ändern in:", u"Cambia in:", u"Ändra till:"}, kSame},
    // Ringtone location.
    {"TriluneOptions", 210, 1065,
     {u"Select the location for your custom ringtones.", u"Speicherort für eigene Ruftöne wählen.",
      u"Selezionare cartella contenente le suonerie.", u"Välj sökväg till dina personliga ringsignaler."},
     {nullptr, u"Speicherort für eigene Ruftöne wählen:", nullptr, nullptr}},
    {"TriluneOptions", 210, 1066, {u"Current:", u"Aktuell:", u"Attuale:", u"Nuvarande:"}, kSame},
    {"TriluneOptions", 210, 1067, {u"Change to:", u"Ändern in:", u"Cambia in:", u"Ändra till:"}, kSame},
    // Notification setup.
    {"TriluneOptions", 143, 1070, {u"Profile:", u"Profile:", u"Profilo:", u"Profil:"}, {nullptr, u"Profile", u"Profilo", u"Profil"}},
    {"TriluneOptions", 143, 1066, {u"1. Select an event", u"1. Ereignis auswählen", u"1. Selezionare un evento", u"1. Välj en händelse"}, kSame},
    {"TriluneOptions", 143, 1068,
     {u"2. Select how to be notified", u"2. Art der Benachrichtigung auswählen", u"2. Selezionare tipo di avviso",
      u"2. Välj hur du vill bli meddelad"},
     kSame},
    {"TriluneOptions", 143, 1043, {u"Play sound", u"Ton abspielen", u"Riproduci suono", u"Spela ljud"}, kSame},
    {"TriluneOptions", 143, 1082, {u"Repeat", u"Wiederholen", u"Ripeti", u"Repetera"}, kSame},
    {"TriluneOptions", 143, 1044,
     {u"Display message on the screen", u"Nachricht auf dem Bildschirm anzeigen", u"Mostra messaggio sullo schermo",
      u"Visa meddelande på skärmen"},
     {u"Display message", nullptr, nullptr, u"Visa meddelande"}},
    {"TriluneOptions", 143, 1045, {u"Flash light", u"Blinken", u"Led lampeggiante", u"Blinka"}, kSame},
    {"TriluneOptions", 143, 1046, {u"Vibrate", u"Vibrieren", u"Vibrazione", u"Vibrera"}, kSame},
    // Selection options.
    {"TriluneOptions", 170, 1065, {u"Selection Mode", u"Auswahlmodus", u"Modalità Selezione:", u"Valläge:"}, {nullptr, nullptr, nullptr, u"Valläge"}},
    {"TriluneOptions", 170, 1066,
     {u"Available Button Skins", u"Verfügbare Tastenmuster", u"Interfacce disponibili:", u"Tillgängliga knapputseenden:"},
     {nullptr, nullptr, nullptr, u"Tillgängliga knapputseenden"}},
    {"TriluneOptions", 170, 1067, {u"Preview", u"Vorschau", u"Anteprima", u"Förhandsvisa"}, {u"Button Preview", nullptr, nullptr, nullptr}},
    {"TriluneOptions", 170, 1139,
     {u"Popup One Click Select", u"Popup One Click Select", u"Popup One Click Select", u"Popup One Click Select"}, kSame},
    // Popup selector: one layout per language.
    {"TrilunePopup", 131, 2, {u"Cancel", u"Löschen", u"Annulla", u"Avbryt"}, kSame},
    {"TrilunePopup", 131, 1017, {u"Sync", u"Sync", u"Sincro", u"Synk"}, kSame},
    {"TrilunePopup", 131, 1016, {u"Setup", u"Wahlen", u"Opzioni", u"Inst."}, kSame},
    {"TrilunePopup", 131, 1015, {u"About", u"Über", u"Info", u"Om"}, kSame},
    {"TrilunePopup", 131, 1008, {u"Silent", u"Silent", u"Silent", u"Silent"}, kSame},
    {"TrilunePopup", 131, 1012, {u"Meeting", u"Meeting", u"Meeting", u"Meeting"}, kSame},
    {"TrilunePopup", 131, 1036, {u"Static", u"Static", u"Static", u"Static"}, kSame},
};

struct Screen {
    int width, height, dpi;
    bool landscape;
};

// One localised dialog as a language and a screen show it.
struct Layout {
    const char* program;
    const DialogTemplateSet& set;
    int language;
    const Screen& screen;
};

// Renders every localised dialog of every deliverable in the four languages
// on each screen, created from its English portrait template and re-laid
// out as the programs do, and hands each to `inspect`.
void RenderEveryLayout(std::initializer_list<Screen> screens,
                       const std::function<void(const Layout&, DialogManager&, HWND)>& inspect) {
    for (const auto& deliverable : KnownDialogs()) {
        auto resources = ProgramResources(deliverable.program, TRILUNE_BIN_DIR);
        ASSERT_TRUE(resources) << deliverable.program;
        for (const DialogTemplateSet& set : deliverable.sets) {
            for (int language : {9, 7, 16, 29}) {
                for (const Screen& screen : screens) {
                    RenderRequest request;
                    request.resources = resources;
                    request.templateNumber = set.english;
                    request.set = &set;
                    request.language = static_cast<DWORD>(language);
                    request.landscape = screen.landscape;
                    request.screenWidth = screen.width;
                    request.screenHeight = screen.height;
                    request.dpi = screen.dpi;
                    request.inspect = [&](DialogManager& m, HWND dialog) {
                        inspect(Layout{deliverable.program, set, language, screen}, m, dialog);
                    };
                    ASSERT_EQ(RenderDialog(request), "") << deliverable.program << " " << set.english;
                }
            }
        }
    }
}

}  // namespace

TEST(DialogTexts, EveryLanguageAndOrientationShowsItsTexts) {
    int checked = 0;
    RenderEveryLayout({{240, 320, 96, false}, {320, 240, 96, true}}, [&](const Layout& at, DialogManager& m, HWND dialog) {
        for (const Label& label : kLabels) {
            if (std::string(label.program) != at.program || label.dialog != at.set.english) continue;
            bool landscape = at.screen.landscape;
            const char16_t* expected = landscape && label.landscape.In(at.language) ? label.landscape.In(at.language)
                                                                                     : label.portrait.In(at.language);
            const Control* c = m.Find(m.GetDlgItem(dialog, label.id));
            ASSERT_TRUE(c) << at.program << " " << at.set.english << " has no control " << label.id;
            EXPECT_EQ(c->text, expected) << at.program << " dialog " << at.set.english << " control " << label.id
                                         << " language " << at.language << (landscape ? " landscape" : " portrait");
            ++checked;
        }
    });
    EXPECT_GT(checked, 0);
}

TEST(DialogTexts, TheNotificationPictureSurvivesRotation) {
    auto resources = ProgramResources("TriluneOptions", TRILUNE_BIN_DIR);
    ASSERT_TRUE(resources) << "TriluneOptions.res";
    for (bool landscape : {false, true}) {
        RenderRequest request;
        request.resources = resources;
        request.templateNumber = 143;
        request.set = &templates::kNotifications;
        request.landscape = landscape;
        request.inspect = [](DialogManager& m, HWND dialog) {
            const Control* picture = m.Find(m.GetDlgItem(dialog, 1069));
            ASSERT_TRUE(picture);
            ASSERT_NE(picture->image, 0u);
            EXPECT_TRUE(m.Objects().Picture(picture->image));
        };
        ASSERT_EQ(RenderDialog(request), "");
    }
}

TEST(DialogTexts, ThePageMenuSpeaksEachLanguage) {
    auto resources = ProgramResources("TriluneOptions", TRILUNE_BIN_DIR);
    ASSERT_TRUE(resources) << "TriluneOptions.res";
    struct Menu {
        WORD id;
        const char16_t *top, *edit, *setup;
        std::vector<std::pair<WORD, const char16_t*>> commands;
    } menus[] = {
        {147, u"Advanced", u"Edit", u"Setup",
         {{40057, u"New Profile"}, {40058, u"Delete Profile"}, {1037, u"Change Name"}, {1035, u"Setup Notifications"},
          {40029, u"Selection Options"}, {40064, u"Selection Order"}, {1076, u"Ringtone Location"},
          {40062, u"Auto Switch Template"}, {40063, u"Enter SIM PIN"}, {40043, u"Help"}, {1015, u"About"}}},
        {265, u"Mehr...", u"Ändern", u"Einstellungen",
         {{40057, u"Neues Profil"}, {40058, u"Profil löschen"}, {1037, u"Name ändern"},
          {1035, u"Benachrichtigungs-Einstellungen"}, {40029, u"Auswahl Optionen"}, {40064, u"Auswahlmodus"},
          {1076, u"Speicherort Ruftöne"}, {40062, u"Automatische Profilumschaltung"}, {40063, u"PIN eingeben"},
          {40043, u"Hilfe"}, {1015, u"Über"}}},
        {268, u"Avanzate", u"Modifica", u"Impostazioni",
         {{40057, u"Nuovo Profilo"}, {40058, u"Cancella Profilo"}, {1037, u"Rinomina"}, {1035, u"Impostazioni Notifiche"},
          {40029, u"Modaltà attivazione"}, {40064, u"Ordine Selezione"}, {1076, u"Cartella Suonerie"},
          {40062, u"Pianificazione Profili"}, {40063, u"Inserire PIN"}, {40043, u"Aiuto"}, {1015, u"Informazioni"}}},
        {266, u"Avancerat", u"Redigera", u"Inställningar",
         {{40057, u"Ny Profil"}, {40058, u"Ta bort Profil"}, {1037, u"Ändra namn"}, {1035, u"Meddelandeinställningar"},
          {40029, u"Valmöjligheter"}, {40064, u"Välj ordning"}, {1076, u"Plats för ringsignaler"},
          {40062, u"Automatbytesmallar"}, {40063, u"Mata in PIN"}, {40043, u"Hjälp"}, {1015, u"Om"}}},
    };
    for (const Menu& expected : menus) {
        const ResourceEntry* entry = resources->Find(RT_MENU, expected.id);
        ASSERT_TRUE(entry) << expected.id;
        auto menu = DecodeMenu(entry->data);
        ASSERT_TRUE(menu && menu->size() == 1) << expected.id;
        const MenuItem& top = (*menu)[0];
        EXPECT_EQ(top.text, expected.top);
        // separator, Edit, Setup, separator, Help, About
        ASSERT_EQ(top.items.size(), 6u) << expected.id;
        EXPECT_TRUE(top.items[0].separator);
        EXPECT_EQ(top.items[1].text, expected.edit);
        EXPECT_EQ(top.items[2].text, expected.setup);
        EXPECT_TRUE(top.items[3].separator);
        std::vector<std::pair<WORD, std::u16string>> commands;
        for (const MenuItem* group : {&top.items[1], &top.items[2]}) {
            for (const MenuItem& item : group->items) {
                if (!item.separator) commands.emplace_back(item.command, item.text);
            }
        }
        for (std::size_t i = 4; i < top.items.size(); ++i) commands.emplace_back(top.items[i].command, top.items[i].text);
        std::vector<std::pair<WORD, std::u16string>> wanted(expected.commands.begin(), expected.commands.end());
        EXPECT_EQ(commands, wanted) << expected.id;
        // The Setup popup holds a separator before the SIM PIN entry.
        ASSERT_EQ(top.items[2].items.size(), 7u);
        EXPECT_TRUE(top.items[2].items[5].separator);
    }
}

TEST(DialogTexts, EveryPictureOfTheDeliverablesDecodes) {
    int pictures = 0;
    for (const char* program : {"Trilune", "TriluneOptions", "TrilunePopup", "TriluneTray"}) {
        auto resources = ProgramResources(program, TRILUNE_BIN_DIR);
        ASSERT_TRUE(resources) << program;
        for (WORD id : resources->Ids(RT_BITMAP)) {
            EXPECT_TRUE(DecodeDib(resources->Find(RT_BITMAP, id)->data)) << program << " bitmap " << id;
            ++pictures;
        }
        for (WORD id : resources->Ids(RT_GROUP_ICON)) {
            auto icon = DecodeIcon(*resources, id, 16);
            EXPECT_TRUE(icon) << program << " icon " << id;
            ++pictures;
        }
        for (WORD id : resources->Ids(RT_DIALOG)) {
            EXPECT_TRUE(ParseDialogTemplate(resources->Find(RT_DIALOG, id)->data)) << program << " dialog " << id;
        }
    }
    EXPECT_GT(pictures, 0);
}

// Every text shows whole, in every language and orientation, at 96 and at
// 192 dots per inch: measured with the font the pictures use.
TEST(DialogTexts, EveryTextFitsItsControl) {
    int rendered = 0;
    RenderEveryLayout({{240, 320, 96, false}, {320, 240, 96, true}, {480, 640, 192, false}, {640, 480, 192, true}},
                      [&](const Layout& at, DialogManager& m, HWND dialog) {
                          for (const std::string& text : ClippedTexts(m, dialog)) {
                              ADD_FAILURE() << at.program << " " << at.set.english << " language " << at.language
                                            << " " << at.screen.width << "x" << at.screen.height << ": " << text;
                          }
                          ++rendered;
                      });
    EXPECT_GT(rendered, 0);
}
