#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_arguments.h"

namespace faultscope::cli {

// Where a command runs: the folder for trace files (none when empty) and the streams of its
// text, UTF-8.
struct CommandContext {
    QString traceFolder;
    std::ostream& out;
    std::ostream& err;
};

// One command of faultscope-cli: its name, its part of the usage text, the parser of its
// arguments and the runner. The parser declares the command's options to ParseArguments and
// throws UsageError for what they miss; the runner returns the exit status.
struct Command {
    std::string_view name;
    std::string_view synopsis;     // its lines under "Usage:"
    std::string_view description;  // its paragraph after them
    CommandArguments (*parse)(std::span<const std::string> args);
    int (*run)(const CommandArguments& arguments, const CommandContext& context);
    // The application object the command needs, made before anything else runs; a
    // QCoreApplication when null.
    std::unique_ptr<QCoreApplication> (*makeApplication)(int& argc, char** argv) = nullptr;
};

}  // namespace faultscope::cli
