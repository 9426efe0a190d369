// A package's setup library as the platform's package installer calls it:
// four functions, found by their C names, called around the copying and the
// removal of the package's files. Each answers whether the installer goes on.
#pragma once

#include "platform/types.h"

namespace platform {

// Answers of the four functions; every other value stops the installer.
constexpr int kInstallInitContinue = 0;
constexpr int kInstallExitDone = 0;
constexpr int kUninstallInitContinue = 0;
constexpr int kUninstallExitDone = 0;

// Before any file is copied: the parent window for message boxes, whether
// this is the first call of this installation, whether the package was
// installed before, and the installation folder (a device path).
using InstallInitFn = int (*)(HWND parent, bool firstCall, bool previouslyInstalled, const WideText& installDir);
// After the files are copied and the registry written, with the counts of
// folders, files, registry keys, registry values and shortcuts that failed.
using InstallExitFn = int (*)(HWND parent, const WideText& installDir, WORD failedDirs, WORD failedFiles,
                              WORD failedRegKeys, WORD failedRegValues, WORD failedShortcuts);
// Before any file of the package is removed.
using UninstallInitFn = int (*)(HWND parent, const WideText& installDir);
// After the files are removed.
using UninstallExitFn = int (*)(HWND parent);

inline constexpr const char* kInstallInitName = "Install_Init";
inline constexpr const char* kInstallExitName = "Install_Exit";
inline constexpr const char* kUninstallInitName = "Uninstall_Init";
inline constexpr const char* kUninstallExitName = "Uninstall_Exit";

}  // namespace platform
