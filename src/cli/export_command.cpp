#include "cli/export_command.h"

#include <QApplication>
#include <QString>
#include <array>

#include "cli/added_commands.h"
#include "core/record/load_error.h"
#include "gui/print/print_source.h"
#include "gui/print/record_export.h"

namespace faultscope::cli {
namespace {

std::any ReadPositive(const std::string& option, const std::string& text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0.0) || value > 5000.0) {
        throw UsageError(option + " must be a positive number: " + text);
    }
    return value;
}

std::any ReadPixelSize(const std::string&, const std::string& text) {
    const QStringList parts = QString::fromStdString(text).toLower().split('x');
    bool okW = false;
    bool okH = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
    if (!okW || !okH || w <= 0 || h <= 0 || w > 20000 || h > 20000) {
        throw UsageError("--size must be WIDTHxHEIGHT in pixels: " + text);
    }
    return QSize(w, h);
}

constexpr Option kOptions[] = {{"--caption"},
                               {"--pdf", ReadText},
                               {"--png", ReadText},
                               {"--width", ReadPositive},
                               {"--height", ReadPositive},
                               {"--size", ReadPixelSize},
                               kEncodingOption};

CommandArguments Parse(std::span<const std::string> args) {
    CommandArguments a = ParseArguments(args, kOptions);
    if (a.Text("--pdf").empty() && a.Text("--png").empty()) {
        throw UsageError("export needs --pdf FILE or --png FILE");
    }
    if (a.Has("--width") != a.Has("--height")) {
        throw UsageError("--width and --height go together");
    }
    return a;
}

PdfExportOptions PdfOptions(const CommandArguments& a) {
    PdfExportOptions options;
    options.caption = a.Has("--caption");
    if (a.Has("--width")) {
        options.pageMm = QSizeF(*a.Get<double>("--width"), *a.Get<double>("--height"));
    }
    return options;
}

bool WritePdf(const PrintSource& source, const CommandArguments& a, std::ostream& out,
              std::ostream& err) {
    const std::string pdf = a.Text("--pdf");
    QString error;
    const int pages = ExportPdf(source, QString::fromStdString(pdf), PdfOptions(a), error);
    if (pages == 0) {
        err << error.toStdString() << '\n';
        return false;
    }
    out << "pdf: " << pdf << " " << pages << " pages\n";
    return true;
}

bool WritePng(const PrintSource& source, const CommandArguments& a, std::ostream& out,
              std::ostream& err) {
    const std::string png = a.Text("--png");
    QString error;
    const QSize written = ExportPng(source, QString::fromStdString(png),
                                    a.Get<QSize>("--size").value_or(QSize()), error);
    if (written.isEmpty()) {
        err << error.toStdString() << '\n';
        return false;
    }
    out << "png: " << png << " " << written.width() << "x" << written.height() << '\n';
    return true;
}

// Loads and draws the record itself, telling every failure on `err`: it runs outside the
// handling of the built-in commands.
int Run(const CommandArguments& a, const CommandContext& context) {
    OffscreenRecord record;
    try {
        record.Load(QString::fromStdString(a.Record()), a.Encoding());
    } catch (const std::exception& e) {
        context.err << e.what() << '\n';
        return 1;
    }
    for (const QString& message : record.Messages()) {
        context.err << message.toStdString() << '\n';
    }
    const PrintSource source = PrintSourceOf(record.Document());
    bool ok = true;
    if (!a.Text("--pdf").empty()) {
        ok = WritePdf(source, a, context.out, context.err);
    }
    if (!a.Text("--png").empty()) {
        ok = WritePng(source, a, context.out, context.err) && ok;
    }
    return ok ? 0 : 1;
}

// The offscreen platform warns that it cannot pass window size hints on; no window is ever
// shown by the export, so that warning only bothers the user.
QtMessageHandler standardHandler = nullptr;

void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains("propagateSizeHints") && standardHandler != nullptr) {
        standardHandler(type, context, message);
    }
}

// The export draws the record's charts; the offscreen platform needs no display.
std::unique_ptr<QCoreApplication> MakeOffscreenApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(QuietOffscreen);
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

constexpr Command kExportCommand{
    .name = "export",
    .synopsis =
        "  faultscope-cli export RECORD [--pdf FILE [--caption] [--width MM --height MM]]\n"
        "                 [--png FILE [--size WxH]] [--encoding windows|cp866]\n",
    .description =
        "export     lays the record out as the print dialog does, at full zoom, into a PDF (A4,\n"
        "           10 mm margins, unless --width and --height give the page) and/or draws it\n"
        "           as one PNG picture (the on-screen size unless --size gives it).\n",
    .parse = Parse,
    .run = Run,
    .makeApplication = MakeOffscreenApplication,
};

std::span<const Command* const> AddedCommands() noexcept {
    static constexpr std::array<const Command*, 1> kAdded = {&kExportCommand};
    return kAdded;
}

}  // namespace faultscope::cli
