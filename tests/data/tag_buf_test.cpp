// Tag buffers and tag buffer lists: layouts, file form, conversion, nesting and the dump.
#include <gtest/gtest.h>

#include <cstring>

#include "data/container/dms.h"
#include "data/container/gen_file.h"
#include "data/container/tag_buf.h"
#include "data/container/tag_buf_list.h"
#include "data/picture/pix_buf.h"
#include "tests/support/data_fixtures.h"
#include "util/le.h"
#include "util/mem_stream.h"

namespace {

// Builds a tag with no field layout that holds the bytes as given. The dump test below shows that
// such a tag counts one unit per byte.
std::unique_ptr<CTagBuf> Raw(const char* label, const std::string& bytes = "x") {
    return std::make_unique<CTagBuf>(label, bytes.data(), int(bytes.size()));
}

// Collects the labels in list order, so the tests can check both which tags are present and in
// what order.
std::vector<std::string> Labels(const CTagBufLst& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list.Get(i)->TagLabel());
    return out;
}

// Serialises the list into memory so the tests can patch single bytes and read them back.
Bytes WrittenList(const CTagBufLst& list) {
    CMemStream s;
    list.WriteList(s);
    return s.Bytes();
}

TEST(TagBuf, ADescribedTagBufferHoldsUnitsOnlyWhenItsLayoutAddsUp) {
    const STagField fields[] = {{"A", kTagInt32, 1}, {"B", kTagDouble, 2}, {"C", kTagString, 3}};
    // The 23-byte default unit is kept apart from the data, which is why DefaultUnit reports one
    // unit.
    uint8_t unit[23] = {1};
    // The layout adds up to 4 + 2 * 8 + 3 = 23 bytes, which matches the unit size, so both units
    // are kept. C then sits at offset 4 + 16 = 20.
    CTagBuf good("GOOD", 3, fields, unit, 2, 23, nullptr, 0, 0);
    EXPECT_EQ(good.Count(), 2);
    EXPECT_EQ(good.ElementSize(), 23);
    EXPECT_TRUE(good.IsConsistent());
    EXPECT_EQ(good.DefaultUnit().Count(), 1);
    EXPECT_EQ(good.FieldOffset(2), 20);
    EXPECT_EQ(good.FieldSize(1), 16);
    EXPECT_EQ(good.LayoutUnitSize(), 23);
    // Out of range: type 2, count 0.
    EXPECT_EQ(good.FieldType(3), kTagUInt8);
    EXPECT_EQ(good.FieldElements(-1), 0);

    CTagBuf bad;
    // A unit size of 24 does not match the 23 bytes the fields add up to, so Init returns nullptr
    // and keeps no units.
    EXPECT_EQ(bad.Init("BAD", 3, fields, nullptr, 1, 24, nullptr, 0, 0), nullptr);
    EXPECT_EQ(bad.Count(), 0);
}

TEST(TagBuf, WellFormedNeedsALabelAndDistinctNamesOfAtMost16Characters) {
    const STagField twice[] = {{"Same", kTagInt32, 1}, {"Same", kTagInt32, 1}};
    const STagField fine[] = {{"SixteenCharsName", kTagInt32, 1}, {"Other", kTagInt32, 1}};
    // Two fields with the same name make the layout ill-formed. "SixteenCharsName" is exactly 16
    // characters, which is still allowed. An empty label fails on its own.
    EXPECT_FALSE(CTagBuf("T", 2, twice, nullptr, 1, 8, nullptr, 0, 0).IsWellFormed());
    EXPECT_TRUE(CTagBuf("T", 2, fine, nullptr, 1, 8, nullptr, 0, 0).IsWellFormed());
    EXPECT_FALSE(CTagBuf("", 2, fine, nullptr, 1, 8, nullptr, 0, 0).IsWellFormed());
}

TEST(TagBuf, FileFormRoundTripsAndMarksTheReadTagAsStored) {
    const STagField fields[] = {{"V", kTagInt16, 3}};
    const int16_t values[2][3] = {{1, -2, 3}, {4, 5, -6}};
    CTagBuf tag("VALUES", 1, fields, nullptr, 2, 6, values, 1, 0);
    CMemStream s;
    ASSERT_TRUE(tag.WriteTag(s));
    // Label (7 bytes with NUL), one 25-byte descriptor, two 6-byte units; 12-byte headers.
    EXPECT_EQ(s.Bytes().size(), size_t(12 + 7 + 12 + 25 + 12 + 12));
    s.Seek(0);
    CTagBuf back;
    ASSERT_TRUE(back.ReadTag(s));
    // A tag read from a stream carries the layout it was stored with, and AsStored reports that.
    EXPECT_TRUE(back.AsStored());
    EXPECT_EQ(back.TagLabel(), "VALUES");
    EXPECT_EQ(back.FieldName(0), "V");
    EXPECT_EQ(back.FieldType(0), kTagInt16);
    // Two units of three int16 values each come to 12 bytes.
    ASSERT_EQ(back.TotalBytes(), 12);
    EXPECT_EQ(std::memcmp(back.Data(), values, 12), 0);
}

