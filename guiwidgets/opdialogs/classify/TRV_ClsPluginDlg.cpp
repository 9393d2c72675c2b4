/*
 * Lets the user browse and edit the tree of class groups and file classes in a plug-in module.
 * m_Group is the open group, null at the module's top level; opening a group or going up changes
 * it and then refreshes the location line, the Up button and the list. The constructor leaves the
 * list empty, so FillDialog has to be called before the dialog is shown. Additions and deletions
 * go straight into the caller's module, and Cancel does not take them back. Rows carry only a kind
 * and a name, so each action looks its object up again by name.
 */
#include "opdialogs/classify/TRV_ClsPluginDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModule.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "opdialogs/classify/TRV_ClsClassDlg.h"
#include "opdialogs/classify/TRV_ClsPluginView.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr const char* kViewSelectionStyle =
    "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

}  // namespace

TRV_ClsPluginDlg::TRV_ClsPluginDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* profile, TRV_ClsModule* module)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Module(module)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(module->GetModuleName()));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_Location = new TRV_StatusLabel(this, 13);
    m_Location->setFixedHeight(48);
    layout->addWidget(m_Location);
    auto* middle = new QHBoxLayout();
    layout->addLayout(middle, 1);
    // Has to run before the next line, since it is what creates m_List.
    CreateClassList();
    middle->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    m_AddGroupButton = new TRV_ToolButton(this, "Add Group ", 60);
    m_AddGroupButton->SetSmallIcon(":/images/dir_16px.png");
    m_AddClassButton = new TRV_ToolButton(this, "Add Class ", 60);
    m_AddClassButton->SetSmallIcon(":/images/app_16px.png");
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    m_UpButton = new TRV_ToolButton(this, "Up", 50);
    m_UpButton->SetSmallIcon(":/images/gau_16px.png");
    // The dialog opens at the top level, where there is no parent to go to.
    m_UpButton->setEnabled(false);
    m_SaveButton = new TRV_ToolButton(this, "Save", 60);
    m_SaveButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_AddGroupButton);
    buttons->addWidget(m_AddClassButton);
    buttons->addWidget(m_DeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_UpButton);
    buttons->addStretch(1);
    buttons->addWidget(m_SaveButton);
    buttons->addWidget(m_CancelButton);
    layout->addLayout(buttons);
    connect(m_AddGroupButton, &QToolButton::clicked, this, &TRV_ClsPluginDlg::AddGroup);
    connect(m_AddClassButton, &QToolButton::clicked, this, &TRV_ClsPluginDlg::AddClass);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_ClsPluginDlg::Delete);
    connect(m_UpButton, &QToolButton::clicked, this, &TRV_ClsPluginDlg::GoUp);
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_ClsPluginDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    ShowLocation();
    resize(520, 328);
    setMinimumSize(520, 328);
    m_SaveButton->setFocus();
}

int TRV_ClsPluginDlg::CreateClassList()
{
    m_List = new TRV_ClsPluginView(this, this);
    TRV_GuiSetupList(m_List, 1);
    m_List->setStyleSheet(kViewSelectionStyle);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setColumnCount(4);
    m_List->setHeaderLabels(QStringList() << "" << "Name" << "Groups" << "Classes");
    m_List->setColumnWidth(0, 24);
    m_List->setColumnWidth(1, 260);
    m_List->setColumnWidth(2, 80);
    m_List->setColumnWidth(3, 80);
    // Despite its name, ItemClicked answers a double click; a single click only selects the row.
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsPluginDlg::ItemClicked);
    return 1;
}

int TRV_ClsPluginDlg::FillDialog()
{
    return UpdateClassList();
}

// Rebuilds the list for the current level, with groups first and then, inside a group, its
// classes. Clearing deletes the old rows, so a row pointer obtained before this call must not be
// used after it.
int TRV_ClsPluginDlg::UpdateClassList()
{
    m_List->clear();
    const TRV_List<TRV_ClsClassGroup*>* groups = m_Group ? m_Group->GetGroupList() : m_Module->GetGroupList();
    for (const auto* node = groups->GetHead(); node; node = node->m_Next) {
        const TRV_ClsClassGroup* group = node->m_Item;
        // The Classes column covers the subgroups too: a group whose own count is 2, with two
        // subgroups totalling 3 and 4, shows 9.
        uint32_t classes = group->GetClassCount();
        for (const auto* sub = group->GetGroupList()->GetHead(); sub; sub = sub->m_Next)
            classes += sub->m_Item->GetTotalClassCount();
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(":/images/dir_16px.png"));
        // The kind stored in column 0 is what the click, edit, delete and menu code uses to tell a
        // group from a class.
        item->setData(0, Qt::UserRole, QVariant(kGroupRow));
        item->setText(1, QString::fromUtf8(group->GetGroupName()));
        item->setText(2, QString::number(group->GetGroupCount()));
        item->setText(3, QString::number(classes));
    }
    // The top level lists groups only; a class is shown only inside an open group.
    if (m_Group) {
        for (const auto* node = m_Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            auto* item = new QTreeWidgetItem(m_List);
            item->setIcon(0, QIcon(":/images/app_16px.png"));
            item->setData(0, Qt::UserRole, QVariant(kClassRow));
            item->setText(1, QString::fromUtf8(node->m_Item->GetClassName()));
            // Fixed texts: a class row holds no groups and counts as one class.
            item->setText(2, "0");
            item->setText(3, "1");
        }
    }
    return 1;
}

