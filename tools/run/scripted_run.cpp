/*
 * Runs a CIce for a scripted number of passes on the caller's thread. The constructor turns each
 * hold into a press event and a release event sorted by pass. Run(passes, untilIdle) advances the
 * emulator while ApplyDueEvents applies every event whose pass has come. The public Run plays the
 * holds first, then each tap through Tap and WaitUntilIdle. m_pass, m_nextEvent and m_stopped are
 * shared by every step, and Ended() checks the budget and the stop flag.
 */
#include "tools/run/scripted_run.h"

#include <algorithm>

#include "core/ice.h"
#include "tools/run/trace_writer.h"
#include "util/strfmt.h"

CScriptedRun::CScriptedRun(CIce& ice, const RunScript& script, CTraceWriter* trace)
    : m_ice(ice), m_script(script), m_trace(trace), m_budget(script.passBudget) {
    for (const ScriptedHold& h : script.holds) {
        m_events.push_back({h.from, true, h.codes});
        m_events.push_back({h.to, false, h.codes});
    }
    // Sorted by pass; at the same pass releases come before presses, and stable_sort keeps script
    // order within each kind. Example: holds A 0..10 and B 10..20 give, at pass 10, A's release
    // and then B's press.
    std::stable_sort(m_events.begin(), m_events.end(), [](const KeyEvent& a, const KeyEvent& b) {
        if (a.pass != b.pass) return a.pass < b.pass;
        return !a.press && b.press;
    });
}

bool CScriptedRun::Idle() const {
    int32_t state = m_ice.Cpu().RunState();
    return (state == CCpu::kHalted || state == CCpu::kStandby) &&
           m_ice.Cpu().Keys().HeldCount() == 0;
}

void CScriptedRun::ApplyDueEvents() {
    CPeripherals& keys = m_ice.Cpu().Io();
    // Applies every event at or before m_pass, so several events already due all go in one call.
    for (; m_nextEvent < m_events.size() && m_events[m_nextEvent].pass <= m_pass; ++m_nextEvent) {
        const KeyEvent& e = m_events[m_nextEvent];
        if (e.press)
            keys.PressKey(e.codes.strobeCode, e.codes.inputCode);
        else
            keys.ReleaseKey(e.codes.strobeBit, e.codes.inputBit);
    }
}

void CScriptedRun::RunPass() {
    CCpu& cpu = m_ice.Cpu();
    uint64_t executed = cpu.Instructions();
    EPass result = m_ice.StepPass();
    // A trace line is written only when the pass actually executed an instruction.
    if (m_trace && cpu.Instructions() != executed)
        m_trace->Line(m_pass, cpu.LastFetchAddress(), cpu);
    if (result != EPass::Ran) m_stopped = true;
    ++m_pass;
}

uint64_t CScriptedRun::Run(uint64_t passes, bool untilIdle) {
    uint64_t ran = 0;
    while (ran < passes && !Ended() && !(untilIdle && Idle())) {
        ApplyDueEvents();
        if (m_trace) {
            // A line per instruction: one pass at a time.
            RunPass();
            ++ran;
            continue;
        }
        // A batch up to the next key event, the budget or the end of the stretch.
        uint64_t batch = std::min(passes - ran, m_budget - m_pass);
        if (m_nextEvent < m_events.size())
            batch = std::min(batch,
                             std::max<uint64_t>(m_events[m_nextEvent].pass, m_pass + 1) - m_pass);
        uint64_t done = m_ice.RunPasses(batch, untilIdle);
        m_pass += done;
        ran += done;
        if (m_ice.Cpu().LastStop()) m_stopped = true;
        // Without this, a RunPasses that makes no progress (for example already idle when
        // untilIdle) would loop forever.
        if (done == 0) break;
    }
    return ran;
}

bool CScriptedRun::RunUntil(uint64_t pass) {
    if (m_pass < pass) Run(pass - m_pass, false);
    return !m_stopped && m_pass >= pass;
}

bool CScriptedRun::RunFor(uint64_t passes) {
    return Run(passes, false) == passes && !m_stopped;
}

bool CScriptedRun::WaitUntilIdle(const ScriptedTap& tap, bool afterRelease) {
    // Returns false only when the run stopped or hit the budget before idle. Reaching
    // kTapIdleLimit adds a notice and returns true, so the tap goes ahead.
    uint64_t waited = Run(kTapIdleLimit, true);
    if (Idle()) return true;
    if (m_stopped || Ended()) return false;
    if (waited >= kTapIdleLimit) {
        auto limit = (unsigned long long)kTapIdleLimit;
        m_notices.push_back(
            afterRelease
                ? StrFormat("tap %s: the machine was still busy %llu passes after the release",
                            tap.label.c_str(), limit)
                : StrFormat("tap %s: the machine was still busy after %llu passes; pressing "
                            "anyway",
                            tap.label.c_str(), limit));
    }
    return true;
}

void CScriptedRun::Tap(const ScriptedTap& tap) {
    if (!WaitUntilIdle(tap, false) || Ended()) return;
    m_ice.Cpu().Io().PressKey(tap.codes.strobeCode, tap.codes.inputCode);
    if (!RunFor(kTapHoldPasses) || Ended()) return;
    m_ice.Cpu().Io().ReleaseKey(tap.codes.strobeBit, tap.codes.inputBit);
    WaitUntilIdle(tap, true);
}

RunOutcome CScriptedRun::Run() {
    if (m_script.taps.empty()) {
        RunUntil(m_budget);
    } else {
        // Each hold's release is later than its press, so the last event is a release. RunUntil
        // stops before applying the events at that exact pass, which is why ApplyDueEvents is
        // called once more before the taps.
        uint64_t lastEvent = m_events.empty() ? 0 : m_events.back().pass;
        if (RunUntil(lastEvent) && !Ended()) {
            ApplyDueEvents();
            for (const ScriptedTap& tap : m_script.taps) {
                if (Ended()) break;
                Tap(tap);
            }
        }
    }
    return {m_pass, m_stopped, m_notices};
}
