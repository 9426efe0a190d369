// The .res loader and the decoders of its formats, on the compiled fixture
// and on damaged copies of it: damage gives "not found", never a read past
// the end.
#include <gtest/gtest.h>

#include <random>

#include "common/wstring.h"
#include "device/resources/dialog_table.h"
#include "device/resources/resource_formats.h"
#include "device/resources/resource_image.h"
#include "platform/dialog_template.h"
#include "platform/locale.h"
#include "platform/resources.h"
#include "test_device.h"

using namespace platform;

namespace {

// Gives the raw file, since the damage tests change bytes before parsing. The Load is there only
// to check that the fixture can be read. A file that does not open gives an empty vector, and the
// failed EXPECT does not stop the caller.
std::vector<std::uint8_t> FixtureBytes() {
    auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    EXPECT_TRUE(image);
    std::vector<std::uint8_t> bytes;
    FILE* f = std::fopen(TRILUNE_FIXTURE_RES, "rb");
    // An int keeps EOF apart from a byte of 0xFF; with a char the read could stop at the first
    // such byte, or never.
    int c;
    while (f && (c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    if (f) std::fclose(f);
    return bytes;
}

// Uses every decoder on whatever the image holds; the result only has to be
// there or not, without touching bytes outside the image.
int DecodeEverything(const ResourceImage& image) {
    // Each has_value() adds 0 or 1, so this counts successful decodes. A string block can add up
    // to 16, an entry of a type without a case adds nothing.
    int decoded = 0;
    for (const ResourceEntry& entry : image.Entries()) {
        switch (entry.type) {
            case RT_DIALOG: decoded += ParseDialogTemplate(entry.data).has_value(); break;
            case RT_MENU: decoded += DecodeMenu(entry.data).has_value(); break;
            case RT_BITMAP: decoded += DecodeDib(entry.data).has_value(); break;
            // An icon is asked for by id and not by its bytes, because a group entry only names
            // its pictures, which are entries of their own in the image.
            case RT_GROUP_ICON: decoded += DecodeIcon(image, entry.id, 16).has_value(); break;
            case RT_STRING:
                // String resources come in blocks of 16, and block n holds the strings from (n -
                // 1) * 16 on. Block 126 starts at 2000, so string 2003 is its slot 3.
                for (UINT i = 0; i < 16; ++i) decoded += FindString(image, (entry.id - 1) * 16 + i).has_value();
                break;
        }
    }
    return decoded;
}

}  // namespace

// Fixes what the intact fixture holds. The truncation and damage tests below rely on these same
// ids, so changing the fixture's script means changing them too.
TEST(ResourceLoader, ReadsEveryKindOfTheCompiledFixture) {
    auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    ASSERT_TRUE(image);
    for (WORD id : {100, 101, 102, 110}) EXPECT_TRUE(image->Find(RT_DIALOG, id)) << id;
    EXPECT_FALSE(image->Find(RT_DIALOG, 103));
    // Find without a language still returns an entry that knows its own; 0x0409 is US English.
    EXPECT_EQ(image->Find(RT_DIALOG, 100)->language, 0x0409);

    // Strings 17 and 18 share block 2, which covers 16 to 31. 17 is there and 18 is an empty slot,
    // so an empty slot has to read as no string and not as an empty text.
    EXPECT_EQ(FindString(*image, 2003), u"Trilune-Pro");
    EXPECT_EQ(FindString(*image, 17), u"L\u00e4ge");
    EXPECT_EQ(FindString(*image, 300)->size(), 600u);
    EXPECT_FALSE(FindString(*image, 18));

    // The menu is a tree: one top entry whose items are a separator, a popup with two commands of
    // its own, and a plain command. The size asserts come before the indexing they protect.
    auto menu = DecodeMenu(image->Find(RT_MENU, 147)->data);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 1u);
    const MenuItem& advanced = (*menu)[0];
    EXPECT_EQ(advanced.text, u"Advanced");
    ASSERT_EQ(advanced.items.size(), 3u);
    EXPECT_TRUE(advanced.items[0].separator);
    EXPECT_EQ(advanced.items[1].text, u"Edit");
    ASSERT_EQ(advanced.items[1].items.size(), 2u);
    EXPECT_EQ(advanced.items[1].items[1].command, 1037);
    EXPECT_EQ(advanced.items[2].text, u"Help");
    EXPECT_EQ(advanced.items[2].command, 40043);

    // Pixels read as 0xAARRGGBB with row 0 at the top, so 0xFF00FF00 is opaque green. A decoder
    // that forgot to flip a bottom-up bitmap would show the green corner at the bottom.
    auto bitmap = DecodeDib(image->Find(RT_BITMAP, 151)->data);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 20);
    EXPECT_EQ(bitmap->height, 20);
    EXPECT_EQ(bitmap->At(0, 0), 0xFF00FF00u);    // the green corner is the top left
    EXPECT_EQ(bitmap->At(10, 10), 0xFFFF0000u);  // red square
    EXPECT_EQ(bitmap->At(19, 19), 0xFF0000FFu);  // blue ground

