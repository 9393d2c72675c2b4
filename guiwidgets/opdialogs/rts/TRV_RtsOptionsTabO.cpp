#include "opdialogs/rts/TRV_RtsOptionsTabO.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"

namespace {

// What this system keeps for each bit: mode bits, owner and group, POSIX
// access control lists; a system access control list has no counterpart
// here, so its row only shows the stored choice.
constexpr TRV_FlagRow kRtsFlags[] = {
    {"Sync File Attributes (Permission Bits)", 0x1},
    {"Sync File Owner and Group", 0x2},
    {"Sync Access Control List (ACL)", 0x8},
    {"Sync System Access Control List (SACL)", 0x20, false},
    {"Sync System Files and Directories", 0x1000},
    {"Sync Hidden Files and Directories", 0x2000},
    {"Enable Bit-Level File Synchronization", 0x800},
    {"Disable Buffering For Large Files", 0x100000},
    {"Enable File Write Through", 0x80000},
    {"Verify Files After Copy", 0x80},
};
constexpr uint32_t kFileTimestamps = 0x4;

}  // namespace

TRV_RtsOptionsTabO::TRV_RtsOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile)
    : TRV_RtsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    TRV_FlagList::AddNote(this, m_Layout,
                          "On Linux a sync always keeps the permission bits, as cp -a does: \"Sync File Attributes "
                          "(Permission Bits)\" changes nothing.");
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_RtsOptionsTabO::FlagClicked);
    m_FlagList->setFocus();
}

int TRV_RtsOptionsTabO::FillTab(TRV_RtsOperation* operation)
{
    return m_FlagList->UpdateFlagList(kRtsFlags, operation->GetCopyMetaData());
}

int TRV_RtsOptionsTabO::UpdateOperation(TRV_RtsOperation* operation)
{
    operation->SetCopyMetaData(m_FlagList->GetFlags() | kFileTimestamps);
    return 1;
}

void TRV_RtsOptionsTabO::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
