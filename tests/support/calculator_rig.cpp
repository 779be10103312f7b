/*
 * Loads firmware into a CIce and steps it pass by pass on the caller's thread. It turns key names
 * into press and release calls on the machine's I/O, and reads the LCD back as text. Once any pass
 * returns something other than EPass::Ran, every run method stops stepping for good, because
 * m_stopped never goes back to false.
 */
#include "tests/support/calculator_rig.h"

#include "core/image_words.h"
#include "tests/support/files.h"

namespace {

std::vector<uint16_t> LoadFirmwareImage(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return ImageWords(bytes.data(), bytes.size());
}

}  // namespace

const std::vector<uint16_t>& ProductFirmware() {
    // The image is loaded once, on the first call, and shared by every later rig; its words come
    // from ImageWords over the file's bytes.
    static const std::vector<uint16_t> image = LoadFirmwareImage(ORVANE_FIRMWARE_IMAGE);
    return image;
}

const std::vector<uint16_t>& ShortPowerOffFirmware() {
    static const std::vector<uint16_t> image = LoadFirmwareImage(ORVANE_FIRMWARE_TEST_IMAGE);
    return image;
}

CalculatorRig::CalculatorRig(const std::vector<uint16_t>& image) : m_ice(MakeMachine(image)) {
    // A new rig is left idle before any test key is pressed; the result is not checked.
    RunUntilIdle();
}

bool CalculatorRig::Idle() const {
    int32_t state = m_ice->Cpu().RunState();
    // Idle needs both a halted or standby CPU and no key held, so a held key keeps the rig
    // stepping even while the CPU waits.
    return (state == CCpu::kHalted || state == CCpu::kStandby) &&
           m_ice->Cpu().Keys().HeldCount() == 0;
}

bool CalculatorRig::RunUntilIdle(uint64_t limit) {
    for (uint64_t i = 0; i < limit && !m_stopped; ++i) {
        // This is checked before each step, so a rig that is already idle runs no pass.
        if (Idle()) return true;
        if (m_ice->StepPass() != EPass::Ran) m_stopped = true;
    }
    return Idle();
}

void CalculatorRig::RunPasses(uint64_t n) {
    for (uint64_t i = 0; i < n && !m_stopped; ++i)
        if (m_ice->StepPass() != EPass::Ran) m_stopped = true;
}

bool CalculatorRig::RunUntilState(int32_t state, uint64_t n) {
    for (uint64_t i = 0; i < n && !m_stopped; ++i) {
        if (RunState() == state) return true;
        if (m_ice->StepPass() != EPass::Ran) m_stopped = true;
    }
    return RunState() == state;
}

void CalculatorRig::Press(std::string_view name) {
    std::optional<KeyPosition> key = KeyByName(name);
    if (!key) return;
    // ON has row -1 and fixed codes; other rows count up from the bottom. "/" at row 2, column 2
    // presses 0x3104, 0x3702 and is released with 4, 2, the low bytes of what Press sent.
    if (key->row < 0)
        m_ice->Cpu().Io().PressKey(0x3107, 0x3700);
    else
        m_ice->Cpu().Io().PressKey(0x3100 + (6 - key->row), 0x3700 + key->col);
}

void CalculatorRig::Release(std::string_view name) {
    std::optional<KeyPosition> key = KeyByName(name);
    if (!key) return;
    if (key->row < 0)
        m_ice->Cpu().Io().ReleaseKey(7, 0);
    else
        m_ice->Cpu().Io().ReleaseKey(6 - key->row, key->col);
}

bool CalculatorRig::Tap(std::string_view name, uint64_t hold) {
    if (!KeyByName(name)) return false;
    RunUntilIdle();
    Press(name);
    RunPasses(hold);
    Release(name);
    RunUntilIdle();
    return true;
}

bool CalculatorRig::Keys(std::string_view names) {
    for (const std::string& name : SplitKeys(names))
        if (!Tap(name)) return false;
    return true;
}

LcdReading CalculatorRig::Display() const {
    uint32_t page0[98] = {}, page1[98] = {};
    m_ice->GetLcdRow(0, page0);
    m_ice->GetLcdRow(1, page1);
    return DecodeLcd(page0, page1);
}

bool CalculatorRig::DisplayBlank() const {
    uint32_t page0[98] = {}, page1[98] = {};
    m_ice->GetLcdRow(0, page0);
    m_ice->GetLcdRow(1, page1);
    return LcdBlank(page0, page1, 98);
}
