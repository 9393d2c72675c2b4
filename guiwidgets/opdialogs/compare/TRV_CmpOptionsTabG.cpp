/*
 * Shows the compare flag word as check rows and reads it back from them. FillTab passes the table
 * of captions and bits to the list together with the operation's flags, and UpdateOperation stores
 * the word the list returns. FillTab has to run first, because the constructor gives the list no
 * rows.
 */
#include "opdialogs/compare/TRV_CmpOptionsTabG.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"

namespace {

// The order is that of the captions, not of the bits. Size and contents checked together give 0x8
// + 0x400 = 0x408.
constexpr TRV_FlagRow kCmpFlags[] = {
    {"Check Directory Structure", 0x1},
    {"Check Extra Directories", 0x2},
    {"Check Extra Files", 0x4},
    {"Check File Size", 0x8},
    {"Check File Owner", 0x200},
    {"Check File Contents", 0x400},
    {"Check File Attributes", 0x10},
    {"Check File Creation Date", 0x20},
    {"Check File Modification Date", 0x40},
    {"Check Directories Creation Date", 0x80},
    {"Check Directories Modification Date", 0x100},
    {"Detect and Skip Recursive Directories", 0x800},
    {"Show File Access Errors as Changes", 0x1000},
    {"Show Dir Access Errors as Changes", 0x2000},
};

}  // namespace

TRV_CmpOptionsTabG::TRV_CmpOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_CmpOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_CmpOptionsTabG::FlagClicked);
    m_FlagList->setFocus();
}

int TRV_CmpOptionsTabG::FillTab(TRV_CmpOperation* operation)
{
    return m_FlagList->UpdateFlagList(kCmpFlags, operation->GetCompareFlags());
}

int TRV_CmpOptionsTabG::UpdateOperation(TRV_CmpOperation* operation)
{
    operation->SetCompareFlags(m_FlagList->GetFlags());
    return 1;
}

// The arguments are not needed: the first press of a double click has already made the row
// current.
void TRV_CmpOptionsTabG::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
