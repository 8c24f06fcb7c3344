#include "gui/dialogs/zone_dialog.h"

#include "gui/chart/point_series.h"
#include "gui/views/phasor_diagram.h"
#include "gui/widgets/error_boxes.h"
#include "gui/widgets/message_boxes.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace faultscope {
namespace {

constexpr QRgb kZoneColor = qRgb(255, 0, 0);
constexpr QRgb kZoneOffColor = qRgb(0, 128, 0);
constexpr double kParamLimit = 1e9;

PhasorDiagram* OwnerDiagram(QWidget* owner) {
    auto* diagram = qobject_cast<PhasorDiagram*>(owner);
    if (diagram == nullptr) {
        throw std::invalid_argument("Owner must be a phasor diagram");
    }
    return diagram;
}

std::vector<PointSeries::Point> Colored(const std::vector<ZonePoint>& points, QRgb color) {
    std::vector<PointSeries::Point> result;
    result.reserve(points.size());
    for (const ZonePoint& p : points) {
        result.push_back({QPointF(p.x, p.y), QColor(color)});
    }
    return result;
}

// The zone of the type and parameters chosen in `dialog`; raises ZoneError as ComputeZone does.
Zone ChosenZone(const ZoneDialog& dialog) {
    const ZoneParams params{dialog.Field("seZWork")->value(), dialog.Field("seFMch")->value(),
                            dialog.Field("seK")->value(),     dialog.Field("seRpr")->value(),
                            dialog.Field("seFpr")->value(),   dialog.Field("seXy")->value()};
    return ComputeZone(static_cast<ZoneType>(dialog.TypeBox()->currentIndex()), params);
}

// Reads a cell typed with either decimal separator.
std::optional<double> CellNumber(const QTableWidgetItem* item) {
    if (item == nullptr) {
        return std::nullopt;
    }
    QString text = item->text().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

ZoneDialog::ZoneDialog(QWidget* owner, MessageSink* messages)
    : QDialog(OwnerDiagram(owner)), diagram_(OwnerDiagram(owner)), messages_(messages) {
    setObjectName(QStringLiteral("frmOZ_DZ"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Добавить "));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTable(), 1);
    layout->addWidget(BuildParameters());
    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName(QStringLiteral("lblError"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    errorLabel_->hide();
    layout->addWidget(errorLabel_);
    okButton_ = new QPushButton(QStringLiteral("Применить"), this);
    okButton_->setObjectName(QStringLiteral("btnOk"));
    // Enter in a field applies; the file buttons are only ever clicked.
    okButton_->setDefault(true);
    layout->addWidget(okButton_);
    connect(okButton_, &QPushButton::clicked, this, &ZoneDialog::DrawZone);
    TypeChanged();
    resize(300, 480);
}

ZoneDialog::~ZoneDialog() {
    if (diagram_ != nullptr) {
        diagram_->PolygonSeries()->Clear();
    }
}

QWidget* ZoneDialog::BuildTable() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    const struct {
        const char* name;
        const char* glyph;
        const char* hint;
        void (ZoneDialog::*slot)();
    } buttons[] = {
        {"btnFirst", "⇤", "Первая точка", nullptr},
        {"btnLast", "⇥", "Последняя точка", nullptr},
        {"btnInsert", "+", "Добавить точку", &ZoneDialog::Insert},
        {"btnDelete", "−", "Удалить точку", &ZoneDialog::Delete},
        {"btnPost", "✓", "Сохранить изменения", nullptr},
        {"btnCancel", "✗", "Отменить изменения", &ZoneDialog::Cancel},
        {"btnRefresh", "⟳", "Обновить", &ZoneDialog::RedrawPolygon},
    };
    pointsTable_ = new QTableWidget(0, 3, box);
    pointsTable_->setObjectName(QStringLiteral("tbl"));
    pointsTable_->setHorizontalHeaderLabels(
        {QStringLiteral("№"), QStringLiteral("X"), QStringLiteral("Y")});
    pointsTable_->verticalHeader()->setDefaultSectionSize(17);
    pointsTable_->verticalHeader()->hide();
    pointsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pointsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const auto& b : buttons) {
        auto* button = new QToolButton(box);
        button->setObjectName(b.name);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromUtf8(b.hint));
        bar->addWidget(button);
        if (b.slot != nullptr) {
            connect(button, &QToolButton::clicked, this, b.slot);
        }
    }
    connect(Navigator("btnFirst"), &QToolButton::clicked, this,
            [this] { pointsTable_->selectRow(0); });
    connect(Navigator("btnLast"), &QToolButton::clicked, this,
            [this] { pointsTable_->selectRow(pointsTable_->rowCount() - 1); });
    connect(Navigator("btnPost"), &QToolButton::clicked, this, [this] { Post(); });
    bar->addStretch(1);
    savePointsButton_ = new QPushButton(QStringLiteral("Сохранить"), box);
    savePointsButton_->setObjectName(QStringLiteral("btnSavePoints"));
    loadButton_ = new QPushButton(QStringLiteral("Загрузить"), box);
    loadButton_->setObjectName(QStringLiteral("btnLoad"));
    savePointsButton_->setAutoDefault(false);
    loadButton_->setAutoDefault(false);
    connect(savePointsButton_, &QPushButton::clicked, this, &ZoneDialog::SavePoints);
    connect(loadButton_, &QPushButton::clicked, this, &ZoneDialog::LoadPoints);
    auto* files = new QHBoxLayout;
    files->addWidget(savePointsButton_);
    files->addWidget(loadButton_);
    column->addLayout(bar);
    column->addWidget(pointsTable_, 1);
    column->addLayout(files);
    return box;
}

QWidget* ZoneDialog::ParamRow(const char* name, const QString& label, double step) {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label, row);
    caption->setMinimumWidth(40);
    auto* field = new QDoubleSpinBox(row);
    field->setObjectName(name);
    field->setDecimals(2);
    field->setRange(-kParamLimit, kParamLimit);
    field->setSingleStep(step);
    line->addWidget(caption);
    line->addWidget(field, 1);
    connect(field, &QDoubleSpinBox::valueChanged, this, &ZoneDialog::DrawZone);
    return row;
}

QWidget* ZoneDialog::Panel(const char* name, std::initializer_list<QWidget*> rows) {
    auto* panel = new QWidget(this);
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* row : rows) {
        row->setParent(panel);
        column->addWidget(row);
    }
    return panel;
}

QWidget* ZoneDialog::BuildParameters() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Тип характеристики:"), box));
    typeBox_ = new QComboBox(box);
    typeBox_->setObjectName(QStringLiteral("cbbType"));
    typeBox_->addItems({QStringLiteral("круговая"), QStringLiteral("эллиптическая"),
                        QStringLiteral("полигональная")});
    typeBox_->setCurrentIndex(-1);
    typeRow->addWidget(typeBox_, 1);
    column->addLayout(typeRow);
    workImpedancePanel_ = Panel("pnlZWork", {ParamRow("seZWork", QStringLiteral("Zср:"), 1.0)});
    polygonPanel_ = Panel("pnlPolygon", {ParamRow("seRpr", QStringLiteral("Rпр:"), 1.0),
                                         ParamRow("seFpr", QStringLiteral("Фпр:"), 0.1),
                                         ParamRow("seXy", QStringLiteral("Xy:"), 0.1),
                                         ParamRow("sePolygonFMCh", QStringLiteral("Фмч:"), 0.1)});
    ellipsePanel_ = Panel("pnlEllipse", {ParamRow("seFMch", QStringLiteral("Фмч:"), 1.0),
                                         ParamRow("seK", QStringLiteral("K:"), 0.1)});
    for (QWidget* panel : {workImpedancePanel_, polygonPanel_, ellipsePanel_}) {
        column->addWidget(panel);
    }
    connect(typeBox_, &QComboBox::currentIndexChanged, this, &ZoneDialog::TypeChanged);
    return box;
}

