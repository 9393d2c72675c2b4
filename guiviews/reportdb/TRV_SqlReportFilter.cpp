/*
 * Decides which inputs and labels of an analysed report list count, and words that choice for the
 * filter lines. The state lives in the Selected flags of the list: the dialogs change them, the
 * counting tests read them, and the texts are rebuilt from the list's totals afterwards. The flag
 * functions give a tree view the same kind of access to hosts and users. Apart from the list
 * lookups and those flag functions, the code expects a list that is not null.
 */
#include "reportdb/TRV_SqlReportFilter.h"

#include <QBoxLayout>
#include <QLineEdit>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlInputsDlg.h"
#include "reportdb/TRV_SqlLabelsDlg.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlReportInput.h"
#include "reportstore/TRV_SqlReportListEx.h"

TRV_SqlReportListEx* TRV_SqlReportFilter::FindList(TRV_SqlAnalyzer* analyzer, uint32_t reportType)
{
    TRV_SqlReportListEx* list = nullptr;
    if (!analyzer || !analyzer->GetOpList()->GetItem(reportType, &list))
        return nullptr;
    return list;
}

TRV_SqlReportListEx* TRV_SqlReportFilter::FindListOrReport(TRV_SqlAnalyzer* analyzer, uint32_t reportType)
{
    TRV_SqlReportListEx* list = FindList(analyzer, reportType);
    if (!list)
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid report type - %ld", static_cast<long>(static_cast<int32_t>(reportType)));
    return list;
}

int TRV_SqlReportFilter::IsInputCounted(TRV_SqlReportListEx* list, TRV_SqlReportInput* input)
{
    tagTRV_SQL_INPUT_INFO* info = nullptr;
    const char* signature = input->GetInputSignature();
    if (*signature && list->GetInputList()->GetItem(signature, &info))
        return info->Selected ? 1 : 0;
    // An input without a signature, or one the list does not hold, counts; only a found entry can
    // exclude it.
    return 1;
}

int TRV_SqlReportFilter::IsLabelCounted(TRV_SqlReportListEx* list, const TRV_SqlReportInfo* report)
{
    tagTRV_SQL_LABEL_INFO* info = nullptr;
    const char* label = report->GetLabel();
    // The default is the reverse of the one for inputs: a label that is empty or not found does
    // not count.
    return *label && list->GetLabelList()->GetItem(label, &info) && info->Selected ? 1 : 0;
}

QString TRV_SqlReportFilter::InputsText(TRV_SqlReportListEx* list)
{
    return InputsText(list->GetSelectedInputs(), list->GetInputList()->Count());
}

QString TRV_SqlReportFilter::InputsText(uint32_t selected, uint32_t count)
{
    // Equal numbers win over the wording by count, so 0 of 0 also reads as all; 1 of 3 gives "1
    // Director" plus "y", and 2 of 3 gives "2 Directories Selected".
    if (selected == count)
        return "All Disks and Directories";
    return QString::asprintf("%ld Director%s Selected", static_cast<long>(selected), selected == 1 ? "y" : "ies");
}

QString TRV_SqlReportFilter::LabelsText(TRV_SqlReportListEx* list)
{
    return LabelsText(list->GetSelectedLabels(), list->GetLabelList()->Count());
}

QString TRV_SqlReportFilter::LabelsText(uint32_t selected, uint32_t count)
{
    if (selected == count)
        return "All Report Labels";
    return QString::asprintf("%ld Label%s Selected", static_cast<long>(selected), selected == 1 ? "" : "s");
}

int TRV_SqlReportFilter::SelectInputs(QWidget* parent, TRV_SqlReportListEx* list, QLineEdit* line)
{
    TRV_SqlInputsDlg dialog(parent, list);
    if (!dialog.FillDialog())
        return 0;
    dialog.exec();
    // The result of exec is not needed, since the text is rebuilt from the flags the list holds
    // now.
    line->setText(InputsText(list));
    line->setCursorPosition(0);
    return 1;
}

int TRV_SqlReportFilter::SelectLabels(QWidget* parent, TRV_SqlReportListEx* list, QLineEdit* line)
{
    TRV_SqlLabelsDlg dialog(parent, list);
    if (!dialog.FillDialog())
        return 0;
    dialog.exec();
    line->setText(LabelsText(list));
    line->setCursorPosition(0);
    return 1;
}

QLineEdit* TRV_SqlReportFilter::AddFilterLine(QWidget* parent, QBoxLayout* row, const char* text, const char* tip,
                                              TRV_ToolButton** button)
{
    auto* line = new QLineEdit(text, parent);
    line->setFixedHeight(24);
    line->setReadOnly(true);
    line->setCursorPosition(0);
    row->addWidget(line, 1);
    *button = new TRV_ToolButton(parent, "...", 24);
    (*button)->setFixedSize(24, 24);
    (*button)->setToolTip(tip);
    if (!TRV_IsGuiThemed())
        (*button)->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
    row->addWidget(*button);
    return line;
}

namespace {

// The flag of an entry with GetSelected and SetSelected.
template <typename Entry>
int ApplyFlag(Entry* entry, int value)
{
    // A negative value toggles the flag and other values are stored as given; reading it back
    // returns the resulting state as 0 or 1.
    entry->SetSelected(value < 0 ? (entry->GetSelected() ? 0 : 1) : value);
    return entry->GetSelected() ? 1 : 0;
}

}  // namespace

TRV_SqlTreeView::Flag TRV_SqlReportFilter::HostFlag(TRV_SqlReportListEx* list)
{
    // The function keeps the bare list pointer, so the list must outlive it. It returns -1 when
    // there is no such host, which keeps that case apart from an unselected host's 0.
    return [list](uint32_t id, int value) {
        TRV_SqlReportHost* host = nullptr;
        if (!list || id == TRV_NO_ID || !list->GetHosts()->GetItem(id, &host))
            return -1;
        return ApplyFlag(host, value);
    };
}

TRV_SqlTreeView::Flag TRV_SqlReportFilter::UserFlag(TRV_SqlReportListEx* list)
{
    return [list](uint32_t id, int value) {
        TRV_SqlReportUser* user = nullptr;
        if (!list || id == TRV_NO_ID || !list->GetUsers()->GetItem(id, &user))
            return -1;
        return ApplyFlag(user, value);
    };
}
