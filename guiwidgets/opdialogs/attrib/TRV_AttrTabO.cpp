/*
 * Joins a process mode combo box to the shared scan option rows; filling and updating handle the
 * mode here and pass the operation's process options to the rows.
 */
#include "opdialogs/attrib/TRV_AttrTabO.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_AttrOperation.h"
#include "opdialogs/TRV_SetupRows.h"

TRV_AttrTabO::TRV_AttrTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_AttrTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ProcessMode = TRV_NewComboRow(this);
    // The position in this list is the value exchanged with the operation, 0 for files, 1 for
    // directories and 2 for both, so reordering the texts would change what a stored mode means.
    for (const char* mode : {"Process Files", "Process Directories", "Process Files and Directories"})
        m_ProcessMode->addItem(mode);
    TRV_BindCombo<TRV_AttrOperation>(m_ProcessMode, "ProcessMode");
    TRV_ScanOptionsRows::AddNarrowRow(this, m_Layout, 0, "Process Mode:", m_ProcessMode);
    m_Scan = std::make_unique<TRV_ScanOptionsRows>(
        this, m_Layout, 1,
        TRV_ScanOptionsRows::Labels{"Processing Threads:", "Dir Scan Threads:", "Dir Scan Mode:",
                                    "Performance Mode:"},
        TRV_ScanOptionsRows::Form::TwoColumns);
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_AttrTabO::FillTab(TRV_AttrOperation* operation)
{
    TRV_ShowComboIndex(m_ProcessMode, operation->GetProcessMode());
    return m_Scan->Fill(operation->GetProcessOptions());
}

int TRV_AttrTabO::UpdateOperation(TRV_AttrOperation* operation)
{
    operation->SetProcessMode(TRV_ReadComboIndex(m_ProcessMode, operation->GetProcessMode()));
    // The rows write into the operation's own process options, so no setter call follows as it
    // does for the mode.
    return m_Scan->Update(operation->GetProcessOptions());
}
