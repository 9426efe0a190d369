// Reading a dialog's dump (`trilune-device ui dump`): one control's JSON
// object and its plain fields, as the tests compare them.
#pragma once

#include <string>

// One control of a dump: its JSON object, from its number up to the next control.
std::string ControlJson(const std::string& dump, int id);
// The raw JSON of a number or true/false field of a control ("check",
// "visible", "enabled", "selected", "time" with its quotes); empty when absent.
std::string ControlField(const std::string& control, const std::string& name);
// The text of a list's selected item; "(none)" when nothing is selected.
std::string SelectedItemText(const std::string& control);
// The texts of a list's items, one per line.
std::string ItemTexts(const std::string& control);
