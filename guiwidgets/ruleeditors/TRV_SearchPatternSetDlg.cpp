/*
 * Edits a pattern set, which holds text patterns and further named sets, on a working copy.
 * Adding, editing and deleting change the copy m_Work, and the view is rebuilt from it; the
 * caller's set m_Set is written only by UpdatePatternSet. The caller runs FillDialog, then exec,
 * then UpdatePatternSet if the dialog was accepted. A nested set opens the same dialog with a set
 * of the working copy as its target, so its changes reach the outermost set only when each level
 * is accepted.
 */
#include "ruleeditors/TRV_SearchPatternSetDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <cinttypes>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "ruleeditors/TRV_SearchPatternDlg.h"
#include "rules/content/TRV_SearchPattern.h"
#include "rules/content/TRV_SearchPatternSet.h"

namespace {

// These are stored as the tree items' type and tell EditPattern and DeletePattern whether a row's
// id belongs to a pattern or to a set.
constexpr int kPatternItem = 0;
constexpr int kSetItem = 1;

void PatternSetMessage(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", QString::fromUtf8(text));
}

}  // namespace

// Hands the event to the dialog, which holds the working copy that the menu's actions change.
void TRV_SearchSetView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}

// Clones the set at once, so Cancel has nothing to undo. The rows and the logic are not shown
// until FillDialog runs.
TRV_SearchPatternSetDlg::TRV_SearchPatternSetDlg(QWidget* parent, TRV_SearchPatternSet* set)
    : QDialog(parent), m_Set(set), m_Work(set->Clone())
{
    setWindowTitle("Edit Search Pattern Set");
    auto* layout = new QVBoxLayout(this);
    m_Name = new QLineEdit(this);
    m_Name->setFixedHeight(24);
    m_Name->setMaxLength(130);
    m_Name->setReadOnly(true);
    m_Name->setText(QString::fromUtf8(set->GetName()));
    layout->addWidget(m_Name);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    CreatePatternsView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    // Makes a button and appends it to the row, so the order of the calls is the order on screen.
    // A null slot leaves the button unconnected, as for Cancel, which is connected to reject
    // below.
    auto button = [&](const char* text, int width, const char* icon, void (TRV_SearchPatternSetDlg::*slot)()) {
        auto* made = new TRV_ToolButton(this, text, static_cast<unsigned long>(width));
        if (icon)
            made->SetSmallIcon(icon);
        if (slot)
            connect(made, &QToolButton::clicked, this, slot);
        row->addWidget(made);
        return made;
    };
    button("Add", 60, ":/images/add_16px.png", &TRV_SearchPatternSetDlg::AddPattern);
    // EditPattern also has an overload that takes an id; qOverload picks the one without
    // arguments.
    button("Edit", 60, ":/images/options_16px.png", qOverload<>(&TRV_SearchPatternSetDlg::EditPattern));
    button("Delete", 68, ":/images/close_16px.png", &TRV_SearchPatternSetDlg::DeletePattern);
    row->addStretch(1);
    m_LogicBox = new QComboBox(this);
    m_LogicBox->setFixedHeight(24);
    m_LogicBox->addItem("Match Any Pattern");
    m_LogicBox->addItem("Match All Patterns");
    m_LogicBox->setMinimumWidth(m_LogicBox->sizeHint().width());
    row->addWidget(m_LogicBox);
    row->addStretch(1);
    button("Ok", 60, nullptr, &TRV_SearchPatternSetDlg::Accept);
    TRV_ToolButton* cancel = button("Cancel", 60, nullptr, nullptr);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(row);
    cancel->setFocus();
    // 486 wide unless the button row needs more in the system font.
    setFixedSize(std::max(486, layout->sizeHint().width()), 240);
}

TRV_SearchPatternSetDlg::~TRV_SearchPatternSetDlg() = default;

void TRV_SearchPatternSetDlg::CreatePatternsView()
{
    m_View = new TRV_SearchSetView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->header()->setSectionsMovable(false);
    m_View->setColumnCount(3);
    m_View->setHeaderLabels({QString(), "Type", "Description"});
    m_View->setColumnWidth(0, 24);
    m_View->setColumnWidth(1, 160);
    m_View->setColumnWidth(2, 80);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchPatternSetDlg::PatternClicked);
}

