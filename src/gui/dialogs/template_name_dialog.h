#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace faultscope {

class MessageSink;
// "Новый шаблон": asks for the name of a new visibility template. "Добавить" closes it with OK
// only when the name can name a template; otherwise the user is told why and it stays open.
// Formerly TfrmTemplateNew.
class TemplateNameDialog : public QDialog {
    Q_OBJECT

  public:
    // Its warnings go to `messages` (boxes over the active window when null).
    explicit TemplateNameDialog(QWidget* owner = nullptr, MessageSink* messages = nullptr);

    [[nodiscard]] QLineEdit* NameEdit() const noexcept { return nameEdit_; }

  private:
    void CheckName();

    QLineEdit* nameEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    MessageSink* messages_ = nullptr;
};

}  // namespace faultscope
