// The texts of every localised dialog as each language and orientation
// shows it: created from the English portrait template and re-laid out, as
// the programs do. Runs on the deliverables' compiled resources
// (bin/TriluneOptions.res, bin/TrilunePopup.res).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>

#include "common/wstring.h"
#include "device/resources/dialog_table.h"
#include "device/resources/module_resources.h"
#include "device/resources/resource_formats.h"
#include "device/ui/dialog_picture.h"
#include "device/ui/dialog_render.h"
#include "expected_texts.h"
#include "options/dialog_layout.h"
#include "options/dialog_templates.h"
#include "platform/dialog_template.h"
#include "popup/resources/popup_ids.h"

using namespace platform;

namespace {

// The deliverables whose dialogs come in several languages.
const char* const kLocalisedPrograms[] = {"TriluneOptions", "TrilunePopup"};

// The programs' own re-layout, as their dialogs run it at each size change.
void RelayoutAsTheProgramsDo(HWND dialog, WORD templateNumber) { RelayoutDialog(kNoModule, dialog, templateNumber); }

// The orientation is passed on as given and not worked out from width and height, so a caller must
// keep the three in step.
struct Screen {
    int width, height, dpi;
    bool landscape;
};

// One localised dialog as a language and a screen show it.
struct Layout {
    const char* program;
    // Refers to a row of the table that RenderEveryLayout holds for the current program, and
    // `screen` to an element of the caller's list. An `inspect` that keeps a Layout after it
    // returns would be left with dangling references.
    const TableDialog& dialog;
    int language;
    const Screen& screen;
};

// Renders every localised dialog of every deliverable in the four languages
// on each screen, created from its English portrait template and re-laid
// out as the programs do, and hands each to `inspect`.
void RenderEveryLayout(std::initializer_list<Screen> screens,
                       const std::function<void(const Layout&, DialogManager&, HWND)>& inspect) {
    for (const char* program : kLocalisedPrograms) {
        auto resources = ProgramResources(program, TRILUNE_BIN_DIR);
        // A fatal assertion leaves just this helper, with the test marked as failed; the calling
        // test still runs the lines after its call.
        ASSERT_TRUE(resources) << program;
        auto table = ReadDialogTable(*resources);
        ASSERT_TRUE(table && !table->empty()) << program << " has no dialog table";
        for (const TableDialog& dialog : *table) {
            for (int language : expected::kLanguageIds) {
                for (const Screen& screen : screens) {
                    // Built anew for each combination, so no setting carries over from one
                    // language or screen to the next.
                    RenderRequest request;
                    request.resources = resources;
                    request.dialog = dialog;
                    request.relayout = RelayoutAsTheProgramsDo;
                    request.language = static_cast<DWORD>(language);
                    request.landscape = screen.landscape;
                    request.screenWidth = screen.width;
                    request.screenHeight = screen.height;
                    request.dpi = screen.dpi;
                    request.inspect = [&](DialogManager& m, HWND shown) {
                        inspect(Layout{program, dialog, language, screen}, m, shown);
                    };
                    // The first layout that fails to render ends the whole walk, so the later ones
                    // are not inspected.
                    ASSERT_EQ(RenderDialog(request), "") << program << " " << dialog.English();
                }
            }
        }
    }
}

}  // namespace

// Joins two sources: the rendered dialogs and the list of expected labels. A label belongs to a
// rendered dialog when the program and the English template number agree; the control's text after
// the re-layout is then compared with the label's text for that language and orientation.
TEST(DialogTexts, EveryLanguageAndOrientationShowsItsTexts) {
    int checked = 0;
    // One screen in both positions: 240 x 320 upright and 320 x 240 turned.
    RenderEveryLayout({{240, 320, 96, false}, {320, 240, 96, true}}, [&](const Layout& at, DialogManager& m, HWND dialog) {
        for (const expected::Label& label : expected::Labels()) {
            // at.program is a plain character pointer; the std::string makes this compare the
            // characters and not the addresses.
            if (std::string(label.program) != at.program || label.dialog != at.dialog.English()) continue;
            bool landscape = at.screen.landscape;
            std::u16string wanted = FromUtf8(label.Text(expected::LanguageColumn(at.language), landscape));
            const Control* c = m.Find(m.GetDlgItem(dialog, label.id));
            // Returns from the lambda alone: the other labels of this layout are skipped, but the
            // next layout is still inspected.
            ASSERT_TRUE(c) << at.program << " " << at.dialog.English() << " has no control " << label.id;
            EXPECT_EQ(c->text, wanted) << at.program << " dialog " << at.dialog.English() << " control " << label.id
                                       << " language " << at.language << (landscape ? " landscape" : " portrait");
            ++checked;
        }
    });
    // If no label matched a rendered dialog, the loops would pass without comparing anything.
    EXPECT_GT(checked, 0);
}

