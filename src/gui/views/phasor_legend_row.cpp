#include "gui/views/phasor_legend_row.h"

#include "core/fault/phasor_math.h"
#include "gui/chart/line_series.h"
#include "gui/chart/number_format.h"
#include "gui/views/analog_strip.h"
#include "gui/views/phasor_source.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace faultscope {
namespace {

constexpr int kSwatch = 23;
constexpr int kNameWidth = 150;

}  // namespace

PhasorLegendRow::PhasorLegendRow(QWidget* owner, AnalogStrip* strip,
                                 std::function<void()> onViewChange)
    : QFrame(owner),
      checkBox_(new QCheckBox(this)),
      swatch_(new QLabel(this)),
      nameLabel_(new QLabel(this)),
      valueLabel_(new QLabel(QStringLiteral("-"), this)),
      arrowButton_(new QToolButton(this)),
      strip_(strip),
      onViewChange_(std::move(onViewChange)) {
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    checkBox_->setObjectName(QStringLiteral("chk"));
    swatch_->setObjectName(QStringLiteral("pb"));
    swatch_->setFixedSize(kSwatch, kSwatch);
    QPixmap swatch(kSwatch, kSwatch);
    swatch.fill(strip->Series()->Color());
    swatch_->setPixmap(swatch);
    nameLabel_->setObjectName(QStringLiteral("lblName"));
    // The name with its unit: the arrows of different kinds are scaled each on its own.
    const QString unit = QString::fromStdString(strip->Info().uu).trimmed();
    const QString name = QString::fromStdString(strip->Info().ch_id) +
                         (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit);
    // A relay's long channel names would push the values out of the legend: shortened in the
    // middle, the unit stays in sight and the whole name is in the tool tip.
    nameLabel_->setText(nameLabel_->fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth));
    nameLabel_->setToolTip(name);
    valueLabel_->setObjectName(QStringLiteral("lblValue"));
    valueLabel_->setAlignment(Qt::AlignCenter);
    valueLabel_->setMinimumWidth(
        valueLabel_->fontMetrics().horizontalAdvance(QStringLiteral("-5357.55∠-179.99°")));
    arrowButton_->setObjectName(QStringLiteral("btnView"));
    arrowButton_->setCheckable(true);
    arrowButton_->setChecked(true);
    arrowButton_->setAutoRaise(true);
    arrowButton_->setFixedWidth(18);
    arrowButton_->setText(QStringLiteral("◉"));
    arrowButton_->setToolTip(QStringLiteral("Скрыть/показать канал"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(3);
    row->addWidget(checkBox_);
    row->addWidget(swatch_);
    row->addWidget(nameLabel_);
    row->addWidget(valueLabel_, 1);
    row->addWidget(arrowButton_);
    connect(checkBox_, &QCheckBox::clicked, this,
            [this](bool checked) { emit baseArrowChange(this, checked); });
    connect(arrowButton_, &QToolButton::clicked, this, &PhasorLegendRow::ToggleArrow);
    iUpdate(0.0);
}

AnalogStrip* PhasorLegendRow::Strip() const noexcept {
    return strip_;
}

void PhasorLegendRow::iUpdate(double baseAngle) {
    iUpdate(baseAngle, strip_ != nullptr ? PhasorAtCursor(*strip_) : std::nullopt);
}

void PhasorLegendRow::iUpdate(double baseAngle, const std::optional<PhasorReading>& reading) {
    if (!reading) {
        valueLabel_->setText(QStringLiteral("-"));
        return;
    }
    if (reading->overGap) {
        valueLabel_->setText(QStringLiteral("нет данных"));
        return;
    }
    const bool range180 = angleView_ == AngleMode::an180;
    const double a = ShownLegendAngle(LegendAngle(reading->angle, baseAngle, range180), range180);
    const double v = useCurrentValue_ ? reading->rms1 : reading->value;
    valueLabel_->setText(FormatPicture(v, u"#######0.##") + QStringLiteral("∠") +
                         FormatPicture(a, u"##0.##") + QStringLiteral("°"));
}

void PhasorLegendRow::SetUseCurrentValue(bool value) {
    useCurrentValue_ = value;
    iUpdate(0.0);
}

void PhasorLegendRow::ToggleArrow() {
    viewOnPhasorPanel_ = arrowButton_->isChecked();
    if (onViewChange_) {
        onViewChange_();
    }
}

}  // namespace faultscope
