/*
 * Shows the records of a caller's file list as rows and runs reports, exports and file operations
 * on them. UpdateFileView builds the rows and stores in each a pointer to its record, which the
 * clipboard and database exports read back through RowFile. Copy, move and delete instead collect
 * the paths of the selected rows and hand them to TRV_ResultFileOps. After a move or delete, the
 * files that are gone are dropped from the list and the view is rebuilt from it, so rows and
 * records stay in step.
 */
#include "classify/TRV_ClsFilesDlg.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "classify/TRV_ClsFilesView.h"
#include "classify/TRV_ClsFileList.h"
#include "common/TRV_GuiPrompt.h"
#include "results/TRV_FileVerbs.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "results/TRV_ResultFileOps.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// One column of the view with its pixel width in each of the two layouts, with and without an
// owner column.
struct FileColumn {
    const char* Header;
    int WithOwner;
    int WithoutOwner;  // -1: not shown without owners
};
// Without owners the 96 pixels of the owner column go to the name (80 more) and the date (20
// more), so both layouts come out about equally wide: 692 and 696. UpdateFileView fills the
// columns by position, so a change of order here must be made there too.
const FileColumn kFileColumns[] = {{"", 24, 24},           {"File Name", 260, 340},    {"Last Modified", 140, 160},
                                   {"User Name", 96, -1},   {"File Size", 92, 92},      {"File Size (%)", 80, 80}};

void Inform(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", QString::fromUtf8(text));
}

}  // namespace

TRV_ClsFilesDlg::TRV_ClsFilesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* profile, TRV_PixmapFactory* factory, TRV_ClsFileList* list)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_List(list),
      m_Layout(new QVBoxLayout(this)),
      m_Factory(factory)
{
    setModal(true);
    setSizeGripEnabled(true);
    // A null list counts as empty here, which gives the title "Top 0 Files by File Size".
    const unsigned long files = list ? list->Count() : 0;
    setWindowTitle(QString::asprintf("Top %lu File%s by File Size", files, files == 1 ? "" : "s"));
    // Must be set before the header loop below, which picks the column layout by it.
    // UpdateFileView later uses the same flag to find the size column.
    m_Owners = list && list->GetOwnerReports() != 0;

    m_View = new TRV_ClsFilesView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headers;
    std::vector<int> widths;
    for (const FileColumn& column : kFileColumns) {
        const int width = m_Owners ? column.WithOwner : column.WithoutOwner;
        // A width of -1 drops the column entirely rather than hiding it, so the columns after it
        // move one place to the left.
        if (width < 0)
            continue;
        headers << column.Header;
        widths.push_back(width);
    }
    m_View->setColumnCount(static_cast<int>(headers.size()));
    m_View->setHeaderLabels(headers);
    for (size_t i = 0; i < widths.size(); ++i)
        m_View->setColumnWidth(static_cast<int>(i), widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsFilesDlg::FileClicked);
    // The selection is passed as a function over the view, not as a fixed set of rows. Column 1 is
    // where UpdateFileView writes the full path. The two Bind calls below route those verbs to
    // this dialog's own methods, since they need the records and not just the paths.
    m_Verbs = new TRV_FileVerbs(this, [this] { return TRV_FileVerbs::TreeSelection(m_View, 1); }, config, userConfig,
                                profile);
    m_Verbs->Bind("ExportToDatabase", [this] { ExportToDatabase(); });
    m_Verbs->Bind("CopyDetails", [this] { CopyToClipboard(); });
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    m_Export = new TRV_ToolButton(this, "Export", 68);
    m_Export->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Export->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_Export);
    menu->addAction(QIcon(":/images/file_html_16px.png"), "HTML Report ...", this, &TRV_ClsFilesDlg::SaveReportHtml);
    menu->addAction(QIcon(":/images/file_pdf_16px.png"), "PDF Report ...", this, &TRV_ClsFilesDlg::SaveReportPdf);
    menu->addAction(QIcon(":/images/file_excel_16px.png"), "Excel Report ...", this, &TRV_ClsFilesDlg::SaveReportXls);
    menu->addAction(QIcon(":/images/file_text_16px.png"), "Text Report ...", this, &TRV_ClsFilesDlg::SaveReportText);
    menu->addAction(QIcon(":/images/file_csv_16px.png"), "CSV Report ...", this, &TRV_ClsFilesDlg::SaveReportCsv);
    m_Export->setMenu(menu);
    buttons->addWidget(m_Export);
    // Without a configuration the dialog is writable. The flag disables the buttons here and the
    // menu entries in FilesContextEvent, and DoCopyProcess and DeleteFiles test it again before
    // they touch a file.
    m_ReadOnly = config && config->GetReadOnlyMode() ? 1 : 0;
    m_Copy = new TRV_ToolButton(this, "Copy", 60);
    m_Copy->SetSmallIcon(":/images/file_copy_16px.png");
    connect(m_Copy, &QToolButton::clicked, this, &TRV_ClsFilesDlg::CopyFiles);
    buttons->addWidget(m_Copy);
    m_Move = new TRV_ToolButton(this, "Move", 60);
    m_Move->SetSmallIcon(":/images/file_move_16px.png");
    connect(m_Move, &QToolButton::clicked, this, &TRV_ClsFilesDlg::MoveFiles);
    buttons->addWidget(m_Move);
    m_Delete = new TRV_ToolButton(this, "Delete", 60);
    m_Delete->SetSmallIcon(":/images/file_delete_16px.png");
    connect(m_Delete, &QToolButton::clicked, this, &TRV_ClsFilesDlg::DeleteFiles);
    buttons->addWidget(m_Delete);
    for (TRV_ToolButton* button : {m_Copy, m_Move, m_Delete})
        button->setEnabled(!m_ReadOnly);
    buttons->addStretch();
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_Close);
    m_Layout->addLayout(buttons);

    resize(760, 420);
    setMinimumSize(760, 420);
}

