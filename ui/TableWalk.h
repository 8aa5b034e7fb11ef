#pragma once
// TableWalk: a walk through a localisation table's text, a character at a time (a well-formed
// UTF-8 sequence whole, any other byte on its own), that knows where it stands: the line and
// column in the file (1-based, the column in characters, as an editor counts them) and the row
// and cell of the table (0-based; the row is the text id). The content check's messages place
// what they report with it, so every message about a table counts columns alike.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Vorrel {

class TableWalk {
public:
    TableWalk(std::string_view table, char rowSeparator, char columnSeparator);

    /// True once the walk is past the last byte.
    bool done() const { return at_ >= table_.size(); }
    /// The byte offset of the character the walk stands on.
    size_t at() const { return at_; }
    /// Its first byte.
    char byte() const { return table_[at_]; }
    /// Its length in bytes when it is well-formed UTF-8; 0 when it is not (it is then one byte).
    size_t length() const { return length_; }
    /// True when it ends a cell (a row or column separator).
    bool atSeparator() const { return byte() == rowSeparator_ || byte() == columnSeparator_; }
    /// Steps over it: past a row separator the next row's first cell begins, past a column
    /// separator the next cell, past a line feed the next line.
    void Next();

    uint32_t line = 1, column = 1;
    size_t row = 0, cell = 0;

private:
    void Measure();

    std::string_view table_;
    char rowSeparator_, columnSeparator_;
    size_t at_ = 0;
    size_t length_ = 0;
};

}  // namespace Vorrel
