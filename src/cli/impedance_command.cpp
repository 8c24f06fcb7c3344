#include "cli/impedance_command.h"

#include <string>

#include "cli/command_record.h"
#include "cli/command_support.h"
#include "cli/line_arguments.h"
#include "core/harmonics/harmonic_fill.h"

namespace faultscope::cli {
namespace {

std::any ReadLoop(const std::string& option, const std::string& text) {
    const std::optional<FaultLoop> loop = ParseFaultLoop(text);
    if (!loop) {
        throw UsageError(option + " needs one of AN, BN, CN, AB, BC, CA: " + text);
    }
    return *loop;
}

constexpr Option kOptions[] = {kEncodingOption, kNoTemplateOption, {"--loop", ReadLoop},
                               kVoltagesOption, kCurrentsOption,   kZ1Option,
                               kZ0Option};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    if (!a.Has("--loop")) {
        throw UsageError("impedance needs --loop");
    }
    CheckLineArguments(a, "impedance", false);
    return a;
}

int Run(const CommandArguments& a, const CommandContext& context) {
    // The phase triples' commands read recorded channels only, so the template is not opened.
    const CommandRecord command(a, context);
    const LoadedRecord& record = command.Record();
    const std::optional<Phasor> z1 = a.Get<Phasor>("--z1");
    const auto line =
        z1 ? std::optional<LineImpedance>({*z1, *a.Get<Phasor>("--z0")}) : std::nullopt;
    PrintImpedance(record,
                   {*a.Get<FaultLoop>("--loop"),
                    FindPhaseChannels(record.cfg, "--voltages",
                                      *a.Get<std::vector<std::string>>("--voltages")),
                    FindPhaseChannels(record.cfg, "--currents",
                                      *a.Get<std::vector<std::string>>("--currents")),
                    line},
                   context.out);
    return 0;
}

}  // namespace

constexpr Command kImpedanceCommand{
    .name = "impedance",
    .synopsis =
        "  faultscope-cli impedance RECORD --loop AN|BN|CN|AB|BC|CA --voltages UA,UB,UC\n"
        "                 --currents IA,IB,IC [--z1 R,X --z0 R,X] [--encoding windows|cp866]\n",
    .description =
        "impedance  prints the impedance of one loop as CSV at every sample, R and X in ohms on\n"
        "           the recorded side (units V, kV, A, kA honoured): (Ua-Ub)/(Ia-Ib) for AB,\n"
        "           Ua/(Ia+k0*3I0) for AN with k0 = (Z0-Z1)/(3*Z1) from the line's impedances\n"
        "           per km (k0 = 0 without them). R and X are empty where the window holds a\n"
        "           sample out of range or the loop current is under 5 % of its largest value.\n",
    .parse = Parse,
    .run = Run,
};

void PrintImpedance(const LoadedRecord& record, const ImpedanceRequest& request,
                    std::ostream& out) {
    const LineChannels line = MakeLineChannels(record, request.voltages, request.currents);
    const std::span<const double> x = record.data.xMs;
    CheckHarmonicAnalysis(x, record.cfg.freq, record.cfg.analog[request.voltages[0]].ch_id);
    const Phasor k0 = request.line ? ResidualCompensation(*request.line) : Phasor();
    const std::vector<std::optional<Phasor>> points =
        ImpedanceSeries(x, line, record.cfg.freq, request.loop, k0, 0, x.size());
    out << "sample,time_ms,r,x\n";
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i) {
        text = std::to_string(i);
        text += ',';
        AppendFixed6(text, x[i]);
        text += ',';
        if (points[i]) {
            AppendFixed6(text, points[i]->real());
            text += ',';
            AppendFixed6(text, points[i]->imag());
        } else {
            text += ',';
        }
        text += '\n';
        out << text;
        CheckWritten(out);
    }
}

}  // namespace faultscope::cli
