/*
 * Picks controls and their fields out of a dialog dump by searching the text, without parsing the
 * whole as JSON. ControlJson cuts out one control, and the other readers take that piece:
 * NumberField and FlagField go through ControlField, and SelectedItem uses a number as index into
 * ListItems. The searches rely on the dump's exact form, with no spaces and "id" as the first
 * field of a control.
 */
#include "dialog_dump.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"

std::string ControlJson(const std::string& dump, int id) {
    // The comma after the number keeps 1 from matching 10.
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
    // Skips the name, its two quotes and the colon.
    std::size_t start = at + name.size() + 3;
    std::size_t end = control.find_first_of(",}", start);
    return control.substr(start, end - start);
}

long long NumberField(const std::string& control, const std::string& name) {
    std::string field = ControlField(control, name);
    return field.empty() ? -99 : std::strtoll(field.c_str(), nullptr, 10);
}

bool FlagField(const std::string& control, const std::string& name) { return ControlField(control, name) == "true"; }

std::vector<std::pair<std::string, long long>> ListItems(const std::string& control) {
    std::vector<std::pair<std::string, long long>> items;
    std::size_t at = control.find("\"items\":[");
    if (at == std::string::npos) return items;
    at += 9;
    // Stops at the closing bracket, so an empty list gives no items. Both this opening and
    // "items":[ above are nine characters long.
    while (control.compare(at, 9, "{\"text\":\"") == 0) {
        // A name may hold braces; the object's closing brace is the first
        // one after its data.
        std::size_t end = control.find("\"data\":", at);
        end = control.find('}', end);
        auto fields = JsonFields::Parse(control.substr(at, end + 1 - at));
        if (!fields) break;
        items.emplace_back(fields->Text("text").value_or("?"), fields->Number("data").value_or(-1));
        at = end + 1;
        if (control[at] == ',') ++at;
    }
    return items;
}

std::string ItemTexts(const std::string& control) {
    std::string texts;
    for (const auto& item : ListItems(control)) texts += item.first + "\n";
    return texts;
}

std::string SelectedItem(const std::string& control) {
    long long selected = NumberField(control, "selected");
    auto items = ListItems(control);
    // A missing field reads as -99, so the lower bound also covers a control without a selection
    // field.
    if (selected < 0 || selected >= static_cast<long long>(items.size())) return "";
    return items[selected].first;
}
