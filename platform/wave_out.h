// Wave output port.
//
// Calls: waveOutGetNumDevs, waveOutOpen (a device index and a format, no
// callback; fills an open handle), waveOutSetVolume (by device index or
// open handle; the 32-bit word holds the left channel in the low and the
// right channel in the high 16 bits), waveOutClose.
// Results are 0 for success and a non-zero error otherwise.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

using MMRESULT = std::uint32_t;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT WAVERR_BADFORMAT = 32;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};

using HWAVEOUT = std::uint32_t;

class WaveOutPort {
public:
    virtual ~WaveOutPort() = default;
    virtual DWORD waveOutGetNumDevs() = 0;
    virtual MMRESULT waveOutOpen(DWORD deviceIndex, const WAVEFORMATEX& format, HWAVEOUT* handle) = 0;
    virtual MMRESULT waveOutSetVolume(DWORD deviceOrHandle, DWORD volume) = 0;
    virtual MMRESULT waveOutClose(HWAVEOUT handle) = 0;
};

WaveOutPort& WaveOut();
void InstallWaveOut(WaveOutPort* port);

}  // namespace platform
