/*
 * Holds the signatures of a run, shows them as text, exports them, and saves them to a report file
 * that it can load again. AddSignature gathers records during the run, and UpdateResults then
 * takes totals and rates from the manager. Records, digests and names live in one memory pool, and
 * each record names its directory by an id into the path dictionary, so the three are cleared
 * together. Save writes state, dictionary and signature list in that order, and ReadFile depends
 * on it.
 */
#include "integrity/TRV_HashReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_FileTask.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/export/TRV_HashReporter.h"
#include "reports/TRV_HbkReportFrame.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kDefaultTitle = "Hash Signatures Report";
constexpr const char* kSignatureType = "SignatureType";
constexpr const char* kMBPerSec = "MBPerSec";
// Marks a report whose type is not set yet, as after ClearAll.
constexpr uint32_t kNoSignatureType = 0xFFFFFFFFu;

// Gives -1 for any other character, the terminating zero included, which lets the digest loop stop
// at the end of a short line.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The next blank-separated token as a decimal number; false when none.
bool TakeNumber(const char** cursor, int64_t* value)
{
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const long long number = strtoll(p, &end, 10);
    // The number must end at a blank or at the end of the line, so "12x" is refused. For "12 7"
    // the value is 12 and the cursor stays on the blank. On failure cursor and value are
    // unchanged.
    if (end == p || (*end && *end != ' ' && *end != '\t'))
        return false;
    *value = number;
    *cursor = end;
    return true;
}

}  // namespace

TRV_HashReport::TRV_HashReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_ExportSelected(0),
      m_SignatureType(kNoSignatureType), m_MBPerSec(0.0)
{
    SetReportTitle(kDefaultTitle);
    SetObjectValid(TRV_HbkReport::IsObjectValid() && m_MemPool.Init());
}

TRV_HashReport::~TRV_HashReport()
{
    ClearAll();
}

int TRV_HashReport::ClearData()
{
    // The list and the dictionary let go of their entries before the pool they were built from is
    // reset.
    m_Signatures.ClearAll();
    m_PathHash.ClearAll();
    return m_MemPool.Reset();
}

// Goes further than ClearData: totals, rates, inputs and type are cleared too. A new run starts
// from here, while Load calls only ClearData.
int TRV_HashReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetFilesPerSec(0);
    m_MBPerSec = 0.0;
    m_SignatureType = kNoSignatureType;
    SetLoaded(0);
    return ClearData();
}

int TRV_HashReport::AddSignature(TRV_FileTask* task)
{
    return m_Signatures.AddSignature(&m_MemPool, &m_PathHash, task);
}

// Copies the manager's figures, so the report stays usable without it. A null manager gives 0 and
// leaves the report as it was.
int TRV_HashReport::UpdateResults(TRV_HashManager* manager)
{
    if (!manager)
        return 0;
    GetResults()->Clear();
    m_SignatureType = manager->GetSignatureType();
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    m_MBPerSec = manager->GetMBPerSec();
    // The report information's own rate field is written first in the
    // file: it holds the run's rate too.
    TRV_HbkReportInfo::SetMBPerSec(m_MBPerSec);
    const TRV_HashOperation* settings = manager->GetHashOperation();
    // An empty title in the settings counts as none.
    const char* title = settings && settings->GetReportTitle()[0] ? settings->GetReportTitle() : kDefaultTitle;
    TRV_HbkStampReport(this, *manager->GetStampOperation(), kType, title, nullptr, 0, &m_Inputs,
                       [](const char* text, char* buffer, uint32_t size) { return TRV_StrnCpy(buffer, text, size); });
    // Comes last because the rows are made from the values set above.
    return UpdateResults();
}

int TRV_HashReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    // The rows are rebuilt from nothing, so repeated calls do not add them twice. ReadFile uses
    // this too, after it has loaded the totals.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    snprintf(text, sizeof(text), "%.1f Files/Sec, %.1f MB/Sec", GetFilesPerSec(), m_MBPerSec);
    results->AddField("Performance", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    return 1;
}

// The record holds only the name and a directory id; the dictionary supplies the path. A missing
// name counts as empty.
int TRV_HashReport::BuildFullName(const tagTRV_HASH_SIGNATURE* record, char* buffer, uint32_t size) const
{
    return m_PathHash.BuildFullName(record->DirectoryId, record->FileName ? record->FileName : "", buffer, size);
}

