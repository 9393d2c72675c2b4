/*
 * Walks a plug-in's classification results one level at a time: m_Module is the result tree of the
 * chosen plug-in, and m_Group is the group whose content is listed, null at the top level.
 * Changing the plug-in, double-clicking a group and going up move these two and refill the tree
 * through FillList. A row carries its name and row type but no pointer, so a group is found again
 * by its name at the current level. SetData follows a given path down to its row; GetData builds
 * the path back from the selected row, unless ClearSelection has set m_State to 0.
 */
#include "reportdb/TRV_SqlClassDlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kUnknownFiles = "Unknown Files";
constexpr char kGroupSeparator = 4;

QString SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = "";
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

QString CountText(uint64_t count)
{
    char text[TRV_MAX_NAME] = "";
    TRV_FormatCount(count, text, sizeof(text));
    return text;
}

TRV_ClsResultsGroup* FindIn(const TRV_List<TRV_ClsResultsGroup*>* groups, const char* name)
{
    for (auto* node = groups->GetHead(); node; node = node->m_Next) {
        // Exact, case-sensitive comparison of the bytes; with duplicate names the first group in
        // list order wins.
        if (strcmp(node->m_Item->GetGroupName(), name) == 0)
            return node->m_Item;
    }
    return nullptr;
}

// The type is kept as the item's own type, by which ItemClicked and GetData tell groups from
// classes. The name in column 1 is also the lookup key, so it must stay unformatted.
void AddRow(QTreeWidget* tree, int type, const char* icon, const char* name, uint32_t files, uint64_t space)
{
    auto* item = new QTreeWidgetItem(tree, type);
    item->setIcon(0, QIcon(icon));
    item->setText(1, QString::fromUtf8(name));
    item->setText(2, QString::number(files));
    item->setText(3, SizeText(space));
}

void CopyOut(char* buffer, const QString& text)
{
    // The size is fixed here, so the buffer must hold at least TRV_MAX_NAME bytes.
    TRV_GuiCopyUtf8(text, buffer, TRV_MAX_NAME);
}

}  // namespace

TRV_SqlClassDlg::TRV_SqlClassDlg(QWidget* parent, TRV_List<TRV_ClsReport*>* reports)
    : QDialog(parent), m_Reports(reports)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Select File Category");
    m_Layout = new QVBoxLayout(this);
    m_Plugins = new QComboBox(this);
    m_Plugins->setFixedHeight(24);
    connect(m_Plugins, &QComboBox::currentIndexChanged, this, &TRV_SqlClassDlg::ModuleChanged);
    m_Layout->addWidget(m_Plugins);
    m_Tree = new QTreeWidget(this);
    TRV_GuiSetupList(m_Tree, 1);
    m_Tree->setHeaderLabels({"", "Name", "File Count", "Disk Space"});
    const int widths[] = {22, 300, 100, 70};
    for (int i = 0; i < 4; ++i)
        m_Tree->setColumnWidth(i, widths[i]);
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlClassDlg::ItemClicked);
    m_Layout->addWidget(m_Tree, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Up = new TRV_ToolButton(this, "Up", 50);
    m_Up->SetSmallIcon(":/images/gau_16px.png");
    m_Up->setEnabled(false);
    row->addWidget(m_Up);
    // Both labels keep this hint until FillList runs with a module open and puts the totals in its
    // place.
    const char* hint = "Double-Click on a Group to See Additional Categories";
    m_Space = new QLabel(hint, this);
    m_Count = new QLabel(hint, this);
    for (QLabel* label : {m_Space, m_Count}) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(label, 1);
    }
    m_Select = new TRV_ToolButton(this, "Select", 66);
    m_Select->SetSmallIcon(":/images/ok_16px.png");
    m_Clear = new TRV_ToolButton(this, "Clear", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    row->addWidget(m_Select);
    row->addWidget(m_Clear);
    row->addWidget(m_Cancel);
    m_Layout->addLayout(row);
    connect(m_Up, &QToolButton::clicked, this, &TRV_SqlClassDlg::GoUp);
    connect(m_Select, &QToolButton::clicked, this, &TRV_SqlClassDlg::Accept);
    connect(m_Clear, &QToolButton::clicked, this, &TRV_SqlClassDlg::ClearSelection);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumSize(560, 300);
    resize(560, 300);
    SetObjectValid(1);
}

void TRV_SqlClassDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The name column takes the spare width: 560 - 260 = 300 at the initial size. The other three
    // columns need 22 + 100 + 70 = 192 of the 260 held back.
    m_Tree->setColumnWidth(1, width() - 260);
}

