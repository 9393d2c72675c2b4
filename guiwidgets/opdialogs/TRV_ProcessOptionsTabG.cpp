#include "opdialogs/TRV_ProcessOptionsTabG.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// What this system keeps for each bit: mode bits, owner and group, POSIX
// access control lists; a system access control list has no counterpart
// here, so its row only shows the stored choice.
constexpr TRV_FlagRow kProcessFlags[] = {
    {"Show Copy Progress", TRV_COPY_META_SHOW_PROGRESS},
    {"Copy File Attributes (Permission Bits)", TRV_COPY_META_ATTRIBUTES},
    {"Copy File Timestamps", TRV_COPY_META_FILE_TIMES},
    {"Copy File Owner and Group", TRV_COPY_META_OWNER},
    {"Copy Access Control List (ACL)", TRV_COPY_META_DACL},
    {"Copy System Access Control List (SACL)", TRV_COPY_META_SACL, false},
    {"Verify After Copy", TRV_COPY_META_VERIFY},
};

// The index of an item is its overwrite mode.
constexpr const char* kOverwriteModes[] = {"Overwrite File and Continue", "Skip File and Continue",
                                           "Generate Unique File Name", "Overwrite If Source Is Newer"};

}  // namespace

TRV_ProcessOptionsTabG::TRV_ProcessOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ProcessOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel("If Destination File Exists:", this);
    label->setFixedHeight(24);
    m_OverwriteBox = new QComboBox(this);
    m_OverwriteBox->setFixedHeight(24);
    for (const char* mode : kOverwriteModes)
        m_OverwriteBox->addItem(mode);
    TRV_BindCombo(m_OverwriteBox, TRV_PROCESS_OVERWRITE_MODE);
    row->addWidget(label);
    row->addWidget(m_OverwriteBox, 1);
    m_Layout->addLayout(row);
    m_Layout->addWidget(TRV_GuiNewLine(this, 14));
    m_FlagList = new TRV_FlagList(this, nullptr);
    m_Layout->addWidget(m_FlagList, 1);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_ProcessOptionsTabG::FlagClicked);
}

int TRV_ProcessOptionsTabG::FillTab(TRV_ProcessOptions* options)
{
    m_OverwriteBox->setCurrentIndex(static_cast<int>(options->GetOverwriteMode()));
    return m_FlagList->UpdateFlagList(kProcessFlags, options->GetCopyMetaData());
}

int TRV_ProcessOptionsTabG::GetData(TRV_ProcessOptions* options)
{
    if (m_OverwriteBox->currentIndex() >= 0)
        options->SetOverwriteMode(static_cast<uint32_t>(m_OverwriteBox->currentIndex()));
    options->SetCopyMetaData(m_FlagList->GetFlags());
    return 1;
}

void TRV_ProcessOptionsTabG::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