int TRV_HashReport::ShowSignatures(FILE* stream) const
{
    char name[TRV_MAX_PATH];
    char digest[2 * TRV_MAX_NAME];
    for (uint32_t i = 0; i < m_Signatures.GetSigCount(); ++i) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!m_Signatures.GetSignature(i, &record)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get signature - %ld", static_cast<long>(i));
            return 0;
        }
        // A path that cannot be built is shown empty and the listing goes on.
        if (!BuildFullName(record, name, sizeof(name)))
            name[0] = '\0';
        // The digest buffer is filled only for status 1, and the print below uses it only then;
        // other records show the access error text.
        if (record->Status == 1)
            TRV_HashBuildSignatureString(record, m_SignatureType, digest, sizeof(digest));
        fprintf(stream, "%-8ld %s %s\n", static_cast<long>(i),
                record->Status == 1 ? digest : TRV_HASH_TEXT_ACCESS_ERROR, name);
    }
    return 1;
}

// ---- report file

int TRV_HashReport::SerializeSignatureList(TRV_StringStor* store) const
{
    const uint32_t count = m_Signatures.GetSigCount();
    // The count goes first because the reader takes exactly that many lines after it.
    if (!store->WriteString("%" PRIu32 " %" PRIu32, m_SignatureType, count))
        return 0;
    char digest[2 * TRV_MAX_NAME];
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!m_Signatures.GetSignature(i, &record)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get signature - %ld", static_cast<long>(i));
            return 0;
        }
        const bool valid = record->Status == 1 && record->Signature;
        if (valid)
            TRV_HashBuildSignatureString(record, m_SignatureType, digest, sizeof(digest));
        // The name comes last as it may contain blanks. A line such as "1 3 0 <digest> a b.txt" is
        // status 1, directory 3, not selected, name "a b.txt"; without a digest, "*" takes its
        // place.
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRId32 " %s %s", record->Status, record->DirectoryId,
                                record->Selected, valid ? digest : "*", record->FileName ? record->FileName : ""))
            return 0;
    }
    return 1;
}

// Reads what SerializeSignatureList wrote and refuses the list at the first line that does not
// fit. The header's exactName is 1 for the current form and 0 for the older one.
int TRV_HashReport::DeserializeSignatureList(TRV_StringStor* store, int exactName)
{
    const char* line = nullptr;
    int64_t type = 0;
    int64_t count = 0;
    if (!store->GetNextString(&line) || !line)
        return 0;
    const char* p = line;
    if (!TakeNumber(&p, &type) || !TakeNumber(&p, &count) || count < 0)
        return 0;
    // The numbers are read as 64-bit values, so an unset type, written as 4294967295, comes back
    // as 0xFFFFFFFF.
    m_SignatureType = static_cast<uint32_t>(type);
    const uint32_t length = TRV_GetSignatureLength(m_SignatureType);
    for (int64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(&line) || !line)
            return 0;
        tagTRV_HASH_SIGNATURE* record = nullptr;
        // The record joins the list before its line is parsed, so after a failure the list can end
        // with an incomplete one; the result 0 must be heeded.
        if (!m_Signatures.AddSignature(&m_MemPool, &record))
            return 0;
        p = line;
        int64_t status = 0;
        int64_t directory = 0;
        int64_t selected = 0;
        // TakeNumber also accepts the end of the line after a number; the test for a blank makes
        // sure that a digest field can follow.
        if (!TakeNumber(&p, &status) || !TakeNumber(&p, &directory) || !TakeNumber(&p, &selected) || *p != ' ')
            return 0;
        record->Status = static_cast<uint32_t>(status);
        record->DirectoryId = static_cast<uint32_t>(directory);
        record->Selected = static_cast<int32_t>(selected);
        ++p;
        // The digest has no length of its own in the file: the type gives it. With a length of 0,
        // each line must have "*" here.
        if (record->Status == 1 && length) {
            uint8_t* bytes = m_MemPool.AllocBuffer(length);
            if (!bytes) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc memory buffer");
                return 0;
            }
            for (uint32_t b = 0; b < length; ++b) {
                const int high = HexValue(p[0]);
                // The second character is read only if the first was a digit, so the loop does not
                // pass the end of the line. "4F" gives 4 and 15, which is the byte 79.
                const int low = high < 0 ? -1 : HexValue(p[1]);
                if (low < 0)
                    return 0;
                bytes[b] = static_cast<uint8_t>((high << 4) | low);
                p += 2;
            }
            record->Signature = bytes;
        } else {
            // The "*" of a file that could not be read.
            if (*p != '*')
                return 0;
            ++p;
        }
        // The name follows one blank (an older file may have more), and
        // is the rest of the line: blanks of its own stay.
        if (exactName) {
            // A name that begins with a blank is kept: after the digest the line has two, one is
            // skipped here and the other belongs to the name. It also refuses a digest with too
            // many digits.
            if (*p != ' ')
                return 0;
            ++p;
        } else {
            while (*p == ' ')
                ++p;
        }
        const size_t nameLength = strlen(p);
        // One byte more than the length, for the terminating zero copied along. The line belongs
        // to the store, so the record gets its own copy, which lasts until the pool is reset.
        auto* copy = reinterpret_cast<char*>(m_MemPool.AllocBuffer(static_cast<uint32_t>(nameLength + 1)));
        if (!copy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc memory buffer");
            return 0;
        }
        memcpy(copy, p, nameLength + 1);
        record->FileName = copy;
    }
    return 1;
}

