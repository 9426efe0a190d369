// The ring tones the page offers: the sound files of the custom ring
// folder and of \Windows, by file name.
#pragma once

#include <array>
#include <cstddef>

#include "common/wstring.h"
#include "platform/types.h"

// The names collected, in search order; an empty entry ends the list. A
// search that finds more keeps the first ones and leaves the rest out.
inline constexpr std::size_t kRingToneNames = 255;
using RingToneNames = std::array<WString, kRingToneNames>;

// Collects the names: the custom folder's .wav, .wma, .mid and .mp3 files,
// then those of \Windows. A name found twice is there twice; folders are
// not tones and are left out.
void CollectRingTones(RingToneNames* names);
// Rebuilds the table and the page's ring tone list (1023), and selects the
// first item.
void FillRingToneList(platform::HWND page);
