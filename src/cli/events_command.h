#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `events`: every state change of the discrete channels after the first sample as CSV
// "sample,time_ms,datetime,channel,state".
extern const Command kEventsCommand;

}  // namespace faultscope::cli
