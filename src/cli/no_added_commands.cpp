#include "cli/added_commands.h"

namespace faultscope::cli {

std::span<const Command* const> AddedCommands() noexcept {
    return {};
}

}  // namespace faultscope::cli
