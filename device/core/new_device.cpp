#include "device/core/new_device.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/files/device_files.h"
#include "device/registry/registry_store.h"

using namespace platform;

namespace {

struct Event {
    const char16_t* key;
    const char16_t* displayName;
    DWORD options;
    const char16_t* wave;
};

// The notification events of the platform, each under a key of its own;
// an event's sound is named as the settings' sound list shows it: the name
// of a file of \Windows without its ".wav".
constexpr Event kEvents[] = {
    {u"{0B1A2C3D-0001-4E5F-8A9B-0C1D2E3F4A01}", u"Reminders", 0x40000009, u"Alarm1"},
    {u"{0B1A2C3D-0002-4E5F-8A9B-0C1D2E3F4A02}", u"Phone: Incoming call", 0x9, u"Ring1"},
    {u"{0B1A2C3D-0003-4E5F-8A9B-0C1D2E3F4A03}", u"Messages: New e-mail message", 0x9, u"Notify"},
    {u"{0B1A2C3D-0004-4E5F-8A9B-0C1D2E3F4A04}", u"Messages: New text message", 0xD, u"Notify"},
    {u"{0B1A2C3D-0005-4E5F-8A9B-0C1D2E3F4A05}", u"ActiveSync: Begin sync", 0x1, u"Startup"},
    {u"{0B1A2C3D-0006-4E5F-8A9B-0C1D2E3F4A06}", u"ActiveSync: End sync", 0x1, u"Notify"},
    {u"{0B1A2C3D-0007-4E5F-8A9B-0C1D2E3F4A07}", u"Connection established", 0x1, u"Connect"},
    {u"{0B1A2C3D-0008-4E5F-8A9B-0C1D2E3F4A08}", u"Connection disconnected", 0x1, u"Disconnect"},
    {u"{0B1A2C3D-0009-4E5F-8A9B-0C1D2E3F4A09}", u"Phone: Missed call", 0x8, u"Notify"},
    {u"{0B1A2C3D-000A-4E5F-8A9B-0C1D2E3F4A0A}", u"Phone: Voice mail", 0x9, u"Notify"},
    {u"{0B1A2C3D-000B-4E5F-8A9B-0C1D2E3F4A0B}", u"Beam: Incoming file", 0x1, u"Notify"},
    {u"{0B1A2C3D-000C-4E5F-8A9B-0C1D2E3F4A0C}", u"Battery: Low", 0x9, u"Alarm2"},
};

constexpr const char* kSounds[] = {"Windows Default.wav", "Ring1.wav",   "Ring2.wav",      "Alarm1.wav",
                                   "Alarm2.wav",          "Notify.wav",  "Startup.wav",    "Connect.wav",
                                   "Disconnect.wav",      "Vibrate.wav", "Infbeg.wav"};

// The product's programs, and the platform's help viewer that the settings
// program starts.
constexpr const char* kPrograms[] = {"TriluneAuto", "TrilunePopup", "TriluneOptions", "TriluneTray"};
constexpr const char* kHelpViewer = "peghelp";
// The product's help, which the package puts beside the programs.
constexpr const char* kHelpFile = "Trilune-Pro.htm";
// The Today item's library, built beside the programs, and where the
// package puts it on the phone.
constexpr const char* kTodayLibrary = "Trilune.so";
constexpr const char16_t* kTodayLibraryPath = u"\\Windows\\Trilune.dll";
constexpr const char16_t* kTodayItemKey = u"Software\\Microsoft\\Today\\Items\\Trilune";

std::vector<std::uint8_t> Number(DWORD value) {
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

bool Put(RegistryStore& registry, std::u16string_view path, std::u16string_view name, DWORD type,
         const std::vector<std::uint8_t>& data) {
    std::int64_t key = 0;
    return registry.CreateKey(RegistryStore::kCurrentUser, path, &key) == kErrorSuccess &&
           registry.Set(key, name, type, data.data(), data.size()) == kErrorSuccess;
}

// The Today item's registration, as the package writes it.
bool RegisterTodayItem(Device& device) {
    RegistryStore registry(device);
    std::int64_t key = 0;
    std::vector<std::uint8_t> path = RegistryTextBytes(kTodayLibraryPath);
    std::vector<std::uint8_t> enabled = Number(1);
    return registry.CreateKey(RegistryStore::kLocalMachine, kTodayItemKey, &key) == kErrorSuccess &&
           registry.Set(key, u"DLL", REG_SZ, path.data(), path.size()) == kErrorSuccess &&
           registry.Set(key, u"Enabled", REG_DWORD, enabled.data(), enabled.size()) == kErrorSuccess;
}

// A short tone: 8 kHz, 8-bit mono PCM, a tenth of a second.
bool WriteWave(const std::string& path, int pitch) {
    const std::uint32_t samples = 800;
    std::vector<std::uint8_t> file;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) file.push_back((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](std::uint16_t v) { file.push_back(v & 0xFF); file.push_back(v >> 8); };
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    u32(36 + samples);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    u32(samples);
    for (std::uint32_t i = 0; i < samples; ++i) file.push_back((i / pitch) % 2 ? 0xA0 : 0x60);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool SetUpNewDevice(Device& device, const NewDeviceOptions& options, std::string* error) {
    device.SetState("clock", "follow");
    device.SetState("language", std::to_string(options.language));
    device.SetState("screen", std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight));
    device.SetState("dpi", std::to_string(options.dpi));
    device.SetState("wave.devices", "1");
    device.SetState("wave.volume.0", "0x99999999");
    device.SetState("line.names", "Cellular Line");
    device.SetState("phone.names", "Cellular Phone");
    device.SetState("radio.state", "5");
    device.SetState("registration", "1");
    device.SetState("sim.lock", "0");
    device.SetState("sim.tries", "3");
    device.SetState("sim.pin", "");
    device.SetState("bluetooth.mode", "0");
    device.SetState("handset.volume", "39321");

    RegistryStore registry(device);
    bool ok = Put(registry, u"ControlPanel\\SoundCategories\\Ring", u"InitVol", REG_DWORD, Number(3)) &&
              Put(registry, u"ControlPanel\\SoundCategories\\Ring", u"Directory", REG_SZ, RegistryTextBytes(u"\\My Documents")) &&
              Put(registry, u"ControlPanel\\Sounds\\RingTone0", u"Script", REG_SZ, RegistryTextBytes(u"apw3r")) &&
              Put(registry, u"ControlPanel\\Sounds\\RingTone0", u"Sound", REG_SZ, RegistryTextBytes(u"\\Windows\\Ring1.wav")) &&
              Put(registry, u"ControlPanel\\Volume", u"Ringer", REG_DWORD, Number(0x99999999)) &&
              Put(registry, u"ControlPanel\\Volume", u"Volume", REG_DWORD, Number(0x99999999)) &&
              Put(registry, u"ControlPanel\\Volume", u"Screen", REG_DWORD, Number(0x1)) &&
              Put(registry, u"ControlPanel\\Volume", u"Key", REG_DWORD, Number(0x2)) &&
              Put(registry, u"Software\\HTC\\BTProfile", u"ON", REG_DWORD, Number(0));
    for (const Event& event : kEvents) {
        std::u16string path = std::u16string(u"ControlPanel\\Notifications\\") + event.key;
        ok = ok && Put(registry, path, u"Default", REG_SZ, RegistryTextBytes(event.displayName)) &&
             Put(registry, path, u"Options", REG_DWORD, Number(event.options)) &&
             Put(registry, path, u"Wave", REG_SZ, RegistryTextBytes(event.wave));
    }
    std::int64_t key = 0;
    ok = ok && registry.CreateKey(RegistryStore::kLocalMachine, u"Software\\Microsoft\\Today\\Items", &key) == 0;

    int pitch = 3;
    for (const char* sound : kSounds) {
        auto path = MakeDeviceFilePath(device, u"\\Windows\\" + FromUtf8(sound));
        ok = ok && path && WriteWave(*path, pitch++);
    }
    std::error_code ec;
    std::filesystem::create_directories(device.FsRoot() + "/My Documents", ec);
    std::filesystem::create_directories(device.FsRoot() + "/Program Files", ec);
    if (!ok) *error = "cannot set up a new device in " + device.Folder();
    return ok;
}

int PlacePlatformPrograms(Device& device, const std::string& binFolder) {
    std::string binary = binFolder + "/" + kHelpViewer;
    if (access(binary.c_str(), X_OK) != 0) return 0;
    return WriteProgramStub(device, u"\\Windows\\" + FromUtf8(kHelpViewer) + u".exe", binary) ? 1 : 0;
}

int PlaceBuiltPrograms(Device& device, const std::string& binFolder) {
    int placed = PlacePlatformPrograms(device, binFolder);
    for (const char* program : kPrograms) {
        std::string binary = binFolder + "/" + program;
        if (access(binary.c_str(), X_OK) != 0) continue;
        if (WriteProgramStub(device, u"\\Windows\\" + FromUtf8(program) + u".exe", binary)) ++placed;
    }
    auto help = MakeDeviceFilePath(device, u"\\Windows\\" + FromUtf8(kHelpFile));
    std::error_code ec;
    if (help && std::filesystem::copy_file(binFolder + "/" + kHelpFile, *help,
                                           std::filesystem::copy_options::overwrite_existing, ec)) {
        ++placed;
    }
    std::string library = binFolder + "/" + kTodayLibrary;
    if (access(library.c_str(), R_OK) == 0 && WriteProgramStub(device, kTodayLibraryPath, library) &&
        RegisterTodayItem(device)) {
        ++placed;
        // The button skins go beside the item's library, where it looks for
        // them, as the package puts them beside the programs.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(binFolder, ec)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("Trilune", 0) != 0 || entry.path().extension() != ".bmp") continue;
            auto target = MakeDeviceFilePath(device, u"\\Windows\\" + FromUtf8(name));
            std::error_code copyError;
            if (target) std::filesystem::copy_file(entry.path(), *target,
                                                   std::filesystem::copy_options::overwrite_existing, copyError);
        }
    }
    return placed;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}
