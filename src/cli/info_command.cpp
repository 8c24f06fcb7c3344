#include "cli/info_command.h"

#include <cstdio>

#include "cli/command_record.h"
#include "cli/template_channels.h"
#include "core/record/channel_data.h"
#include "core/record/date_time.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption, kNoTemplateOption};

CommandArguments Parse(std::span<const std::string> args) {
    return ParseArguments(args, kOptions);
}

std::string IsoTime(const DateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

void PrintAnalog(std::size_t n, const AnalogChannel& c, const AnalogColumns& col,
                 std::ostream& out) {
    const std::size_t gaps = col.Samples().CountGaps();
    out << "analog_" << n << ": number=" << c.An << "; id=" << c.ch_id << "; ph=" << c.ph
        << "; ccbm=" << c.ccbm << "; unit=" << c.uu << "; a=" << ShortestNumber(c.a)
        << "; b=" << ShortestNumber(c.b) << "; min=" << c.min << "; max=" << c.max
        << "; ps=" << (c.PS == TPS::P ? "P" : "S") << "; reserve=" << (c.ReserveChannel ? 1 : 0)
        << "; gaps=" << gaps;
}

void PrintChannels(const LoadedRecord& r, const TemplateChannels& made, std::ostream& out) {
    const std::size_t recorded = r.cfg.analog.size();
    for (std::size_t i = 0; i < recorded; ++i) {
        PrintAnalog(i + 1, r.cfg.analog[i], r.data.analog[i], out);
        out << '\n';
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        const FormulaChannelColumns& channel = (*made.store)[i];
        PrintAnalog(recorded + i + 1, channel.info, channel.columns, out);
        out << "; formula=" << made.saved[i].formulaValue.toStdString()
            << "; angle=" << made.saved[i].formulaAngle.toStdString() << '\n';
    }
    for (std::size_t i = 0; i < r.cfg.digital.size(); ++i) {
        const DigitalChannel& c = r.cfg.digital[i];
        const DiscreteColumns& col = r.data.discrete[i];
        // As "Только сработавшие" counts them: the state a channel starts in is no change.
        const std::size_t changes =
            col.hasStrip && !r.data.xMs.empty() ? StateChangeCount(col, r.data.xMs.front()) : 0;
        out << "digital_" << i + 1 << ": number=" << c.Dn << "; id=" << c.ch_id << "; ph=" << c.ph
            << "; ccbm=" << c.ccbm << "; normal=" << (c.y ? 1 : 0)
            << "; strip=" << (col.hasStrip ? 1 : 0) << "; changes=" << changes << '\n';
    }
}

void PrintInfo(const LoadedRecord& r, const TemplateChannels& made, std::ostream& out) {
    const RecordConfig& c = r.cfg;
    const auto& x = r.data.xMs;
    out << "station: " << c.station_name << '\n'
        << "device: " << c.rec_dev_id << '\n'
        << "revision: " << c.rev_year << '\n'
        << "channels: " << c.TT << '\n'
        << "analog: " << c.a << '\n'
        << "digital: " << c.D << '\n'
        << "frequency: " << ShortestNumber(c.freq) << '\n'
        << "samp: " << ShortestNumber(c.samp) << '\n'
        << "endsamp: " << c.endsamp << '\n'
        << "first: " << IsoTime(c.dt_First) << '\n'
        << "trigger: " << IsoTime(c.dt_Trigger) << '\n'
        << "timemult: " << ShortestNumber(c.timemult) << '\n'
        << "time_ms: "
        << (x.empty() ? "" : ShortestNumber(x.front()) + " " + ShortestNumber(x.back())) << '\n';
    PrintChannels(r, made, out);
}

int Run(const CommandArguments& a, const CommandContext& context) {
    CommandRecord record(a, context);
    const TemplateChannels made =
        a.UseTemplate() ? MakeTemplateChannels(record.Session(), record.Messages(), context.err)
                        : TemplateChannels();
    PrintInfo(record.Record(), made, context.out);
    return 0;
}

}  // namespace

constexpr Command kInfoCommand{
    .name = "info",
    .synopsis = "  faultscope-cli info RECORD [--encoding windows|cp866] [--no-template]\n",
    .description =
        "info       loads the record and prints its description as key: value lines; a formula\n"
        "           channel's line ends with its formulas.\n",
    .parse = Parse,
    .run = Run,
};

}  // namespace faultscope::cli
