#include "tests/run/run_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/encrypt_buffer.h"
#include "app/firmware_container.h"
#include "core/isa_table.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/lcd/seg_lcd.h"

namespace fs = std::filesystem;

// Starts from the descriptor's match bits and inserts each operand into its field; a descriptor of
// length 2 yields both words. Problems are reported with ADD_FAILURE, which does not abort, so the
// test goes on with a partly encoded or empty result. An unknown mnemonic returns an empty vector,
// which Seq then adds nothing for.
std::vector<uint16_t> I(const char* mnemonic, std::initializer_list<uint32_t> operands) {
    const InstrDesc* desc = FindInstr(mnemonic);
    if (!desc) {
        ADD_FAILURE() << "no instruction " << mnemonic;
        return {};
    }
    // A wrong operand count is only reported; operands past fieldCount are ignored by the guard in
    // the loop below.
    if (int(operands.size()) != desc->fieldCount) ADD_FAILURE() << mnemonic << ": operand count";
    // w2 receives any field bits that InsertField places in a second word; for one-word
    // instructions it stays 0 and is dropped.
    uint16_t w = desc->match, w2 = 0;
    int i = 0;
    for (uint32_t value : operands) {
        if (i < desc->fieldCount && !InsertField(desc->fields[i], value, w, w2))
            ADD_FAILURE() << mnemonic << ": operand " << i << " does not fit";
        ++i;
    }
    if (desc->length == 2) return {w, w2};
    return {w};
}

// Concatenates the parts in order, so a part's position in the list is its word offset in the
// program.
std::vector<uint16_t> Seq(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> words;
    for (const auto& p : parts)
        words.insert(words.end(), p.begin(), p.end());
    return words;
}

// The test name and process id keep concurrent tests and processes out of each other's folders;
// remove_all first clears anything left under the same name by an earlier run that did not tear
// down.
void RunFolderTest::SetUp() {
    dir =
        fs::temp_directory_path() / (std::string("orvane-run-") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name() +
                                     "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// Removes the folder with everything the tool wrote, so no output outlives a test.
void RunFolderTest::TearDown() {
    fs::remove_all(dir);
}

void RunFolderTest::WriteText(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes exactly, with no newline translation; the temporary stream is
    // flushed and closed at the end of the statement.
    std::ofstream(Path(name), std::ios::binary) << text;
}

// Little-endian: the word 0x4E42 becomes the bytes 0x42 then 0x4E.
void RunFolderTest::WriteWords(const std::string& name, const std::vector<uint16_t>& words) const {
    std::string bytes;
    for (uint16_t w : words) {
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    WriteText(name, bytes);
}

std::string RunFolderTest::ReadText(const std::string& name) const {
    std::ifstream f(Path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Only the folder's top-level entries, by file name, sorted so comparisons do not depend on
// directory order.
std::vector<std::string> RunFolderTest::Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The CBuf is built as in WritePanelFile, where the second argument matches the entry size and
// Append counts entries; with 1 here, Append(pair, 2) adds two bytes per word.
void WriteFirmwareContainer(const std::string& dir, const std::vector<uint16_t>& words) {
    CBuf bytes(0, 1, nullptr, 0, 10);
    for (uint16_t w : words) {
        uint8_t pair[2] = {uint8_t(w & 0xFF), uint8_t(w >> 8)};
        bytes.Append(pair, 2);
    }
    // WrapBuffer turns the raw bytes into the container form in the same buffer; a failed ASSERT
    // returns from this function, so then no file is written.
    ASSERT_TRUE(CEncrypt::WrapBuffer(bytes, kCheckWord));
    std::ofstream((fs::path(dir) / "ZT_K318V.eepm").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Data()), bytes.TotalBytes());
}

// Three layouts, n = 0, 1, 2, each 8 pixels wide, 3 + n tall and white; every column k is painted
// in its own key colour over the full height and has one record covering that column, so a record
// exists only for 8 segments per layout.
void WriteSegLcdFile(const std::string& dir) {
    CSegLcdDatSet set;
    for (int n = 0; n < 3; ++n) {
        auto layout = std::make_unique<CSegLcdDat>();
        layout->SetSegDevCnt(4);
        ASSERT_TRUE(layout->Picture().Create(8, 3 + n, 0));
        layout->Picture().FillAll(0xFFFFFF);
        for (int k = 0; k < 8; ++k) {
            uint32_t key = 0x102030u + uint32_t(k);  // a colour of its own per segment
            for (int y = 0; y < 3 + n; ++y)
                layout->Picture().SetColour(k, y, key);
            layout->AddRecord({k, 0, k + 1, 3 + n, key});
        }
        set.AddLayout(std::move(layout));
    }
    ASSERT_TRUE(set.Save((fs::path(dir) / "ZT_K318V.SegLcd").string(), "SegLcdDatSet", 0));
}

// Checks only the counts and the size of layout 0; the LCD tests call this to skip when the
// written file does not survive the data library's round trip.
bool SegLcdFileReadsBack(const std::string& dir) {
    CSegLcdDatSet set;
    if (!set.Load((fs::path(dir) / "ZT_K318V.SegLcd").string())) return false;
    const CSegLcdDat* layout = set.Layout(0);
    return set.LayoutCount() == 3 && layout->SegDevCnt() == 4 && layout->RecordCount() == 8 &&
           layout->Picture().Width() == 8 && layout->Picture().Height() == 3;
}

// Each 44-byte entry holds three native-order int32 values (a running number from 100, the row,
// the column) and the key name from byte 12.
void WritePanelFile(const std::string& dir, std::initializer_list<TestPanelKey> keys) {
    constexpr int kEntry = 44;
    CBuf entries(0, kEntry, nullptr, 0, 10);
    int32_t value = 100;
    for (const TestPanelKey& k : keys) {
        uint8_t e[kEntry] = {};
        int32_t fields[3] = {value++, k.row, k.col};
        std::memcpy(e, fields, sizeof fields);
        // At most 31 characters are copied into the zeroed entry, so the name always keeps a
        // terminating zero within its 32 bytes.
        std::strncpy(reinterpret_cast<char*>(e + 12), k.name, 31);
        entries.Append(e, 1);
    }
    CTagBufLst list;
    list.Add(std::make_unique<CTagBuf>("CPKEYMAPUI", entries));
    ASSERT_TRUE(SaveKindFile((fs::path(dir) / "ZT_K318V_SP.CalPnl").string(), "CPNL", "V00",
                             "CalPnlDatSet", list, 0));
}
