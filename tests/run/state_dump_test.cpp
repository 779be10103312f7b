/*
 * Checks the JSON text of StateDumpJson against the machine it was taken from. ordered_json keeps
 * the keys in the order of the text, so KeysOf can compare sections and fields in the order the
 * dump writes them. The second test stores directly into the bank-1 register copies and an LCD
 * cell, runs into an unknown instruction, and reads them back from the dump with the stop details.
 */
#include "tools/run/state_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/run/test_programs.h"
#include "tools/run/scripted_run.h"

namespace {

using nlohmann::ordered_json;

// Iterating an ordered_json object follows the order its keys were parsed in.
std::vector<std::string> KeysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

TEST(StateDump, SectionsAndFieldsInTheDocumentedOrderWithTheirSizes) {
    TestMachine m(WakeCounterProgram());
    m.Io().PressKey(0x3102, 0x3701);
    m.Io().PressKey(0x3107, 0x3700);
    m.Pass(42);
    // The outcome given is 42 passes, not stopped and no notices, matching the passes actually
    // run.
    ordered_json dump = ordered_json::parse(StateDumpJson(m.Ice(), {42, false, {}}));

    EXPECT_EQ(KeysOf(dump), (std::vector<std::string>{"ice", "cpu", "memory", "registers", "lcd",
                                                      "timer0", "timer1", "timer2", "clock", "keys",
                                                      "pc", "lcd_rows", "stopped"}));
    EXPECT_EQ(KeysOf(dump["cpu"]),
              (std::vector<std::string>{"variant", "bank_count", "run_state", "cycle_position",
                                        "cycle_count", "repeat_count", "repeat_target",
                                        "last_fetch", "instructions", "ticks", "stopped"}));
    EXPECT_EQ(dump["memory"]["common"].size(), 64u);
    EXPECT_EQ(dump["memory"]["banked"].size(), 32896u);
    EXPECT_EQ(dump["registers"]["bank0"].size(), 128u);
    EXPECT_EQ(dump["registers"]["bank1"].size(), 128u);
    // 4 LCD pages of 98 cells make 392, the same grid as the 4 rows of 98 in lcd_rows.
    EXPECT_EQ(dump["lcd"]["cells"].size(), 392u);
    ASSERT_EQ(dump["lcd_rows"].size(), 4u);
    for (const auto& row : dump["lcd_rows"])
        EXPECT_EQ(row.size(), 98u);
    for (const char* timer : {"timer0", "timer1", "timer2"})
        EXPECT_EQ(KeysOf(dump[timer]),
                  (std::vector<std::string>{"overflow", "counter", "prescale"}));
    EXPECT_EQ(KeysOf(dump["clock"]),
              (std::vector<std::string>{"main_divider", "main_tick", "sub_tick", "main_counter",
                                        "sub_counter", "source_select"}));
    EXPECT_EQ(dump["ice"]["passes"], 42);
    EXPECT_EQ(dump["cpu"]["instructions"], m.Cpu().Instructions());
    EXPECT_EQ(dump["pc"], m.Sfr().Pc());
    EXPECT_EQ(dump["registers"]["bank0"][0x07], m.Sfr().Pc() & 0xFF) << "the PC in its registers";
    EXPECT_TRUE(dump["stopped"].is_null());
    EXPECT_EQ(dump["keys"]["held_count"], 2);
    // held is the flat list of pairs, strobe code then input code for each key, so held_count 2
    // gives entries 0 to 3.
    EXPECT_EQ(dump["keys"]["held"][0], 0x3102);
    EXPECT_EQ(dump["keys"]["held"][1], 0x3701);
    EXPECT_EQ(dump["keys"]["held"][2], 0x3107);
    EXPECT_EQ(dump["clock"]["source_select"], 1);
}

TEST(StateDump, StopAndTheStoresOutsideBankZero) {
    // Word 0x0000 at address 0 runs, then 0x0003 at address 1 decodes to nothing, so Pass(2)
    // reports a stop.
    TestMachine m({{0, {0x0000, 0x0003}}});
    CSFRRam& sfr = m.Sfr();
    // Bank-1 copies of 0x25-0x3F are selected by SFR 0x20 bit 7.
    sfr.StoreBank0(0x20, 0x80);
    sfr.Store(0x3F, 0xAB);
    sfr.StoreBank0(0x20, 0x00);
    m.Cpu().Lcd().WriteCell(3, 97, 0x81);
    EXPECT_FALSE(m.Pass(2));
    sfr.StoreBank0(0x42, 0xFE);
    sfr.StoreBank0(0x43, 0x7F);
    ordered_json dump = ordered_json::parse(StateDumpJson(m.Ice(), {2, true, {}}));
    EXPECT_EQ(dump["registers"]["bank1"][0x3F], 0xAB);
    // The store went to the bank-1 copy only; bank 0 shows the value it already held.
    EXPECT_EQ(dump["registers"]["bank0"][0x3F], 0x33) << "bank 0 keeps its own value";
    EXPECT_EQ(dump["registers"]["bank0"][0x42], 254);
    EXPECT_EQ(dump["registers"]["bank0"][0x43], 127);
    EXPECT_EQ(dump["lcd"]["cells"][3 * 98 + 97], 0x81);
    // The display was never switched on, so its read stays blank even though the cell holds 0x81.
    EXPECT_EQ(dump["lcd_rows"][3][97], 0) << "display off: the display read is blank";
    EXPECT_EQ(dump["stopped"],
              ordered_json::parse(R"({"reason": "unknown instruction", "word": 3, "address": 1})"));
}

}  // namespace
