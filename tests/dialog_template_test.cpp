/*
 * Feeds dialog templates, two from a compiled resource fixture and one built by hand, to
 * ParseDialogTemplate and compares the decoded header, font and items with known values. The
 * fixture tests cover the classic and the extended form. The hand-built bytes pin down how
 * creation data is counted and that a short template is refused.
 */
#include <gtest/gtest.h>

#include "device/resources/resource_image.h"
#include "platform/dialog_styles.h"
#include "platform/dialog_template.h"

using namespace platform;

TEST(DialogTemplate, ReadsHeaderFontAndEveryItem) {
    auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    auto dialog = ParseDialogTemplate(image->Find(RT_DIALOG, 100)->data);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->extended);
    EXPECT_EQ(dialog->style, static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(dialog->cx, 158);
    EXPECT_EQ(dialog->cy, 169);
    EXPECT_EQ(dialog->title.text, u"Trilune-Pro");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, u"Tahoma");
    // Items are read by index up to 8 below, so a wrong count has to stop the test here.
    ASSERT_EQ(dialog->items.size(), 10u);

    const DialogItemTemplate& busy = dialog->items[2];
    EXPECT_EQ(busy.id, 1007u);
    EXPECT_EQ(ClassAtom(busy), CLASS_ATOM_BUTTON);
    // The low four bits of a button's style hold its kind; the rest are flags that would spoil the
    // comparison.
    EXPECT_EQ(busy.style & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
    EXPECT_EQ(busy.title.text, u"Busy");
    EXPECT_EQ(busy.x, 5);
    EXPECT_EQ(busy.y, 20);
    EXPECT_EQ(busy.cx, 60);
    EXPECT_EQ(busy.cy, 12);

    const DialogItemTemplate& trackbar = dialog->items[5];
    // This item names its class by a string, so there is no atom and ClassAtom answers 0.
    EXPECT_EQ(ClassAtom(trackbar), 0);
    EXPECT_EQ(trackbar.className.text, u"MSCTLS_TRACKBAR32");

    const DialogItemTemplate& picture = dialog->items[6];
    EXPECT_EQ(ClassAtom(picture), CLASS_ATOM_STATIC);
    EXPECT_TRUE(picture.title.isNumber);
    EXPECT_EQ(picture.title.number, 151);
    // A static control keeps its kind in the low five bits, hence 0x1F rather than the button's
    // 0xF.
    EXPECT_EQ(picture.style & 0x1F, static_cast<DWORD>(SS_BITMAP));

    const DialogItemTemplate& icon = dialog->items[7];
    EXPECT_EQ(icon.title.number, 132);
    EXPECT_EQ(icon.style & 0x1F, static_cast<DWORD>(SS_ICON));
    EXPECT_EQ(dialog->items[8].title.text, u"");
}

TEST(DialogTemplate, ReadsTheExtendedForm) {
    auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    auto dialog = ParseDialogTemplate(image->Find(RT_DIALOG, 110)->data);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->extended);
    ASSERT_EQ(dialog->items.size(), 3u);
    EXPECT_EQ(dialog->items[1].id, 1008u);
    EXPECT_EQ(dialog->items[1].title.text, u"One");
    EXPECT_TRUE(dialog->items[1].style & WS_GROUP);
    EXPECT_EQ(dialog->faceName, u"Tahoma");
}

TEST(DialogTemplate, CreationDataCountsItsOwnWord) {
    // Header without font, one static item carrying 6 bytes of creation data
    // (the count word says 6: itself and 4 more), then a second item.
    std::vector<std::uint8_t> bytes = {
        0, 0, 0, 0x80, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0, 0, 0, 0, 0, 0,  // header, no menu/class/title
        0, 0, 0, 0x50, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0xE9, 0x03, 0xFF, 0xFF, 0x82, 0, 'A', 0, 0, 0,
        6, 0, 0xAA, 0xBB, 0xCC, 0xDD,  // ends on a multiple of 4: no padding
        0, 0, 0, 0x50, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 0, 0xEA, 0x03, 0xFF, 0xFF, 0x80, 0, 'B', 0, 0, 0, 0, 0};
    auto dialog = ParseDialogTemplate(bytes);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].creationData, (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0xDD}));
    // The header takes 24 bytes and the first item ends at 56, where this one starts. Had the
    // count excluded its own word, six bytes would be skipped and the parser would look for this
    // item at 60.
    EXPECT_EQ(dialog->items[1].id, 1002u);
    EXPECT_EQ(dialog->items[1].title.text, u"B");
    EXPECT_EQ(dialog->items[1].x, 5);
    // A count that claims more items than the bytes hold is no template.
    bytes[8] = 3;
    // Offset 8, after two four-byte styles, is the low byte of the item count.
    EXPECT_FALSE(ParseDialogTemplate(bytes));
}
