// Reading a dialog dump (`ui dump FILE.json`) in the tests.
#pragma once

#include <string>

// The whole of a file the dialog wrote; empty when there is none.
std::string ReadText(const std::string& path);

// One control of a dump: its JSON object, from its number up to the next control.
std::string ControlJson(const std::string& dump, int id);
// The "text" field of a control as the dump writes it, to find in ControlJson.
std::string TextField(const std::u16string& text);
