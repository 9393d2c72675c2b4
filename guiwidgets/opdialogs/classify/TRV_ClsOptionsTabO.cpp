/*
 * Stacks three groups of controls in one grid: the scan option rows, the disk space counting mode
 * and the report saving controls. The scan and report helpers load and store their own settings,
 * so this page handles only the counting mode itself and forwards the report signals to its
 * helper.
 */
#include "opdialogs/classify/TRV_ClsOptionsTabO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "controls/TRV_ToolButton.h"

TRV_ClsOptionsTabO::TRV_ClsOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ClsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    // The four labelled rows start at grid row 0, which is why the next control goes to row 4 and
    // the report controls to row 5.
    m_Scan = std::make_unique<TRV_ScanOptionsRows>(
        this, m_Layout, 0,
        TRV_ScanOptionsRows::Labels{"File Classification Threads:", "Directories Scan Threads:",
                                    "Directories Scan Mode:", "Performance Mode:"});
    m_DscModeBox = new QComboBox(this);
    m_DscModeBox->setFixedHeight(24);
    // The row index is the stored mode: 0 for the exact file size, 1 for the size on disk.
    m_DscModeBox->addItem("Exact File Size");
    m_DscModeBox->addItem("Actual Size on Disk");
    TRV_ScanOptionsRows::AddRow(this, m_Layout, 4, "Count Used Disk Space By:", m_DscModeBox);
    m_Report = std::make_unique<TRV_ReportSaveControls>(this, m_Layout, 5);
    m_Layout->setRowStretch(6, 1);
    connect(m_Report->GetSaveBox(), &QCheckBox::clicked, this, &TRV_ClsOptionsTabO::SaveReportClicked);
    connect(m_Report->GetFormatBox(), &QComboBox::currentIndexChanged, this, &TRV_ClsOptionsTabO::ReportFormatChanged);
    connect(m_Report->GetBrowseButton(), &QToolButton::clicked, this, &TRV_ClsOptionsTabO::BrowseReportFile);
}

TRV_ClsOptionsTabO::~TRV_ClsOptionsTabO() = default;

int TRV_ClsOptionsTabO::FillTab(TRV_ClsOperation* operation)
{
    m_Scan->Fill(operation->GetProcessOptions());
    uint32_t dsc = operation->GetDscMode();
    // A stored value of 2 or more shows no selection, and UpdateOperation then leaves it
    // untouched.
    m_DscModeBox->setCurrentIndex(dsc < 2 ? static_cast<int>(dsc) : -1);
    return m_Report->FillFrom(operation);
}

int TRV_ClsOptionsTabO::UpdateOperation(TRV_ClsOperation* operation)
{
    m_Scan->Update(operation->GetProcessOptions());
    if (m_DscModeBox->currentIndex() >= 0)
        operation->SetDscMode(static_cast<uint32_t>(m_DscModeBox->currentIndex()));
    return m_Report->WriteTo(operation);
}

void TRV_ClsOptionsTabO::BrowseReportFile()
{
    m_Report->BrowseFile();
}

void TRV_ClsOptionsTabO::SaveReportClicked()
{
    m_Report->ApplySave();
}

void TRV_ClsOptionsTabO::ReportFormatChanged(int)
{
    m_Report->ApplyFormat();
}
