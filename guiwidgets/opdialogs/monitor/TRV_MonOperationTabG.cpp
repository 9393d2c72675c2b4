#include "opdialogs/monitor/TRV_MonOperationTabG.h"

#include <QVBoxLayout>

#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// The first row, bit 0, stands for the "Recursive" setting.
constexpr TRV_FlagRow kMonFlags[] = {
    {"Monitor All Subdirectories", 0},
    {"Monitor File Name Changes", TRV_MON_CHANGE_FILE_NAME},
    {"Monitor File Size Changes", TRV_MON_CHANGE_SIZE},
    {"Monitor File Write Changes", TRV_MON_CHANGE_LAST_WRITE},
    {"Monitor File Access Changes", TRV_MON_CHANGE_LAST_ACCESS},
    {"Monitor File Creation Changes", TRV_MON_CHANGE_CREATION},
    {"Monitor File Security Changes", TRV_MON_CHANGE_SECURITY},
    {"Monitor File Attribute Changes", TRV_MON_CHANGE_ATTRIBUTES},
    {"Monitor Directory Name Changes", TRV_MON_CHANGE_DIR_NAME},
};

}  // namespace

TRV_MonOperationTabG::TRV_MonOperationTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_MonOperationTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_FlagList = new TRV_FlagList(this, "Select File System Changes To Monitor");
    m_Layout->addWidget(m_FlagList, 1);
    connect(m_FlagList, &QTreeWidget::itemDoubleClicked, this, &TRV_MonOperationTabG::FlagClicked);
    m_FlagList->setFocus();
}

int TRV_MonOperationTabG::FillTab(TRV_MonOperation* operation)
{
    m_FlagList->UpdateFlagList(kMonFlags, operation->GetFlags());
    m_FlagList->topLevelItem(0)->setCheckState(0, operation->GetRecursive() ? Qt::Checked : Qt::Unchecked);
    return 1;
}

int TRV_MonOperationTabG::Validate()
{
    if (m_FlagList->GetFlags())
        return 1;
    TRV_Inform(this, kNoChangeTypes);
    return 0;
}

int TRV_MonOperationTabG::UpdateOperation(TRV_MonOperation* operation)
{
    if (!Validate())
        return 0;
    operation->SetFlags(m_FlagList->GetFlags());
    operation->SetRecursive(m_FlagList->topLevelItem(0)->checkState(0) == Qt::Checked ? 1 : 0);
    return 1;
}

void TRV_MonOperationTabG::FlagClicked(QTreeWidgetItem*, int)
{
    m_FlagList->ToggleCurrent();
}
