#pragma once

#include <QDialog>
#include <QStringList>

#include "core/viewtemplate/saved_functions.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace faultscope {

class MessageSink;
// "Создать функцию": makes or edits one entry of the saved-function list, with the reference
// text of the formula language on its right. The list belongs to the caller and changes when
// the dialog ends with OK.
// Formerly TfrmNewFunction.
class FunctionEditorDialog : public QDialog {
    Q_OBJECT

  public:
    // Its warnings go to `messages` (boxes over the active window when null).
    FunctionEditorDialog(QWidget* owner, QStringList* list, MessageSink* messages = nullptr);

    void SetMode(FunctionEditMode mode);

    // The fields the formula dialog fills before it opens the editor on a saved function.
    [[nodiscard]] QLineEdit* NameEdit() const noexcept { return nameEdit_; }
    [[nodiscard]] QPlainTextEdit* BodyEdit() const noexcept { return bodyEdit_; }
    [[nodiscard]] QPlainTextEdit* AngleEdit() const noexcept { return angleEdit_; }
    [[nodiscard]] QPlainTextEdit* DescriptionEdit() const noexcept { return descriptionEdit_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildLeft();
    void BuildRight();
    QPlainTextEdit* Memo(const char* name);
    void FormulaChanged();
    void SaveEditedFunction();

    QStringList* functions_;
    FunctionEditMode mode_ = FunctionEditMode::iNew;
    QWidget* formulaPanel_ = nullptr;
    QWidget* helpPanel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPlainTextEdit* bodyEdit_ = nullptr;
    QPlainTextEdit* angleEdit_ = nullptr;
    QPlainTextEdit* descriptionEdit_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QLabel* helpLabel_ = nullptr;
    QScrollArea* helpScroll_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    MessageSink* messages_ = nullptr;
};

// A caption bar of the formula dialogs: cream, with a thin frame.
QLabel* CaptionBar(const QString& text, const char* name, QWidget* parent);

// The "Создать" / "Отмена" row at the foot of the formula dialogs, pressed to the right; the
// buttons are handed back through `ok` and `cancel`.
QWidget* CreateCancelBar(QWidget* parent, int topMargin, QPushButton*& ok, QPushButton*& cancel);

}  // namespace faultscope