    auto icon = DecodeIcon(*image, 132, 16);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
    EXPECT_EQ(icon->At(8, 8), 0xFFFFFF00u);  // yellow disc
    // Only the alpha byte is compared, because the colour left under a masked pixel does not
    // matter.
    EXPECT_EQ(icon->At(0, 0) >> 24, 0u);     // masked corner is clear
}

// Goes through the port instead of calling FindString, so it covers how the string is copied and
// counted as well as how it is found.
TEST(ResourceLoader, StringsComeThroughThePortWithThePlatformsBufferRule) {
    TestDevice device;
    device.Attach();
    // The test program links the fixture as its own resources.
    WideText text;
    // The size counts the terminator: a size of 6 leaves room for 5 characters, and "Trilune-Pro"
    // is cut to "Trilu". A size of 0 and an unknown id both give 0.
    EXPECT_EQ(Resources().LoadStringW(kNoModule, 2003, 6, &text), 5);
    EXPECT_EQ(text, u"Trilu");
    EXPECT_EQ(Resources().LoadStringW(kNoModule, 2003, 0, &text), 0);
    EXPECT_EQ(Resources().LoadStringW(kNoModule, 9999, 100, &text), 0);
    // A WString grows its buffer until the whole 600 characters fit.
    WString longText{StringResource{300}};
    EXPECT_EQ(longText.Length(), 600u);
    // Characters 596 to 599 are the last four of the 600, so they show that the tail arrived and
    // not only the right length.
    EXPECT_EQ(longText.Mid(596), u"149-");
    EXPECT_EQ(WString(StringResource{17}), u"L\u00e4ge");
    EXPECT_TRUE(WString(StringResource{18}).IsEmpty());
}

// Cuts the file at every possible length, from nothing to one byte short. Parse must return an
// image each time, holding just the entries that are still complete.
TEST(ResourceLoader, TruncatedFilesLoseOnlyWhatIsCut) {
    std::vector<std::uint8_t> whole = FixtureBytes();
    auto full = ResourceImage::Parse(whole);
    // Without a fair number of entries in the full file, the comparisons in the loop would have
    // little to check.
    ASSERT_GE(full->Entries().size(), 10u);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // A copy of exactly `length` bytes: a read past it is a read of freed memory.
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        auto image = ResourceImage::Parse(cut);
        for (const ResourceEntry& entry : image->Entries()) {
            // Every entry that survives is whole and the same as in the full file.
            const ResourceEntry* same = full->Find(entry.type, entry.id, entry.language);
            ASSERT_TRUE(same);
            // Has to be an ASSERT before the std::equal, which takes the second range to be as
            // long as the first.
            ASSERT_EQ(entry.data.size(), same->data.size());
            EXPECT_TRUE(std::equal(entry.data.begin(), entry.data.end(), same->data.begin()));
        }
        // Strictly fewer, even when a single byte is missing: the entry that the cut touches must
        // be dropped, not returned short.
        EXPECT_LT(image->Entries().size(), full->Entries().size());
        DecodeEverything(*image);
    }
}

// Works on one resource's data instead of the whole file. Each strict prefix must be refused, so
// the chosen resources must need their last byte; a fixture with spare bytes at the end of one
// would fail here at the longest length.
TEST(ResourceLoader, TruncatedResourcesDecodeAsNotFound) {
    auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    const ResourceEntry* dialog = image->Find(RT_DIALOG, 100);
    const ResourceEntry* menu = image->Find(RT_MENU, 147);
    const ResourceEntry* bitmap = image->Find(RT_BITMAP, 151);
    for (std::size_t length = 0; length < dialog->data.size(); ++length) {
        std::vector<std::uint8_t> cut(dialog->data.begin(), dialog->data.begin() + static_cast<long>(length));
        EXPECT_FALSE(ParseDialogTemplate(cut)) << length;
    }
    for (std::size_t length = 0; length < menu->data.size(); ++length) {
        std::vector<std::uint8_t> cut(menu->data.begin(), menu->data.begin() + static_cast<long>(length));
        EXPECT_FALSE(DecodeMenu(cut)) << length;
    }
    for (std::size_t length = 0; length < bitmap->data.size(); ++length) {
        std::vector<std::uint8_t> cut(bitmap->data.begin(), bitmap->data.begin() + static_cast<long>(length));
        EXPECT_FALSE(DecodeDib(cut)) << length;
    }
}

