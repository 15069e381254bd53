#pragma once
// "SGof.txt": the goodness of fit written, and read back (its rows and the notes on how it was
// made) for the charts of the results window and `vellamy plot gof`.
#include <string>
#include <vector>

#include "gof/GoodnessOfFit.h"

namespace vellamy {

class TextWriter;

// What a goodness of fit says of itself: `about` (what was simulated from what) and how the
// distances were found.
std::vector<std::string> GofNotes(const GofResult& result, const std::string& about);

// "SGof.txt": the header "statistic value observed mean q2.5 q97.5 p-value" (the column names
// alone, so that R's read.table and pandas take it as it stands), "# vellamy-" + version, each of
// GofNotes as "# " + note, then a row a line (the observed an integer, the others in the default real form).
inline const std::string kGofFileName = "SGof.txt";
inline constexpr const char* kGofHeader = "statistic value observed mean q2.5 q97.5 p-value";
void WriteGofFile(TextWriter& out, const GofResult& result, const std::string& about);

// The file read back.
struct GofTable {
    std::string Version;             // of the program that wrote it: its "# vellamy-" line
    std::vector<std::string> Notes;  // the other "# " lines, without the "# ", in order
    std::vector<GofRow> Rows;        // in the file's order
};

// The first line must be the header WriteGofFile writes; then notes ("#"), blank lines and rows
// of seven words. Refused with the file and the line: another header; a row of another length;
// a statistic that is not degree, esp, distance or model; a value that is no count of its
// statistic (a distance from 1, or "unreachable" after every distance); a distribution's values
// not rising, or a term twice; a number that does not convert, an infinite one, a 2.5 % point
// above the 97.5 % one, a p-value outside 0..1.
GofTable ReadGofFile(const std::string& path, const std::string& displayName);
GofTable ParseGofText(const std::string& text, const std::string& displayName);

// The rows of one statistic, in the file's order.
std::vector<GofRow> RowsOf(const GofTable& table, const std::string& statistic);

}  // namespace vellamy