int TRV_SearchPatternSetDlg::FillDialog()
{
    UpdatePatternsView();
    // The box index is the logic value. Without this step the box would stay on its first entry
    // and UpdatePatternSet would store 0 for a set that matches all patterns.
    m_LogicBox->setCurrentIndex(m_Work ? static_cast<int>(m_Work->GetLogic()) : 0);
    return 1;
}

// Copies the working copy into the caller's set, then stores the logic from the box, which the
// working copy never receives. An index of -1 counts as 0. If the copying fails, the logic is not
// written either.
int TRV_SearchPatternSetDlg::UpdatePatternSet()
{
    if (!m_Work || !m_Set->SetContent(m_Work.get()))
        return 0;
    m_Set->SetLogic(static_cast<uint32_t>(std::max(0, m_LogicBox->currentIndex())));
    return 1;
}

// Lists the nested sets first, then the patterns. The view is cleared before the check of m_Work,
// so without a working copy there are no rows and nothing can be selected.
int TRV_SearchPatternSetDlg::UpdatePatternsView()
{
    m_View->clear();
    if (!m_Work)
        return 0;
    for (auto* node = m_Work->GetSetList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View, kSetItem);
        item->setIcon(0, QIcon(":/images/folder_16px.png"));
        item->setData(0, Qt::UserRole, static_cast<uint>(node->m_Item->GetId()));
        item->setText(1, "Pattern Set");
        item->setText(2, QString::fromUtf8(node->m_Item->GetName()));
    }
    for (auto* node = m_Work->GetPatternList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View, kPatternItem);
        item->setIcon(0, QIcon(":/images/find_text_16px.png"));
        item->setData(0, Qt::UserRole, static_cast<uint>(node->m_Item->GetId()));
        item->setText(1, "Pattern");
        char description[260];
        // The buffer is not initialised, so its text is used only when the description was built;
        // otherwise the column stays empty.
        if (node->m_Item->BuildDescription(description, sizeof(description)))
            item->setText(2, QString::fromUtf8(description));
    }
    return 1;
}

// The caller owns the returned menu and deletes it after use. Adding a set and deleting everything
// have no button and are reached from here.
QMenu* TRV_SearchPatternSetDlg::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    connect(menu->addAction(QIcon(":/images/plus_16px.png"), "Add Pattern ..."), &QAction::triggered, this,
            &TRV_SearchPatternSetDlg::AddPattern);
    connect(menu->addAction(QIcon(":/images/folder_16px.png"), "Add Pattern Set ..."), &QAction::triggered, this,
            &TRV_SearchPatternSetDlg::AddPatternSet);
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/options_16px.png"), "Edit ..."), &QAction::triggered, this,
            qOverload<>(&TRV_SearchPatternSetDlg::EditPattern));
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/close_16px.png"), "Delete"), &QAction::triggered, this,
            &TRV_SearchPatternSetDlg::DeletePattern);
    connect(menu->addAction("Delete All"), &QAction::triggered, this, &TRV_SearchPatternSetDlg::DeleteAllPatterns);
    return menu;
}

void TRV_SearchPatternSetDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildContextMenu(this);
    menu->exec(event->globalPos());
    // The menu is a child of the dialog, so without this each right click would leave one more
    // menu behind until the dialog is destroyed.
    delete menu;
}

void TRV_SearchPatternSetDlg::PatternClicked(QTreeWidgetItem*, int)
{
    EditPattern();
}

// The pattern is filled outside the set and offered to it only after the text was accepted, so
// Cancel or an empty text leaves the set as it was.
void TRV_SearchPatternSetDlg::AddPattern()
{
    if (!m_Work)
        return;
    TRV_SearchPattern pattern(m_Work.get());
    TRV_SearchPatternDlg dialog(this, "Add Search Pattern");
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.UpdatePattern(&pattern)) {
        PatternSetMessage(this, "Please, specify a pattern to search for.");
        return;
    }
    if (m_Work->AddPattern(&pattern))
        UpdatePatternsView();
}

