/*
 * Shows six search flags as check rows in one list. FillTab loads them from a search operation, a
 * double click toggles the current row, and UpdateOperation merges the rows back into the
 * operation's flags.
 */
#include "opdialogs/search/TRV_SearchOptionsTabF.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"

namespace {

constexpr TRV_FlagRow kFlags[] = {
    {"Search All Subdirectories", 0x1},     {"Save Results Signature", 0x40}, {"Show Verbose Error Messages", 0x20},
    {"Display Search Rule Name", 0x8},      {"Display Search Rule Data", 0x10}, {"Display User Names", 0x4},
};

}  // namespace

TRV_SearchOptionsTabF::TRV_SearchOptionsTabF(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SearchOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchOptionsTabF::FlagClicked);
    m_FlagList->setFocus();
}

int TRV_SearchOptionsTabF::FillTab(TRV_SearchOperation* operation)
{
    return m_FlagList->UpdateFlagList(kFlags, operation->GetSearchFlags());
}

int TRV_SearchOptionsTabF::UpdateOperation(TRV_SearchOperation* operation)
{
    // The operation's present flags are the base of the merge, so a bit with no row, such as 0x2,
    // survives the write.
    operation->SetSearchFlags(m_FlagList->MergeFlags(operation->GetSearchFlags()));
    return 1;
}

void TRV_SearchOptionsTabF::FlagClicked(QTreeWidgetItem*, int)
{
    // The toggle acts on the current row, not on the item passed to the slot.
    m_FlagList->ToggleCurrent();
}
