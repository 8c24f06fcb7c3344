#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/command.h"

namespace faultscope::cli {

// Runs faultscope-cli with `args` (without the program name), writing UTF-8 text to `out` and
// `err`. Returns the exit status: 0 done, 1 the record could not be loaded, 2 wrong arguments.
// Trace files of traced channels go to the program's own folder for written files.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same with trace files written to `traceFolder` (none when it is empty).
int Run(const std::vector<std::string>& args, const QString& traceFolder, std::ostream& out,
        std::ostream& err);

// The same with the commands this build adds to the built-in ones. An added command answers
// for its own failures; its wrong arguments show its own usage, and its usage follows the
// built-in commands' in the help.
int Run(const std::vector<std::string>& args, std::span<const Command* const> added,
        std::ostream& out, std::ostream& err);
int Run(const std::vector<std::string>& args, const QString& traceFolder,
        std::span<const Command* const> added, std::ostream& out, std::ostream& err);

// The application object for the command named by argv[1]: what an added command asks for, or
// a QCoreApplication.
[[nodiscard]] std::unique_ptr<QCoreApplication> MakeApplication(
    int& argc, char** argv, std::span<const Command* const> added);

}  // namespace faultscope::cli
