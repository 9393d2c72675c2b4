/*
 * Edits the permission list, the three modes and the user name of a permission search as copies
 * held in widgets. The constructor leaves the permission view without rows, so FillDialog has to
 * run before the dialog is shown; Accept closes it only with usable input, and GetData then reads
 * the widgets back. Each row carries its permission number and each combo entry its mode value as
 * item data, so texts and display order have no influence on the values exchanged.
 */
#include "ruleeditors/TRV_SearchRuleDaclDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_DaclPermissionsView.h"
#include "text/TRV_String.h"

namespace {

// Permission numbers in display order.
constexpr unsigned long kDaclRowOrder[24] = {1,  9,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13,
                                             15, 16, 17, 18, 19, 14, 10, 20, 21, 22, 23, 24};

// Data is the value FillDialog selects by and GetData returns; the position in the table decides
// only the place in the box.
struct DaclModeEntry {
    const char* Label;
    unsigned long Data;
    const char* Icon;
};
constexpr DaclModeEntry kDaclAccessModes[] = {
    {"Search DACLs Granting Selected Permissions", 1, ":/images/ok_16px.png"},
    {"Search DACLs Setting Selected Permissions", 2, ":/images/select_16px.png"},
    {"Search DACLs Denying Selected Permissions", 3, ":/images/file_delete_16px.png"},
    {"Search DACLs Revoking Selected Permissions", 4, ":/images/lock_center_16px.png"},
};

constexpr const char* kDaclViewStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

// Makes current the entry whose data equals the value; none when no entry
// carries it.
void SelectDaclEntry(QComboBox* box, unsigned long value)
{
    box->setCurrentIndex(box->findData(QVariant::fromValue<qulonglong>(value)));
}

unsigned long DaclEntryData(const QComboBox* box)
{
    // A box without a current entry has an invalid QVariant as its data, which converts to 0. A
    // mode that SelectDaclEntry did not find therefore reads back as 0, not as the value passed
    // in.
    return static_cast<unsigned long>(box->currentData().toULongLong());
}

}  // namespace

TRV_SearchRuleDaclDlg::TRV_SearchRuleDaclDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select Access Mode and Permissions To Search");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    m_AccessMode = new QComboBox(this);
    m_AccessMode->setFixedHeight(24);
    for (const DaclModeEntry& entry : kDaclAccessModes)
        m_AccessMode->addItem(QIcon(entry.Icon), entry.Label, QVariant::fromValue<qulonglong>(entry.Data));
    m_Match = new QComboBox(this);
    m_Match->addItem("Match Any", QVariant::fromValue<qulonglong>(0));
    m_Match->addItem("Match All", QVariant::fromValue<qulonglong>(1));
    TRV_FixComboSize(m_Match, 86, 24);
    top->addWidget(m_AccessMode, 1);
    top->addWidget(m_Match);
    layout->addLayout(top);

    m_View = new TRV_DaclPermissionsView(this, this);
    m_View->setStyleSheet(kDaclViewStyle);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    m_View->setSortingEnabled(false);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(2);
    // Column 0 holds only the check box, whose state is the selection that counts; column 1 holds
    // the description. Highlighting a row does not choose its permission.
    m_View->setHeaderLabels({"", "Permissions"});
    m_View->header()->resizeSection(0, 24);
    m_View->header()->resizeSection(1, 80);
    m_View->header()->setSectionsMovable(false);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchRuleDaclDlg::PermissionClicked);
    layout->addWidget(m_View, 1);

    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* bottom = new QHBoxLayout();
    m_UserMode = new QComboBox(this);
    m_UserMode->setFixedHeight(24);
    m_UserMode->addItem("All Users", QVariant::fromValue<qulonglong>(0));
    m_UserMode->addItem("Search User", QVariant::fromValue<qulonglong>(1));
    m_UserName = new QLineEdit(this);
    m_UserName->setFixedSize(120, 24);
    // Counts UTF-16 units, while GetData bounds the UTF-8 bytes: 130 ASCII characters need 131
    // bytes with the terminator, other characters need more.
    m_UserName->setMaxLength(130);
    // Matches the start state: the first entry added, "All Users" with value 0, became current
    // before the signal was connected, so UserModeChanged has not run for it.
    m_UserName->setEnabled(false);
    connect(m_UserMode, &QComboBox::currentIndexChanged, this, &TRV_SearchRuleDaclDlg::UserModeChanged);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    // Goes to the checking slot and not to QDialog::accept, which would close the dialog without
    // looking at the input.
    connect(m_Ok, &QToolButton::clicked, this, &TRV_SearchRuleDaclDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_UserMode);
    bottom->addWidget(m_UserName);
    bottom->addStretch(1);
    bottom->addWidget(m_Ok);
    bottom->addWidget(m_Cancel);
    layout->addLayout(bottom);

    m_Cancel->setFocus();
    TRV_FixDialogSize(this, 430, 322);
}