TRV_ClsFilesDlg::~TRV_ClsFilesDlg() = default;

int TRV_ClsFilesDlg::FillDialog()
{
    UpdateFileView();
    m_Close->setFocus(Qt::OtherFocusReason);
    return 1;
}

// Gives the file's percentage of all the listed space, so 250 bytes in a list of 1000 give 25.0.
// An empty file or a zero total gives 0 and avoids the division. Each call walks the whole list,
// which is why UpdateFileView sums the total once for itself instead of calling this for every
// row.
double TRV_ClsFilesDlg::Share(const tagTRV_CLS_FILE* file) const
{
    uint64_t total = 0;
    for (auto* node = m_List->GetHead(); node; node = node->m_Next)
        total += node->m_Item->Size;
    return file->Size && total ? static_cast<double>(file->Size) / static_cast<double>(total) * 100.0 : 0.0;
}

int TRV_ClsFilesDlg::UpdateFileView()
{
    // One picture serves as the canvas for all the rows: it is wiped, drawn and copied once per
    // file.
    QPixmap picture(82, 14);
    QLinearGradient bar(0, 0, 0, 12);
    bar.setColorAt(0, QColor("#E8F0F8"));
    bar.setColorAt(0.6, QColor("#B4D4E4"));
    bar.setColorAt(1, QColor("#E8F0F8"));
    QLinearGradient frame(0, 0, 0, 12);
    frame.setColorAt(0, QColor("#E8F0F8"));
    frame.setColorAt(0.2, QColor("#fdfeff"));
    frame.setColorAt(0.9, QColor("#fdfeff"));
    frame.setColorAt(1, QColor("#E8F0F8"));
    // Old rows have to go first, as this also runs again after files were removed and would
    // otherwise list the rest twice.
    m_View->clear();
    uint64_t total = 0;
    for (auto* node = m_List->GetHead(); node; node = node->m_Next)
        total += node->m_Item->Size;
    // The share column follows directly after the size, so it is column 5 with owners and column 4
    // without.
    const int sizeColumn = m_Owners ? 4 : 3;
    QList<QTreeWidgetItem*> items;
    // Rows are created from the tail of the list to its head, so they are handed over in reverse
    // list order.
    for (auto* node = m_List->GetTail(); node; node = node->m_Prev) {
        const tagTRV_CLS_FILE* file = node->m_Item;
        auto* item = new TRV_SortTreeItem();
        TRV_Pixmap* icon = nullptr;
        // The general file icon stands in when there is no factory, when the factory fails, or
        // when it succeeds but leaves no icon.
        if (m_Factory && m_Factory->CreateFileTypeIconSmall(file->FullPath, &icon) && icon)
            item->setIcon(0, QIcon(QPixmap::fromImage(icon->GetImage())));
        else
            item->setIcon(0, QIcon(":/images/file_16px.png"));
        item->setText(1, QString::fromUtf8(file->FullPath ? file->FullPath : ""));
        char text[260] = {};
        TRV_FormatDateTimeString(file->ModificationDate, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0,
                                 text, sizeof(text));
        item->setText(2, QString::fromUtf8(text));
        if (m_Owners)
            item->setText(3, QString::fromUtf8(file->OwnerName ? file->OwnerName : "NA"));
        TRV_FormatSize(file->Size, text, sizeof(text));
        item->setText(sizeColumn, QString::fromUtf8(text));
        // Scales the share to the 80 pixel frame: 250 of 1000 bytes fill 20 pixels. The cast
        // rounds down, so a file below 1/80 of the total shows no bar, though its percentage is
        // still written.
        const int width = file->Size && total
                              ? static_cast<int>(static_cast<double>(file->Size) / static_cast<double>(total) * 80.0)
                              : 0;
        // Clears what the previous row drew, since its bar may have been longer and its text would
        // show through.
        picture.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is copied below.
            QPainter painter(&picture);
            painter.setPen(QColor("#4080A0"));
            painter.setBrush(frame);
            painter.drawRect(0, 0, 80, 12);
            painter.fillRect(1, 1, width, 12, bar);
            const double percent =
                file->Size && total ? static_cast<double>(file->Size) / static_cast<double>(total) * 100.0 : 0.0;
            TRV_FormatPercent(percent, text, sizeof(text));
            painter.setPen(QColor("#204060"));
            const QString share = QString::fromUtf8(text);
            // Centres the text on the frame by moving it left of x = 41 by half its width: a text
            // 30 pixels wide starts at 26.
            painter.drawText(41 - painter.fontMetrics().horizontalAdvance(share) / 2, 11, share);
        }
        // copy() gives the row pixels of its own, independent of the canvas that the next row
        // draws on.
        item->setData(sizeColumn + 1, Qt::DecorationRole, picture.copy());
        // The row only borrows the record, which belongs to the list. Once a record is deleted
        // from the list its row must not be used any more, so removals have to be followed by a
        // rebuild of the view.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(file)));
        items.push_back(item);
    }
    TRV_RowSort::AddItems(m_View, items);
    return 1;
}

