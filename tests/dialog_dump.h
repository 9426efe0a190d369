// Reading what `ui dump` wrote of a dialog in the tests: one control's JSON
// object by its number, and the fields the tests look at.
#pragma once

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

// The raw JSON of a number or true/false field of a control ("check",
// "visible", "enabled", "selected", "time" with its quotes); empty when absent.
std::string ControlField(const std::string& control, const std::string& name);
// A number field of a control ("selected", "position", "check"); -99 when absent.
long long NumberField(const std::string& control, const std::string& name);
bool FlagField(const std::string& control, const std::string& name);

// The items of a list control: text and data.
std::vector<std::pair<std::string, long long>> ListItems(const std::string& control);
// The texts of a list's items, one per line.
std::string ItemTexts(const std::string& control);
// The text of the selected item of a list control; "" with no selection.
std::string SelectedItem(const std::string& control);
