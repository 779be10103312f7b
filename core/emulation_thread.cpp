// The emulation thread: the only code that waits on the host, sleeps, or talks to another
// thread. It loops over batches of passes of the machine; between batches it applies the
// posted commands, presses and releases keys as the key schedule says, and publishes the
// display and the run status when they changed. Nothing on the per-instruction path takes a
// lock: the loop looks at an atomic flag between batches.
//
// Host waits: a halted machine waits up to 5000 ms, a standing-by one 20 ms before each of
// its passes, the standby instruction's halt first pauses 200 ms, a restart 200 ms. A key
// press ends the current wait at once (the halt and standby waits take the signal, so one
// press ends one of them); so do Stop and every other command, after which the wait goes on
// until its deadline.
#include <chrono>

#include "core/ice.h"

namespace {
// Passes between two looks at the commands and the host time.
constexpr uint64_t kBatchPasses = 1 << 15;
}  // namespace

uint64_t CIce::NowUs() const {
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) -
           m_startUs + 1;
}

namespace {
constexpr uint64_t Us(uint32_t ms) {
    return uint64_t(ms) * 1000;
}
}  // namespace

int CIce::Start(uint32_t pauseMs) {
    if (ThreadRunning()) return 0;
    m_startUs = 0;
    m_startUs = NowUs();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = false;
        m_status.threadRunning = true;
    }
    m_keys.Clear();
    m_keySignal = false;
    m_paused = false;
    m_stepping = false;
    m_pauseDeadline = pauseMs ? NowUs() + Us(pauseMs) : 0;
    m_passWaitDeadline = 0;
    m_standbyStart = 0;
    m_powerOn = pauseMs != 0;
    Publish();
    m_thread = std::thread(&CIce::ThreadLoop, this);
    return 1;
}

void CIce::Stop() {
    m_initialised = 0;
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_pending.store(true, std::memory_order_release);
    }
    m_wake.notify_all();
    m_thread.join();
    m_threadId.store(std::thread::id(), std::memory_order_release);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_status.threadRunning = false;
}

int CIce::Restart(const uint16_t* words, size_t count) {
    Stop();
    if (!m_initialised) Init();
    LoadImage(words, count);
    Reset();
    return Start(kRestartPauseMs);
}

void CIce::Post(SCommand command) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(command));
        m_pending.store(true, std::memory_order_release);
    }
    m_wake.notify_all();
}

void CIce::PressKey(const KeyTapCodes& key) {
    Post(SCommand::Of(SCommand::Kind::Press, key));
}
void CIce::ReleaseKey(const KeyTapCodes& key) {
    Post(SCommand::Of(SCommand::Kind::Release, key));
}
void CIce::TapKey(const KeyTapCodes& key) {
    Post(SCommand::Of(SCommand::Kind::Tap, key));
}
void CIce::PostRestart(std::vector<uint16_t> words) {
    SCommand c = SCommand::Of(SCommand::Kind::Restart);
    c.image = std::move(words);
    Post(std::move(c));
}
void CIce::Pause() {
    Post(SCommand::Of(SCommand::Kind::Pause));
}
void CIce::Resume() {
    Post(SCommand::Of(SCommand::Kind::Resume));
}
void CIce::StepInstruction() {
    Post(SCommand::Of(SCommand::Kind::Step));
}
void CIce::StepOver() {
    Post(SCommand::Of(SCommand::Kind::StepOver));
}
void CIce::StepOut() {
    Post(SCommand::Of(SCommand::Kind::StepOut));
}
void CIce::RunTo(uint32_t address) {
    SCommand c = SCommand::Of(SCommand::Kind::RunTo);
    c.address = address;
    Post(std::move(c));
}
void CIce::Call(std::function<void(CIce&)> fn) {
    SCommand c = SCommand::Of(SCommand::Kind::Call);
    c.call = std::move(fn);
    Post(std::move(c));
}
void CIce::SetBreakpoint(uint32_t address, bool on) {
    Call([address, on](CIce& ice) { ice.Cpu().Debug().SetBreakpoint(address, on); });
}
void CIce::SetWatchpoint(SWatchCell cell, bool on) {
    Call([cell, on](CIce& ice) { ice.Cpu().Debug().SetWatch(cell, on); });
}

