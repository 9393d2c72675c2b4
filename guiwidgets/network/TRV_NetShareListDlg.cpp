/*
 * Shows the caller's share list and lets the user add, edit, delete, connect and disconnect its
 * shares. Each row carries its share's id, which SelectedShare turns back into the record for the
 * operation at hand. Changes go straight into the list object, and UpdateShareView then rebuilds
 * the rows from it. OK therefore has nothing left to save, and Cancel restores nothing; a caller
 * that wants to undo must work on a copy.
 */
#include "network/TRV_NetShareListDlg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetShareList.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetShareInfoDlg.h"

namespace {

// Any other code reads as "Error", including the 0 that ConnectShare sets after a failed attempt.
const char* StatusText(uint32_t status)
{
    switch (status) {
    case 1: return "Connected";
    case 10: return "Disconnected";
    case 11: return "Connecting ...";
    default: return "Error";
    }
}

}  // namespace

// All pointers are kept, not copied, and must outlive the window. control may be null, which
// removes the connect entries from the menu; context is handed to it unchanged. Without
// freeLetters, adding and editing return before their dialog opens.
TRV_NetShareListDlg::TRV_NetShareListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_NetShareList* shares, TRV_ConfigObj* freeLetters,
                                         TRV_NetShareControl control, void* context)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Shares(shares), m_FreeLetters(freeLetters),
      m_Control(control), m_Context(context)
{
    setModal(true);
    setWindowTitle("Manage Network Shares");
    auto* layout = new QVBoxLayout(this);
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    // Every operation acts on one share, the current row, so only one row can be selected.
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    m_View->setHeaderLabels({"", "Share Name", "Drive Letter", "Status"});
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 176);
    m_View->setColumnWidth(2, 80);
    m_View->setColumnWidth(3, 80);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetShareListDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    auto* add = new TRV_ToolButton(this, "Add", 60);
    add->SetSmallIcon(":/images/add_16px.png");
    connect(add, &QToolButton::clicked, this, &TRV_NetShareListDlg::AddShare);
    row->addWidget(add);
    auto* edit = new TRV_ToolButton(this, "Edit", 60);
    edit->SetSmallIcon(":/images/options_16px.png");
    connect(edit, &QToolButton::clicked, this, &TRV_NetShareListDlg::EditShare);
    row->addWidget(edit);
    auto* remove = new TRV_ToolButton(this, "Delete", 60);
    remove->SetSmallIcon(":/images/file_delete_16px.png");
    connect(remove, &QToolButton::clicked, this, &TRV_NetShareListDlg::DeleteShare);
    row->addWidget(remove);
    connect(TRV_EndOkCancelRow(this, layout, row), &QToolButton::clicked, this, &QDialog::accept);
    setFixedSize(480, 240);
    SetObjectValid(1);
}

int TRV_NetShareListDlg::FillDialog()
{
    return UpdateShareView();
}

// Deletes all items and makes new ones, so the selection is lost and no item pointer may be kept
// across this call.
int TRV_NetShareListDlg::UpdateShareView()
{
    m_View->clear();
    for (auto* node = m_Shares->GetHead(); node; node = node->m_Next) {
        TRV_NetShareInfo* share = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/network_drive_16px.png"));
        item->setText(1, QString::fromUtf8(share->GetShareName()));
        // A share without an assigned mount point shows "--", even if its record still holds a
        // letter.
        item->setText(2, QString::fromUtf8(share->GetAssignDriveLetter() ? share->GetDriveLetter() : "--"));
        item->setText(3, StatusText(share->GetStatus()));
        // The id and not the name identifies the row, so a lookup still works after the share was
        // renamed.
        item->setData(0, Qt::UserRole, share->GetShareId());
    }
    return 1;
}

// The entries act on the selected row, not on the position of the event, which only places the
// menu. exec blocks until the menu closes, so the menu can live on the stack.
int TRV_NetShareListDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/add_16px.png"), "Add Network Share ..."), &QAction::triggered, this,
            &TRV_NetShareListDlg::AddShare);
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Network Share ..."), &QAction::triggered, this,
            &TRV_NetShareListDlg::EditShare);
    menu.addSeparator();
    if (m_Control) {
        connect(menu.addAction(QIcon(":/images/link_16px.png"), "Connect Network Share ..."), &QAction::triggered, this,
                &TRV_NetShareListDlg::ConnectShare);
        connect(menu.addAction("Disconnect Network Share ..."), &QAction::triggered, this,
                &TRV_NetShareListDlg::DisconnectShare);
        menu.addSeparator();
    }
    connect(menu.addAction(QIcon(":/images/file_delete_16px.png"), "Delete Network Share"), &QAction::triggered, this,
            &TRV_NetShareListDlg::DeleteShare);
    menu.exec(event->globalPos());
    return 1;
}