QDoubleSpinBox* ZoneDialog::Field(const char* name) const {
    return findChild<QDoubleSpinBox*>(QLatin1String(name));
}

QToolButton* ZoneDialog::Navigator(const char* name) const {
    return findChild<QToolButton*>(QLatin1String(name));
}

void ZoneDialog::TypeChanged() {
    const int type = typeBox_->currentIndex();
    workImpedancePanel_->setVisible(type == 0 || type == 1);
    ellipsePanel_->setVisible(type == 1);
    polygonPanel_->setVisible(type == 2);
}

Zone ZoneDialog::Characteristic() const {
    // Parameters that give no zone draw nothing elsewhere; the dialog's own "OK" says why.
    try {
        return ChosenZone(*this);
    } catch (const ZoneError&) {
        return {};
    }
}

void ZoneDialog::DrawZone() {
    if (diagram_ == nullptr) {
        return;
    }
    Zone zone;
    QString error;
    try {
        zone = ChosenZone(*this);
    } catch (const ZoneError& e) {
        error = QString::fromUtf8(e.what());
    }
    diagram_->ZoneSeries()->SetPoints(Colored(zone.zone, kZoneColor));
    diagram_->ZoneDropOffSeries()->SetPoints(Colored(zone.zoneOff, kZoneOffColor));
    errorLabel_->setText(error);
    errorLabel_->setVisible(!error.isEmpty());
    const double length = ZoneScale(zone.zone);
    const double phasors = diagram_->GetMaxValue();
    diagram_->SetMaxMinAxisValue(length > phasors ? length : phasors);
}

