// TRV_SDupReport: the report of the hash signature scan (type 216): the
// run's results record and figures (files, bytes, time, files and MB per
// second, the algorithm). It keeps no signatures and has no file form:
// Save, Load and Export succeed without writing or reading. Owned by the
// scan engine; no other part of the system stores or lists it.
#pragma once

#include <cstdint>

#include "reports/TRV_HbkReport.h"

class TRV_FileTask;
class TRV_SDupManager;

class TRV_SDupReport : public TRV_HbkReport {
public:
    TRV_SDupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SDupReport(const TRV_SDupReport&) = delete;
    TRV_SDupReport& operator=(const TRV_SDupReport&) = delete;
    ~TRV_SDupReport() override = default;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_DUPLICATE_SCAN;
    uint32_t GetType() const override { return kType; }

    // The figures of the engine's run and the results fields.
    int UpdateResults(TRV_SDupManager* manager);
    // Takes a finished task; nothing of it is kept. 1.
    int AddSignature(TRV_FileTask* task);
    int ClearData() { return 1; }

    uint32_t GetSignatureType() const { return m_SignatureType; }
    double GetMBPerSec() const { return m_MBPerSec; }
    void SetMBPerSec(double value) { m_MBPerSec = value; }

private:
    uint32_t m_SignatureType;
    double m_MBPerSec;
};
