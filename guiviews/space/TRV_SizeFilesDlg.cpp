/*
 * Lists the top files of one of three sources: a single report with its tree, or a list of reports
 * read through a remote interface or a report manager. Each Init stores its source and calls
 * StartUpdate; StartBuilder then chooses the matching builder call by looking at which pointers
 * are set. The results stay in m_Builder, and a row holds only a pointer to its entry, so the
 * clipboard line is made from the entry and not from the row's texts.
 */
#include "space/TRV_SizeFilesDlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeWidget>

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The titles and widths must stay in the order of the column numbers UpdateView writes: 0 icon, 1
// path, 2 user, 3 size, 4 share.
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

// Gives back the pointer UpdateView stored in the row. It is good only as long as the builder
// keeps that entry.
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
    connect(GetView(), &QTreeWidget::itemDoubleClicked, this, [this] { OpenFileLocation(); });
}

// The source is stored before StartUpdate, because StartBuilder reads these members. Only the
// pointers are kept, so the objects must stay alive while the dialog uses them.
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

// A single report wins over a list of reports, and the remote interface over the manager. With
// none of these complete, the error is reported and 0 returned.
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

// Besides making the caption this stops the builder. A count of 100 with the subject "Videos"
// gives "Top 100 Videos"; with no subject it gives "Top 100 Files by File Size".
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
    // The list is walked from tail to head, so its last entry becomes the top row.
    for (auto* node = m_Builder.GetFileList()->GetTail(); node; node = node->m_Prev) {
        tagTRV_SIZE_FILE* entry = node->m_Item;
        auto* row = new QTreeWidgetItem();
        TRV_Pixmap* icon = nullptr;
        // The generic file icon stands in when there is no factory, when it fails, or when it
        // yields no usable image.
        if (m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(entry->Path, &icon) && icon &&
            !icon->GetImage().isNull())
            row->setIcon(0, QIcon(QPixmap::fromImage(icon->GetImage())));
        else
            row->setIcon(0, QIcon(":/images/file_16px.png"));
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        row->setText(1, QString::fromUtf8(entry->Path));
        row->setText(2, entry->UserName[0] ? QString::fromUtf8(entry->UserName) : QString("---"));
        char size[64];
        TRV_FormatSize(entry->Size, size, sizeof(size));
        row->setText(3, QString::fromUtf8(size));
        // The share is a painted picture, not text; as a number it appears only in the clipboard
        // line.
        row->setData(4, Qt::DecorationRole, PaintShare(m_Builder.GetPercent(entry)));
        rows.append(row);
    }
    view->addTopLevelItems(rows);
    return 1;
}

// Tab-separated: modification time, user, path, size as a plain number and percent with four
// decimals, so 12.5 is written as 12.5000. The time has no column in the view.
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
    // The path is taken from the text of column 1, so that column has to hold the full,
    // unshortened path.
    if (QTreeWidgetItem* item = SelectedCurrent())
        OpenPath(item->text(1).toStdString(), 0);
}

int TRV_SizeFilesDlg::ContextEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/dir_16px.png"), "Open Location in File Manager ...", this,
                   &TRV_SizeFilesDlg::OpenFileLocation);
    menu.addSeparator();
    menu.addAction("Copy To Clipboard", this, &TRV_SizeFilesDlg::CopyToClipboard);
    menu.exec(event->globalPos());
    return 1;
}
