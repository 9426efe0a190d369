#include "engine/engine.h"
#include "platform/wave_out.h"

using namespace platform;

// The volume goes to the first wave output device that opens with this
// format; the device index, not the open handle, names it.
void SetWaveVolume(std::uint32_t volumeWord) {
    WaveOutPort& wave = WaveOut();
    if (wave.waveOutGetNumDevs() == 0) return;
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 8000000;
    format.nAvgBytesPerSec = 8000000;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    format.cbSize = 0;
    for (DWORD device = 0; device < wave.waveOutGetNumDevs(); ++device) {
        HWAVEOUT handle = 0;
        if (wave.waveOutOpen(device, format, &handle) != MMSYSERR_NOERROR) continue;
        wave.waveOutSetVolume(device, volumeWord);
        wave.waveOutClose(handle);
        return;
    }
}
