// ui: queue what a person would do to the dialogs of headless programs,
// render a deliverable's dialogs, and the gallery of all of them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "common/wstring.h"
#include "device/cli/cli.h"
#include "device/files/device_files.h"
#include "device/processes/device_processes.h"
#include "device/core/device_ports.h"
#include "device/core/new_device.h"
#include "device/message_boxes/message_box_answers.h"
#include "device/resources/dialog_table.h"
#include "device/resources/module_resources.h"
#include "device/ui/dialog_render.h"
#include "device/message_boxes/qt_message_box.h"
#include "device/packages/package_installer.h"
#include "device/ui/ui_actions.h"
#include "device/core/windowed_run.h"

namespace fs = std::filesystem;

namespace {

std::string ProgramName(std::string program) {
    std::size_t slash = program.find_last_of("\\/");
    if (slash != std::string::npos) program = program.substr(slash + 1);
    if (program.size() > 4 && program.substr(program.size() - 4) == ".exe") program.resize(program.size() - 4);
    return program;
}

int Render(const std::string& folder, const CliArgs& args) {
    Expect(args.size() >= 3, "ui render PROGRAM TEMPLATE [--language N] [--landscape] [--png FILE] [--json FILE]");
    RenderRequest request;
    std::string program = ProgramName(args[1]);
    unsigned long number = Number(args[2], "template number");
    Expect(number > 0 && number <= 0xFFFF, "bad template number: " + args[2]);
    for (std::size_t i = 3; i < args.size(); ++i) {
        auto next = [&]() -> const std::string& {
            Expect(i + 1 < args.size(), args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--language") {
            unsigned long language = Number(next(), "language");
            Expect(language <= 0xFFFF, "bad language: " + args[i]);
            request.language = static_cast<platform::DWORD>(language & 0x3FF);
        } else if (args[i] == "--landscape") {
            request.landscape = true;
        } else if (args[i] == "--png") {
            request.png = next();
        } else if (args[i] == "--json") {
            request.json = next();
        } else {
            Usage("unknown option for ui render: " + args[i]);
        }
    }
    Expect(!request.png.empty() || !request.json.empty(), "ui render needs --png FILE or --json FILE");
    // The program's own folder when the device has it, else the built programs beside this tool.
    std::string binFolder = ExecutableFolder();
    if (Device::Exists(folder)) {
        auto device = OpenDevice(folder);
        if (auto found = FindProgram(*device, FromUtf8(program + ".exe"), u"")) {
            binFolder = fs::path(found->hostBinary).parent_path().string();
        }
    }
    request.resources = ProgramResources(program, binFolder);
    if (!request.resources) Die(1, "no resources of " + program + " in " + binFolder);
    auto table = ReadDialogTable(*request.resources);
    if (!table) Die(1, "the dialog table of " + program + " is damaged");
    request.dialog = DialogOfTemplate(*table, static_cast<platform::WORD>(number));
    std::string problem = RenderDialog(request);
    if (!problem.empty()) Die(1, problem);
    return 0;
}

// A dialog of several templates is shown through its row of the dialog
// table, in every language and orientation; its other templates are not
// shown alone. Any other template is shown as it is, in both orientations.
int Gallery(const CliArgs& args) {
    Expect(args.size() == 2, "ui gallery FOLDER");
    fs::path folder = args[1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Die(1, "cannot make " + folder.string() + ": " + ec.message());
    struct Language {
        platform::DWORD id;
        const char* name;
    } languages[] = {{9, "english"}, {7, "german"}, {16, "italian"}, {29, "swedish"}};

    std::vector<fs::path> resourceFiles;
    for (const auto& entry : fs::directory_iterator(ExecutableFolder(), ec)) {
        if (entry.path().extension() == ".res") resourceFiles.push_back(entry.path());
    }
    std::sort(resourceFiles.begin(), resourceFiles.end());
    int written = 0;
    auto render = [&](RenderRequest request, const std::string& name) {
        request.png = (folder / (name + ".png")).string();
        std::string problem = RenderDialog(request);
        if (!problem.empty()) Die(1, name + ": " + problem);
        std::printf("%s\n", request.png.c_str());
        ++written;
    };
    for (const fs::path& file : resourceFiles) {
        std::string program = file.stem().string();
        auto resources = ResourceImage::Load(file.string());
        if (!resources) continue;
        auto table = ReadDialogTable(*resources);
        if (!table) Die(1, file.filename().string() + ": the dialog table is damaged");
        auto shownThroughItsRow = [&](platform::WORD id) {
            return std::any_of(table->begin(), table->end(), [&](const TableDialog& row) {
                return !row.OneLayout() && row.English() != id && row.Holds(id);
            });
        };
        for (platform::WORD id : resources->Ids(platform::RT_DIALOG)) {
            if (shownThroughItsRow(id)) continue;
            TableDialog dialog = DialogOfTemplate(*table, id);
            for (bool landscape : {false, true}) {
                RenderRequest request;
                request.resources = resources;
                request.dialog = dialog;
                request.landscape = landscape;
                std::string orientation = landscape ? "-landscape" : "-portrait";
                if (dialog.OneLayout()) {
                    render(request, program + "-" + std::to_string(id) + orientation);
                    continue;
                }
                for (const Language& language : languages) {
                    request.language = language.id;
                    render(request, program + "-" + std::to_string(id) + "-" + language.name + orientation);
                }
            }
        }
    }
    if (written == 0) Die(1, "no dialogs to render (no .res beside the programs)");
    return 0;
}

// The programs as they run, one picture per row, language and orientation.
// Device code knows the programs only by name: a row whose program is not
// built is skipped. A dialog of the settings program that runs apart from
// the page runs through the dialog host, a tool of the tests.
struct Shot {
    const char* program;    // in \Windows or the package's folder, or built beside this tool
    const char* arguments;  // its command line
    const char* name;       // of the pictures
    int command = 0;        // a menu command of the program that opens the dialog, or 0
};
constexpr Shot kShots[] = {
    {"TrilunePopup.exe", "", "popup"},
    {"TriluneOptions.exe", "", "options-page"},
    {"TriluneDialogHost.exe", "rename", "rename"},
    {"TriluneDialogHost.exe", "notifications", "notifications"},
    {"TriluneDialogHost.exe", "autoswitch", "autoswitch"},
    // These find the skins in the settings program's own folder.
    {"TriluneOptions.exe", "", "selection-options", 40029},
    {"TriluneOptions.exe", "", "selection-order", 40064},
    {"TriluneDialogHost.exe", "ringtone-location", "ringtone-location"},
    {"TriluneDialogHost.exe", "sim-pin", "sim-pin"},
};

struct ShotLanguage {
    unsigned id;
    const char* name;
};
constexpr ShotLanguage kShotLanguages[] = {
    {0x0409, "english"}, {0x0407, "german"}, {0x0410, "italian"}, {0x041D, "swedish"}};

// A device folder that is removed with the object.
struct ThrowawayFolder {
    ThrowawayFolder() {
        std::string pattern = (fs::temp_directory_path() / "trilune-shots.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ThrowawayFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

// A device to take one picture on: a copy of `from` when it is a device,
// else a new one with the store of a fresh install.
std::unique_ptr<Device> ShotDevice(const std::string& from, const std::string& folder, unsigned language,
                                   bool landscape, std::string* problem) {
    std::error_code ec;
    NewDeviceOptions options;
    options.language = language;
    if (landscape) std::swap(options.screenWidth, options.screenHeight);
    bool copy = Device::Exists(from);
    if (copy) {
        fs::copy(from, folder, fs::copy_options::recursive, ec);
        if (ec) {
            *problem = "cannot copy the device: " + ec.message();
            return nullptr;
        }
    }
    auto device = Device::Open(folder, copy ? nullptr : &options, problem);
    if (!device) return nullptr;
    ClearUiActions(*device);
    device->SetState("language", std::to_string(language));
    device->SetState("screen", std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight));
    if (copy) return device;
    // The product as its package puts it on a new phone, default store and all.
    DevicePorts ports(folder, kInstallerModule);
    std::string app, error;
    if (!ports.Attached() || !InstallPackage(*ports.GetDevice(), ExecutableFolder() + "/Trilune-Pro.cab", &app, &error)) {
        *problem = "cannot install Trilune-Pro.cab (beside this tool) on a new device: " + error;
        return nullptr;
    }
    return device;
}

// The program of a row on the device, placed from beside this tool when
// the device lacks it.
std::optional<ProgramStart> ShotProgram(Device& device, const std::string& program) {
    std::u16string name = FromUtf8(program);
    if (auto found = FindProgram(device, name, u"")) return found;
    // Where the package puts the product's programs.
    if (auto installed = FindProgram(device, u"\\Program Files\\Trilune-Pro\\" + name, u"")) return installed;
    std::string binary = ExecutableFolder() + "/" + ProgramName(program);
    if (access(binary.c_str(), X_OK) != 0) return std::nullopt;
    if (!WriteProgramStub(device, u"\\Windows\\" + name, binary)) return std::nullopt;
    return FindProgram(device, name, u"");
}

int Shots(const std::string& folder, const CliArgs& args) {
    Expect(args.size() >= 2, "ui shots FOLDER [NAME...]");
    fs::path out = fs::absolute(args[1]);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) Die(1, "cannot make " + out.string() + ": " + ec.message());
    std::vector<std::string> wanted(args.begin() + 2, args.end());
    for (const std::string& name : wanted) {
        Expect(std::any_of(std::begin(kShots), std::end(kShots), [&](const Shot& s) { return name == s.name; }),
               "no shot named " + name);
    }
    int written = 0;
    for (const Shot& shot : kShots) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shot.name) == wanted.end()) continue;
        for (const ShotLanguage& language : kShotLanguages) {
            for (bool landscape : {false, true}) {
                std::string base = std::string(shot.name) + "-" + language.name + (landscape ? "-landscape" : "-portrait");
                ThrowawayFolder scratch;
                if (scratch.path.empty()) Die(1, "cannot make a folder for the device");
                std::string problem;
                auto device = ShotDevice(folder, scratch.path + "/device", language.id, landscape, &problem);
                if (!device) Die(1, base + ": " + problem);
                auto program = ShotProgram(*device, shot.program);
                if (!program) {
                    std::printf("skipped %s: no %s\n", base.c_str(), shot.program);
                    continue;
                }
                // The picture and the dump are taken once the dialog has
                // handled what its start sent it; with no action left it closes.
                std::string png = (out / (base + ".png")).string(), json = (out / (base + ".json")).string();
                fs::remove(png, ec);
                bool opened = shot.command == 0 || QueueUiAction(*device, {"command", std::to_string(shot.command)});
                if (!opened || !QueueUiAction(*device, {"snap", png}) || !QueueUiAction(*device, {"dump", json})) {
                    Die(1, base + ": cannot queue the picture");
                }
                int exitCode = 0;
                if (!StartProgram(*device, *program, FromUtf8(shot.arguments), true, &exitCode)) {
                    Die(1, base + ": cannot start " + shot.program);
                }
                SettlePrograms(*device, 15000);
                if (!fs::exists(png)) Die(1, base + ": " + shot.program + " showed no dialog");
                std::printf("%s\n", png.c_str());
                ++written;
            }
        }
    }
    if (written == 0) Die(1, "no program to take pictures of");
    return 0;
}

// The box of a windowed run, for programs that carry no Qt: shown on the
// display, the answer printed. Needs no device.
int MessageBox(const CliArgs& args) {
    const char* usage = "ui messagebox --text TEXT --caption TEXT --flags N [--png FILE]";
    std::string text, caption, png;
    unsigned long flags = 0;
    bool hasText = false;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        Expect(i + 1 < args.size(), args[i] + " needs a value");
        if (args[i] == "--text") {
            text = args[i + 1];
            hasText = true;
        } else if (args[i] == "--caption") {
            caption = args[i + 1];
        } else if (args[i] == "--flags") {
            flags = Number(args[i + 1], "flags");
            Expect(flags <= 0xFFFFFFFFul, "bad flags: " + args[i + 1]);
        } else if (args[i] == "--png") {
            png = args[i + 1];
        } else {
            Usage(std::string("unknown option for ui messagebox: ") + args[i] + " (" + usage + ")");
        }
    }
    Expect(hasText, usage);
    // Whoever asks for this box wants it seen, not drawn offscreen.
    setenv(kWindowedVariable, "1", 1);
    if (!CanShowWindows()) Die(1, "no display to show a message box on (set DISPLAY or QT_QPA_PLATFORM)");
    int answer = ShowQtMessageBox(FromUtf8(text), FromUtf8(caption), static_cast<platform::DWORD>(flags), png);
    std::printf("%s\n", AnswerName(answer).c_str());
    return 0;
}

