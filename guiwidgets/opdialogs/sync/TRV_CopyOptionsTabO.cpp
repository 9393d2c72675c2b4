#include "opdialogs/sync/TRV_CopyOptionsTabO.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// What this system keeps for each bit: mode bits, owner and group, POSIX
// access control lists; a system access control list has no counterpart
// here, so its row only shows the stored choice.
constexpr TRV_FlagRow kCopyFlags[] = {
    {"Show Copy Progress", 0x40},
    {"Copy File Attributes (Permission Bits)", 0x1},
    {"Copy File Timestamps", 0x4},
    {"Copy File Owner and Group", 0x2},
    {"Copy Access Control List (ACL)", 0x8},
    {"Copy System Access Control List (SACL)", 0x20, false},
    {"Disable Buffering For Large Files", 0x100000},
    {"Enable File Write Through", 0x80000},
    {"Verify Files After Copy", 0x80},
};

}  // namespace

TRV_CopyOptionsTabO::TRV_CopyOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_CopyOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    TRV_FlagList::AddNote(this, m_Layout,
                          "On Linux a copy always keeps the permission bits, as cp -a does: \"Copy File Attributes "
                          "(Permission Bits)\" changes nothing.");
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_CopyOptionsTabO::FlagClicked);
    m_FlagList->setFocus();
}

int TRV_CopyOptionsTabO::FillTab(TRV_CopyOperation* operation)
{
    return m_FlagList->UpdateFlagList(kCopyFlags, operation->GetProcessOptions()->GetCopyMetaData());
}

int TRV_CopyOptionsTabO::UpdateOperation(TRV_CopyOperation* operation)
{
    // Bits without a row are dropped.
    operation->GetProcessOptions()->SetCopyMetaData(m_FlagList->GetFlags());
    return 1;
}

void TRV_CopyOptionsTabO::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