// What the simulator knows of the deliverables' dialogs is what their
// resources' tables say: the same sets as the programs' own code.
TEST(DialogTexts, TheDialogTablesHoldTheProgramsSets) {
    auto options = ProgramResources("TriluneOptions", TRILUNE_BIN_DIR);
    ASSERT_TRUE(options);
    auto table = ReadDialogTable(*options);
    ASSERT_TRUE(table);
    // The loop uses one index for both lists, so their sizes must agree first. It also makes the
    // order of the rows part of what is tested.
    ASSERT_EQ(table->size(), std::size(templates::kOptionsDialogs));
    for (std::size_t i = 0; i < table->size(); ++i) {
        const DialogTemplateSet& set = templates::kOptionsDialogs[i];
        const TableDialog& row = (*table)[i];
        EXPECT_TRUE(row.SizedFullScreen()) << set.english;
        for (bool landscape : {false, true}) {
            for (int language : expected::kLanguageIds) {
                // Asks both sides for the template of each language and orientation. Four
                // languages in two orientations make the eight numbers that a row holds, so no
                // slot goes unchecked.
                EXPECT_EQ(row.Template(static_cast<DWORD>(language), landscape),
                          ChooseTemplate(set, static_cast<DWORD>(language), landscape))
                    << set.english << " language " << language << (landscape ? " landscape" : "");
            }
        }
    }
    auto popup = ProgramResources("TrilunePopup", TRILUNE_BIN_DIR);
    ASSERT_TRUE(popup);
    table = ReadDialogTable(*popup);
    ASSERT_TRUE(table && table->size() == 1u);
    EXPECT_FALSE((*table)[0].SizedFullScreen());
    // The braces fill the eight slots from TEMPLATES_POPUP; a slot it did not supply would be
    // compared as zero.
    EXPECT_EQ((*table)[0].templates, (std::array<WORD, 8>{TEMPLATES_POPUP}));
}

TEST(DialogTexts, TheNotificationPictureSurvivesRotation) {
    auto resources = ProgramResources("TriluneOptions", TRILUNE_BIN_DIR);
    ASSERT_TRUE(resources) << "TriluneOptions.res";
    for (bool landscape : {false, true}) {
        RenderRequest request;
        request.resources = resources;
        // With an unreadable table, value_or passes an empty list on, where dereferencing the
        // optional would be undefined.
        request.dialog = DialogOfTemplate(ReadDialogTable(*resources).value_or(std::vector<TableDialog>{}),
                                          templates::kNotifications.english);
        request.relayout = RelayoutAsTheProgramsDo;
        request.landscape = landscape;
        request.inspect = [](DialogManager& m, HWND dialog) {
            const Control* picture = m.Find(m.GetDlgItem(dialog, 1069));
            ASSERT_TRUE(picture);
            ASSERT_NE(picture->image, 0u);
            // A handle other than zero is not enough: it could name a bitmap already deleted
            // during the re-layout. Looking it up shows that the object still exists.
            EXPECT_TRUE(m.Objects().Picture(picture->image));
        };
        ASSERT_EQ(RenderDialog(request), "");
    }
}

