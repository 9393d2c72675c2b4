#include "network/TRV_SelectCommandDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "reportstore/TRV_HbkNames.h"

TRV_SelectCommandDlg::TRV_SelectCommandDlg(QWidget* parent, const char* title, const char* acceptIcon,
                                           const char* acceptCaption, int withComboBox)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    m_View = new QTreeWidget(this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Command Name"});
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 100);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SelectCommandDlg::CommandClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    if (withComboBox) {
        m_Mode = new QComboBox(this);
        m_Mode->setFixedHeight(24);
        row->addWidget(m_Mode);
    }
    row->addStretch(1);
    m_Accept = new TRV_ToolButton(this, acceptCaption ? acceptCaption : "", 60);
    if (acceptIcon && *acceptIcon)
        m_Accept->SetSmallIcon(acceptIcon);
    connect(m_Accept, &QToolButton::clicked, this, &TRV_SelectCommandDlg::Accept);
    row->addWidget(m_Accept);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_Cancel);
    if (!withComboBox)
        row->addStretch(1);
    layout->addLayout(row);
    m_Cancel->setFocus();
    setFixedSize(440, 220);
}

int TRV_SelectCommandDlg::FillDialog(TRV_List<uint32_t>* commands, const char* preselect)
{
    // The caller has put the report modes in the box by now: the dialog
    // grows where the longest needs more room.
    TRV_FixDialogSize(this, 440, 220);
    m_View->clear();
    QTreeWidgetItem* remembered = nullptr;
    for (auto* node = commands->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(TRV_HbkGetCommandIcon(node->m_Item)));
        item->setText(1, QString::fromUtf8(node->m_Name ? node->m_Name : ""));
        item->setData(0, Qt::UserRole, node->m_Id);
        item->setData(1, Qt::UserRole, node->m_Item);
        if (preselect && *preselect && node->m_Name && strcmp(node->m_Name, preselect) == 0)
            remembered = item;
    }
    m_View->resizeColumnToContents(1);
    if (remembered) {
        remembered->setSelected(true);
        m_View->setCurrentItem(remembered);
        m_View->scrollToItem(remembered);
        m_View->setFocus();
    }
    return 1;
}

void TRV_SelectCommandDlg::CommandClicked(QTreeWidgetItem*, int)
{
    Accept();
}

void TRV_SelectCommandDlg::Accept()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more commands.");
        return;
    }
    accept();
}

int TRV_SelectCommandDlg::GetSelectedCommands(TRV_List<uint32_t>* commands)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return 0;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (!item->isSelected())
            continue;
        commands->AddItemToTail(item->data(1, Qt::UserRole).toUInt(), item->text(1).toUtf8().constData(),
                                item->data(0, Qt::UserRole).toUInt());
    }
    return 1;
}
