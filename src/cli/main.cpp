#include <QCoreApplication>
#include <iostream>
#include <memory>

#include "cli/added_commands.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
    const std::span<const faultscope::cli::Command* const> added = faultscope::cli::AddedCommands();
    const std::unique_ptr<QCoreApplication> app =
        faultscope::cli::MakeApplication(argc, argv, added);
    QCoreApplication::setApplicationName("Faultscope");
    // The arguments as the system gives them: a file name need not be valid text.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::ios::sync_with_stdio(false);
    return faultscope::cli::Run(args, added, std::cout, std::cerr);
}
