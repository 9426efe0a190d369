// The language of the product's own messages, default names and dialog
// templates, chosen by the primary language of the user's default language
// identifier.
#pragma once

#include "platform/types.h"

enum class Language { English, German, Italian, Swedish };

// The primary language of the default language identifier (7 German,
// 16 Italian, 29 Swedish, ...).
platform::DWORD UiLanguage();
// The language that a primary language selects: German, Italian and Swedish
// their own, every other English.
Language SelectedLanguage(platform::DWORD primaryLanguage);

// One text in each of the four languages, in the order of Language.
struct LocalisedText {
    const char16_t* english;
    const char16_t* german;
    const char16_t* italian;
    const char16_t* swedish;

    const char16_t* In(Language language) const;
};
