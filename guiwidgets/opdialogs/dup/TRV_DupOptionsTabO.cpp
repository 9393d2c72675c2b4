/*
 * Assembles the Advanced page from two shared control groups, one for scan threads and modes, one
 * for saving the report, and passes fill, update and widget signals on to them. Scan settings go
 * to and from the operation's process options, report settings to and from the operation itself.
 */
#include "opdialogs/dup/TRV_DupOptionsTabO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "controls/TRV_ToolButton.h"

TRV_DupOptionsTabO::TRV_DupOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_DupOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Scan = std::make_unique<TRV_ScanOptionsRows>(
        this, m_Layout, 0,
        TRV_ScanOptionsRows::Labels{"Duplicate Files Search Threads:", "Directories Scanning Threads:",
                                    "Directories Scanning Mode:", "Search Performance Mode:"});
    // The scan group starts at row 0 and has four labelled settings, so the report controls follow
    // at row 4.
    m_Report = std::make_unique<TRV_ReportSaveControls>(this, m_Layout, 4);
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(3, 1);
    connect(m_Report->GetSaveBox(), &QCheckBox::clicked, this, &TRV_DupOptionsTabO::SaveReportClicked);
    // Unlike clicked, which setChecked does not emit, currentIndexChanged also fires when code
    // changes the index, so ReportTypeChanged must work without a user action.
    connect(m_Report->GetFormatBox(), &QComboBox::currentIndexChanged, this, &TRV_DupOptionsTabO::ReportTypeChanged);
    connect(m_Report->GetBrowseButton(), &QToolButton::clicked, this, &TRV_DupOptionsTabO::BrowseReportFile);
}

TRV_DupOptionsTabO::~TRV_DupOptionsTabO() = default;

int TRV_DupOptionsTabO::FillTab(TRV_DupOperation* operation)
{
    m_Scan->Fill(operation->GetProcessOptions());
    return m_Report->FillFrom(operation);
}

int TRV_DupOptionsTabO::UpdateOperation(TRV_DupOperation* operation)
{
    m_Scan->Update(operation->GetProcessOptions());
    return m_Report->WriteTo(operation);
}

void TRV_DupOptionsTabO::BrowseReportFile()
{
    m_Report->BrowseFile();
}

void TRV_DupOptionsTabO::SaveReportClicked()
{
    m_Report->ApplySave();
}

void TRV_DupOptionsTabO::ReportTypeChanged(int)
{
    m_Report->ApplyFormat();
}
