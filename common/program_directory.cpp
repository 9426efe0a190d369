#include "common/program_directory.h"

#include <string_view>

#include "platform/dialogs.h"
#include "platform/processes.h"
#include "platform/shell.h"

namespace {

// The platform fills a buffer of this many characters, terminator included.
constexpr std::size_t kModulePathChars = 260;
constexpr platform::DWORD kExecuteRecordSize = 60;

platform::WideText Fitted(platform::WideText path) {
    if (path.size() >= kModulePathChars) path.resize(kModulePathChars - 1);
    return path;
}

}  // namespace

platform::WideText ModulePath() { return Fitted(platform::Processes().GetModuleFileNameW()); }

platform::WideText ModulePath(platform::HINSTANCE module) {
    return Fitted(platform::Processes().GetModuleFileNameW(module));
}

WString ProgramDirectory(const char16_t* programFileName) {
    platform::WideText path = ModulePath();
    // The name is not looked for: as many characters as it has go, and the
    // separator before them. A path shorter than that leaves nothing.
    std::size_t cut = std::u16string_view(programFileName).size() + 1;
    return WString(path.size() > cut ? path.substr(0, path.size() - cut) : platform::WideText());
}

void StartFromProgramDirectory(const char16_t* ownFileName, const char16_t* programFileName, platform::HWND owner) {
    WString path = ProgramDirectory(ownFileName);
    path += u"\\";
    path += programFileName;
    platform::SHELLEXECUTEINFO info;
    info.cbSize = kExecuteRecordSize;
    info.fMask = platform::SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpFile = path.Text();
    info.nShow = platform::SW_SHOWNORMAL;
    platform::Shell().ShellExecuteEx(&info);
}
