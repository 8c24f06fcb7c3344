#include "cli/locate_command.h"

#include <string>

#include "cli/command_record.h"
#include "cli/command_support.h"
#include "cli/line_arguments.h"
#include "core/fault/fault_report.h"
#include "core/harmonics/harmonic_fill.h"

namespace faultscope::cli {
namespace {

void PrintLocation(const FaultLocation& found, double timeMs, std::ostream& out) {
    out << "type,time_ms,distance_km,percent,r,x\n"
        << FaultTypeName(found.type) << ',' << Fixed6(timeMs) << ',' << Fixed6(found.distanceKm)
        << ',' << Fixed6(found.percent) << ',' << Fixed6(found.impedance.real()) << ','
        << Fixed6(found.impedance.imag()) << '\n';
    CheckWritten(out);
}

constexpr Option kOptions[] = {kEncodingOption,
                               kNoTemplateOption,
                               kVoltagesOption,
                               kCurrentsOption,
                               kZ1Option,
                               kZ0Option,
                               {"--length", ReadFiniteNumber},
                               {"--time", ReadFiniteNumber}};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    CheckLineArguments(a, "locate", true);
    if (!(a.Get<double>("--length") > 0.0)) {
        throw UsageError("locate needs --length KM, a positive number");
    }
    return a;
}

int Run(const CommandArguments& a, const CommandContext& context) {
    // The phase triples' commands read recorded channels only, so the template is not opened.
    const CommandRecord command(a, context);
    const LoadedRecord& record = command.Record();
    return PrintFaultLocation(
        record,
        {FindPhaseChannels(record.cfg, "--voltages",
                           *a.Get<std::vector<std::string>>("--voltages")),
         FindPhaseChannels(record.cfg, "--currents",
                           *a.Get<std::vector<std::string>>("--currents")),
         {{*a.Get<Phasor>("--z1"), *a.Get<Phasor>("--z0")}, *a.Get<double>("--length")},
         a.Get<double>("--time")},
        context.out, context.err);
}

}  // namespace

constexpr Command kLocateCommand{
    .name = "locate",
    .synopsis =
        "  faultscope-cli locate RECORD --voltages UA,UB,UC --currents IA,IB,IC --z1 R,X --z0 R,X\n"
        "                 --length KM [--time MS] [--encoding windows|cp866]\n",
    .description =
        "locate     prints the fault's type and distance as CSV (one row). The pre-fault\n"
        "           current of a phase is its fundamental RMS at the end of the record's first\n"
        "           full cycle; the fault begins at the first later sample where a phase\n"
        "           current exceeds twice its pre-fault value, and is evaluated one and a half\n"
        "           cycles after that, or at the sample nearest to --time MS. A phase is faulted\n"
        "           when its current exceeds twice its pre-fault value and half the largest\n"
        "           phase current; ground is involved when |3I0| exceeds 10 % of the largest\n"
        "           phase current; three faulted phases are ABC. The distance is the measuring\n"
        "           loop's X over X1 per km (loop AB for ABC, the two phases' loop for a\n"
        "           two-phase-to-ground fault), in km and in % of the length. Exit status 1\n"
        "           when no fault is found.\n",
    .parse = Parse,
    .run = Run,
};

LineFault LocateLineFault(const LoadedRecord& record, const LineChannels& line,
                          const LineModel& model, std::optional<double> timeMs,
                          std::string_view channelId) {
    const std::span<const double> x = record.data.xMs;
    CheckHarmonicAnalysis(x, record.cfg.freq, channelId);
    const FaultReport report =
        ReportFault(x, record.data.timeAscending, line, record.cfg.freq, model, timeMs);
    if (!report.location) {
        return {.reason = report.reason};
    }
    return {.location = report.location, .timeMs = x[*report.sample]};
}

int PrintFaultLocation(const LoadedRecord& record, const LocateRequest& request, std::ostream& out,
                       std::ostream& err) {
    const LineChannels line = MakeLineChannels(record, request.voltages, request.currents);
    const LineFault fault = LocateLineFault(record, line, request.line, request.timeMs,
                                            record.cfg.analog[request.currents[0]].ch_id);
    if (!fault.location) {
        err << fault.reason << '\n';
        return 1;
    }
    PrintLocation(*fault.location, fault.timeMs, out);
    return 0;
}

}  // namespace faultscope::cli
