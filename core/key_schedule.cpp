/*
 * Poll moves due commands to out, recording each press with its time and key-check count; NextDue
 * predicts from that state when Poll next acts.
 */
#include "core/key_schedule.h"

void CKeySchedule::Clear() {
    m_queue.clear();
    m_pressed.clear();
    m_gapUntil = 0;
}

const CKeySchedule::SPressed* CKeySchedule::PressOf(const KeyTapCodes& key) const {
    for (const SPressed& p : m_pressed)
        if (p.key == key) return &p;
    return nullptr;
}

bool CKeySchedule::Ripe(const SPressed& p, uint64_t nowUs, uint64_t keyChecks) const {
    // Past kMaxHoldUs a release is due even if no key check has seen the key.
    if (nowUs >= p.at + kMaxHoldUs) return true;
    bool seen = !p.seenRequired || keyChecks > p.keyChecksAtPress;
    return seen && nowUs >= p.at + kHoldUs;
}

void CKeySchedule::Poll(uint64_t nowUs, bool machineWaiting, uint64_t keyChecks,
                        std::vector<SAction>& out) {
    while (!m_queue.empty()) {
        const SAction& next = m_queue.front();
        if (next.press) {
            // A press waiting out the gap holds back everything behind it, so order is kept.
            if (nowUs < m_gapUntil) return;
            m_pressed.push_back({next.key, nowUs, machineWaiting, keyChecks});
        } else {
            const SPressed* pressed = PressOf(next.key);
            if (pressed) {
                if (!Ripe(*pressed, nowUs, keyChecks)) return;
                m_pressed.erase(m_pressed.begin() + (pressed - m_pressed.data()));
            }
            // The gap also follows a release whose key was not held.
            m_gapUntil = nowUs + kGapUs;
        }
        out.push_back(next);
        m_queue.pop_front();
    }
}

uint64_t CKeySchedule::NextDue(uint64_t keyChecks) const {
    if (m_queue.empty()) return kNever;
    const SAction& next = m_queue.front();
    if (next.press) return m_gapUntil;
    const SPressed* pressed = PressOf(next.key);
    if (!pressed) return 0;
    bool seen = !pressed->seenRequired || keyChecks > pressed->keyChecksAtPress;
    // Pressed at 1,000 while waiting: due at 261,000, or at 61,000 once a later key check counted.
    return pressed->at + (seen ? kHoldUs : kMaxHoldUs);
}
