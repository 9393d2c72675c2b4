/*
 * Runs a comparison of two files from a modal window and lists its result as it grows. A caller's
 * path list and the Compare button both start m_Comparator and then go through ShowComparing,
 * which locks the inputs and starts the timer. Each tick brings new or altered change records into
 * the view; the first tick that finds the comparator out of status 11 shows the outcome, unlocks
 * the inputs and stops the timer. The change list is shared with the comparator's thread, so it is
 * walked only between a successful Wait on GetReady() and the matching Set.
 */
#include "compare/TRV_FileCompareDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "compare/TRV_ChangeView.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// Stands for "no update shown yet" and makes UpdateChangeView walk the list from its head. It has
// to equal the initial value of m_LastUpdate in the class.
constexpr uint32_t kNothingShown = 0xFFFFFFFFu;

struct ColumnRow {
    const char* Header;
    int Width;
};
// The order here is the column numbering that UpdateChangeView writes to: column 0 carries just
// the icon, 1 the position, 6 the similarity. A column moved here has to move there too.
const ColumnRow kColumns[] = {{"", 24},           {"Position", 100},       {"Data Length", 96},
                              {"Disk Blocks", 96}, {"Changed Blocks", 96}, {"Changed Bytes", 96},
                              {"Similarity", 60}};

void Message(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", QString::fromUtf8(text));
}

}  // namespace

TRV_FileCompareDlg::TRV_FileCompareDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Compare Files");
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);

    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(7, "Select Files To Compare");
    m_Layout->addWidget(m_Status);
    CreateChangeView();
    m_Layout->addWidget(m_View, 1);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Layout->addWidget(m_Progress);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* grid = new QGridLayout();
    // Fills one input row. The member pointers are passed by address so that one lambda can create
    // both sets of widgets; the dialog is their parent and deletes them.
    auto row = [&](int index, const char* caption, QLabel** label, QLineEdit** edit, TRV_ToolButton** browse) {
        *label = new QLabel(caption, this);
        *edit = new QLineEdit(this);
        (*edit)->setMaxLength(520);
        *browse = new TRV_ToolButton(this, "...", 60);
        (*browse)->setFixedSize(24, 24);
        if (!TRV_IsGuiThemed())
            (*browse)->setStyleSheet(TRV_GUI_TOOL_BUTTON_STYLE);
        grid->addWidget(*label, index, 0);
        grid->addWidget(*edit, index, 1);
        grid->addWidget(*browse, index, 2);
        // Return in either field does the same as the Compare button.
        connect(*edit, &QLineEdit::returnPressed, this, &TRV_FileCompareDlg::StartProcess);
    };
    row(0, "File Name 1:", &m_Label1, &m_File1, &m_Browse1);
    row(1, "File Name 2:", &m_Label2, &m_File2, &m_Browse2);
    connect(m_Browse1, &QToolButton::clicked, this, &TRV_FileCompareDlg::BrowseFile1);
    connect(m_Browse2, &QToolButton::clicked, this, &TRV_FileCompareDlg::BrowseFile2);
    m_Layout->addLayout(grid, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_Compare = new TRV_ToolButton(this, "Compare", 82);
    m_Compare->SetSmallIcon(":/images/select_16px.png");
    connect(m_Compare, &QToolButton::clicked, this, &TRV_FileCompareDlg::StartProcess);
    buttons->addWidget(m_Compare);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &TRV_FileCompareDlg::CloseDialog);
    buttons->addWidget(m_Close);
    buttons->addStretch();
    m_Layout->addLayout(buttons);
    m_Close->setFocus();

    resize(640, 406);
    setMinimumSize(640, 406);
}

TRV_FileCompareDlg::~TRV_FileCompareDlg()
{
    StopTimer();
    // The comparator's destructor ends a comparison that still runs; the
    // rows go with the view, before the records that point at them.
}

// Has to run before the constructor adds m_View to the layout, as it creates the view.
int TRV_FileCompareDlg::CreateChangeView()
{
    m_View = new TRV_ChangeView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->header()->setSectionsMovable(false);
    QStringList headers;
    for (const ColumnRow& column : kColumns)
        headers << column.Header;
    m_View->setColumnCount(static_cast<int>(std::size(kColumns)));
    m_View->setHeaderLabels(headers);
    // The widths given, widened where the font would cut a header.
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_View->setColumnWidth(i, std::max(kColumns[i].Width, m_View->header()->sectionSizeHint(i)));
    return 1;
}

