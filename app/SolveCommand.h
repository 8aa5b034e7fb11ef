#pragma once
// tunnix --solve FILE.maze [--emit-input OUT]: compiles a level, searches its shortest win and
// prints the verdict as one line of JSON; OUT, when given, gets an input script that plays the
// win through the touch path.
//
// Exit codes: 0 solvable, 5 unsolvable, 6 the search hit its state limit (no verdict), 3 the file
// could not be read or compiled (its errors on stderr), 2 OUT could not be written.

#include <string>

/// `screenWidth` x `screenHeight` is the screen the emitted touches are meant for.
int SolveLevel(const std::string& file, const std::string& emitInput, int screenWidth, int screenHeight);