int TRV_SqlClassDlg::FillModuleList()
{
    // Clearing the box and adding its first item change the current index, and ModuleChanged must
    // not open a report while the box is half filled.
    m_Busy = 1;
    m_Plugins->clear();
    for (auto* node = m_Reports ? m_Reports->GetHead() : nullptr; node; node = node->m_Next)
        m_Plugins->addItem(QIcon(":/images/plugin_16px.png"), QString::fromUtf8(node->m_Item->GetPluginName()));
    m_Busy = 0;
    return 1;
}

TRV_ClsReport* TRV_SqlClassDlg::FindReport(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    for (auto* node = m_Reports ? m_Reports->GetHead() : nullptr; node; node = node->m_Next) {
        // Matches the name of the list node, while the box shows the report's own plug-in name; a
        // report is found from the box only if the two are equal. Nodes without a name are
        // skipped.
        if (node->m_Name && strcmp(node->m_Name, utf8.constData()) == 0)
            return node->m_Item;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Invalid plugin name - %s", utf8.constData());
    return nullptr;
}

// Leaves m_Group alone, so callers reset it first; a group of the former module does not belong to
// the new tree.
void TRV_SqlClassDlg::OpenModule(TRV_ClsReport* report)
{
    m_Module = report->GetResultsModule();
    m_Module->SortGroupList(0, 0);
}

TRV_ClsResultsGroup* TRV_SqlClassDlg::FindLevelGroup(const char* name) const
{
    if (m_Group)
        return FindIn(m_Group->GetGroupList(), name);
    return m_Module ? FindIn(m_Module->GetGroupList(), name) : nullptr;
}

int TRV_SqlClassDlg::FillList()
{
    m_Tree->clear();
    // No open module counts as success: the list is just empty and the labels keep their text.
    if (!m_Module)
        return 1;
    TRV_List<TRV_ClsResultsGroup*>* groups = m_Module->GetGroupList();
    if (m_Group) {
        m_Group->SortGroupList(0, 0);
        groups = m_Group->GetGroupList();
    }
    for (auto* node = groups->GetHead(); node; node = node->m_Next) {
        const TRV_ClsResultsGroup* group = node->m_Item;
        if (strcmp(group->GetGroupName(), kUnknownFiles) == 0)
            continue;
        AddRow(m_Tree, TRV_SQL_GROUP_ROW, ":/images/folder_16px.png", group->GetGroupName(), group->GetFileCount(),
               group->GetTotalSize());
    }
    // Classes are listed only inside a group, so a class row implies a current group, whose path
    // GetData needs.
    if (m_Group) {
        m_Group->SortClassList(0, 0);
        for (auto* node = m_Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            const TRV_ClsResultsClass* cls = node->m_Item;
            AddRow(m_Tree, TRV_SQL_CLASS_ROW, ":/images/file_16px.png", cls->GetClassName(), cls->GetFileCount(),
                   cls->GetTotalSize());
        }
    }
    // The totals are read from the current level itself and not summed from the rows, so the group
    // skipped above does not change them.
    const uint64_t space = m_Group ? m_Group->GetTotalSize() : m_Module->GetTotalSpace();
    const uint64_t files = m_Group ? m_Group->GetFileCount() : m_Module->GetTotalFiles();
    m_Space->setText("Total Space: " + SizeText(space));
    m_Count->setText("Total Files: " + CountText(files));
    return 1;
}

void TRV_SqlClassDlg::ModuleChanged(int)
{
    if (m_Busy)
        return;
    m_Module = nullptr;
    m_Group = nullptr;
    TRV_ClsReport* report = FindReport(m_Plugins->currentText());
    if (!report)
        return;
    OpenModule(report);
    // A lone top-level group is entered at once, so the list starts with its sub-groups and
    // classes instead of a single row.
    if (m_Module->GetGroupList()->Count() == 1) {
        m_Group = m_Module->GetGroupList()->GetHead()->m_Item;
        m_Up->setEnabled(true);
    }
    FillList();
}

void TRV_SqlClassDlg::ItemClicked(QTreeWidgetItem*, int)
{
    // Works on the tree's current item and ignores the arguments. Class rows are leaves, so a
    // double click on one does nothing.
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected() || item->type() == TRV_SQL_CLASS_ROW)
        return;
    const QByteArray name = item->text(1).toUtf8();
    TRV_ClsResultsGroup* group = FindLevelGroup(name.constData());
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to access group - %s", name.constData());
        return;
    }
    m_Group = group;
    m_Up->setEnabled(true);
    FillList();
}

void TRV_SqlClassDlg::GoUp()
{
    if (!m_Group)
        return;
    // Must run before m_Group moves, since the parent may be null. From B inside A the button
    // stays enabled and A is shown; from A, with no parent, it is disabled and the module's top
    // level is shown.
    m_Up->setEnabled(m_Group->GetParentGroup() != nullptr);
    m_Group = m_Group->GetParentGroup();
    FillList();
}

