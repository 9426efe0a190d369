// install-bench: the median time of installing Trilune-Pro.cab and removing
// it again on a bare device (two runs of trilune-device), against the floor
// of the same work done plainly: copying the same files into place and
// importing the same registry values with trilune-device reg import, then
// deleting both again (one import of the deletions). Goal: at most 2 times.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/comparison_table.h"
#include "bench/program_run.h"
#include "device/core/device.h"
#include "device/core/new_device.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = TRILUNE_BIN_DIR;
const std::string kDeviceTool = kBin + "/trilune-device";
const std::string kPackage = kBin + "/Trilune-Pro.cab";
// The keys the installation adds, the platform's list of programs included.
const char* const kAddedKeys[] = {"HKEY_LOCAL_MACHINE\\Software\\Trilune",
                                  "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Trilune",
                                  "HKEY_LOCAL_MACHINE\\Software\\Apps\\Trilune-Pro"};

std::string BareDevice(const std::string& name) {
    auto folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::string error;
    NewDeviceOptions options;
    auto device = Device::Open(folder.string(), &options, &error);
    if (!device) {
        std::fprintf(stderr, "install-bench: %s\n", error.c_str());
        std::exit(1);
    }
    PlacePlatformPrograms(*device, kBin);
    return folder.string();
}

std::set<std::string> Files(const std::string& device) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(device + "/fs")) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), device + "/fs").string());
    }
    return files;
}

std::string Capture(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

}  // namespace

int main() {
    // What one installation adds: its files (kept aside with their bytes)
    // and its registry keys (as regedit text to import, and to delete).
    std::string scratch = BareDevice("install-bench-scratch");
    std::set<std::string> bare = Files(scratch);
    RunProgram(kDeviceTool, {"install", kPackage}, scratch);
    std::string staging = scratch + "-files";
    std::vector<std::string> added;
    for (const auto& file : Files(scratch)) {
        if (bare.count(file)) continue;
        added.push_back(file);
        fs::create_directories(fs::path(staging + "/" + file).parent_path());
        fs::copy_file(scratch + "/fs/" + file, staging + "/" + file, fs::copy_options::overwrite_existing);
    }
    std::string addText = "Windows Registry Editor Version 5.00\n", removeText = addText;
    for (const char* key : kAddedKeys) {
        std::string exported = Capture(kDeviceTool + " --device '" + scratch + "' reg export '" + key + "'");
        addText += exported.substr(exported.find('\n') + 1);
        removeText += "\n[-" + std::string(key) + "]\n";
    }
    RunProgram(kDeviceTool, {"uninstall", "Trilune-Pro"}, scratch);
    std::string addReg = staging + "/add.reg", removeReg = staging + "/remove.reg";
    WriteText(addReg, addText);
    WriteText(removeReg, removeText);

    std::string installed = BareDevice("install-bench-package");
    std::string copied = BareDevice("install-bench-floor");
    std::vector<Comparison> comparisons = {
        {"install + uninstall of Trilune-Pro.cab", "copy the files + reg import, then remove both",
         [&] {
             RunProgram(kDeviceTool, {"install", kPackage}, installed);
             RunProgram(kDeviceTool, {"uninstall", "Trilune-Pro"}, installed);
         },
         [&] {
             for (const auto& file : added) {
                 fs::path target = copied + "/fs/" + file;
                 fs::create_directories(target.parent_path());
                 fs::copy_file(staging + "/" + file, target, fs::copy_options::overwrite_existing);
             }
             RunProgram(kDeviceTool, {"reg", "import", addReg}, copied);
             for (const auto& file : added) fs::remove(copied + "/fs/" + file);
             RunProgram(kDeviceTool, {"reg", "import", removeReg}, copied);
         },
         true, 1, {}, {}, 2.0},
    };
    std::printf("install-bench: %zu files, %zu bytes of registry text per installation\n", added.size(),
                addText.size());
    RunComparisons(comparisons, 15);
    PrintComparisons(comparisons);
    for (const auto& folder : {scratch, staging, installed, copied}) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return 0;
}
