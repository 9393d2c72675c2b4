#include "dialogs/TRV_ListDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"

TRV_ListDlg::TRV_ListDlg(QWidget* parent, const char* title, const char* icon) : QDialog(parent)
{
    TRV_GuiCopyUtf8(QString::fromUtf8(title ? title : ""), m_Title, sizeof(m_Title));
    TRV_GuiCopyUtf8(QString::fromUtf8(icon ? icon : ""), m_Icon, sizeof(m_Icon));
    setModal(true);
    setWindowTitle(QString::fromUtf8(m_Title));
    m_Layout = new QVBoxLayout(this);
    CreateListView();
    m_Layout->addWidget(m_List, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Buttons = new QHBoxLayout();
    m_Select = new TRV_ToolButton(this, "Select", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    m_Buttons->addStretch();
    m_Buttons->addWidget(m_Select);
    m_Buttons->addWidget(m_Cancel);
    m_Buttons->addStretch();
    m_Layout->addLayout(m_Buttons);
    connect(m_Select, &QToolButton::clicked, this, &TRV_ListDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Cancel->setFocus();
    setFixedSize(440, 220);
    SetObjectValid(1);
}

int TRV_ListDlg::CreateListView()
{
    m_List = new QTreeWidget(this);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({"", QString::fromUtf8(m_Title)});
    m_List->setColumnWidth(0, 22);
    m_List->setColumnWidth(1, 200);
    TRV_GuiSetupList(m_List, 1);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_ListDlg::ItemClicked);
    return 1;
}

int TRV_ListDlg::UpdateDialog(TRV_ConfigObj* object)
{
    m_List->clear();
    if (!object)
        return 1;
    QIcon icon(QString::fromUtf8(m_Icon));
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            continue;
        QTreeWidgetItem* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, icon);
        item->setText(1, QString::fromUtf8(field->GetName() ? field->GetName() : ""));
    }
    return 1;
}

int TRV_ListDlg::SelectItem(const char* name)
{
    QByteArray wanted(name ? name : "");
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_List->topLevelItem(row);
        if (item->text(1).toUtf8() != wanted)
            continue;
        m_List->setCurrentItem(item);
        item->setSelected(true);
        m_List->scrollToItem(item);
        m_List->setFocus();
        break;
    }
    return 1;
}

int TRV_ListDlg::GetData(char* buffer, unsigned long size)
{
    if (!buffer || !size || !m_Selected[0])
        return 0;
    TRV_GuiCopyUtf8(QString::fromUtf8(m_Selected), buffer, static_cast<uint32_t>(size > 0xFFFFFFFFul ? 0xFFFFFFFFul : size));
    return 1;
}

int TRV_ListDlg::TakeCurrent()
{
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return 0;
    TRV_GuiCopyUtf8(item->text(1), m_Selected, sizeof(m_Selected));
    accept();
    return 1;
}

void TRV_ListDlg::ItemClicked(QTreeWidgetItem*, int)
{
    TakeCurrent();
}

void TRV_ListDlg::Accept()
{
    if (!TakeCurrent())
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select an item");
}
