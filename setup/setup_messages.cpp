#include "setup/setup_messages.h"

#include "common/language.h"
#include "platform/message_box.h"

namespace setup {
namespace {

using namespace platform;

constexpr const char16_t* kProductCaption = u"Trilune-Pro";
constexpr const char16_t* kLibraryCaption = u"TriluneSetup";

struct MessageText {
    LocalisedText text;
    const char16_t* caption;
    DWORD flags;
};

MessageText TextOf(SetupMessage message) {
    switch (message) {
        case SetupMessage::KeepQuestion:
            return {{u"Would you like to keep your profile settings?",
                     u"M\u00f6chten Sie Ihre Profileinstellungen behalten?",
                     u"Vuoi mantenere le impostazioni per il profilo?",
                     u"Vill du beh\u00e5lla dina profilinst\u00e4llningar?"},
                    kProductCaption, MB_YESNO | MB_ICONQUESTION};
        case SetupMessage::NotificationsLost:
            return {{u"Notification Options could not be reinstated. Use setup to modify these items for each profile.",
                     u"Die Benachrichtungs-Optionen konnten nicht wiederhergestellt werden. Richten Sie die "
                     u"Einstellungen f\u00fcr jedes Profil neu ein.",
                     u"Le impostazioni per le Notifiche non possono essere ripristinate. Usa Impostazioni per "
                     u"modificare queste voci in ogni profilo.",
                     u"Meddelandeinst\u00e4llningar kunde inte \u00e5terst\u00e4llas. Anv\u00e4nd inst\u00e4llningar "
                     u"f\u00f6r att modifiera dem f\u00f6r varje profil."},
                    kProductCaption, MB_OK};
        case SetupMessage::Installed:
            return {{u"Trilune-Pro has been installed and is now available on your todayscreen.",
                     u"Trilune-Pro ist installiert und erscheint auf Ihrem Heute-Bildschirm.",
                     u"Trilune-Pro \u00e8 stato installato ed \u00e8 ora disponibile sul tuo schermo Oggi.",
                     u"Trilune-Pro \u00e4r installerat och finns nu tillg\u00e4ngligt p\u00e5 din today-sk\u00e4rm."},
                    kProductCaption, MB_OK | MB_ICONINFORMATION};
        case SetupMessage::Removed:
            return {{u"Trilune-Pro has been removed.", u"Trilune-Pro wurde gel\u00f6scht.",
                     u"Trilune-Pro \u00e8 stato rimosso.", u"Trilune-Pro har tagits bort."},
                    kProductCaption, MB_OK | MB_ICONEXCLAMATION};
        case SetupMessage::TodayKeyNotClosed: {
            const char16_t* text = u"Failed to close Today Key!";
            return {{text, text, text, text}, kLibraryCaption, MB_OK | MB_ICONEXCLAMATION};
        }
        case SetupMessage::TodayKeyNotOpened: break;
    }
    const char16_t* text = u"Failed to open Today Key!";
    return {{text, text, text, text}, kLibraryCaption, MB_OK | MB_ICONEXCLAMATION};
}

}  // namespace

int ShowSetupMessage(HWND owner, SetupMessage message) {
    MessageText shown = TextOf(message);
    return MessageBoxes().MessageBoxW(owner, shown.text.In(SelectedLanguage(UiLanguage())), shown.caption,
                                      shown.flags);
}

}  // namespace setup
