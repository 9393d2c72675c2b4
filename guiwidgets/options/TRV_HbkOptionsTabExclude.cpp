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
#include "options/TRV_ExcludeDirsView.h"

namespace {

constexpr const char* kExists = "The specified exclude directory already exists.";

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
    m_List = new TRV_ExcludeDirsView(this, this);
    TRV_GuiSetupList(m_List, 0);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({"", "Global Exclude Directories"});
    m_List->header()->resizeSection(0, 22);
    m_List->header()->resizeSection(1, 120);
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
}

void TRV_HbkOptionsTabExclude::SetRowPath(QTreeWidgetItem* item, const QString& path)
{
    item->setText(1, path);
    item->setIcon(0, QIcon(path.startsWith('$') ? ":/images/action_folder_16px.png" : ":/images/folder_16px.png"));
}

int TRV_HbkOptionsTabExclude::FillTab()
{
    m_List->clear();
    TRV_ConfigObj* dirs = m_UserConfig->GetExcludeDirs();
    for (uint32_t i = 0; i < dirs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (dirs->GetFieldByIndex(i, &field))
            AddExcludeDirectory(field->GetName());
    }
    return 1;
}

int TRV_HbkOptionsTabExclude::UpdateConfig()
{
    TRV_ConfigObj* dirs = m_UserConfig->GetExcludeDirs();
    dirs->Clear();
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        dirs->AddField(m_List->topLevelItem(i)->text(1).toUtf8().constData(), "", 0);
    return 1;
}

int TRV_HbkOptionsTabExclude::AddExcludeDirectory(const char* path)
{
    if (!path || !path[0])
        return 0;
    auto* item = new QTreeWidgetItem(m_List);
    SetRowPath(item, QString::fromUtf8(path));
    m_List->scrollToItem(item);
    return 1;
}

int TRV_HbkOptionsTabExclude::IsDirExists(const char* path) const
{
    const QString wanted = QString::fromUtf8(path ? path : "");
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        // Paths are case-sensitive here: "/data" and "/Data" are two.
        if (m_List->topLevelItem(i)->text(1) == wanted)
            return 1;
    }
    return 0;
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
    if (IsDirExists(value)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kExists);
        return;
    }
    AddExcludeDirectory(value);
}

void TRV_HbkOptionsTabExclude::EditExcludeDir()
{
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_CommandInputDlg dialog(this, "Edit Exclude Directory", 1, 0);
    dialog.FillDialog(item->text(1).toUtf8().constData());
    // A path field of the exclude list: 4096 bytes, as Add takes.
    char value[4096] = {};
    if (dialog.exec() != QDialog::Accepted || !dialog.GetInputValue(value, sizeof(value), 0))
        return;
    const QString text = QString::fromUtf8(value);
    if (text == item->text(1))
        return;
    if (text.isEmpty())
        return;
    if (IsDirExists(value)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kExists);
        return;
    }
    SetRowPath(item, text);
}

void TRV_HbkOptionsTabExclude::ExcludeDirClicked(QTreeWidgetItem*, int)
{
    EditExcludeDir();
}

void TRV_HbkOptionsTabExclude::DeleteExcludeDir()
{
    QStringList kept;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        if (!m_List->topLevelItem(i)->isSelected())
            kept << m_List->topLevelItem(i)->text(1);
    }
    m_List->clear();
    for (const QString& path : kept)
        AddExcludeDirectory(path.toUtf8().constData());
}

void TRV_HbkOptionsTabExclude::DeleteAllExcludeDirs()
{
    m_List->clear();
}
