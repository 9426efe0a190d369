// How a profile is named: its number, written in decimal without leading
// zeros, is the name of its key under Software\Trilune. 1 to 998 are the
// user's profiles, 999 the automatic profile.
#pragma once

#include <cstdint>

using ProfileNumber = std::uint32_t;
