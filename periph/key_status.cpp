/*
 * Models the key matrix and the port registers around it on a CSFRRam. Held keys are kept as pairs
 * of codes whose high byte names a register and whose low byte names a bit. PressKey and
 * ReleaseKey change that list and bump m_version, and ScanKeys drives every held key onto the pins
 * through ApplyKey and PinLevel. OperandWrite handles program writes to the port latches and
 * directions, the key control and the display control. RefreshKeyStrobe sets the 16-line strobe
 * from the key control, and CheckKeyWake reports 1 when a wake-armed key line has its pin low.
 */
#include "periph/key_status.h"

#include <utility>

namespace {
constexpr int kStrobeSfr = sfr::kPortAPins;
constexpr int kInputSfr = sfr::kPortBPins;

// Port latch and direction writes: the pins follow the latch on the output lines, unless
// the bank bit selects the second copy of the registers.
void WriteLatch(CSFRRam& s, int pins, int latch, int dir, uint32_t v) {
    // Only pins whose direction bit is set follow the new latch value. With direction 0x0F, pins
    // 0xA0 and v 0x35, the pins become (0xA0 & 0xF0) | (0x35 & 0x0F) = 0xA5.
    s.Store(latch, v);
    // With the bank bit set only the latch copy changes; the pins are left alone.
    if (s.Banked()) return;
    uint32_t d = s.Read(dir);
    s.Store(pins, (s.Read(pins) & ~d) | (v & d));
}

void WriteDirection(CSFRRam& s, int pins, int latch, uint32_t v) {
    s.Store(pins + 2, v);
    if (s.Banked()) return;
    // Pins that the new direction makes outputs take the latch value; the rest keep their level.
    s.Store(pins, (s.Read(pins) & ~v) | (s.Read(latch) & v));
}

}  // namespace

bool CKeyStatus::PressKey(int32_t strobeCode, int32_t inputCode) {
    // When the list is full the key is refused and nothing changes.
    if (m_heldCount >= kMaxHeld) return false;
    m_held[2 * m_heldCount] = strobeCode;
    m_held[2 * m_heldCount + 1] = inputCode;
    ++m_heldCount;
    ++m_version;
    return true;
}

void CKeyStatus::ReleaseKey(CSFRRam& sfr, int strobeBit, int inputBit) {
    for (int i = 0; i < m_heldCount; ++i) {
        if (m_held[2 * i] != 0x3100 + strobeBit || m_held[2 * i + 1] != 0x3700 + inputBit) continue;
        // Later pairs shift down one slot, keeping the press order; only the first matching pair
        // is removed.
        for (int j = 2 * i; j + 2 < 2 * m_heldCount; ++j)
            m_held[j] = m_held[j + 2];
        --m_heldCount;
        ++m_version;
        // The input pin has nothing to restore.
        RestorePin(sfr, kStrobeSfr, strobeBit);
        return;
    }
}

int CKeyStatus::HeldKeys(KeyPair* out, int max) const {
    for (int i = 0; i < m_heldCount && i < max; ++i)
        out[i] = {m_held[2 * i], m_held[2 * i + 1]};
    // Returns the full count even when max is smaller, so a caller can tell the copy was cut
    // short.
    return m_heldCount;
}

void CKeyStatus::ScanKeys(CSFRRam& sfr) {
    for (int i = 0; i < m_heldCount; ++i)
        ApplyKey(sfr, {m_held[2 * i], m_held[2 * i + 1]});
}

