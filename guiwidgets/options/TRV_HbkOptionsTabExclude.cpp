/*
 * Edits the global exclude directories in a list widget whose rows are the working copy. FillTab
 * builds the rows from the user configuration, the buttons, double click and context menu change
 * them, and UpdateConfig hands them back; until then the configuration is untouched. Adding and
 * editing both ask for a path in an input dialog and turn down one that is already listed. Column
 * 1 of a row holds the path and column 0 its icon.
 */
#include "options/TRV_HbkOptionsTabExclude.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "opdialogs/TRV_ExcludeDirsList.h"

namespace {

QToolButton* NewBigButton(QWidget* parent, const char* text, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(40, 58);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

}  // namespace

TRV_HbkOptionsTabExclude::TRV_HbkOptionsTabExclude(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig), m_Layout(new QHBoxLayout(this))
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_ExcludeDirsList(this);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setHeaderLabels({"", "Global Exclude Directories"});
    // Makes the list emit customContextMenuRequested, which the constructor turns back into an
    // event for ContextMenuEvent.
    m_List->setContextMenuPolicy(Qt::CustomContextMenu);
    m_List->setFocus();
    m_Layout->addWidget(m_List, 1);
    auto* column = new QVBoxLayout;
    m_Add = NewBigButton(this, "Add", ":/images/add_dir.png");
    m_Del = NewBigButton(this, "Del", ":/images/del_dir.png");
    column->addWidget(m_Add);
    column->addWidget(m_Del);
    column->addStretch(1);
    m_Layout->addLayout(column);
    connect(m_Add, &QToolButton::clicked, this, &TRV_HbkOptionsTabExclude::AddExcludeDir);
    connect(m_Del, &QToolButton::clicked, this, &TRV_HbkOptionsTabExclude::DeleteExcludeDir);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkOptionsTabExclude::ExcludeDirClicked);
    // For an item view the position is relative to the viewport, not to the whole widget, so the
    // viewport has to map it. Mapped by the list, the menu would open too high by the height of
    // the header. The event can live on the stack because ContextMenuEvent returns only after the
    // menu has closed.
    connect(m_List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_List->viewport()->mapToGlobal(at));
        ContextMenuEvent(&event);
    });
}

int TRV_HbkOptionsTabExclude::FillTab()
{
    // An entry with an empty name is not shown (and so dropped by the next
    // save).
    m_List->clear();
    TRV_ConfigObj* dirs = m_UserConfig->GetExcludeDirs();
    for (uint32_t i = 0; i < dirs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // An index that yields no field is skipped, so field is not used while null.
        if (dirs->GetFieldByIndex(i, &field))
            AddExcludeDirectory(field->GetName());
    }
    return 1;
}

int TRV_HbkOptionsTabExclude::UpdateConfig()
{
    return m_List->UpdateList(m_UserConfig->GetExcludeDirs());
}

int TRV_HbkOptionsTabExclude::AddExcludeDirectory(const char* path)
{
    if (!path || !path[0])
        return 0;
    return m_List->AddExcludeDirectory(path);
}

int TRV_HbkOptionsTabExclude::IsDirExists(const char* path) const
{
    return m_List->IsDirExists(path);
}

int TRV_HbkOptionsTabExclude::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/add_16px.png"), "Add Exclude Directory ...", this,
                   &TRV_HbkOptionsTabExclude::AddExcludeDir);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit Exclude Directory ...", this,
                   &TRV_HbkOptionsTabExclude::EditExcludeDir);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete Exclude Directory", this,
                   &TRV_HbkOptionsTabExclude::DeleteExcludeDir);
    menu.addAction("Delete All Exclude Directories", this, &TRV_HbkOptionsTabExclude::DeleteAllExcludeDirs);
    // The menu is a local object, and exec() blocks until it closes. The pointer is therefore set
    // just for that time and reset before the menu is destroyed.
    m_Menu = &menu;
    menu.exec(event->globalPos());
    m_Menu = nullptr;
    return 1;
}

void TRV_HbkOptionsTabExclude::AddExcludeDir()
{
    TRV_CommandInputDlg dialog(this, "Add Exclude Directory", 1, 0);
    char value[4096] = {};
    if (dialog.exec() != QDialog::Accepted || !dialog.GetInputValue(value, sizeof(value), 0))
        return;
    // Tested here, before the row is added, so that the user learns why the path is not taken.
    if (IsDirExists(value)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", TRV_ExcludeDirsList::kDuplicateMessage);
        return;
    }
    // An empty value adds no row, since AddExcludeDirectory turns it down.
    AddExcludeDirectory(value);
}

void TRV_HbkOptionsTabExclude::EditExcludeDir()
{
    // An emptied entry is refused like an empty new one: it would be stored
    // as an exclude entry without a name.
    QTreeWidgetItem* item = m_List->currentItem();
    // An item can be current without being selected, for instance after the selection was cleared.
    // Editing needs both, so that the row changed is one the user sees marked.
    if (!item || !item->isSelected())
        return;
    TRV_CommandInputDlg dialog(this, "Edit Exclude Directory", 1, 0);
    dialog.FillDialog(item->text(1).toUtf8().constData());
    char value[4096] = {};
    if (dialog.exec() != QDialog::Accepted || !dialog.GetInputValue(value, sizeof(value), 0) || !value[0])
        return;
    const QString text = QString::fromUtf8(value);
    // Has to come before the duplicate test: an unchanged path would match its own row and be
    // reported as a duplicate.
    if (text == item->text(1))
        return;
    if (IsDirExists(value)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", TRV_ExcludeDirsList::kDuplicateMessage);
        return;
    }
    item->setText(1, text);
    // The icon is derived from the path, so it has to be worked out again after an edit.
    item->setIcon(0, QIcon(TRV_ExcludeDirsList::IconOf(value)));
}

void TRV_HbkOptionsTabExclude::ExcludeDirClicked(QTreeWidgetItem*, int)
{
    EditExcludeDir();
}

void TRV_HbkOptionsTabExclude::DeleteExcludeDir()
{
    m_List->DeleteSelected();
}

void TRV_HbkOptionsTabExclude::DeleteAllExcludeDirs()
{
    m_List->clear();
}
