/*
 * Lets the user tick the charts of a consolidated disk space report and set its title and category
 * limit. FillDialog stores the title and the limit and rebuilds the list; each row carries its
 * chart kind as item data, from which GetReportData reads the ticked kinds back. The options
 * dialog works on copies of the title and limit, which are taken over only when it is accepted.
 * Save closes the dialog only if at least one row is ticked.
 */
#include "size/TRV_ConsReportDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "size/TRV_ConsReportOptionsDlg.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

struct ChartKind {
    unsigned long Kind;
    const char* Name;
    const char* Icon;
};
// The kinds have gaps (9 is followed by 13), so FindKind searches by value and the position in
// this table has no meaning of its own.
const ChartKind kChartKinds[] = {{0, "File Extension", ":/images/disk_space_16px.png"},
                                 {1, "File Category", ":/images/plugin_16px.png"},
                                 {2, "File Size", ":/images/size_16px.png"},
                                 {3, "User Name", ":/images/user_16px.png"},
                                 {4, "Creation Time", ":/images/time_16px.png"},
                                 {5, "Modification Time", ":/images/time_16px.png"},
                                 {6, "Last Access Time", ":/images/time_16px.png"},
                                 {7, "Creation Date", ":/images/date_16px.png"},
                                 {8, "Modification Date", ":/images/date_16px.png"},
                                 {9, "Last Access Date", ":/images/date_16px.png"},
                                 {13, "Custom Rules", ":/images/profile_16px.png"},
                                 {16, "File Attribute", ":/images/file_attr_16px.png"},
                                 {18, "Creation Year", ":/images/year_16px.png"},
                                 {19, "Modification Year", ":/images/year_16px.png"},
                                 {20, "Last Access Year", ":/images/year_16px.png"}};
// Stands in for a kind the table lacks, so FindKind has a row to return in every case. Kind 14
// would be shown as File Category, while its list row still keeps and reports 14.
const ChartKind kOtherKind = {1, "File Category", ":/images/plugin_16px.png"};

const ChartKind& FindKind(unsigned long kind)
{
    for (const ChartKind& row : kChartKinds) {
        if (row.Kind == kind)
            return row;
    }
    return kOtherKind;
}

constexpr const char* kChartsStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

// Copies UTF-8 text into a bounded buffer without cutting a character.
void CopyText(char* target, const QByteArray& text, unsigned long length)
{
    // A length of 0 leaves no room even for the terminator, and length - 1 below would wrap to a
    // huge number.
    if (!length)
        return;
    // One byte is kept for the terminator. With a 260-byte buffer and a longer text, size starts
    // at 259; if a two-byte character sits at offsets 258 and 259, byte 259 is a continuation byte
    // (10xxxxxx), so size drops to 258 and the whole character is left out. A text that fits is
    // not shortened, as size then equals its length.
    size_t size = std::min<size_t>(static_cast<size_t>(text.size()), length - 1);
    while (size > 0 && size < static_cast<size_t>(text.size()) &&
           (static_cast<unsigned char>(text[static_cast<qsizetype>(size)]) & 0xC0) == 0x80)
        --size;
    TRV_StrnCpy(target, text.left(static_cast<qsizetype>(size)).constData(), static_cast<uint32_t>(length));
}

}  // namespace

TRV_ConsReportDlg::TRV_ConsReportDlg(QWidget* parent)
    : QDialog(parent), m_Status(nullptr), m_Layout(new QVBoxLayout(this)), m_Buttons(new QHBoxLayout())
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Save Consolidated Report");
    // Default title, which stays in force until FillDialog or the options dialog replaces it.
    TRV_StrnCpy(m_Title, "Consolidated Disk Space Usage Report", sizeof(m_Title));
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select Consolidated Report Charts");
    m_Layout->addWidget(m_Status);
    CreateChartsView();
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* all = new TRV_ToolButton(this, "Select All", 80);
    all->SetSmallIcon(":/images/ok_16px.png");
    connect(all, &QToolButton::clicked, this, &TRV_ConsReportDlg::SelectAll);
    m_Buttons->addWidget(all);
    auto* none = new TRV_ToolButton(this, "Unselect All", 74);
    connect(none, &QToolButton::clicked, this, &TRV_ConsReportDlg::UnselectAll);
    m_Buttons->addWidget(none);
    auto* options = new TRV_ToolButton(this, "Options", 60);
    connect(options, &QToolButton::clicked, this, &TRV_ConsReportDlg::ViewOptions);
    m_Buttons->addWidget(options);
    m_Buttons->addStretch();
    auto* save = new TRV_ToolButton(this, "Save", 60);
    save->SetSmallIcon(":/images/floppy_disk_16px.png");
    connect(save, &QToolButton::clicked, this, &TRV_ConsReportDlg::Accept);
    m_Buttons->addWidget(save);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Buttons->addWidget(cancel);
    m_Layout->addLayout(m_Buttons);
    // Focus starts on Cancel, so a key pressed right after opening does not trigger Save.
    cancel->setFocus(Qt::OtherFocusReason);
    resize(480, 278);
    setMinimumSize(480, 278);
}

const char* TRV_ConsReportDlg::GetChartName(unsigned long kind)
{
    return FindKind(kind).Name;
}

const char* TRV_ConsReportDlg::GetChartIcon(unsigned long kind)
{
    return FindKind(kind).Icon;
}

// Finds a button by its exact caption, case included, and returns null when there is none.
// Changing a caption in the constructor therefore changes what callers have to pass.
TRV_ToolButton* TRV_ConsReportDlg::GetButton(const char* text) const
{
    for (TRV_ToolButton* button : findChildren<TRV_ToolButton*>()) {
        if (button->text() == QString::fromUtf8(text))
            return button;
    }
    return nullptr;
}

