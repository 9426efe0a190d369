#include "dialog_dump.h"

#include <fstream>
#include <sstream>

#include "common/wstring.h"
#include "device/core/device.h"

std::string ControlJson(const std::string& dump, int id) {
    std::size_t at = dump.find("{\"id\":" + std::to_string(id) + ",");
    if (at == std::string::npos) return "";
    std::size_t end = dump.find("{\"id\":", at + 1);
    return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string TextField(const std::u16string& text) { return "\"text\":" + JsonString(ToUtf8(text)) + ","; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
