// The main window's command table and how it becomes the actions, the menus and the tool bar.
#include "gui/app/main_window_commands.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "core/record/harmonic_orders.h"
#include "gui/app/main_window.h"
#include "gui/app/record_window.h"
#include "gui/document/record_document.h"

namespace faultscope {
namespace {

struct MenuBarEntry {
    CommandMenu menu;
    const char* title;
    const char* name;
};

constexpr MenuBarEntry kMenuBar[] = {
    {CommandMenu::File, "Файл", ""},
    {CommandMenu::View, "Вид", ""},
    {CommandMenu::Zoom, "Масштаб", ""},
    {CommandMenu::Tools, "Инструменты", "mnTools"},
};

struct ToolBarEntry {
    ToolBarSection section;
    // Shown after the separator that opens the section; none for the first.
    const char* label;
};

constexpr ToolBarEntry kToolBar[] = {
    {ToolBarSection::File, nullptr},
    {ToolBarSection::View, "  Вид: "},
    {ToolBarSection::Tools, "  Инструменты: "},
    {ToolBarSection::XZoom, "  Масштаб Х:"},
    {ToolBarSection::YZoom, "  Масштаб Y:"},
};

QString HarmonicCommandName(int harmonic) {
    return "actACht" + QString::number(harmonic);
}

// Keeps a widget from showing a tool tip.
class ToolTipBlocker : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::vector<MainWindowCommand> MainWindow::Commands() {
    std::vector<MainWindowCommand> commands = {
        {.name = "acOpen",
         .caption = "Открыть",
         .hint = "Открыть новую осцилограмму",
         .shortcut = "Ctrl+O",
         .icon = CommandIcon::Open,
         .menu = CommandMenu::File,
         .toolBar = ToolBarSection::File,
         .onTrigger = [this](QAction&, bool) { OpenFromDialog(); }},
        {.name = "actPrint",
         .caption = "Печать",
         .hint = "Печать",
         .shortcut = "Ctrl+P",
         .icon = CommandIcon::Print,
         .menu = CommandMenu::File,
         .toolBar = ToolBarSection::Tools,
         .toolBarOrder = 4,
         .onRecord = [](RecordWindow& w) { w.Print(); }},
        {.name = "actExportPdf",
         .caption = "Экспорт в PDF…",
         .hint = "Сохранить страницы осцилограммы в PDF",
         .menu = CommandMenu::File,
         .onRecord = [](RecordWindow& w) { w.ExportPdf(); }},
        {.name = "actSaveFragment",
         .caption = "Сохранить фрагмент…",
         .hint = "Сохранить видимый интервал или интервал метки как новую осциллограмму",
         .menu = CommandMenu::File,
         .onRecord = [](RecordWindow& w) { w.SaveFragment(); }},
        {.name = "actCopyPicture",
         .caption = "Копировать как рисунок",
         .hint = "Копировать осцилограмму в буфер обмена",
         .menu = CommandMenu::File,
         .onRecord = [](RecordWindow& w) { w.CopyPicture(); }},
        // Spelled out as a working command: an exit entry that does nothing only puzzles users.
        {.name = "actExit",
         .caption = "Выход",
         .menu = CommandMenu::File,
         .menuGroup = 1,
         .onTrigger = [this](QAction&, bool) { close(); }},

        {.name = "actAChanelView",
         .caption = "Аналоговые",
         .hint = "Видимость аналоговых каналов",
         .shortcut = "Ctrl+Alt+A",
         .icon = CommandIcon::AnalogView,
         .menu = CommandMenu::View,
         .toolBar = ToolBarSection::View,
         .dropDown = CommandMenu::Harmonics,
         .checkable = true,
         .checked = true,
         .onTrigger = [this](QAction& a, bool checked) { ToggleAnalogPanel(a, checked); }},
        {.name = "actDChanelView",
         .caption = "Дискретные",
         .hint = "Видимость дискретных каналов",
         .shortcut = "Ctrl+Alt+D",
         .icon = CommandIcon::DiscreteView,
         .menu = CommandMenu::View,
         .toolBar = ToolBarSection::View,
         .toolBarOrder = 1,
         .checkable = true,
         .checked = true,
         .onTrigger = [this](QAction& d, bool checked) { ToggleDiscretePanel(d, checked); }},
        // This button alone shows no tool tip.
        {.name = "actChanelView",
         .caption = "Видимость каналов",
         .hint = "Настройка видимости и высоты каналов",
         .shortcut = "Ctrl+Alt+V",
         .icon = CommandIcon::ChannelView,
         .menu = CommandMenu::View,
         .menuGroup = 1,
         .toolBar = ToolBarSection::View,
         .toolBarOrder = 2,
         .buttonToolTip = false,
         .onRecord = [](RecordWindow& w) { w.ChannelView(); }},
        {.name = "actDChangedOnly",
         .caption = "Только сработавшие",
         .hint = "Показать только дискретные каналы, менявшие состояние",
         .menu = CommandMenu::View,
         .menuGroup = 1,
         .onRecord = [](RecordWindow& w) { w.ShowChangedOnly(); }},
        {.name = "actCascade",
         .caption = "Каскадом",
         .hint = "Расположить окна каскадом",
         .menu = CommandMenu::View,
         .menuGroup = 2,
         .onTrigger = [this](QAction&, bool) { CascadeFrames(); }},
        {.name = "actTile",
         .caption = "Мозаикой",
         .hint = "Расположить окна мозаикой",
         .menu = CommandMenu::View,
         .menuGroup = 2,
         .onTrigger = [this](QAction&, bool) { mdiArea_->tileSubWindows(); }},

        {.name = "actYZoomReset",
         .caption = "Сбросить маштаб по Y",
         .hint = "Сбросить маштаб по оси Y",
         .shortcut = "Ctrl+Alt+R",
         .icon = CommandIcon::ZoomReset,
         .menu = CommandMenu::Zoom,
         .toolBar = ToolBarSection::YZoom,
         .toolBarOrder = 2,
         .onRecord = [](RecordWindow& w) { w.Document()->YZoomReset(); }},
        {.name = "actYZoomIn",
         .caption = "Увеличить по Y",
         .hint = "Увеличить маштаб по оси Y",
         .shortcut = "Ctrl+Alt+I",
         .icon = CommandIcon::ZoomIn,
         .menu = CommandMenu::Zoom,
         .toolBar = ToolBarSection::YZoom,
         .onRecord = [](RecordWindow& w) { w.Document()->YZoomIn(); }},
        {.name = "actYZoomOut",
         .caption = "Уменьшить по Y",
         .hint = "Уменьшить маштаб по оси Y",
         .shortcut = "Ctrl+Alt+O",
         .icon = CommandIcon::ZoomOut,
         .menu = CommandMenu::Zoom,
         .toolBar = ToolBarSection::YZoom,
         .toolBarOrder = 1,
         .onRecord = [](RecordWindow& w) { w.Document()->YZoomOut(); }},
        {.name = kCommonScaleCommand,
         .caption = "Общий масштаб по Y",
         .hint = "Один масштаб по оси Y для каналов всех единиц",
         .menu = CommandMenu::Zoom,
         .checkable = true,
         .checked = true,
         .onToggle = [this](bool checked) { SetCommonScale(checked); }},
        {.name = "actXZoomIn",
         .caption = "Увеличить по X",
         .hint = "Увеличить по оси X",
         .icon = CommandIcon::ZoomIn,
         .menu = CommandMenu::Zoom,
         .menuGroup = 1,
         .toolBar = ToolBarSection::XZoom,
         .onRecord = [](RecordWindow& w) { w.Document()->XZoomIn(); }},
        {.name = "actXZoomOut",
         .caption = "Уменьшить по X",
         .hint = "Уменьшить по оси X",
         .icon = CommandIcon::ZoomOut,
         .menu = CommandMenu::Zoom,
         .menuGroup = 1,
         .toolBar = ToolBarSection::XZoom,
         .toolBarOrder = 1,
         .onRecord = [](RecordWindow& w) { w.Document()->XZoomOut(); }},
        {.name = "actXZoomReset",
         .caption = "Сбросить маштаб по X",
         .hint = "Сбросить маштаб по оси X",
         .icon = CommandIcon::ZoomReset,
         .menu = CommandMenu::Zoom,
         .menuGroup = 1,
         .toolBar = ToolBarSection::XZoom,
         .toolBarOrder = 2,
         .onRecord = [](RecordWindow& w) { w.Document()->XZoomReset(); }},
        // Serves only while the active record has a time range to return to.
        {.name = kBackCommand,
         .caption = "Назад",
         .shortcut = "Backspace",
         .icon = CommandIcon::Back,
         .menu = CommandMenu::Zoom,
         .menuGroup = 1,
         .toolBar = ToolBarSection::XZoom,
         .toolBarOrder = 3,
         .enabled = false,
         .onRecord = [](RecordWindow& w) { w.Document()->XZoomBack(); }},

        // Ctrl+Alt+R belongs to actYZoomReset alone: a key bound twice would do nothing.
        {.name = "actRoundOscil",
         .caption = "Круговая диаграмма",
         .hint = "Добавить круговую диаграмму",
         .icon = CommandIcon::PhasorDiagramPanel,
         .menu = CommandMenu::Tools,
         .toolBar = ToolBarSection::Tools,
         .dropDown = CommandMenu::PhasorPanel,
         .onRecord = [](RecordWindow& w) { w.AddPhasorDiagram(true); }},
        {.name = "actAddCustomSeries",
         .caption = "Создать график",
         .hint = "Создать новый график",
         .shortcut = "Ctrl+Alt+G",
         .icon = CommandIcon::CustomSeries,
         .menu = CommandMenu::Tools,
         .toolBar = ToolBarSection::Tools,
         .toolBarOrder = 1,
         .onRecord = [](RecordWindow& w) { w.AddFormulaChannel(); }},
        {.name = "actAddTimeLabel",
         .caption = "Временная метка",
         .hint = "Добавить временную метку",
         .icon = CommandIcon::TimeLabel,
         .menu = CommandMenu::Tools,
         .toolBar = ToolBarSection::Tools,
         .toolBarOrder = 2,
         .onRecord = [](RecordWindow& w) { w.AddTimeLabel(); }},
        {.name = "actEvents",
         .caption = "События",
         .hint = "Список срабатываний дискретных каналов",
         .icon = CommandIcon::Events,
         .menu = CommandMenu::Tools,
         .toolBar = ToolBarSection::Tools,
         .toolBarOrder = 3,
         .onRecord = [](RecordWindow& w) { w.ShowEvents(); }},
        {.name = "actSequence",
         .caption = "Симметричные составляющие",
         .hint = "Графики прямой, обратной и нулевой последовательностей",
         .menu = CommandMenu::Tools,
         .menuGroup = 1,
         .onRecord = [](RecordWindow& w) { w.AddSequenceComponents(); }},
        {.name = "actImpedance",
         .caption = "Годограф сопротивления",
         .hint = "Сопротивление петли на плоскости R-X",
         .menu = CommandMenu::Tools,
         .menuGroup = 1,
         .onRecord = [](RecordWindow& w) { w.ShowImpedance(); }},
        {.name = "actFaultLocation",
         .caption = "Место повреждения",
         .hint = "Вид повреждения и расстояние до него",
         .menu = CommandMenu::Tools,
         .menuGroup = 1,
         .onRecord = [](RecordWindow& w) { w.ShowFaultLocation(); }},

        {.name = "actRoundOscilCurentValue",
         .caption = "Мгновенные значения",
         .menu = CommandMenu::PhasorPanel,
         .onRecord = [](RecordWindow& w) { w.AddPhasorDiagram(false); }},
    };
    // One curve command per analysed harmonic, named by its order.
    for (const int harmonic : kHarmonicOrders) {
        const QString number = QString::number(harmonic);
        commands.push_back({.name = HarmonicCommandName(harmonic),
                            .caption = "Действующие значение " + number + "-й гармоники",
                            .menu = CommandMenu::Harmonics,
                            .checkable = true,
                            .onTrigger = [this, harmonic](QAction& a, bool on) {
                                ShowHarmonic(harmonic, a, on);
                            }});
    }
    return commands;
}

void MainWindow::CreateActions(const std::vector<MainWindowCommand>& commands) {
    for (const MainWindowCommand& command : commands) {
        auto* action = new QAction(command.caption, this);
        action->setObjectName(command.name);
        action->setToolTip(command.hint.isEmpty() ? command.caption : command.hint);
        action->setStatusTip(command.hint);
        action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        if (command.icon.has_value()) {
            action->setIcon(MakeIcon(*command.icon));
        }
        action->setCheckable(command.checkable);
        action->setChecked(command.checked);
        action->setEnabled(command.enabled);
        // Connected after the check mark is set: a toggle handler hears only later changes.
        if (command.onRecord != nullptr) {
            connect(action, &QAction::triggered, this,
                    [this, run = command.onRecord] { WithRecord(run); });
        } else if (command.onTrigger) {
            connect(action, &QAction::triggered, this,
                    [action, run = command.onTrigger](bool checked) { run(*action, checked); });
        } else if (command.onToggle) {
            connect(action, &QAction::toggled, this, command.onToggle);
        }
    }
}

void MainWindow::CreateMenus(const std::vector<MainWindowCommand>& commands) {
    for (const MenuBarEntry& entry : kMenuBar) {
        QMenu* menu = menuBar()->addMenu(entry.title);
        menu->setObjectName(entry.name);
        AddToMenu(*menu, entry.menu, commands);
        if (entry.menu == CommandMenu::View) {
            windowMenu_ = menu;
        }
    }
    // The record windows are listed below the view commands, afresh each time the menu opens.
    windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::FillWindowList);

