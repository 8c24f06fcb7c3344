#pragma once

#include <span>

#include "cli/command.h"

namespace faultscope::cli {

// The commands this build adds to the built-in ones: `export` when the window libraries are
// built, none otherwise. The build links one of the two definitions.
[[nodiscard]] std::span<const Command* const> AddedCommands() noexcept;

}  // namespace faultscope::cli