// Gives null for a null item, and also for a row without a stored pointer, because the missing
// value reads as 0. Callers test the result before using it.
const tagTRV_CLS_FILE* TRV_ClsFilesDlg::RowFile(QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<const tagTRV_CLS_FILE*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// In a view with extended selection the current row need not be selected: Ctrl+click on a selected
// row deselects it but leaves it current. That case counts as no path.
QString TRV_ClsFilesDlg::CurrentPath() const
{
    QTreeWidgetItem* current = m_View->currentItem();
    return current && current->isSelected() ? current->text(1) : QString();
}

// Decides by the current row, through CurrentPath, and shows the caller's message when there is
// none. The callers then go through all the selected rows themselves.
int TRV_ClsFilesDlg::HasSelectedRow(const char* message)
{
    if (!CurrentPath().isEmpty())
        return 1;
    Inform(this, message);
    return 0;
}

void TRV_ClsFilesDlg::FileClicked(QTreeWidgetItem*, int)
{
    FileProperties();
}

void TRV_ClsFilesDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_ClsFilesDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_ClsFilesDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

// The menu can live on the stack because exec blocks until it is closed. The entries that write
// files are gathered in one list, so that read-only mode greys them out together.
void TRV_ClsFilesDlg::FilesContextEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {{"OpenWith", "Open File With ...", ":/images/advanced_options_16px.png"},
                           {"OpenLocation", "Open Containing Folder ...", ":/images/dir_16px.png"},
                           "-",
                           "ExportToDatabase",
                           {"CopyDetails", "Copy To Clipboard"},
                           "-"});
    QList<QAction*> actions;
    actions << menu.addAction(QIcon(":/images/file_copy_16px.png"), "Copy To Directory ...", this,
                              &TRV_ClsFilesDlg::CopyFiles);
    actions << menu.addAction(QIcon(":/images/file_move_16px.png"), "Move To Directory ...", this,
                              &TRV_ClsFilesDlg::MoveFiles);
    menu.addSeparator();
    actions << menu.addAction(QIcon(":/images/gzip_copy_16px.png"), "Compress and Copy To ...", this,
                              &TRV_ClsFilesDlg::CopyFilesGZip);
    actions << menu.addAction(QIcon(":/images/gzip_move_16px.png"), "Compress and Move To ...", this,
                              &TRV_ClsFilesDlg::MoveFilesGZip);
    menu.addSeparator();
    actions << menu.addAction(QIcon(":/images/file_delete_16px.png"), "Delete Files ...", this,
                              &TRV_ClsFilesDlg::DeleteFiles);
    for (QAction* action : actions)
        action->setEnabled(!m_ReadOnly);
    m_Verbs->AddTo(&menu, {"-", {"Properties", "File Properties ...", ":/images/options_16px.png"}});
    menu.exec(event->globalPos());
}

