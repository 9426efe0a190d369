#include "device/resources/dialog_table.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/locale.h"

using namespace platform;

bool TableDialog::OneLayout() const {
    return std::all_of(templates.begin(), templates.end(), [&](WORD number) { return number == English(); });
}

bool TableDialog::Holds(WORD number) const {
    return std::find(templates.begin(), templates.end(), number) != templates.end();
}

WORD TableDialog::Template(DWORD language, bool landscape) const {
    int column = language == kLangGerman    ? DIALOG_TABLE_GERMAN
                 : language == kLangItalian ? DIALOG_TABLE_ITALIAN
                 : language == kLangSwedish ? DIALOG_TABLE_SWEDISH
                                            : DIALOG_TABLE_ENGLISH;
    return templates[static_cast<std::size_t>(column + (landscape ? 1 : 0))];
}

TableDialog OneLayoutDialog(WORD number, WORD flags) {
    TableDialog dialog;
    dialog.flags = flags;
    dialog.templates.fill(number);
    return dialog;
}

std::optional<std::vector<TableDialog>> ReadDialogTable(const ResourceImage& resources) {
    std::vector<TableDialog> table;
    const ResourceEntry* entry = resources.Find(RT_RCDATA, IDR_DIALOG_TABLE);
    if (!entry) return table;
    constexpr std::size_t kRowBytes = DIALOG_TABLE_ROW_WORDS * 2;
    if (entry->data.size() % kRowBytes != 0) return std::nullopt;
    ByteReader reader(entry->data);
    while (reader.Left() > 0) {
        WORD row[DIALOG_TABLE_ROW_WORDS];
        for (WORD& word : row) word = reader.U16();
        TableDialog dialog;
        dialog.flags = row[DIALOG_TABLE_FLAGS];
        std::copy_n(row + DIALOG_TABLE_TEMPLATES, DIALOG_TABLE_TEMPLATE_COUNT, dialog.templates.begin());
        table.push_back(dialog);
    }
    return table;
}

TableDialog DialogOfTemplate(const std::vector<TableDialog>& table, WORD number) {
    for (const TableDialog& dialog : table) {
        if (dialog.English() == number) return dialog;
    }
    for (const TableDialog& dialog : table) {
        if (dialog.Holds(number)) return OneLayoutDialog(number, dialog.flags);
    }
    return OneLayoutDialog(number);
}
