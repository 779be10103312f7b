/*
 * Sends register stores to their owners' side effects and keeps the timer bookkeeping of the batch
 * run loop. A compile-time table gives each register a role. Write applies that role (clamp,
 * forced bit, timer sync) and then stores into the bank-selected copy, while OperandWrite first
 * offers port registers to the key matrix. The reset routines store fixed values, SyncTimers folds
 * the uncounted cycles into the three timers and sets the next deadline, and the tracked key scan
 * records when a scan left the pins unchanged.
 */
#include "periph/peripherals.h"

#include <algorithm>
#include <array>

namespace {

// Registers not listed keep Role::Plain, the value-initialised first enumerator; the table is
// indexed by the 7-bit register number.
constexpr std::array<CPeripherals::Role, sfr::kSlots> kRoles = [] {
    using Role = CPeripherals::Role;
    std::array<Role, sfr::kSlots> t{};
    for (int r : {sfr::kBsr, sfr::kBank1, sfr::kBank2})
        t[size_t(r)] = Role::BankRegister;
    for (int r : {sfr::kPtr1, sfr::kPtr2})
        t[size_t(r)] = Role::PointerRegister;
    for (int r : {sfr::kT0Con, sfr::kT1Con, sfr::kT2Con})
        t[size_t(r)] = Role::TimerControl;
    for (int r : {sfr::kT0ReloadLow, sfr::kT0ReloadHigh, sfr::kT1Reload, sfr::kT2Reload})
        t[size_t(r)] = Role::TimerReload;
    for (int r : {sfr::kPortALatch, sfr::kPortADir, sfr::kPortBLatch, sfr::kPortBDir,
                  sfr::kPortCLatch, sfr::kPortCDir, sfr::kKeyCon, sfr::kDispCon})
        t[size_t(r)] = Role::PortLogic;
    return t;
}();

}  // namespace

CPeripherals::Role CPeripherals::RoleOf(int r) {
    return kRoles[size_t(r & 0x7F)];
}

void CPeripherals::Write(int r, uint32_t value) {
    r &= 0x7F;
    uint32_t v = value & 0xFF;
    switch (kRoles[size_t(r)]) {
        case Role::BankRegister: {
            // A bank above the count wraps into it; the count itself selects the stack's
            // upper half.
            uint32_t n = uint32_t(bankCount);
            // Example with bankCount 16: 17 becomes 17 & 15 = 1, 20 becomes 4, and 16 itself is
            // kept.
            if (v > n) v &= n - 1;
            break;
        }
        case Role::PointerRegister:
            v |= 0x80;
            break;
        case Role::TimerControl: {
            // Syncing before the store counts the cycles already run under the old value; deadline
            // 0 and the ended stretch make the loop look again at once.
            SyncTimers();
            timerDeadline = 0;
            sfr.EndStretch();
            // Setting the run bit of a stopped timer loads its counter. The old bit is the
            // bank-0 one, whichever copy the store goes to.
            CTimer& timer = Timer(r == sfr::kT0Con ? 0 : r == sfr::kT1Con ? 1 : 2);
            if (!(sfr.Bank0(r) & sfr::kTimerRun) && (v & sfr::kTimerRun)) timer.Reload(sfr);
            break;
        }
        case Role::TimerReload:
            SyncTimers();
            timerDeadline = 0;
            sfr.EndStretch();
            break;
        case Role::Plain:
        case Role::PortLogic:
            break;
    }
    // While SFR 0x20 bit 7 is set, stores to 0x25-0x3F go to the bank-1 copy; the store also marks
    // the facts the register feeds as dirty.
    sfr.Store(r, v);
}

void CPeripherals::OperandWrite(int r, uint32_t value) {
    // A true return means the key matrix already did the store; otherwise this falls through to
    // Write, as every other register does.
    if (kRoles[size_t(r & 0x7F)] == Role::PortLogic && CKeyStatus::OperandWrite(sfr, r, value))
        return;
    Write(r, value);
}

void CPeripherals::SetBit(int r, int bit, uint32_t value) {
    uint32_t mask = 1u << (bit & 7);
    Write(r, sfr.Read(r) & ~mask);
    // The second Write reads the register back, so it keeps any clamp or forced bit from the
    // first. While bank 0 is selected, setting a timer's run bit therefore reloads it even if it
    // was already running.
    Write(r, (sfr.Read(r) & ~mask) | ((value & 1) ? mask : 0));
}

