#pragma once

#include "cli/command.h"
#include "core/base/message_sink.h"
#include "core/session/record_session.h"

namespace faultscope::cli {

// The record a command reads, loaded from its arguments' record and encoding; the load's
// warnings go to the command's standard error. The view template, once opened, tells its
// messages there too, as lines "faultscope-cli: TEXT". Throws LoadError when the record cannot
// be loaded.
class CommandRecord {
  public:
    CommandRecord(const CommandArguments& arguments, const CommandContext& context);

    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    [[nodiscard]] const LoadedRecord& Record() const noexcept { return session_.Record(); }
    [[nodiscard]] RecordSession& Session() noexcept { return session_; }
    [[nodiscard]] MessageSink& Messages() noexcept { return say_; }

  private:
    MessageCallback say_;  // before the session, whose template keeps it
    RecordSession session_;
};

}  // namespace faultscope::cli
