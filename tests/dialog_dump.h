// Reading what `ui dump` wrote of a dialog in the tests: one control's JSON
// object by its number, and the fields the tests look at.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "journal.h"

// The whole of a file the dialog wrote; empty when there is none.
std::string ReadText(const std::string& path);

// One control of a dump: its JSON object, from its number up to the next control.
std::string ControlJson(const std::string& dump, int id);
// The "text" field of a control as the dump writes it, to find in ControlJson.
std::string TextField(const std::u16string& text);

// A number field of a control ("selected", "position", "check"); -99 when absent.
inline long long NumberField(const std::string& control, const std::string& name) {
    std::size_t at = control.find("\"" + name + "\":");
    if (at == std::string::npos) return -99;
    return std::strtoll(control.c_str() + at + name.size() + 3, nullptr, 10);
}

inline bool FlagField(const std::string& control, const std::string& name) {
    return control.find("\"" + name + "\":true") != std::string::npos;
}

// The items of a list control: text and data.
inline std::vector<std::pair<std::string, long long>> ListItems(const std::string& control) {
    std::vector<std::pair<std::string, long long>> items;
    std::size_t at = control.find("\"items\":[");
    if (at == std::string::npos) return items;
    at += 9;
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

// The text of the selected item of a list control; "" with no selection.
inline std::string SelectedItem(const std::string& control) {
    long long selected = NumberField(control, "selected");
    auto items = ListItems(control);
    if (selected < 0 || selected >= static_cast<long long>(items.size())) return "";
    return items[selected].first;
}

// The raw JSON of a number or true/false field of a control ("check",
// "visible", "enabled", "selected", "time" with its quotes); empty when absent.
std::string ControlField(const std::string& control, const std::string& name);
// The text of a list's selected item; "(none)" when nothing is selected.
std::string SelectedItemText(const std::string& control);
// The texts of a list's items, one per line.
std::string ItemTexts(const std::string& control);
