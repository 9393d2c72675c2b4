/*
 * Lets the user walk a plugin's tree of class groups one level at a time and pick a group or a
 * class. m_Group is the shared position: null means the module's top level, otherwise the opened
 * group, and FillTree rebuilds the rows from it. LoadModule, ItemClicked, GoUp and ModuleChanged
 * move that position. Rows carry no pointer to their group or class, so FindGroup resolves a row's
 * name against the current level. After acceptance the caller reads the choice with GetData, which
 * needs the dialog's widgets to exist still.
 */
#include "opdialogs/TRV_ClsClassTreeDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <string>

#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

namespace {

constexpr const char* kDefaultPlugin = "Default File Classification Plugin";
constexpr const char* kUnknownGroup = "Unknown Files";
constexpr char kNameSeparator = 0x04;

}  // namespace

TRV_ClsClassTreeDlg::TRV_ClsClassTreeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile, int allPlugins)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Module(config, userConfig, profile)
{
    setModal(true);
    setWindowTitle("Select File Class or Class Group");
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);
    m_PluginBox = new QComboBox(this);
    m_PluginBox->setFixedHeight(24);
    if (userConfig) {
        for (const auto* node = userConfig->GetModuleList()->GetHead(); node; node = node->m_Next) {
            const TRV_ClsModuleInfo* info = node->m_Item;
            // With allPlugins set, the mode alone decides; otherwise just the module of the
            // default name is offered, whatever its mode.
            bool offered = allPlugins ? info->GetMode() == 0 : strcmp(info->GetModuleName(), kDefaultPlugin) == 0;
            if (offered)
                m_PluginBox->addItem(QIcon(QString(":/images/%1").arg(info->GetIconName())),
                                     QString::fromUtf8(info->GetModuleName()));
        }
    }
    // Connected after the box is filled, because the first addItem changes the index and
    // ModuleChanged would touch m_UpButton and m_Tree before they exist. The first plugin is
    // therefore not loaded here; that takes a separate LoadModule call.
    connect(m_PluginBox, &QComboBox::currentIndexChanged, this, &TRV_ClsClassTreeDlg::ModuleChanged);
    m_Layout->addWidget(m_PluginBox);
    m_Tree = new QTreeWidget(this);
    m_Tree->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Tree, 1);
    m_Tree->setColumnCount(4);
    m_Tree->setHeaderLabels(QStringList() << "" << "Name" << "Type" << "Classes");
    m_Tree->setColumnWidth(0, 22);
    m_Tree->setColumnWidth(1, 300);
    m_Tree->setColumnWidth(2, 100);
    m_Tree->setColumnWidth(3, 70);
    connect(m_Tree, &QTreeWidget::itemDoubleClicked, this, &TRV_ClsClassTreeDlg::ItemClicked);
    m_Layout->addWidget(m_Tree, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_UpButton = new TRV_ToolButton(this, "Up", 50);
    m_UpButton->SetSmallIcon(":/images/gau_16px.png");
    m_UpButton->setEnabled(false);
    m_PathLabel = new QLabel(kTopHint, this);
    m_PathLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_SelectButton = new TRV_ToolButton(this, "Select", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    row->addWidget(m_UpButton);
    row->addWidget(m_PathLabel, 1);
    row->addWidget(m_SelectButton);
    row->addWidget(m_CancelButton);
    m_Layout->addLayout(row);
    connect(m_UpButton, &QToolButton::clicked, this, &TRV_ClsClassTreeDlg::GoUp);
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_ClsClassTreeDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    resize(540, 300);
    setMinimumSize(540, 300);
}

int TRV_ClsClassTreeDlg::LoadModule()
{
    m_Module.ClearAll();
    // The old pointer came from the module just cleared, so it must not be used again.
    m_Group = nullptr;
    // Also covers a null m_UserConfig: the box stayed empty then, so the lookup below is not
    // reached.
    if (m_PluginBox->count() == 0)
        return 0;
    const std::string name = m_PluginBox->currentText().toUtf8().toStdString();
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig->GetModuleInfo(name.c_str(), &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid plugin name - %s", name.c_str());
        return 0;
    }
    if (!m_Module.Load(info->GetFileName(), 0, 0))
        return 0;
    // A single top group is opened at once, and Up still leads to the top level. The count
    // includes the group FillTree hides, so that one plus one other gives 2 and the top level is
    // shown.
    if (m_Module.GetGroupList()->Count() == 1) {
        m_Group = m_Module.GetGroupList()->GetHead()->m_Item;
        m_UpButton->setEnabled(true);
    }
    return FillTree();
}

int TRV_ClsClassTreeDlg::FillTree()
{
    m_Tree->clear();
    const TRV_List<TRV_ClsClassGroup*>* groups = m_Group ? m_Group->GetGroupList() : m_Module.GetGroupList();
    for (const auto* node = groups->GetHead(); node; node = node->m_Next) {
        const TRV_ClsClassGroup* group = node->m_Item;
        if (strcmp(group->GetGroupName(), kUnknownGroup) == 0)
            continue;
        // Own classes plus the total of each direct subgroup: 3 own classes and subgroups with
        // totals of 4 and 5 show 12.
        uint32_t classes = group->GetClassCount();
        for (const auto* sub = group->GetGroupList()->GetHead(); sub; sub = sub->m_Next)
            classes += sub->m_Item->GetTotalClassCount();
        auto* item = new QTreeWidgetItem(m_Tree, kGroupRow);
        item->setIcon(0, QIcon(":/images/folder_16px.png"));
        item->setText(1, QString::fromUtf8(group->GetGroupName()));
        item->setText(2, "Class Group");
        item->setText(3, QString::number(classes));
    }
    if (m_Group) {
        for (const auto* node = m_Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            auto* item = new QTreeWidgetItem(m_Tree, kClassRow);
            item->setIcon(0, QIcon(":/images/file_16px.png"));
            item->setText(1, QString::fromUtf8(node->m_Item->GetClassName()));
            item->setText(2, "File Class");
            item->setText(3, "1");
        }
        char path[TRV_MAX_PATH] = "";
        m_Group->BuildFullPath(path, sizeof(path), nullptr);
        m_PathLabel->setText(QString::fromUtf8(path));
    } else {
        m_PathLabel->setText(kTopHint);
    }
    // Groups and classes are sorted together by name, so a row's position says nothing about list
    // order or row type.
    m_Tree->sortItems(1, Qt::AscendingOrder);
    return 1;
}

TRV_ClsClassGroup* TRV_ClsClassTreeDlg::FindGroup(const char* name) const
{
    TRV_ClsClassGroup* group = nullptr;
    int found = m_Group ? m_Group->GetGroup(name, &group) : m_Module.GetGroup(name, &group);
    return found ? group : nullptr;
}

void TRV_ClsClassTreeDlg::ItemClicked(QTreeWidgetItem*, int)
{
    // Works from the selected current row, not the signal's arguments. Double-clicking a class
    // does nothing; it is chosen with Select.
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected() || item->type() == kClassRow)
        return;
    const std::string name = item->text(1).toUtf8().toStdString();
    TRV_ClsClassGroup* group = FindGroup(name.c_str());
    if (!group) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to access group - %s", name.c_str());
        return;
    }
    m_Group = group;
    m_UpButton->setEnabled(true);
    FillTree();
}