// Returns 1 only when the report was written. An unknown format, an empty list, a cancelled dialog
// and a failed save all give 0.
int TRV_ClsFilesDlg::SaveReportFile(uint32_t format)
{
    // The format is checked first, so an unsupported one ends here before any dialog opens.
    const char* extension = TRV_ReportFormatExtension(format, TRV_RF_DOCUMENT);
    if (!extension)
        return 0;
    if (!m_List || !m_List->GetHead()) {
        Inform(this, "No data to save report file.");
        return 0;
    }
    char directory[4096] = {};
    // The proposed folder is the user's directory, or the system disk when that cannot be found.
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    // The time is written with dashes because Windows does not allow colons in file names. With
    // seconds in it, reports saved one after another get different proposed names.
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HH-mm-ss");
    const QString proposed = QString("%1/Harbrook Top Files Report %2.%3")
                                 .arg(QString::fromUtf8(directory), stamp, QString::fromUtf8(extension));
    const QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(this, "Save Report File", proposed,
                                                                     QString("*.%1").arg(extension));
    if (chosen.isEmpty())
        return 0;
    char path[4096] = {};
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1);
    if (!m_List->SaveReport(format, path))
        return 0;
    Inform(this, "Operation Successfully Completed");
    return 1;
}

// Writes one line per selected row: modification time, owner, path, size in bytes and share,
// separated by tabs. The size is the plain number and the share has four decimals, such as
// 25.0000, so the text can be pasted into a spreadsheet and calculated with. An unknown owner
// becomes "NA", as in the view.
QString TRV_ClsFilesDlg::BuildClipboardText() const
{
    QString text;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        const tagTRV_CLS_FILE* file = item->isSelected() ? RowFile(item) : nullptr;
        if (!file)
            continue;
        char time[260] = {};
        TRV_FormatAbsTime(file->ModificationDate, time, sizeof(time));
        text += QString::fromUtf8(time) + "\t" + QString::fromUtf8(file->OwnerName ? file->OwnerName : "NA") + "\t" +
                QString::fromUtf8(file->FullPath ? file->FullPath : "") +
                QString::asprintf("\t%llu\t%.4f\n", static_cast<unsigned long long>(file->Size), Share(file));
    }
    return text;
}

void TRV_ClsFilesDlg::CopyToClipboard()
{
    if (!HasSelectedRow("Select one or more files to copy to the clipboard."))
        return;
    QString text = BuildClipboardText();
    if (text.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "No information to copy to the clipboard.");
        return;
    }
    QApplication::clipboard()->setText(text);
    Inform(this, "Selected information copied to the clipboard.");
}

void TRV_ClsFilesDlg::ExportToDatabase()
{
    if (!HasSelectedRow("Select one or more files to export."))
        return;
    // The column definitions, the column names and the count of 7 must agree with each other and
    // with the Bind numbers below, which start at 1. A new column needs a change in all four
    // places.
    TRV_UserTableWriter writer(m_Config, m_UserConfig,
                               "fname VARCHAR(4096), uname VARCHAR(256), cdt DATETIME, mdt DATETIME, adt DATETIME, "
                               "size BIGINT, spercent FLOAT",
                               "fname, uname, cdt, mdt, adt, size, spercent", 7);
    // Nothing is bound or written unless the table could be opened.
    if (!writer.OpenForUser(this))
        return;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        const tagTRV_CLS_FILE* file = item->isSelected() ? RowFile(item) : nullptr;
        if (!file)
            continue;
        // Rounds the share to two decimals by adding a half and cutting off: 12.346 becomes
        // 1234.6, then 1235.1, then 1235 and finally 12.35.
        const double share = static_cast<double>(static_cast<int64_t>(Share(file) * 100.0 + 0.5)) / 100.0;
        writer.Bind(1, file->FullPath ? file->FullPath : "");
        writer.Bind(2, file->OwnerName ? file->OwnerName : "NA");
        writer.BindTime(3, file->CreationDate);
        writer.BindTime(4, file->ModificationDate);
        writer.BindTime(5, file->LastAccessDate);
        writer.Bind(6, file->Size);
        writer.Bind(7, share);
        // The first row that fails ends the loop. Commit is still called, and its result decides
        // whether the error or the row count is shown.
        if (!writer.AddRow())
            break;
    }
    if (!writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    const unsigned long rows = writer.GetRows();
    Inform(this, QString::asprintf("%lu File%s Exported to the SQL Database", rows, rows == 1 ? "" : "s")
                     .toUtf8()
                     .constData());
}

