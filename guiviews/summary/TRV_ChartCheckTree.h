// TRV_ChartCheckTree: the check list of the chart choosers (the slide
// show's "Select Charts", "Save Summary Report") - a flat tree of rows with
// a check box in column 0, the chart's value (a chart kind or flag) under
// Qt::UserRole of column 0, an icon in column 1 and texts after it. Owned by
// its dialog (a Qt child); GUI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <QTreeWidget>

class QDialog;
class TRV_ToolButton;

// One button of a chooser's bottom row.
struct tagTRV_CHOOSER_BUTTON {
    const char* Text;
    unsigned long MinWidth;
    const char* Icon;  // null: text only
    int StretchBefore; // 1: a stretch left of it
};

class TRV_ChartCheckTree : public QTreeWidget {
public:
    // The columns' header labels and widths; icon size 16, flat rows of one
    // height, no sorting, focus across the row, fixed header sections, the
    // result lists' selection look.
    TRV_ChartCheckTree(QWidget* parent, const QStringList& headers, std::initializer_list<int> widths);

    // One row: checked or not, the value, the icon and the texts of
    // columns 2 on. 1.
    int AddCheckRow(uint32_t value, int checked, const char* icon, const QStringList& texts);
    // Every row (allRows) or only the selected ones, checked or not. 1.
    int UpdateSelection(int allRows, int check);
    // A double click: toggles the current row when it is selected and the
    // click was not on the check box's own column. 1 when toggled.
    int ToggleCurrent(int column);
    // The values of the checked rows, top to bottom.
    std::vector<uint32_t> CheckedValues() const;

    // Lays the chooser out on the dialog: the heading (status code 3, font
    // 13, 48 high), this list, a sunken line 10 high and the button row,
    // the buttons made into buttons[] in order; the last one has the focus.
    int LayOutChooser(QDialog* dialog, const char* heading, const tagTRV_CHOOSER_BUTTON* rows, int count,
                      TRV_ToolButton** buttons);
    // The button of the text among the count made; null when none.
    static TRV_ToolButton* FindButton(TRV_ToolButton* const* buttons, const tagTRV_CHOOSER_BUTTON* rows, int count,
                                      const char* text);
};
