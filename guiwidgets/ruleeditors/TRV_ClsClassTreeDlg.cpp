/*
 * Lets the user walk the class groups of a classification plug-in and returns the picked row as
 * four texts. PickCategory drives it: LoadModule fills m_Module and the tree, exec runs the
 * dialog, and GetData reads the selection afterwards. m_Group is the level on show, null at the
 * top, and points into m_Module, so it has to be reset when the plug-in is cleared. Rows hold a
 * type and texts but no pointer, so a group is found again by its name among LevelGroups. A change
 * of m_Group needs a FillTree call after it to bring the list and the path in line.
 */
#include "ruleeditors/TRV_ClsClassTreeDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"

namespace {

constexpr const char* kDefaultModule = "Default File Classification Plugin";
// FillTree leaves out a group of exactly this name at whichever level it occurs.
constexpr const char* kHiddenGroup = "Unknown Files";
constexpr const char* kTopHint = "Double-Click on a Group to See Additional Categories";
constexpr uint32_t kTextSize = 260;
constexpr char kGroupSeparator = 0x04;

// The buffer must hold kTextSize bytes, because its size is not a parameter.
void Copy(char* buffer, const QString& text)
{
    TRV_GuiCopyUtf8(text, buffer, kTextSize);
}

}  // namespace

TRV_ClsClassTreeDlg::TRV_ClsClassTreeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, int allModules)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Module(config, userConfig, profile)
{
    setModal(true);
    setWindowTitle("Select File Class or Class Group");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_ModuleBox = new QComboBox(this);
    m_ModuleBox->setFixedHeight(24);
    if (m_UserConfig) {
        for (const auto* node = m_UserConfig->GetModuleList()->GetHead(); node; node = node->m_Next) {
            const TRV_ClsModuleInfo* info = node->m_Item;
            const char* name = info->GetModuleName();
            // With allModules set, the plug-ins whose mode is 0 are offered; otherwise just the
            // one named kDefaultModule. When none passes, or there is no user configuration, the
            // box stays empty and LoadModule returns 0.
            bool offered = allModules ? info->GetMode() == 0 : strcmp(name, kDefaultModule) == 0;
            if (!offered)
                continue;
            char icon[300];
            snprintf(icon, sizeof(icon), ":/images/%s", info->GetIconName() ? info->GetIconName() : "");
            m_ModuleBox->addItem(QIcon(QString::fromUtf8(icon)), QString::fromUtf8(name));
        }
    }
    // Connected after the box is filled: adding the first item changes the current index, and
    // ModuleChanged would then run while m_Tree is still null.
    connect(m_ModuleBox, &QComboBox::currentIndexChanged, this, &TRV_ClsClassTreeDlg::ModuleChanged);
    layout->addWidget(m_ModuleBox);

    m_Tree = new QTreeWidget(this);
    m_Tree->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Tree, 1);
    m_Tree->setColumnCount(4);
    m_Tree->setHeaderLabels({"", "Name", "Type", "Classes"});
    const int widths[] = {22, 300, 100, 70};
    for (int i = 0; i < 4; ++i)
        m_Tree->header()->resizeSection(i, widths[i]);
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsClassTreeDlg::ItemClicked);
    layout->addWidget(m_Tree, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* row = new QHBoxLayout();
    m_UpButton = new TRV_ToolButton(this, "Up", 50);
    m_UpButton->SetSmallIcon(":/images/gau_16px.png");
    m_UpButton->setEnabled(false);
    connect(m_UpButton, &QToolButton::clicked, this, &TRV_ClsClassTreeDlg::GoUp);
    row->addWidget(m_UpButton);
    m_PathLabel = new QLabel(kTopHint, this);
    m_PathLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row->addWidget(m_PathLabel, 1);
    m_SelectButton = new TRV_ToolButton(this, "Select", 60);
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_ClsClassTreeDlg::Accept);
    row->addWidget(m_SelectButton);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    resize(540, 300);
    setMinimumSize(540, 300);
}

