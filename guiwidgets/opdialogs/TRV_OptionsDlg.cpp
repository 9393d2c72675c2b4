#include "opdialogs/TRV_OptionsDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OptionsTab.h"

TRV_OptionsDlg::TRV_OptionsDlg(QWidget* parent, const char* title, int width, int height)
    : QDialog(parent), m_Width(width), m_Height(height)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    m_PageRow = new QHBoxLayout();
    m_Layout->addLayout(m_PageRow, 1);

    m_TabList = new QTreeWidget(this);
    m_TabList->setStyleSheet(TRV_GUI_TAB_LIST_STYLE);
    m_TabList->setFixedWidth(120);
    m_TabList->setIconSize(QSize(32, 32));
    TRV_GuiSetupList(m_TabList, 1);
    m_TabList->setColumnCount(2);
    m_TabList->setHeaderLabels(QStringList() << "" << "Tab Name");
    m_TabList->header()->resizeSection(0, 36);
    m_TabList->header()->resizeSection(1, 60);
    m_TabList->header()->hide();
    connect(m_TabList, &QTreeWidget::itemClicked, this, &TRV_OptionsDlg::TabSelected);
    connect(m_TabList, &QTreeWidget::itemDoubleClicked, this, &TRV_OptionsDlg::TabSelected);
    m_PageRow->addWidget(m_TabList);
    m_PageRow->addSpacing(6);
    m_Pages = new QStackedWidget(this);
    m_Pages->setContentsMargins(0, 0, 0, 0);
    m_PageRow->addWidget(m_Pages, 1);

    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_ButtonRow = new QHBoxLayout();
    m_ButtonRow->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_OptionsDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    m_ButtonRow->addWidget(m_OkButton);
    m_ButtonRow->addWidget(m_CancelButton);
    m_Layout->addLayout(m_ButtonRow);
    m_OkButton->setFocus();
    setFixedSize(width, height);
    m_TabList->setFocus();
}

TRV_OptionsDlg::~TRV_OptionsDlg() = default;

int TRV_OptionsDlg::BuildPages(const TRV_OptionsPageDef* table, size_t count, unsigned long flags,
                               const TRV_OptionsPageArgs& args)
{
    TRV_OptionsPageArgs pageArgs = args;
    pageArgs.Parent = m_Pages;
    for (size_t i = 0; i < count; ++i) {
        if (flags & table[i].Flag)
            AddTab(table[i].Make(pageArgs), table[i].Icon, table[i].Name);
    }
    return 1;
}

int TRV_OptionsDlg::AddTab(TRV_OptionsTab* tab, const char* icon, const char* name)
{
    m_Pages->addWidget(tab);
    m_PageList.AddItemToTail(tab, name);
    auto* item = new QTreeWidgetItem(m_TabList);
    item->setIcon(0, QIcon(icon));
    item->setText(1, QString::fromUtf8(name));
    if (m_TabList->topLevelItemCount() == 1) {
        item->setSelected(true);
        m_TabList->setCurrentItem(item);
    }
    FitToContents();
    return 1;
}

int TRV_OptionsDlg::GetTab(const char* name, TRV_OptionsTab** tab) const
{
    if (!name)
        return 0;
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && strcmp(node->m_Name, name) == 0) {
            *tab = node->m_Item;
            return 1;
        }
    }
    return 0;
}

void TRV_OptionsDlg::TabSelected(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_TabList->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_OptionsTab* tab = nullptr;
    if (GetTab(item->text(1).toUtf8().constData(), &tab))
        m_Pages->setCurrentWidget(tab);
}

int TRV_OptionsDlg::FillPages(TRV_Operation* operation, int stopAtFailure)
{
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->FillTab(operation) && stopAtFailure)
            return 0;
    }
    return 1;
}

int TRV_OptionsDlg::UpdatePages(TRV_Operation* operation, int stopAtFailure)
{
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->UpdateOperation(operation) && stopAtFailure)
            return 0;
    }
    return 1;
}

int TRV_OptionsDlg::ValidatePages()
{
    int row = 0;
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next, ++row) {
        if (!node->m_Item->Validate()) {
            m_Pages->setCurrentWidget(node->m_Item);
            if (QTreeWidgetItem* item = m_TabList->topLevelItem(row)) {
                m_TabList->setCurrentItem(item);
                item->setSelected(true);
            }
            return 0;
        }
    }
    return 1;
}

void TRV_OptionsDlg::Accept()
{
    if (ValidatePages())
        accept();
}

int TRV_OptionsDlg::SetOkButton(const char* text, const char* icon)
{
    m_OkButton->setText(QString::fromUtf8(text));
    if (icon)
        m_OkButton->SetSmallIcon(icon);
    return 1;
}

int TRV_OptionsDlg::AddButtonRowWidget(QWidget* widget)
{
    m_ButtonRow->insertWidget(m_LeftControls++, widget);
    FitToContents();
    return 1;
}

void TRV_OptionsDlg::FitToContents()
{
    // The given size is for another system font: the dialog grows where this
    // font needs more room, so that every page name shows without a scroll
    // bar and no page's texts (a combo box's longest entry) are cut.
    int rows = 2 * m_TabList->frameWidth();
    for (int i = 0; i < m_TabList->topLevelItemCount(); ++i)
        rows += m_TabList->sizeHintForRow(i);
    m_TabList->setMinimumHeight(rows);
    // The page stack's hints are cached in the dialog's layout: a page added
    // since the last fit is only seen once they are dropped.
    m_Pages->updateGeometry();
    m_PageRow->invalidate();
    m_Layout->invalidate();
    TRV_FixDialogSize(this, m_Width, m_Height);
}

QCheckBox* TRV_OptionsDlg::AddUserNamesBox()
{
    m_UserNames = new QCheckBox("Process and Show Files User Names", this);
    m_UserNames->setFixedHeight(24);
    AddButtonRowWidget(m_UserNames);
    return m_UserNames;
}

void TRV_OptionsDlg::SetUserNames(int32_t checked)
{
    if (m_UserNames)
        m_UserNames->setChecked(checked != 0);
}

int32_t TRV_OptionsDlg::GetUserNames() const
{
    return m_UserNames && m_UserNames->isChecked() ? 1 : 0;
}