TEST(TagBufLst, ListHeadersWithTheMagicOrTwoZerosAreRead) {
    CTagBufLst list;
    list.Add(Raw("ONE"));
    list.Add(Raw("TWO"));
    Bytes bytes = WrittenList(list);
    // The list header holds the tag count as a little-endian 32-bit value at byte 0, a reserved
    // byte at 4 and the magic "TBL " at bytes 8 to 11.
    EXPECT_EQ(GetLe32(bytes.data()), 2);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "TBL ");
    struct {
        uint8_t reserved, magic0;
        bool reads;
    } cases[] = {{0, 'T', true}, {0, 0, true}, {1, 0, false}, {0, 'X', false}};
    for (const auto& c : cases) {
        Bytes b = bytes;
        b[4] = c.reserved;
        if (c.magic0 != 'T') {
            b[8] = c.magic0;
            b[9] = b[10] = b[11] = 0;
        }
        CMemStream s(b);
        CTagBufLst back;
        EXPECT_EQ(back.ReadList(s), c.reads ? 1 : 0) << int(c.reserved) << int(c.magic0);
        if (c.reads) {
            EXPECT_EQ(Labels(back), (std::vector<std::string>{"ONE", "TWO"}));
        }
    }
}

TEST(TagBufLst, ADamagedTagBufferIsKeptAsFarAsReadAndTheRestFollows) {
    CTagBufLst list;
    list.Add(Raw("FIRST"));
    list.Add(Raw("BROKEN", "abcd"));
    list.Add(Raw("LAST"));
    Bytes bytes = WrittenList(list);
    // BROKEN's descriptors: element size 24 instead of 25 (no fields, so no bytes follow).
    size_t broken = 12 + (12 + 6 + 12 + 12 + 1);
    // "BROKEN\0" is 7 bytes behind its 12-byte label header, so its descriptor header starts at
    // 74.
    size_t descriptors = broken + 12 + 7;
    ASSERT_EQ(GetLe32(&bytes[descriptors + 4]), 25);
    PutLe32(&bytes[descriptors + 4], 24);
    CMemStream s(bytes);
    CTagBufLst back;
    ASSERT_TRUE(back.ReadList(s));
    ASSERT_EQ(Labels(back), (std::vector<std::string>{"FIRST", "BROKEN", "LAST"}));
    // BROKEN loses its layout but keeps its 4 data bytes, and LAST is still read after it.
    EXPECT_EQ(back.Get(1)->FieldCount(), 0);
    EXPECT_EQ(back.Get(1)->TotalBytes(), 4);

    // A negative unit count in BROKEN: its read fails, the list still has three tags.
    bytes = WrittenList(list);
    // With no descriptors, BROKEN's data header starts right at descriptors + 12, and its first
    // word is the unit count.
    PutLe32(&bytes[descriptors + 12], -1);
    CMemStream s2(bytes);
    CTagBufLst back2;
    ASSERT_TRUE(back2.ReadList(s2));
    EXPECT_EQ(back2.Count(), 3);
    EXPECT_EQ(back2.Get(0)->TagLabel(), "FIRST");
}

TEST(TagBufLst, AListCountBeyondTheBytesStopsAtTheEnd) {
    CTagBufLst list;
    list.Add(Raw("ONLY"));
    Bytes bytes = WrittenList(list);
    // The count now claims about 2.1 billion tags while only one follows. Reading ends at the end
    // of the bytes and still reports success.
    PutLe32(bytes.data(), INT32_MAX);
    CMemStream s(bytes);
    CTagBufLst back;
    ASSERT_TRUE(back.ReadList(s));
    EXPECT_EQ(back.Count(), 1);
}

// Conversion of one stored field into a target field of another type or size.
struct SConversion {
    // The stored field's type, element count and raw bytes.
    int32_t sourceType, sourceCount;
    std::vector<uint8_t> source;
    // The field in the new layout, and the bytes it should hold after conversion.
    int32_t targetType, targetCount;
    std::vector<uint8_t> expected;
    const char* what;
};