void TRV_ClsClassTreeDlg::GoUp()
{
    if (!m_Group)
        return;
    // The parent is read before m_Group moves, as m_Group may become null. From a subgroup whose
    // parent has no parent itself, the first Up opens that parent and leaves the button enabled;
    // the second disables it and shows the top level.
    m_UpButton->setEnabled(m_Group->GetParentGroup() != nullptr);
    m_Group = m_Group->GetParentGroup();
    FillTree();
}

void TRV_ClsClassTreeDlg::ModuleChanged(int)
{
    m_Group = nullptr;
    m_UpButton->setEnabled(false);
    // Cleared before loading, so a failed load does not leave the previous plugin's rows
    // selectable.
    m_Tree->clear();
    LoadModule();
}

void TRV_ClsClassTreeDlg::Accept()
{
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a file class or a class group");
        return;
    }
    const std::string name = m_PluginBox->currentText().toUtf8().toStdString();
    TRV_ClsModuleInfo* info = nullptr;
    if (!m_UserConfig->GetModuleInfo(name.c_str(), &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid plugin name - %s", name.c_str());
        return;
    }
    accept();
}

// The four buffers must each hold TRV_MAX_NAME bytes. Go by the result: on 0, plugin may already
// be filled.
int TRV_ClsClassTreeDlg::GetData(char* plugin, char* group, char* cls, char* display)
{
    plugin[0] = group[0] = cls[0] = display[0] = '\0';
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || !item->isSelected())
        return 0;
    TRV_GuiCopyUtf8(m_PluginBox->currentText(), plugin, TRV_MAX_NAME);
    const std::string name = item->text(1).toUtf8().toStdString();
    const TRV_ClsClassGroup* named = nullptr;
    // A group row leaves cls empty, which tells the caller that a whole group was chosen.
    if (item->type() == kGroupRow) {
        named = FindGroup(name.c_str());
        if (!named) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot access group - %s", name.c_str());
            return 0;
        }
    } else if (item->type() == kClassRow && m_Group) {
        named = m_Group;
        if (name.size() >= TRV_MAX_NAME)
            return 0;
        memcpy(cls, name.c_str(), name.size() + 1);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsClassTreeDlg::GetData: invalid selection");
        return 0;
    }
    uint32_t length = 0;
    // Too long a name is refused rather than cut. The size check matters for group rows, since
    // class rows passed it above; it leaves room for the terminator copied into display.
    if (!named->BuildFullName(group, TRV_MAX_NAME, kNameSeparator, &length) || length >= TRV_MAX_NAME ||
        name.size() >= TRV_MAX_NAME) {
        group[0] = cls[0] = '\0';
        return 0;
    }
    memcpy(display, name.c_str(), name.size() + 1);
    return 1;
}

void TRV_ClsClassTreeDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At the minimum width of 540 the name column gets 280; of the remaining 260, the other
    // columns take 22 + 100 + 70 = 192 at the widths set in the constructor.
    m_Tree->setColumnWidth(1, width() - 260);
}
