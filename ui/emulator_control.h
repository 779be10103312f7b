// CEmulatorControl: the main dialog's hold on the emulated calculator, without a window.
//
// It owns the one emulator object (created once the firmware image is ready, deleted when
// the dialog closes) and is the only way the front end reaches it. It never touches the
// machine itself: restarts and keys become commands for the emulation thread, and the
// display comes from what that thread publishes, so no call here waits on the emulation.
//
//   CEmulatorControl emulator;
//   emulator.Create();              // LCD memory type 0, 64 banks, the front end's variant
//   emulator.Restart(image);        // Init, LoadImage, Reset, then the thread after 200 ms
//   emulator.Tap(row, column);      // a panel key, pressed and released by the thread
//   emulator.ReadLitSegments(list); // every display refresh
//   emulator.Destroy();             // Stop and delete
//
// Events of the thread (an unknown instruction, say) reach the handler set with
// SetEventHandler on the emulation thread; without one, an unknown instruction is reported
// through the platform's message box, which hands it to the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "util/cbuf.h"

class CIce;
struct SEmuEvent;

class CEmulatorControl {
public:
    CEmulatorControl();
    ~CEmulatorControl();
    CEmulatorControl(const CEmulatorControl&) = delete;
    CEmulatorControl& operator=(const CEmulatorControl&) = delete;

    void Create();
    bool Exists() const { return m_ice != nullptr; }
    // The image's bytes as little-endian 16-bit words (an odd last byte is dropped). The
    // first call starts the thread; later calls post a restart to it. Does nothing before
    // Create. 1 when the thread runs.
    int Restart(const CBuf& image);
    // Does nothing before Create or for a position outside the key matrix.
    void Tap(int row, int column);
    void Press(int row, int column);
    void Release(int row, int column);
    // The lit segments of the LCD; false (list untouched) before Create.
    bool ReadLitSegments(CBuf& list) const;
    void Destroy();
    // Before Restart; called on the emulation thread.
    void SetEventHandler(std::function<void(const SEmuEvent&)> handler);

    // For tests and diagnostics; nullptr before Create.
    CIce* Ice() { return m_ice.get(); }
    const CIce* Ice() const { return m_ice.get(); }

private:
    std::unique_ptr<CIce> m_ice;
    std::function<void(const SEmuEvent&)> m_handler;
};
