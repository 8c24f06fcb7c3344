#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "gui/app/main_window_commands.h"
#include "gui/app/record_window.h"
#include "gui/app/window_fit.h"
#include "gui/document/record_document.h"
#include "gui/views/analog_strip_list.h"
#include "gui/views/label_color_pool.h"
#include "gui/widgets/error_boxes.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

constexpr int kSnapDistance = 30;
// The folder of the record opened last, where the open dialog starts.
constexpr char kLastFolderKey[] = "LastFolder";

}  // namespace

MainWindow::MainWindow(IniStore* settings, MessageSink* messages, const ColorTable* labelColors,
                       QWidget* parent)
    : QMainWindow(parent),
      store_(settings, "%FORM_NAME%", "frmMain"),
      settings_(settings),
      messages_(messages),
      labelColors_(std::make_shared<LabelColorPool>(labelColors)) {
    setObjectName("frmMain");
    QString caption = "Faultscope";
    if (!QCoreApplication::applicationVersion().isEmpty()) {
        caption += " v_" + QCoreApplication::applicationVersion();
    }
    setWindowTitle(caption);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    setMinimumSize(480, 320);
    setAcceptDrops(true);
    const std::vector<MainWindowCommand> commands = Commands();
    CreateActions(commands);
    CreateMenus(commands);
    CreateToolBar(commands);
    gapLabel_ = new QLabel(statusBar());
    gapLabel_->setObjectName("lblGaps");
    // A long word is cut by the status bar rather than widening the window.
    gapLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    gapLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gapLabel_->hide();
    statusBar()->addPermanentWidget(gapLabel_, 1);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateGapLabel);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateBackAction);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
        // None is active while one of the tool windows has the focus: nothing changes then.
        if (activated != nullptr) {
            ShowActiveToolWindows();
        }
    });
    resize(1234, 531 + menuBar()->sizeHint().height() + 30);
    RestoreState();
}

MainWindow::~MainWindow() {
    // The area and the record windows die after this body; their signals (a window destroyed,
    // another one activated) must not reach a main window that is half destroyed.
    // A window whose frame has already closed is no longer listed but lives until its deferred
    // deletion: every record window is cut off, listed or not.
    mdiArea_->disconnect(this);
    for (RecordWindow* window : findChildren<RecordWindow*>()) {
        window->disconnect(this);
        window->Document()->disconnect(this);
    }
    // The frames say when they are hidden with the area.
    for (QMdiSubWindow* frame : findChildren<QMdiSubWindow*>()) {
        frame->disconnect(this);
    }
}

QAction* MainWindow::Action(const QString& name) const {
    return findChild<QAction*>(name);
}

