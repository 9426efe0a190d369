#include "device/help/help_viewer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/wstring.h"
#include "device/core/device.h"
#include "device/core/new_device.h"
#include "device/core/windowed_run.h"
#include "device/files/device_files.h"

namespace {

// Help files are short pages; anything longer is read no further.
constexpr std::size_t kLongestPage = 4 * 1024 * 1024;

std::optional<std::string> ReadPage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kLongestPage, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The screen the device has, for the viewer's window.
void ScreenSize(const Device& device, int* width, int* height) {
    if (std::sscanf(device.State("screen", "240x320").c_str(), "%dx%d", width, height) != 2 || *width <= 0 ||
        *height <= 0) {
        *width = 240;
        *height = 320;
    }
}

// The page in a window, when a person can see one; false when not.
bool ShowPage(const Device& device, const std::string& hostPath, const std::string& anchor) {
    if (!WindowedRun() || !CanShowWindows()) return false;
    std::string module = ExecutableFolder() + "/" + kHelpModuleFile;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    auto show = reinterpret_cast<HelpPageShower>(dlsym(handle, kHelpModuleEntry));
    int width = 0, height = 0;
    ScreenSize(device, &width, &height);
    return show && show(hostPath.c_str(), anchor.c_str(), width, height) == 0;
}

}  // namespace

std::optional<HelpRequest> ParseHelpCommandLine(std::u16string_view line) {
    while (!line.empty() && line.front() == u' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == u' ') line.remove_suffix(1);
    if (line.substr(0, 5) == u"file:") line.remove_prefix(5);
    HelpRequest request;
    std::size_t hash = line.find(u'#');
    if (hash != std::u16string_view::npos) {
        request.anchor = line.substr(hash + 1);
        line = line.substr(0, hash);
    }
    if (line.empty()) return std::nullopt;
    bool hasFolder = line.front() == u'\\' || line.front() == u'/';
    request.file = hasFolder ? std::u16string(line) : u"\\Windows\\" + std::u16string(line);
    return request;
}

std::vector<std::string> HtmlAnchors(const std::string& html) {
    static const std::regex attribute(R"re(\s(?:id|name)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    std::vector<std::string> anchors;
    // Attributes only count inside tags.
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        std::string tag = html.substr(at, end - at);
        for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), last; it != last; ++it) {
            anchors.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        }
        at = end + 1;
    }
    return anchors;
}

int RunHelpViewer(Device& device, std::u16string_view commandLine) {
    auto request = ParseHelpCommandLine(commandLine);
    if (!request) {
        device.Journal("help.open", {{"file", JsonString("")}, {"anchor", JsonString("")}, {"anchorFound", "false"},
                                     {"result", JsonString("no file")}});
        return 1;
    }
    std::string anchor = ToUtf8(request->anchor);
    auto hostPath = FindDeviceFile(device, request->file);
    std::optional<std::string> page = hostPath ? ReadPage(*hostPath) : std::nullopt;
    bool anchorFound = false;
    if (page && !anchor.empty()) {
        auto anchors = HtmlAnchors(*page);
        anchorFound = std::find(anchors.begin(), anchors.end(), anchor) != anchors.end();
    }
    device.Journal("help.open", {{"file", JsonString(ToUtf8(request->file))},
                                 {"anchor", JsonString(anchor)},
                                 {"anchorFound", anchorFound ? "true" : "false"},
                                 {"result", JsonString(page ? "shown" : "missing file")}});
    if (!page) return 1;
    ShowPage(device, *hostPath, anchorFound ? anchor : std::string());
    return 0;
}
