#include "gui/dialogs/function_editor_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/viewtemplate/formula_check.h"
#include "gui/dialogs/formula_help.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {

QLabel* CaptionBar(const QString& text, const char* name, QWidget* parent) {
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(name);
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet("background: #fff8dc; border: 1px solid #b0c4de; padding: 2px;");
    return bar;
}

QWidget* CreateCancelBar(QWidget* parent, int topMargin, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttonBar = new QWidget(parent);
    buttonBar->setObjectName("pnlBtn");
    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(0, topMargin, 0, 0);
    ok = new QPushButton("Создать", buttonBar);
    ok->setObjectName("btnOk");
    cancel = new QPushButton("Отмена", buttonBar);
    cancel->setObjectName("btnCancel");
    bar->addStretch(1);
    bar->addWidget(ok);
    bar->addWidget(cancel);
    return buttonBar;
}

FunctionEditorDialog::FunctionEditorDialog(QWidget* owner, QStringList* list, MessageSink* messages)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      functions_(list) {
    messages_ = messages;
    setObjectName("frmNewFunction");
    setWindowTitle("Создать функцию");
    QFont font("Tahoma");
    font.setPixelSize(10);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildLeft();
    BuildRight();
    layout->addWidget(formulaPanel_, 0);
    layout->addWidget(helpPanel_, 1);
    setFixedSize(522, 386);
    FormulaChanged();
}

QPlainTextEdit* FunctionEditorDialog::Memo(const char* name) {
    auto* memo = new QPlainTextEdit(formulaPanel_);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    memo->installEventFilter(this);
    return memo;
}

void FunctionEditorDialog::BuildLeft() {
    formulaPanel_ = new QWidget(this);
    formulaPanel_->setObjectName("pnlMain");
    auto* column = new QVBoxLayout(formulaPanel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    nameEdit_ = new QLineEdit(formulaPanel_);
    nameEdit_->setObjectName("edtName");
    nameEdit_->setAlignment(Qt::AlignCenter);
    bodyEdit_ = Memo("mmBody");
    angleEdit_ = Memo("mmAngle");
    descriptionEdit_ = Memo("mmDescription");
    errorLabel_ = new QLabel(formulaPanel_);
    errorLabel_->setObjectName("lblFault");
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet("color: #b00000;");
    column->addWidget(CaptionBar("Имя функции", "pnlCaption", formulaPanel_));
    column->addWidget(nameEdit_);
    column->addWidget(CaptionBar("Величина", "pnlBody", formulaPanel_));
    column->addWidget(bodyEdit_, 2);
    column->addWidget(CaptionBar("Угол", "pnlAngle", formulaPanel_));
    column->addWidget(angleEdit_, 2);
    column->addWidget(errorLabel_);
    column->addWidget(CaptionBar("Описание функции", "pnlDescription", formulaPanel_));
    column->addWidget(descriptionEdit_, 3);
    column->addWidget(CreateCancelBar(formulaPanel_, 2, okButton_, cancelButton_));
    connect(okButton_, &QPushButton::clicked, this, &FunctionEditorDialog::SaveEditedFunction);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bodyEdit_, &QPlainTextEdit::textChanged, this, &FunctionEditorDialog::FormulaChanged);
    connect(angleEdit_, &QPlainTextEdit::textChanged, this, &FunctionEditorDialog::FormulaChanged);
}

void FunctionEditorDialog::BuildRight() {
    helpPanel_ = new QWidget(this);
    helpPanel_->setObjectName("pnlRight");
    auto* column = new QVBoxLayout(helpPanel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(CaptionBar("Справка", "pnlHelp", helpPanel_));
    helpLabel_ = new QLabel(FormulaHelpText());
    helpLabel_->setObjectName("lblHelp");
    helpLabel_->setWordWrap(true);
    helpLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont helpFont("Verdana");
    helpFont.setPixelSize(12);
    helpLabel_->setFont(helpFont);
    helpLabel_->setContentsMargins(4, 4, 4, 4);
    helpScroll_ = new QScrollArea(helpPanel_);
    helpScroll_->setObjectName("sb");
    helpScroll_->setWidgetResizable(true);
    helpScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpScroll_->setWidget(helpLabel_);
    column->addWidget(helpScroll_, 1);
}

void FunctionEditorDialog::SetMode(FunctionEditMode mode) {
    mode_ = mode;
    okButton_->setText(mode == FunctionEditMode::iEdit ? "Сохранить" : "Создать");
}

void FunctionEditorDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    formulaPanel_->setFixedWidth(width() / 2);
}

bool FunctionEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // The memos take no line breaks from the Enter key: an entry is one line.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FunctionEditorDialog::FormulaChanged() {
    QString fault = FormulaFault(JoinLines(bodyEdit_->toPlainText().split(u'\n')));
    if (fault.isEmpty()) {
        fault = FormulaFault(JoinLines(angleEdit_->toPlainText().split(u'\n')), FormulaKind::Angle);
    }
    // An empty value formula is the user's to fill, not an error to point at yet.
    errorLabel_->setText(bodyEdit_->toPlainText().trimmed().isEmpty() ? QString() : fault);
    okButton_->setEnabled(bodyEdit_->toPlainText().trimmed().isEmpty() || fault.isEmpty());
}

void FunctionEditorDialog::SaveEditedFunction() {
    const auto lines = [](const QPlainTextEdit* memo) {
        return memo->toPlainText().isEmpty() ? QStringList() : memo->toPlainText().split(u'\n');
    };
    switch (SaveFunction(*functions_, mode_, nameEdit_->text(), lines(bodyEdit_), lines(angleEdit_),
                         lines(descriptionEdit_))) {
        case SaveFunctionResult::Added:
        case SaveFunctionResult::Replaced:
            accept();
            return;
        case SaveFunctionResult::EmptyFields:
            MessagesOr(messages_).Show(MessageIcon::Warning, "Внимание",
                                       "Поля имени и тела функции должны быть заполнены.");
            return;
        case SaveFunctionResult::NameTaken:
            MessagesOr(messages_).Show(MessageIcon::Warning, "Внимание",
                                       "Функция с таким именем уже есть. Задайте другое имя.");
            nameEdit_->setFocus();
            return;
        case SaveFunctionResult::NotFound:
            MessagesOr(messages_).Show(MessageIcon::Error, "Ошибка", "Функция с таким именем нет.");
            return;
    }
}

}  // namespace faultscope
