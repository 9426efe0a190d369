// The profile state (Current, Previous) and the start of the engine.
#pragma once

#include <cstdint>

#include "common/wstring.h"

std::uint32_t ReadCurrentProfile();
void WriteCurrentProfile(std::uint32_t profile);
void RememberPrevious();
void LaunchEngine(std::uint32_t profile);
void WriteCurrentFromText(const WString& text);
void WritePreviousFromText(const WString& text);

// The text read as a decimal number, base 10, up to the first non-digit.
std::uint32_t DecimalFromText(const WString& text);
// A profile's key name: its number in signed decimal, as profile numbers
// have always travelled on command lines ("%ld").
WString ProfileName(std::uint32_t profile);
// "Software\Trilune\<profile>" for a profile's key name.
WString ProfileKeyPath(const WString& profile);
// "Software\Trilune\AutoSwitch\<entry>" for a timetable entry's number.
WString TimetableEntryPath(const WString& entry);
