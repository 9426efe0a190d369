// Sound playback: PlaySoundW of a wave file, asynchronous, and the stop.
// What plays is kept in the device state "sound.playing" (the device path,
// empty when nothing plays), and each call is journalled: "sound.play" with
// the name given, the file found, the flags and the result ("playing",
// "not found", "not a wave"), and "sound.stop" with the file that was
// playing. The model hears nothing: no sound reaches the host, and a sound
// never ends on its own; the next play or the stop ends it.
#include <fstream>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/simulated_ports.h"
#include "device/files/device_files.h"

using namespace platform;

namespace {

constexpr const char* kPlayingState = "sound.playing";

// A name without a folder is looked for in \Windows; a name without an
// extension gets ".wav".
std::u16string SoundPath(std::u16string_view name) {
    std::u16string path(name);
    std::size_t lastPart = path.find_last_of(u'\\');
    std::size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos || (lastPart != std::u16string::npos && dot < lastPart)) path += u".wav";
    if (lastPart == std::u16string::npos) path = u"\\Windows\\" + path;
    return path;
}

// A RIFF file of the WAVE form.
bool IsWave(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    char header[12] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::string(header, 4) == "RIFF" && std::string(header + 8, 4) == "WAVE";
}

class SimulatedSound final : public SoundPort {
public:
    explicit SimulatedSound(Device& device) : device_(device) {}

    bool PlaySoundW(const char16_t* sound, HINSTANCE, DWORD flags) override {
        if (!sound) {
            device_.Journal("sound.stop", {{"file", JsonString(device_.State(kPlayingState))}});
            device_.SetState(kPlayingState, "");
            return true;
        }
        std::u16string path = SoundPath(sound);
        std::optional<std::string> host = FindDeviceFile(device_, path);
        const char* result = !host ? "not found" : !IsWave(*host) ? "not a wave" : "playing";
        device_.Journal("sound.play", {{"name", JsonString(ToUtf8(sound))},
                                       {"file", JsonString(ToUtf8(path))},
                                       {"flags", std::to_string(flags)},
                                       {"result", JsonString(result)}});
        if (std::string(result) != "playing") return false;
        device_.SetState(kPlayingState, ToUtf8(path));
        return true;
    }

private:
    Device& device_;
};

}  // namespace

std::unique_ptr<SoundPort> MakeSimulatedSound(Device& device) { return std::make_unique<SimulatedSound>(device); }