// Flattens the decoded menu into pairs of command and text, builds the same list from the expected
// page, and compares the two as wholes. A missing, additional, renamed or reordered entry
// therefore fails.
TEST(DialogTexts, ThePageMenuSpeaksEachLanguage) {
    auto resources = ProgramResources("TriluneOptions", TRILUNE_BIN_DIR);
    ASSERT_TRUE(resources) << "TriluneOptions.res";
    for (const expected::PageMenu& page : expected::PageMenus()) {
        const ResourceEntry* entry = resources->Find(RT_MENU, page.id);
        ASSERT_TRUE(entry) << page.id;
        auto menu = DecodeMenu(entry->data);
        ASSERT_TRUE(menu && menu->size() == 1) << page.id;
        const MenuItem& top = (*menu)[0];
        EXPECT_EQ(top.text, FromUtf8(page.bar));
        // separator, Edit, Setup, separator, Help, About
        ASSERT_EQ(top.items.size(), 6u) << page.id;
        EXPECT_TRUE(top.items[0].separator);
        EXPECT_EQ(top.items[1].text, FromUtf8(page.edit));
        EXPECT_EQ(top.items[2].text, FromUtf8(page.setup));
        EXPECT_TRUE(top.items[3].separator);
        std::vector<std::pair<WORD, std::u16string>> commands;
        for (const MenuItem* group : {&top.items[1], &top.items[2]}) {
            for (const MenuItem& item : group->items) {
                // Separators carry no command to compare. Their places are checked one by one
                // instead.
                if (!item.separator) commands.emplace_back(item.command, item.text);
            }
        }
        // Starts at 4 because the first four entries are the two separators and the two popups
        // already walked.
        for (std::size_t i = 4; i < top.items.size(); ++i) commands.emplace_back(top.items[i].command, top.items[i].text);
        std::vector<std::pair<WORD, std::u16string>> wanted;
        for (const auto* group : {&page.editCommands, &page.setupCommands}) {
            for (const expected::MenuCommand& item : *group) {
                // An expected entry with command 0 is left out, as separators are on the decoded
                // side; otherwise the lists could not line up.
                if (item.command) wanted.emplace_back(static_cast<WORD>(item.command), FromUtf8(item.text));
            }
        }
        for (const expected::MenuCommand& item : {page.help, page.about}) {
            wanted.emplace_back(static_cast<WORD>(item.command), FromUtf8(item.text));
        }
        EXPECT_EQ(commands, wanted) << page.id;
        // The Setup popup holds a separator before the SIM PIN entry.
        ASSERT_EQ(top.items[2].items.size(), 7u);
        // Index 5 of seven sets off the last entry. The flattened lists cannot show this, since
        // they drop separators.
        EXPECT_TRUE(top.items[2].items[5].separator);
    }
}

// Walks what the resources really contain rather than a fixed list of numbers, so a newly added
// bitmap, icon or dialog is covered without a change here.
TEST(DialogTexts, EveryPictureOfTheDeliverablesDecodes) {
    int pictures = 0;
    for (const char* program : {"Trilune", "TriluneOptions", "TrilunePopup", "TriluneTray"}) {
        auto resources = ProgramResources(program, TRILUNE_BIN_DIR);
        ASSERT_TRUE(resources) << program;
        for (WORD id : resources->Ids(RT_BITMAP)) {
            // Find is dereferenced unchecked because the number comes from the same resources' own
            // list of bitmaps.
            EXPECT_TRUE(DecodeDib(resources->Find(RT_BITMAP, id)->data)) << program << " bitmap " << id;
            ++pictures;
        }
        for (WORD id : resources->Ids(RT_GROUP_ICON)) {
            auto icon = DecodeIcon(*resources, id, 16);
            EXPECT_TRUE(icon) << program << " icon " << id;
            ++pictures;
        }
        for (WORD id : resources->Ids(RT_DIALOG)) {
            EXPECT_TRUE(ParseDialogTemplate(resources->Find(RT_DIALOG, id)->data)) << program << " dialog " << id;
        }
    }
    // Counts bitmaps and icons, not dialogs: it fails if the four programs listed no picture at
    // all.
    EXPECT_GT(pictures, 0);
}

// Every text shows whole, in every language and orientation, at 96 and at
// 192 dots per inch: measured with the font the pictures use.
TEST(DialogTexts, EveryTextFitsItsControl) {
    int rendered = 0;
    // The last two screens double both the pixels and the dots per inch: 480 / 192 and 240 / 96
    // are both 2.5 inches. The room for text stays the same in inches, while rounding and font
    // sizes may differ.
    RenderEveryLayout({{240, 320, 96, false}, {320, 240, 96, true}, {480, 640, 192, false}, {640, 480, 192, true}},
                      [&](const Layout& at, DialogManager& m, HWND dialog) {
                          for (const std::string& text : ClippedTexts(m, dialog)) {
                              // Not fatal, so a single run reports every clipped text and not just
                              // the first.
                              ADD_FAILURE() << at.program << " " << at.dialog.English() << " language " << at.language
                                            << " " << at.screen.width << "x" << at.screen.height << ": " << text;
                          }
                          // Counts layouts, not texts: a run with nothing clipped is then told
                          // apart from a run that rendered nothing.
                          ++rendered;
                      });
    EXPECT_GT(rendered, 0);
}
