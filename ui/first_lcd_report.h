// A diagnostic for launch benchmarks: with ORVANE_QUIT_AT_FIRST_LCD=1 in the environment the
// simulator prints "orvane: first lit LCD after N ms" (N from the start of the process) on
// stderr when it first draws an LCD with a lit segment, and quits.
#pragma once

class QWidget;

// Called after every display refresh with the number of lit segments drawn.
void NoteDrawnLcd(int litSegments, QWidget* window);