// Adds the path of each selected row to the caller's list and returns 1 when the list has an
// entry. Otherwise it asks the user to select files, with the action word in the sentence, and
// returns 0 so that the caller stops. The list should come in empty, since the result depends on
// its total count.
int TRV_ClsFilesDlg::InitSelection(TRV_List<unsigned long>* list, const char* actionWord, int)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected())
            TRV_ResultFileOps::AddPath(list, item->text(1).toUtf8().constData());
    }
    if (list->Count())
        return 1;
    Inform(this, QString::asprintf("Select one or more files to %s.", actionWord).toUtf8().constData());
    return 0;
}

// Runs one of four operations chosen by two flags: move = 1 with compress = 0 gives
// TRV_FILE_OP_MOVE, and move = 0 with compress = 1 gives TRV_FILE_OP_COPY_ZIP. Returns 0 in
// read-only mode, without a selection or when the run fails, and the view then stays as it was.
int TRV_ClsFilesDlg::DoCopyProcess(int move, int compress)
{
    if (m_ReadOnly)
        return 0;
    const uint32_t operation = compress ? (move ? TRV_FILE_OP_MOVE_ZIP : TRV_FILE_OP_COPY_ZIP)
                                        : (move ? TRV_FILE_OP_MOVE : TRV_FILE_OP_COPY);
    const char* word = TRV_ResultFileOps::GetOperationWord(operation);
    // Stays empty, because the rows here are files only, but Run takes both lists.
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!InitSelection(&files, word, move))
        return 0;
    tagTRV_FILE_OP options;
    options.Title = word;
    options.OverwriteMode = 2;
    options.AutoClose = 0;
    options.TabMask = 51;
    TRV_ResultFileOps operations(this, m_Config, m_UserConfig, m_Profile);
    if (!operations.Run(operation, &dirs, &files, options))
        return 0;
    // A move takes files out of the report, so their rows go too. After a copy everything is still
    // in place and only the selection is cleared.
    if (move)
        RemoveSelectedItems(operations.GetGonePaths());
    else
        m_View->clearSelection();
    return 1;
}

void TRV_ClsFilesDlg::DeleteFiles()
{
    if (m_ReadOnly)
        return;
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (!InitSelection(&files, "delete", 1))
        return;
    tagTRV_FILE_OP options;
    options.Title = "Delete";
    options.AutoClose = 0;
    options.DeleteDialogTabs = 2;
    TRV_ResultFileOps operations(this, m_Config, m_UserConfig, m_Profile);
    // When Run returns 0 no row is removed. Otherwise the paths it reports as gone decide, not the
    // selection alone.
    if (operations.Run(TRV_FILE_OP_DELETE, &dirs, &files, options))
        RemoveSelectedItems(operations.GetGonePaths());
}

// Drops the selected files whose path appears in gone from the list, then rebuilds the view.
int TRV_ClsFilesDlg::RemoveSelectedItems(const std::vector<std::string>& gone)
{
    // Only files the run really took away leave the list: one the engine
    // could not move or delete is still there to act on.
    std::vector<uint32_t> ids;
    // The ids are collected first and deleted afterwards, so this loop never reads a record
    // through a row after it was taken off the list.
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        const tagTRV_CLS_FILE* file = item->isSelected() ? RowFile(item) : nullptr;
        if (file && file->FullPath && std::find(gone.begin(), gone.end(), file->FullPath) != gone.end())
            ids.push_back(file->FileId);
    }
    for (uint32_t id : ids)
        m_List->DeleteFile(id);
    // Rebuilding replaces the stored record pointers and also works out the shares anew: a file of
    // 250 bytes in a list of 1000 goes from 25% to 50% when a 500 byte file leaves.
    UpdateFileView();
    return 1;
}
