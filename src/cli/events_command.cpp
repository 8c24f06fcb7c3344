#include "cli/events_command.h"

#include "cli/command_record.h"
#include "core/record/state_events.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption, kNoTemplateOption};

CommandArguments Parse(std::span<const std::string> args) {
    return ParseArguments(args, kOptions);
}

void PrintEvents(const LoadedRecord& record, std::ostream& out) {
    out << "sample,time_ms,datetime,channel,state\n";
    for (const StateEvent& e : ListStateEvents(record.data)) {
        out << e.sample << ',' << Fixed6(record.data.xMs[e.sample]) << ','
            << IsoMicroseconds(record.timeBase.AbsoluteMicroseconds(e.timeUs)) << ','
            << CsvField(record.cfg.digital[e.channel].ch_id) << ',' << (e.state ? '1' : '0')
            << '\n';
    }
}

int Run(const CommandArguments& a, const CommandContext& context) {
    const CommandRecord record(a, context);
    PrintEvents(record.Record(), context.out);
    return 0;
}

}  // namespace

constexpr Command kEventsCommand{
    .name = "events",
    .synopsis = "  faultscope-cli events RECORD [--encoding windows|cp866]\n",
    .description =
        "events     prints every state change of the discrete channels after the first sample\n"
        "           as CSV, in time order: sample (from 0), time_ms, datetime (to the\n"
        "           microsecond), channel, state (the new one).\n",
    .parse = Parse,
    .run = Run,
};

}  // namespace faultscope::cli
