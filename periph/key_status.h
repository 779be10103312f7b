// CKeyStatus: the key matrix. It turns the keys held on the calculator panel into the port
// bits the firmware reads when it scans its keyboard, and owns the port and key registers.
//
// A held key is a connection between a strobe line (port A pin, SFR 0x31 bit n) and an
// input line (port B pin, SFR 0x37 bit n). A key code is SFR number * 256 + bit number; a
// held key is a pair (strobe code, input code). At most kMaxHeld keys are held at once; a
// press beyond that is ignored.
//
//   PressKey / ReleaseKey   add a pair; remove the pair (0x3100 + strobe bit, 0x3700 + input
//                           bit) and give its strobe pin back the latch value.
//   ScanKeys                applies every held key to the ports: both pins of a key get the
//                           level of the connection, from what each side drives (PinLevel).
//                           The machine runs it once per pass.
//   RefreshKeyStrobe        drives the 16-line key strobe SFR 0x42/0x43 after every
//                           instruction.
//   CheckKeyWake            whether a held key ends standby or halt.
//   OperandWrite            the port logic of the CPU's operand writes of ports A, B, C, the
//                           strobe control 0x30 and the display and key control 0x2E.
//
// Everything runs on the machine's thread; the class holds plain values (Fields lists
// them) and reaches the registers only through the register file the caller passes.
#pragma once

#include <cstdint>

#include "periph/sfr_ram.h"

struct KeyPair {
    int32_t strobeCode;
    int32_t inputCode;
};

class CKeyStatus {
public:
    static constexpr int kMaxHeld = 64;

    // Appends the pair; false (nothing held) when kMaxHeld keys are held.
    bool PressKey(int32_t strobeCode, int32_t inputCode);
    // Removes the first pair (0x3100 + strobeBit, 0x3700 + inputBit) and restores its
    // strobe pin; no match changes nothing.
    void ReleaseKey(CSFRRam& sfr, int strobeBit, int inputBit);
    void ClearKeys() {
        m_heldCount = 0;
        ++m_version;
    }

    void ScanKeys(CSFRRam& sfr);
    // The analog level of a pin: strobe pins drive 0.6 / 0.4, input pins are pulled to 0.9
    // or 0.0; anything else 0.0.
    static double PinLevel(const CSFRRam& sfr, int reg, int bit);
    // For SFR 0x31: the pin bit takes the latch bit (SFR 0x32), stored into bank 0. Other
    // registers: nothing.
    static void RestorePin(CSFRRam& sfr, int reg, int bit);
    static void RefreshKeyStrobe(CSFRRam& sfr);
    static int CheckKeyWake(const CSFRRam& sfr);
    // The port logic around the store of an operand write of register r; false when r is
    // not a port or key register (nothing done).
    static bool OperandWrite(CSFRRam& sfr, int r, uint32_t value);

    int HeldCount() const { return m_heldCount; }
    // Grows with every change of the held keys (bookkeeping of the run loop, not state).
    uint32_t Version() const { return m_version; }
    // Copies at most max held pairs into out; returns the number of held pairs.
    int HeldKeys(KeyPair* out, int max) const;

    template <class V>
    void Fields(V& v) {
        v.Value("held_count", m_heldCount, 0, kMaxHeld);
        v.Array("held", m_held, INT32_MIN, INT32_MAX);
        if constexpr (V::kLoads) ++m_version;
    }

private:
    // Applies one pair; false when it was skipped (not a port A key, bank 1 selected, or not
    // a key input line).
    static bool ApplyKey(CSFRRam& sfr, const KeyPair& key);

    int32_t m_heldCount = 0;
    int32_t m_held[2 * kMaxHeld] = {};  // strobe code, input code of each held key
    uint32_t m_version = 0;
};
