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
// "Software\Trilune\<profile>" for a profile's key name.
WString ProfileKeyPath(const WString& profile);