int TRV_ClsClassTreeDlg::LoadModule()
{
    m_Module.ClearAll();
    // The group belongs to the plug-in that was just cleared, so the pointer must not be kept past
    // ClearAll.
    m_Group = nullptr;
    m_UpButton->setEnabled(false);
    if (m_ModuleBox->count() == 0 || !m_UserConfig)
        return 0;
    // The box holds names only, so the name is looked up in the user configuration again to get
    // the plug-in's file name.
    std::string name = m_ModuleBox->currentText().toUtf8().toStdString();
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig->GetModuleInfo(name.c_str(), &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid plugin name - %s", name.c_str());
        return 0;
    }
    if (!m_Module.Load(info->GetFileName(), 0, 0))
        return 0;
    // A plug-in of one group opens inside it.
    if (m_Module.GetGroupList()->Count() == 1) {
        m_Group = m_Module.GetGroupList()->GetHead()->m_Item;
        // Up is enabled so that the user can step out to the top list and select the single group
        // itself, which has no row while its contents are shown.
        m_UpButton->setEnabled(true);
    }
    return FillTree();
}

const TRV_List<TRV_ClsClassGroup*>* TRV_ClsClassTreeDlg::LevelGroups() const
{
    return m_Group ? m_Group->GetGroupList() : m_Module.GetGroupList();
}

// Compares the UTF-8 names byte for byte and returns the first match, or null when the level on
// show has no such group. A row's text can be resolved this way only while m_Group is the group
// the tree was filled from.
TRV_ClsClassGroup* TRV_ClsClassTreeDlg::FindLevelGroup(const QString& name) const
{
    std::string wanted = name.toUtf8().toStdString();
    for (const auto* node = LevelGroups()->GetHead(); node; node = node->m_Next) {
        if (wanted == node->m_Item->GetGroupName())
            return node->m_Item;
    }
    return nullptr;
}

int TRV_ClsClassTreeDlg::FillTree()
{
    m_Tree->clear();
    for (const auto* node = LevelGroups()->GetHead(); node; node = node->m_Next) {
        const TRV_ClsClassGroup* group = node->m_Item;
        if (strcmp(group->GetGroupName(), kHiddenGroup) == 0)
            continue;
        // The count covers the whole branch: a group with 2 classes of its own and two sub-groups
        // with totals of 3 and 4 shows 9.
        uint32_t classes = group->GetClassCount();
        for (const auto* sub = group->GetGroupList()->GetHead(); sub; sub = sub->m_Next)
            classes += sub->m_Item->GetTotalClassCount();
        auto* item = new QTreeWidgetItem(m_Tree, TRV_CLASS_TREE_GROUP_ROW);
        item->setIcon(0, QIcon(":/images/folder_16px.png"));
        item->setText(1, QString::fromUtf8(group->GetGroupName()));
        item->setText(2, "Class Group");
        item->setText(3, QString::number(classes));
    }
    // Classes are listed only inside a group; the top level shows groups alone, with the hint in
    // place of a path.
    if (m_Group) {
        for (const auto* node = m_Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            auto* item = new QTreeWidgetItem(m_Tree, TRV_CLASS_TREE_CLASS_ROW);
            item->setIcon(0, QIcon(":/images/file_16px.png"));
            item->setText(1, QString::fromUtf8(node->m_Item->GetClassName()));
            item->setText(2, "File Class");
            item->setText(3, "1");
        }
        char path[1024] = {};
        m_Group->BuildFullPath(path, sizeof(path), nullptr);
        m_PathLabel->setText(QString::fromUtf8(path));
    } else {
        m_PathLabel->setText(kTopHint);
    }
    // Sorting by the name column after both loops mixes groups and classes in one list, so a row's
    // kind has to be read from its item type, not from its position.
    m_Tree->sortItems(1, Qt::AscendingOrder);
    return 1;
}

// Works on the current row and ignores the arguments. A class row has no level below it, so a
// double-click there does nothing and the class has to be taken with Select.
void TRV_ClsClassTreeDlg::ItemClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* current = m_Tree->currentItem();
    if (!current || !current->isSelected() || current->type() == TRV_CLASS_TREE_CLASS_ROW)
        return;
    TRV_ClsClassGroup* group = FindLevelGroup(current->text(1));
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to access group - %s", current->text(1).toUtf8().constData());
        return;
    }
    m_Group = group;
    m_UpButton->setEnabled(true);
    // FillTree deletes the rows, so current must not be used after this call.
    FillTree();
}

