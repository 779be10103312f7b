// CIce: the emulator object. It owns the machine (CCpu) and, when started, the emulation
// thread that runs it; the front end talks to it only through commands and reads the
// display from what the thread publishes.
//
// Two ways to run the machine:
//   - deterministic stepping on the caller's thread (tools, tests): StepPass() is one pass
//     (a key scan, then one run slice: one instruction, or one halt or standby pass with its
//     wait over at once and the standby instruction's pause skipped). Init, LoadImage, Reset,
//     SaveState, LoadState and the machine itself (Cpu()) are used directly.
//   - the emulation thread (emulation_thread.cpp): Start() runs the passes on a thread of
//     its own, with the halt and standby waits in host time. From then until Stop() the
//     machine belongs to that thread: the caller posts commands (keys, restart, pause,
//     steps, calls run on the thread) and reads the published display and status. The
//     deterministic calls refuse while the thread runs.
//
// Lifecycle:
//   auto ice = MakeMachine(words, count);  // or: CIce; SetBankCount; SetVariant; Init; LoadImage;
//   Reset ice->Start(CIce::kRestartPauseMs);     // the thread, after the restart pause
//   ice->TapKey(codes); ice->GetLcdRow(page, row); ...
//   ice->Stop();                           // or just delete it: the destructor stops
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/cpu.h"
#include "core/image_words.h"
#include "core/key_schedule.h"
#include "core/key_tap.h"
#include "util/field_list.h"

// The outcome of one deterministic pass.
enum class EPass : uint8_t {
    Ran,      // the pass ran
    Stopped,  // the machine stopped (CCpu::LastStop says why)
    Busy,     // nothing done: the emulation thread owns the machine
};

// What the thread publishes for the window: the LCD memory and the display registers.
struct SDisplaySnapshot {
    uint16_t cells[CLCDRam::kCells] = {};
    uint32_t displayControl = 0;
    uint32_t displayMode = 0;
    bool operator==(const SDisplaySnapshot&) const = default;
};

// How the thread is doing, published with the display.
struct SRunStatus {
    bool threadRunning = false;
    bool paused = false;
    SStop pausedBy;  // why it paused: a breakpoint, watchpoint or the end of a step
    SStop stop;      // the machine stopped and waits for a restart (or a load)
    int32_t runState = CCpu::kRunMain;
    uint32_t pc = 0;
    uint64_t instructions = 0;
    uint64_t passes = 0;
};

// Something the thread tells the front end, through the event sink.
struct SEmuEvent {
    enum class Kind : uint8_t { Stopped, Paused, Resumed, Restarted };
    Kind kind;
    SStop stop;  // for Stopped and Paused after a step: why and where
};

class CIce {
public:
    static constexpr uint32_t kRestartPauseMs = 200;
    static constexpr int kDefaultBankCount = 0x40;

    CIce();
    ~CIce();
    CIce(const CIce&) = delete;
    CIce& operator=(const CIce&) = delete;

    // --- configuration and the deterministic calls (refused while the thread runs) ---
    // Initialised flag 1, CPU setup with the configured variant and bank count, pass count
    // 0. 0 while the thread runs.
    int Init();
    // The front end's core choice: always variant 4.
    void SetVariant() { m_configVariant = 4; }
    void SetBankCount(int n) { m_configBankCount = n; }
    int ConfiguredBankCount() const { return m_configBankCount; }
    int ConfiguredVariant() const { return m_configVariant; }
    void SetLcdType(int type) { m_lcdType = type; }
    int LcdType() const { return m_lcdType; }
    int Initialised() const { return m_initialised; }
    // Copies min(count, 2M) words into program memory. 0 while the thread runs, else 1.
    int LoadImage(const uint16_t* words, size_t count);
    // The emulator reset (power-on register values, held keys dropped). 0 while the thread
    // runs, else 1.
    int Reset();
    // One pass on the reference path (one machine cycle at a time).
    EPass StepPass();
    // Up to maxPasses passes in one batch (CCpu::RunPasses: the same machine as as many
    // StepPass calls); returns the passes run. 0 while the thread runs.
    uint64_t RunPasses(uint64_t maxPasses, bool stopAtWait = false);
    // Passes of the run loop since the last Init.
    uint64_t Passes() const { return m_passes; }
    CCpu& Cpu() { return m_cpu; }
    const CCpu& Cpu() const { return m_cpu; }
    // The firmware image last loaded (what a state file is checked against).
    const std::vector<uint16_t>& Image() const { return m_image; }

    // The whole state (program memory aside). LoadState checks every field and leaves the
    // machine as it was when the state does not fit; error then names the field.
    void SaveState(SStateImage& image);
    bool LoadState(const SStateImage& image, std::string* error);
    // The state's sections and fields, for the runner's JSON dump.
    void DumpState(CFieldJson& json);
    template <class V>
    void Fields(V& v) {
        v.Section("ice");
        v.Value("passes", m_passes, uint64_t(0), UINT64_MAX);
        m_cpu.Fields(v);
    }

    // The display read of LCD page 0-3 into dest[0..97] with the display control of SFR
    // 0x2E/0x2F applied (another page leaves dest as it is before the control). While the
    // thread runs it reads what the thread last published; it never holds the thread up.
    void GetLcdRow(int page, uint32_t* dest) const;