void TRV_ClsPluginDlg::ShowLocation()
{
    if (!m_Group) {
        m_Location->SetStatusString(3, m_Module->GetModuleName());
        return;
    }
    // Starts as an empty string, so the label gets valid text even if nothing is written to the
    // buffer.
    char description[TRV_MAX_NAME] = "";
    m_Group->BuildFullDescr(description, sizeof(description), nullptr);
    m_Location->SetStatusString(3, description);
}

// A row can stay current in Qt without being selected, for example after the selection was
// cleared. Such a row is not returned, so callers do not act on something that is not highlighted.
QTreeWidgetItem* TRV_ClsPluginDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_List->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// Searches from the open group, or from the module at the top level, and returns null if the name
// is not found.
TRV_ClsClassGroup* TRV_ClsPluginDlg::FindGroup(const char* name) const
{
    TRV_ClsClassGroup* group = nullptr;
    int found = m_Group ? m_Group->GetGroup(name, &group) : m_Module->GetGroup(name, &group);
    return found ? group : nullptr;
}

void TRV_ClsPluginDlg::ItemClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    int kind = row->data(0, Qt::UserRole).toInt();
    if (kind == kGroupRow)
        OpenGroup();
    else if (kind == kClassRow)
        EditClass();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::ItemClicked: invalid item type - %lu",
                   static_cast<unsigned long>(kind));
}

// Also started from the context menu, so it checks the selection itself. If the group is not
// found, the view stays where it was.
void TRV_ClsPluginDlg::OpenGroup()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    TRV_ClsClassGroup* group = FindGroup(row->text(1).toUtf8().constData());
    if (!group)
        return;
    m_Group = group;
    ShowLocation();
    m_UpButton->setEnabled(true);
    UpdateClassList();
}

void TRV_ClsPluginDlg::GoUp()
{
    if (!m_Group)
        return;
    // A top-level group has a null parent, which brings the view back to the module and disables
    // the Up button.
    m_Group = m_Group->GetParentGroup();
    ShowLocation();
    m_UpButton->setEnabled(m_Group != nullptr);
    UpdateClassList();
}

void TRV_ClsPluginDlg::AddGroup()
{
    char name[TRV_MAX_NAME];
    if (!TRV_AskSafeName(this, "Add Class Group", "Group Name:", "", "Please, enter the group name.", name))
        return;
    // The check uses the same lookup as OpenGroup. Because rows are identified by name, a second
    // group with this name could not be told apart from the first.
    if (FindGroup(name)) {
        TRV_Inform(this, "The specified group name is already in use.");
        return;
    }
    TRV_ClsClassGroup* group = nullptr;
    int added = m_Group ? m_Group->AddGroup(name, &group) : m_Module->AddGroup(name, &group, 1);
    if (!added) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::AddGroup: cannot add class group - %s", name);
        return;
    }
    UpdateClassList();
}

