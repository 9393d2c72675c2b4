/*
 * Edits the scan options and the lengths of text kept before and after a match. m_Scan handles the
 * rows that live in the operation's process options, while the prefix and suffix are read from and
 * written to the operation itself.
 */
#include "opdialogs/search/TRV_SearchOptionsTabO.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

void AddRow(QWidget* page, QGridLayout* grid, const char* label, QWidget* control)
{
    // The count is one past the last row of the grid, so each call appends below the one before.
    // m_Scan must therefore have placed its rows first.
    int row = grid->rowCount();
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
}

// Compares as unsigned, so a value above INT_MAX is cut to the box's maximum rather than turning
// negative. With a maximum of 100, 250 gives 100.
int Bounded(uint32_t value, const QSpinBox* box)
{
    return static_cast<int>(std::min<uint32_t>(value, static_cast<uint32_t>(box->maximum())));
}


}  // namespace

TRV_SearchOptionsTabO::TRV_SearchOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SearchOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Scan = std::make_unique<TRV_ScanOptionsRows>(
        this, m_Layout, 0,
        TRV_ScanOptionsRows::Labels{"File Search Threads:", "Dir Scan Threads:", "Dir Scan Mode:", "Performance Mode:"},
        TRV_ScanOptionsRows::Form::TwoColumns);
    m_Prefix = TRV_NewSettingSpin<TRV_SearchOperation>(this, "SearchDataPrefix", 10, nullptr, " Characters");
    m_Suffix = TRV_NewSettingSpin<TRV_SearchOperation>(this, "SearchDataSuffix", 10, nullptr, " Characters");
    m_Layout->setRowStretch(0, 0);
    AddRow(this, m_Layout, "Search Data Prefix:", m_Prefix);
    AddRow(this, m_Layout, "Search Data Suffix:", m_Suffix);
    // The stretch goes to a new empty row under the last one, which keeps the rows packed at the
    // top. An AddRow after this would land below the gap.
    m_Layout->setRowStretch(m_Layout->rowCount(), 1);
}

int TRV_SearchOptionsTabO::FillTab(TRV_SearchOperation* operation)
{
    m_Scan->Fill(operation->GetProcessOptions());
    m_Prefix->setValue(Bounded(operation->GetSearchDataPrefix(), m_Prefix));
    m_Suffix->setValue(Bounded(operation->GetSearchDataSuffix(), m_Suffix));
    return 1;
}

int TRV_SearchOptionsTabO::UpdateOperation(TRV_SearchOperation* operation)
{
    m_Scan->Update(operation->GetProcessOptions());
    operation->SetSearchDataPrefix(static_cast<uint32_t>(m_Prefix->value()));
    operation->SetSearchDataSuffix(static_cast<uint32_t>(m_Suffix->value()));
    return 1;
}
