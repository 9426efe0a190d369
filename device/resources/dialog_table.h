// A module's dialog table (platform/dialog_table.h) as the simulator reads
// it from the module's resources: which templates are one dialog in its
// languages and orientations, and how the shell shows it. What the
// simulator knows of a deliverable's dialogs comes from here, never from
// the deliverable's code.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "device/resources/resource_image.h"
#include "platform/dialog_table.h"

struct TableDialog {
    platform::WORD flags = 0;
    // In the table's order: English, English landscape, German, ...
    std::array<platform::WORD, DIALOG_TABLE_TEMPLATE_COUNT> templates{};

    // The template the dialog is created from.
    platform::WORD English() const { return templates[DIALOG_TABLE_ENGLISH]; }
    bool SizedFullScreen() const { return (flags & DIALOG_SIZED_FULL_SCREEN) != 0; }
    // The same template in every language and orientation.
    bool OneLayout() const;
    bool Holds(platform::WORD number) const;
    // The template for a primary language (English for one the table has
    // no column for) and an orientation.
    platform::WORD Template(platform::DWORD language, bool landscape) const;
};

// A dialog of one template.
TableDialog OneLayoutDialog(platform::WORD number, platform::WORD flags = 0);

// The rows of the module's table: none when the module has no table,
// nullopt when its length is not a whole number of rows.
std::optional<std::vector<TableDialog>> ReadDialogTable(const ResourceImage& resources);

// What to show for template `number`: the row whose English portrait
// template it is; else the template alone, with the flags of the row that
// holds it (none when no row does).
TableDialog DialogOfTemplate(const std::vector<TableDialog>& table, platform::WORD number);
