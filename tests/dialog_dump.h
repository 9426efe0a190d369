// Reading what `ui dump` wrote of a dialog: one control's JSON object by
// its number, and the fields the tests look at.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/wstring.h"
#include "device/core/device.h"
#include "journal.h"

// One control of a dump: its JSON object, from its number up to the next control.
inline std::string ControlJson(const std::string& dump, int id) {
    std::size_t at = dump.find("{\"id\":" + std::to_string(id) + ",");
    if (at == std::string::npos) return "";
    std::size_t end = dump.find("{\"id\":", at + 1);
    return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The "text" field as it would be written for `text`.
inline std::string TextField(const std::u16string& text) { return "\"text\":" + JsonString(ToUtf8(text)) + ","; }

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
