/*
 * Lays five setting controls out in a grid and moves their values to and from a compression
 * preview operation. The result limit is handled here, the other four controls by m_Rows. FillTab
 * must run before UpdateOperation, or the boxes' initial values would be written into the
 * operation.
 */
#include "opdialogs/zip/TRV_PZipOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "opdialogs/TRV_SetupRows.h"

TRV_PZipOptionsTabG::TRV_PZipOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_PZipOptionsTab(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Layout(new QGridLayout(this)),
      m_MaxResults(TRV_NewSettingSpin<TRV_PZipOperation>(this, "MaxResults", 10000)),
      m_Rows(this)
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* Label;
        QWidget* Control;
    } rows[] = {
        {"Maximum Results:", m_MaxResults},
        {"Compression Level:", m_Rows.GetLevelBox()},
        {"Compression Threads:", m_Rows.GetThreadsBox()},
        {"Dir Scan Threads:", m_Rows.GetScanThreadsBox()},
        {"Performance Mode:", m_Rows.GetPerfModeBox()},
    };
    int row = 0;
    for (const auto& r : rows) {
        QLabel* label = TRV_ScanOptionsRows::AddNarrowRow(this, m_Layout, row, r.Label, r.Control);
        // Two labels are enough: a grid column is as wide as its widest cell needs.
        if (row < 2)
            label->setMinimumWidth(128);
        ++row;
    }
    // After rows 0 to 4, row is 5: this empty row takes the spare height and keeps the controls at
    // the top.
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_PZipOptionsTabG::FillTab(TRV_PZipOperation* operation)
{
    TRV_ShowSpinValue(m_MaxResults, operation->GetMaxResults());
    m_Rows.Fill(operation);
    return 1;
}

int TRV_PZipOptionsTabG::UpdateOperation(TRV_PZipOperation* operation)
{
    operation->SetMaxResults(static_cast<uint32_t>(m_MaxResults->value()));
    m_Rows.Update(operation);
    return 1;
}
