#pragma once

#include "CommandLine.h"

#include <cstddef>

namespace sorviken::cli {

// The program reads its input in chunks of this size, so its memory stays
// the same for any input and any line length.
inline constexpr std::size_t kChunkSize = 64 * 1024;

// Converts the named files, in order, or standard input, to standard output,
// as one stream: a sequence cut by the end of one file is completed by the
// next, as if the files had been joined. A file that cannot be read is
// reported and skipped; a failed write is reported and ends the run.
// Returns the exit status: 0, or 1 if anything went wrong.
int runFilter(const FilterOptions& options);

} // namespace sorviken::cli
