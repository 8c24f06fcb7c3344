// The usage faultscope-cli prints is the one source of its commands and options: the README's
// command-line section and the manual page must name the same ones, whatever their layout.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "support/test_paths.h"

namespace faultscope {
namespace {

// Each command's options as its synopsis names them; the options of the synopsis without a
// command ("--help | --version") under "".
using Synopses = std::map<std::string, std::set<std::string>>;

const QRegularExpression kOption(QStringLiteral("--[a-z0-9][a-z0-9-]*"));

std::set<std::string> OptionsIn(const QString& text) {
    std::set<std::string> options;
    for (const QRegularExpressionMatch& m : kOption.globalMatch(text)) {
        options.insert(m.captured().toStdString());
    }
    return options;
}

// A synopsis begins on a line naming the program (after blanks or a bold macro) and goes on
// over the indented lines after it.
Synopses SynopsesIn(const QString& text) {
    static const QRegularExpression start(
        QStringLiteral(R"(^(?:\.B\s+|\s*)faultscope-cli(?:\s+([a-z]+))?(?=\s|$))"));
    Synopses synopses;
    std::set<std::string>* current = nullptr;
    for (const QString& line : text.split('\n')) {
        const QRegularExpressionMatch m = start.match(line);
        if (m.hasMatch()) {
            current = &synopses[m.captured(1).toStdString()];
            current->merge(OptionsIn(line.mid(m.capturedEnd())));
        } else if (current != nullptr && line.startsWith(' ') && !line.trimmed().isEmpty()) {
            current->merge(OptionsIn(line));
        } else {
            current = nullptr;
        }
    }
    return synopses;
}

std::set<std::string> Captures(const QString& text, const QString& pattern) {
    std::set<std::string> found;
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : re.globalMatch(text)) {
        found.insert(m.captured(1).toStdString());
    }
    return found;
}

QString ReadSource(const char* path) {
    QFile file(QString::fromStdString((test::SourceDir() / path).string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

QString Usage() {
    QProcess process;
    process.start(FAULTSCOPE_CLI, {"--help"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text after a heading up to `next`, the start of the next heading of its level.
QString Section(const QString& text, const QString& heading, const QString& next) {
    const qsizetype found = text.indexOf(heading);
    EXPECT_GE(found, 0) << heading.toStdString();
    const qsizetype begin = found + heading.size();
    const qsizetype end = text.indexOf(next, begin);
    return text.mid(begin, end < 0 ? -1 : end - begin);
}

std::set<std::string> Commands(const Synopses& synopses) {
    std::set<std::string> commands;
    for (const auto& [command, options] : synopses) {
        if (!command.empty()) {
            commands.insert(command);
        }
    }
    return commands;
}

class UsageDocs : public ::testing::Test {
  protected:
    void SetUp() override {
        usage_ = SynopsesIn(Usage());
        ASSERT_TRUE(usage_.contains("info") && usage_.contains("export") && usage_.contains(""))
            << "the usage lists no commands";
        for (const auto& [command, options] : usage_) {
            all_.insert(options.begin(), options.end());
        }
    }
    Synopses usage_;
    std::set<std::string> all_;  // every option of the usage
};

TEST_F(UsageDocs, TheReadmeNamesTheCommandsAndOptionsOfTheUsage) {
    const QString section =
        Section(ReadSource("README.md"), QStringLiteral("\n## Command-line tool"), "\n## ");
    // The synopses are the first code block; later blocks are examples.
    const QStringList blocks = section.split(QStringLiteral("```"));
    ASSERT_GE(blocks.size(), 2);
    EXPECT_EQ(SynopsesIn(blocks[1]), usage_);
    EXPECT_EQ(Captures(section, QStringLiteral("^- `([a-z]+)`")), Commands(usage_));
    const std::set<std::string> documented = OptionsIn(section);
    EXPECT_TRUE(std::includes(all_.begin(), all_.end(), documented.begin(), documented.end()))
        << "the README documents options the usage lacks";
}

TEST_F(UsageDocs, TheManualPageNamesTheCommandsAndOptionsOfTheUsage) {
    const QString page = ReadSource("packaging/faultscope-cli.1.in").replace("\\-", "-");
    // Each synopsis of the page is its lines up to ".br", joined.
    QStringList synopses;
    for (const QString& entry : Section(page, ".SH SYNOPSIS\n", "\n.SH ").split("\n.br\n")) {
        synopses.append(entry.split('\n').join(' '));
    }
    EXPECT_EQ(SynopsesIn(synopses.join('\n')), usage_);
    EXPECT_EQ(Captures(Section(page, ".SH DESCRIPTION\n", "\n.SH "),
                       QStringLiteral(R"(^\.TP\n\.B ([a-z]+)$)")),
              Commands(usage_));
    const std::set<std::string> documented = OptionsIn(page);
    EXPECT_TRUE(std::includes(all_.begin(), all_.end(), documented.begin(), documented.end()))
        << "the manual page documents options the usage lacks";
}

}  // namespace
}  // namespace faultscope
