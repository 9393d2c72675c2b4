// The input and label filters that the per-host, per-user and top
// directories windows apply to an analysed report list (TRV_SqlReportListEx):
// whether an input counts, whether a report's label counts, the texts of
// the filter lines, and running the two selection dialogs over the list.
// Free of state; GUI thread only.
#pragma once

#include <cstdint>

#include <QString>

#include "reportdb/TRV_SqlTreeView.h"

class QBoxLayout;
class QLineEdit;
class QWidget;
class TRV_ToolButton;
class TRV_SqlAnalyzer;
class TRV_SqlReportInfo;
class TRV_SqlReportInput;
class TRV_SqlReportListEx;

class TRV_SqlReportFilter {
public:
    // The analysed list of the report type, or null.
    static TRV_SqlReportListEx* FindList(TRV_SqlAnalyzer* analyzer, uint32_t reportType);
    // Logs "Invalid report type - %ld" when the list is missing.
    static TRV_SqlReportListEx* FindListOrReport(TRV_SqlAnalyzer* analyzer, uint32_t reportType);
    // An input counts unless its signature is in the input list unselected.
    static int IsInputCounted(TRV_SqlReportListEx* list, TRV_SqlReportInput* input);
    // A report counts only when its label is in the label list selected (an
    // empty label is never found).
    static int IsLabelCounted(TRV_SqlReportListEx* list, const TRV_SqlReportInfo* report);
    // "All Disks and Directories" or "%ld Director%s Selected".
    static QString InputsText(TRV_SqlReportListEx* list);
    // "All Report Labels" or "%ld Label%s Selected".
    static QString LabelsText(TRV_SqlReportListEx* list);
    // The same texts for a count of selected entries out of all.
    static QString InputsText(uint32_t selected, uint32_t count);
    static QString LabelsText(uint32_t selected, uint32_t count);
    // Runs the selection dialog over the list and sets the line's text. 1
    // when the dialog ran.
    static int SelectInputs(QWidget* parent, TRV_SqlReportListEx* list, QLineEdit* line);
    static int SelectLabels(QWidget* parent, TRV_SqlReportListEx* list, QLineEdit* line);
    // A read-only filter line (height 24, stretching) and its "..." button
    // (24 x 24, the flat look without a desktop theme) added to the row.
    static QLineEdit* AddFilterLine(QWidget* parent, QBoxLayout* row, const char* text, const char* tip,
                                    TRV_ToolButton** button);
    // The selected flags of the list's hosts and users, by entry id, for the
    // check lists (TRV_SqlTreeView::Flag); a null list has no entries.
    static TRV_SqlTreeView::Flag HostFlag(TRV_SqlReportListEx* list);
    static TRV_SqlTreeView::Flag UserFlag(TRV_SqlReportListEx* list);
};
