#include "cli/command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/harmonics/fundamental_phasor.h"

namespace faultscope::cli {
namespace {

constexpr Option kOptions[] = {kEncodingOption,
                               kNoTemplateOption,
                               {"--name", ReadText},
                               {"--list", ReadList},
                               {"--count", ReadWholeNumber<unsigned>},
                               {"--z", ReadImpedance}};

TEST(CommandArguments, GivesEachDeclaredOptionItsTypedValue) {
    const std::vector<std::string> args = {"--name", "--x",  "r.cfg",   "--list", ",b,",
                                           "--z",    "1,-2", "--count", "7",      "--no-template"};
    const CommandArguments a = ParseArguments(args, kOptions);
    EXPECT_EQ(a.Records(), std::vector<std::string>{"r.cfg"});
    EXPECT_EQ(a.Text("--name"), "--x");  // a value is taken as it is, dashes and all
    EXPECT_EQ(a.Get<std::vector<std::string>>("--list"), (std::vector<std::string>{"", "b", ""}));
    EXPECT_EQ(a.Get<unsigned>("--count"), 7U);
    EXPECT_EQ(a.Get<Phasor>("--z"), Phasor(1.0, -2.0));
    EXPECT_FALSE(a.UseTemplate());
    EXPECT_EQ(a.Encoding(), TextEncoding::Windows);
    EXPECT_FALSE(a.Has("--encoding"));
    EXPECT_EQ(a.Text("--encoding"), "");
}

TEST(CommandArguments, KeepsTheLastValueOfAnOptionGivenTwice) {
    const std::vector<std::string> args = {"r.cfg", "--encoding", "CP866", "--name",
                                           "a",     "--name",     "b"};
    const CommandArguments a = ParseArguments(args, kOptions);
    EXPECT_EQ(a.Text("--name"), "b");
    EXPECT_EQ(a.Encoding(), TextEncoding::Cp866);
    EXPECT_TRUE(a.UseTemplate());
}

TEST(CommandArguments, TakesSeveralRecordsOnlyWhenTheCommandDoes) {
    const std::vector<std::string> args = {"a.cfg", "--count", "2", "b.cfg"};
    EXPECT_EQ(ParseArguments(args, kOptions, true).Records(),
              (std::vector<std::string>{"a.cfg", "b.cfg"}));
    EXPECT_THROW(static_cast<void>(ParseArguments(args, kOptions)), UsageError);
}

TEST(CommandArguments, RefusesWhatTheCommandDoesNotDeclareWithTheUsersMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no record given"},
        {{"--name", "x"}, "no record given"},
        {{"r.cfg", "--other", "x"}, "unexpected argument: --other"},
        {{"r.cfg", "--name"}, "unexpected argument: --name"},
        {{"r.cfg", "s.cfg"}, "unexpected argument: s.cfg"},
        {{"--count", "-1", "r.cfg"}, "--count needs a number: -1"},
        {{"r.cfg", "--count", "2x"}, "--count needs a number: 2x"},
        {{"r.cfg", "--z", "1"}, "--z needs R,X: 1"},
        {{"r.cfg", "--z", "a,b"}, "--z needs a number: a"},
        {{"r.cfg", "--z", "1,inf"}, "--z needs a finite number: inf"},
        {{"r.cfg", "--encoding", "koi8"}, "unknown encoding: koi8"},
    };
    for (const auto& c : cases) {
        try {
            static_cast<void>(ParseArguments(c.args, kOptions));
            ADD_FAILURE() << "accepted, expected: " << c.message;
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace faultscope::cli
