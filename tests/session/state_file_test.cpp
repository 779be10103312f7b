// Machine state files that do not fit: damaged bytes, another format version, another model
// or firmware, and fields outside their ranges. Each is refused with a message that says
// what is wrong, and the machine stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/ice.h"
#include "session/state_file.h"
#include "tests/core/machine_digest.h"
#include "tests/core/test_machine.h"

namespace {

// A fixed three-word image at address 0, shared by every machine in this file so saved states
// match their firmware.
const std::vector<uint16_t> kProgram = BuildImage({{0, {0x1D40, 0x1D81, 0xC000}}});

// A machine that has run a while, and its state.
struct SSaved {
    // Runs 1001 passes and holds a key, so the saved state has a non-empty key list, then encodes
    // it bound to the model code and the image's word count and digest.
    TestMachine machine{kProgram};
    SStateImage image;
    SStateFileInfo info;
    std::vector<uint8_t> bytes;
    SSaved() {
        machine.Pass(1001);
        machine.Io().PressKey(0x3102, 0x3703);
        machine.Ice().SaveState(image);
        info.modelCode = "ZT_K318V";
        info.imageWords = uint32_t(kProgram.size());
        info.imageDigest = ImageDigest(kProgram.data(), kProgram.size());
        bytes = EncodeStateFile(image, info);
    }
};

// Returns an empty string when the bytes decode and the decoder's message otherwise.
std::string Decode(const std::vector<uint8_t>& bytes) {
    SStateImage image;
    SStateFileInfo info;
    std::string error;
    return DecodeStateFile(bytes.data(), bytes.size(), image, info, &error) ? "" : error;
}

TEST(StateFile, EveryTruncationAndRandomDamageIsRefused) {
    SSaved saved;
    EXPECT_EQ(Decode(saved.bytes), "");
    // n runs from 0 to one byte short of the full file, so every shorter prefix, the empty one
    // included, must be refused.
    for (size_t n = 0; n < saved.bytes.size(); ++n) {
        std::vector<uint8_t> cut(saved.bytes.begin(), saved.bytes.begin() + long(n));
        ASSERT_NE(Decode(cut), "") << "cut at " << n;
    }
    std::vector<uint8_t> longer = saved.bytes;
    longer.push_back(0);
    // One extra byte is caught by the length check against the sections.
    EXPECT_EQ(Decode(longer), "is damaged: its length does not match its sections");
    // A fixed seed makes the 300 random buffers, each under 2000 bytes, the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> noise(rng() % 2000);
        for (uint8_t& b : noise)
            b = uint8_t(rng());
        EXPECT_NE(Decode(noise), "");
    }
    EXPECT_EQ(Decode({}), "is no machine state file");
}

// Flips bytes inside the sections; whatever the decoder still takes must then be refused by
// the load or load without harm.
TEST(StateFile, FlippedBytesAreRefusedOrLoadIntoAValidMachine) {
    SSaved saved;
    std::mt19937 rng(11);
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> bytes = saved.bytes;
        for (int k = 0; k < 3; ++k)
            bytes[rng() % bytes.size()] ^= uint8_t(1 + rng() % 255);
        SStateImage image;
        SStateFileInfo info;
        std::string error;
        // The test makes no expectation: it only requires that decoding, loading and running 100
        // passes on whatever loads finish without failing.
        if (!DecodeStateFile(bytes.data(), bytes.size(), image, info, &error)) continue;
        TestMachine target(kProgram);
        if (target.Ice().LoadState(image, &error)) target.Pass(100);
    }
}

TEST(StateFile, AnotherFormatVersionIsRefused) {
    SSaved saved;
    // The file is written as format 2 while the decoder reads format 1.
    saved.info.formatVersion = 2;
    EXPECT_EQ(Decode(EncodeStateFile(saved.image, saved.info)),
              "has state format 2; this orvane reads format 1");
}