void MainWindow::RestoreState() {
    const WindowPlacement placement = store_.RestorePlacement({geometry(), WindowState::Normal});
    setGeometry(placement.rect);
    FitToScreen();
    if (placement.state == WindowState::Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    const int index =
        store_.ReadInteger(FormStateStore::PropertyKey(kEncodingChoiceName, "ItemIndex"), 0);
    encodingChoice_->setCurrentIndex(index == 1 ? 1 : 0);
    Action(kCommonScaleCommand)
        ->setChecked(
            store_.ReadBool(FormStateStore::PropertyKey(kCommonScaleCommand, "Checked"), true));
}

void MainWindow::FitToScreen() {
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen == nullptr) {
        return;
    }
    // Before the first show the frame is not known; a title bar and thin borders are assumed.
    QMargins frame(4, 30, 4, 4);
    if (isVisible() && frameGeometry() != geometry()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    setGeometry(FitIntoArea(geometry(), screen->availableGeometry(), frame));
}

void MainWindow::ApplyCommonScale(RecordWindow& window) {
    RecordDocument* doc = window.Document();
    if (doc != nullptr && doc->Loaded()) {
        doc->AnalogStrips()->SetCommonScale(Action(kCommonScaleCommand)->isChecked());
    }
}

void MainWindow::StoreState() {
    const bool maximized = isMaximized();
    store_.StorePlacement({maximized ? normalGeometry() : geometry(),
                           maximized ? WindowState::Maximized : WindowState::Normal});
    const bool typed = encodingChoice_->currentText() !=
                       encodingChoice_->itemText(encodingChoice_->currentIndex());
    store_.WriteInteger(FormStateStore::PropertyKey(kEncodingChoiceName, "ItemIndex"),
                        typed ? -1 : encodingChoice_->currentIndex());
}

void MainWindow::OpenFromDialog() {
    const QString path = chooser_ ? chooser_() : ChooseRecordFile();
    if (!path.isEmpty()) {
        store_.WriteString(kLastFolderKey, QFileInfo(path).absolutePath());
        OpenRecord(path);
    }
}

QString MainWindow::ChooseRecordFile() {
    QFileDialog dialog(this, "Открыть осцилограмму", store_.ReadString(kLastFolderKey));
    dialog.setObjectName("dlgOpen");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Осциллограммы (*.cfg *.dat *.CFG *.DAT)", "Все файлы (*)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void MainWindow::OpenRecord(const QString& path) {
    auto* window = new RecordWindow(settings_, messages_, labelColors_);
    window->SetTraceFolder(traceFolder_);
    connect(window, &RecordWindow::loadWarning, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(window, &RecordWindow::loaded, this, [this, window] {
        ApplyCommonScale(*window);
        UpdateGapLabel();
    });
    connect(window->Document(), &RecordDocument::timeHistoryChanged, this,
            &MainWindow::UpdateBackAction);
    QMdiSubWindow* frame = mdiArea_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &MainWindow::ShowActiveToolWindows);
    connect(window, &QObject::destroyed, this, [this] {
        if (closePending_) {
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });
    // Without a remembered placement a record window fills the area.
    const QRect area(QPoint(0, 0), mdiArea_->viewport()->size());
    frame->setGeometry(area);
    window->RestorePlacement();
    if (!frame->isMaximized()) {
        PlaceNewFrame(*frame, area);
    }
    window->show();
    mdiArea_->setActiveSubWindow(frame);
    // Typed text that names no item selects none: the encoding is then unknown.
    const int index =
        encodingChoice_->currentText() == encodingChoice_->itemText(encodingChoice_->currentIndex())
            ? encodingChoice_->currentIndex()
            : -1;
    if (index != 0 && index != 1) {
        MessagesOr(messages_).Show(MessageIcon::Error, QCoreApplication::applicationName(),
                                   "Неизвесная кодировка");
        return;
    }
    window->LoadRecordFile(path, index == 0 ? TextEncoding::Windows : TextEncoding::Cp866);
}

void MainWindow::PlaceNewFrame(QMdiSubWindow& frame, const QRect& area) {
    QList<QPoint> taken;
    for (const QMdiSubWindow* other : mdiArea_->subWindowList()) {
        if (other != &frame) {
            taken.push_back(other->geometry().topLeft());
        }
    }
    frame.setGeometry(CascadeRect(frame.geometry().intersected(area).isEmpty()
                                      ? area
                                      : FitIntoArea(frame.geometry(), area, {}),
                                  area, taken, TitleBarHeight(frame)));
}

void MainWindow::CascadeFrames() {
    // The toolkit's own cascade shrinks many windows to slivers; these keep a usable size.
    QList<QMdiSubWindow*> frames = mdiArea_->subWindowList();
    const QRect area(QPoint(0, 0), mdiArea_->viewport()->size());
    const int step = frames.isEmpty() ? 16 : TitleBarHeight(*frames.front());
    const QList<QRect> rects = CascadeRects(static_cast<int>(frames.size()), area, step);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (frames[i]->isMinimized() || frames[i]->isMaximized()) {
            frames[i]->showNormal();
        }
        frames[i]->setGeometry(rects[i]);
        frames[i]->raise();
    }
}

RecordWindow* MainWindow::ActiveRecordWindow() const {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (active == nullptr && !mdiArea_->subWindowList().isEmpty()) {
        active = mdiArea_->currentSubWindow();
    }
    return active != nullptr ? qobject_cast<RecordWindow*>(active->widget()) : nullptr;
}

void MainWindow::WithRecord(const std::function<void(RecordWindow&)>& command) {
    RecordWindow* window = ActiveRecordWindow();
    // A window still loading, or left empty by a failed start, has no views to act on; one
    // that analyses its harmonics waits for that to end.
    if (window == nullptr || window->Document() == nullptr || !window->Document()->Loaded() ||
        window->Document()->Filling()) {
        return;
    }
    // A command that needs more of the record than the load did (the harmonic analysis of a
    // record whose times go back) fails with the user's message, never out of the event loop.
    RunShowingErrors(MessagesOr(messages_), [&command, window] { command(*window); },
                     {.failures = Failures::AnyWithMemory});
}

void MainWindow::ShowActiveToolWindows() {
    // A record's diagrams and zone dialogs show only while it is the current, unminimised one:
    // they never cover another record.
    const QMdiSubWindow* active = mdiArea_->currentSubWindow();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (auto* window = qobject_cast<RecordWindow*>(frame->widget())) {
            window->ShowToolWindows(frame == active && !frame->isMinimized());
        }
    }
}

void MainWindow::UpdateGapLabel() {
    const RecordWindow* window = ActiveRecordWindow();
    const QString text = window != nullptr ? window->GapSummary() : QString();
    gapLabel_->setText(text);
    gapLabel_->setToolTip(text);
    gapLabel_->setVisible(!text.isEmpty());
}

void MainWindow::UpdateBackAction() {
    const RecordWindow* window = ActiveRecordWindow();
    Action(kBackCommand)
        ->setEnabled(window != nullptr && window->Document() != nullptr &&
                     window->Document()->CanXZoomBack());
}

void MainWindow::FillWindowList() {
    for (QAction* action : windowListActions_) {
        windowMenu_->removeAction(action);
        action->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* frame = windows[i];
        QAction* action =
            windowMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(frame->windowTitle()));
        action->setCheckable(true);
        action->setChecked(frame == mdiArea_->activeSubWindow());
        connect(action, &QAction::triggered, this,
                [this, frame] { mdiArea_->setActiveSubWindow(frame); });
        windowListActions_.push_back(action);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    mdiArea_->closeAllSubWindows();
    if (!mdiArea_->subWindowList().isEmpty()) {
        // A record is still loading: it stops at its next pause, then the window closes.
        closePending_ = true;
        event->ignore();
        return;
    }
    StoreState();
    event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    const QScreen* screen = this->screen();
    if (screen == nullptr || isMaximized()) {
        return;
    }
    // Snap to the edges of the screen's free area when moved close to them.
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint to = frame.topLeft();
    if (std::abs(frame.left() - area.left()) <= kSnapDistance) {
        to.setX(area.left());
    } else if (std::abs(frame.right() - area.right()) <= kSnapDistance) {
        to.setX(area.right() - frame.width() + 1);
    }
    if (std::abs(frame.top() - area.top()) <= kSnapDistance) {
        to.setY(area.top());
    } else if (std::abs(frame.bottom() - area.bottom()) <= kSnapDistance) {
        to.setY(area.bottom() - frame.height() + 1);
    }
    if (to != frame.topLeft()) {
        move(to);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            OpenRecord(url.toLocalFile());
        }
    }
}

}  // namespace faultscope