bool CKeyStatus::ApplyKey(CSFRRam& sfr, const KeyPair& key) {
    int strobeSfr = key.strobeCode >> 8, strobeBit = key.strobeCode & 0xFF;
    int inputSfr = key.inputCode >> 8, inputBit = key.inputCode & 0xFF;
    // Nothing is driven while the bank bit selects the second register copy.
    if (strobeSfr != kStrobeSfr || sfr.Banked()) return false;
    // A key connects a strobe pin with a key input line (port B or the 16-line strobe
    // outputs); a code from a damaged key map reaches no other register.
    bool inputLine =
        inputSfr == kInputSfr || inputSfr == sfr::kStrobeLow || inputSfr == sfr::kStrobeHigh;
    if (strobeBit > 7 || inputBit > 7 || !inputLine) return false;
    double e = PinLevel(sfr, inputSfr, inputBit);
    double f = PinLevel(sfr, kStrobeSfr, strobeBit);
    // The two levels are averaged against 0.5. With the levels PinLevel gives, a low input (0.0)
    // with a driven strobe (0.6) gives 0.3 and so 0, while a high input (0.9) with a low strobe
    // (0.4) gives 0.65 and so 1.
    uint32_t h = (e + f) * 0.5 >= 0.5 ? 1 : 0;
    // Each pin: its bit cleared, then set to the level.
    for (auto [reg, bit] : {std::pair{kStrobeSfr, strobeBit}, std::pair{inputSfr, inputBit}}) {
        uint32_t mask = 1u << bit;
        sfr.Store(reg, sfr.Read(reg) & ~mask);
        sfr.Store(reg, (sfr.Read(reg) & ~mask) | (h ? mask : 0));
    }
    return true;
}

double CKeyStatus::PinLevel(const CSFRRam& sfr, int reg, int bit) {
    // Bits outside 0..7 read as low.
    if (bit < 0 || bit > 7) return 0.0;
    uint32_t mask = 1u << bit;
    bool forced = (sfr.Read(sfr::kKeyCon) & sfr::kStrobeForce) != 0;
    switch (reg) {
        case kStrobeSfr:  // strobe pins drive
            return (sfr.Read(kStrobeSfr) & mask) ? 0.6 : 0.4;
        case kInputSfr:  // input pins are pulled; an output line reads high
            if (sfr.Read(sfr::kPortBDir) & mask) return 0.9;
            if (forced) return 0.0;
            return (sfr.Read(kInputSfr) & mask) ? 0.9 : 0.0;
        case sfr::kStrobeLow:
        case sfr::kStrobeHigh:
            if (forced) return 0.0;
            return (sfr.Read(reg) & mask) ? 0.9 : 0.0;
        default:
            return 0.0;
    }
}

void CKeyStatus::RestorePin(CSFRRam& sfr, int reg, int bit) {
    if (reg != kStrobeSfr || bit < 0 || bit > 7) return;
    uint32_t mask = 1u << bit;
    // Both pin and latch are read from bank 0, so the restore works whatever the bank bit selects.
    uint32_t pins = sfr.Bank0(kStrobeSfr);
    uint32_t latch = sfr.Bank0(sfr::kPortALatch);
    sfr.StoreBank0(kStrobeSfr, (pins & ~mask) | (latch & mask));
}

void CKeyStatus::RefreshKeyStrobe(CSFRRam& sfr) {
    // With the display off the strobe lines are held at zero regardless of the key control.
    if (!(sfr.Read(sfr::kDispCon) & sfr::kDispOn)) {
        sfr.StoreBank0(sfr::kStrobeLow, 0);
        sfr.StoreBank0(sfr::kStrobeHigh, 0);
        return;
    }
    uint32_t m = sfr.Read(sfr::kKeyCon);
    // When the strobe is forced, or when enable or scan is clear, the strobe registers keep their
    // current value.
    if ((m & sfr::kStrobeForce) || !(m & sfr::kStrobeEnable) || !(m & sfr::kStrobeScan)) return;
    if (m & sfr::kStrobeAllOff) {
        sfr.StoreBank0(sfr::kStrobeLow, 0);
        sfr.StoreBank0(sfr::kStrobeHigh, 0);
        return;
    }
    uint32_t s = ~(1u << (m & sfr::kStrobeLine)) & 0xFFFF;  // exactly one line low
    sfr.StoreBank0(sfr::kStrobeLow, s & 0xFF);
    sfr.StoreBank0(sfr::kStrobeHigh, s >> 8);
}