// Works in stages: the user fills in a local class, and only after OK is a class created in the
// module, given that content and linked to the open group. Cancelling the class dialog therefore
// leaves the module unchanged.
void TRV_ClsPluginDlg::AddClass()
{
    if (!m_Group) {
        TRV_Inform(this, "Please, open the class group to add the class to.");
        return;
    }
    char name[TRV_MAX_NAME];
    if (!TRV_AskSafeName(this, "Add File Class", "Class Name:", "", "Please, enter the class name.", name))
        return;
    // Class names are checked against the whole module, not just the open group, because EditClass
    // and Delete find a class in the module by its name alone.
    if (m_Module->IsClassExists(name)) {
        TRV_Inform(this, "The specified class name is already in use.");
        return;
    }
    TRV_ClsClass working;
    working.SetClassName(name);
    TRV_ClsClassDlg dialog(this, m_Config, m_UserConfig, m_Profile, &working);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    TRV_ClsClass* cls = nullptr;
    if (!m_Module->AddClass(name, &cls, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::AddClass: cannot add class - %s", name);
        return;
    }
    // From here on the class already exists in the module, so both failure paths delete it again;
    // otherwise a class that belongs to no group would remain, and the list could not show it.
    if (!cls->SetContent(&working, m_Module->GetRuleFactory())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::AddClass: cannot copy class data - %s", name);
        m_Module->DeleteClass(name);
        return;
    }
    if (!m_Group->AddClass(cls)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::AddClass: cannot add class to the class group - %s", name);
        m_Module->DeleteClass(name);
        return;
    }
    UpdateClassList();
}

// Edits a copy of the class and writes it back only after OK, so cancelling leaves the original as
// it was.
void TRV_ClsPluginDlg::EditClass()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    int kind = row->data(0, Qt::UserRole).toInt();
    // Checked here as well because the context menu calls this slot directly for a row that is not
    // a group.
    if (kind != kClassRow) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::EditClass: invalid item type - %lu",
                   static_cast<unsigned long>(kind));
        return;
    }
    // Copied into a string because the temporary byte array is gone after this statement, while
    // the name is needed up to the last error report.
    const std::string name = row->text(1).toUtf8().toStdString();
    TRV_ClsClass* cls = nullptr;
    if (!m_Module->GetClass(name.c_str(), &cls)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::EditClass: cannot access class - %s", name.c_str());
        return;
    }
    TRV_SearchRuleFactory* factory = m_Module->GetRuleFactory();
    TRV_ClsClass working;
    if (!working.SetContent(cls, factory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::EditClass: cannot copy class - %s", name.c_str());
        return;
    }
    TRV_ClsClassDlg dialog(this, m_Config, m_UserConfig, m_Profile, &working);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!cls->SetContent(&working, factory))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsPluginDlg::EditClass: cannot update class - %s", name.c_str());
}

void TRV_ClsPluginDlg::Delete()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    // Any answer other than Yes, including closing the prompt, keeps the row.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "Are you sure you want to delete the selected file classes?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The name is taken as a copy, independent of the row that UpdateClassList deletes at the end.
    const std::string name = row->text(1).toUtf8().toStdString();
    if (row->data(0, Qt::UserRole).toInt() == kGroupRow) {
        if (m_Group)
            m_Group->DeleteGroupEx(name.c_str(), 1);
        else
            m_Module->DeleteGroupEx(name.c_str(), 1);
    } else {
        // Class rows appear only inside an open group, so reaching this point without one is
        // reported as an error.
        if (!m_Group) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ClsPluginDlg::Delete: cannot delete the class, the class group is not selected");
            return;
        }
        // A class is entered in both the open group and the module, so it is removed from both, in
        // the reverse order of AddClass: group first, then module.
        m_Group->DeleteClass(name.c_str());
        m_Module->DeleteClass(name.c_str());
    }
    UpdateClassList();
}

// Closes the dialog only if the module has at least one group and one class. The counts are for
// the module, not the open group, so a group without classes does not block saving while another
// holds one.
void TRV_ClsPluginDlg::Accept()
{
    if (m_Module->GetGroupList()->Count() == 0) {
        TRV_Inform(this, "Please, add one or more class groups.");
        return;
    }
    if (m_Module->GetClassList()->Count() == 0) {
        TRV_Inform(this, "Please, add one or more file classes.");
        return;
    }
    accept();
}

// Offers the add actions at all times and the open, edit and delete actions only for a selected
// row. The caller disposes of the returned menu.
QMenu* TRV_ClsPluginDlg::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/dir_16px.png"), "Add Group ...", this, &TRV_ClsPluginDlg::AddGroup);
    menu->addAction(QIcon(":/images/app_16px.png"), "Add Class ...", this, &TRV_ClsPluginDlg::AddClass);
    if (QTreeWidgetItem* row = SelectedRow()) {
        menu->addSeparator();
        if (row->data(0, Qt::UserRole).toInt() == kGroupRow)
            menu->addAction(QIcon(":/images/link_16px.png"), "Open Group ...", this, &TRV_ClsPluginDlg::OpenGroup);
        else
            menu->addAction(QIcon(":/images/options_16px.png"), "Edit Class ...", this, &TRV_ClsPluginDlg::EditClass);
        menu->addSeparator();
        menu->addAction(QIcon(":/images/file_delete_16px.png"), "Delete", this, &TRV_ClsPluginDlg::Delete);
    }
    return menu;
}

int TRV_ClsPluginDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes, after which the pointer deletes it. Without this, each
    // right click would leave another menu behind as a child of the dialog.
    std::unique_ptr<QMenu> menu(BuildContextMenu(this));
    menu->exec(event->globalPos());
    return 1;
}
