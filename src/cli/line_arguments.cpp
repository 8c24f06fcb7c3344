#include "cli/line_arguments.h"

#include "core/harmonics/fundamental_phasor.h"

namespace faultscope::cli {

void CheckLineArguments(const CommandArguments& a, const std::string& command, bool needsLine) {
    if (!a.Has("--voltages") || !a.Has("--currents")) {
        throw UsageError(command + " needs --voltages UA,UB,UC and --currents IA,IB,IC");
    }
    const std::optional<Phasor> z1 = a.Get<Phasor>("--z1");
    if (z1.has_value() != a.Has("--z0") || (needsLine && !z1)) {
        throw UsageError(needsLine ? command + " needs --z1 R,X and --z0 R,X"
                                   : "--z1 and --z0 go together");
    }
    if (z1 && z1->imag() == 0.0) {
        throw UsageError("--z1 needs a reactance X that is not zero");
    }
}

}  // namespace faultscope::cli
