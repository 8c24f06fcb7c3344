#include "gui/dialogs/fragment_saver.h"

#include <QFileDialog>
#include <algorithm>
#include <vector>

#include "gui/chart/axis.h"
#include "gui/chart/vertical_line.h"
#include "gui/dialogs/save_fragment_dialog.h"
#include "gui/document/record_document.h"
#include "gui/views/analog_strip.h"
#include "gui/views/analog_strip_list.h"
#include "gui/views/discrete_strip.h"
#include "gui/views/discrete_strip_list.h"
#include "gui/views/time_label.h"
#include "gui/views/time_label_list.h"
#include "gui/views/time_line.h"
#include "gui/widgets/error_boxes.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

// The shown time range first, then each time label's interval.
std::vector<FragmentInterval> Intervals(const RecordDocument& document) {
    const Axis* axis = document.TimeLineView()->BottomAxis();
    std::vector<FragmentInterval> intervals = {
        {QStringLiteral("Видимый диапазон"), axis->Minimum(), axis->Maximum()}};
    if (const TimeLabelList* labels = document.TimeLabels(); labels != nullptr) {
        for (std::size_t k = 0; k < labels->List().size(); ++k) {
            const TimeLabel* label = labels->List()[k];
            intervals.push_back({QStringLiteral("Метка %1").arg(k + 1), label->LineLeft()->Value(),
                                 label->LineRight()->Value()});
        }
    }
    return intervals;
}

}  // namespace

void FragmentSaver::Save(QWidget* parent, TextEncoding encoding) const {
    const RecordSession& session = document_.Session();
    SaveFragmentDialog dialog(Intervals(document_), session.FormulaChannels().size() > 0, parent);
    if (!Choose(dialog)) {
        return;
    }
    const FragmentInterval interval = dialog.Interval();
    const LoadedRecord& record = document_.Record();
    const QString base = CutBaseName(record.files.fileName, interval.fromMs, interval.toMs);
    const bool csv = dialog.Csv();
    const QString file = ChooseFile(parent, base + (csv ? ".csv" : ".cfg"), csv);
    if (file.isEmpty()) {
        return;
    }
    RunShowingErrors(MessagesOr(messages_), [&] {
        const SampleRange range = SamplesWithin(record.data, interval.fromMs, interval.toMs);
        if (csv) {
            WriteCsv(range, file);
        } else {
            Write(range, file, encoding, dialog.WithFormulaChannels());
        }
    });
}

bool FragmentSaver::Choose(SaveFragmentDialog& dialog) const {
    return choose_ ? choose_(dialog) : dialog.exec() == QDialog::Accepted;
}

QString FragmentSaver::ChooseFile(QWidget* parent, const QString& offered, bool csv) const {
    if (file_) {
        return file_(offered);
    }
    return QFileDialog::getSaveFileName(
        parent, QStringLiteral("Сохранить фрагмент"), offered,
        csv ? QStringLiteral("CSV (*.csv)") : QStringLiteral("COMTRADE (*.cfg)"));
}

void FragmentSaver::Write(SampleRange range, const QString& file, TextEncoding encoding,
                          bool formulaChannels) const {
    QString base = file;
    if (base.endsWith(QStringLiteral(".cfg"), Qt::CaseInsensitive) ||
        base.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
        base.chop(4);
    }
    std::vector<ExtraChannel> extra;
    if (formulaChannels) {
        const FormulaChannelStore& store = document_.Session().FormulaChannels();
        for (std::size_t k = 0; k < store.size(); ++k) {
            extra.push_back({&store[k].info, &store[k].columns});
        }
    }
    WriteRecordCut(document_.Record(), range, base, encoding, extra);
}

void FragmentSaver::WriteCsv(SampleRange range, const QString& file) const {
    const LoadedRecord& record = document_.Record();
    std::vector<std::size_t> analog;
    std::vector<ExtraChannel> extra;
    for (const AnalogStrip* strip : document_.AnalogStrips()->DisplayList()) {
        if (strip->isHidden() || strip->Columns() == nullptr) {
            continue;
        }
        const AnalogColumns* columns = strip->Columns();
        const auto recorded = std::find_if(record.data.analog.begin(), record.data.analog.end(),
                                           [columns](const auto& c) { return &c == columns; });
        if (recorded != record.data.analog.end()) {
            analog.push_back(static_cast<std::size_t>(recorded - record.data.analog.begin()));
        } else {
            extra.push_back({&strip->Info(), columns});
        }
    }
    std::vector<std::size_t> digital;
    for (const DiscreteStrip* strip : document_.DiscreteStrips()->DisplayList()) {
        const auto& columns = record.data.discrete;
        const auto recorded = std::find_if(columns.begin(), columns.end(), [strip](const auto& c) {
            return &c == strip->Columns();
        });
        if (!strip->isHidden() && recorded != columns.end()) {
            digital.push_back(static_cast<std::size_t>(recorded - columns.begin()));
        }
    }
    WriteCutCsv(record, range, {.analog = analog, .extra = extra, .digital = digital}, file);
}

}  // namespace faultscope
