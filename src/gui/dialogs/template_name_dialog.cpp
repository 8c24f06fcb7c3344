#include "gui/dialogs/template_name_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/viewtemplate/template_store.h"
#include "gui/dialogs/name_entry.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {

TemplateNameDialog::TemplateNameDialog(QWidget* owner, MessageSink* messages)
    : QDialog(owner, kNameEntryFlags),
      nameEdit_(new QLineEdit(this)),
      okButton_(new QPushButton("Добавить", this)),
      cancelButton_(new QPushButton("Отмена", this)) {
    messages_ = messages;
    setObjectName("frmTemplateNew");
    setWindowTitle("Новый шаблон");
    LayOutNameEntry(*this, "Имя шаблона:", nameEdit_, okButton_, cancelButton_);
    connect(okButton_, &QPushButton::clicked, this, &TemplateNameDialog::CheckName);
    setFixedSize(229, 85);
}

void TemplateNameDialog::CheckName() {
    const QString error = TemplateNameError(nameEdit_->text());
    if (!error.isEmpty()) {
        MessagesOr(messages_).Show(MessageIcon::Warning, "Внимание", error);
        nameEdit_->setFocus();
        return;
    }
    accept();
}

}  // namespace faultscope
