#include "common/about_box.h"

#include "common/language.h"
#include "platform/message_box.h"

void ShowAbout(platform::HWND owner, const char16_t* caption) {
    static constexpr LocalisedText kAbout = {
        u"Trilune-Pro\nV3.00a (build 1.01)\n\nQuestions, ideas and news: join the Trilune-Pro user community.",
        u"Trilune-Pro\nV3.00a (build 1.01)\n\nFragen, Ideen und Neuigkeiten: Besuchen Sie die Trilune-Pro-Community.",
        u"Trilune-Pro\nV3.00a (build 1.01)\n\nDomande, idee e novit\u00e0: unisciti alla comunit\u00e0 di Trilune-Pro.",
        u"Trilune-Pro\nV3.00a (build 1.01)\n\nFr\u00e5gor, id\u00e9er och nyheter: g\u00e5 med i Trilune-Pros anv\u00e4ndargemenskap.",
    };
    platform::MessageBoxes().MessageBoxW(owner, kAbout.In(SelectedLanguage(UiLanguage())), caption,
                                         platform::MB_OK | platform::MB_ICONINFORMATION);
}
