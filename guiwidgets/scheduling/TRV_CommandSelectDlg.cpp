#include "scheduling/TRV_CommandSelectDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"

namespace {

QToolButton* NewButton(QWidget* parent, const char* text, const char* icon, int width)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    if (icon) {
        button->setIcon(QIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setFixedSize(width, 24);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The row's id rides beside the type under the next role, so that the
// caller gets the very command chosen.
constexpr int kIdRole = Qt::UserRole + 1;

}  // namespace

TRV_CommandSelectDlg::TRV_CommandSelectDlg(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : QDialog(parent), m_UserConfig(userConfig)
{
    setModal(true);
    setWindowTitle("User-Defined Commands");
    auto* layout = new QVBoxLayout(this);
    CreateCommandsView();
    layout->addWidget(m_List, 1);

    auto* row = new QHBoxLayout();
    m_SearchButton = NewButton(this, "Search", ":/images/find_text_16px.png", 72);
    connect(m_SearchButton, &QToolButton::clicked, this, &TRV_CommandSelectDlg::SearchCommand);
    row->addWidget(m_SearchButton);
    m_SearchField = new QLineEdit(this);
    m_SearchField->setFixedHeight(24);
    m_SearchField->setMaxLength(260);
    connect(m_SearchField, &QLineEdit::returnPressed, this, &TRV_CommandSelectDlg::SearchCommand);
    row->addWidget(m_SearchField, 1);
    m_SearchField->setFocus();
    m_ClearButton = new QToolButton(this);
    m_ClearButton->setIcon(QIcon(":/images/clear_16px.png"));
    m_ClearButton->setAutoRaise(true);
    m_ClearButton->setFixedSize(20, 20);
    m_ClearButton->setToolTip("Clear Search");
    m_ClearButton->setFocusPolicy(Qt::NoFocus);
    connect(m_ClearButton, &QToolButton::clicked, this, &TRV_CommandSelectDlg::ClearSearch);
    row->addWidget(m_ClearButton);
    row->addSpacing(40);
    m_SelectButton = NewButton(this, "Select", ":/images/ok_16px.png", 72);
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_CommandSelectDlg::Accept);
    row->addWidget(m_SelectButton);
    m_CancelButton = NewButton(this, "Cancel", nullptr, 60);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_CancelButton);
    layout->addLayout(row);
    resize(480, 240);
    m_CancelButton->setFocus();
}

void TRV_CommandSelectDlg::CreateCommandsView()
{
    m_List = new QTreeWidget(this);
    TRV_GuiSetupList(m_List, 1);
    m_List->setColumnCount(3);
    m_List->setHeaderLabels({QString(), "Name", "Type"});
    m_List->setColumnWidth(0, 22);
    m_List->setColumnWidth(1, 200);
    m_List->setColumnWidth(2, 20);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_CommandSelectDlg::ItemClicked);
}

int TRV_CommandSelectDlg::FillDialog()
{
    return UpdateCommandsView();
}

int TRV_CommandSelectDlg::UpdateCommandsView()
{
    m_List->clear();
    const QByteArray pattern = m_SearchField->text().toUtf8();
    for (auto* node = m_UserConfig->GetCommandList()->GetHead(); node; node = node->m_Next) {
        const TRV_CommandInfo* info = node->m_Item;
        if (!info || TRV_OperationHas(info->GetType(), TRV_OP_NOT_PICKED))
            continue;
        if (!pattern.isEmpty() && !strstr(info->GetName(), pattern.constData()))
            continue;
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(info->GetIconName()));
        item->setData(0, Qt::UserRole, info->GetType());
        item->setData(0, kIdRole, info->GetId());
        item->setText(1, QString::fromUtf8(info->GetName()));
        item->setText(2, QString::fromUtf8(info->GetTypeDescr()));
    }
    return 1;
}

int TRV_CommandSelectDlg::SelectCommand(uint32_t commandId)
{
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (item->data(0, kIdRole).toUInt() != commandId)
            continue;
        m_List->scrollToItem(item);
        m_List->setCurrentItem(item);
        item->setSelected(true);
        m_List->setFocus();
        break;
    }
    return 1;
}

int TRV_CommandSelectDlg::GetSelectedCommand(uint32_t* type, char* name, uint32_t size) const
{
    if (!m_SelectedName[0] || m_SelectedType == TRV_NO_COMMAND_SELECTED || !name || !size)
        return 0;
    if (type)
        *type = m_SelectedType;
    const size_t length = std::min<size_t>(strlen(m_SelectedName), size - 1);
    memcpy(name, m_SelectedName, length);
    name[length] = '\0';
    return 1;
}

int TRV_CommandSelectDlg::TakeCurrentCommand()
{
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return 0;
    TRV_GuiCopyUtf8(item->text(1), m_SelectedName, sizeof(m_SelectedName));
    m_SelectedType = item->data(0, Qt::UserRole).toUInt();
    m_SelectedId = item->data(0, kIdRole).toUInt();
    accept();
    return 1;
}

void TRV_CommandSelectDlg::ItemClicked(QTreeWidgetItem*, int)
{
    TakeCurrentCommand();
}

void TRV_CommandSelectDlg::SearchCommand()
{
    UpdateCommandsView();
}

void TRV_CommandSelectDlg::ClearSearch()
{
    m_SearchField->clear();
    UpdateCommandsView();
}

void TRV_CommandSelectDlg::Accept()
{
    if (!TakeCurrentCommand())
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a command");
}
