#pragma once
// Small .maze layouts worked out by hand that more than one maze test plays.

// It cannot be won: the gate stands over the entry cell, the only cell in line with it, and
// popping either bubble means leaving that cell for good.
inline const char* const kGateOutOfLine =
    "#####\n"
    "##.A#\n"
    "##G##\n"
    "#o.o#\n"
    "##:##\n"
    "##S##\n"
    "#####\n";