// Close is left out on purpose of the list: while a comparison runs it is the Cancel button and
// must stay usable.
int TRV_FileCompareDlg::EnableControls(int enable)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_Compare, m_File1, m_File2, m_Browse1, m_Browse2})
        widget->setEnabled(enable != 0);
    return 1;
}

// Called by both entries once the comparator has accepted the files. Even a comparison that ends
// at once is reported by the first tick, about 100 ms later, so timerEvent is the one place that
// writes an outcome.
void TRV_FileCompareDlg::ShowComparing()
{
    m_Status->SetStatusString(4, "Please Wait, Comparing Files ...");
    m_Close->setText("Cancel");
    EnableControls(0);
    m_TimerId = startTimer(100);
}

// May be called with no timer running. Resetting the id to -1 keeps a second call from killing a
// timer twice and is also what IsComparing() reads.
void TRV_FileCompareDlg::StopTimer()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
    m_TimerId = -1;
}

// Returns 1 also when there is nothing to start: a comparison already runs, the list is null or
// empty, or it holds a single path. 0 means that the comparator refused the two files, and
// OpenComparison then never shows the window. Paths after the second are ignored.
int TRV_FileCompareDlg::CompareFiles(TRV_List<unsigned long>* paths)
{
    if (m_Comparator.GetProcessStatus() == 11 || !paths || !paths->GetHead())
        return 1;
    auto* first = paths->GetHead();
    m_File1->setText(QString::fromUtf8(first->m_Name ? first->m_Name : ""));
    auto* second = first->m_Next;
    // With one path the first field is filled and the window waits for the user to give the
    // second.
    if (!second)
        return 1;
    m_File2->setText(QString::fromUtf8(second->m_Name ? second->m_Name : ""));
    m_View->clear();
    m_LastUpdate = kNothingShown;
    uint32_t error = 0;
    if (!m_Comparator.CompareFiles(first->m_Name, second->m_Name, &error))
        return 0;
    ShowComparing();
    return 1;
}

void TRV_FileCompareDlg::StartProcess()
{
    // A second start during a run would clear the view and the records that the run still fills.
    if (m_Comparator.GetProcessStatus() == 11)
        return;
    if (m_File1->text().isEmpty()) {
        Message(this, "Please, enter the first file name.");
        return;
    }
    if (m_File2->text().isEmpty()) {
        Message(this, "Please, enter the second file name.");
        return;
    }
    // The typed text stays in the fields; the existence checks and the comparator both work on
    // these normalised copies, so they look at the same file.
    char path1[4096] = {};
    char path2[4096] = {};
    TRV_NormalizePath(m_File1->text().toUtf8().constData(), path1, sizeof(path1), 1);
    TRV_NormalizePath(m_File2->text().toUtf8().constData(), path2, sizeof(path2), 1);
    if (!TRV_IsFileExists(path1)) {
        Message(this, "The first file does not exist.");
        return;
    }
    if (!TRV_IsFileExists(path2)) {
        Message(this, "The second file does not exist.");
        return;
    }
    StopTimer();
    // Rows and records are dropped together. A record keeps a pointer to its row, so a record that
    // outlived clear() would point at a deleted item.
    m_View->clear();
    m_Comparator.ClearAll();
    m_Progress->setValue(0);
    m_LastUpdate = kNothingShown;
    uint32_t error = 0;
    if (!m_Comparator.CompareFiles(path1, path2, &error))
        return;
    ShowComparing();
}

// Index 0 fills the first field, any other the second. A cancelled file question gives an empty
// string and leaves the field as it was.
void TRV_FileCompareDlg::BrowseFile(int index)
{
    QString chosen = TRV_GuiPrompt::Current()->GetOpenFileName(
        this, index ? "Select Second File" : "Select First File", TRV_GuiDefaultDirectory(), QString());
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1);
    (index ? m_File2 : m_File1)->setText(QString::fromUtf8(path));
}

