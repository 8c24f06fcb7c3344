#include "cli/command_record.h"

#include "core/record/native_file.h"

namespace faultscope::cli {

CommandRecord::CommandRecord(const CommandArguments& arguments, const CommandContext& context)
    : say_([&err = context.err](MessageIcon, const QString&, const QString& text) {
          err << "faultscope-cli: " << text.toStdString() << '\n';
      }),
      session_(context.traceFolder) {
    session_.Load(PathFromNative(arguments.Record()), {.encoding = arguments.Encoding()});
    PrintWarnings(session_.TakeRecordWarnings(), context.err);
}

}  // namespace faultscope::cli
