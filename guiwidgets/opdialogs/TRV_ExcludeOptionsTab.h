// The Exclude page of the options dialogs, on any page base: the exclude
// list with "Add" and "Del" beside it. The page classes of the dialogs
// (TRV_OptionsTabE, TRV_DupOptionsTabE, ...) derive from this template over
// their own page base and declare its three commands as their slots. The
// list is the whole truth: UpdateOperation replaces the operation's exclude
// object by the rows. GUI thread only.
#pragma once

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/TRV_HbkConfig.h"
#include "opdialogs/TRV_ExcludeDirsList.h"
#include "settings/TRV_Operation.h"

class QTreeWidgetItem;

template <typename Base>
class TRV_ExcludeOptionsTab : public Base {
public:
    // zeroMargins: the copies inside a dialog sit flush with the page stack.
    TRV_ExcludeOptionsTab(QWidget* parent, TRV_HbkConfig* config, int zeroMargins) : Base(parent)
    {
        m_Layout = new QHBoxLayout(this);
        if (zeroMargins)
            m_Layout->setContentsMargins(0, 0, 0, 0);
        m_List = new TRV_ExcludeDirsList(this);
        m_Layout->addWidget(m_List, 0);
        auto* buttons = new QVBoxLayout();
        m_AddButton = NewButton("Add", ":/images/add_dir.png");
        m_DelButton = NewButton("Del", ":/images/del_dir.png");
        buttons->addWidget(m_AddButton);
        buttons->addWidget(m_DelButton);
        buttons->addStretch(1);
        m_Layout->addLayout(buttons);
        m_Browse = config && config->IsServer() ? 0 : 1;
        QObject::connect(m_List, &QTreeWidget::itemDoubleClicked, this,
                         [this](QTreeWidgetItem* item, int column) { ExcludeDirClicked(item, column); });
        QObject::connect(m_AddButton, &QToolButton::clicked, this, [this] { AddExcludeDir(); });
        QObject::connect(m_DelButton, &QToolButton::clicked, this, [this] { DeleteExcludeDir(); });
        m_List->setFocus();
    }

    int FillTab(typename Base::Operation* operation) override
    {
        return m_List->FillList(operation ? operation->GetExcludeDirs() : nullptr);
    }
    int UpdateOperation(typename Base::Operation* operation) override
    {
        return m_List->UpdateList(operation ? operation->GetExcludeDirs() : nullptr);
    }

    // The commands, which the page classes make their slots.
    virtual void AddExcludeDir() { m_List->AskAddDirectory(m_Browse); }
    virtual void ExcludeDirClicked(QTreeWidgetItem*, int) { m_List->AskEditCurrent(m_Browse); }
    virtual void DeleteExcludeDir() { m_List->DeleteSelected(); }

    QHBoxLayout* GetLayout() const { return m_Layout; }
    TRV_ExcludeDirsList* GetList() const { return m_List; }
    QToolButton* GetAddButton() const { return m_AddButton; }
    QToolButton* GetDelButton() const { return m_DelButton; }
    int GetBrowseFlag() const { return m_Browse; }

protected:
    int AddExcludeDirectory(const char* path) { return m_List->AddExcludeDirectory(path); }
    int IsDirExists(const char* path) const { return m_List->IsDirExists(path); }

private:
    QToolButton* NewButton(const char* text, const char* icon)
    {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setIcon(QIcon(icon));
        button->setFixedSize(40, 58);
        button->setAutoRaise(true);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return button;
    }

    QHBoxLayout* m_Layout;
    TRV_ExcludeDirsList* m_List;
    QToolButton* m_AddButton;
    QToolButton* m_DelButton;
    int m_Browse;
};
