#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "cli/cut_command.h"
#include "cli/events_command.h"
#include "cli/formula_command.h"
#include "cli/harmonics_command.h"
#include "cli/impedance_command.h"
#include "cli/info_command.h"
#include "cli/locate_command.h"
#include "cli/phasors_command.h"
#include "cli/sequence_command.h"
#include "cli/summary_command.h"

namespace faultscope::cli {
namespace {

constexpr std::array<const Command*, 10> kBuiltIn = {
    &kInfoCommand, &kHarmonicsCommand, &kFormulaCommand,   &kPhasorsCommand, &kEventsCommand,
    &kCutCommand,  &kSequenceCommand,  &kImpedanceCommand, &kLocateCommand,  &kSummaryCommand};

constexpr std::string_view kHelpSynopsis = "  faultscope-cli --help | --version\n";

constexpr std::string_view kRecordParagraph =
    "RECORD is either file of a COMTRADE pair (.cfg or .dat). The formula channels saved in\n"
    "the record's view template (.lyt beside it) are made as the window makes them and\n"
    "follow the recorded analog channels; --no-template ignores that file.\n";

std::string ComposeBuiltInUsage() {
    std::string usage = "Usage:\n";
    for (const Command* command : kBuiltIn) {
        usage += command->synopsis;
    }
    usage += kHelpSynopsis;
    usage += '\n';
    usage += kRecordParagraph;
    for (const Command* command : kBuiltIn) {
        usage += command->description;
    }
    return usage;
}

}  // namespace

std::span<const Command* const> BuiltInCommands() noexcept {
    return kBuiltIn;
}

const Command* FindCommand(std::span<const Command* const> commands,
                           std::string_view name) noexcept {
    const auto found =
        std::ranges::find_if(commands, [name](const Command* c) { return c->name == name; });
    return found != commands.end() ? *found : nullptr;
}

const std::string& BuiltInUsage() {
    static const std::string usage = ComposeBuiltInUsage();
    return usage;
}

std::string OwnUsage(const Command& command) {
    return std::string(command.synopsis) + std::string(command.description);
}

}  // namespace faultscope::cli
