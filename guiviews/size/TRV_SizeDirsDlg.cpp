#include "size/TRV_SizeDirsDlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include <cinttypes>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_String.h"

namespace {

const tagTRV_SIZE_TOP_FORM kDirsForm = {
    "TRV_SizeDirsDlg",
    "Top Directories",
    "Directories",
    ":/images/top_dirs_16px.png",
    "Please Wait, Analyzing Directories ...",
    "No Top Directories To Display",
    "Harbrook Top Directories Report",
    "Select one or more directories to copy to the clipboard.",
    {"", "Directory", "User Name", "File Count", "Disk Space", "Disk Space (%)"},
    {24, 260, 100, 80, 80, 80},
    5,
};

tagTRV_SIZE_DIR* DirEntryOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<tagTRV_SIZE_DIR*>(item->data(0, Qt::UserRole).value<quintptr>());
}

}  // namespace

TRV_SizeDirsDlg::TRV_SizeDirsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* params)
    : TRV_SizeTopDlg(parent, config, userConfig, params, kDirsForm), m_Builder(config, userConfig, params)
{
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
}

int TRV_SizeDirsDlg::Init(TRV_SizeReport* report, TRV_SizeTree* tree)
{
    m_Report = report;
    m_Tree = tree;
    StartUpdate();
    return 1;
}

int TRV_SizeDirsDlg::Init(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports)
{
    m_Remote = remote;
    m_Reports = reports;
    StartUpdate();
    return 1;
}

int TRV_SizeDirsDlg::Init(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports)
{
    m_Manager = manager;
    m_Reports = reports;
    StartUpdate();
    return 1;
}

int TRV_SizeDirsDlg::StartBuilder(uint32_t count)
{
    m_Builder.ClearAll();
    if (m_Report)
        return m_Builder.StartProcess(m_Report, m_Tree, count);
    if (m_Reports && m_Remote)
        return m_Builder.StartProcess(m_Remote, m_Reports, count);
    if (m_Reports && m_Manager)
        return m_Builder.StartProcess(m_Manager, m_Reports, count);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeDirsDlg::StartUpdate: internal error");
    return 0;
}

std::string TRV_SizeDirsDlg::DoneText(uint32_t count)
{
    return TRV_FormatString("Top %lu Directories by Disk Space", static_cast<unsigned long>(count));
}

int TRV_SizeDirsDlg::UpdateView()
{
    QTreeWidget* view = GetView();
    view->clear();
    QList<QTreeWidgetItem*> rows;
    for (auto* node = m_Builder.GetDirList()->GetTail(); node; node = node->m_Prev) {
        tagTRV_SIZE_DIR* entry = node->m_Item;
        auto* row = new TRV_SortTreeItem();
        row->setIcon(0, QIcon(":/images/folder_16px.png"));
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        row->setText(1, QString::fromUtf8(entry->Path));
        row->setToolTip(1, row->text(1));
        row->setText(2, entry->UserName[0] ? QString::fromUtf8(entry->UserName) : QString("---"));
        row->setText(3, QString::number(entry->FileCount));
        char size[64];
        TRV_FormatSize(entry->Space, size, sizeof(size));
        row->setText(4, QString::fromUtf8(size));
        row->setData(5, Qt::DecorationRole, PaintShare(m_Builder.GetPercent(entry)));
        rows.append(row);
    }
    TRV_RowSort::AddItems(view, rows);
    return 1;
}

std::string TRV_SizeDirsDlg::ClipboardLine(QTreeWidgetItem* item)
{
    const tagTRV_SIZE_DIR* entry = DirEntryOf(item);
    return TRV_FormatString("%s\t%lu\t%" PRIu64 "\t%.4f\n", entry->Path, static_cast<unsigned long>(entry->FileCount),
                            entry->Space, m_Builder.GetPercent(entry));
}

void TRV_SizeDirsDlg::OpenInExplorer()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_SizeDirsDlg::ViewProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_SizeDirsDlg::ExportToDatabase()
{
    ExportSelected("host VARCHAR(64), dname VARCHAR(4096), fcount INT, dspace BIGINT, spercent FLOAT",
                   "dname, fcount, dspace, spercent", 4, "Select one or more directories to export.",
                   "%lu Dir%s Exported to the SQL Database");
}

int TRV_SizeDirsDlg::BindExportRow(TRV_UserTableWriter* writer, QTreeWidgetItem* item)
{
    const tagTRV_SIZE_DIR* entry = DirEntryOf(item);
    if (!entry)
        return 0;
    const double share = static_cast<double>(static_cast<int64_t>(m_Builder.GetPercent(entry) * 100.0 + 0.5)) / 100.0;
    writer->Bind(1, entry->Path);
    writer->Bind(2, entry->FileCount);
    writer->Bind(3, entry->Space);
    writer->Bind(4, share);
    return 1;
}

int TRV_SizeDirsDlg::ContextEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {{"OpenLocation", "Open Directory In File Manager ...", ":/images/folder_16px.png"},
                           "-",
                           "ExportToDatabase",
                           {"CopyDetails", "Copy To Clipboard"},
                           "-",
                           "Properties"});
    menu.exec(event->globalPos());
    return 1;
}
