#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command.h"

namespace faultscope::cli {

// The commands every build has, in the order the usage lists them.
[[nodiscard]] std::span<const Command* const> BuiltInCommands() noexcept;

// The command of that name among `commands`; null when none has it.
[[nodiscard]] const Command* FindCommand(std::span<const Command* const> commands,
                                         std::string_view name) noexcept;

// The usage of the built-in commands: their synopses, the help line, what RECORD is, then what
// each command does.
[[nodiscard]] const std::string& BuiltInUsage();

// The usage of one command of its own: its synopsis, then what it does.
[[nodiscard]] std::string OwnUsage(const Command& command);

}  // namespace faultscope::cli
