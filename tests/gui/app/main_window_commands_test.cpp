// What the main window's commands look like to a person: every menu and the tool bar entry by
// entry, and each command's hints, icon and state on a fresh window. The lists are written out
// as the window showed them before its commands became one table, so any drift shows here.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/app/icons.h"
#include "gui/app/main_window.h"
#include "support/main_window_fixture.h"

namespace faultscope {
namespace {

// One line of a menu or of the tool bar. A separator is named "-"; a label of the tool bar is
// named "QLabel"; the encoding choice is named by its combo box and shows its label's text.
struct Entry {
    std::string name;
    std::string text;
    std::string shortcut;
    bool checkable = false;
    // The menu a tool-bar button drops down.
    std::string dropDown;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.name << ", " << e.text << ", " << e.shortcut << ", " << e.checkable << ", "
         << e.dropDown << "}";
}

const Entry kSeparator{"-", "", "", false};

std::string Text(const QString& s) {
    return s.toStdString();
}

Entry Describe(const QAction& action) {
    if (action.isSeparator()) {
        return kSeparator;
    }
    return {Text(action.objectName()), Text(action.text()), Text(action.shortcut().toString()),
            action.isCheckable()};
}

std::vector<Entry> Describe(const QMenu& menu) {
    std::vector<Entry> entries;
    for (const QAction* action : menu.actions()) {
        entries.push_back(Describe(*action));
    }
    return entries;
}

Entry Describe(const QToolBar& bar, QAction& action) {
    if (action.isSeparator()) {
        return kSeparator;
    }
    QWidget* widget = bar.widgetForAction(&action);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return {"QLabel", Text(label->text())};
    }
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        Entry entry = Describe(action);
        if (button->menu() != nullptr) {
            EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << entry.name;
            entry.dropDown = Text(button->menu()->objectName());
        }
        return entry;
    }
    if (widget != nullptr) {
        const auto* choice = widget->findChild<QComboBox*>();
        const auto* label = widget->findChild<QLabel*>();
        return {choice != nullptr ? Text(choice->objectName()) : "?",
                label != nullptr ? Text(label->text()) : "?"};
    }
    return {"?", Text(action.text())};
}

struct MenuListing {
    std::string title;
    std::string name;
    std::vector<Entry> entries;
};

const MenuListing kMenus[] = {
    {"Файл",
     "",
     {{"acOpen", "Открыть", "Ctrl+O", false},
      {"actPrint", "Печать", "Ctrl+P", false},
      {"actExportPdf", "Экспорт в PDF…", "", false},
      {"actSaveFragment", "Сохранить фрагмент…", "", false},
      {"actCopyPicture", "Копировать как рисунок", "", false},
      kSeparator,
      {"actExit", "Выход", "", false}}},
    {"Вид",
     "",
     {{"actAChanelView", "Аналоговые", "Ctrl+Alt+A", true},
      {"actDChanelView", "Дискретные", "Ctrl+Alt+D", true},
      kSeparator,
      {"actChanelView", "Видимость каналов", "Ctrl+Alt+V", false},
      {"actDChangedOnly", "Только сработавшие", "", false},
      kSeparator,
      {"actCascade", "Каскадом", "", false},
      {"actTile", "Мозаикой", "", false},
      kSeparator}},
    {"Масштаб",
     "",
     {{"actYZoomReset", "Сбросить маштаб по Y", "Ctrl+Alt+R", false},
      {"actYZoomIn", "Увеличить по Y", "Ctrl+Alt+I", false},
      {"actYZoomOut", "Уменьшить по Y", "Ctrl+Alt+O", false},
      {"actYCommonScale", "Общий масштаб по Y", "", true},
      kSeparator,
      {"actXZoomIn", "Увеличить по X", "", false},
      {"actXZoomOut", "Уменьшить по X", "", false},
      {"actXZoomReset", "Сбросить маштаб по X", "", false},
      {"actXZoomBack", "Назад", "Backspace", false}}},
    {"Инструменты",
     "mnTools",
     {{"actRoundOscil", "Круговая диаграмма", "", false},
      {"actAddCustomSeries", "Создать график", "Ctrl+Alt+G", false},
      {"actAddTimeLabel", "Временная метка", "", false},
      {"actEvents", "События", "", false},
      kSeparator,
      {"actSequence", "Симметричные составляющие", "", false},
      {"actImpedance", "Годограф сопротивления", "", false},
      {"actFaultLocation", "Место повреждения", "", false}}},
};

// The menus that drop from buttons of the tool bar, by their names.
const MenuListing kPopups[] = {
    {"",
     "pmAchl",
     {{"actACht1", "Действующие значение 1-й гармоники", "", true},
      {"actACht2", "Действующие значение 2-й гармоники", "", true},
      {"actACht3", "Действующие значение 3-й гармоники", "", true},
      {"actACht5", "Действующие значение 5-й гармоники", "", true}}},
    {"", "pmRoundOscil", {{"actRoundOscilCurentValue", "Мгновенные значения", "", false}}},
};

