#include "size/TRV_SizeFilesDlg.h"


#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include <cinttypes>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "reports/TRV_ReportKinds.h"
#include "results/TRV_ResultWindowOpener.h"
#include "config/TRV_HbkConfig.h"
#include "containers/TRV_List.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultFileOps.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

const tagTRV_SIZE_TOP_FORM kFilesForm = {
    "TRV_SizeFilesDlg",
    "Top Files",
    "Files",
    ":/images/top_files_16px.png",
    "Please Wait, Analyzing Files ...",
    "No Top Files To Display",
    "Harbrook Top Files Report",
    "Select one or more files to copy to the clipboard.",
    {"", "File Name", "User Name", "File Size", "File Size (%)", nullptr},
    {24, 320, 96, 96, 80, 0},
    4,
};

tagTRV_SIZE_FILE* FileEntryOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<tagTRV_SIZE_FILE*>(item->data(0, Qt::UserRole).value<quintptr>());
}

}  // namespace

TRV_SizeFilesDlg::TRV_SizeFilesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* params, TRV_PixmapFactory* pixmaps, const char* subject)
    : TRV_SizeTopDlg(parent, config, userConfig, params, kFilesForm),
      m_Pixmaps(pixmaps),
      m_Builder(config, userConfig, params, subject)
{
    TRV_StrnCpy(m_Subject, subject ? subject : "", sizeof(m_Subject));
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
    connect(GetView(), &QTreeWidget::itemDoubleClicked, this, [this] { FileClicked(); });
    // Copy, Move and Delete follow Export in the button row.
    m_Copy = new TRV_ToolButton(this, "Copy", 60);
    m_Copy->SetSmallIcon(":/images/file_copy_16px.png");
    connect(m_Copy, &QToolButton::clicked, this, &TRV_SizeFilesDlg::CopyFiles);
    m_Move = new TRV_ToolButton(this, "Move", 60);
    m_Move->SetSmallIcon(":/images/file_move_16px.png");
    connect(m_Move, &QToolButton::clicked, this, &TRV_SizeFilesDlg::MoveFiles);
    m_Delete = new TRV_ToolButton(this, "Delete", 68);
    m_Delete->SetSmallIcon(":/images/file_delete_16px.png");
    connect(m_Delete, &QToolButton::clicked, this, &TRV_SizeFilesDlg::DeleteFiles);
    GetButtonRow()->insertWidget(1, m_Copy);
    GetButtonRow()->insertWidget(2, m_Move);
    GetButtonRow()->insertWidget(3, m_Delete);
    EnableActions(!IsUpdating());
}

void TRV_SizeFilesDlg::EnableActions(int enable)
{
    TRV_SizeTopDlg::EnableActions(enable);
    const int changes = enable && !(m_Config && m_Config->GetReadOnlyMode());
    for (TRV_ToolButton* button : {m_Copy, m_Move, m_Delete}) {
        if (button)
            button->setEnabled(changes);
    }
}

int TRV_SizeFilesDlg::InitSelection(TRV_List<unsigned long>* list, const char* actionWord)
{
    for (int i = 0; i < GetView()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = GetView()->topLevelItem(i);
        if (item->isSelected())
            TRV_ResultFileOps::AddPath(list, item->text(1).toUtf8().constData());
    }
    if (list->Count())
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("Select one or more files to %s.", actionWord));
    return 0;
}

int TRV_SizeFilesDlg::DoCopyProcess(int move, int compress)
{
    if (m_Config && m_Config->GetReadOnlyMode())
        return 0;
    const uint32_t operation = compress ? (move ? TRV_FILE_OP_MOVE_ZIP : TRV_FILE_OP_COPY_ZIP)
                                        : (move ? TRV_FILE_OP_MOVE : TRV_FILE_OP_COPY);
    const char* word = TRV_ResultFileOps::GetOperationWord(operation);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!InitSelection(&files, word))
        return 0;
    tagTRV_FILE_OP options;
    options.Title = word;
    options.OverwriteMode = 2;
    options.AutoClose = 0;
    TRV_ResultFileOps operations(this, m_Config, m_UserConfig, m_Params);
    const int ran = operations.Run(operation, &dirs, &files, options);
    if (ran)
        GetView()->clearSelection();
    return ran;
}

