// TRV_HashReport: the report of a hash signatures run (type 207, "Hash
// Signatures Report"): the common header, the "Results" summary, the
// directories of the hashed files (a path dictionary) and one signature
// record per file (TRV_HashSigPool) in the report's memory pool. Empty
// files are recorded too, with the digest of empty input, so that their
// deletion shows. The hash manager fills it while it runs (its main loop
// only) and sets the summary when it stops; afterwards readers only read.
//
// Native report file: the state object "HashState" (the common header keys
// with "FileType" 207 and version "2.0", "SignatureType", "MBPerSec"), the
// path dictionary ("SOH", "%ld %s" per directory, "EOH"), a line "%lu %lu"
// (signature type, record count), then one line per record: "%lu %lu %d %s
// %s" - status, directory id, selected flag, the digest in upper-case
// hexadecimal ("*" for a file that could not be read), one blank and the
// file name to the end of the line (the line store escapes line breaks, so
// every name reads back whole, leading blanks included). A file of the
// older form (no state object, blanks before the name skipped) still loads,
// with an empty header.
#pragma once

#include <cstdint>
#include <cstdio>

#include "containers/TRV_MemPool1.h"
#include "integrity/TRV_HashSigPool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"

class TRV_FileTask;
class TRV_HashManager;
class TRV_StringStor;

constexpr const char* TRV_HASH_REPORT_STATE = "HashState";
constexpr const char* TRV_HASH_REPORT_VERSION = "2.0";
constexpr uint32_t TRV_HASH_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_HASH_REPORT_READ_ERROR = 100139;
// The signature text of a record whose file could not be read.
constexpr const char* TRV_HASH_TEXT_ACCESS_ERROR = "!!! Error Accessing File !!!";

class TRV_HashReport : public TRV_HbkReport {
public:
    TRV_HashReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_HashReport(const TRV_HashReport&) = delete;
    TRV_HashReport& operator=(const TRV_HashReport&) = delete;
    ~TRV_HashReport() override;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // Reads the header (the state object) and, with loadData, the records.
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    // Format 3 writes the native report file; the document formats go
    // through the hash reporter's writers where the build has them. 1 when
    // the file was written.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_HASH;
    uint32_t GetType() const override { return kType; }

    // Drops the records and the directories. 1, or 0 when the memory pool
    // cannot be reset.
    int ClearData();
    // Records a processed file task. 1 or 0.
    int AddSignature(TRV_FileTask* task);
    int GetSignature(uint32_t index, tagTRV_HASH_SIGNATURE** record) const
    {
        return m_Signatures.GetSignature(index, record);
    }
    // The summary of a finished run of the manager.
    int UpdateResults(TRV_HashManager* manager);
    // Prints "%-8ld %s %s" (index, digest or the access error text, full
    // name) per record. 1, or 0 when a record cannot be read.
    int ShowSignatures(FILE* stream) const;
    // The full name of a record.
    int BuildFullName(const tagTRV_HASH_SIGNATURE* record, char* buffer, uint32_t size) const;

    uint32_t GetSignatureType() const { return m_SignatureType; }
    void SetSignatureType(uint32_t type) { m_SignatureType = type; }
    int32_t GetExportSelected() const { return m_ExportSelected; }
    void SetExportSelected(int32_t selected) { m_ExportSelected = selected; }
    // MiB read per second.
    double GetMBPerSec() const { return m_MBPerSec; }
    void SetMBPerSec(double rate) { m_MBPerSec = rate; }
    uint32_t GetSignatureCount() const { return m_Signatures.GetSigCount(); }
    const TRV_HashSigPool* GetSignatureList() const { return &m_Signatures; }
    const TRV_HbkPathHash* GetPathHash() const { return &m_PathHash; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }

    // Rebuilds "Results" from the header.
    int UpdateResults();

protected:
    int SerializeSignatureList(TRV_StringStor* store) const;
    int DeserializeSignatureList(TRV_StringStor* store, int exactName);

private:
    int ReadFile(TRV_StringStor* store, int loadData, const char* fileName, uint32_t* error);

    int32_t m_ExportSelected;
    uint32_t m_SignatureType;
    double m_MBPerSec;
    TRV_HbkPathHash m_PathHash;
    TRV_HashSigPool m_Signatures;
    TRV_MemPool1 m_MemPool;
    TRV_List<uint32_t> m_Inputs;
};
