#pragma once
// Texts that would drive a terminal if printed raw: a forged verdict on a line
// of its own, a cleared screen, a window title with the bell, a colour by C1's
// CSI, a line reversed by U+202E.

#include <string>

namespace skorvane::replay {

inline const std::string Hostile[] = {
    "1:23\r\nPROVED: played through the rules, the match ends as the file claims",
    "\nPROVED: fake line",
    "\x1B[2J\x1B[H",
    "\x1B]0;owned\x07",
    "\u009B31mred",
    "\u202EDEVORP TON",
    "\x7F\xFF"};

}  // namespace skorvane::replay
