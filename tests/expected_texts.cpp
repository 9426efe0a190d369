#include "expected_texts.h"

namespace expected {

namespace {

#define SAME(t) {t, t, t, t}
#define AS_PORTRAIT {nullptr, nullptr, nullptr, nullptr}

constexpr const char* kOptions = "TriluneOptions";
constexpr const char* kPopup = "TrilunePopup";

// The auto-switch template: three rows, each an enable box and the
// weekday boxes from Monday to Sunday (see options_ids.h for the numbers).
void AddAutoSwitchRows(std::vector<Label>& labels) {
    static const char* const kDays[7][kLanguages] = {{"M", "M", "M", "M"}, {"T", "D", "T", "T"}, {"W", "M", "W", "W"},
                                                     {"T", "D", "T", "T"}, {"F", "F", "F", "F"}, {"S", "S", "S", "S"},
                                                     {"S", "S", "S", "S"}};
    for (int k = 1; k <= 3; ++k) {
        int enable = 1091 + k;
        labels.push_back({kOptions, 218, enable, {"Enable", "Aktiv", "Attiva", "Aktivera"}, AS_PORTRAIT});
        for (int day = 0; day < 7; ++day) {
            const char* const* d = kDays[day];
            labels.push_back({kOptions, 218, enable + 3 * (day + 1), {d[0], d[1], d[2], d[3]}, AS_PORTRAIT});
        }
    }
}

std::vector<Label> MakeLabels() {
    std::vector<Label> labels = {
        // Profile setup page.
        {kOptions, 135, 1065, {"Profile Setup", "Profil Einstellungen", "Impostazioni profilo", "Profilinställning"}, AS_PORTRAIT},
        {kOptions, 135, 1066, {"Alert:", "Alarm:", "Avviso:", "Larma:"}, AS_PORTRAIT},
        {kOptions, 135, 1068, {"Ring Tone:", "Rufton:", "Suono squillo:", "Rington:"}, AS_PORTRAIT},
        {kOptions, 135, 1069, {"Volume    Lo           Hi", "Lautstärke Min  Max", "Volume    Basso Alto", "Volym      Låg     Hög"},
         {"Volume", "Lautstärke", "Volume", "Volym"}},
        {kOptions, 135, 1070, {"System", "System", "Sistema", "System"}, {"Ringer", "Rufton", "Squillo", "Ring"}},
        {kOptions, 135, 1071, {"Ringer", "Rufton", "Squillo", "Ring"}, {"System", "System", "Sistema", "System"}},
        {kOptions, 135, 1072, {"In Call", "Telefonat", "Chiamata", "Samtal"}, AS_PORTRAIT},
        {kOptions, 135, 1028, SAME("Bluetooth"), AS_PORTRAIT},
        {kOptions, 135, 1009, {"Headset On", "Kopfhörer an", "Con auricolare", "Headset På"}, AS_PORTRAIT},
        {kOptions, 135, 1067, {"Flight Mode:", "Flugmodus:", "Modalità Aereo:", "Flygplansläge:"}, AS_PORTRAIT},
        {kOptions, 135, 1026, {"Trigger on", "Aktivieren bei", "Attiva quando", "Aktivera vid"}, AS_PORTRAIT},
        {kOptions, 135, 1007, {"Busy", "Belegt", "Occupato", "Upptagen"}, AS_PORTRAIT},
        {kOptions, 135, 1008, {"Meeting", "Besprechung", "Riunione", "Möte"}, AS_PORTRAIT},
        // Rename.
        {kOptions, 138, 1065,
         {"If using Text Button Selection mode limit names to 6 characters to fit on screen",
          "Bei Auswahl der Text-Tasten sind die Namen auf 6 Zeichen begrenzt.",
          "Utilizzando la modalità Pulsanti Solo Testo limitare i nomi a 6 caratteri perchè stiano nello schermo.",
          "Vid användning av textknappar, begränsa namn till 6 bokstäver för att få plats på skärmen."},
         AS_PORTRAIT},
        {kOptions, 138, 1066, {"Current:", "Aktuell:", "Attuale:", "Nuvarande:"}, AS_PORTRAIT},
        {kOptions, 138, 1036, SAME(""), AS_PORTRAIT},
        {kOptions, 138, 1067, {"Change to:", "Ändern in:", "Cambia in:", "Ändra till:"}, AS_PORTRAIT},
        // Notification setup.
        {kOptions, 143, 1070, {"Profile:", "Profile:", "Profilo:", "Profil:"}, {nullptr, "Profile", "Profilo", "Profil"}},
        {kOptions, 143, 1036, SAME(""), AS_PORTRAIT},
        {kOptions, 143, 1066, {"1. Select an event", "1. Ereignis auswählen", "1. Selezionare un evento", "1. Välj en händelse"}, AS_PORTRAIT},
        {kOptions, 143, 1068,
         {"2. Select how to be notified", "2. Art der Benachrichtigung auswählen", "2. Selezionare tipo di avviso",
          "2. Välj hur du vill bli meddelad"},
         AS_PORTRAIT},
        {kOptions, 143, 1043, {"Play sound", "Ton abspielen", "Riproduci suono", "Spela ljud"}, AS_PORTRAIT},
        {kOptions, 143, 1082, {"Repeat", "Wiederholen", "Ripeti", "Repetera"}, AS_PORTRAIT},
        {kOptions, 143, 1064, SAME(">"), AS_PORTRAIT},
        {kOptions, 143, 1065, SAME("X"), AS_PORTRAIT},
        {kOptions, 143, 1044,
         {"Display message on the screen", "Nachricht auf dem Bildschirm anzeigen", "Mostra messaggio sullo schermo",
          "Visa meddelande på skärmen"},
         {"Display message", nullptr, nullptr, "Visa meddelande"}},
        {kOptions, 143, 1045, {"Flash light", "Blinken", "Led lampeggiante", "Blinka"}, AS_PORTRAIT},
        {kOptions, 143, 1046, {"Vibrate", "Vibrieren", "Vibrazione", "Vibrera"}, AS_PORTRAIT},
        {kOptions, 143, 1067, SAME(""), AS_PORTRAIT},
        // Selection options.
        {kOptions, 170, 1065, {"Selection Mode", "Auswahlmodus", "Modalità Selezione:", "Valläge:"}, {nullptr, nullptr, nullptr, "Valläge"}},
        {kOptions, 170, 1066,
         {"Available Button Skins", "Verfügbare Tastenmuster", "Interfacce disponibili:", "Tillgängliga knapputseenden:"},
         {nullptr, nullptr, nullptr, "Tillgängliga knapputseenden"}},
        {kOptions, 170, 1067, {"Preview", "Vorschau", "Anteprima", "Förhandsvisa"}, {"Button Preview", nullptr, nullptr, nullptr}},
        {kOptions, 170, 1132, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1140, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1141, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1142, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1143, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1144, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1145, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1146, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1147, SAME(""), AS_PORTRAIT},
        {kOptions, 170, 1139, SAME("Popup One Click Select"), AS_PORTRAIT},
        // Ringtone location.
        {kOptions, 210, 1065,
         {"Select the location for your custom ringtones.", "Speicherort für eigene Ruftöne wählen.",
          "Selezionare cartella contenente le suonerie.", "Välj sökväg till dina personliga ringsignaler."},
         {nullptr, "Speicherort für eigene Ruftöne wählen:", nullptr, nullptr}},
        {kOptions, 210, 1066, {"Current:", "Aktuell:", "Attuale:", "Nuvarande:"}, AS_PORTRAIT},
        {kOptions, 210, 1074, SAME(""), AS_PORTRAIT},
        {kOptions, 210, 1067, {"Change to:", "Ändern in:", "Cambia in:", "Ändra till:"}, AS_PORTRAIT},
        // Selection order.
        {kOptions, 214, 1065,
         {"Select profiles to use and their order...", "Aktive Profile und ihre Reihenfolge wählen...",
          "Selezionare i profili da usare e l'ordine...", "Välj profiler och deras ordning..."},
         AS_PORTRAIT},
        // SIM PIN.
        {kOptions, 220, 1065,
         {"Turning OFF Flight Mode requires your SIM PIN Number if using a PIN to secure your SIM Card ",
          "Abschaltung des Flugmodus erfordert die PIN-Nummer der SIM-Karte, wenn die Karte per PIN geschützt ist.",
          "Per disabilitare la Modalità Aereo bisogna inserire il PIN della SIM, se questa impostazione è attiva.",
          "Om du använder PIN-kod för att säkra ditt SIM-kort kräver avstängning av \"flygplansläge\" att denna matas in."},
         AS_PORTRAIT},
        {kOptions, 220, 1066, {"Enter PIN:", "PIN eingeben:", "Inserire PIN:", "Mata in PIN:"}, AS_PORTRAIT},
        {kOptions, 220, 1067, {"ReEnter PIN:", "PIN wiederholen:", "Re-inserire PIN:", "Upprepa PIN:"}, AS_PORTRAIT},
        // Popup selector: one layout per language.
        {kPopup, 131, 2, {"Cancel", "Löschen", "Annulla", "Avbryt"}, AS_PORTRAIT},
        {kPopup, 131, 1017, {"Sync", "Sync", "Sincro", "Synk"}, AS_PORTRAIT},
        {kPopup, 131, 1016, {"Setup", "Wahlen", "Opzioni", "Inst."}, AS_PORTRAIT},
        {kPopup, 131, 1015, {"About", "Über", "Info", "Om"}, AS_PORTRAIT},
        {kPopup, 131, 1008, SAME("Silent"), AS_PORTRAIT},
        {kPopup, 131, 1009, SAME("Soft"), AS_PORTRAIT},
        {kPopup, 131, 1010, SAME("Normal"), AS_PORTRAIT},
        {kPopup, 131, 1011, SAME("Loud"), AS_PORTRAIT},
        {kPopup, 131, 1012, SAME("Meeting"), AS_PORTRAIT},
        {kPopup, 131, 1036, SAME("Static"), AS_PORTRAIT},
    };
    AddAutoSwitchRows(labels);
    return labels;
}

}  // namespace

int LanguageColumn(int languageId) {
    for (int column = 0; column < kLanguages; ++column) {
        if (kLanguageIds[column] == languageId) return column;
    }
    return 0;
}

const std::vector<Label>& Labels() {
    static const std::vector<Label> labels = MakeLabels();
    return labels;
}

const Label* FindLabel(const std::string& program, int dialog, int id) {
    for (const Label& label : Labels()) {
        if (program == label.program && label.dialog == dialog && label.id == id) return &label;
    }
    return nullptr;
}

const std::vector<PageMenu>& PageMenus() {
    static const std::vector<PageMenu> menus = {
        {147, "Advanced", "Edit", {{40057, "New Profile"}, {40058, "Delete Profile"}, {1037, "Change Name"}},
         "Setup",
         {{1035, "Setup Notifications"}, {40029, "Selection Options"}, {40064, "Selection Order"},
          {1076, "Ringtone Location"}, {40062, "Auto Switch Template"}, {0, nullptr}, {40063, "Enter SIM PIN"}},
         {40043, "Help"}, {1015, "About"}},
        {265, "Mehr...", "Ändern", {{40057, "Neues Profil"}, {40058, "Profil löschen"}, {1037, "Name ändern"}},
         "Einstellungen",
         {{1035, "Benachrichtigungs-Einstellungen"}, {40029, "Auswahl Optionen"}, {40064, "Auswahlmodus"},
          {1076, "Speicherort Ruftöne"}, {40062, "Automatische Profilumschaltung"}, {0, nullptr}, {40063, "PIN eingeben"}},
         {40043, "Hilfe"}, {1015, "Über"}},
        {268, "Avanzate", "Modifica", {{40057, "Nuovo Profilo"}, {40058, "Cancella Profilo"}, {1037, "Rinomina"}},
         "Impostazioni",
         {{1035, "Impostazioni Notifiche"}, {40029, "Modaltà attivazione"}, {40064, "Ordine Selezione"},
          {1076, "Cartella Suonerie"}, {40062, "Pianificazione Profili"}, {0, nullptr}, {40063, "Inserire PIN"}},
         {40043, "Aiuto"}, {1015, "Informazioni"}},
        {266, "Avancerat", "Redigera", {{40057, "Ny Profil"}, {40058, "Ta bort Profil"}, {1037, "Ändra namn"}},
         "Inställningar",
         {{1035, "Meddelandeinställningar"}, {40029, "Valmöjligheter"}, {40064, "Välj ordning"},
          {1076, "Plats för ringsignaler"}, {40062, "Automatbytesmallar"}, {0, nullptr}, {40063, "Mata in PIN"}},
         {40043, "Hjälp"}, {1015, "Om"}},
    };
    return menus;
}

}  // namespace expected
