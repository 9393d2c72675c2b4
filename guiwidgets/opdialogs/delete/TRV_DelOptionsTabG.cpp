#include "opdialogs/delete/TRV_DelOptionsTabG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_SetupRows.h"

TRV_DelOptionsTabG::TRV_DelOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_DelOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Scan = std::make_unique<TRV_ScanOptionsRows>(
        this, m_Layout, 0,
        TRV_ScanOptionsRows::Labels{"File Delete Threads:", "Dir Scan Threads:", "Dir Scan Mode:",
                                    "Performance Mode:"},
        TRV_ScanOptionsRows::Form::TwoColumns);
    if (auto* first = m_Layout->itemAtPosition(0, 0))
        first->widget()->setMinimumWidth(146);
    m_MaxInputList = TRV_NewSettingSpin(this, TRV_PROCESS_MAX_INPUT_LIST);
    m_MaxInputList->setValue(m_MaxInputList->maximum());
    TRV_ScanOptionsRows::AddNarrowRow(this, m_Layout, 4, "Max Input File List:", m_MaxInputList);
    m_EmptyDirs = TRV_NewCheckRow(this, "Always Delete Empty Directories");
    m_InputLists = TRV_NewCheckRow(this, "Delete Input File Lists");
    m_Signature = TRV_NewCheckRow(this, "Save Results Signature");
    int row = 5;
    for (QCheckBox* box : {m_EmptyDirs, m_InputLists, m_Signature})
        m_Layout->addWidget(box, row++, 1);
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_DelOptionsTabG::FillTab(TRV_DelOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    m_EmptyDirs->setChecked(operation->GetDeleteEmptyDirs() != 0);
    m_InputLists->setChecked(operation->GetDeleteInputsFiles() != 0);
    m_Signature->setChecked(operation->GetSaveResultsSignature() != 0);
    m_Scan->Fill(options);
    TRV_ShowSpinValue(m_MaxInputList, options->GetMaxInputList());
    return 1;
}

int TRV_DelOptionsTabG::UpdateOperation(TRV_DelOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    operation->SetDeleteEmptyDirs(m_EmptyDirs->isChecked() ? 1 : 0);
    operation->SetDeleteInputsFiles(m_InputLists->isChecked() ? 1 : 0);
    operation->SetSaveResultsSignature(m_Signature->isChecked() ? 1 : 0);
    m_Scan->Update(options);
    options->SetMaxInputList(static_cast<uint32_t>(m_MaxInputList->value()));
    return 1;
}