void CIce::StandbyWaits(uint64_t nowUs) {
    constexpr uint64_t kPassUs = uint64_t(kStandbyWaitMs) * 1000;
    if (!m_standbyStart) {
        m_standbyStart = nowUs;
        m_standbyDone = 0;
        m_standbyWake = m_cpu.StandbyPassesUntilWake();
    }
    // The 20 ms waits over by now, each followed by its pass; none beyond the one that can
    // wake the machine.
    uint64_t due = std::min((nowUs - m_standbyStart) / kPassUs, m_standbyWake);
    if (due > m_standbyDone) {
        m_passes += m_cpu.RunPasses(due - m_standbyDone, false);
        m_standbyDone = due;
        if (m_cpu.NextWait() != EWait::Standby || m_cpu.LastStop() ||
            m_cpu.Io().keys.HeldCount() > 0)
            m_standbyStart = 0;
        return;
    }
    if (m_keySignal) {
        // A key press ends the current wait: its pass comes at once, then the waits start over.
        m_keySignal = false;
        m_powerOn = false;
        m_standbyStart = 0;
        ThreadPasses(1);
        return;
    }
    uint64_t until = m_standbyWake == CCpu::kNeverWakes ? CKeySchedule::kNever
                                                        : m_standbyStart + m_standbyWake * kPassUs;
    Publish();
    WaitUntil(until, true);
}

void CIce::LeavePause() {
    if (m_paused) Emit({SEmuEvent::Kind::Resumed, {}});
    m_paused = false;
    m_pausedBy = {};
    m_cpu.ClearStop();
    m_cpu.IgnoreBreakpointOnce();
}

uint64_t CIce::ReadDisplay(SDisplaySnapshot& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_display;
    return m_displaySeq;
}

SRunStatus CIce::Status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void CIce::Emit(const SEmuEvent& event) {
    if (m_sink) m_sink(event);
}

bool CIce::TakeCommands(std::deque<SCommand>& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out.swap(m_queue);
    m_pending.store(false, std::memory_order_relaxed);
    return m_quit;
}

void CIce::Apply(SCommand& command, uint64_t nowUs) {
    switch (command.kind) {
        case SCommand::Kind::Press:
            m_keys.Press(command.key);
            break;
        case SCommand::Kind::Release:
            m_keys.Release(command.key);
            break;
        case SCommand::Kind::Tap:
            m_keys.Tap(command.key);
            break;
        case SCommand::Kind::Restart:
            m_keys.Clear();
            m_keySignal = false;
            InitMachine();
            m_image = std::move(command.image);
            m_cpu.LoadImage(m_image.data(), m_image.size());
            m_cpu.ResetMachine();
            m_pauseDeadline = nowUs + Us(kRestartPauseMs);
            m_passWaitDeadline = 0;
            m_standbyStart = 0;
            m_powerOn = true;
            Emit({SEmuEvent::Kind::Restarted, {}});
            break;
        case SCommand::Kind::Pause:
            if (!m_paused) Emit({SEmuEvent::Kind::Paused, {}});
            m_paused = true;
            m_pausedBy = {};
            break;
        case SCommand::Kind::Resume:
            LeavePause();
            break;
        case SCommand::Kind::Step:
            m_stepping = true;
            break;
        case SCommand::Kind::StepOver: {
            uint32_t length = 0;
            if (!m_cpu.CallAtPc(&length)) {
                m_stepping = true;
                break;
            }
            m_cpu.Debug().RunTo(m_cpu.Sfr().Pc() + length, int32_t(m_cpu.Sfr().Sp()));
            LeavePause();
            break;
        }
        case SCommand::Kind::StepOut:
            m_cpu.Debug().StepOut(int32_t(m_cpu.Sfr().Sp()));
            LeavePause();
            break;
        case SCommand::Kind::RunTo:
            m_cpu.Debug().RunTo(command.address);
            LeavePause();
            break;
        case SCommand::Kind::Call:
            if (command.call) command.call(*this);
            m_passWaitDeadline = 0;  // the machine may have changed under the wait
            m_standbyStart = 0;
            break;
    }
}

void CIce::ApplyKeys(uint64_t nowUs) {
    std::vector<CKeySchedule::SAction> due;
    bool waiting = m_pauseDeadline != 0 || m_cpu.NextWait() != EWait::None;
    m_keys.Poll(nowUs, waiting, m_cpu.KeyChecks(), due);
    for (const CKeySchedule::SAction& a : due) {
        if (a.press) {
            m_cpu.Io().PressKey(a.key.strobeCode, a.key.inputCode);
            m_keySignal = true;
        } else {
            m_cpu.Io().ReleaseKey(a.key.strobeBit, a.key.inputBit);
        }
    }
}

void CIce::WaitUntil(uint64_t deadlineUs, bool endOnKey) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_pending.load(std::memory_order_relaxed)) return;
        if (endOnKey && m_keySignal) return;
        uint64_t now = NowUs();
        uint64_t keysDue = m_keys.NextDue(m_cpu.KeyChecks());
        uint64_t until = std::min(deadlineUs, keysDue);
        if (now >= until) return;
        m_wake.wait_for(lock, std::chrono::microseconds(until - now));
    }
}

