#pragma once

#include <QString>
#include <functional>

#include "core/record/text_encoding.h"
#include "core/session/record_cut.h"

class QWidget;

namespace faultscope {

class MessageSink;
class RecordDocument;
class SaveFragmentDialog;

// "Сохранить фрагмент…" of one record: the shown time range or a label's interval as a new
// COMTRADE pair (optionally with the formula channels) or as CSV of the shown channels. A
// failure is shown in a box titled "Ошибка", and nothing is half written.
class FragmentSaver {
  public:
    // Gets the dialog to set up and returns whether it was accepted.
    using Choice = std::function<bool(SaveFragmentDialog&)>;
    // Gets the offered file name and returns the chosen one; empty cancels.
    using FileChoice = std::function<QString(const QString& offered)>;

    // Both must outlive the saver; `messages` may be null (boxes over the active window).
    FragmentSaver(const RecordDocument& document, MessageSink* messages) noexcept
        : document_(document), messages_(messages) {}

    // Replaces the dialogs (tests).
    void SetChoosers(Choice choose, FileChoice file) {
        choose_ = std::move(choose);
        file_ = std::move(file);
    }
    // Asks for the interval, the format and the file over `parent`, then writes the fragment
    // in `encoding`. The record must be loaded.
    void Save(QWidget* parent, TextEncoding encoding) const;

  private:
    [[nodiscard]] bool Choose(SaveFragmentDialog& dialog) const;
    [[nodiscard]] QString ChooseFile(QWidget* parent, const QString& offered, bool csv) const;
    void Write(SampleRange range, const QString& file, TextEncoding encoding,
               bool formulaChannels) const;
    void WriteCsv(SampleRange range, const QString& file) const;

    const RecordDocument& document_;
    MessageSink* messages_;
    Choice choose_;
    FileChoice file_;
};

}  // namespace faultscope
