/*
 * Creates the four compression controls and copies their values between screen and settings. The
 * header's templates Fill and Update call Show and Read, so one compiled pair serves both
 * operation classes.
 */
#include "opdialogs/zip/TRV_ZipCompressionRows.h"

#include <QComboBox>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/rts/TRV_SecureTransferRows.h"

TRV_ZipCompressionRows::TRV_ZipCompressionRows(QWidget* page)
    : m_Level(TRV_NewSettingSpin<TRV_ZipOperation>(page, "ZipLevel")),
      // 0 compression threads lets the engine choose.
      m_Threads(TRV_NewRowSpin(page, 0, 128, 1, "", "")),
      m_ScanThreads(TRV_NewSettingSpin(page, TRV_PROCESS_DIR_SCAN_THREADS)),
      m_PerfMode(TRV_NewPerfModeBox(page))
{
}

void TRV_ZipCompressionRows::Show(uint32_t level, const TRV_ProcessOptions* options) const
{
    TRV_ShowSpinValue(m_Level, level);
    TRV_ShowSpinValue(m_Threads, options->GetStreamCount());
    TRV_ShowSpinValue(m_ScanThreads, options->GetDirScanThreads());
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
}

// Writes the process options but only returns the level, which Update hands to SetZipLevel. With 4
// compression threads and level 6 on screen, SetStreamCount gets 4 and the result is 6.
uint32_t TRV_ZipCompressionRows::Read(TRV_ProcessOptions* options) const
{
    options->SetStreamCount(static_cast<uint32_t>(m_Threads->value()));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    return static_cast<uint32_t>(m_Level->value());
}