const std::vector<Entry> kToolBar = {
    {"acOpen", "Открыть", "Ctrl+O", false},
    {"cbbCharPage", "  Кодировка:"},
    kSeparator,
    {"QLabel", "  Вид: "},
    {"actAChanelView", "Аналоговые", "Ctrl+Alt+A", true, "pmAchl"},
    {"actDChanelView", "Дискретные", "Ctrl+Alt+D", true},
    {"actChanelView", "Видимость каналов", "Ctrl+Alt+V", false},
    kSeparator,
    {"QLabel", "  Инструменты: "},
    {"actRoundOscil", "Круговая диаграмма", "", false, "pmRoundOscil"},
    {"actAddCustomSeries", "Создать график", "Ctrl+Alt+G", false},
    {"actAddTimeLabel", "Временная метка", "", false},
    {"actEvents", "События", "", false},
    {"actPrint", "Печать", "Ctrl+P", false},
    kSeparator,
    {"QLabel", "  Масштаб Х:"},
    {"actXZoomIn", "Увеличить по X", "", false},
    {"actXZoomOut", "Уменьшить по X", "", false},
    {"actXZoomReset", "Сбросить маштаб по X", "", false},
    {"actXZoomBack", "Назад", "Backspace", false},
    kSeparator,
    {"QLabel", "  Масштаб Y:"},
    {"actYZoomIn", "Увеличить по Y", "Ctrl+Alt+I", false},
    {"actYZoomOut", "Уменьшить по Y", "Ctrl+Alt+O", false},
    {"actYZoomReset", "Сбросить маштаб по Y", "Ctrl+Alt+R", false},
};

// A command's hints, icon and state on a fresh window.
struct CommandLook {
    const char* name;
    const char* toolTip;
    const char* statusTip;
    std::optional<CommandIcon> icon;
    bool enabled;
    bool checked;
};

const CommandLook kLooks[] = {
    {"acOpen", "Открыть новую осцилограмму", "Открыть новую осцилограмму", CommandIcon::Open, true,
     false},
    {"actAChanelView", "Видимость аналоговых каналов", "Видимость аналоговых каналов",
     CommandIcon::AnalogView, true, true},
    {"actACht1", "Действующие значение 1-й гармоники", "", std::nullopt, true, false},
    {"actACht2", "Действующие значение 2-й гармоники", "", std::nullopt, true, false},
    {"actACht3", "Действующие значение 3-й гармоники", "", std::nullopt, true, false},
    {"actACht5", "Действующие значение 5-й гармоники", "", std::nullopt, true, false},
    {"actAddCustomSeries", "Создать новый график", "Создать новый график",
     CommandIcon::CustomSeries, true, false},
    {"actAddTimeLabel", "Добавить временную метку", "Добавить временную метку",
     CommandIcon::TimeLabel, true, false},
    {"actCascade", "Расположить окна каскадом", "Расположить окна каскадом", std::nullopt, true,
     false},
    {"actChanelView", "Настройка видимости и высоты каналов",
     "Настройка видимости и высоты каналов", CommandIcon::ChannelView, true, false},
    {"actCopyPicture", "Копировать осцилограмму в буфер обмена",
     "Копировать осцилограмму в буфер обмена", std::nullopt, true, false},
    {"actDChanelView", "Видимость дискретных каналов", "Видимость дискретных каналов",
     CommandIcon::DiscreteView, true, true},
    {"actDChangedOnly", "Показать только дискретные каналы, менявшие состояние",
     "Показать только дискретные каналы, менявшие состояние", std::nullopt, true, false},
    {"actEvents", "Список срабатываний дискретных каналов",
     "Список срабатываний дискретных каналов", CommandIcon::Events, true, false},
    {"actExit", "Выход", "", std::nullopt, true, false},
    {"actExportPdf", "Сохранить страницы осцилограммы в PDF",
     "Сохранить страницы осцилограммы в PDF", std::nullopt, true, false},
    {"actFaultLocation", "Вид повреждения и расстояние до него",
     "Вид повреждения и расстояние до него", std::nullopt, true, false},
    {"actImpedance", "Сопротивление петли на плоскости R-X", "Сопротивление петли на плоскости R-X",
     std::nullopt, true, false},
    {"actPrint", "Печать", "Печать", CommandIcon::Print, true, false},
    {"actRoundOscil", "Добавить круговую диаграмму", "Добавить круговую диаграмму",
     CommandIcon::PhasorDiagramPanel, true, false},
    {"actRoundOscilCurentValue", "Мгновенные значения", "", std::nullopt, true, false},
    {"actSaveFragment", "Сохранить видимый интервал или интервал метки как новую осциллограмму",
     "Сохранить видимый интервал или интервал метки как новую осциллограмму", std::nullopt, true,
     false},
    {"actSequence", "Графики прямой, обратной и нулевой последовательностей",
     "Графики прямой, обратной и нулевой последовательностей", std::nullopt, true, false},
    {"actTile", "Расположить окна мозаикой", "Расположить окна мозаикой", std::nullopt, true,
     false},
    {"actXZoomBack", "Назад", "", CommandIcon::Back, false, false},
    {"actXZoomIn", "Увеличить по оси X", "Увеличить по оси X", CommandIcon::ZoomIn, true, false},
    {"actXZoomOut", "Уменьшить по оси X", "Уменьшить по оси X", CommandIcon::ZoomOut, true, false},
    {"actXZoomReset", "Сбросить маштаб по оси X", "Сбросить маштаб по оси X",
     CommandIcon::ZoomReset, true, false},
    {"actYCommonScale", "Один масштаб по оси Y для каналов всех единиц",
     "Один масштаб по оси Y для каналов всех единиц", std::nullopt, true, true},
    {"actYZoomIn", "Увеличить маштаб по оси Y", "Увеличить маштаб по оси Y", CommandIcon::ZoomIn,
     true, false},
    {"actYZoomOut", "Уменьшить маштаб по оси Y", "Уменьшить маштаб по оси Y", CommandIcon::ZoomOut,
     true, false},
    {"actYZoomReset", "Сбросить маштаб по оси Y", "Сбросить маштаб по оси Y",
     CommandIcon::ZoomReset, true, false},
};