void TRV_SizeFilesDlg::DeleteFiles()
{
    if (m_Config && m_Config->GetReadOnlyMode())
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!InitSelection(&files, "delete"))
        return;
    tagTRV_FILE_OP options;
    options.Title = "Delete";
    options.AutoClose = 0;
    options.DeleteDialogTabs = 15;
    TRV_ResultFileOps operations(this, m_Config, m_UserConfig, m_Params);
    if (operations.Run(TRV_FILE_OP_DELETE, &dirs, &files, options))
        GetView()->clearSelection();
}

void TRV_SizeFilesDlg::CompareFiles()
{
    TRV_List<unsigned long> files;
    if (!InitSelection(&files, "compare"))
        return;
    TRV_ResultWindowCall call{this, m_Config, m_UserConfig, m_Params, nullptr};
    call.Files = &files;
    TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_COMPARE, call);
}

int TRV_SizeFilesDlg::Init(TRV_SizeReport* report, TRV_SizeTree* tree, int filtered, TRV_SearchRuleList* rules)
{
    m_Report = report;
    m_Tree = tree;
    m_Filtered = filtered;
    m_Rules = rules;
    StartUpdate();
    return 1;
}

int TRV_SizeFilesDlg::Init(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports,
                           TRV_SearchRuleList* rules)
{
    m_Remote = remote;
    m_Reports = reports;
    m_Rules = rules;
    m_Filtered = 0;
    StartUpdate();
    return 1;
}

int TRV_SizeFilesDlg::Init(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports,
                           TRV_SearchRuleList* rules)
{
    m_Manager = manager;
    m_Reports = reports;
    m_Rules = rules;
    m_Filtered = 0;
    StartUpdate();
    return 1;
}

int TRV_SizeFilesDlg::StartBuilder(uint32_t count)
{
    m_Builder.ClearAll();
    if (m_Report)
        return m_Builder.StartProcess(m_Report, m_Tree, count, m_Filtered, m_Rules);
    if (m_Reports && m_Remote)
        return m_Builder.StartProcess(m_Remote, m_Reports, count, m_Rules);
    if (m_Reports && m_Manager)
        return m_Builder.StartProcess(m_Manager, m_Reports, count, m_Rules);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFilesDlg::StartUpdate: internal error");
    return 0;
}

std::string TRV_SizeFilesDlg::DoneText(uint32_t count)
{
    m_Builder.StopAll();
    if (m_Subject[0])
        return TRV_FormatString("Top %lu %s", static_cast<unsigned long>(count), m_Subject);
    return TRV_FormatString("Top %lu Files by File Size", static_cast<unsigned long>(count));
}

int TRV_SizeFilesDlg::UpdateView()
{
    QTreeWidget* view = GetView();
    view->clear();
    QList<QTreeWidgetItem*> rows;
    for (auto* node = m_Builder.GetFileList()->GetTail(); node; node = node->m_Prev) {
        tagTRV_SIZE_FILE* entry = node->m_Item;
        auto* row = new TRV_SortTreeItem();
        TRV_Pixmap* icon = nullptr;
        if (m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(entry->Path, &icon) && icon &&
            !icon->GetImage().isNull())
            row->setIcon(0, QIcon(QPixmap::fromImage(icon->GetImage())));
        else
            row->setIcon(0, QIcon(":/images/file_16px.png"));
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        row->setText(1, QString::fromUtf8(entry->Path));
        row->setToolTip(1, row->text(1));
        row->setText(2, entry->UserName[0] ? QString::fromUtf8(entry->UserName) : QString("---"));
        char size[64];
        TRV_FormatSize(entry->Size, size, sizeof(size));
        row->setText(3, QString::fromUtf8(size));
        row->setData(4, Qt::DecorationRole, PaintShare(m_Builder.GetPercent(entry)));
        rows.append(row);
    }
    TRV_RowSort::AddItems(view, rows);
    return 1;
}