// Each case damages one field of otherwise good data, so a refusal can be put down to that field.
TEST(ResourceLoader, HostileHeadersAreRefused) {
    // Writes little-endian as the file formats do: 0x10000 becomes the bytes 00 00 01 00. The
    // caller must keep at + 3 inside the vector.
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Gives a fresh copy each time, so that the damage of one case does not reach the next.
    auto bitmapBytes = [&] {
        auto image = ResourceImage::Load(TRILUNE_FIXTURE_RES);
        auto data = image->Find(RT_BITMAP, 151)->data;
        return std::vector<std::uint8_t>(data.begin(), data.end());
    };
    // The offsets are those of a BITMAPINFOHEADER: header size at 0, width at 4, height at 8, bits
    // per pixel at 14, compression at 16. A negative height means rows from the top down, which is
    // why 0x80000000 matters: it is the one height that has no positive 32-bit counterpart.
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool word;
    } bitmapCases[] = {
        {"huge width", 4, 0x7FFFFFFF, false},   {"huge height", 8, 0x7FFFFFFF, false},
        {"lowest height", 8, 0x80000000, false}, {"zero width", 4, 0, false},
        {"odd depth", 14, 7, true},              {"run-length compressed", 16, 1, false},
        {"header past the end", 0, 0x10000, false}, {"more rows than bytes", 8, 4000, false},
    };
    for (const Case& c : bitmapCases) {
        auto bytes = bitmapBytes();
        // The depth is a two-byte field. Four bytes written at 14 would run on into the
        // compression at 16 and change two fields at once.
        if (c.word) {
            bytes[c.at] = static_cast<std::uint8_t>(c.value);
            bytes[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        } else {
            put32(bytes, c.at, c.value);
        }
        EXPECT_FALSE(DecodeDib(bytes)) << c.what;
    }
    // A palette that claims more colours than there are.
    auto bytes = bitmapBytes();
    // Offset 32 is the number of palette colours. At four bytes each, 100000 of them would take
    // 400,000 bytes, while 8-bit pixels can name only 256.
    bytes[14] = 8;
    put32(bytes, 32, 100000);
    EXPECT_FALSE(DecodeDib(bytes));

    // A .res entry whose sizes point outside the file ends the list.
    std::vector<std::uint8_t> whole = FixtureBytes();
    // The file opens with an empty entry of 32 bytes, so the first real header starts at 32, with
    // its data size there and its header size at 36. Adding 32 to 0xFFFFFFF0 in 32 bits wraps to
    // 16, so a bounds check by plain addition would let this size pass.
    auto withBadSize = whole;
    put32(withBadSize, 32, 0xFFFFFFF0);  // data size of the first real entry
    EXPECT_TRUE(ResourceImage::Parse(withBadSize)->Entries().empty());
    auto withBadHeader = whole;
    put32(withBadHeader, 36, 4);  // header size smaller than a header
    EXPECT_TRUE(ResourceImage::Parse(withBadHeader)->Entries().empty());

    // A menu nested deeper than any real menu, and one without an end.
    std::vector<std::uint8_t> deep = {0, 0, 0, 0};
    // Each round adds a popup (flag 0x10) with the text "x" and its terminator. A popup has no
    // command word, so the next item's flags follow at once and each item lies one level deeper.
    for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {0x10, 0, 'x', 0, 0, 0});
    EXPECT_FALSE(DecodeMenu(deep));
    // After the four header bytes comes one command, number 1 with the text "a". Its flags lack
    // 0x80, the mark of a level's last item, so the list runs off the end of the data.
    std::vector<std::uint8_t> endless = {0, 0, 0, 0, 0, 0, 1, 0, 'a', 0, 0, 0};
    EXPECT_FALSE(DecodeMenu(endless));
}

