#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace faultscope {

// "Новый график": asks for the name of a new formula channel.
// Formerly TfrmCustomSeriesName.
class FormulaChannelNameDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FormulaChannelNameDialog(QWidget* owner = nullptr);

    [[nodiscard]] QLineEdit* NameEdit() const noexcept { return nameEdit_; }

  private:
    QLineEdit* nameEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace faultscope
