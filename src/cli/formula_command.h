#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `formula`: a channel computed from a formula over source channels, printed as `harmonics`
// prints one.
extern const Command kFormulaCommand;

}  // namespace faultscope::cli
