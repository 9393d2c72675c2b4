/*
 * Shows a column mask as check rows and turns the checked rows back into a mask. FillDialog must
 * run first, since the constructor leaves the list empty. The buttons and double clicks change
 * check states only, so the caller's mask stays as it was until GetSelectedColumns is called.
 */
#include "opdialogs/search/TRV_SearchColumnsDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/TRV_FlagList.h"

namespace {

// Each bit is a separate power of two, so a mask is the sum of its columns: 7 is name, directory
// and size, and all ten rows give 1023. The bits are what the caller exchanges with the dialog;
// the order here only sets the order of the rows.
constexpr TRV_FlagRow kColumns[] = {
    {"Search Result Name", 1},
    {"Search Result Directory", 2},
    {"Search Result Size", 4},
    {"Search Result Creation Date", 8},
    {"Search Result Last Modification Date", 16},
    {"Search Result Last Access Date", 32},
    {"Search Result User Name", 64},
    {"Search Result Attributes", 128},
    {"Search Result Rule Name", 256},
    {"Search Result Rule Data", 512},
};

}  // namespace

TRV_SearchColumnsDlg::TRV_SearchColumnsDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Select Search Results Columns");
    auto* layout = new QVBoxLayout(this);
    m_List = new TRV_FlagList(this, "Search Results Columns");
    m_List->setColumnWidth(0, 24);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_SelectAllButton = new TRV_ToolButton(this, "Select All", 84);
    m_SelectAllButton->SetSmallIcon(":/images/select_16px.png");
    m_UnselectAllButton = new TRV_ToolButton(this, "Unselect All", 82);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    row->addWidget(m_SelectAllButton);
    row->addWidget(m_UnselectAllButton);
    row->addStretch(1);
    row->addWidget(m_OkButton);
    row->addWidget(m_CancelButton);
    layout->addLayout(row);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchColumnsDlg::ColumnClicked);
    connect(m_SelectAllButton, &QToolButton::clicked, this, &TRV_SearchColumnsDlg::SelectAllColumns);
    connect(m_UnselectAllButton, &QToolButton::clicked, this, &TRV_SearchColumnsDlg::UnselectAllColumns);
    connect(m_OkButton, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 248);
    m_OkButton->setFocus();
}

int TRV_SearchColumnsDlg::FillDialog(uint32_t columns)
{
    // Without this a second FillDialog would append the ten rows again.
    m_List->clear();
    for (const TRV_FlagRow& row : kColumns)
        AddColumn(row.Text, row.Bit, columns);
    return 1;
}

int TRV_SearchColumnsDlg::AddColumn(const char* caption, uint32_t bit, uint32_t columns)
{
    return m_List->AddFlag(caption, bit, columns);
}

uint32_t TRV_SearchColumnsDlg::GetSelectedColumns() const
{
    return m_List->GetFlags();
}

// The public form of the protected overload above. It writes through columns unchecked, so the
// pointer must be valid.
int TRV_SearchColumnsDlg::GetSelectedColumns(uint32_t* columns) const
{
    *columns = GetSelectedColumns();
    return 1;
}

// The item passed in is not needed: the mouse press of a double click has already made that row
// the current one.
void TRV_SearchColumnsDlg::ColumnClicked(QTreeWidgetItem*, int)
{
    m_List->ToggleCurrent();
}

// Walks the rows present in the list and ignores the selection; before FillDialog there are none
// and nothing happens.
void TRV_SearchColumnsDlg::CheckAll(bool checked)
{
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        m_List->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TRV_SearchColumnsDlg::SelectAllColumns()
{
    CheckAll(true);
}

void TRV_SearchColumnsDlg::UnselectAllColumns()
{
    CheckAll(false);
}