// Each field set outside its range: the load names it and leaves the machine as it was.
TEST(StateFile, EachFieldOutOfItsRangeIsRefusedByName) {
    struct Case {
        const char* section;
        const char* field;
        size_t element;
        uint64_t value;
        const char* message;
    };
    const Case cases[] = {
        {"cpu", "run_state", 0, 7, "field 'cpu.run_state' holds 7, outside 1-4"},
        {"cpu", "run_state", 0, 0, "field 'cpu.run_state' holds 0, outside 1-4"},
        {"cpu", "bank_count", 0, 300, "field 'cpu.bank_count' holds 300, outside 16-255"},
        {"cpu", "cycle_position", 0, 3, "field 'cpu.cycle_position' holds 3, outside 1-2"},
        {"cpu", "repeat_target", 0, 0x20000,
         "field 'cpu.repeat_target' holds 131072, outside 0-131071"},
        {"cpu", "variant", 0, 3, "field 'cpu.variant' holds 3, outside 4-4"},
        {"memory", "common", 5, 0x100, "field 'memory.common' holds 256 at 5, outside 0-255"},
        {"memory", "banked", 900, 0x200, "field 'memory.banked' holds 512 at 900, outside 0-511"},
        {"registers", "bank0", 0x02, 0x41,
         "field 'registers.BSR' holds 65, which does not fit the rest of the state"},
        {"registers", "bank0", 0x12, 0x80,
         "field 'registers.BANK2' holds 128, which does not fit the rest of the state"},
        {"registers", "bank1", 0x30, 0x1FF,
         "field 'registers.bank1' holds 511 at 48, outside 0-255"},
        {"lcd", "cells", 3, 0x100, "field 'lcd.cells' holds 256 at 3, outside 0-255"},
        {"timer0", "counter", 0, 0x10000, "field 'timer0.counter' holds 65536, outside 0-65535"},
        {"timer1", "counter", 0, 0x100, "field 'timer1.counter' holds 256, outside 0-255"},
        {"timer2", "overflow", 0, 2, "field 'timer2.overflow' holds 2, outside 0-1"},
        {"clock", "main_divider", 0, 2, "field 'clock.main_divider' holds 2, outside 1-1"},
        {"keys", "held_count", 0, 65, "field 'keys.held_count' holds 65, outside 0-64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.field);
        SSaved saved;
        SStateImage image = saved.image;
        SStateSection* section = nullptr;
        for (SStateSection& s : image.sections)
            if (s.name == c.section) section = &s;
        ASSERT_NE(section, nullptr);
        SStateField* field = nullptr;
        for (SStateField& f : section->fields)
            if (f.name == c.field) field = &f;
        ASSERT_NE(field, nullptr);
        size_t size = FieldTypeSize(field->type);
        // Writes the value little-endian into one element of the field; for memory.common, 2 bytes
        // per value, element 5 with value 0x100 sets bytes 10 and 11 to 0x00 and 0x01.
        for (size_t b = 0; b < size; ++b)
            field->bytes[c.element * size + b] = uint8_t(c.value >> (8 * b));
        // Through the bytes of a file, as a user's file would come.
        std::vector<uint8_t> bytes = EncodeStateFile(image, saved.info);
        SStateImage back;
        SStateFileInfo info;
        std::string error;
        ASSERT_TRUE(DecodeStateFile(bytes.data(), bytes.size(), back, info, &error)) << error;
        TestMachine target(kProgram);
        // Running 17 passes gives the target a state of its own, whose digest must survive the
        // refused load unchanged.
        target.Pass(17);
        uint64_t before = MachineDigest(target.Ice());
        EXPECT_FALSE(target.Ice().LoadState(back, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(MachineDigest(target.Ice()), before) << "the machine stays as it was";
    }
}

TEST(StateFile, MissingSectionsFieldsAndTypesAreNamed) {
    SSaved saved;
    SStateImage noTimer = saved.image;
    std::erase_if(noTimer.sections, [](const SStateSection& s) { return s.name == "timer1"; });
    SStateImage noField = saved.image;
    // sections[1] is cpu, whose last field is stopped, so dropping the last field removes
    // cpu.stopped.
    noField.sections[1].fields.pop_back();
    SStateImage wrongCount = saved.image;
    // sections[2] is memory and fields[0] its common array of 2-byte values, so 63 values need 126
    // bytes.
    wrongCount.sections[2].fields[0].count = 63;
    wrongCount.sections[2].fields[0].bytes.resize(63 * 2);
    SStateImage wrongType = saved.image;
    for (SStateSection& s : wrongType.sections)
        if (s.name == "lcd") {
            s.fields[0].type = EFieldType::U8;
            // The lcd cells are relabelled as one byte each and their bytes cut to one per value,
            // so the file is consistent and only the type is wrong.
            s.fields[0].bytes.resize(s.fields[0].count);
        }
    const std::pair<const SStateImage*, const char*> cases[] = {
        {&noTimer, "the state has no section 'timer1'"},
        {&noField, "field 'cpu.stopped' is missing"},
        {&wrongCount, "field 'memory.common' holds 63 values, not 64"},
        {&wrongType, "field 'lcd.cells' is stored as uint8, not uint16"},
    };
    for (const auto& [image, message] : cases) {
        std::vector<uint8_t> bytes = EncodeStateFile(*image, saved.info);
        SStateImage back;
        SStateFileInfo info;
        std::string error;
        ASSERT_TRUE(DecodeStateFile(bytes.data(), bytes.size(), back, info, &error)) << error;
        TestMachine target(kProgram);
        EXPECT_FALSE(target.Ice().LoadState(back, &error));
        EXPECT_EQ(error, message);
    }
}

class StateFiles : public testing::Test {
protected:
    void SetUp() override {
        // The folder name uses the process id and test name, so tests and processes do not share
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("orvane_state_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(StateFiles, SavedAndLoadedByModelAndFirmware) {
    TestMachine a(kProgram);
    a.Pass(500);
    std::string error;
    // Saving a machine and loading it into a fresh machine on the same image and model must give
    // equal digests.
    ASSERT_TRUE(SaveStateFile(a.Ice(), Path("a.state"), "ZT_K318V", &error)) << error;
    TestMachine b(kProgram);
    ASSERT_TRUE(LoadStateFile(b.Ice(), Path("a.state"), "ZT_K318V", &error)) << error;
    EXPECT_EQ(MachineDigest(b.Ice()), MachineDigest(a.Ice()));

    // The refusals name the file and say why: another model code, an image of two words instead of
    // three, a file that cannot be opened, and text that is no state file.
    EXPECT_FALSE(LoadStateFile(b.Ice(), Path("a.state"), "XY_1", &error));
    EXPECT_EQ(error, "'" + Path("a.state") + "' holds the state of model 'ZT_K318V', not 'XY_1'");
    TestMachine other(BuildImage({{0, {0x1D40, 0xC000}}}));
    EXPECT_FALSE(LoadStateFile(other.Ice(), Path("a.state"), "ZT_K318V", &error));
    EXPECT_EQ(error, "'" + Path("a.state") + "' holds the state of another firmware image");
    EXPECT_FALSE(LoadStateFile(b.Ice(), Path("missing.state"), "ZT_K318V", &error));
    EXPECT_EQ(error, "cannot open '" + Path("missing.state") + "'");
    std::ofstream(Path("junk.state")) << "not a state";
    EXPECT_FALSE(LoadStateFile(b.Ice(), Path("junk.state"), "ZT_K318V", &error));
    EXPECT_EQ(error, "'" + Path("junk.state") + "' is no machine state file");
}

}  // namespace
