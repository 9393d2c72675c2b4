/*
 * Shows the monitor flag word as check rows and refuses to save an empty selection. FillTab turns
 * the word into checks, and double clicks toggle them. UpdateOperation reads the word back once
 * Validate has passed.
 */
#include "opdialogs/integrity/TRV_FimOptionsTabO.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// The bits, not the row order, make up the word: File Size is the sixth row but has bit 0x2, so a
// word of 0x3 checks the first and sixth rows.
constexpr TRV_FlagRow kFimFlags[] = {
    {"Monitor File Contents Signature", 0x1},
    {"Monitor File Creation Date", 0x4},
    {"Monitor File Last Modification Date", 0x8},
    {"Monitor File Attributes", 0x10},
    {"Monitor File Owner", 0x20},
    {"Monitor File Size", 0x2},
    {"Monitor New Files", 0x40},
};

}  // namespace

TRV_FimOptionsTabO::TRV_FimOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_FimOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, "File Integrity Monitoring Options");
    m_Layout->addWidget(m_FlagList, 1);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_FimOptionsTabO::FlagClicked);
}

int TRV_FimOptionsTabO::FillTab(TRV_FimOperation* operation)
{
    return m_FlagList->UpdateFlagList(kFimFlags, operation->GetMonitorFlags());
}

int TRV_FimOptionsTabO::Validate()
{
    if (m_FlagList->GetFlags())
        return 1;
    TRV_Inform(this, kNoChangeTypes);
    return 0;
}

int TRV_FimOptionsTabO::UpdateOperation(TRV_FimOperation* operation)
{
    // Validated here too, so a zero flag word is not stored even when the caller did not call
    // Validate first.
    if (!Validate())
        return 0;
    operation->SetMonitorFlags(m_FlagList->GetFlags());
    return 1;
}

// Ignores the item and column of the signal and toggles the list's current row.
void TRV_FimOptionsTabO::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
