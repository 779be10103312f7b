/*
 * Reports once per process the time from start-up to the first drawn LCD with a lit segment, then
 * closes the window and ends the event loop with code 0.
 */
#include "ui/first_lcd_report.h"

#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Close enough to the start of the process: set while the program's statics are made.
const auto g_processStart = std::chrono::steady_clock::now();
}  // namespace

void NoteDrawnLcd(int litSegments, QWidget* window) {
    static bool reported = false;
    // Until the report is made, the environment is read on each call; only the exact value "1"
    // enables it.
    if (reported || litSegments <= 0) return;
    const char* quit = std::getenv("ORVANE_QUIT_AT_FIRST_LCD");
    if (!quit || std::strcmp(quit, "1") != 0) return;
    reported = true;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - g_processStart)
                  .count();
    std::fprintf(stderr, "orvane: first lit LCD after %lld ms\n", static_cast<long long>(ms));
    if (window) window->close();
    QCoreApplication::exit(0);
}
