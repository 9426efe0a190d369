// install, uninstall, packages: the device's package installer.
#include <cstdio>

#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/core/device_ports.h"
#include "device/packages/package_installer.h"
#include "device/packages/package_record.h"

namespace {

// The installer runs as the platform's own program, whose ports the setup
// library's calls use.

int Install(const std::string& folder, const CliArgs& args) {
    Expect(args.size() == 1, "install FILE.cab");
    // The opened device is closed again at once; the call is there for its checks. A missing or
    // read-only folder ends the command here with the device's own error, before the ports attach.
    OpenDevice(folder);
    // Attaches this process to the device under the installer's module name. The object has to
    // live until InstallPackage returns, since the device used below comes from it.
    DevicePorts ports(folder, kInstallerModule);
    if (!ports.Attached()) Die(1, "cannot attach to the device in " + folder);
    std::string app, error;
    // On success app holds the name to print, on failure error holds the reason, which is shown
    // after the name of the cabinet file.
    if (!InstallPackage(*ports.GetDevice(), args[0], &app, &error)) Die(1, args[0] + ": " + error);
    std::printf("installed %s\n", app.c_str());
    return 0;
}

// Takes the package's name, not its file, and needs the same attachment as Install because the
// package's setup library is called here too.
int Uninstall(const std::string& folder, const CliArgs& args) {
    Expect(args.size() == 1, "uninstall NAME");
    OpenDevice(folder);
    DevicePorts ports(folder, kInstallerModule);
    if (!ports.Attached()) Die(1, "cannot attach to the device in " + folder);
    std::string error;
    if (!UninstallPackage(*ports.GetDevice(), args[0], &error)) Die(1, error);
    std::printf("removed %s\n", args[0].c_str());
    return 0;
}

// Only reads, so it needs neither a writable folder nor ports. With nothing installed it prints
// nothing and succeeds.
int Packages(const std::string& folder, const CliArgs& args) {
    Expect(args.empty(), "packages");
    auto device = OpenDeviceToRead(folder);
    for (const auto& [name, installDir] : InstalledPackages(*device)) {
        std::printf("%s\t%s\n", ToUtf8(name).c_str(), ToUtf8(installDir).c_str());
    }
    return 0;
}

}  // namespace

// Orders 200 to 202 keep the three package commands together in the help, behind the device
// commands numbered 10 to 70.
TRILUNE_CLI_COMMAND(Install, "install", 200, R"(  install FILE.cab          install a cabinet package as the platform's
                           installer does: its _setup.xml's folders, files,
                           registry values and shortcuts, with its setup
                           library called before (Install_Init) and after
                           (Install_Exit). Installing a package again is an
                           upgrade. Message boxes answered from the queue.
                           A package that is damaged, lacks _setup.xml or
                           names a path outside the device or a key outside
                           HKLM and HKCU is refused, the device untouched.
                           Prints: installed NAME
)", Install);
TRILUNE_CLI_COMMAND(Uninstall, "uninstall", 201, R"(  uninstall NAME           remove the installed package NAME: its setup
                           library's Uninstall_Init, then exactly what its
                           installation added, then Uninstall_Exit.
                           Prints: removed NAME
)", Uninstall);
TRILUNE_CLI_COMMAND(Packages, "packages", 202, R"(  packages                 the installed packages: NAME<TAB>INSTALL FOLDER
)", Packages);
