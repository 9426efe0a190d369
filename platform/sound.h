// Sound playback port: a wave file played the way the platform's sound
// settings try a sound.
//
// Calls: PlaySoundW with a file name and the flags SND_FILENAME and
// SND_ASYNC (the call returns while the sound plays; a new sound ends the
// one playing), and with no name (null) to stop the sound playing. A name
// without a folder is looked for in \Windows, and ".wav" is added to a name
// without an extension.
// Failure: false when the file cannot be found or is no wave; nothing then
// plays, and the sound playing before goes on. Stopping when nothing plays
// is not a failure.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_FILENAME = 0x00020000;

class SoundPort {
public:
    virtual ~SoundPort() = default;
    // `sound` null stops; `module` names a resource module (unused for files).
    virtual bool PlaySoundW(const char16_t* sound, HINSTANCE module, DWORD flags) = 0;
};

SoundPort& Sound();
void InstallSound(SoundPort* port);

}  // namespace platform