int Ui(const std::string& folder, const CliArgs& args) {
    Expect(!args.empty(), "ui ACTION ... (see trilune-device --help)");
    if (args[0] == "messagebox") return MessageBox(args);
    if (args[0] == "render") return Render(folder, args);
    if (args[0] == "gallery") return Gallery(args);
    if (args[0] == "shots") return Shots(folder, args);
    if (args[0] == "list" || args[0] == "clear") {
        Expect(args.size() == 1, "ui " + args[0] + " takes no arguments");
        auto device = OpenDevice(folder);
        if (args[0] == "clear") return ClearUiActions(*device) ? 0 : (Die(1, "cannot clear the actions"), 1);
        for (const UiAction& action : QueuedUiActions(*device)) {
            std::string line;
            for (const auto& word : action) line += (line.empty() ? "" : " ") + word;
            std::printf("%s\n", line.c_str());
        }
        return 0;
    }
    UiAction action = args;
    // Files are named for the program that writes them, which may run elsewhere.
    if (WritesFile(action)) {
        std::error_code ec;
        fs::path absolute = fs::absolute(action[1], ec);
        if (!ec) action[1] = absolute.string();
    }
    std::string problem = CheckUiAction(action);
    if (!problem.empty()) Usage(problem);
    auto device = OpenDevice(folder);
    if (!QueueUiAction(*device, action)) Die(1, "cannot queue the action");
    return 0;
}

}  // namespace

