/*
 * Takes one reading of the scan manager's figures into the report and renders it as named text
 * fields of the results object. UpdateResults fills everything, ClearAll empties it again, and the
 * other methods only report success.
 */
#include "sigscan/TRV_SDupReport.h"

#include <cinttypes>
#include <cstdio>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "sigscan/TRV_SDupManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_SDupReport::TRV_SDupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_SignatureType(TRV_NO_ID),
      m_MBPerSec(0.0)
{
}

int TRV_SDupReport::Save(const char*, void*, TRV_ProgressObj*, uint32_t*)
{
    return 1;
}

int TRV_SDupReport::Load(const char*, int, TRV_ProgressObj*, uint32_t*)
{
    return 1;
}

int TRV_SDupReport::Export(const char*, uint32_t, uint32_t, uint32_t*)
{
    return 1;
}

int TRV_SDupReport::AddSignature(TRV_FileTask*)
{
    return 1;
}

int TRV_SDupReport::ClearAll()
{
    GetResults()->Clear();
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetFilesPerSec(0);
    m_MBPerSec = 0.0;
    // TRV_NO_ID stands for no algorithm known, the same state the constructor sets up.
    m_SignatureType = TRV_NO_ID;
    return ClearData();
}

int TRV_SDupReport::UpdateResults(TRV_SDupManager* manager)
{
    TRV_ConfigObj* results = GetResults();
    // Emptied first, so that a repeated call leaves only the fields of the latest reading.
    results->Clear();
    SetAbsTime(TRV_GetAbsTime());
    char date[TRV_MAX_NAME] = {};
    char clock[TRV_MAX_NAME] = {};
    TRV_HbkGetNowTexts(TRV_REPORT_DATE_FORMAT, date, 64, clock, 64);
    SetDate(date);
    SetTime(clock);
    m_SignatureType = manager->GetSignatureType();
    // The figures are stored first, and the texts below are made from the stored values. A second
    // reading of the manager's atomic counters could differ from the first, and the fields would
    // then disagree with the report's getters.
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    m_MBPerSec = manager->GetMBPerSec();
    char text[TRV_MAX_NAME];
    results->AddField("Date", date, 0);
    results->AddField("Time", clock, 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    // Rates of 250 and 31.27 read "250.0 Files/Sec, 31.3 MB/Sec".
    snprintf(text, sizeof(text), "%.1f Files/Sec, %.1f MB/Sec", GetFilesPerSec(), m_MBPerSec);
    results->AddField("Performance", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    return 1;
}
