/*
 * Builds a read-only property window in two stages. The constructor makes the status label and an
 * empty counter grid; FillDialog then reads the report, creates the counters, the property table
 * and the Close button, and adds the rows through AddProperty. The report pointer is not kept, so
 * later events work only from text already in the table: a double-click reads its row back and
 * opens it in a field dialog. The local helpers turn sizes, times and status codes into what the
 * widgets take.
 */
#include "dup/TRV_DupReportInfoDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/TRV_DataLabelEx.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_FieldDlg.h"
#include "dup/TRV_DupReport.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

QString Size(uint64_t bytes)
{
    // The buffer starts zeroed, so the result is an empty string if the formatter writes nothing.
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

QString AbsTime(uint64_t time)
{
    char text[260] = {};
    TRV_FormatAbsTime(time, text, sizeof(text));
    return QString::fromUtf8(text);
}

// Colour codes of the report's process status: completed green, failed
// red, canceled or with errors yellow.
uint32_t StatusColour(uint32_t status)
{
    // Any status not listed falls to 3, the same colour FillDialog uses when the report has no
    // status text.
    switch (status) {
    case 1:
        return 1;
    case 0:
    case 24:
        return 5;
    case 17:
    case 22:
        return 4;
    default:
        return 3;
    }
}

}  // namespace

// Leaves the grid empty and the table uncreated; FillDialog must run before the dialog is shown,
// and AddProperty cannot be used until then.
TRV_DupReportInfoDlg::TRV_DupReportInfoDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title));
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    // A placeholder heading that FillDialog replaces with the command name.
    m_Status->SetStatusString(7, "Report Info");
    m_Layout->addWidget(m_Status);
    m_Grid = new QGridLayout();
    m_Layout->addLayout(m_Grid, 1);
}