// Returns the low n bytes of v, least significant first. For example, Le(0x5678, 2) gives {0x78,
// 0x56}.
std::vector<uint8_t> Le(uint64_t v, int n) {
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

// Returns the double's 8 bytes in the machine's own order, to compare with what the tag holds.
std::vector<uint8_t> Dbl(double d) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
}

TEST(TagConvert, FieldsAreConvertedByTheTable) {
    // Signed sources are read as unsigned: int8 0xFF becomes 255, not -1. Doubles are truncated
    // toward zero, so -2.7 gives -2 (0xFFFFFFFE). 300.9 gives 300, whose low byte is 300 - 256 =
    // 44.
    const SConversion cases[] = {
        {kTagInt8, 1, {0xFF}, kTagInt32, 1, Le(255, 4), "int8 -1 zero-extends"},
        {kTagInt16, 1, Le(0xFFFF, 2), kTagInt32, 1, Le(65535, 4), "int16 -1 zero-extends"},
        {kTagInt16, 1, Le(0xFFFF, 2), kTagDouble, 1, Dbl(65535), "int16 -1 into a double"},
        {kTagInt32, 1, Le(0xFFFFFFFF, 4), kTagDouble, 1, Dbl(4294967295.0), "int32 unsigned"},
        {kTagUInt32, 1, Le(0x12345678, 4), kTagUInt16, 1, Le(0x5678, 2), "low 16 bits"},
        {kTagInt32, 1, Le(0x1234, 4), kTagUInt8, 1, {0x34}, "low byte"},
        {kTagUInt8, 1, {200}, kTagDouble, 1, Dbl(200), "byte value"},
        {kTagBool, 1, Le(1, 4), kTagInt16, 1, Le(1, 2), "bool into int16"},
        {kTagDouble, 1, Dbl(-2.7), kTagInt32, 1, Le(0xFFFFFFFE, 4), "double truncates"},
        {kTagDouble, 1, Dbl(300.9), kTagUInt8, 1, {44}, "double low byte"},
        {kTagInt32,
         3,
         {'H', 0, 0, 0, 'i', 0, 0, 0, 'x', 0, 0, 0},
         kTagString,
         3,
         {'H', 'i', 0},
         "into a string: the last converted byte is a NUL"},
        {kTagInt16,
         2,
         {1, 0, 2, 0},
         kTagInt32,
         3,
         {1, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9, 9},
         "fewer source elements: the rest keeps the default"},
        {kTagString,
         6,
         {'H', 'e', 'l', 'l', 'o', 0},
         kTagString,
         4,
         {'H', 'e', 'l', 0},
         "same type: bytewise, the last copied byte a NUL"},
        {kTagUInt16, 2, {1, 2, 3, 4}, kTagUInt16, 1, {1, 2}, "same type: bytewise, cut"},
    };
    for (const SConversion& c : cases) {
        const STagField stored[] = {{"Pad", kTagInt32, 1}, {"F", c.sourceType, c.sourceCount}};
        // A 4-byte "Pad" field sits in front of F, so the conversion has to find F at offset 4 by
        // its name. The pad bytes are 7.
        std::vector<uint8_t> storedUnit(4 + c.source.size(), 7);
        std::copy(c.source.begin(), c.source.end(), storedUnit.begin() + 4);
        CTagBuf source("T", 2, stored, nullptr, 1, int(storedUnit.size()), storedUnit.data(), 1, 0);
        ASSERT_EQ(source.Count(), 1) << c.what;

        const STagField own[] = {{"F", c.targetType, c.targetCount}, {"New", kTagInt16, 1}};
        int size = int(c.expected.size()) + 2;
        std::vector<uint8_t> defaults(size_t(size), 9);
        // The new layout puts F first and adds an int16 "New", so its unit is the expected bytes
        // plus 2. The defaults are all 9 so that untouched bytes can be seen.
        CTagBuf target("T", 2, own, defaults.data(), 0, size, nullptr, 0, 0);
        target.LoadFromStored(source);
        ASSERT_EQ(target.Count(), 1) << c.what;
        std::vector<uint8_t> got(target.Data(), target.Data() + c.expected.size());
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(target.Data()[size - 1], 9) << c.what;  // "New" keeps its default
        auto status = target.FieldStatus(0);
        EXPECT_EQ(status.found, 1) << c.what;
        // found 1 means the field was matched by name. how is 1 for a plain byte copy and 2 for a
        // conversion between types.
        EXPECT_EQ(status.how, c.sourceType == c.targetType ? 1 : 2) << c.what;
        EXPECT_EQ(target.FieldStatus(1).found, 0) << c.what;
        // "New" has no stored match, so it is neither found nor filled.
        EXPECT_EQ(target.FieldStatus(1).how, 0) << c.what;
    }
}

