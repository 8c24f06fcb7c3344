#pragma once

#include <ostream>
#include <string_view>

#include "cli/command.h"
#include "core/session/record_session.h"

namespace faultscope::cli {

// `harmonics`: one analog channel as CSV, a row per sample with its harmonic analysis.
extern const Command kHarmonicsCommand;

// Every sample of one channel of `record` with its harmonic analysis, computed in double as the
// lines are written: nothing of the analysis is kept. A formula channel's angle is its angle
// formula's. Throws before the first line when the channel cannot be analysed.
void PrintHarmonicColumns(const LoadedRecord& record, const AnalogColumns& channel,
                          std::string_view channelId, std::ostream& out);

}  // namespace faultscope::cli
