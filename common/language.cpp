#include "common/language.h"

#include "platform/locale.h"

platform::DWORD UiLanguage() { return platform::PrimaryLanguage(platform::Locale().GetUserDefaultLangID()); }

Language SelectedLanguage(platform::DWORD primaryLanguage) {
    switch (primaryLanguage) {
        case platform::kLangGerman: return Language::German;
        case platform::kLangItalian: return Language::Italian;
        case platform::kLangSwedish: return Language::Swedish;
        default: return Language::English;
    }
}

const char16_t* LocalisedText::In(Language language) const {
    switch (language) {
        case Language::German: return german;
        case Language::Italian: return italian;
        case Language::Swedish: return swedish;
        case Language::English: break;
    }
    return english;
}