TRILUNE_CLI_COMMAND(Ui, "ui", 80, R"(  ui ACTION                queue an action for the dialogs of the next headless
                           program; each dialog takes actions in order and is
                           closed when none are left (journal: "ui.dialog",
                           "ui.action" with "error" when it failed, "ui.close"):
        click ID | check ID | uncheck ID      tap a button (check/uncheck only
                                              when its state differs)
        select ID text TEXT | select ID index N   pick a list or combo item
        text ID TEXT        type into an edit (journaled as stars when the
                            edit is masked)        trackbar ID N
        time ID HH:MM       set a time picker      size | rotate | close
        command ID          a menu bar command     done   the Done button
        wait MS             keep the dialog open up to MS milliseconds, taking
                            WM_CLOSE that other programs post to it
        snap FILE.png       picture of the dialog on top
        dump FILE.json      the dialog on top as JSON: {"title","rect","font",
                            "controls":[{"id","kind","class","style","text"
                            (stars for a masked edit),
                            "visible","enabled","rect",...}],"done",
                            "menuBar":{"menu","buttons":[{"position",
                            "bitmap","command","text","tip"}],"items":[{"text",
                            "command","separator","items"}]}}
  ui list                  the queued actions, one a line, words joined by blanks
  ui clear                 drop every queued action
  ui render PROGRAM TEMPLATE [--language N] [--landscape] [--png FILE] [--json FILE]
                           show dialog TEMPLATE of PROGRAM.res (beside the
                           device's PROGRAM.exe, else beside this tool) as a
                           device in language N shows it (primary language or
                           identifier: 7 German, 16 Italian, 29 Swedish, any
                           other English, the default), in portrait or, with
                           --landscape, in landscape. When TEMPLATE is the
                           English portrait template of a dialog in the .res's
                           dialog table, the template the table gives for the
                           language and orientation is shown; any other
                           template as it is. The dialog fills the screen
                           between the shell's bars when the table says the
                           shell sizes it so
  ui gallery FOLDER        every dialog of every .res beside this tool, as its
                           dialog table groups the templates: a dialog with
                           templates per language or orientation in the four
                           languages and both orientations, as PROGRAM-
                           TEMPLATE-LANGUAGE-ORIENTATION.png (TEMPLATE the
                           English portrait one), any other template as
                           PROGRAM-TEMPLATE-ORIENTATION.png; prints each
                           file written
  ui shots FOLDER [NAME...]
                           the programs as they run from a real store: each
                           program of the shots table (popup, ringtone-location,
                           sim-pin; NAMEs choose some) started on a throwaway
                           device, a copy of the device when there is one, else
                           a new one with the store of a fresh install, in the
                           four languages and both orientations; once it is
                           idle its dialog is saved as NAME-LANGUAGE-
                           ORIENTATION.png, with the dialog's dump (ui dump)
                           as .json beside it, and closed; prints each picture
                           written, or "skipped" for a program not built
  ui messagebox --text TEXT --caption TEXT --flags N [--png FILE]
                           show a message box on the display (the boxes of a
                           windowed run of a program without Qt); flags as
                           the platform's (buttons | icon | default button);
                           prints the answer: ok, cancel, yes or no. Closing
                           the box answers cancel (ok in an OK box, no in a
                           yes/no box). --png saves the box as shown.
                           TRILUNE_MESSAGEBOX_PRESS=ok|cancel|yes|no|enter|close
                           (test and demo aid) presses that button (enter: the
                           Return key, the default button), or closes the box,
                           as soon as it is shown
)", Ui);
