#include "cli/command_arguments.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/harmonics/fundamental_phasor.h"

namespace faultscope::cli {

CommandArguments ParseArguments(std::span<const std::string> args, std::span<const Option> options,
                                bool severalRecords) {
    CommandArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto option =
            std::ranges::find_if(options, [&](const Option& o) { return o.name == arg; });
        // An option without its value at the end is taken for a stray argument.
        if (option != options.end() && option->read == nullptr) {
            a.values_[arg] = true;
        } else if (option != options.end() && i + 1 < args.size()) {
            a.values_[arg] = option->read(arg, args[++i]);
        } else if (arg.starts_with("--") || (!severalRecords && !a.records_.empty())) {
            throw UsageError("unexpected argument: " + arg);
        } else {
            a.records_.push_back(arg);
        }
    }
    if (a.records_.empty()) {
        throw UsageError("no record given");
    }
    return a;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

std::any ReadText(const std::string&, const std::string& text) {
    return text;
}

std::any ReadList(const std::string&, const std::string& text) {
    return SplitList(text);
}

std::any ReadEncoding(const std::string&, const std::string& text) {
    const QString name = QString::fromStdString(text).toLower();
    if (name == "windows") {
        return TextEncoding::Windows;
    }
    if (name == "cp866") {
        return TextEncoding::Cp866;
    }
    throw UsageError("unknown encoding: " + text);
}

namespace {

double FiniteNumber(const std::string& option, const std::string& text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + " needs a number: " + text);
    }
    if (!std::isfinite(value)) {
        throw UsageError(option + " needs a finite number: " + text);
    }
    return value;
}

}  // namespace

std::any ReadFiniteNumber(const std::string& option, const std::string& text) {
    return FiniteNumber(option, text);
}

std::any ReadImpedance(const std::string& option, const std::string& text) {
    const std::vector<std::string> parts = SplitList(text);
    if (parts.size() != 2) {
        throw UsageError(option + " needs R,X: " + text);
    }
    // R before X, so that the message names the first number that is wrong.
    const double r = FiniteNumber(option, parts[0]);
    return Phasor(r, FiniteNumber(option, parts[1]));
}

}  // namespace faultscope::cli
