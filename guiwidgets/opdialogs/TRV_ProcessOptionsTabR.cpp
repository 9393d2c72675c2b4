/*
 * Lays out three spin boxes for the retry count, the retry delay and the pending task limit, and
 * copies their values from the process options and back. The boxes do not depend on each other, so
 * the order of loading and storing is free.
 */
#include "opdialogs/TRV_ProcessOptionsTabR.h"

#include <QGridLayout>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

// The configuration argument is not used. Each box is tied to its setting by a key string, which
// the compiler cannot check for spelling.
TRV_ProcessOptionsTabR::TRV_ProcessOptionsTabR(QWidget* parent, TRV_HbkConfig*) : TRV_ProcessOptionsTab(parent)
{
    m_Layout = new QGridLayout(this);
    m_RetryCountBox = TRV_NewSettingSpin(this, "RetryCount", 0);
    m_RetryDelayBox = TRV_NewSettingSpin(this, "RetryTimeOut", 60, nullptr, " Sec");
    m_PendingBox = TRV_NewSettingSpin(this, "MaxPendingTask", 1000);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Error Retry Count:", 0), 0, 0);
    m_Layout->addWidget(m_RetryCountBox, 0, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Error Retry Delay:", 0), 1, 0);
    m_Layout->addWidget(m_RetryDelayBox, 1, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Max Pending Task:", 0), 2, 0);
    m_Layout->addWidget(m_PendingBox, 2, 1);
    m_Layout->setColumnStretch(1, 1);
    // The empty row below the last control takes the spare height, which keeps the three rows at
    // the top.
    m_Layout->setRowStretch(3, 1);
}

int TRV_ProcessOptionsTabR::FillTab(TRV_ProcessOptions* options)
{
    TRV_ShowSpinValue(m_RetryCountBox, options->GetRetryCount());
    TRV_ShowSpinValue(m_RetryDelayBox, options->GetRetryTimeOut());
    TRV_ShowSpinValue(m_PendingBox, options->GetMaxPendingTask());
    return 1;
}

int TRV_ProcessOptionsTabR::GetData(TRV_ProcessOptions* options)
{
    // The casts rely on ranges that start at 0 or above: a value of -1 would be stored as
    // 4294967295.
    options->SetRetryCount(static_cast<uint32_t>(m_RetryCountBox->value()));
    options->SetRetryTimeOut(static_cast<uint32_t>(m_RetryDelayBox->value()));
    options->SetMaxPendingTask(static_cast<uint32_t>(m_PendingBox->value()));
    return 1;
}