void TRV_ClsClassTreeDlg::GoUp()
{
    if (!m_Group)
        return;
    // A null parent means the top level: LevelGroups then falls back to the plug-in's own list and
    // Up is disabled.
    m_Group = m_Group->GetParentGroup();
    m_UpButton->setEnabled(m_Group != nullptr);
    FillTree();
}

void TRV_ClsClassTreeDlg::ModuleChanged(int)
{
    m_Group = nullptr;
    m_UpButton->setEnabled(false);
    // The rows go before the load, so a plug-in that cannot be loaded leaves an empty list rather
    // than the groups of the previous one.
    m_Tree->clear();
    LoadModule();
}

// Closes the dialog only when a row is selected and the plug-in name still resolves; otherwise the
// dialog stays open. The texts are not taken here but by GetData, from the selection that remains
// after exec.
void TRV_ClsClassTreeDlg::Accept()
{
    QTreeWidgetItem* current = m_Tree->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a file class or a class group");
        return;
    }
    std::string name = m_ModuleBox->currentText().toUtf8().toStdString();
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig || !m_UserConfig->GetModuleInfo(name.c_str(), &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid plugin name - %s", name.c_str());
        return;
    }
    accept();
}

int TRV_ClsClassTreeDlg::GetData(char* moduleName, char* groupName, char* className, char* displayName)
{
    moduleName[0] = groupName[0] = className[0] = displayName[0] = '\0';
    QTreeWidgetItem* current = m_Tree->currentItem();
    if (!current || !current->isSelected())
        return 0;
    Copy(moduleName, m_ModuleBox->currentText());
    // A group row stands for itself, while a class row stands for a class of the group on show.
    // With group B inside A, picking row B gives 0x04 A 0x04 B and an empty class name; picking
    // class C inside B gives the same group name, with C as class and display name.
    const TRV_ClsClassGroup* group = nullptr;
    if (current->type() == TRV_CLASS_TREE_GROUP_ROW) {
        group = FindLevelGroup(current->text(1));
        if (!group) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access group - %s", current->text(1).toUtf8().constData());
            return 0;
        }
    } else if (m_Group) {
        group = m_Group;
        Copy(className, current->text(1));
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassTreeDlg::GetData: invalid selection");
        return 0;
    }
    // A full name that does not fit is refused rather than cut, so that a
    // stored category never names another group.
    if (!group->BuildFullName(groupName, kTextSize, kGroupSeparator, nullptr)) {
        // displayName has not been copied yet at this point, so it is still empty.
        moduleName[0] = groupName[0] = className[0] = '\0';
        return 0;
    }
    Copy(displayName, current->text(1));
    return 1;
}

void TRV_ClsClassTreeDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The name column takes up the change in width: at the minimum of 540 it gets 280, and the
    // other three are set to 22 + 100 + 70 = 192, which leaves 68 over.
    m_Tree->header()->resizeSection(1, width() - 260);
}

int TRV_ClsClassTreeDlg::PickCategory(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                      TRV_ConfigObj* profile, int allModules, char* moduleName, char* groupName,
                                      char* className, char* displayName)
{
    TRV_ClsClassTreeDlg dialog(parent, config, userConfig, profile, allModules);
    if (!dialog.LoadModule() || dialog.exec() != QDialog::Accepted)
        return 0;
    // GetData empties its buffers before it checks the selection, so it works on local texts and
    // the caller's fields are written only after it has returned 1.
    char texts[4][kTextSize];
    if (!dialog.GetData(texts[0], texts[1], texts[2], texts[3]))
        return 0;
    char* fields[4] = {moduleName, groupName, className, displayName};
    for (int i = 0; i < 4; ++i)
        memcpy(fields[i], texts[i], kTextSize);
    return 1;
}
