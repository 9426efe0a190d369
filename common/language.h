// The language of the product's own messages and default names, chosen by
// the primary language of the user's default language identifier.
#pragma once

enum class Language { English, German, Italian, Swedish };

Language UserLanguage();

// One text in each of the four languages, in the order of Language.
struct LocalisedText {
    const char16_t* english;
    const char16_t* german;
    const char16_t* italian;
    const char16_t* swedish;

    const char16_t* In(Language language) const;
};