// Shows what changed since m_LastUpdate. Returns 1 also when nothing is new or the list is busy,
// and 0 only when a row cannot be allocated. After the Wait has succeeded, each way out has to
// call Set, or the comparator's thread could not get the list again.
int TRV_FileCompareDlg::UpdateChangeView()
{
    auto* list = m_Comparator.GetChangeList();
    if (m_Comparator.GetUpdateId() == m_LastUpdate)
        return 1;
    // The GUI thread never blocks on the comparison: when its thread holds
    // the list, the next tick tries again.
    if (m_Comparator.GetReady()->Wait(0) != TRV_WAIT_OBJECT)
        return 1;
    if (!list->GetHead()) {
        m_Comparator.GetReady()->Set();
        return 1;
    }
    auto* node = list->GetHead();
    // Looks for the first record newer than the last one shown, starting from the tail. With
    // m_LastUpdate 5 and ids 3, 5, 6, 7 it steps back over 7 and 6, stops at 5 and begins with 6.
    // This relies on new and altered records standing at the end in rising order of id. If all are
    // newer, it begins at the head.
    if (m_LastUpdate != kNothingShown) {
        auto* back = list->GetTail();
        while (back && back->m_Item->UpdateId > m_LastUpdate)
            back = back->m_Prev;
        node = back ? back->m_Next : list->GetHead();
    }
    for (; node; node = node->m_Next) {
        tagTRV_FILE_CHANGES* change = node->m_Item;
        // A record that already has a row was altered since it was shown: its figures are
        // rewritten in place instead of adding a second row. The position is written just once, on
        // creation.
        auto* item = static_cast<QTreeWidgetItem*>(change->Row);
        if (!item) {
            item = new (std::nothrow) TRV_SortTreeItem(m_View);
            if (!item) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileCompareDlg::UpdateChangeView: cannot create item");
                m_Comparator.GetReady()->Set();
                return 0;
            }
            // At least eight hex digits: 4096 shows as 0x00001000, and positions beyond 32 bits
            // simply grow longer.
            item->setText(1, QString::asprintf("0x%.8llX", static_cast<unsigned long long>(change->Position)));
            change->Row = item;
        }
        item->setIcon(0, QIcon(change->ChangedBytes ? ":/images/action_16px.png" : ":/images/ok_16px.png"));
        char size[260] = {};
        TRV_FormatSize(change->DataLength, size, sizeof(size));
        item->setText(2, QString::fromUtf8(size));
        item->setText(3, QString::asprintf("%lu", static_cast<unsigned long>(change->DiskBlocks)));
        item->setText(4, QString::asprintf("%lu", static_cast<unsigned long>(change->ChangedBlocks)));
        item->setText(5, QString::asprintf("%llu", static_cast<unsigned long long>(change->ChangedBytes)));
        item->setText(6, QString::asprintf("%.2f %c", change->Similarity, '%'));
    }
    // Taken while the list is still held. Read after Set, the id could already cover records that
    // this walk has not shown.
    m_LastUpdate = m_Comparator.GetUpdateId();
    m_Comparator.GetReady()->Set();
    return 1;
}

void TRV_FileCompareDlg::timerEvent(QTimerEvent* event)
{
    // Timers that are not the dialog's own belong to the base class.
    if (event->timerId() != m_TimerId || m_TimerId == -1) {
        QDialog::timerEvent(event);
        return;
    }
    UpdateChangeView();
    const uint32_t status = m_Comparator.GetProcessStatus();
    if (status == 11) {
        m_Progress->setValue(static_cast<int>(m_Comparator.GetProgress()));
        return;
    }
    if (status == 1) {
        // The total is an amount of changed data, shown below as a size, not a number of regions;
        // zero means identical files.
        if (m_Comparator.GetTotalChanges() == 0) {
            m_Status->SetStatusString(1, "Operation Completed - Files Are Identical");
        } else {
            char size[260] = {};
            TRV_FormatSize(m_Comparator.GetTotalChanges(), size, sizeof(size));
            m_Status->SetStatusStringEx(4, "Operation Completed - %s of Changed Data Detected - Similarity %.2f %c",
                                        size, m_Comparator.GetSimilarity(), '%');
        }
        m_Progress->setValue(100);
    } else if (status == 0) {
        m_Status->SetStatusString(5, "Operation Failed");
        m_Progress->setValue(0);
    } else {
        m_Status->SetStatusString(5, "Internal Error");
        m_Progress->setValue(0);
    }
    // Undoes ShowComparing for all three outcomes, so the user can start again in the same window.
    m_Close->setText("Close");
    EnableControls(1);
    StopTimer();
}

// Serves both captions of the button. As Cancel it stops the comparison and closes the window as
// well, without going back to the inputs.
void TRV_FileCompareDlg::CloseDialog()
{
    if (m_Comparator.GetProcessStatus() == 11) {
        m_Comparator.StopAll();
        StopTimer();
    }
    accept();
}
