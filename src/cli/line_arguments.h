#pragma once

#include <string>

#include "cli/command_arguments.h"

namespace faultscope::cli {

// The options of the commands over a line's voltages and currents (`impedance`, `locate`).
inline constexpr Option kVoltagesOption{"--voltages", ReadList};
inline constexpr Option kCurrentsOption{"--currents", ReadList};
inline constexpr Option kZ1Option{"--z1", ReadImpedance};
inline constexpr Option kZ0Option{"--z0", ReadImpedance};

// Throws UsageError unless the voltages and currents are both given, and --z1 and --z0 either
// both or, unless `needsLine`, neither, with a reactance X1 that is not zero.
void CheckLineArguments(const CommandArguments& a, const std::string& command, bool needsLine);

}  // namespace faultscope::cli
