#include "gui/dialogs/name_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace faultscope {

void LayOutNameEntry(QDialog& dialog, const QString& caption, QLineEdit* field,
                     QPushButton* okButton, QPushButton* cancelButton) {
    field->setObjectName("edt");
    okButton->setObjectName("btnOk");
    cancelButton->setObjectName("btnCancel");
    okButton->setDefault(true);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, &dialog);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field, 1);
    layout->addLayout(row);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(okButton);
    bar->addWidget(cancelButton);
    layout->addLayout(bar);
}

}  // namespace faultscope
