#include "gui/dialogs/formula_channel_name_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "gui/dialogs/name_entry.h"

namespace faultscope {

FormulaChannelNameDialog::FormulaChannelNameDialog(QWidget* owner)
    : QDialog(owner, kNameEntryFlags),
      nameEdit_(new QLineEdit(this)),
      okButton_(new QPushButton("Да", this)),
      cancelButton_(new QPushButton("Отмена", this)) {
    setObjectName("frmCustomSeriesName");
    setWindowTitle("Новый график");
    LayOutNameEntry(*this, "Имя графика:", nameEdit_, okButton_, cancelButton_);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(252, 82);
}

}  // namespace faultscope