QImage Picture(const QIcon& icon) {
    return icon.pixmap(24).toImage();
}

using MainWindowCommands = test::MainWindowFixture;

TEST_F(MainWindowCommands, EveryMenuListsItsCommandsInOrder) {
    const QList<QAction*> bar = main_->menuBar()->actions();
    ASSERT_EQ(bar.size(), std::size(kMenus));
    for (qsizetype i = 0; i < bar.size(); ++i) {
        const QMenu* menu = bar[i]->menu();
        ASSERT_NE(menu, nullptr) << i;
        EXPECT_EQ(Text(menu->title()), kMenus[i].title);
        EXPECT_EQ(Text(menu->objectName()), kMenus[i].name);
        EXPECT_EQ(Describe(*menu), kMenus[i].entries) << kMenus[i].title;
    }
    for (const MenuListing& popup : kPopups) {
        const auto* menu = main_->findChild<QMenu*>(QString::fromStdString(popup.name));
        ASSERT_NE(menu, nullptr) << popup.name;
        EXPECT_EQ(Describe(*menu), popup.entries) << popup.name;
    }
}

TEST_F(MainWindowCommands, TheToolBarListsItsButtonsInOrder) {
    const auto* bar = main_->findChild<QToolBar*>("ToolBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Панель инструментов");
    std::vector<Entry> entries;
    for (QAction* action : bar->actions()) {
        entries.push_back(Describe(*bar, *action));
    }
    EXPECT_EQ(entries, kToolBar);
}

TEST_F(MainWindowCommands, EveryCommandKeepsItsHintsIconAndState) {
    std::vector<std::string> named;
    for (const QAction* action : main_->findChildren<QAction*>()) {
        if (!action->objectName().isEmpty()) {
            named.push_back(Text(action->objectName()));
        }
    }
    std::ranges::sort(named);
    std::vector<std::string> expected;
    for (const CommandLook& look : kLooks) {
        expected.emplace_back(look.name);
    }
    EXPECT_EQ(named, expected);
    for (const CommandLook& look : kLooks) {
        const QAction* action = main_->Action(look.name);
        ASSERT_NE(action, nullptr) << look.name;
        EXPECT_EQ(action->toolTip(), look.toolTip) << look.name;
        EXPECT_EQ(action->statusTip(), look.statusTip) << look.name;
        EXPECT_EQ(action->isEnabled(), look.enabled) << look.name;
        EXPECT_EQ(action->isChecked(), look.checked) << look.name;
        ASSERT_EQ(action->icon().isNull(), !look.icon.has_value()) << look.name;
        if (look.icon.has_value()) {
            EXPECT_EQ(Picture(action->icon()), Picture(MakeIcon(*look.icon))) << look.name;
        }
    }
}

TEST_F(MainWindowCommands, OnlyTheChannelViewButtonShowsNoToolTip) {
    const auto* bar = main_->findChild<QToolBar*>("ToolBar");
    ASSERT_NE(bar, nullptr);
    const auto askForTip = [bar](const char* name) {
        QWidget* button = bar->widgetForAction(bar->parentWidget()->findChild<QAction*>(name));
        QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &event);
        QApplication::processEvents();
    };
    askForTip("actChanelView");
    EXPECT_FALSE(QToolTip::isVisible());
    askForTip("actDChanelView");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Видимость дискретных каналов");
}

}  // namespace
}  // namespace faultscope
