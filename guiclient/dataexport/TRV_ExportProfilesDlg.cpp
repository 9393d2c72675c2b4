/*
 * Shows a list of export profiles and applies edits, moves and deletions to m_Profiles, redrawing
 * the tree from it after each change. Rows carry just the profile id, so an action asks CurrentId
 * for the id, changes m_Profiles, calls UpdateList and, unless the profile was deleted, selects
 * the same id again. The caller fills the dialog, runs it and calls GetData once it was accepted;
 * until then its own list is unchanged.
 */
#include "dataexport/TRV_ExportProfilesDlg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dataexport/TRV_ExportProfileDlg.h"
#include "dataexport/TRV_ExportProfilesView.h"

TRV_ExportProfilesDlg::TRV_ExportProfilesDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Edit Export Profiles");
    auto* layout = new QVBoxLayout(this);
    m_View = new TRV_ExportProfilesView(this, [this](const QPoint& at) { ShowContextMenu(at); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setIconSize(QSize(16, 16));
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({"", "Profile Name"});
    m_View->setColumnWidth(0, 24);
    m_View->setColumnWidth(1, 280);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ExportProfilesDlg::ProfileClicked);
    layout->addWidget(m_View);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new TRV_ButtonRow(this);
    connect(buttons->Add("Move Up", 76, ":/images/move_up_16px.png"), &QToolButton::clicked, this,
            &TRV_ExportProfilesDlg::MoveProfileUp);
    connect(buttons->Add("Move Down", 90, ":/images/move_down_16px.png"), &QToolButton::clicked, this,
            &TRV_ExportProfilesDlg::MoveProfileDown);
    buttons->addStretch(1);
    connect(buttons->Add("Save", 60, ":/images/floppy_disk_16px.png"), &QToolButton::clicked, this, &QDialog::accept);
    TRV_ToolButton* cancel = buttons->Add("Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    setFixedSize(486, 240);
    cancel->setFocus();
    SetObjectValid(1);
}

int TRV_ExportProfilesDlg::FillDialog(const TRV_ExportProfiles* profiles)
{
    if (!profiles || !m_Profiles.SetContent(profiles))
        return 0;
    return UpdateList();
}

int TRV_ExportProfilesDlg::GetData(TRV_ExportProfiles* profiles)
{
    return profiles && profiles->SetContent(&m_Profiles) ? 1 : 0;
}

int TRV_ExportProfilesDlg::UpdateList()
{
    // Clearing deletes the items and with them the current row and the selection, so callers that
    // want to keep their place call SelectProfile afterwards.
    m_View->clear();
    for (auto* node = m_Profiles.GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/profile_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Item->GetProfileName()));
        // This id is the link from a row back to its profile; CurrentId reads it from the same
        // column and role.
        item->setData(0, Qt::UserRole, node->m_Id);
    }
    return 1;
}

int TRV_ExportProfilesDlg::SelectProfile(uint32_t profileId)
{
    return m_View->SelectId(profileId);
}

int TRV_ExportProfilesDlg::CurrentId(uint32_t* id) const
{
    QTreeWidgetItem* current = m_View->currentItem();
    // With extended selection a row can be current yet deselected, for instance after a
    // Ctrl+click, so both are checked. If several rows are selected, the current one alone counts.
    // On 0 the caller's id is left untouched.
    if (!current || !current->isSelected())
        return 0;
    *id = current->data(0, Qt::UserRole).toUInt();
    return 1;
}

void TRV_ExportProfilesDlg::ProfileClicked(QTreeWidgetItem*, int)
{
    // The double click has already made its row current, so EditProfile finds it without the item
    // passed in.
    EditProfile();
}

void TRV_ExportProfilesDlg::EditProfile()
{
    uint32_t id = 0;
    if (!CurrentId(&id))
        return;
    TRV_ExportProfile* profile = nullptr;
    if (!m_Profiles.GetProfile(id, &profile)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfilesDlg::EditProfile: Cannot get profile - %lu",
                   static_cast<unsigned long>(id));
        return;
    }
    TRV_ExportProfileDlg editor(this);
    if (!editor.FillDialog(profile) || editor.exec() != QDialog::Accepted)
        return;
    // There is no separate write-back: the result goes into the object that GetProfile handed out.
    // UpdateList then picks up a changed entry.
    editor.GetData(profile);
    UpdateList();
    SelectProfile(id);
}

void TRV_ExportProfilesDlg::DeleteProfile()
{
    uint32_t id = 0;
    if (!CurrentId(&id))
        return;
    // Takes effect without a prompt, but on the dialog's list; Cancel still drops it. No row is
    // selected again, as the id is gone.
    m_Profiles.DeleteProfile(id);
    UpdateList();
}

void TRV_ExportProfilesDlg::Move(int up)
{
    uint32_t id = 0;
    if (!CurrentId(&id))
        return;
    if (up)
        m_Profiles.MoveItemUp(id);
    else
        m_Profiles.MoveItemDown(id);
    UpdateList();
    // Selecting by id rather than by position lets repeated clicks carry the same profile further
    // up or down.
    SelectProfile(id);
}

void TRV_ExportProfilesDlg::MoveProfileUp() { Move(1); }
void TRV_ExportProfilesDlg::MoveProfileDown() { Move(0); }

int TRV_ExportProfilesDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/profile_16px.png"), "Edit Profile ..."), &QAction::triggered, this,
            &TRV_ExportProfilesDlg::EditProfile);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/move_up_16px.png"), "Move Profile Up"), &QAction::triggered, this,
            &TRV_ExportProfilesDlg::MoveProfileUp);
    connect(menu.addAction(QIcon(":/images/move_down_16px.png"), "Move Profile Down"), &QAction::triggered, this,
            &TRV_ExportProfilesDlg::MoveProfileDown);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Profile"), &QAction::triggered, this,
            &TRV_ExportProfilesDlg::DeleteProfile);
    // QMenu::exec takes global coordinates and returns when the menu closes. Entries are offered
    // even with no row selected, because the slots check CurrentId themselves.
    menu.exec(position);
    return 1;
}
