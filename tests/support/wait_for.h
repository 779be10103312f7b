// WaitFor: polls a condition every millisecond for up to a few seconds of real time, for
// tests that watch another thread at work.
#pragma once

#include <chrono>
#include <thread>

template <class Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
