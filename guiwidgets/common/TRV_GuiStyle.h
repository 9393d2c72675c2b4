// Shared looks of the GUI's dialogs: the selection style sheet of the lists,
// the sunken separator line above a dialog's button row, the common list set-up,
// the desktop-theme test and UTF-8 cuts of edited texts. Free functions, GUI
// thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <Qt>

class QFrame;
class QLineEdit;
class QString;
class QTreeView;
class QTreeWidget;
class QWidget;
class TRV_ToolButton;

// Selection colours of the GUI's lists (status lists, log and info dialogs).
constexpr const char* TRV_GUI_LIST_SELECTION_STYLE =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

// The plain look of the small square buttons when the desktop has no theme
// of its own, and that of the buttons that open a menu.
constexpr const char* TRV_GUI_TOOL_BUTTON_STYLE =
    "QToolButton { border: 1px solid #8898a8; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #f8f8f8, stop: 0.5 #d4d4d4, stop: 1.0 #f4f4f4); } QToolButton:hover { "
    "background-color: #f4f6f8; } QToolButton:disabled { background-color: #d0d0d0; border: 1px solid #a0a0a0; }";
constexpr const char* TRV_GUI_MENU_BUTTON_STYLE =
    "QToolButton { border: 1px solid #8898a8; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #f8f8f8, stop: 0.5 #d4d4d4, stop: 1.0 #f4f4f4); } QToolButton:hover { "
    "background-color: #f4f6f8; } QToolButton:disabled { background-color: #d0d0d0; border: 1px solid #a0a0a0; } "
    "QToolButton::menu-indicator { background: none; }";

// Selection colours of the page list of the options dialogs and of the
// commands view.
constexpr const char* TRV_GUI_TAB_LIST_STYLE =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.05 #dae8f4, stop: 0.92 #dae8f4, stop: 1.0 #b0c8d8); }";

// The small browse buttons beside path entries.
constexpr const char* TRV_GUI_BROWSE_BUTTON_STYLE =
    "QToolButton { border: 1px solid #8898a8; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #f8f8f8, stop: 0.5 #d4d4d4, stop: 1.0 #f4f4f4); } QToolButton:hover { "
    "background-color: #f4f6f8; } QToolButton:disabled { background-color: #d0d0d0; border: 1px solid #a0a0a0; }";

// Window flags of the dialogs that show a title bar only: no system menu,
// no close button.
constexpr Qt::WindowFlags TRV_GUI_TITLE_ONLY = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// A sunken horizontal line of the given fixed height.
QFrame* TRV_GuiNewLine(QWidget* parent, int height);

// The plain list look of the dialogs: no root decoration, uniform row heights,
// sorting off, items not expandable, all columns show the focus; header
// sections fixed when fixedHeader is set.
void TRV_GuiSetupList(QTreeWidget* list, int fixedHeader);

// Path columns that take the width the window gives the list (shared among
// them; the other columns keep theirs), their texts cut in the middle where
// they do not fit. The rows should carry the whole path as their tool tip.
void TRV_GuiStretchPathColumns(QTreeView* list, std::initializer_list<int> columns);

// Puts the focus where a dialog expects typing: the first of the fields
// (in their tab order) that is empty, else the button, so that text typed
// at once lands in a field. The fields get that tab order.
void TRV_GuiFocusFirstEmpty(std::initializer_list<QLineEdit*> fields, QWidget* otherwise);

// The width of a list column that shows each of the texts whole in the
// list's font, the cell's margins included; never less than width.
int TRV_GuiColumnWidth(const QTreeWidget* list, int width, std::initializer_list<QString> texts);

// Widens the column to show the text of each top-level row whole (its icon
// and the cell's margins included), never narrower than minimum nor wider
// than maximum; a text wider than maximum is cut and should be the row's
// tool tip. Call after the rows are filled in.
void TRV_GuiFitColumn(QTreeWidget* list, int column, int minimum, int maximum);

// Widens each column whose header caption its width would cut (the sort
// mark beside it when the list sorts). Call after the widths are set.
void TRV_GuiFitHeaderCaptions(QTreeView* list);

// A small square button (24 x 24, minimum width 60) showing only its 16-pixel
// icon, with its tool tip; it gets the plain style sheet always when
// alwaysPlain is set, else only on a desktop without a theme.
TRV_ToolButton* TRV_GuiNewSmallButton(QWidget* parent, const char* icon, const char* tip, int alwaysPlain);

// 1 when the desktop has a visual theme of its own (a desktop session is
// named in the environment), 0 on a bare X server or an off-screen display.
int TRV_IsGuiThemed();

// Copies the UTF-8 form of the text into a field of the given capacity
// (terminator counted), cut at a character boundary when it is too long.
// 1 when it fitted, 0 when it was cut.
int TRV_GuiCopyUtf8(const QString& text, char* buffer, uint32_t capacity);