// Fills letters with the free ones, less those taken by other shares in this list. Suppose M, N
// and P are free, share 1 uses M and share 2 uses N: editing share 1 offers M and P, so its own
// letter stays available, while adding a share offers only P. Returns 0 when there are no free
// letters to copy from or the copy fails.
int TRV_NetShareListDlg::BuildFreeLetters(TRV_ConfigObj* letters, uint32_t editedId)
{
    if (!m_FreeLetters || !letters->SetContent(m_FreeLetters))
        return 0;
    for (auto* node = m_Shares->GetHead(); node; node = node->m_Next) {
        TRV_NetShareInfo* share = node->m_Item;
        if (share->GetShareId() != editedId && share->GetAssignDriveLetter() && *share->GetDriveLetter())
            letters->DeleteField(share->GetDriveLetter());
    }
    return 1;
}

// Gives the id and record of the selected row, or 0 after telling the user noneText. id is written
// before the lookup, so it may be set even when 0 is returned. An unknown id is only logged, and
// not even that when method is null.
int TRV_NetShareListDlg::SelectedShare(const char* noneText, const char* method, TRV_NetShareInfo** share,
                                       uint32_t* id)
{
    QTreeWidgetItem* item = m_View->currentItem();
    // The current item can be deselected and still be current, so both conditions are needed.
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", noneText);
        return 0;
    }
    *id = item->data(0, Qt::UserRole).toUInt();
    if (!m_Shares->GetShare(*id, share)) {
        if (method)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid net share id - %lu", method, static_cast<unsigned long>(*id));
        return 0;
    }
    return 1;
}

void TRV_NetShareListDlg::ItemClicked(QTreeWidgetItem*, int)
{
    EditShare();
}

void TRV_NetShareListDlg::AddShare()
{
    TRV_ConfigObj letters("Letters", nullptr);
    // TRV_NO_ID stands for no share being edited, so the letters of all shares in the list are
    // taken out.
    if (!BuildFreeLetters(&letters, TRV_NO_ID))
        return;
    // Owned here until the list accepts it; cancel, a duplicate name and a failed AddShare all
    // free it on return.
    auto share = std::make_unique<TRV_NetShareInfo>();
    TRV_NetShareInfoDlg dialog(this, m_Config, m_UserConfig, "Add Network Share");
    dialog.FillDialog(share.get(), &letters);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetData(share.get());
    // Possible only after GetData, which puts the typed name into the record. A duplicate ends the
    // whole operation, and the input is discarded with the dialog.
    if (m_Shares->IsShareExists(share->GetShareName())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified network share is already exists.");
        return;
    }
    if (m_Shares->AddShare(share.get())) {
        // Ownership passes to the list only after AddShare succeeded. Releasing earlier would leak
        // the share on failure, and not releasing would delete an object the list still uses.
        share.release();
        UpdateShareView();
    }
}

void TRV_NetShareListDlg::EditShare()
{
    TRV_NetShareInfo* share = nullptr;
    uint32_t id = 0;
    if (!SelectedShare("Select a network share to edit.", "TRV_NetShareListDlg::EditShare", &share, &id))
        return;
    TRV_ConfigObj letters("Letters", nullptr);
    if (!BuildFreeLetters(&letters, id))
        return;
    TRV_NetShareInfoDlg dialog(this, m_Config, m_UserConfig, "Edit Network Share");
    dialog.FillDialog(share, &letters);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // share is the list's own record, changed in place and only after OK. The name may have
    // changed with it, so the node has to be renamed right afterwards.
    dialog.GetData(share);
    // The list names its nodes by the share name.
    m_Shares->SetItemName(id, share->GetShareName());
    UpdateShareView();
}

void TRV_NetShareListDlg::ConnectShare()
{
    TRV_NetShareInfo* share = nullptr;
    uint32_t id = 0;
    if (!SelectedShare("Select a network share to connect.", "TRV_NetShareListDlg::ConnectShare", &share, &id))
        return;
    if (share->GetStatus() == 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected network share is already connected.");
        return;
    }
    // The second argument selects the action, 0 to connect and 1 to disconnect, and a nonzero
    // result means success. A missing control counts as a failure.
    if (m_Control && m_Control(share, 0, m_Context)) {
        share->SetStatus(1);
        UpdateShareView();
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect network share - %s", share->GetShareName());
        share->SetStatus(0);
    }
}

void TRV_NetShareListDlg::DisconnectShare()
{
    TRV_NetShareInfo* share = nullptr;
    uint32_t id = 0;
    if (!SelectedShare("Select a network share to disconnect.", "TRV_NetShareListDlg::DisconnectShare", &share, &id))
        return;
    // Only status 10 is turned away here, so a share that is still connecting or in error is
    // passed on to the control.
    if (share->GetStatus() == 10) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected network share is disconnected.");
        return;
    }
    // The status changes only on success; after a failure the share keeps the one it had.
    if (m_Control && m_Control(share, 1, m_Context)) {
        share->SetStatus(10);
        UpdateShareView();
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot disconnect network share - %s", share->GetShareName());
    }
}

// Removes the share without asking first. The lookup serves to confirm that the id is still in the
// list; the share pointer must not be used once DeleteShare has run.
void TRV_NetShareListDlg::DeleteShare()
{
    TRV_NetShareInfo* share = nullptr;
    uint32_t id = 0;
    if (!SelectedShare("Select a network share to delete.", "TRV_NetShareListDlg::DeleteShare", &share, &id))
        return;
    m_Shares->DeleteShare(id);
    UpdateShareView();
}
