#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/base/message_sink.h"

namespace faultscope {

// Which failures of a command a window turns into a box. The core's typed errors always are;
// anything wider is for commands that also run code outside the core's error rule.
enum class Failures {
    Core,           // faultscope::Error only; anything else goes on up
    Any,            // any std::exception, shown by its what()
    AnyWithMemory,  // as Any, but running out of memory is worded for the user
};

// How a window shows a command's failure: an error box with this caption (the program's title
// when empty).
struct ErrorBox {
    QString caption = QStringLiteral("Ошибка");
    Failures failures = Failures::Core;
};

// Runs `command` and gives the user's text of the failure it threw, or nothing when it finished.
// For a window that shows the text later, once it has undone what the command began.
std::optional<QString> FailureOf(const std::function<void()>& command, Failures failures);

// The one place the windows catch: runs `command` and shows what it threw as `box` says through
// `messages`. Returns whether the command finished.
bool RunShowingErrors(MessageSink& messages, const std::function<void()>& command,
                      const ErrorBox& box = {});

}  // namespace faultscope
