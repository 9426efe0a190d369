// A device for the settings program's dialogs: the default store, the
// built programs and skins in \Windows, and the dialog host in the settings
// program's place, since the dialogs find the skins and the tray program
// beside the program by its file name. Dialogs run headless, driven by
// queued ui actions; their dumps are read as JSON.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "test_device.h"

class OptionsDevice {
public:
    explicit OptionsDevice(unsigned language = 0x0409);

    void Queue(const std::vector<std::string>& action);
    void QueueAll(const std::vector<std::vector<std::string>>& actions);
    // Runs the dialog named in the host's table and waits for the host
    // (not for what it started).
    int Run(const std::string& dialog);
    // Runs trilune-device; its output, or "exit N: STDERR" when it failed.
    std::string Cli(const std::vector<std::string>& args);
    // The actions left in the queue.
    std::string Remaining() { return Cli({"ui", "list"}); }

    std::string DumpPath() const { return files + "/dialog.json"; }
    // The controls of the last dump by number.
    std::map<int, QJsonObject> Controls();
    QJsonObject Dump();

    void WriteFile(const std::u16string& devicePath, const std::vector<std::uint8_t>& bytes);
    bool FileExists(const std::u16string& devicePath);
    void SetRoot(const std::u16string& name, std::uint32_t value);
    void SetRootText(const std::u16string& name, const std::u16string& text);
    std::optional<std::uint32_t> Root(const std::u16string& name);
    std::optional<std::string> RootText(const std::u16string& name);

    TestDevice device;
    std::string files;
};

// The items' texts of a list control in a dump.
std::vector<std::string> ItemTexts(const QJsonObject& control);
