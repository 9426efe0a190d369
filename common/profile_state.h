// The profile state (Current, Previous) and the start of the engine.
#pragma once

#include <cstdint>

#include "common/profile_number.h"
#include "common/wstring.h"

ProfileNumber ReadCurrentProfile();
void WriteCurrentProfile(ProfileNumber profile);
void RememberPrevious();
void LaunchEngine(ProfileNumber profile);
void WriteCurrentFromText(const WString& text);
void WritePreviousFromText(const WString& text);

// The text read as a decimal number, base 10, up to the first non-digit.
std::uint32_t DecimalFromText(const WString& text);
// The name of a profile's key: its number in signed decimal, as profile
// numbers have always travelled on command lines ("%ld"). Not the profile's
// Name value, which is what the user sees.
WString ProfileKeyName(ProfileNumber profile);
// "Software\Trilune\<profile>" for a profile's key name.
WString ProfileKeyPath(const WString& profile);
// The Name of a profile, read with no default: a missing name (or a number
// whose key holds none, such as 57072 for a slot that is not set) is the
// empty text.
WString ReadProfileName(ProfileNumber profile);