int CKeyStatus::CheckKeyWake(const CSFRRam& sfr) {
    uint32_t k = sfr.Read(sfr::kDispCon);
    uint32_t m = sfr.Read(sfr::kKeyCon);
    uint32_t p = sfr.Read(sfr::kPortAPins);
    uint32_t q = sfr.Read(sfr::kPortALatch);
    uint32_t r = sfr.Read(sfr::kKeyWake);
    uint32_t lines;  // lines whose low pin wakes
    // Without the display key-wake bit, a line wakes only if it is set in the wake register and,
    // unless the strobe is forced, its latch bit is also set.
    if (!(k & sfr::kDispKeyWake)) {
        lines = (m & sfr::kStrobeForce) ? r : (q & r);
    } else {
        bool enabled =
            (m & sfr::kStrobeForce) || ((m & sfr::kStrobeScan) && (m & sfr::kStrobeEnable));
        lines = enabled ? r : 0;
    }
    // Returns 1 when any selected line has its pin low.
    return (lines & ~p & 0xFF) ? 1 : 0;
}

bool CKeyStatus::OperandWrite(CSFRRam& sfr, int r, uint32_t value) {
    // Only the low 8 bits are stored, and the register number is taken modulo 128.
    uint32_t v = value & 0xFF;
    switch (r & 0x7F) {
        case sfr::kPortALatch: {
            // With all strobe lines forced a latch write also raises every pin and arms every
            // key interrupt line, unless line 0 was already armed.
            bool forced = (sfr.Read(sfr::kKeyCon) & sfr::kStrobeForce) != 0;
            WriteLatch(sfr, sfr::kPortAPins, sfr::kPortALatch, sfr::kPortADir, v);
            // The forced raise comes after the latch write, so it overrides the pins just set.
            if (!(sfr.Read(sfr::kKeyArm) & 0x01) && forced) {
                sfr.Store(sfr::kPortAPins, 0xFF);
                sfr.Store(sfr::kKeyArm, 0xFF);
            }
            return true;
        }
        case sfr::kPortBLatch:
            WriteLatch(sfr, sfr::kPortBPins, sfr::kPortBLatch, sfr::kPortBDir, v);
            return true;
        case sfr::kPortCLatch:
            WriteLatch(sfr, sfr::kPortCPins, sfr::kPortCLatch, sfr::kPortCDir, v);
            return true;
        case sfr::kPortADir:
            WriteDirection(sfr, sfr::kPortAPins, sfr::kPortALatch, v);
            return true;
        case sfr::kPortBDir:
            WriteDirection(sfr, sfr::kPortBPins, sfr::kPortBLatch, v);
            return true;
        case sfr::kPortCDir:
            WriteDirection(sfr, sfr::kPortCPins, sfr::kPortCLatch, v);
            return true;
        case sfr::kKeyCon:
            // Setting the force bit raises every port A pin and arms every key line before the new
            // control value is stored; this is skipped while banked.
            if (!sfr.Banked() && (v & sfr::kStrobeForce)) {
                sfr.Store(sfr::kPortAPins, 0xFF);
                sfr.Store(sfr::kKeyArm, 0xFF);
            }
            sfr.Store(sfr::kKeyCon, v);
            return true;
        case sfr::kDispCon:
            // Switching the display off also drops the 16-line strobe.
            if (!sfr.Banked() && !(v & sfr::kDispOn)) {
                sfr.StoreBank0(sfr::kStrobeLow, 0);
                sfr.StoreBank0(sfr::kStrobeHigh, 0);
            }
            sfr.Store(sfr::kDispCon, v);
            return true;
        default:
            // false tells the caller that the register is not handled here and nothing was
            // written.
            return false;
    }
}
