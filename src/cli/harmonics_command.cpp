#include "cli/harmonics_command.h"

#include "cli/command_record.h"
#include "cli/template_channels.h"
#include "core/harmonics/harmonic_fill.h"
#include "core/harmonics/harmonics.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption, kNoTemplateOption, {"--channel", ReadText}};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    if (a.Text("--channel").empty()) {
        throw UsageError("harmonics needs --channel ID");
    }
    return a;
}

int Run(const CommandArguments& a, const CommandContext& context) {
    CommandRecord command(a, context);
    const LoadedRecord& record = command.Record();
    const TemplateChannels made =
        a.UseTemplate() ? MakeTemplateChannels(command.Session(), command.Messages(), context.err)
                        : TemplateChannels();
    const std::string id = a.Text("--channel");
    const std::optional<std::size_t> channel = FindChannel(record.cfg, id);
    const AnalogColumns* columns =
        channel ? &record.data.analog[*channel] : FindMadeChannel(made, id);
    if (columns == nullptr && made.failed.contains(QString::fromStdString(id))) {
        context.err << "faultscope-cli: the template's channel " << id << " was not made\n";
        return 1;
    }
    if (columns == nullptr) {
        throw UsageError("the record has no analog channel " + id);
    }
    PrintHarmonicColumns(record, *columns, channel ? record.cfg.analog[*channel].ch_id : id,
                         context.out);
    return 0;
}

}  // namespace

constexpr Command kHarmonicsCommand{
    .name = "harmonics",
    .synopsis =
        "  faultscope-cli harmonics RECORD --channel ID [--encoding windows|cp866] "
        "[--no-template]\n",
    .description =
        "harmonics  prints one analog channel as CSV: the value and the RMS of harmonics 1, 2,\n"
        "           3 and 5 and the angle of the fundamental at every sample. ID is the\n"
        "           channel's identifier or its number, or a formula channel's name.\n",
    .parse = Parse,
    .run = Run,
};

void PrintHarmonicColumns(const LoadedRecord& r, const AnalogColumns& c, std::string_view channelId,
                          std::ostream& out) {
    const std::vector<double> y = c.Values();
    const std::span<const double> x = std::span<const double>(r.data.xMs).first(y.size());
    // Refused before the first line, as a fill of the whole channel would be.
    CheckHarmonicAnalysis(x, r.cfg.freq, channelId);
    out << "sample,time_ms,value,gap";
    for (const int order : kHarmonicOrders) {
        out << ",rms" << order;
    }
    out << ",angle\n";
    std::string line;
    const SampleColumn samples = c.Samples();
    const auto print = [&](std::size_t i, const HarmonicSums& sums) {
        line = std::to_string(i) + ',' + Fixed6(x[i]) + ',' + Fixed6(samples[i]) + ',' +
               (samples.IsGap(i) ? '1' : '0');
        // Over a gap the magnitudes are left empty and the angle is undefined.
        for (std::size_t k = 0; k < kHarmonicOrders.size(); ++k) {
            line += ',' + (sums.overGap ? std::string() : Fixed6(HarmonicRms(sums, k)));
        }
        const double angle = i < c.formulaAngle.size() ? c.formulaAngle[i]
                             : sums.overGap            ? kUndefinedAngle
                                                       : FundamentalAngle(sums.re[0], sums.im[0]);
        line += ',' + Fixed6(RoundedAngle(angle, 6)) + '\n';
        out << line;
        CheckWritten(out);
    };
    VisitHarmonicSums(x, y, r.cfg.freq, print, channelId, nullptr, GapSamples(samples));
}

}  // namespace faultscope::cli
