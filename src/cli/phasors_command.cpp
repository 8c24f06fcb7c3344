#include "cli/phasors_command.h"

#include <algorithm>
#include <cmath>

#include "cli/command_record.h"
#include "cli/template_channels.h"
#include "core/harmonics/harmonic_fill.h"
#include "core/harmonics/harmonics.h"
#include "core/harmonics/harmonics_at.h"
#include "core/record/nearest_sample.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption,
                               kNoTemplateOption,
                               {"--time", ReadFiniteNumber},
                               {"--sample", ReadWholeNumber<std::size_t>}};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    if (a.Has("--time") == a.Has("--sample")) {
        throw UsageError("phasors needs either --time MS or --sample N");
    }
    return a;
}

// The sample the phasors are read at: the one nearest to the time, as a click finds it, or the
// one named.
std::size_t PhasorSample(const CommandArguments& a, const LoadedRecord& r) {
    const std::size_t count = r.data.SampleCount();
    if (const std::optional<std::size_t> sample = a.Get<std::size_t>("--sample")) {
        if (*sample >= count) {
            throw UsageError("--sample " + std::to_string(*sample) +
                             " is outside the record (samples 0.." + std::to_string(count - 1) +
                             ")");
        }
        return *sample;
    }
    const std::ptrdiff_t nearest =
        NearestSample(r.data.xMs, r.data.timeAscending, *a.Get<double>("--time"));
    if (nearest < 0) {
        throw UsageError("the record has no samples");
    }
    return static_cast<std::size_t>(nearest);
}

void PrintPhasors(const CommandArguments& a, const LoadedRecord& r, std::ostream& out) {
    const std::size_t i = PhasorSample(a, r);
    const std::size_t channels = std::min(r.data.analog.size(), r.cfg.analog.size());
    // Read at the sample from the one-cycle sums in double, as the vector diagram reads them.
    std::vector<HarmonicReading> readings;
    for (std::size_t c = 0; c < channels; ++c) {
        const AnalogChannel& info = r.cfg.analog[c];
        CheckHarmonicAnalysis(r.data.xMs, r.cfg.freq, info.ch_id);
        readings.push_back(
            ReadHarmonicsAt(r.data.xMs, r.data.analog[c], r.cfg.freq, i, info.ch_id).value());
    }
    out << "channel,unit,sample,time_ms,rms1,angle\n";
    for (std::size_t c = 0; c < channels; ++c) {
        const AnalogChannel& info = r.cfg.analog[c];
        out << info.ch_id << ',' << info.uu << ',' << i << ',' << Fixed6(r.data.xMs[i]) << ','
            << (std::isnan(readings[c].rms[0]) ? std::string() : Fixed6(readings[c].rms[0])) << ','
            << Fixed6(RoundedAngle(readings[c].angle, 6)) << '\n';
    }
}

int Run(const CommandArguments& a, const CommandContext& context) {
    CommandRecord record(a, context);
    // The template's channels are made, as the window makes them on opening, though only the
    // recorded channels are printed: what cannot be made is still told.
    if (a.UseTemplate()) {
        static_cast<void>(MakeTemplateChannels(record.Session(), record.Messages(), context.err));
    }
    PrintPhasors(a, record.Record(), context.out);
    return 0;
}

}  // namespace

constexpr Command kPhasorsCommand{
    .name = "phasors",
    .synopsis =
        "  faultscope-cli phasors RECORD (--time MS | --sample N) [--encoding "
        "windows|cp866]\n",
    .description =
        "phasors    prints the phasor of every analog channel as CSV at one sample: the sample\n"
        "           nearest to MS milliseconds from the trigger, or sample N (counted from 0).\n"
        "           The angle is 65535 where it is undefined.\n",
    .parse = Parse,
    .run = Run,
};

}  // namespace faultscope::cli
