#include "gui/dialogs/formula_channel_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/formula/formula_channel.h"
#include "core/settings/ini_store.h"
#include "core/settings/settings_error.h"
#include "core/viewtemplate/formula_channel_host.h"
#include "core/viewtemplate/formula_check.h"
#include "core/viewtemplate/make_formula_channel.h"
#include "core/viewtemplate/view_sections.h"
#include "core/viewtemplate/view_template.h"
#include "gui/dialogs/formula_channel_name_dialog.h"
#include "gui/dialogs/function_editor_dialog.h"
#include "gui/views/analog_strip.h"
#include "gui/views/analog_strip_list.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

// The dialog's section and a control whose choice the settings keep.
constexpr char kFrmCustomSeriesKey[] = "frmCustomSeries";
constexpr char kCbbFunction[] = "cbbFunction";

constexpr char kNoFunctions[] = "Нет сохраненных функций";
constexpr char kFuncList[] = "FuncList";

QString ItemIndexKey(const QString& control) {
    return FormStateStore::PropertyKey(control, "ItemIndex");
}

QWidget* Group(const char* name, QWidget* parent) {
    auto* group = new QWidget(parent);
    group->setObjectName(name);
    group->setAttribute(Qt::WA_StyledBackground);
    group->setStyleSheet(QString("#%1 { background: #eef4fb; border: 1px solid #b0c4de; }")
                             .arg(QLatin1String(name)));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    return group;
}

