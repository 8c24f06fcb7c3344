#include "cli/cli.h"

#include "cli/command_support.h"
#include "cli/command_table.h"
#include "core/base/error.h"
#include "core/record/load_error.h"
#include "core/session/record_cut.h"
#include "core/settings/settings_folder.h"

namespace faultscope::cli {
namespace {

// The whole usage: the built-in commands', then each added command's.
std::string FullUsage(std::span<const Command* const> added) {
    std::string usage = BuiltInUsage();
    for (const Command* command : added) {
        usage += OwnUsage(*command);
    }
    return usage;
}

int RunAdded(const Command& command, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    CommandArguments parsed;
    try {
        parsed = command.parse(std::span(args).subspan(1));
    } catch (const UsageError& e) {
        err << "faultscope-cli: " << e.what() << "\nUsage:\n" << OwnUsage(command);
        return 2;
    }
    return command.run(parsed, {.traceFolder = {}, .out = out, .err = err});
}

// Parses and runs a built-in command; wrong arguments show the built-in commands' usage.
int RunBuiltIn(const std::vector<std::string>& args, const QString& traceFolder, std::ostream& out,
               std::ostream& err) {
    try {
        if (args.empty()) {
            throw UsageError("no command given");
        }
        const Command* command = FindCommand(BuiltInCommands(), args[0]);
        if (command == nullptr) {
            throw UsageError("unknown command: " + args[0]);
        }
        const CommandArguments parsed = command->parse(std::span(args).subspan(1));
        const int status =
            command->run(parsed, {.traceFolder = traceFolder, .out = out, .err = err});
        out.flush();
        CheckWritten(out);
        return status;
    } catch (const OutputError& e) {
        err << "faultscope-cli: " << e.what() << '\n';
        return 1;
    } catch (const UsageError& e) {
        err << "faultscope-cli: " << e.what() << "\n\n" << BuiltInUsage();
        return 2;
    } catch (const LoadError& e) {
        err << e.what() << '\n';
        return 1;
    } catch (const CutError& e) {
        err << e.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << kOutOfMemoryText << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
}

const Command* AddedCommandOf(const std::vector<std::string>& args,
                              std::span<const Command* const> added) noexcept {
    return args.empty() ? nullptr : FindCommand(added, args[0]);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(args, SettingsFolder(), out, err);
}

int Run(const std::vector<std::string>& args, const QString& traceFolder, std::ostream& out,
        std::ostream& err) {
    return Run(args, traceFolder, {}, out, err);
}

int Run(const std::vector<std::string>& args, std::span<const Command* const> added,
        std::ostream& out, std::ostream& err) {
    // An added command keeps its files where it wants them; no settings folder is made for it.
    if (const Command* command = AddedCommandOf(args, added)) {
        return RunAdded(*command, args, out, err);
    }
    return Run(args, SettingsFolder(), added, out, err);
}

int Run(const std::vector<std::string>& args, const QString& traceFolder,
        std::span<const Command* const> added, std::ostream& out, std::ostream& err) {
    if (const Command* command = AddedCommandOf(args, added)) {
        return RunAdded(*command, args, out, err);
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << FullUsage(added);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "faultscope-cli " << FAULTSCOPE_VERSION << '\n';
        return 0;
    }
    const int status = RunBuiltIn(args, traceFolder, out, err);
    // Without any argument the whole usage is due, the added commands' too.
    if (args.empty()) {
        for (const Command* command : added) {
            err << OwnUsage(*command);
        }
    }
    return status;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv,
                                                  std::span<const Command* const> added) {
    const Command* command = argc > 1 ? FindCommand(added, argv[1]) : nullptr;
    if (command != nullptr && command->makeApplication != nullptr) {
        return command->makeApplication(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace faultscope::cli