TEST(TagConvert, AStoredPictureUnitWithoutDpiKeepsTheDefaultDpi) {
    // An older layout: the fields in another order, no "Dpi".
    const STagField old[] = {{"BkColor", kTagUInt32, 1},
                             {"Height", kTagInt32, 1},
                             {"Width", kTagInt32, 1},
                             {"Type", kTagInt32, 1},
                             {"BitsPerPixel", kTagInt32, 1}};
    // In the old field order: bkColor, then height 3, width 2, type 2 and 8 bits per pixel. The
    // checks below find each value by its name, not its position.
    const int32_t unit[] = {0x123456, 3, 2, 2, 8};
    CTagBufLst list;
    list.Add(std::make_unique<CTagBuf>("PIXBUFDMS", 5, old, nullptr, 1, 20, unit, 1, 0));
    SPixBufDms dms;
    dms.dpi = 72.0;
    ASSERT_TRUE(ReadDms(list, dms));
    EXPECT_EQ(dms.type, 2);
    EXPECT_EQ(dms.width, 2);
    EXPECT_EQ(dms.height, 3);
    EXPECT_EQ(dms.bitsPerPixel, 8);
    EXPECT_EQ(dms.bkColor, 0x123456u);
    // Dpi has no stored field, so the 72.0 set before the read survives.
    EXPECT_EQ(dms.dpi, 72.0);
}

TEST(TagConvert, UnitsOfEqualOrMissingLayoutsAreTakenAsTheyAre) {
    const STagField fields[] = {{"A", kTagInt32, 2}};
    const int32_t unit[] = {5, 6};
    CTagBuf stored("T", 1, fields, nullptr, 1, 8, unit, 1, 0);
    CTagBuf same("T", 1, fields, nullptr, 0, 8, nullptr, 0, 0);
    // Identical layouts take the whole unit at once. No field is matched one by one, so found is 0
    // while how is 1.
    same.LoadFromStored(stored);
    EXPECT_EQ(same.Count(), 1);
    EXPECT_EQ(same.FieldStatus(0).found, 0);
    EXPECT_EQ(same.FieldStatus(0).how, 1);
    // A raw target of 6-byte units: each unit is cut; of 12-byte units, zero-padded.
    for (int size : {6, 12}) {
        CTagBuf raw("T", 0, nullptr, nullptr, 0, size, nullptr, 0, 0);
        raw.LoadFromStored(stored);
        ASSERT_EQ(raw.Count(), 1);
        ASSERT_EQ(raw.ElementSize(), size);
        // Byte 4 is the low byte of the second value, 6, which survives in both the 6-byte cut and
        // the 12-byte padded unit.
        EXPECT_EQ(raw.Data()[4], 6);
        if (size == 12) {
            EXPECT_EQ(GetLe32(raw.Data() + 8), 0);
        }
    }
}

TEST(TagBufLst, ExtractInPrefixModeCollectsTheSuffixes) {
    CTagBufLst list;
    list.Add(Raw("MaskImg0\\A"));
    list.Add(Raw("MaskImg1\\B"));
    list.Add(Raw("Other\\C"));
    std::vector<std::string> suffixes = {"stale"};
    // In prefix mode, a label matches when it begins with "MaskImg". The text between the prefix
    // and the first backslash becomes a suffix, and the part after that backslash becomes the
    // extracted label.
    auto out = list.Extract("MaskImg", false, &suffixes, false);
    EXPECT_EQ(Labels(*out), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"Other\\C"}));
    // The earlier "stale" entry is gone, so the suffix list is replaced rather than added to.
    EXPECT_EQ(suffixes, (std::vector<std::string>{"0", "1"}));
}