    phasorPanelMenu_ = new QMenu(this);
    phasorPanelMenu_->setObjectName("pmRoundOscil");
    AddToMenu(*phasorPanelMenu_, CommandMenu::PhasorPanel, commands);
    harmonicMenu_ = new QMenu(this);
    harmonicMenu_->setObjectName("pmAchl");
    AddToMenu(*harmonicMenu_, CommandMenu::Harmonics, commands);
    connect(harmonicMenu_, &QMenu::aboutToShow, this, &MainWindow::CheckShownHarmonics);
}

void MainWindow::AddToMenu(QMenu& menu, CommandMenu place,
                           const std::vector<MainWindowCommand>& commands) const {
    std::optional<int> group;
    for (const MainWindowCommand& command : commands) {
        if (command.menu != place) {
            continue;
        }
        if (group.has_value() && *group != command.menuGroup) {
            menu.addSeparator();
        }
        group = command.menuGroup;
        menu.addAction(Action(command.name));
    }
}

void MainWindow::CreateToolBar(const std::vector<MainWindowCommand>& commands) {
    QToolBar* bar = addToolBar("Панель инструментов");
    bar->setObjectName("ToolBar");
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    bar->setFixedHeight(30);
    for (const ToolBarEntry& entry : kToolBar) {
        if (entry.label != nullptr) {
            bar->addSeparator();
            bar->addWidget(new QLabel(entry.label, bar));
        }
        AddToToolBar(*bar, entry.section, commands);
        if (entry.section == ToolBarSection::File) {
            bar->addWidget(MakeEncodingChoice(*bar));
        }
    }
}

void MainWindow::AddToToolBar(QToolBar& bar, ToolBarSection section,
                              const std::vector<MainWindowCommand>& commands) const {
    std::vector<const MainWindowCommand*> buttons;
    for (const MainWindowCommand& command : commands) {
        if (command.toolBar == section) {
            buttons.push_back(&command);
        }
    }
    std::ranges::stable_sort(buttons, {}, &MainWindowCommand::toolBarOrder);
    for (const MainWindowCommand* command : buttons) {
        QAction* action = Action(command->name);
        bar.addAction(action);
        QWidget* button = bar.widgetForAction(action);
        auto* toolButton = qobject_cast<QToolButton*>(button);
        if (command->dropDown != CommandMenu::None && toolButton != nullptr) {
            toolButton->setMenu(command->dropDown == CommandMenu::Harmonics ? harmonicMenu_
                                                                            : phasorPanelMenu_);
            toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        if (!command->buttonToolTip && button != nullptr) {
            button->installEventFilter(new ToolTipBlocker(button));
        }
    }
}

QWidget* MainWindow::MakeEncodingChoice(QToolBar& bar) {
    auto* encoding = new QWidget(&bar);
    encoding->setFixedWidth(196);
    auto* row = new QHBoxLayout(encoding);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(new QLabel("  Кодировка:", encoding));
    encodingChoice_ = new QComboBox(encoding);
    encodingChoice_->setObjectName(kEncodingChoiceName);
    encodingChoice_->setEditable(true);
    encodingChoice_->setInsertPolicy(QComboBox::NoInsert);
    encodingChoice_->addItems({"Windows", "CP866"});
    row->addWidget(encodingChoice_, 1);
    return encoding;
}

void MainWindow::SetCommonScale(bool common) {
    store_.WriteBool(FormStateStore::PropertyKey(kCommonScaleCommand, "Checked"), common);
    for (const QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (auto* window = qobject_cast<RecordWindow*>(frame->widget())) {
            ApplyCommonScale(*window);
        }
    }
}

// The check marks of the panel commands show the panel last toggled; without a record window
// nothing changes.
void MainWindow::ToggleAnalogPanel(QAction& command, bool checked) {
    command.setChecked(!checked);
    WithRecord([&command](RecordWindow& w) {
        w.AnalogPanelView(!w.AnalogPanelVisible());
        command.setChecked(w.AnalogPanelVisible());
    });
}

void MainWindow::ToggleDiscretePanel(QAction& command, bool checked) {
    command.setChecked(!checked);
    WithRecord([&command](RecordWindow& w) {
        w.SetDiscretePanelVisible(!w.DiscretePanelVisible());
        command.setChecked(w.DiscretePanelVisible());
    });
}

void MainWindow::ShowHarmonic(int harmonic, QAction& command, bool shown) {
    WithRecord([harmonic, shown, &command](RecordWindow& w) {
        w.Document()->SetHarmonicVisible(harmonic, shown);
        // A curve whose analysis was cancelled stays hidden, and the command says so.
        command.setChecked(w.Document()->HarmonicVisible(harmonic));
    });
}

void MainWindow::CheckShownHarmonics() {
    const auto action = [this](int harmonic) { return Action(HarmonicCommandName(harmonic)); };
    for (const int harmonic : kHarmonicOrders) {
        action(harmonic)->setChecked(false);
    }
    WithRecord([&](RecordWindow& w) {
        for (const int harmonic : kHarmonicOrders) {
            action(harmonic)->setChecked(w.Document()->HarmonicVisible(harmonic));
        }
    });
}

}  // namespace faultscope
