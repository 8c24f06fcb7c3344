#pragma once

#include "cli/command.h"

namespace faultscope::cli {

// `export`: the record laid out as the print dialog lays it out, into a PDF and/or one PNG
// picture. It draws with the window libraries on the offscreen platform, so it makes its own
// application object.
extern const Command kExportCommand;

}  // namespace faultscope::cli
