// Wave output: "wave.devices" devices (1 on a new device); a device listed
// in "wave.refuse" (comma-separated indices) opens with no format. The
// volume set on device i is kept in "wave.volume.<i>" as a hex word.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "device/core/device.h"
#include "device/core/simulated_ports.h"

using namespace platform;

namespace {

std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

class SimulatedWaveOut final : public WaveOutPort {
public:
    explicit SimulatedWaveOut(Device& device) : device_(device) {}

    DWORD waveOutGetNumDevs() override {
        long count = std::strtol(device_.State("wave.devices", "1").c_str(), nullptr, 10);
        return count > 0 && count < 64 ? static_cast<DWORD>(count) : 0;
    }

    MMRESULT waveOutOpen(DWORD deviceIndex, const WAVEFORMATEX& format, HWAVEOUT* handle) override {
        MMRESULT result = MMSYSERR_NOERROR;
        if (deviceIndex >= waveOutGetNumDevs()) result = MMSYSERR_BADDEVICEID;
        else if (Refuses(deviceIndex) || format.wFormatTag != WAVE_FORMAT_PCM) result = WAVERR_BADFORMAT;
        device_.Journal("wave.open", {{"device", std::to_string(deviceIndex)},
                                      {"samplesPerSec", std::to_string(format.nSamplesPerSec)},
                                      {"channels", std::to_string(format.nChannels)},
                                      {"bitsPerSample", std::to_string(format.wBitsPerSample)},
                                      {"result", std::to_string(result)}});
        if (result != MMSYSERR_NOERROR) return result;
        HWAVEOUT opened = nextHandle_++;
        open_[opened] = deviceIndex;
        *handle = opened;
        return MMSYSERR_NOERROR;
    }

    MMRESULT waveOutSetVolume(DWORD deviceOrHandle, DWORD volume) override {
        DWORD device = deviceOrHandle;
        if (auto found = open_.find(deviceOrHandle); found != open_.end()) device = found->second;
        if (device >= waveOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
        device_.SetState("wave.volume." + std::to_string(device), Hex(volume));
        device_.Journal("wave.volume", {{"device", std::to_string(device)}, {"volume", JsonString(Hex(volume))}});
        return MMSYSERR_NOERROR;
    }

    MMRESULT waveOutClose(HWAVEOUT handle) override {
        return open_.erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
    }

private:
    bool Refuses(DWORD deviceIndex) const {
        std::stringstream list(device_.State("wave.refuse"));
        std::string item;
        while (std::getline(list, item, ',')) {
            if (!item.empty() && std::strtoul(item.c_str(), nullptr, 10) == deviceIndex) return true;
        }
        return false;
    }

    Device& device_;
    std::map<HWAVEOUT, DWORD> open_;
    // Handles start high so that a handle is never mistaken for a device index.
    HWAVEOUT nextHandle_ = 0x1000;
};

}  // namespace

std::unique_ptr<WaveOutPort> MakeSimulatedWaveOut(Device& device) { return std::make_unique<SimulatedWaveOut>(device); }
