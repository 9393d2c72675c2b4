#include "dialogs/TRV_ProcessLogDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_LogSaveTarget.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_Time.h"

TRV_ProcessLogDlg::TRV_ProcessLogDlg(QWidget* parent, TRV_ProcessLog* log) : QDialog(parent), m_Log(log)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle("Error Log");
    m_Layout = new QVBoxLayout(this);
    m_List = new QTreeWidget(this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_List->setColumnCount(5);
    m_List->setHeaderLabels({"", "Date", "Time", "Description", "Name"});
    const int widths[] = {24, 82, 72, 220, 100};
    for (int i = 0; i < 5; ++i)
        m_List->setColumnWidth(i, widths[i]);
    TRV_GuiSetupList(m_List, 1);
    m_Layout->addWidget(m_List, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    QHBoxLayout* row = new QHBoxLayout();
    m_Save = new TRV_ToolButton(this, "Save Error Log ... ", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Save);
    row->addStretch();
    row->addWidget(m_Close);
    m_Layout->addLayout(row);
    connect(m_Save, &QToolButton::clicked, this, &TRV_ProcessLogDlg::SaveErrorLog);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    resize(720, 340);
    setMinimumSize(720, 340);
    UpdateLogView();
    SetObjectValid(1);
}

int TRV_ProcessLogDlg::UpdateLogView()
{
    m_List->clear();
    if (!m_Log)
        return 1;
    QIcon icon(":/images/errors_16px.png");
    QTreeWidgetItem* last = nullptr;
    for (auto* node = m_Log->GetOperationList()->GetHead(); node; node = node->m_Next) {
        TRV_ProcessOp* entry = node->m_Item;
        if (!entry)
            continue;
        char date[TRV_MAX_NAME] = "";
        char time[TRV_MAX_NAME] = "";
        TRV_FormatAbsTimeEx2(entry->GetAbsTime(), 0, "-", date, sizeof(date), time, sizeof(time));
        last = new QTreeWidgetItem(m_List);
        last->setIcon(0, icon);
        last->setText(1, QString::fromUtf8(date));
        last->setText(2, QString::fromUtf8(time));
        last->setText(3, QString::fromUtf8(entry->GetDescription()));
        last->setText(4, QString::fromUtf8(entry->GetName()));
    }
    // The dates and times whole in this system's font.
    for (int column : {1, 2}) {
        const int given = m_List->columnWidth(column);
        m_List->resizeColumnToContents(column);
        m_List->setColumnWidth(column, std::max(given, m_List->columnWidth(column)));
    }
    if (last)
        m_List->scrollToItem(last);
    return 1;
}

void TRV_ProcessLogDlg::SaveErrorLog()
{
    // The log writes through a temporary file renamed into place, so a
    // failed save leaves no partial file and an older file of that name
    // untouched: nothing to clean up here.
    std::string path = TRV_AskLogSavePath(this, "Save Error Log", "*.txt");
    if (!path.empty() && m_Log)
        m_Log->SaveTextReport(path.c_str());
}
