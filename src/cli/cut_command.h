#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `cut`: the samples of a time interval written as a new pair and, when asked, as CSV.
extern const Command kCutCommand;

}  // namespace faultscope::cli