int TRV_HashReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_HashReport", TRV_HASH_REPORT_WRITE_ERROR,
        [this](TRV_StringStor* store) {
            // The chain ends at the first part that fails. Type and rate are added after the
            // general state, which is why ReadFile looks for the last rate field.
            TRV_ConfigObj state(TRV_HASH_REPORT_STATE, nullptr);
            return SerializeReportState(&state, kType, TRV_HASH_REPORT_VERSION, &m_Inputs) &&
                   state.AddField(kSignatureType, m_SignatureType, 0) &&
                   state.AddField(kMBPerSec, TRV_FormatString("%.3f", m_MBPerSec).c_str(), 0) &&
                   state.Serialize(store) && m_PathHash.Serialize(store) && SerializeSignatureList(store);
        },
        error);
    if (result)
        SetSaved(1);
    return result;
}

int TRV_HashReport::ReadFile(TRV_StringStor* store, int loadData, const char* fileName, uint32_t* error)
{
    *error = TRV_HASH_REPORT_READ_ERROR;
    uint32_t reportType = 0;
    // The older form begins with the path dictionary: no header to read.
    const int current = TRV_HbkGetReportType(fileName, &reportType);
    if (current) {
        TRV_ConfigObj state(TRV_HASH_REPORT_STATE, nullptr);
        if (!state.Deserialize(store))
            return 0;
        uint32_t fileType = 0;
        // Another kind of report is refused before DeserializeReportState reads the rest of the
        // state.
        if (!state.GetField("FileType", &fileType) || fileType != kType) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to load results file (Invalid File Type).");
            return 0;
        }
        char version[TRV_MAX_NAME] = {};
        if (!DeserializeReportState(&state, &fileType, version, &m_Inputs)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
            return 0;
        }
        // The list gives the type as well, but with loadData 0 the list is not read and this is
        // the only source.
        state.GetField(kSignatureType, &m_SignatureType);
        // Files written before hold the rate twice, the report
        // information's 0 first: the last one is the run's.
        for (const TRV_Field* field = state.GetFieldList()->GetHead(); field; field = field->GetNext()) {
            if (field->GetName() && strcmp(field->GetName(), kMBPerSec) == 0 && field->GetValue())
                m_MBPerSec = atof(field->GetValue());
        }
        // The rows need the rate, so they are built after the loop above has found it.
        UpdateResults();
        AddStatusResults();
    }
    // Without loadData only the state is read; for the older form, which has none, nothing is.
    if (!loadData)
        return 1;
    // Dictionary before list, as written. The value of current also tells how strictly the blanks
    // before a name are read.
    if (!m_PathHash.Deserialize(store) || !DeserializeSignatureList(store, current)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_HashReport::Load(const char* fileName, int loadData, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    // Drops the records of an earlier run or load, including one that failed halfway, so that
    // lists do not mix.
    if (!ClearData()) {
        if (error)
            *error = TRV_HASH_REPORT_READ_ERROR;
        return 0;
    }
    if (!TRV_HbkLoadReportStore(
            fileName, "TRV_HashReport",
            [&](TRV_StringStor* store, uint32_t* readError) { return ReadFile(store, loadData, fileName, readError); },
            error))
        return 0;
    SetLoaded(1);
    return 1;
}

int TRV_HashReport::Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* /*error*/)
{
    char target[TRV_MAX_PATH];
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(format, "Hash Signatures", fileName, &generated, target, sizeof(target)))
        return 0;
    // The reporter is local and works on this report, so WaitDone must return before the function
    // does, and the report must not change until then.
    TRV_HashReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(this, format, exportMode, target))
        return 0;
    // Any other outcome of the export counts as a failure.
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}