int TRV_SearchRuleDaclDlg::FillDialog(TRV_List<unsigned long>* permissions, unsigned long accessMode,
                                      unsigned long matchMode, unsigned long userMode, const char* userName)
{
    // Drops the rows of an earlier call, so filling twice does not double the 24 permissions. The
    // list may be null, in which case every row starts unchecked.
    m_View->clear();
    for (unsigned long permission : kDaclRowOrder)
        AddPermission(permission, permissions);
    SelectDaclEntry(m_AccessMode, accessMode);
    SelectDaclEntry(m_Match, matchMode);
    {
        // Shown and enabled below from the value itself, also when no entry carries it.
        QSignalBlocker block(m_UserMode);
        SelectDaclEntry(m_UserMode, userMode);
    }
    m_UserName->setText(QString::fromUtf8(userName ? userName : ""));
    m_UserName->setEnabled(userMode != 0);
    return 1;
}

int TRV_SearchRuleDaclDlg::GetData(TRV_List<unsigned long>* permissions, unsigned long* accessMode,
                                   unsigned long* matchMode, unsigned long* userMode, char* userName,
                                   unsigned long size)
{
    // The list and the three mode pointers must not be null, as they are written without a check;
    // a null name buffer or a size of 0 only skips the name. Nothing is validated here, so the
    // values are known to be complete only after Accept has closed the dialog.
    GetPermissions(permissions);
    *accessMode = DaclEntryData(m_AccessMode);
    *matchMode = DaclEntryData(m_Match);
    *userMode = DaclEntryData(m_UserMode);
    if (userName && size)
        TRV_StrnCpy(userName, m_UserName->text().toUtf8().constData(), static_cast<uint32_t>(size));
    return 1;
}

// The result follows the display order, not the numbers: with 1, 2 and 9 checked the list becomes
// 1, 9, 2, because 9 is the second row.
int TRV_SearchRuleDaclDlg::GetPermissions(TRV_List<unsigned long>* permissions)
{
    permissions->Clear();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        auto permission = static_cast<unsigned long>(item->data(0, Qt::UserRole).toULongLong());
        // The number serves as value and as item id. AddPermission looks rows up by id, so a list
        // appended without it would not check its rows when passed to FillDialog again.
        permissions->AddItemToTail(permission, static_cast<uint32_t>(permission));
    }
    return 1;
}

void TRV_SearchRuleDaclDlg::AddPermission(unsigned long permission, TRV_List<unsigned long>* permissions)
{
    auto* item = new QTreeWidgetItem(m_View);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    bool held = permissions && permissions->GetListItem(static_cast<uint32_t>(permission)) != nullptr;
    item->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(permission));
    item->setText(1, QString::fromUtf8(TRV_GetDaclPermissionDescr(static_cast<uint32_t>(permission))));
}

// With selectedOnly set, rows outside the highlighted selection keep their check state; otherwise
// the selection is ignored. The four menu slots at the end are the four combinations of the two
// flags.
int TRV_SearchRuleDaclDlg::CheckPermissions(bool selectedOnly, bool check)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (!selectedOnly || item->isSelected())
            item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
    return 1;
}

void TRV_SearchRuleDaclDlg::OpenPermissionMenu(const QPoint& globalPos)
{
    // The menu can live on the stack because exec returns only after it has closed.
    QMenu menu(this);
    menu.addAction(QIcon(":/images/ok_16px.png"), "Select Permissions", this,
                   &TRV_SearchRuleDaclDlg::SelectPermissions);
    menu.addAction("Select All", this, &TRV_SearchRuleDaclDlg::SelectAll);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/reset_16px.png"), "Unselect Permissions", this,
                   &TRV_SearchRuleDaclDlg::UnselectPermissions);
    menu.addAction("Unselect All", this, &TRV_SearchRuleDaclDlg::UnselectAll);
    menu.exec(globalPos);
}

void TRV_SearchRuleDaclDlg::PermissionClicked(QTreeWidgetItem*, int column)
{
    QTreeWidgetItem* current = m_View->currentItem();
    // Toggles the current row, not the item passed in. A double click on the description does
    // nothing, and the selection test is needed because in extended selection mode a row can be
    // current without being selected.
    if (column != 0 || !current || !current->isSelected())
        return;
    current->setCheckState(0, current->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TRV_SearchRuleDaclDlg::UserModeChanged(int)
{
    m_UserName->setEnabled(DaclEntryData(m_UserMode) != 0);
}

// Each failed check shows its message and returns, which leaves the dialog open with the input
// kept. The name is required only for a nonzero user mode: "Search User" with an empty field is
// refused, "All Users" passes on to the permission check.
void TRV_SearchRuleDaclDlg::Accept()
{
    if (DaclEntryData(m_UserMode) != 0 && m_UserName->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, specify a user name to search for.");
        return;
    }
    // Collects through the same method as GetData, so the check sees exactly what the caller will
    // get, but into a local list: the caller's own list stays unchanged until GetData.
    TRV_List<unsigned long> chosen;
    GetPermissions(&chosen);
    if (chosen.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, select at least one permission to search for.");
        return;
    }
    accept();
}

void TRV_SearchRuleDaclDlg::SelectPermissions() { CheckPermissions(true, true); }
void TRV_SearchRuleDaclDlg::SelectAll() { CheckPermissions(false, true); }
void TRV_SearchRuleDaclDlg::UnselectPermissions() { CheckPermissions(true, false); }
void TRV_SearchRuleDaclDlg::UnselectAll() { CheckPermissions(false, false); }
