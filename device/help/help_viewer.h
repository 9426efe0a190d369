// The platform's help viewer, peghelp.exe: opens a help file of the device
// at an anchor. Its command line is "file:NAME#anchor" ("file:" and the
// anchor may be left out); a NAME without a folder is looked for in
// \Windows, where packages put their help.
//
// Every request is journaled ("help.open": file as a device path, anchor,
// anchorFound, result "shown", "missing file" or "no file"). A windowed run
// also shows the page, in a window of the help module
// (libtrilune-helpview.so beside the programs), so that a headless viewer
// loads no window toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Device;

struct HelpRequest {
    std::u16string file;  // a device path
    std::u16string anchor;
};

// Nothing when the command line names no file.
std::optional<HelpRequest> ParseHelpCommandLine(std::u16string_view commandLine);
// The anchors an HTML page defines: the values of its id and name
// attributes, in page order.
std::vector<std::string> HtmlAnchors(const std::string& html);

// Opens the help that the command line asks for; 0 when the file was
// there, 1 otherwise.
int RunHelpViewer(Device& device, std::u16string_view commandLine);

// The help module's entry point: shows the page at the anchor in a window
// of that size and returns when the person closes it.
inline constexpr const char* kHelpModuleFile = "libtrilune-helpview.so";
inline constexpr const char* kHelpModuleEntry = "TriluneShowHelpPage";
using HelpPageShower = int (*)(const char* hostPath, const char* anchor, int width, int height);