std::string TRV_SizeFilesDlg::ClipboardLine(QTreeWidgetItem* item)
{
    const tagTRV_SIZE_FILE* entry = FileEntryOf(item);
    char modified[64];
    TRV_FormatAbsTime(entry->Dates.ModificationDate, modified, sizeof(modified));
    return TRV_FormatString("%s\t%s\t%s\t%" PRIu64 "\t%.4f\n", modified, entry->UserName[0] ? entry->UserName : "---",
                            entry->Path, entry->Size, m_Builder.GetPercent(entry));
}

void TRV_SizeFilesDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_SizeFilesDlg::FileClicked()
{
    FileProperties();
}

void TRV_SizeFilesDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_SizeFilesDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_SizeFilesDlg::ExportToDatabase()
{
    ExportSelected("fname VARCHAR(4096), uname VARCHAR(64), cdt DATETIME, mdt DATETIME, adt DATETIME, size BIGINT, "
                   "spercent FLOAT",
                   "fname, uname, cdt, mdt, adt, size, spercent", 7, "Select one or more files to export.",
                   "%lu File%s Exported to the SQL Database");
}

int TRV_SizeFilesDlg::BindExportRow(TRV_UserTableWriter* writer, QTreeWidgetItem* item)
{
    const tagTRV_SIZE_FILE* entry = FileEntryOf(item);
    if (!entry)
        return 0;
    const double share = static_cast<double>(static_cast<int64_t>(m_Builder.GetPercent(entry) * 100.0 + 0.5)) / 100.0;
    writer->Bind(1, entry->Path);
    writer->Bind(2, entry->UserName[0] ? entry->UserName : "---");
    writer->BindTime(3, entry->Dates.CreationDate);
    writer->BindTime(4, entry->Dates.ModificationDate);
    writer->BindTime(5, entry->Dates.LastAccessDate);
    writer->Bind(6, entry->Size);
    writer->Bind(7, share);
    return 1;
}

int TRV_SizeFilesDlg::ContextEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {{"OpenWith", "Open File With ...", ":/images/advanced_options_16px.png"},
                           "OpenLocation",
                           "-",
                           "ExportToDatabase",
                           {"CopyDetails", "Copy To Clipboard"}});
    const int changes = !IsUpdating() && !(m_Config && m_Config->GetReadOnlyMode());
    QList<QAction*> changing;
    menu.addSeparator();
    changing << menu.addAction(QIcon(":/images/file_copy_16px.png"), "Copy To Directory ...", this,
                               &TRV_SizeFilesDlg::CopyFiles);
    changing << menu.addAction(QIcon(":/images/file_move_16px.png"), "Move To Directory ...", this,
                               &TRV_SizeFilesDlg::MoveFiles);
    menu.addSeparator();
    changing << menu.addAction(QIcon(":/images/gzip_copy_16px.png"), "Compress and Copy To ...", this,
                               &TRV_SizeFilesDlg::CopyFilesGZip);
    changing << menu.addAction(QIcon(":/images/gzip_move_16px.png"), "Compress and Move To ...", this,
                               &TRV_SizeFilesDlg::MoveFilesGZip);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/select_16px.png"), "Compare Files ...", this, &TRV_SizeFilesDlg::CompareFiles);
    changing << menu.addAction(QIcon(":/images/file_delete_16px.png"), "Delete Files ...", this,
                               &TRV_SizeFilesDlg::DeleteFiles);
    for (QAction* action : changing)
        action->setEnabled(changes);
    m_Verbs->AddTo(&menu, {"-", "Properties"});
    menu.exec(event->globalPos());
    return 1;
}
