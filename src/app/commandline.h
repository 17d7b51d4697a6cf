#pragma once
#include <string>
#include <vector>

// The data file named on the command line. `args` holds the whole command line, the
// program's name first. Only a single argument counts, and only when it contains ".p2k"
// somewhere (a plain, case-sensitive substring search, not a suffix test); otherwise the
// result is empty.
std::string dataFileFromCommandLine(const std::vector<std::string>& args);
