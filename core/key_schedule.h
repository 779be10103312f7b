// CKeySchedule: when the emulation thread presses and releases the keys the window asks for.
//
// The window sends presses, releases and taps (a press and a release) in order; the thread
// polls the schedule between passes with the host time (microseconds of a steady clock) and
// applies what is due. Nothing here reads a clock or waits: the caller passes the time, so
// the rules can be tested with made-up times.
//
// Rules:
//   - commands are applied in the order they came; none is dropped;
//   - a press is applied at once, except right after a release: then it waits kGapUs;
//   - a release waits until its key has been held kHoldUs and, when the machine was waiting
//     (halt, standby, or the standby instruction's pause) at the press, until the first key
//     check after that wait has seen the key; it never waits beyond kMaxHoldUs. Releases of
//     a key that is not pressed are applied at once.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/key_tap.h"

class CKeySchedule {
public:
    static constexpr uint64_t kHoldUs = 60'000;
    static constexpr uint64_t kMaxHoldUs = 260'000;
    static constexpr uint64_t kGapUs = 20'000;
    static constexpr uint64_t kNever = UINT64_MAX;

    struct SAction {
        bool press;
        KeyTapCodes key;
    };

    void Press(const KeyTapCodes& key) { m_queue.push_back({true, key}); }
    void Release(const KeyTapCodes& key) { m_queue.push_back({false, key}); }
    void Tap(const KeyTapCodes& key) {
        Press(key);
        Release(key);
    }
    // Drops everything queued and forgets the held keys (the machine was reset).
    void Clear();

    // Appends to out what is due at nowUs, in order. machineWaiting: the machine would wait
    // before its next pass; keyChecks: the machine's count of key checks (CCpu::KeyChecks).
    void Poll(uint64_t nowUs, bool machineWaiting, uint64_t keyChecks, std::vector<SAction>& out);
    // The earliest time at which Poll has something to do, given the machine's count of key
    // checks; kNever when nothing is queued. A release that waits for a key check becomes
    // due earlier once the check happened: poll again after every pass.
    uint64_t NextDue(uint64_t keyChecks) const;
    bool Idle() const { return m_queue.empty(); }
    size_t Queued() const { return m_queue.size(); }

private:
    struct SPressed {
        KeyTapCodes key;
        uint64_t at;
        bool seenRequired;  // the machine was waiting at the press
        uint64_t keyChecksAtPress;
    };
    const SPressed* PressOf(const KeyTapCodes& key) const;
    bool Ripe(const SPressed& p, uint64_t nowUs, uint64_t keyChecks) const;

    std::deque<SAction> m_queue;
    std::vector<SPressed> m_pressed;
    uint64_t m_gapUntil = 0;
};
