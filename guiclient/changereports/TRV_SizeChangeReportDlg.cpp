/*
 * Binds the shared change window to a disk space change report and puts three framed labels
 * between Save and Close. The labels are created while the constructor runs BuildWindow and get
 * their texts from UpdateDialog, so they are blank until the first fill.
 */
#include "changereports/TRV_SizeChangeReportDlg.h"

#include <QHBoxLayout>
#include <QLabel>

#include "changereports/TRV_SizeChangeView.h"
#include "reportdocs/TRV_SizeChange.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "text/TRV_Time.h"

namespace {

const tagTRV_CHANGE_WINDOW_STYLE kSizeStyle = {"TRV_SizeChangeReportDlg", 420, 720, 366};

QString FormattedTime(uint64_t absTime)
{
    char text[260] = "";
    TRV_FormatAbsTime(absTime, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

TRV_SizeChangeReportDlg::TRV_SizeChangeReportDlg(QWidget* parent, TRV_HbkConfig* config,
                                                 TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                                 TRV_SizeChangeReport* report)
    : TRV_ChangeReportDlg(parent, config, userConfig, params, report->GetReportTitle(), kSizeStyle), m_Report(report)
{
    BuildWindow(new TRV_SizeChangeView(this, this));
}

// Reached from BuildWindow inside this class's constructor body, when the label members have
// already been set to null; the pointers stored here therefore last.
void TRV_SizeChangeReportDlg::AddLabels(QHBoxLayout* row)
{
    row->addSpacing(10);
    m_FromTime = new QLabel(this);
    m_ToTime = new QLabel(this);
    m_Changes = new QLabel(this);
    for (QLabel* label : {m_FromTime, m_ToTime, m_Changes}) {
        label->setFixedHeight(22);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // The equal stretch of 1 shares the free width among the three labels and does the work of
        // the base version's stretch.
        row->addWidget(label, 1);
    }
    row->addSpacing(10);
}

void TRV_SizeChangeReportDlg::UpdateLabels()
{
    m_Changes->setText(QString("Changes: %1").arg(m_Report->GetChangeCount()));
    m_FromTime->setText("From Time: " + FormattedTime(m_Report->GetReportTime1()));
    m_ToTime->setText("To Time: " + FormattedTime(m_Report->GetReportTime2()));
}

std::vector<tagTRV_CHANGE_LIST_ROW> TRV_SizeChangeReportDlg::BuildRows() const
{
    return RowsOf(m_Report->GetChangeList());
}

int TRV_SizeChangeReportDlg::SaveTo(uint32_t format, const char* fileName)
{
    return m_Report->SaveReport(format, fileName);
}