TEST(TagBufLst, ExtractMatchesHeadsExactlyAndStopsAfterAContiguousRun) {
    auto make = [] {
        CTagBufLst list;
        for (const char* label :
             {"", "DMS", "Pix\\A", "PixBuf\\B", "PixBuf", "Other\\C", "PixBuf\\D\\E"})
            list.Add(Raw(label));
        return list;
    };
    CTagBufLst list = make();
    auto exact = list.Extract("PixBuf", true, nullptr, false);
    // In exact mode, the head before the first backslash, or the whole label, must equal "PixBuf".
    // So "Pix\A" stays, a bare "PixBuf" gives an empty label, and only the first part is removed
    // from "PixBuf\D\E".
    EXPECT_EQ(Labels(*exact), (std::vector<std::string>{"B", "", "D\\E"}));
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"", "DMS", "Pix\\A", "Other\\C"}));

    CTagBufLst list2 = make();
    auto run = list2.Extract("PixBuf", true, nullptr, true);
    // The run mode stops at "Other\C", the first non-matching tag after the run, so "PixBuf\D\E"
    // stays in the list.
    EXPECT_EQ(Labels(*run), (std::vector<std::string>{"B", ""}));
    EXPECT_EQ(Labels(list2),
              (std::vector<std::string>{"", "DMS", "Pix\\A", "Other\\C", "PixBuf\\D\\E"}));
    // When nothing matches, the result is an empty list, not nullptr.
    EXPECT_EQ(list2.Extract("Nothing", true, nullptr, true)->Count(), 0);
}

TEST(TagBufLst, NestPutsOnePrefixAndOneBackslashInFront) {
    CTagBufLst parent;
    parent.Add(Raw("OWN"));
    auto child = std::make_unique<CTagBufLst>();
    child->Add(Raw("PIXBUFDMS"));
    child->Add(Raw("Inner\\X"));
    // The prefix ends in two backslashes, yet each label gets just one. The call returns the
    // parent's new count of 1 + 2 = 3.
    EXPECT_EQ(parent.Nest("PixBuf\\\\", std::move(child)), 3);
    EXPECT_EQ(Labels(parent),
              (std::vector<std::string>{"OWN", "PixBuf\\PIXBUFDMS", "PixBuf\\Inner\\X"}));

    CTagBufLst keep;
    keep.Add(Raw("Y"));
    // A prefix of nothing but backslashes adds nothing, so the count stays 3. The list passed by
    // reference keeps its tag.
    EXPECT_EQ(parent.Nest("\\\\", keep), 3);
    EXPECT_EQ(keep.Count(), 1);
    // Nest and Extract are inverse.
    auto back = parent.Extract("PixBuf", true, nullptr, true);
    EXPECT_EQ(Labels(*back), (std::vector<std::string>{"PIXBUFDMS", "Inner\\X"}));
}

TEST(TagBuf, TextDumpShowsEveryFieldInItsTypesForm) {
    const STagField fields[] = {{"Name", kTagString, 8},   {"Flag", kTagBool, 1},
                                {"Small", kTagInt8, 1},    {"Dpi", kTagDouble, 1},
                                {"Colour", kTagUInt32, 1}, {"List", kTagInt16, 12}};
    struct __attribute__((packed)) {
        char name[8] = "key";
        int32_t flag = 1;
        int8_t small = -3;
        double dpi = 72.5;
        uint32_t colour = 4000000000u;
        int16_t list[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -10, 11};
    } unit;
    // Packed, the unit is 8 + 4 + 1 + 8 + 4 + 24 = 49 bytes, which is the unit size given to the
    // tag below.
    static_assert(sizeof unit == 49);
    CTagBuf tag("DEMODMS", 6, fields, nullptr, 1, 49, &unit, 1, 0);
    std::vector<std::string> lines;
    tag.DumpText(lines, "> ");
    // Each field name is padded to 16 characters in brackets. Bool values print as TRUE, and
    // doubles with six decimals. Array values are separated by ",\t", ten to a line, and
    // continuation lines are indented by 21 spaces, the width of "[", 16 characters and "] = ".
    std::vector<std::string> expected = {
        "> {CTagBuf lable = 'DEMODMS', UnitCnt = 1}",
        "> {Unit 0/1}",
        "> [Name            ] = 'key'",
        "> [Flag            ] = TRUE",
        "> [Small           ] = -3",
        "> [Dpi             ] = 72.500000",
        "> [Colour          ] = 4000000000",
        "> [List            ] = 0,\t1,\t2,\t3,\t4,\t5,\t6,\t7,\t8,\t9,",
        "> " + std::string(21, ' ') + "-10,\t11",
    };
    EXPECT_EQ(lines, expected);
    lines.clear();
    CTagBuf raw("RAW", "\x01\x02", 2);
    // With 1 as the last argument only unit 0 of 2 is listed. A raw unit has no field name, so the
    // brackets hold blanks only.
    raw.DumpText(lines, "", 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"{CTagBuf lable = 'RAW', UnitCnt = 2}", "{Unit 0/2}",
                                               "[                ] = 1"}));
}

}  // namespace
