/*
 * Moves through the table text one character at a time, updating file position and table position
 * together and measuring the new character after each step.
 */
#include "ui/TableWalk.h"

#include "engine/base/Utf8.h"

namespace Vorrel {

TableWalk::TableWalk(std::string_view table, char rowSeparator, char columnSeparator)
    : table_(table), rowSeparator_(rowSeparator), columnSeparator_(columnSeparator) {
    Measure();
}

void TableWalk::Measure() { length_ = done() ? 0 : engine::Utf8SequenceLength(table_, at_); }

// Call while done() is false: byte() indexes the text without a check.
void TableWalk::Next() {
    const char c = byte();
    if (c == rowSeparator_) ++row, cell = 0;
    else if (c == columnSeparator_) ++cell;
    if (c == '\n') ++line, column = 1;
    else ++column;
    // A malformed byte has length 0; stepping by 1 keeps the walk from standing still.
    at_ += length_ ? length_ : 1;
    Measure();
}

}  // namespace Vorrel
