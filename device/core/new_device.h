// What a new device holds: a believable platform with its sound, volume,
// ring and notification settings, a few sounds in \Windows, and the device
// state of a freshly started phone.
#pragma once

#include <string>

class Device;

struct NewDeviceOptions {
    unsigned language = 0x0409;
    int screenWidth = 240;
    int screenHeight = 320;
    int dpi = 96;
};

bool SetUpNewDevice(Device& device, const NewDeviceOptions& options, std::string* error);

// Places the platform's own programs found in `binFolder` (the help viewer
// peghelp.exe) in \Windows: what every device has before the product is
// installed. Returns how many it placed.
int PlacePlatformPrograms(Device& device, const std::string& binFolder);

// For tests and development, the product without its package: places a
// stub in \Windows for every product program found in `binFolder`
// and for the help viewer, so that the device starts the built binaries,
// the product's help file (Trilune-Pro.htm) beside them, and one for the Today
// item's library (\Windows\Trilune.dll), which it registers under
// HKLM\Software\Microsoft\Today\Items\Trilune (DLL, Enabled 1) as the
// package does. Returns how many it placed.
int PlaceBuiltPrograms(Device& device, const std::string& binFolder);

// The folder of the running executable.
std::string ExecutableFolder();
