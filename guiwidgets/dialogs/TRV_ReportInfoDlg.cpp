#include "dialogs/TRV_ReportInfoDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <new>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr const char* kNothingToCopy = "No information to copy to the clipboard.";

}  // namespace

TRV_ReportInfoDlg::TRV_ReportInfoDlg(QWidget* parent, const char* title, int titleLabel) : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    if (titleLabel) {
        m_Layout->setSpacing(10);
        m_Title = new TRV_StatusLabel(this, 13);
        m_Title->setFixedHeight(48);
        m_Title->SetStatusString(3, title);
        m_Layout->addWidget(m_Title);
    }
    m_List = new QTreeWidget(this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({"Property", "Value"});
    m_List->setColumnWidth(0, 160);
    m_List->setColumnWidth(1, 80);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TRV_GuiSetupList(m_List, 1);
    m_Layout->addWidget(m_List, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Buttons = new QHBoxLayout();
    m_Copy = new TRV_ToolButton(this, "Copy To Clipboard ...", 130);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    m_Buttons->addWidget(m_Copy);
    m_Buttons->addStretch();
    m_Buttons->addWidget(m_Close);
    m_Layout->addLayout(m_Buttons);
    connect(m_Copy, &QToolButton::clicked, this, &TRV_ReportInfoDlg::CopyToClipboard);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    m_Close->setFocus();
    resize(480, 380);
    setMinimumSize(480, 380);
    SetObjectValid(1);
}

int TRV_ReportInfoDlg::FillDialog(TRV_ConfigObj* object)
{
    if (!object)
        return 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!AddField(field->GetName(), field->GetValue()))
            return 0;
    }
    return 1;
}

int TRV_ReportInfoDlg::AddField(const char* property, const char* value)
{
    QTreeWidgetItem* item = new (std::nothrow) QTreeWidgetItem(m_List);
    if (!item) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create QTreeWidgetItem");
        return 0;
    }
    item->setText(0, QString::fromUtf8(property ? property : ""));
    item->setText(1, QString::fromUtf8(value ? value : ""));
    return 1;
}

void TRV_ReportInfoDlg::CopyToClipboard()
{
    if (m_List->topLevelItemCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", kNothingToCopy);
        return;
    }
    QTreeWidgetItem* current = m_List->currentItem();
    bool selectedOnly = current && current->isSelected();
    QString text;
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_List->topLevelItem(row);
        if (selectedOnly && !item->isSelected())
            continue;
        text += item->text(0) + "\t" + item->text(1) + "\n";
    }
    if (text.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", kNothingToCopy);
        return;
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Report info copied to the clipboard.");
}
