#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "gui/app/icons.h"

class QAction;

namespace faultscope {

class RecordWindow;

// Names the window looks its own commands and widgets up by; the settings keep them too.
inline constexpr char kCommonScaleCommand[] = "actYCommonScale";
inline constexpr char kBackCommand[] = "actXZoomBack";
inline constexpr char kEncodingChoiceName[] = "cbbCharPage";

// The menus a command can stand in. The last two drop from buttons of the tool bar.
enum class CommandMenu { None, File, View, Zoom, Tools, Harmonics, PhasorPanel };

// The tool bar's sections from left to right; each after the first opens with a separator and a
// label.
enum class ToolBarSection { None, File, View, Tools, XZoom, YZoom };

// One row of the main window's command table: the action, where it stands, and what it does.
// A command of a menu follows the one before it in the table; a new group starts after a
// separator.
struct MainWindowCommand {
    // The action's object name: stored settings and tests find the command by it.
    QString name;
    QString caption;
    // The status tip; also the tool tip, which is the caption when there is no hint.
    QString hint;
    // In portable text ("Ctrl+Alt+I"); none when empty.
    const char* shortcut = "";
    std::optional<CommandIcon> icon;
    CommandMenu menu = CommandMenu::None;
    int menuGroup = 0;
    ToolBarSection toolBar = ToolBarSection::None;
    // Left to right within the section.
    int toolBarOrder = 0;
    // The menu that the command's button drops down beside it.
    CommandMenu dropDown = CommandMenu::None;
    bool buttonToolTip = true;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    // What the command does, exactly one of these: to the active record once it is loaded (most
    // commands); to the window on a click, with the new check mark; or on every change of the
    // check mark, one the window restores included.
    void (*onRecord)(RecordWindow& window) = nullptr;
    std::function<void(QAction& action, bool checked)> onTrigger;
    std::function<void(bool checked)> onToggle;
};

}  // namespace faultscope