void CIce::ThreadPasses(uint64_t maxPasses) {
    m_passes += m_cpu.RunPasses(maxPasses, true);
    const SStop stop = m_cpu.LastStop();
    if (!stop) return;
    if (stop.reason == EStopReason::UnknownInstruction) {
        Emit({SEmuEvent::Kind::Stopped, stop});
        return;
    }
    // A breakpoint, a watchpoint or the end of a step: the machine pauses there.
    m_cpu.ClearStop();
    m_paused = true;
    m_pausedBy = stop;
    Emit({SEmuEvent::Kind::Paused, stop});
}

void CIce::ThreadLoop() {
    m_threadId.store(std::this_thread::get_id(), std::memory_order_release);
    std::deque<SCommand> commands;
    for (;;) {
        if (m_pending.load(std::memory_order_acquire)) {
            bool quit = TakeCommands(commands);
            if (quit) break;
            uint64_t now = NowUs();
            for (SCommand& c : commands)
                Apply(c, now);
            commands.clear();
        }
        uint64_t now = NowUs();
        // Keys wait until a restarted machine has run its power-on code: a key held from
        // before would not count as a press.
        if (!m_powerOn) ApplyKeys(now);

        // A pause (the restart's, the standby instruction's) runs to its deadline; a key
        // ends the standby instruction's pause at once.
        if (m_pauseDeadline) {
            bool sleep = m_cpu.NextWait() == EWait::StandbySleep;
            if (now < m_pauseDeadline && !(sleep && m_keySignal)) {
                Publish();
                WaitUntil(m_pauseDeadline, sleep);
                continue;
            }
            m_pauseDeadline = 0;
            if (sleep) m_cpu.ClearStandbySleep();
            continue;
        }
        if (m_cpu.LastStop() || (m_paused && !m_stepping)) {
            Publish();
            WaitUntil(CKeySchedule::kNever, false);
            continue;
        }
        if (m_stepping) {
            m_stepping = false;
            m_passWaitDeadline = 0;
            m_cpu.ClearStandbySleep();
            m_cpu.ClearStop();
            m_cpu.IgnoreBreakpointOnce();
            m_passes += m_cpu.RunPasses(1, false);
            m_paused = true;
            if (m_cpu.LastStop().reason == EStopReason::UnknownInstruction) {
                Emit({SEmuEvent::Kind::Stopped, m_cpu.LastStop()});
            } else {
                m_cpu.ClearStop();
                m_pausedBy = {EStopReason::StepDone, m_cpu.Sfr().Pc(), 0, 0, m_cpu.Instructions()};
                Emit({SEmuEvent::Kind::Paused, m_pausedBy});
            }
            Publish();
            continue;
        }
        EWait wait = m_cpu.NextWait();
        if (wait == EWait::StandbySleep) {
            m_pauseDeadline = now + Us(WaitMs(wait));
            continue;
        }
        if (wait == EWait::Standby) {
            StandbyWaits(now);
            continue;
        }
        m_standbyStart = 0;
        if (wait != EWait::None) {
            // The halt wait before the pass; a key press ends it and is taken.
            if (!m_passWaitDeadline) m_passWaitDeadline = now + Us(WaitMs(wait));
            if (!m_keySignal && now < m_passWaitDeadline) {
                Publish();
                WaitUntil(m_passWaitDeadline, true);
                continue;
            }
            m_keySignal = false;
            m_passWaitDeadline = 0;
            m_powerOn = false;
            ThreadPasses(1);
            continue;
        }
        // Keys waiting to be applied are looked at often; a wait or a stop ends the batch.
        ThreadPasses(!m_powerOn && !m_keys.Idle() ? kBatchPasses / 32 : kBatchPasses);
        // Power-on is over once the machine first waits, or after a batch of passes.
        if (m_powerOn && (m_cpu.NextWait() != EWait::None || m_passes >= kBatchPasses))
            m_powerOn = false;
        Publish();
    }
    Publish();
}

void CIce::Publish() {
    SDisplaySnapshot display;
    const CCpu& cpu = m_cpu;
    std::copy(cpu.Lcd().Cells(), cpu.Lcd().Cells() + CLCDRam::kCells, display.cells);
    display.displayControl = cpu.Sfr().Bank0(sfr::kDispCon);
    display.displayMode = cpu.Sfr().Bank0(sfr::kDispMode);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(display == m_display)) {
        m_display = display;
        ++m_displaySeq;
    }
    m_status.paused = m_paused;
    m_status.pausedBy = m_pausedBy;
    m_status.stop = cpu.LastStop();
    m_status.runState = cpu.RunState();
    m_status.pc = cpu.Sfr().Pc();
    m_status.instructions = cpu.Instructions();
    m_status.passes = m_passes;
}
