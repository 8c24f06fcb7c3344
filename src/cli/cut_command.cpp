#include "cli/cut_command.h"

#include <numeric>
#include <vector>

#include "cli/command_record.h"
#include "core/record/native_file.h"
#include "core/session/record_cut.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption,
                               kNoTemplateOption,
                               {"--from", ReadFiniteNumber},
                               {"--to", ReadFiniteNumber},
                               {"--out", ReadText},
                               {"--csv", ReadText}};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    if (!a.Has("--from") || !a.Has("--to") || a.Text("--out").empty()) {
        throw UsageError("cut needs --from MS, --to MS and --out BASE");
    }
    return a;
}

// The samples whose time lies in [fromMs, toMs] written as the pair outBase.cfg/.dat and, when
// csvPath is not empty, as CSV of every channel. Says what was written on `out`; raises
// CutError with the reason when nothing can be.
void WriteCut(const LoadedRecord& record, double fromMs, double toMs, const QString& outBase,
              const QString& csvPath, TextEncoding encoding, std::ostream& out) {
    const SampleRange range = SamplesWithin(record.data, fromMs, toMs);
    WriteRecordCut(record, range, outBase, encoding);
    out << "cut: samples " << range.first << ".." << range.last << " (" << range.Count()
        << ") written to " << (outBase + ".cfg").toStdString() << " and "
        << (outBase + ".dat").toStdString() << '\n';
    if (csvPath.isEmpty()) {
        return;
    }
    std::vector<std::size_t> analog(record.cfg.analog.size());
    std::iota(analog.begin(), analog.end(), std::size_t{0});
    std::vector<std::size_t> digital;
    for (std::size_t c = 0; c < record.data.discrete.size(); ++c) {
        if (record.data.discrete[c].hasStrip) {
            digital.push_back(c);
        }
    }
    WriteCutCsv(record, range, {.analog = analog, .digital = digital}, csvPath);
    out << "csv: " << csvPath.toStdString() << '\n';
}

int Run(const CommandArguments& a, const CommandContext& context) {
    const CommandRecord record(a, context);
    const std::string csv = a.Text("--csv");
    WriteCut(record.Record(), *a.Get<double>("--from"), *a.Get<double>("--to"),
             PathFromNative(a.Text("--out")), csv.empty() ? QString() : PathFromNative(csv),
             a.Encoding(), context.out);
    return 0;
}

}  // namespace

constexpr Command kCutCommand{
    .name = "cut",
    .synopsis =
        "  faultscope-cli cut RECORD --from MS --to MS --out BASE [--csv FILE]\n"
        "                 [--encoding windows|cp866]\n",
    .description =
        "cut        writes the samples whose time lies in [--from, --to] (milliseconds from the\n"
        "           trigger) as a new COMTRADE pair BASE.cfg/BASE.dat, and with --csv also as\n"
        "           CSV of every channel. Each file is written whole or not at all.\n",
    .parse = Parse,
    .run = Run,
};

}  // namespace faultscope::cli
