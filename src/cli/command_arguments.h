#pragma once

#include <any>
#include <charconv>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "core/record/text_encoding.h"

namespace faultscope::cli {

// Reads the text given after an option into the option's value, or throws UsageError saying
// what the option needs.
using ReadOption = std::any (*)(const std::string& option, const std::string& text);

// An option a command accepts: a flag when it reads no value, otherwise followed by its value.
struct Option {
    std::string_view name;
    ReadOption read = nullptr;
};

class CommandArguments;

// Parses the arguments after a command's name against the options it declares. Every argument
// that is not an option is a record; a command takes one unless `severalRecords`. Throws
// UsageError for an option the command does not declare, an option without its value, a second
// record, a value its option cannot read, or no record at all.
[[nodiscard]] CommandArguments ParseArguments(std::span<const std::string> args,
                                              std::span<const Option> options,
                                              bool severalRecords = false);

// The values an argument list gave a command: its records and its options, typed as their
// declarations read them. An option given twice keeps its last value.
class CommandArguments {
  public:
    [[nodiscard]] const std::vector<std::string>& Records() const noexcept { return records_; }
    [[nodiscard]] const std::string& Record() const { return records_.front(); }
    [[nodiscard]] bool Has(std::string_view option) const { return values_.contains(option); }

    // The value of an option whose reader gives a T; nothing when it was not given.
    template <typename T>
    [[nodiscard]] std::optional<T> Get(std::string_view option) const {
        const auto found = values_.find(option);
        if (found == values_.end()) {
            return std::nullopt;
        }
        return std::any_cast<T>(found->second);
    }

    // The text of an option, empty when it was not given.
    [[nodiscard]] std::string Text(std::string_view option) const {
        return Get<std::string>(option).value_or(std::string());
    }
    [[nodiscard]] TextEncoding Encoding() const {
        return Get<TextEncoding>("--encoding").value_or(TextEncoding::Windows);
    }
    [[nodiscard]] bool UseTemplate() const { return !Has("--no-template"); }

  private:
    friend CommandArguments ParseArguments(std::span<const std::string>, std::span<const Option>,
                                           bool);

    std::vector<std::string> records_;
    std::map<std::string, std::any, std::less<>> values_;
};

// The names of a list as the user wrote them, split at every comma (empty names kept).
[[nodiscard]] std::vector<std::string> SplitList(const std::string& list);

// The readers of the values the commands share.
std::any ReadText(const std::string& option, const std::string& text);
std::any ReadList(const std::string& option, const std::string& text);
std::any ReadEncoding(const std::string& option, const std::string& text);
std::any ReadFiniteNumber(const std::string& option, const std::string& text);  // a double
std::any ReadImpedance(const std::string& option, const std::string& text);     // "R,X", a Phasor

// A whole number of type T, as all of `text`.
template <typename T>
std::any ReadWholeNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + " needs a number: " + text);
    }
    return value;
}

// Every command that reads a record takes these.
inline constexpr Option kEncodingOption{"--encoding", ReadEncoding};
inline constexpr Option kNoTemplateOption{"--no-template"};

}  // namespace faultscope::cli