// The seed is fixed, so a failing round can be run again with the same damage.
TEST(ResourceLoader, RandomDamageNeverReadsOutside) {
    std::vector<std::uint8_t> whole = FixtureBytes();
    std::mt19937 random(20261216);
    int decodedSome = 0;
    for (int round = 0; round < 300; ++round) {
        auto bytes = whole;
        for (int flips = 0; flips < 8; ++flips) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Cuts off 0 to 63 bytes as well, which joins a shortened tail with the overwritten bytes.
        bytes.resize(bytes.size() - random() % 64);
        auto image = ResourceImage::Parse(bytes);
        // Adds 1 for a round in which anything decoded. Were the sum 0, the damage would be
        // stopping the parser early and the decoders would hardly be tried.
        decodedSome += DecodeEverything(*image) > 0;
    }
    EXPECT_GT(decodedSome, 0);
}

namespace {

// A bottom-up 2 x 2 bitmap of `bits` per pixel with the given palette and
// rows (bottom row first, each already padded to 4 bytes).
std::vector<std::uint8_t> Dib(int bits, std::uint32_t compression, const std::vector<std::uint32_t>& extra,
                              const std::vector<std::uint8_t>& rows) {
    std::vector<std::uint8_t> bytes;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // 40 is the size of a BITMAPINFOHEADER. Width and height follow; the height of 2 is positive,
    // which makes the rows bottom-up.
    u32(40);
    u32(2);
    u32(2);
    bytes.insert(bytes.end(), {1, 0, static_cast<std::uint8_t>(bits), 0});
    u32(compression);
    for (int i = 0; i < 3; ++i) u32(0);
    // Only a palette is counted as colours used. The three masks of a bit-field bitmap also follow
    // the header but leave this count at 0.
    u32(compression == 0 && bits <= 8 ? static_cast<std::uint32_t>(extra.size()) : 0);
    u32(0);
    for (std::uint32_t v : extra) u32(v);  // palette (0x00RRGGBB as B,G,R,0) or bit masks
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

}  // namespace

TEST(ResourceLoader, DecodesEveryDepthOfBitmap) {
    const std::uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
    // Rows are given bottom first, corners top first. In the 1-bit case 0x40 is 01 in its top
    // bits, red then green for the bottom row, and 0x80 is 10, green then red for the top row.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"1 bit", Dib(1, 0, {0x00FF0000, 0x0000FF00}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}), green, red, red, green},
        {"4 bits", Dib(4, 0, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0x21, 0, 0, 0, 0x10, 0, 0, 0}), green, red, blue, green},
        {"8 bits", Dib(8, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}, {3, 2, 0, 0, 0, 1, 0, 0}), red, green, white, blue},
        // 5-5-5: red 0x7C00, green 0x03E0, blue 0x001F.
        {"16 bits", Dib(16, 0, {}, {0x1F, 0, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}), red, green, blue, white},
        // 5-6-5 by bit fields.
        {"16 bits, fields", Dib(16, 3, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}),
         blue, white, red, green},
        {"24 bits", Dib(24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}), blue, white, red, green},
        {"32 bits", Dib(32, 0, {}, {255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}), green, blue, white, red},
    };
    for (const Case& c : cases) {
        // The 32-bit case has 0 in the fourth byte of each pixel and still expects alpha 0xFF, so
        // that byte must not turn the picture transparent. A 5-bit channel of 31 must widen to
        // 255, not to 248.
        auto image = DecodeDib(c.bytes);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->At(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(image->At(1, 0), c.topRight) << c.what;
        EXPECT_EQ(image->At(0, 1), c.bottomLeft) << c.what;
        EXPECT_EQ(image->At(1, 1), c.bottomRight) << c.what;
        // One byte short of its last row is no bitmap.
        std::vector<std::uint8_t> cut(c.bytes.begin(), c.bytes.end() - 1);
        // Row padding counts too: a 1-bit row uses one of its four bytes, and losing the last
        // padding byte is still a refusal.
        EXPECT_FALSE(DecodeDib(cut)) << c.what;
    }
}

