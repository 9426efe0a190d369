// The device's package installer: installs a cabinet package (files,
// folders, registry values, shortcuts, as its _setup.xml says) and removes
// it again, calling the package's setup library where the platform does:
// Install_Init before any file is copied, Install_Exit after; Uninstall_Init
// before any file is removed, Uninstall_Exit after. A package installed
// again is an upgrade: its files are replaced, and what the earlier
// version added that the new one does not is taken away.
//
// The process must be attached to the device (DevicePorts): the setup
// library's calls go to its ports, its message boxes are answered from the
// device's queue when headless.
#pragma once

#include <string>

class Device;

// The platform's installer program, as which a process installs.
inline constexpr const char16_t* kInstallerModule = u"\\Windows\\wceload.exe";

// Installs the package; false and why (one line) when it is refused. A
// refused package leaves the device as it was: everything is checked
// before the first change.
bool InstallPackage(Device& device, const std::string& cabinetPath, std::string* appName, std::string* error);
// Removes the installed package `appName`; false and why when there is none.
bool UninstallPackage(Device& device, const std::string& appName, std::string* error);