QPlainTextEdit* ReadOnlyMemo(const char* name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

// A formula channel named like a section of the template file would overwrite that section.
bool IsReservedName(const QString& name) {
    for (const char* section : {kAnalogViewSection, kDiscreteViewSection, kChartCreateSection}) {
        if (name.trimmed().compare(QLatin1String(section), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

FormulaChannelDialog::FormulaChannelDialog(QWidget* owner, AnalogStripList* analogStrips,
                                           FormulaChannelHost* host, IniStore* settings,
                                           MessageSink* messages)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      formStates_(settings, kSection, kFrmCustomSeriesKey, PlacementOptions::All()),
      settings_(settings),
      formulaHost_(host),
      formulaSlots_(kSlots),
      slotStrips_(kSlots, nullptr),
      analogStrips_(analogStrips) {
    messages_ = messages;
    setObjectName(kFrmCustomSeriesKey);
    setWindowTitle("Создать график");
    QFont font("Verdana");
    font.setPixelSize(15);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* choicePanel = new QWidget(this);
    choicePanel->setObjectName("pnlLeft");
    choicePanel->setFixedWidth(190);
    auto* formulaPanel = new QWidget(this);
    formulaPanel->setObjectName("pnlRight");
    BuildLeft(choicePanel);
    BuildRight(formulaPanel);
    layout->addWidget(choicePanel);
    layout->addWidget(formulaPanel, 1);
    setFixedSize(498, 550);

    program_.SetOnGetValue([this](const FormulaProgram* sender, std::string_view identifier,
                                  Variant& value, const FormulaArguments& args, bool& done) {
        CalcValue(formulaSlots_, sender, identifier, value, args, done);
    });
    if (analogStrips_ == nullptr) {
        return;
    }
    for (AnalogStrip* strip : analogStrips_->Strips()) {
        for (QComboBox* list : sourceBoxes_) {
            list->addItem(QString::fromStdString(strip->Info().ch_id),
                          QVariant::fromValue(static_cast<void*>(strip)));
        }
    }
    if (!analogStrips_->Strips().empty()) {
        for (QComboBox* list : sourceBoxes_) {
            list->setCurrentIndex(0);
        }
        const QString stored = formStates_.ReadString(kFuncList);
        if (std::optional<QStringList> read = DecodeFuncList(stored)) {
            functions_ = std::move(*read);
            listRead_ = true;
        } else {
            // Written back, the list would be lost for good: the stored text stays as it is.
            MessagesOr(messages_).Show(MessageIcon::Warning, "Внимание",
                                       "Список сохранённых функций не удалось прочитать. Он "
                                       "останется в настройках без изменений, а функции, "
                                       "созданные сейчас, не сохранятся.");
        }
    }
    LoadFunctions();
}

FormulaChannelDialog::~FormulaChannelDialog() {
    FormDestroy();
}

void FormulaChannelDialog::BuildLeft(QWidget* choicePanel) {
    auto* column = new QVBoxLayout(choicePanel);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* sourcePanel = Group("pnlSeries", choicePanel);
    auto* sourceCaption =
        new QLabel("Выберети графики на\nоснове которых надо\nсоздать новый:", sourcePanel);
    sourceCaption->setObjectName("lblSeries");
    sourcePanel->layout()->addWidget(sourceCaption);
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* list = new QComboBox(sourcePanel);
        list->setObjectName(QString("cbbSeries%1").arg(slot + 1));
        connect(list, &QComboBox::activated, this, [this, slot] { SourceChosen(slot); });
        sourceBoxes_[static_cast<std::size_t>(slot)] = list;
        sourcePanel->layout()->addWidget(list);
    }
    QWidget* functionPanel = Group("pnlFunction", choicePanel);
    auto* functionCaption =
        new QLabel("Выберети или задайте\nфункцию для\nпостроения:", functionPanel);
    functionCaption->setObjectName("lblFunction");
    functionBox_ = new QComboBox(functionPanel);
    functionBox_->setObjectName(kCbbFunction);
    connect(functionBox_, &QComboBox::activated, this, &FormulaChannelDialog::FunctionChosen);
    functionPanel->layout()->addWidget(functionCaption);
    functionPanel->layout()->addWidget(functionBox_);
    // The new channel's unit decides which strips it shares a value range with: an impedance
    // made from voltages is no voltage. It follows the first source until the user types one.
    QWidget* unitPanel = Group("pnlUnit", choicePanel);
    auto* unitCaption = new QLabel("Единица нового\nграфика:", unitPanel);
    unitCaption->setObjectName("lblUnit");
    unitEdit_ = new QLineEdit(unitPanel);
    unitEdit_->setObjectName("edtUnit");
    unitEdit_->setMaxLength(32);
    connect(unitEdit_, &QLineEdit::textEdited, this, [this] { unitTyped_ = true; });
    unitPanel->layout()->addWidget(unitCaption);
    unitPanel->layout()->addWidget(unitEdit_);
    QWidget* functionButtons = Group("pnlFunctionBtn", choicePanel);
    editFunctionButton_ = new QPushButton("Редактировать ф-ю", functionButtons);
    editFunctionButton_->setObjectName("btnEditFunction");
    deleteFunctionButton_ = new QPushButton("Удалить ф-ю", functionButtons);
    deleteFunctionButton_->setObjectName("btnDeleteFunction");
    newFunctionButton_ = new QPushButton("Новая ф-я", functionButtons);
    newFunctionButton_->setObjectName("btnNewFunction");
    for (QPushButton* button : {editFunctionButton_, deleteFunctionButton_, newFunctionButton_}) {
        functionButtons->layout()->addWidget(button);
    }
    editFunctionButton_->setEnabled(false);
    deleteFunctionButton_->setEnabled(false);
    connect(newFunctionButton_, &QPushButton::clicked, this, &FormulaChannelDialog::NewFunction);
    connect(editFunctionButton_, &QPushButton::clicked, this, &FormulaChannelDialog::EditFunction);
    connect(deleteFunctionButton_, &QPushButton::clicked, this,
            &FormulaChannelDialog::DeleteFunction);
    column->addWidget(sourcePanel);
    column->addWidget(functionPanel);
    column->addWidget(unitPanel);
    column->addStretch(1);
    column->addWidget(functionButtons);
}

void FormulaChannelDialog::BuildRight(QWidget* formulaPanel) {
    auto* column = new QVBoxLayout(formulaPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    bodyEdit_ = ReadOnlyMemo("mmBody", formulaPanel);
    angleEdit_ = ReadOnlyMemo("mmAngle", formulaPanel);
    errorLabel_ = new QLabel(formulaPanel);
    errorLabel_->setObjectName("lblFault");
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet("color: #b00000;");
    column->addWidget(CaptionBar("Величина:", "pnlBody", formulaPanel));
    column->addWidget(bodyEdit_, 2);
    column->addWidget(CaptionBar("Угол:", "pnlAngle", formulaPanel));
    column->addWidget(angleEdit_, 1);
    column->addWidget(errorLabel_);
    QWidget* descriptionPanel = Group("pnlDescription", formulaPanel);
    descriptionPanel->layout()->addWidget(
        CaptionBar("Описание функции:", "pnlDescriptionCaption", descriptionPanel));
    descriptionLabel_ = new QLabel(descriptionPanel);
    descriptionLabel_->setObjectName("lblDescriptionInfo");
    descriptionLabel_->setWordWrap(true);
    descriptionLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    static_cast<QVBoxLayout*>(descriptionPanel->layout())->addWidget(descriptionLabel_, 1);
    column->addWidget(descriptionPanel, 2);
    column->addWidget(CreateCancelBar(formulaPanel, 4, okButton_, cancelButton_));
    connect(okButton_, &QPushButton::clicked, this, &FormulaChannelDialog::AddChannel);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void FormulaChannelDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (restored_) {
        return;
    }
    restored_ = true;
    const WindowPlacement placement =
        formStates_.RestorePlacement({geometry(), WindowState::Normal});
    move(placement.rect.topLeft());
    for (QComboBox* list : sourceBoxes_) {
        const int index = formStates_.ReadInteger(ItemIndexKey(list->objectName()), -1);
        if (index >= 0 && index < list->count()) {
            list->setCurrentIndex(index);
        }
    }
    const int function = formStates_.ReadInteger(ItemIndexKey(kCbbFunction), -1);
    if (function >= 0 && function < functionBox_->count()) {
        functionBox_->setCurrentIndex(function);
    }
    FormStatesAfterRestorePlacement();
}

void FormulaChannelDialog::FormStatesAfterRestorePlacement() {
    for (int slot = 0; slot < kSlots; ++slot) {
        SourceChosen(slot);
    }
    FunctionChosen();
}

void FormulaChannelDialog::SourceChosen(int slot) {
    const QComboBox* list = sourceBoxes_[static_cast<std::size_t>(slot)];
    auto* strip = static_cast<AnalogStrip*>(list->currentData().value<void*>());
    slotStrips_[static_cast<std::size_t>(slot)] = strip;
    formulaSlots_[static_cast<std::size_t>(slot)] =
        strip != nullptr ? FormulaSlot{strip->Columns(), &strip->Info()} : FormulaSlot{};
    if (slot == 0 && !unitTyped_) {
        unitEdit_->setText(strip != nullptr ? QString::fromStdString(strip->Info().uu).trimmed()
                                            : QString());
    }
    ShowFault();
}

void FormulaChannelDialog::FunctionChosen() {
    if (functionBox_->currentText().isEmpty()) {
        return;
    }
    functionBox_->setToolTip(functionBox_->currentText());
    bodyEdit_->clear();
    angleEdit_->clear();
    const int entry = functionBox_->currentData().toInt();
    const SavedFunction info = GetFuncInfo(functions_.value(entry));
    bodyEdit_->setPlainText(info.FormulaValue);
    angleEdit_->setPlainText(info.FormulaAngle);
    descriptionLabel_->setText(info.FormulaDescription);
    ShowFault();
}

void FormulaChannelDialog::LoadFunctions() {
    const int selected = functionBox_->currentIndex();
    functionBox_->clear();
    if (functions_.isEmpty()) {
        functionBox_->setPlaceholderText(kNoFunctions);
        functionBox_->setToolTip(kNoFunctions);
    }
    functions_.removeIf([](const QString& entry) { return FuncName(entry).isEmpty(); });
    for (qsizetype i = 0; i < functions_.size(); ++i) {
        functionBox_->addItem(FuncName(functions_[i]), static_cast<int>(i));
    }
    // The same place in the list, or its new last entry when the last one was deleted.
    if (const int count = functionBox_->count(); count > 0) {
        functionBox_->setCurrentIndex(std::clamp(selected, 0, count - 1));
        FunctionChosen();
    } else {
        bodyEdit_->clear();
        angleEdit_->clear();
        descriptionLabel_->clear();
    }
    deleteFunctionButton_->setEnabled(functionBox_->count() > 0);
    editFunctionButton_->setEnabled(functionBox_->count() > 0);
    ShowFault();
}

void FormulaChannelDialog::ShowFault() {
    const QString value = bodyEdit_->toPlainText();
    const bool slot1 = !formulaSlots_.front().Empty();
    // Over the chosen sources the formulas are tried on the first sample, as "Создать" runs them.
    FormulaProgram* trial =
        slot1 && formulaHost_ != nullptr && formulaHost_->SampleCount() > 0 ? &program_ : nullptr;
    QString fault =
        value.trimmed().isEmpty() ? QString() : FormulaFault(value, FormulaKind::Value, trial);
    if (fault.isEmpty()) {
        fault = FormulaFault(angleEdit_->toPlainText(), FormulaKind::Angle, trial);
    }
    errorLabel_->setText(fault);
    okButton_->setEnabled(slot1 && !value.trimmed().isEmpty() && fault.isEmpty());
}

void FormulaChannelDialog::NewFunction() {
    FunctionEditorDialog dialog(this, &functions_, messages_);
    dialog.SetMode(FunctionEditMode::iNew);
    if (dialog.exec() == QDialog::Accepted) {
        LoadFunctions();
    }
}

void FormulaChannelDialog::EditFunction() {
    FunctionEditorDialog dialog(this, &functions_, messages_);
    dialog.NameEdit()->setText(functionBox_->currentText());
    dialog.NameEdit()->setReadOnly(true);
    dialog.BodyEdit()->setPlainText(bodyEdit_->toPlainText());
    dialog.AngleEdit()->setPlainText(angleEdit_->toPlainText());
    dialog.DescriptionEdit()->setPlainText(descriptionLabel_->text());
    dialog.SetMode(FunctionEditMode::iEdit);
    if (dialog.exec() == QDialog::Accepted) {
        LoadFunctions();
    }
}

void FormulaChannelDialog::DeleteFunction() {
    const int entry = functionBox_->currentData().toInt();
    if (functionBox_->currentIndex() < 0 || entry < 0 || entry >= functions_.size()) {
        return;
    }
    functions_.removeAt(entry);
    LoadFunctions();
}

void FormulaChannelDialog::AddChannel() {
    FormulaChannelNameDialog ask(this);
    if (ask.exec() == QDialog::Accepted) {
        CreateChannel(ask.NameEdit()->text());
    }
    accept();
}

void FormulaChannelDialog::CreateChannel(const QString& name) {
    if (name.isEmpty()) {
        MessagesOr(messages_).Show(MessageIcon::Information, "Внимание",
                                   "Имя графика не может быть пустым.");
        return;
    }
    if (IsReservedName(name)) {
        MessagesOr(messages_).Show(
            MessageIcon::Information, "Внимание",
            "Имя \"" + name.trimmed() +
                "\" занято файлом вида осциллограммы. Задайте другое имя графика.");
        return;
    }
    if (formulaHost_ == nullptr || formulaSlots_.front().Empty()) {
        return;
    }
    AnalogChannel info =
        FormulaChannelInfo(*formulaSlots_.front().info, name.toStdString(),
                           static_cast<std::uint32_t>(analogStrips_->Strips().size() + 1));
    info.uu = unitEdit_->text().trimmed().toStdString();
    const QString value = bodyEdit_->toPlainText().trimmed();
    const QString angle = angleEdit_->toPlainText().trimmed();
    if (!MakeFormulaChannel(info, program_, value.toStdString(), angle.toStdString(), *formulaHost_,
                            MessagesOr(messages_))) {
        return;
    }
    if (template_ == nullptr) {
        return;
    }
    QStringList names;
    for (const AnalogStrip* strip : slotStrips_) {
        names.push_back(strip != nullptr ? QString::fromStdString(strip->Info().ch_id) : QString());
    }
    template_->SaveCreateChart(names, info, value, angle);
    template_->SaveAnalogChannelView();
}

void FormulaChannelDialog::FormDestroy() {
    if (settings_ == nullptr) {
        return;
    }
    if (listRead_) {
        formStates_.WriteString(kFuncList, EncodeFuncList(functions_));
    }
    formStates_.StorePlacement({geometry(), WindowState::Normal});
    for (const QComboBox* list : sourceBoxes_) {
        formStates_.WriteInteger(ItemIndexKey(list->objectName()), list->currentIndex());
    }
    formStates_.WriteInteger(ItemIndexKey(kCbbFunction), functionBox_->currentIndex());
    try {
        settings_->UpdateFile();
    } catch (const SettingsError& e) {
        qWarning("%s", e.what());
    }
}

}  // namespace faultscope
