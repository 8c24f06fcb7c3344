#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `info`: the record's description as "key: value" lines, the template's formula channels after
// the recorded analog ones.
extern const Command kInfoCommand;

}  // namespace faultscope::cli
