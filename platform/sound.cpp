// Slot and null implementation of the sound playback port: without a
// platform nothing plays, and stopping succeeds as there is nothing to stop.
#include "platform/sound.h"

#include "platform/port_slot.h"

namespace platform {
namespace {

class NullSound final : public SoundPort {
public:
    bool PlaySoundW(const char16_t* sound, HINSTANCE, DWORD) override { return sound == nullptr; }
};

PortSlot<SoundPort, NullSound> slot;

}  // namespace

SoundPort& Sound() { return slot.Get(); }
void InstallSound(SoundPort* port) { slot.Install(port); }

}  // namespace platform
