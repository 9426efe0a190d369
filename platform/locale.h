// Locale port.
//
// Call: GetUserDefaultLangID, the user's default language identifier. Its
// low ten bits are the primary language (7 German, 9 English, 16 Italian,
// 29 Swedish, ...).
#pragma once

#include "platform/types.h"

namespace platform {

using LANGID = WORD;

constexpr LANGID PrimaryLanguage(LANGID id) { return static_cast<LANGID>(id & 0x3FF); }

constexpr LANGID kLangGerman = 7;
constexpr LANGID kLangEnglish = 9;
constexpr LANGID kLangItalian = 16;
constexpr LANGID kLangSwedish = 29;

class LocalePort {
public:
    virtual ~LocalePort() = default;
    virtual LANGID GetUserDefaultLangID() = 0;
};

LocalePort& Locale();
void InstallLocale(LocalePort* port);

}  // namespace platform
