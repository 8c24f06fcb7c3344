#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

#include "core/formula/formula_library.h"
#include "core/formula/formula_program.h"
#include "core/settings/form_state_store.h"
#include "core/viewtemplate/saved_functions.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace faultscope {

class MessageSink;
class FormulaChannelHost;
class IniStore;
class AnalogStrip;
class AnalogStripList;
class ViewTemplate;

// "Создать график": builds a formula channel of the open record from up to five of its analog
// channels (S1…S5) and one of the saved functions, then records it in the record's template.
// The saved functions are read from the settings file when the dialog is made and written back
// when it goes.
// Formerly TfrmCustomSeries.
class FormulaChannelDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr char kSection[] = "frmCustomSeries";
    static constexpr int kSlots = 5;

    // `analogStrips` gives the source channels, `host` makes the new channel; `settings` may be
    // null (nothing is then remembered).
    FormulaChannelDialog(QWidget* owner, AnalogStripList* analogStrips, FormulaChannelHost* host,
                         IniStore* settings, MessageSink* messages = nullptr);
    ~FormulaChannelDialog() override;

    void SetTemplate(ViewTemplate* viewTemplate) noexcept { template_ = viewTemplate; }
    [[nodiscard]] ViewTemplate* Template() const noexcept { return template_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildLeft(QWidget* choicePanel);
    void BuildRight(QWidget* formulaPanel);
    void FormStatesAfterRestorePlacement();
    void SourceChosen(int slot);
    void FunctionChosen();
    void LoadFunctions();
    void NewFunction();
    void EditFunction();
    void DeleteFunction();
    void AddChannel();
    void CreateChannel(const QString& name);
    void ShowFault();
    void FormDestroy();

    std::array<QComboBox*, kSlots> sourceBoxes_{};
    QComboBox* functionBox_ = nullptr;
    QPlainTextEdit* bodyEdit_ = nullptr;
    QPlainTextEdit* angleEdit_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QLineEdit* unitEdit_ = nullptr;
    bool unitTyped_ = false;  // the unit no longer follows the first source
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* newFunctionButton_ = nullptr;
    QPushButton* editFunctionButton_ = nullptr;
    QPushButton* deleteFunctionButton_ = nullptr;

    FormulaProgram program_;
    FormStateStore formStates_;
    IniStore* settings_;
    QStringList functions_;
    bool listRead_ = false;
    bool restored_ = false;
    FormulaChannelHost* formulaHost_;
    std::vector<FormulaSlot> formulaSlots_;
    std::vector<AnalogStrip*> slotStrips_;
    AnalogStripList* analogStrips_;
    ViewTemplate* template_ = nullptr;
    MessageSink* messages_ = nullptr;
};

}  // namespace faultscope