    // --- the emulation thread (emulation_thread.cpp) ---
    // Starts the thread, which first waits pauseMs (the restart pause; Stop ends it). 1 when
    // started, 0 when it already runs.
    int Start(uint32_t pauseMs = 0);
    // Ends the thread after its current batch of passes (a wait ends at once) and joins it.
    void Stop();
    // The restart: Stop, Init, LoadImage, Reset, then Start with the restart pause in the
    // thread. 1 when the thread was started.
    int Restart(const uint16_t* words, size_t count);
    bool ThreadRunning() const { return m_thread.joinable(); }
    // The thread runs and the caller is another thread: the deterministic calls refuse.
    bool Busy() const {
        return m_thread.joinable() &&
               m_threadId.load(std::memory_order_acquire) != std::this_thread::get_id();
    }

    // Commands, applied by the thread between passes, in the order they were posted.
    void PressKey(const KeyTapCodes& key);
    void ReleaseKey(const KeyTapCodes& key);
    void TapKey(const KeyTapCodes& key);
    // Init, LoadImage, Reset, the restart pause, then run; keeps breakpoints.
    void PostRestart(std::vector<uint16_t> words);
    void Pause();
    void Resume();
    // Runs one pass (one instruction, or one halt or standby pass), then pauses.
    void StepInstruction();
    // Runs until the instruction after the call at the PC (a step when it is no call), until
    // the return from the current subroutine, or until the fetch from an address; then
    // pauses. Breakpoints on the way stop it earlier.
    void StepOver();
    void StepOut();
    void RunTo(uint32_t address);
    // Breakpoints and watchpoints, set and cleared on the thread.
    void SetBreakpoint(uint32_t address, bool on);
    void SetWatchpoint(SWatchCell cell, bool on);
    // Runs fn on the thread between passes, with the machine at hand (also while paused or
    // stopped). fn must not block.
    void Call(std::function<void(CIce&)> fn);

    // Set before Start; called on the emulation thread.
    void SetEventSink(std::function<void(const SEmuEvent&)> sink) { m_sink = std::move(sink); }
    // What the thread last published; the sequence number grows with every new display.
    uint64_t ReadDisplay(SDisplaySnapshot& out) const;
    SRunStatus Status() const;

private:
    struct SCommand {
        enum class Kind : uint8_t {
            Press,
            Release,
            Tap,
            Restart,
            Pause,
            Resume,
            Step,
            StepOver,
            StepOut,
            RunTo,
            Call
        };
        Kind kind = Kind::Pause;
        KeyTapCodes key{};
        uint32_t address = 0;
        std::vector<uint16_t> image;
        std::function<void(CIce&)> call;

        static SCommand Of(Kind kind, KeyTapCodes key = {}) {
            SCommand c;
            c.kind = kind;
            c.key = key;
            return c;
        }
    };

    // One pass or one batch on the thread; emits the stop when the machine stopped, and
    // pauses on a breakpoint, watchpoint or the end of a step.
    void ThreadPasses(uint64_t maxPasses);
    // Leaves a pause: the machine goes on past the breakpoint it waits at.
    void LeavePause();
    // The standby waits: one host wait until the pass that can wake the machine, with the
    // passes of the 20 ms waits over by then run at once.
    void StandbyWaits(uint64_t nowUs);
    void InitMachine();
    void Post(SCommand command);
    void ThreadLoop();
    bool TakeCommands(std::deque<SCommand>& out);
    void Apply(SCommand& command, uint64_t nowUs);
    void ApplyKeys(uint64_t nowUs);
    void WaitUntil(uint64_t deadlineUs, bool endOnKey);
    void Publish();
    void Emit(const SEmuEvent& event);
    // Microseconds of the steady clock since Start (never 0).
    uint64_t NowUs() const;

    int m_initialised = 0;
    int m_lcdType = 0;
    CCpu m_cpu;
    int m_configVariant = 4;
    int m_configBankCount = kDefaultBankCount;
    uint64_t m_passes = 0;
    std::vector<uint16_t> m_image;  // what the thread's restart loads

    // The thread and what it shares with the other threads (m_mutex guards the queue, the
    // flags and the published snapshot).
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<SCommand> m_queue;
    std::atomic<bool> m_pending{false};  // a command or the quit flag waits
    bool m_quit = false;
    SDisplaySnapshot m_display;
    SRunStatus m_status;
    uint64_t m_displaySeq = 0;
    std::function<void(const SEmuEvent&)> m_sink;

    // Only the thread touches these while it runs.
    CKeySchedule m_keys;
    bool m_keySignal = false;  // a press since the last wait: the next wait ends at once
    bool m_powerOn = false;    // restarted: keys wait until the power-on code has run
    bool m_paused = false;
    bool m_stepping = false;
    SStop m_pausedBy;
    uint64_t m_pauseDeadline = 0;     // end of the restart or standby pause, 0: none
    uint64_t m_passWaitDeadline = 0;  // end of the halt wait, 0: none
    uint64_t m_standbyStart = 0;      // when the standby waits began, 0: none
    uint64_t m_standbyDone = 0;       // standby passes run since then
    uint64_t m_standbyWake = 0;       // the pass (from then) that can end standby
    uint64_t m_startUs = 0;
};

// The one way to build a machine from a firmware image: LCD memory type 0, bank count,
// variant 4, Init, LoadImage, Reset.
std::unique_ptr<CIce> MakeMachine(const uint16_t* words, size_t count,
                                  int bankCount = CIce::kDefaultBankCount);
inline std::unique_ptr<CIce> MakeMachine(const std::vector<uint16_t>& words,
                                         int bankCount = CIce::kDefaultBankCount) {
    return MakeMachine(words.data(), words.size(), bankCount);
}