// Creates widgets rather than refreshing them, so it is meant for one call per dialog; a second
// call would add another table and button row below the first. The report has to stay valid only
// until this returns, because everything shown is turned into text here.
int TRV_DupReportInfoDlg::FillDialog(TRV_DupReport* report)
{
    resize(560, 468);
    setMinimumSize(560, 468);
    // The strings are tested by their first character, so the report must return an empty string,
    // not null, when it has no status text.
    if (report->GetStatusString()[0])
        m_Status->SetStatusStringEx(StatusColour(report->GetProcessStatus()), "%s - %s", report->GetCommandName(),
                                    report->GetStatusString());
    else
        m_Status->SetStatusString(3, report->GetCommandName());

    // Values are formatted up front as text so that plain counts and sizes can go through the same
    // loop below.
    struct Counter {
        const char* Caption;
        QString Value;
    } counters[6] = {
        {"Total Dirs", QString::number(report->GetTotalDirs())},
        {"Total Files", QString::number(report->GetTotalFiles())},
        {"Total Space", Size(report->GetTotalSpace())},
        {"Duplicate Sets", QString::number(report->GetDupSets())},
        {"Duplicate Files", QString::number(report->GetDupFiles())},
        {"Duplicate Space", Size(report->GetDupSpace())},
    };
    for (int i = 0; i < 6; ++i) {
        m_Counters[i] = new TRV_DataLabelEx(this, counters[i].Caption, 0, 1, 64);
        // The value goes in as an argument to "%s", never as the format itself. The temporary byte
        // array lives until the end of this statement, long enough for the call.
        m_Counters[i]->SetValueString(0, "%s", counters[i].Value.toUtf8().constData());
        // Fills two rows of three in table order: index 4, "Duplicate Files", lands in row 1,
        // column 1, so the directory and file totals sit above the duplicate figures.
        m_Grid->addWidget(m_Counters[i], i / 3, i % 3);
    }
    m_Grid->setRowStretch(0, 1);
    m_Grid->setRowStretch(1, 1);

    m_Tree = new QTreeWidget(this);
    m_Tree->setColumnCount(3);
    m_Tree->setHeaderLabels({"", "Property", "Value"});
    m_Tree->header()->resizeSection(0, 24);
    m_Tree->header()->resizeSection(1, 152);
    m_Tree->header()->resizeSection(2, 80);
    m_Tree->header()->setSectionsMovable(false);
    m_Tree->setRootIsDecorated(false);
    m_Tree->setUniformRowHeights(true);
    // Sorting stays off so the rows keep the order of the AddProperty calls below.
    m_Tree->setSortingEnabled(false);
    m_Tree->setItemsExpandable(false);
    m_Tree->setAllColumnsShowFocus(true);
    m_Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Tree->setStyleSheet(TRV_ResultDlgFrame::ViewStyleSheet());
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this, &TRV_DupReportInfoDlg::PropertyClicked);
    m_Layout->addWidget(m_Tree, 1);

    // From here on each call appends a row to m_Tree, which therefore has to exist already.
    AddProperty("folder_16px.png", "Inputs Description", QString::fromUtf8(report->GetInputDescription()));
    AddProperty("select_16px.png", "Inputs Signature", QString::fromUtf8(report->GetInputSignature()));
    // The report id, the start and stop times and the processed totals get a row only when they
    // are set; a zero time would otherwise be shown as a real date. Excluded totals and errors are
    // listed even at zero, where zero is itself information.
    if (report->GetGlobalId()[0])
        AddProperty("select_16px.png", "Report ID", QString::fromUtf8(report->GetGlobalId()));
    if (report->GetStartTime())
        AddProperty("time_16px.png", "Start Time", AbsTime(report->GetStartTime()));
    if (report->GetStopTime())
        AddProperty("time_16px.png", "Stop Time", AbsTime(report->GetStopTime()));
    char elapsed[260] = {};
    TRV_FormatTime(report->GetProcessTime(), elapsed, sizeof(elapsed));
    AddProperty("time_16px.png", "Process Time", QString::fromUtf8(elapsed));
    // Rounded to whole files: 1234.6 is shown as "1235 Files/Sec".
    AddProperty("performance_16px.png", "Performance", QString::asprintf("%.0f Files/Sec", report->GetFilesPerSec()));
    if (report->GetProcessedFiles())
        AddProperty("file_16px.png", "Processed Files", QString::number(report->GetProcessedFiles()));
    if (report->GetProcessedSpace())
        AddProperty("hard_disk_16px.png", "Processed Space", Size(report->GetProcessedSpace()));
    AddProperty("exclude_16px.png", "Excluded Dirs", QString::number(report->GetExcludedDirs()));
    AddProperty("file_16px.png", "Excluded Files", QString::number(report->GetExcludedFiles()));
    AddProperty("hard_disk_16px.png", "Excluded Space", Size(report->GetExcludedSpace()));
    AddProperty("system_16px.png", "Host Name", QString::fromUtf8(report->GetHostName()));
    AddProperty("user_16px.png", "User Name", QString::fromUtf8(report->GetUserName()));
    AddProperty("action_16px.png", "Errors", QString::number(report->GetErrorCount()));

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    m_Layout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    auto* close = new TRV_ToolButton(this, "Close", 60);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addStretch(1);
    m_Layout->addLayout(buttons);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    close->setFocus();
    return 1;
}

// Constructing the item with the tree as parent both appends it and gives the tree ownership, so
// nothing is freed here. The icon is a bare file name: "time_16px.png" becomes
// ":/images/time_16px.png".
int TRV_DupReportInfoDlg::AddProperty(const char* icon, const char* property, const QString& value)
{
    auto* item = new QTreeWidgetItem(m_Tree);
    item->setIcon(0, QIcon(QString(":/images/%1").arg(icon)));
    item->setText(1, QString::fromUtf8(property));
    item->setText(2, value);
    return 1;
}

void TRV_DupReportInfoDlg::PropertyClicked(QTreeWidgetItem* item, int)
{
    // A double-click with Ctrl held can leave the row unhighlighted; such a click opens nothing.
    if (!item || !item->isSelected())
        return;
    // Kept in named variables because the dialog receives raw pointers into them; they stay valid
    // until exec() has returned.
    QByteArray name = item->text(1).toUtf8();
    QByteArray value = item->text(2).toUtf8();
    TRV_FieldDlg dialog(this, name.constData(), name.constData(), value.constData());
    dialog.exec();
}