namespace {

// A .res holding one RCDATA resource, the dialog table, of `bytes`.
std::vector<std::uint8_t> ResWithTable(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> res;
    auto put16 = [&](std::uint16_t v) { res.insert(res.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); };
    auto put32 = [&](std::uint32_t v) {
        put16(static_cast<std::uint16_t>(v));
        put16(static_cast<std::uint16_t>(v >> 16));
    };
    // The empty entry every .res starts with, then the table's header.
    for (std::uint32_t v : {0u, 32u, 0xFFFFu, 0xFFFFu, 0u, 0u, 0u, 0u}) put32(v);
    put32(static_cast<std::uint32_t>(bytes.size()));
    // The header is 32 bytes: two sizes (8), type and name as ordinals (8), data version (4),
    // flags and language (4), version and characteristics (8).
    put32(32);
    // 0xFFFF says that a number follows in place of a name, once for the type and once for the id.
    for (std::uint16_t v : {0xFFFF, static_cast<int>(RT_RCDATA), 0xFFFF, IDR_DIALOG_TABLE}) put16(v);
    put32(0);      // data version
    put16(0x30);   // memory flags
    put16(0x409);  // language
    put32(0);      // version
    put32(0);      // characteristics
    // The size above is that of the bare bytes. The padding behind them only aligns the file, so a
    // table of odd length is still seen with its odd length.
    res.insert(res.end(), bytes.begin(), bytes.end());
    while (res.size() % 4) res.push_back(0);
    return res;
}

// Stores each word low byte first, as the table has it in the resource.
std::vector<std::uint8_t> Words(const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t w : words) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
    return bytes;
}

}  // namespace

TEST(DialogTable, RowsChooseTheTemplateOfALanguageAndAnOrientation) {
    // A row is nine words: the full-screen flag, then a portrait and landscape pair each for
    // English, German, Italian and Swedish. In the first row German is 13 and 14.
    auto image = ResourceImage::Parse(ResWithTable(Words({1, 11, 12, 13, 14, 15, 16, 17, 18,  //
                                                          0, 21, 21, 22, 22, 21, 21, 21, 21})));
    auto table = ReadDialogTable(*image);
    ASSERT_TRUE(table && table->size() == 2u);
    const TableDialog& page = (*table)[0];
    EXPECT_TRUE(page.SizedFullScreen());
    EXPECT_FALSE(page.OneLayout());
    struct Case {
        DWORD language;
        WORD portrait, landscape;
    } cases[] = {{kLangEnglish, 11, 12}, {kLangGerman, 13, 14}, {kLangItalian, 15, 16}, {kLangSwedish, 17, 18},
                 {12, 11, 12}};  // French: the English layout
    for (const Case& c : cases) {
        EXPECT_EQ(page.Template(c.language, false), c.portrait) << c.language;
        EXPECT_EQ(page.Template(c.language, true), c.landscape) << c.language;
    }
    EXPECT_FALSE((*table)[1].SizedFullScreen());

    // A row's English portrait template stands for the row; its other
    // templates, and templates of no row, are shown alone.
    EXPECT_EQ(DialogOfTemplate(*table, 11).templates, page.templates);
    // 14 belongs to the first row but is not its English portrait template. It comes back as a
    // dialog with one layout and still takes the full-screen flag from its row; 99 is in no row
    // and has the flag off.
    TableDialog germanLandscape = DialogOfTemplate(*table, 14);
    EXPECT_TRUE(germanLandscape.OneLayout() && germanLandscape.English() == 14 && germanLandscape.SizedFullScreen());
    TableDialog other = DialogOfTemplate(*table, 99);
    EXPECT_TRUE(other.OneLayout() && other.English() == 99 && !other.SizedFullScreen());
}

TEST(DialogTable, AModuleWithoutATableHasNoRowsAndABrokenTableIsRefused) {
    // Shortened to 32 bytes, the file keeps only its opening empty entry. A missing table must
    // give a list without rows, which is a value, unlike the refusal of a broken one.
    std::vector<std::uint8_t> onlyTheEmptyEntry = ResWithTable({});
    onlyTheEmptyEntry.resize(32);
    auto none = ReadDialogTable(*ResourceImage::Parse(onlyTheEmptyEntry));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    auto fixture = ResourceImage::Load(TRILUNE_FIXTURE_RES);
    ASSERT_TRUE(fixture);
    auto rows = ReadDialogTable(*fixture);
    ASSERT_TRUE(rows && rows->size() == 4u);
    EXPECT_TRUE((*rows)[0].SizedFullScreen() && (*rows)[0].OneLayout() && (*rows)[0].English() == 100);

    // One row is 18 bytes. The two bad tables have 22 and 17, and neither divides into whole rows.
    // The file pads the 17 bytes with zeros, which must not be taken for the row's missing byte.
    std::vector<std::uint16_t> row = {1, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<std::uint8_t> rowAndAHalf = Words(row);
    rowAndAHalf.insert(rowAndAHalf.end(), {1, 0, 11, 0});
    std::vector<std::uint8_t> lastByteCut = Words(row);
    lastByteCut.pop_back();
    for (const auto& bytes : {rowAndAHalf, lastByteCut}) {
        EXPECT_FALSE(ReadDialogTable(*ResourceImage::Parse(ResWithTable(bytes)))) << bytes.size();
    }
}
