#include "options_device.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/store_layout.h"
#include "device/files/device_files.h"

using namespace platform;

OptionsDevice::OptionsDevice(unsigned language) : device(language) {
    device.WriteDefaultStore();
    files = std::filesystem::path(device.Folder()).parent_path().string();
    EXPECT_TRUE(WriteProgramStub(device.Raw(), u"\\Windows\\TriluneOptions.exe",
                                 std::string(TRILUNE_BIN_DIR) + "/TriluneDialogHost"));
}

void OptionsDevice::Queue(const std::vector<std::string>& action) {
    std::vector<std::string> args = {"ui"};
    args.insert(args.end(), action.begin(), action.end());
    std::string err;
    ASSERT_EQ(device.Cli(args, nullptr, &err), 0) << err;
}

void OptionsDevice::QueueAll(const std::vector<std::vector<std::string>>& actions) {
    for (const auto& action : actions) Queue(action);
}

int OptionsDevice::Run(const std::string& dialog) { return device.Run("TriluneOptions.exe", dialog); }

std::string OptionsDevice::Cli(const std::vector<std::string>& args) {
    std::string out, err;
    int code = device.Cli(args, &out, &err);
    return code == 0 ? out : "exit " + std::to_string(code) + ": " + err;
}

QJsonObject OptionsDevice::Dump() {
    std::ifstream in(DumpPath());
    std::stringstream text;
    text << in.rdbuf();
    return QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
}

std::map<int, QJsonObject> OptionsDevice::Controls() {
    std::map<int, QJsonObject> controls;
    for (const auto& control : Dump()["controls"].toArray()) {
        controls[control.toObject()["id"].toInt()] = control.toObject();
    }
    return controls;
}

void OptionsDevice::WriteFile(const std::u16string& devicePath, const std::vector<std::uint8_t>& bytes) {
    auto path = MakeDeviceFilePath(device.Raw(), devicePath);
    ASSERT_TRUE(path);
    std::ofstream out(*path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool OptionsDevice::FileExists(const std::u16string& devicePath) {
    auto path = MakeDeviceFilePath(device.Raw(), devicePath);
    return path && std::filesystem::exists(*path);
}

void OptionsDevice::SetRoot(const std::u16string& name, std::uint32_t value) {
    device.SetDword(HKEY_LOCAL_MACHINE, store::kRoot, name, value);
}

void OptionsDevice::SetRootText(const std::u16string& name, const std::u16string& text) {
    device.SetText(HKEY_LOCAL_MACHINE, store::kRoot, name, text);
}

std::optional<std::uint32_t> OptionsDevice::Root(const std::u16string& name) {
    return device.Dword(HKEY_LOCAL_MACHINE, store::kRoot, name);
}

std::optional<std::string> OptionsDevice::RootText(const std::u16string& name) {
    return device.Text(HKEY_LOCAL_MACHINE, store::kRoot, name);
}

std::vector<std::string> ItemTexts(const QJsonObject& control) {
    std::vector<std::string> texts;
    for (const auto& item : control["items"].toArray()) texts.push_back(item.toObject()["text"].toString().toStdString());
    return texts;
}
