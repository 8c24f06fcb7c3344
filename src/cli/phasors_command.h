#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `phasors`: the phasor of every analog channel at one sample, as CSV.
extern const Command kPhasorsCommand;

}  // namespace faultscope::cli
