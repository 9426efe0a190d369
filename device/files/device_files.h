// The device's file system: fs/ in the device folder. Device paths use
// backslashes ("\Windows\Alarm1.wav") and are matched without regard to
// case; "." and ".." have no meaning on the device and are refused.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

class Device;

// The host path of an existing device file or folder.
std::optional<std::string> FindDeviceFile(const Device& device, std::u16string_view devicePath);
// The same with the file's status (stat, links followed), for callers that
// check a file they read before: a path named as it was made takes one look.
struct DeviceFileStatus {
    std::string path;
    struct stat status;
};
std::optional<DeviceFileStatus> StatDeviceFile(const Device& device, std::u16string_view devicePath);
// The host path at which a device file would be made: existing folders are
// matched without regard to case, missing ones are created.
std::optional<std::string> MakeDeviceFilePath(const Device& device, std::u16string_view devicePath);

// Programs on the device are small stub files that name the built binary
// to run ("#!trilune-program" and the host path on the next line).
bool WriteProgramStub(const Device& device, std::u16string_view devicePath, const std::string& hostBinary);
// The bytes of such a stub.
std::string ProgramStubText(const std::string& hostBinary);
std::optional<std::string> ProgramStubTarget(const std::string& hostFile);