void TRV_SqlClassDlg::Accept()
{
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a file category.");
        return;
    }
    // FindReport reports an unknown plug-in itself; the dialog then stays open.
    if (!FindReport(m_Plugins->currentText()))
        return;
    m_State = 1;
    accept();
}

void TRV_SqlClassDlg::ClearSelection()
{
    // GetData then ignores any row still selected. The dialog is accepted, not rejected, so the
    // caller goes on to fetch the cleared choice.
    m_State = 0;
    accept();
}

int TRV_SqlClassDlg::SetData(const char* pluginName, const char* groupPath, const char* className)
{
    FillModuleList();
    const QString plugin = QString::fromUtf8(pluginName ? pluginName : "");
    const int index = plugin.isEmpty() ? -1 : m_Plugins->findText(plugin, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // Without a usable plug-in name the box's current plug-in is opened. The call is made
        // directly because the signal was ignored while the box was being filled.
        ModuleChanged(m_Plugins->currentIndex());
        return 1;
    }
    // Keeps setCurrentIndex from running ModuleChanged, which would fill the list before the path
    // is applied. Each return from here on must reset the flag, or later plug-in changes would be
    // ignored.
    m_Busy = 1;
    m_Plugins->setCurrentIndex(index);
    TRV_ClsReport* report = FindReport(plugin);
    if (!report) {
        m_Busy = 0;
        return 0;
    }
    m_Module = nullptr;
    m_Group = nullptr;
    OpenModule(report);
    TRV_ClsResultsGroup* found = nullptr;
    const bool withClass = className && *className;
    if (groupPath && *groupPath) {
        char name[TRV_MAX_NAME];
        uint32_t position = 0;
        int names = 0;
        while (TRV_GetToken2(groupPath, &position, name, sizeof(name), kGroupSeparator)) {
            ++names;
            // Each name is sought among the sub-groups of the one before: for a path of A and B, A
            // in the module's list, then B in A's list. A missing name ends the walk with 0.
            found = FindIn(found ? found->GetGroupList() : m_Module->GetGroupList(), name);
            if (!found) {
                m_Busy = 0;
                return 0;
            }
        }
        // A non-empty path may still yield no name; found is then null and must not reach the
        // lines below, which dereference it.
        if (!names) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set current group");
            m_Busy = 0;
            return 0;
        }
        // Opens the level that contains the wanted row. For the path A, B with a class, B is
        // opened and the class is the row; without a class, A is opened and B is the row.
        m_Group = withClass ? found : found->GetParentGroup();
        m_Up->setEnabled(m_Group && m_Group->GetParentGroup());
    } else if (m_Module->GetGroupList()->Count() == 1) {
        m_Group = m_Module->GetGroupList()->GetHead()->m_Item;
        m_Up->setEnabled(true);
    }
    FillList();
    if (found) {
        const QString wanted = QString::fromUtf8(withClass ? className : found->GetGroupName());
        for (int i = 0; i < m_Tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_Tree->topLevelItem(i);
            if (item->text(1) == wanted) {
                m_Tree->setCurrentItem(item);
                // Accept and GetData take only a row that is both current and selected, so both
                // are set.
                item->setSelected(true);
                m_Tree->scrollToItem(item);
                m_Tree->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    m_Busy = 0;
    return 1;
}

int TRV_SqlClassDlg::GetData(char* pluginName, char* groupPath, char* className, char* displayName)
{
    // Emptied first, so a text that does not apply, such as the class name of a chosen group,
    // comes back empty.
    pluginName[0] = groupPath[0] = className[0] = displayName[0] = 0;
    if (m_State == 0) {
        TRV_StrnCpy(displayName, "All File Categories", TRV_MAX_NAME);
        return 1;
    }
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected())
        return 0;
    CopyOut(pluginName, m_Plugins->currentText());
    const QByteArray name = item->text(1).toUtf8();
    if (item->type() == TRV_SQL_GROUP_ROW) {
        TRV_ClsResultsGroup* group = FindLevelGroup(name.constData());
        if (!group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access group - %s", name.constData());
            return 0;
        }
        group->BuildFullName(groupPath, TRV_MAX_NAME, nullptr);
    } else if (item->type() == TRV_SQL_CLASS_ROW && m_Group) {
        // A class is given as the path of the open group plus its own name, the form SetData takes
        // apart again.
        m_Group->BuildFullName(groupPath, TRV_MAX_NAME, nullptr);
        TRV_StrnCpy(className, name.constData(), TRV_MAX_NAME);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlClassDlg::GetData: invalid selection");
        return 0;
    }
    // The display name is the bare row name, without the path.
    TRV_StrnCpy(displayName, name.constData(), TRV_MAX_NAME);
    return 1;
}
