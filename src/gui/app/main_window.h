#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/color_table.h"
#include "core/settings/form_state_store.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QToolBar;

namespace faultscope {

class IniStore;
class LabelColorPool;
class MessageSink;
class RecordWindow;
struct MainWindowCommand;
enum class CommandMenu;
enum class ToolBarSection;

// The main window: menus, the tool bar with the encoding choice, and the record windows inside
// it. Every command but opening acts on the active record window and does nothing without one.
// Formerly TfrmMain.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `settings` may be null: nothing is then remembered. Every message of this window and its
    // record windows goes to `messages` (boxes over the active window when null), which must
    // outlive the window; time labels take their colours from `labelColors` (the default table
    // when null), which must outlive the window too.
    explicit MainWindow(IniStore* settings, MessageSink* messages = nullptr,
                        const ColorTable* labelColors = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a record in a new record window with the chosen encoding, as "Открыть" does after its
    // dialog (also for files given on the command line or dropped onto the window).
    void OpenRecord(const QString& path);

    // Where record windows write the trace files of traced channels; none while empty.
    void SetTraceFolder(const QString& folder) { traceFolder_ = folder; }

    // The record window that commands act on, or null.
    [[nodiscard]] RecordWindow* ActiveRecordWindow() const;

    // Replaces the file dialog of "Открыть" (tests); returns an empty path to cancel.
    void SetFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

    // A command by its name (acOpen, actXZoomIn, actACht1…).
    [[nodiscard]] QAction* Action(const QString& name) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ShowActiveToolWindows();
    // "Каскадом": every record window the same usable size, one title bar apart.
    void CascadeFrames();
    // Every command of the menus and the tool bar, one row each (main_window_commands.cpp): a
    // new command is a row there and, when it acts on more than the active record, a handler.
    std::vector<MainWindowCommand> Commands();
    void CreateActions(const std::vector<MainWindowCommand>& commands);
    void CreateMenus(const std::vector<MainWindowCommand>& commands);
    void AddToMenu(QMenu& menu, CommandMenu place,
                   const std::vector<MainWindowCommand>& commands) const;
    void CreateToolBar(const std::vector<MainWindowCommand>& commands);
    void AddToToolBar(QToolBar& bar, ToolBarSection section,
                      const std::vector<MainWindowCommand>& commands) const;
    QWidget* MakeEncodingChoice(QToolBar& bar);
    // "Общий масштаб по Y": remembered, and applied to every record window.
    void SetCommonScale(bool common);
    void ToggleAnalogPanel(QAction& command, bool checked);
    void ToggleDiscretePanel(QAction& command, bool checked);
    void ShowHarmonic(int harmonic, QAction& command, bool shown);
    // Checks the harmonic commands whose curves the active record shows, as their menu opens.
    void CheckShownHarmonics();
    void RestoreState();
    void StoreState();
    void OpenFromDialog();
    // Runs the open dialog in the last folder used; an empty path when cancelled.
    QString ChooseRecordFile();
    void FillWindowList();
    // Shows the active record's word about samples outside their ranges.
    void UpdateGapLabel();
    // "Назад" serves while the active record has a time range to return to.
    void UpdateBackAction();
    // Gives the record window's strips one value range, or one per unit, as the command says.
    void ApplyCommonScale(RecordWindow& window);
    // Keeps the window, title bar included, on the free area of its screen.
    void FitToScreen();
    // Puts a new record window's frame inside the area, off the corners of the others.
    void PlaceNewFrame(QMdiSubWindow& frame, const QRect& area);
    // Runs `command` on the active record window's document when it is loaded.
    void WithRecord(const std::function<void(RecordWindow&)>& command);

    FormStateStore store_;
    IniStore* settings_;
    MessageSink* messages_;
    std::shared_ptr<LabelColorPool> labelColors_;
    QMdiArea* mdiArea_ = nullptr;
    QComboBox* encodingChoice_ = nullptr;
    QMenu* harmonicMenu_ = nullptr;
    QMenu* phasorPanelMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QLabel* gapLabel_ = nullptr;
    QList<QAction*> windowListActions_;
    std::function<QString()> chooser_;
    QString traceFolder_;
    bool closePending_ = false;
};

}  // namespace faultscope
