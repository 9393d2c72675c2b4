// What the per-host and per-user chart windows share (those of the report
// database, TRV_SqlHostsDlg, and those of the reports browser's server-side
// analyses): the frame of chart label, check list, chart type and mode
// boxes, the column of buttons and the bottom row; the check list's menu;
// the display name prompt and the chart options. Free of state; GUI thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QContextMenuEvent;
class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class TRV_ChartData;
class TRV_SqlTreeView;
class TRV_ToolButton;

class TRV_SqlChartWindow {
public:
    struct Parts {
        QVBoxLayout* Layout = nullptr;
        QVBoxLayout* Column = nullptr;
        QLabel* ChartLabel = nullptr;
        TRV_SqlTreeView* HostList = nullptr;
        QComboBox* ChartType = nullptr;
        QComboBox* ChartMode = nullptr;
        std::vector<TRV_ToolButton*> Buttons;
        QHBoxLayout* Row = nullptr;
    };
    // The modal, resizable frame (800 x 453 at least) of the dialog: the
    // chart label, the "Hosts" check list, the two boxes and the buttons
    // (caption, icon) as wide as the widest needs, the line and the bottom
    // row, which the caller fills.
    static void Build(QDialog* dialog, const char* title,
                      std::initializer_list<std::pair<const char*, const char*>> buttons, Parts* parts);
    // The check list's menu: select and unselect the selected rows and all
    // rows ("Select <noun>" ...), each calling apply (value, all), then
    // "Edit Display Name ..." calling rename.
    static void CheckListMenu(QWidget* parent, QContextMenuEvent* event, const char* noun,
                              const std::function<void(int, int)>& apply, const std::function<void()>& rename);
    // Asks for a display name (title, label, current name) into the buffer;
    // 1 when a non-empty one was given, else 0 (the refusal is shown for an
    // empty one).
    static int AskDisplayName(QWidget* parent, const char* title, const char* label, const char* refusal,
                              const char* current, char* name, uint32_t capacity);
    // The chart options dialog over the chart's texts; 1 when accepted.
    static int EditChartOptions(QWidget* parent, TRV_ChartData* chart);
};