void ZoneDialog::RedrawPolygon() {
    if (diagram_ == nullptr) {
        return;
    }
    std::vector<QPointF> line;
    for (const ZonePoint& p : UserPolygon(rows_)) {
        line.emplace_back(p.x, p.y);
    }
    diagram_->PolygonSeries()->SetPoints(std::move(line));
}

void ZoneDialog::ShowRows() {
    std::vector<ZoneTableRow> sorted = rows_;
    std::ranges::sort(sorted, [](const auto& a, const auto& b) { return a.id > b.id; });
    const int current = pointsTable_->currentRow();
    pointsTable_->setRowCount(0);
    for (const ZoneTableRow& row : sorted) {
        const int r = pointsTable_->rowCount();
        pointsTable_->insertRow(r);
        auto* id = new QTableWidgetItem(QString::number(row.id));
        id->setFlags(id->flags() & ~Qt::ItemIsEditable);
        pointsTable_->setItem(r, 0, id);
        pointsTable_->setItem(r, 1, new QTableWidgetItem(QString::number(row.x, 'g', 15)));
        pointsTable_->setItem(r, 2, new QTableWidgetItem(QString::number(row.y, 'g', 15)));
    }
    if (current >= 0 && current < pointsTable_->rowCount()) {
        pointsTable_->selectRow(current);
    }
}

void ZoneDialog::Insert() {
    // The numbers end below the largest int, so counting on never overflows.
    if (nextId_ == std::numeric_limits<int>::max()) {
        return;
    }
    // The new row goes on top, where the highest number stands; it counts once posted.
    pointsTable_->insertRow(0);
    auto* id = new QTableWidgetItem(QString::number(nextId_++));
    id->setFlags(id->flags() & ~Qt::ItemIsEditable);
    pointsTable_->setItem(0, 0, id);
    pointsTable_->setItem(0, 1, new QTableWidgetItem(QStringLiteral("0")));
    pointsTable_->setItem(0, 2, new QTableWidgetItem(QStringLiteral("0")));
    pointsTable_->setCurrentCell(0, 1);
}

void ZoneDialog::Delete() {
    const int row = pointsTable_->currentRow();
    if (row < 0) {
        return;
    }
    const int id = pointsTable_->item(row, 0)->text().toInt();
    std::erase_if(rows_, [id](const ZoneTableRow& r) { return r.id == id; });
    pointsTable_->removeRow(row);
}

bool ZoneDialog::Post() {
    std::vector<ZoneTableRow> rows;
    for (int r = 0; r < pointsTable_->rowCount(); ++r) {
        const auto x = CellNumber(pointsTable_->item(r, 1));
        const auto y = CellNumber(pointsTable_->item(r, 2));
        if (!x || !y) {
            errorLabel_->setText(QStringLiteral("Точка %1: X и Y должны быть числами")
                                     .arg(pointsTable_->item(r, 0)->text()));
            errorLabel_->show();
            return false;
        }
        rows.push_back({pointsTable_->item(r, 0)->text().toInt(), *x, *y});
    }
    std::ranges::sort(rows, [](const auto& a, const auto& b) { return a.id < b.id; });
    rows_ = std::move(rows);
    errorLabel_->hide();
    RedrawPolygon();
    return true;
}

void ZoneDialog::Cancel() {
    ShowRows();
}

void ZoneDialog::SavePoints() {
    const QString path = chooser_ ? chooser_(this, true) : QFileDialog::getSaveFileName(this);
    if (path.isEmpty()) {
        return;
    }
    RunShowingErrors(MessagesOr(messages_), [this, &path] { SavePointsFile(path, rows_); });
}

void ZoneDialog::LoadPoints() {
    const QString path = chooser_ ? chooser_(this, false) : QFileDialog::getOpenFileName(this);
    if (!path.isEmpty()) {
        RunShowingErrors(MessagesOr(messages_), [this, &path] {
            rows_ = LoadPointsFile(path);
            nextId_ = 1;
            for (const ZoneTableRow& row : rows_) {
                nextId_ = std::max(nextId_, row.id + 1);
            }
            ShowRows();
        });
    }
    RedrawPolygon();
}

void ZoneDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!centred_ && diagram_ != nullptr) {
        centred_ = true;
        move(diagram_->frameGeometry().center() - rect().center());
    }
}

ZoneDialog* ZoneDialogOf(const PhasorDiagram* diagram) {
    return diagram != nullptr
               ? diagram->findChild<ZoneDialog*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

ZoneDialog* ShowZoneDialog(PhasorDiagram* diagram, MessageSink* messages) {
    ZoneDialog* dialog = ZoneDialogOf(diagram);
    if (dialog == nullptr) {
        dialog = new ZoneDialog(diagram, messages);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

}  // namespace faultscope
