#include "dialog_dump.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"

namespace {

// The item texts of a list control, unescaped only as far as quotes go.
std::vector<std::string> Items(const std::string& control) {
    std::vector<std::string> items;
    std::size_t at = control.find("\"items\":[");
    if (at == std::string::npos) return items;
    std::size_t end = control.find("],\"selected\":", at);
    const std::string open = "{\"text\":\"";
    for (std::size_t item = control.find(open, at); item != std::string::npos && item < end;
         item = control.find(open, item + 1)) {
        std::size_t start = item + open.size(), stop = start;
        // Up to the closing quote, past escaped characters.
        while (stop < control.size() && control[stop] != '"') stop += control[stop] == '\\' ? 2 : 1;
        items.push_back(control.substr(start, stop - start));
    }
    return items;
}

}  // namespace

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

std::string ControlField(const std::string& control, const std::string& name) {
    // The last one: list items carry "text" and "data" of their own before "selected".
    std::size_t at = control.rfind("\"" + name + "\":");
    if (at == std::string::npos) return "";
    std::size_t start = at + name.size() + 3;
    std::size_t end = control.find_first_of(",}", start);
    return control.substr(start, end - start);
}

std::string SelectedItemText(const std::string& control) {
    int selected = std::atoi(ControlField(control, "selected").c_str());
    std::vector<std::string> items = Items(control);
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[selected] : "(none)";
}

std::string ItemTexts(const std::string& control) {
    std::string texts;
    for (const std::string& item : Items(control)) texts += item + "\n";
    return texts;
}
