// The Options page of the secure copy and secure sync dialogs, on either
// page base: the process flags of the operation's process options as check
// rows (the page's table). Saving sets the rows' bits as checked and keeps
// the bits no row stands for (bit 64, show progress, follows its row where
// the page has one). A double-click toggles the current row.
// The page classes declare the two commands as their slots. GUI thread
// only.
#pragma once

#include <QVBoxLayout>

#include <iterator>

#include "opdialogs/TRV_FlagList.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_Operation.h"

template <typename Base>
class TRV_SecureOptionsTab : public Base {
public:
    TRV_SecureOptionsTab(QWidget* parent, const TRV_FlagRow* rows, size_t count) : Base(parent), m_Rows(rows), m_Count(count)
    {
        m_Layout = new QVBoxLayout(this);
        m_Layout->setContentsMargins(0, 0, 0, 0);
        m_FlagList = new TRV_FlagList(this, nullptr);
        m_Layout->addWidget(m_FlagList, 1);
        QObject::connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this,
                         [this](QTreeWidgetItem* item, int column) { FlagClicked(item, column); });
        QObject::connect(m_FlagList, &QTreeWidget::itemClicked, this,
                         [this](QTreeWidgetItem* item, int column) { FlagSelected(item, column); });
        m_FlagList->setFocus();
    }

    int FillTab(typename Base::Operation* operation) override
    {
        return FillFlags(operation->GetProcessOptions()->GetCopyMetaData());
    }
    int UpdateOperation(typename Base::Operation* operation) override
    {
        TRV_ProcessOptions* options = operation->GetProcessOptions();
        const uint32_t flags = m_FlagList->MergeFlags(options->GetCopyMetaData());
        options->SetCopyMetaData(flags);
        options->SetShowProgress(flags & TRV_COPY_META_SHOW_PROGRESS);
        return 1;
    }

    int FillFlags(uint32_t flags) { return m_FlagList->UpdateFlagList(m_Rows, m_Count, flags); }
    uint32_t GetFlags() const { return m_FlagList->GetFlags(); }

    // The commands, which the page classes make their slots.
    virtual void FlagClicked(QTreeWidgetItem*, int) { m_FlagList->ToggleCurrent(); }
    virtual void FlagSelected(QTreeWidgetItem*, int) {}

    TRV_FlagList* GetFlagList() const { return m_FlagList; }

private:
    const TRV_FlagRow* m_Rows;
    size_t m_Count;
    QVBoxLayout* m_Layout;
    TRV_FlagList* m_FlagList;
};
