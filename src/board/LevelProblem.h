#pragma once

#include <string>

namespace Toffola::Scripts::Level {

// One thing wrong with a level record: the field and cell it concerns (-1 when it concerns the
// whole record or field) and what is wrong.
struct LevelProblem {
    int field = -1;
    int row = -1;
    int col = -1;
    std::string what;

    // "<source>: cell (row, col): what", with " (field N)" for a field after the first, or
    // "<source>: what" for a problem of the whole record.
    std::string Format(const std::string& source) const { return source + ": " + Describe(); }

    // The same without the source: "cell (row, col): what".
    std::string Describe() const {
        std::string line;
        if (row >= 0 && col >= 0)
            line += "cell (" + std::to_string(row) + ", " + std::to_string(col) + "): ";
        line += what;
        if (field > 0) line += " (field " + std::to_string(field) + ")";
        return line;
    }
};

}  // namespace Toffola::Scripts::Level