void TRV_SearchPatternSetDlg::AddPatternSet()
{
    if (!m_Work)
        return;
    TRV_EntryDlg dialog(this, "Enter Pattern Set Name", 0);
    dialog.AddEntry("Pattern Set Name:", "", 130);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return;
    char name[260] = {};
    dialog.GetData(0, name, sizeof(name));
    // An empty name ends the action without a message.
    if (!name[0])
        return;
    // Only the sets directly in this one are compared, so a name may occur again at another level.
    // The comparison is exact: "Names" and "names" are two names.
    for (auto* node = m_Work->GetSetList()->GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetName(), name) == 0) {
            PatternSetMessage(this, "The specified pattern set name is already in use.");
            return;
        }
    }
    TRV_SearchPatternSet* added = nullptr;
    if (m_Work->AddSet(name, &added))
        UpdatePatternsView();
}

// Finds out what the selected row stands for and passes its id to the matching editor. The rows
// are rebuilt even after a cancelled edit, which also drops the selection.
void TRV_SearchPatternSetDlg::EditPattern()
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected()) {
        PatternSetMessage(this, "Select an item to edit.");
        return;
    }
    uint32_t id = item->data(0, Qt::UserRole).toUInt();
    if (item->type() == kSetItem)
        EditPatternSet(id);
    else
        EditPattern(id);
    UpdatePatternsView();
}

// Changes the pattern inside the working copy directly. An empty text is noticed after the dialog
// has closed, so the user gets the message and the pattern keeps its old values.
int TRV_SearchPatternSetDlg::EditPattern(uint32_t id)
{
    TRV_SearchPattern* pattern = nullptr;
    if (!m_Work || !m_Work->GetPattern(id, &pattern) || !pattern) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSetDlg::EditPattern: invalid pattern id - %" PRIu32, id);
        return 0;
    }
    TRV_SearchPatternDlg dialog(this, "Edit Search Pattern");
    dialog.FillDialog(pattern);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (!dialog.UpdatePattern(pattern)) {
        PatternSetMessage(this, "Please, specify a pattern to search for.");
        return 0;
    }
    return 1;
}

// Opens this dialog class again on a set of the working copy. The inner dialog works on its own
// clone, and its UpdatePatternSet writes back into that set, so cancelling the outer dialog still
// discards the change.
int TRV_SearchPatternSetDlg::EditPatternSet(uint32_t id)
{
    TRV_SearchPatternSet* set = nullptr;
    if (!m_Work || !m_Work->GetSet(id, &set) || !set) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSetDlg::EditPatternSet: invalid set id - %" PRIu32, id);
        return 0;
    }
    TRV_SearchPatternSetDlg dialog(this, set);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.UpdatePatternSet();
}

void TRV_SearchPatternSetDlg::DeletePattern()
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected()) {
        PatternSetMessage(this, "Select an item to delete.");
        return;
    }
    // Read before the rebuild below, which destroys the item. A row exists only if m_Work does, so
    // m_Work needs no check here.
    uint32_t id = item->data(0, Qt::UserRole).toUInt();
    if (item->type() == kSetItem)
        m_Work->DeleteSet(id);
    else
        m_Work->DeletePattern(id);
    UpdatePatternsView();
}

// Clears the working copy without asking; Cancel still keeps the caller's set, while Ok is refused
// until there is a pattern again.
void TRV_SearchPatternSetDlg::DeleteAllPatterns()
{
    if (m_Work)
        m_Work->ClearAll();
    UpdatePatternsView();
}

// Keeps the dialog open while the working copy counts no patterns. It only closes the dialog; the
// caller's set is written afterwards by UpdatePatternSet.
void TRV_SearchPatternSetDlg::Accept()
{
    if (!m_Work || m_Work->GetPatternCount() == 0) {
        PatternSetMessage(this, "Please, specify at least one text pattern to search for.");
        return;
    }
    accept();
}
