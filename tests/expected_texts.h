// The texts the deliverables' dialogs and menus show in each language: what
// the resource tests find in the compiled templates and menus, and what the
// dialog tests see once a dialog is re-laid out. One table, so that a text
// is expected in one place.
#pragma once

#include <string>
#include <vector>

namespace expected {

// English, German, Italian, Swedish: the order of every table here.
constexpr int kLanguages = 4;
constexpr int kLanguageIds[kLanguages] = {9, 7, 16, 29};
// The column of a primary language; English for any other.
int LanguageColumn(int languageId);

// The text of one control of a dialog in every language, in portrait and,
// where it differs, in landscape.
struct Label {
    const char* program;
    int dialog;  // the dialog's English portrait template
    int id;
    const char* portrait[kLanguages];
    const char* landscape[kLanguages];  // null entries: as in portrait
    const char* Text(int column, bool inLandscape) const {
        return inLandscape && landscape[column] ? landscape[column] : portrait[column];
    }
};
const std::vector<Label>& Labels();
// Null when the control's text is not part of the table.
const Label* FindLabel(const std::string& program, int dialog, int id);

// A command of a menu; command 0 is a separator.
struct MenuCommand {
    int command;
    const char* text;
};
// The options page's menu: one popup on the menu bar holding a separator,
// the Edit and Setup popups, a separator, Help and About.
struct PageMenu {
    int id;
    const char* bar;
    const char* edit;
    std::vector<MenuCommand> editCommands;
    const char* setup;
    std::vector<MenuCommand> setupCommands;
    MenuCommand help, about;
};
// In the order of the languages.
const std::vector<PageMenu>& PageMenus();

}  // namespace expected