void TRV_ConsReportDlg::CreateChartsView()
{
    m_Charts = new QTreeWidget(this);
    m_Charts->setStyleSheet(kChartsStyle);
    m_Charts->setIconSize(QSize(16, 16));
    m_Charts->setUniformRowHeights(true);
    m_Charts->setRootIsDecorated(false);
    // Rows have to stay in the order they were added, because GetSelectedCharts reports the kinds
    // in row order.
    m_Charts->setSortingEnabled(false);
    m_Charts->setItemsExpandable(false);
    m_Charts->setAllColumnsShowFocus(true);
    m_Charts->setColumnCount(3);
    m_Charts->setHeaderLabels({"", "", "Disk Space Usage Charts"});
    m_Charts->setColumnWidth(0, 24);
    m_Charts->setColumnWidth(1, 24);
    m_Charts->setColumnWidth(2, 100);
    m_Charts->header()->setSectionsMovable(false);
    connect(m_Charts, &QTreeWidget::itemDoubleClicked, this, &TRV_ConsReportDlg::ChartClicked);
    m_Layout->addWidget(m_Charts);
}

// Passing the tree to the item's constructor appends the row and gives the tree ownership of it.
// Column 0 holds the tick and the kind, column 1 the icon and column 2 the text.
int TRV_ConsReportDlg::AddChart(unsigned long kind, int checked)
{
    auto* item = new QTreeWidgetItem(m_Charts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // Stored as qulonglong to match the toULongLong call with which GetSelectedCharts reads it.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(kind)));
    item->setIcon(1, QIcon(GetChartIcon(kind)));
    item->setText(2, QString("Show Disk Space Usage Per %1").arg(QString::fromUtf8(GetChartName(kind))));
    return 1;
}

// Drops the old rows along with their ticks. A null or empty list leaves no rows, and Accept then
// refuses to close the dialog.
int TRV_ConsReportDlg::UpdateChartsView(TRV_List<unsigned long>* kinds)
{
    m_Charts->clear();
    int first = 1;
    for (auto* node = kinds ? kinds->GetHead() : nullptr; node; node = node->m_Next) {
        AddChart(node->m_Item, first);
        first = 0;
    }
    return 1;
}

int TRV_ConsReportDlg::FillDialog(TRV_List<unsigned long>* kinds, unsigned long maxCategories, const char* title)
{
    // A longer title is cut at a character boundary.
    CopyText(m_Title, QByteArray(title ? title : ""), sizeof(m_Title));
    // Kept as given, without a range check: a maximum of 2 is reported as 2 unless the options
    // dialog is accepted, whose box starts at 3.
    m_MaxCategories = maxCategories;
    return UpdateChartsView(kinds);
}

void TRV_ConsReportDlg::ChartClicked(QTreeWidgetItem*, int column)
{
    QTreeWidgetItem* current = m_Charts->currentItem();
    // A click in column 0 already toggles the check box itself; handling it here as well would
    // flip the state a second time.
    if (column == 0 || !current || !current->isSelected())
        return;
    current->setCheckState(0, current->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// With allRows equal to 1 the tick is set on each row, with another value only on the selected
// ones.
int TRV_ConsReportDlg::UpdateSelection(int allRows, int checked)
{
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Charts->topLevelItem(i);
        if (allRows == 1 || item->isSelected())
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    return 1;
}

void TRV_ConsReportDlg::SelectAll()
{
    UpdateSelection(1, 1);
}

void TRV_ConsReportDlg::UnselectAll()
{
    UpdateSelection(1, 0);
}

unsigned long TRV_ConsReportDlg::GetSelectedChartCount()
{
    unsigned long count = 0;
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i)
        count += m_Charts->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return count;
}

int TRV_ConsReportDlg::GetSelectedCharts(TRV_List<unsigned long>* kinds)
{
    // Emptied first, so the result replaces the caller's list even when nothing is ticked and 0 is
    // returned.
    kinds->Clear();
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Charts->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            kinds->AddItemToTail(static_cast<unsigned long>(item->data(0, Qt::UserRole).toULongLong()));
    }
    return kinds->Count() ? 1 : 0;
}

int TRV_ConsReportDlg::GetReportData(TRV_List<unsigned long>* kinds, unsigned long* maxCategories, char* title,
                                     unsigned long length)
{
    // The outputs are written only after this test. A null maxCategories or title is simply
    // skipped, but a null kinds list fails the call.
    if (!kinds || !GetSelectedCharts(kinds))
        return 0;
    if (maxCategories)
        *maxCategories = m_MaxCategories;
    if (title)
        CopyText(title, QByteArray(m_Title), length);
    return 1;
}

void TRV_ConsReportDlg::ViewOptions()
{
    TRV_ConsReportOptionsDlg options(this);
    // Capped at the box's own maximum before the cast, so that a large unsigned long cannot become
    // a negative int.
    options.GetMaxCategoriesBox()->setValue(static_cast<int>(std::min<unsigned long>(m_MaxCategories, 1000000)));
    options.GetTitleEdit()->setText(QString::fromUtf8(m_Title));
    if (options.exec() != QDialog::Accepted)
        return;
    m_MaxCategories = static_cast<unsigned long>(options.GetMaxCategoriesBox()->value());
    // The edit allows 130 UTF-16 units, which can take up to 390 bytes in UTF-8, more than m_Title
    // holds; CopyText then cuts between characters.
    CopyText(m_Title, options.GetTitleEdit()->text().toUtf8(), sizeof(m_Title));
}

void TRV_ConsReportDlg::Accept()
{
    if (!GetSelectedChartCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoChart);
        return;
    }
    accept();
}