void CPeripherals::ResetRegisters() {
    // These are plain bank-0 stores, with no clamp and no timer reload; the bank-1 copy keeps its
    // values.
    for (int r = 0; r <= sfr::kLastOperand; ++r)
        sfr.StoreBank0(r, 0);
    static constexpr uint8_t kValues[][2] = {{0x06, 0x00}, {0x09, 0x00}, {0x04, 0x80}, {0x11, 0x80},
                                             {0x20, 0x00}, {0x21, 0xF0}, {0x32, 0x00}, {0x33, 0xFF},
                                             {0x38, 0x00}, {0x39, 0xFF}, {0x3B, 0x00}, {0x3C, 0xFF},
                                             {0x3F, 0x33}, {0x2E, 0x00}};
    for (const auto& rv : kValues)
        sfr.StoreBank0(rv[0], rv[1]);
}

void CPeripherals::ApplyEmulatorReset(uint16_t programWord12) {
    sfr.SetPc(0);
    static constexpr uint8_t kValues[][2] = {
        {0x01, 0x00}, {0x02, 0x00}, {0x06, 0x00}, {0x05, 0x00}, {0x04, 0x80}, {0x12, 0x00},
        {0x11, 0x80}, {0x0B, 0x00}, {0x0C, 0x00}, {0x0D, 0x00}, {0x0F, 0xC0}, {0x21, 0xF0},
        {0x31, 0xFF}, {0x32, 0x00}, {0x33, 0xFF}, {0x37, 0xFF}, {0x38, 0x00}, {0x39, 0xFF},
        {0x3A, 0xFF}, {0x3B, 0x00}, {0x3C, 0xFF}, {0x30, 0x20}, {0x34, 0x00}, {0x22, 0x00},
        {0x25, 0x00}, {0x2A, 0x00}, {0x2C, 0x00}, {0x36, 0x00}, {0x35, 0x00}, {0x24, 0x00},
        {0x3F, 0x33}};
    // These go through Write, so the stores to 0x2A and 0x2C sync the timers and the pointer
    // stores keep bit 7.
    for (const auto& rv : kValues)
        Write(rv[0], rv[1]);
    // Written last: until now registers 0x25-0x3F went to whichever copy was selected.
    Write(sfr::kSysCon, (programWord12 & 0x0200) ? 0x11 : 0x10);
    keys.ClearKeys();
}

void CPeripherals::SyncTimers() {
    int64_t n = pendingTimerCycles + stretchCycles;
    // The stretch's cycles so far are counted now: what the loop adds at its end is less them.
    pendingTimerCycles = -stretchCycles;
    uint64_t next = CTimer::kNever;
    for (int i = 0; i < 3; ++i) {
        CTimer& timer = Timer(i);
        // A total of zero or less advances nothing, but each timer's distance to overflow is still
        // recomputed.
        if (n > 0) timer.Advance(sfr, uint64_t(n));
        next = std::min(next, timer.CyclesToOverflow(sfr));
    }
    // The cap keeps kNever, or any distant overflow, inside the signed deadline.
    timerDeadline = next > uint64_t(INT64_MAX / 2) ? INT64_MAX / 2 : int64_t(next);
    sfr.MarkDirty(CSFRRam::kDirtyIrq);
}

bool CPeripherals::InterruptSourcePending() const {
    // Pending when an armed line's port A pin reads 0: KEYARM 0x01 with PAPIN 0xFE gives 0x01.
    if (sfr.Bank0(sfr::kKeyArm) & ~sfr.Bank0(sfr::kPortAPins) & 0xFF) return true;
    for (int i = 0; i < 3; ++i) {
        const CTimer& timer = Timer(i);
        if (timer.Overflow() && (sfr.Bank0(timer.ControlRegister()) & sfr::kTimerIntEnable))
            return true;
    }
    return false;
}

void CPeripherals::ScanKeysAndSeeIfSettled() {
    static constexpr int kPins[] = {sfr::kPortAPins, sfr::kPortBPins, sfr::kStrobeLow,
                                    sfr::kStrobeHigh};
    uint32_t before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = sfr.Bank0(kPins[i]);
    keys.ScanKeys(sfr);
    bool settled = true;
    for (int i = 0; i < 4; ++i)
        settled = settled && sfr.Bank0(kPins[i]) == before[i];
    // A scan that changed nothing would change nothing again until something it reads does.
    keysSeenVersion = settled ? keys.Version() : UINT32_MAX;
    // Only a settled scan clears kDirtyKeys; an unsettled one stores UINT32_MAX, so the next
    // tracked call scans again.
    if (settled) sfr.ClearDirty(CSFRRam::kDirtyKeys);
}
