#include "cli/formula_command.h"

#include "cli/command_record.h"
#include "cli/harmonics_command.h"
#include "core/formula/formula_channel.h"
#include "core/formula/formula_error.h"
#include "core/harmonics/harmonic_fill.h"
#include "core/record/load_error.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption,
                               kNoTemplateOption,
                               {"--sources", ReadList},
                               {"--value", ReadText},
                               {"--angle", ReadText}};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    const auto sources = a.Get<std::vector<std::string>>("--sources");
    if (!sources || sources->front().empty()) {
        throw UsageError("formula needs --sources with a first source");
    }
    if (a.Text("--value").empty()) {
        throw UsageError("formula needs --value FORMULA");
    }
    return a;
}

// The channels named as sources, by slot; the message of a name that is not in the record.
std::vector<std::optional<std::size_t>> FindSources(const LoadedRecord& r,
                                                    const std::vector<std::string>& names) {
    std::vector<std::optional<std::size_t>> sources;
    for (const std::string& name : names) {
        if (name.empty()) {
            sources.emplace_back();
            continue;
        }
        const std::optional<std::size_t> index = FindChannel(r.cfg, name);
        if (!index) {
            throw LoadError("Графика с именем " + name + " нет в открытой осцилограмме.");
        }
        sources.push_back(index);
    }
    return sources;
}

int ComputeFormula(const CommandArguments& a, RecordSession& session, std::ostream& out,
                   std::ostream& err) {
    const LoadedRecord& r = session.Record();
    const auto sources = FindSources(r, *a.Get<std::vector<std::string>>("--sources"));
    std::vector<std::size_t> analysed;
    for (const auto& source : sources) {
        if (source) {
            analysed.push_back(*source);
        }
    }
    // The formula may read the sources' fundamental, which is analysed only when asked for.
    if (!analysed.empty()) {
        session.AnalyseMissing(HarmonicPart::Fundamental, analysed);
    }
    constexpr std::string_view kName = "Формула";
    const std::string value = a.Text("--value");
    const std::string angle = a.Text("--angle");
    try {
        // The new channel's analysis is printed as it is computed; it is checked before the
        // angle formula runs, as a fill would be.
        const FormulaChannel channel = ComputeFormulaChannel(
            r.data, r.cfg, sources, kName, value, angle, [&](AnalogColumns& c) {
                CheckHarmonicAnalysis(std::span<const double>(r.data.xMs).first(c.size()),
                                      r.cfg.freq, kName);
            });
        PrintHarmonicColumns(r, channel.columns, kName, out);
        return 0;
    } catch (const FormulaError& e) {
        // The library's own message, or which formula failed where and why.
        err << e.what() << '\n';
    } catch (const LoadError& e) {
        err << e.what() << '\n';
    }
    err << kChartNotCreated << '\n';
    return 1;
}

int Run(const CommandArguments& a, const CommandContext& context) {
    // The formula reads recorded channels only, so the template is not opened.
    CommandRecord record(a, context);
    const int status = ComputeFormula(a, record.Session(), context.out, context.err);
    PrintWarnings(record.Session().TakeRecordWarnings(), context.err);
    return status;
}

}  // namespace

constexpr Command kFormulaCommand{
    .name = "formula",
    .synopsis =
        "  faultscope-cli formula RECORD --sources ID1,ID2,... --value FORMULA [--angle FORMULA]\n"
        "                 [--encoding windows|cp866] [--no-template]\n",
    .description =
        "formula    computes a channel from a formula over source channels (S1, D1, ANGLE1 name\n"
        "           the first source, S2… the second; an empty name leaves its slot empty) and\n"
        "           prints it as harmonics does; --angle replaces the angle column.\n",
    .parse = Parse,
    .run = Run,
};

}  // namespace faultscope::cli
