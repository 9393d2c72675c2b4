/*
 * Gathers the outcome of a delete run into fields, turns them into named rows for display, and
 * stores or exports the result. UpdateResults with a manager copies counters, times, signatures
 * and wipe details, then calls the overload without arguments, which builds the rows from the
 * fields alone. Save writes the fields as one state object followed by the process log; Load reads
 * the two back in that order and rebuilds the rows. Export hands this object to a temporary
 * reporter and waits for it.
 */
#include "delete/TRV_DelReport.h"

#include <cinttypes>
#include <cstdio>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "delete/TRV_DelManager.h"
#include "delete/export/TRV_DelReporter.h"
#include "fs/TRV_FileWiper.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Users.h"
#include "options/TRV_ProcessOptions.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_DelOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// SerializeReportState and DeserializeReportState share these keys, so renaming one makes the
// field unreadable in reports saved under the old name.
constexpr const char* kDelDeletedDirs = "DeletedDirs";
constexpr const char* kDelDeletedFiles = "DeletedFiles";
constexpr const char* kDelDeletedSpace = "DeletedSpace";
constexpr const char* kDelDoWipe = "DoWipe";
constexpr const char* kDelWipeMode = "WipeMode";
constexpr const char* kDelWipeNote = "WipeNote";
constexpr const char* kDelMountPointsLeft = "MountPointsLeft";
constexpr uint32_t kDelDateFormat = 1027;
constexpr uint32_t kDelInputDescription = 130;

}  // namespace

TRV_DelReport::TRV_DelReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType), m_ProcessLog(userConfig)
{
    SetReportTitle(TRV_DEL_REPORT_TITLE);
    // The report counts as valid when its own process log could be set up.
    SetObjectValid(m_ProcessLog.IsObjectValid());
}

TRV_DelReport::~TRV_DelReport()
{
    // Inside a destructor the virtual call resolves to this class's ClearAll, and m_ProcessLog is
    // still alive at this point.
    ClearAll();
}

int TRV_DelReport::ClearAll()
{
    GetResults()->Clear();
    m_ProcessLog.Clear();
    SetTotalDirs(0);
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_DeletedDirs = 0;
    m_DeletedFiles = 0;
    m_DeletedSpace = 0;
    SetExcludedDirs(0);
    SetExcludedFiles(0);
    SetExcludedSpace(0);
    m_DoWipe = 0;
    m_WipeMode = 0;
    m_MountPointsLeft.clear();
    m_WipeNote.clear();
    SetProcessTime(0);
    SetFilesPerSec(0.0);
    SetMBPerSec(0.0);
    return 1;
}

// The flag decides, not the mode: with m_DoWipe 0 the answer is "Default" even if m_WipeMode still
// holds the mode set in the options.
const char* TRV_DelReport::GetDeleteMethod() const
{
    return m_DoWipe ? TRV_GetWipeModeDescr(m_WipeMode) : "Default";
}

int TRV_DelReport::UpdateResults(TRV_DelManager* manager)
{
    // Without a manager nothing is copied; the rows are just rebuilt from the fields as they
    // stand.
    if (!manager)
        return UpdateResults();
    SetAbsTime(TRV_GetAbsTime());
    char text[TRV_MAX_NAME] = {};
    TRV_GetHostName(text, sizeof(text));
    SetHostName(text);
    TRV_GetUserName(text, sizeof(text));
    SetUserName(text);
    TRV_DelOperation* operation = manager->GetDelOperation();
    SetCommandName(operation->GetCommandName());
    SetCommandId(operation->GetCommandId());
    SetLabel(TRV_DEL_REPORT_LABEL);
    SetTotalDirs(manager->GetTotalDirs());
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    m_DeletedDirs = manager->GetDeletedDirs();
    m_DeletedFiles = manager->GetDeletedFiles();
    m_DeletedSpace = manager->GetDeletedSpace();
    SetExcludedDirs(manager->GetExcludedDirs());
    SetExcludedFiles(manager->GetExcludedFiles());
    SetExcludedSpace(manager->GetExcludedSpace());
    SetStartTime(manager->GetStartTime());
    SetStopTime(manager->GetStopTime());
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    SetMBPerSec(0.0);
    char size[TRV_MAX_NAME] = {};
    TRV_FormatSize(m_DeletedSpace, size, sizeof(size));
    // Room for the count and the whole size text: nothing is cut.
    char data[TRV_MAX_NAME + 64] = {};
    // One file gives "Deleted: 1 File, ..." while 0 or 2 give "Files". The size text was formatted
    // from m_DeletedSpace just above, so that field has to be copied first.
    snprintf(data, sizeof(data), "Deleted: %" PRIu32 " File%s, %s", m_DeletedFiles, m_DeletedFiles == 1 ? "" : "s",
             size);
    SetDataString(data);
    SetErrorCount(m_ProcessLog.GetErrorCount());
    SetProcessStatus(manager->GetProcessStatus());
    SetStatusString(manager->GetStatusString().c_str());
    char date[64] = {};
    char clock[64] = {};
    TRV_HbkGetNowTexts(kDelDateFormat, date, sizeof(date), clock, sizeof(clock));
    SetDate(date);
    SetTime(clock);
    // The limit passed is 130 rather than the buffer's size, so TRV_MAX_NAME must not drop below
    // it.
    operation->BuildInputDescription(text, kDelInputDescription);
    SetInputDescription(text);
    operation->BuildInputSignature(text, sizeof(text));
    SetInputSignature(text);
    BuildGlobalReportId();
    m_DoWipe = operation->GetProcessOptions()->GetDoWipe() ? 1 : 0;
    m_WipeMode = operation->GetProcessOptions()->GetWipeMode();
    m_WipeNote = manager->GetWipeNote();
    m_MountPointsLeft = manager->GetFileScanner()->GetMountPointsLeft()->GetText();
    // The condition covers both operands: a signature is taken when the operation asks for one and
    // at least one file was deleted. Otherwise the empty text makes UpdateResults leave the row
    // out.
    SetResultsSignature(operation->GetSaveResultsSignature() && m_DeletedFiles ? manager->GetResultsSignature() : "");
    return UpdateResults();
}

// Clearing the list first lets this run again and again, after a run or after a load, without
// doubling rows. Rows whose source is empty are skipped rather than shown blank.
int TRV_DelReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    // The 32-bit counters widen to 64 bits here, so counts of either width go through one AddField
    // call; sizes take the other helper and become text.
    auto number = [&](const char* name, uint64_t value) { results->AddField(name, value, 0); };
    auto size = [&](const char* name, uint64_t value) {
        TRV_FormatSize(value, text, sizeof(text));
        results->AddField(name, text, 0);
    };
    results->AddField("Command", GetCommandName(), 0);
    results->AddField("Status", GetStatusString(), 0);
    results->AddField("Input Dirs", GetInputDescription(), 0);
    if (*GetInputSignature())
        results->AddField("Inputs Signature", GetInputSignature(), 0);
    if (*GetResultsSignature())
        results->AddField("Results Signature", GetResultsSignature(), 0);
    if (IsGlobalIdSet())
        results->AddField("Report ID", GetGlobalId(), 0);
    results->AddField("Delete Method", GetDeleteMethod(), 0);
    // The note is shown for a wipe alone, whereas SerializeReportState stores it whenever it is
    // not empty.
    if (m_DoWipe && !m_WipeNote.empty())
        results->AddField("Wipe Note", m_WipeNote.c_str(), 0);
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    number("Total Dirs", GetTotalDirs());
    number("Total Files", GetTotalFiles());
    size("Total Space", GetTotalSpace());
    number("Deleted Dirs", m_DeletedDirs);
    number("Deleted Files", m_DeletedFiles);
    size("Deleted Space", m_DeletedSpace);
    number("Excluded Dirs", GetExcludedDirs());
    number("Excluded Files", GetExcludedFiles());
    size("Excluded Space", GetExcludedSpace());
    if (!m_MountPointsLeft.empty())
        results->AddField(TRV_FIELD_MOUNT_POINTS_LEFT, m_MountPointsLeft.c_str(), 0);
    // The rate is rounded to a whole number: 12.6 becomes "13 Files/Sec", and 0.3 becomes "0
    // Files/Sec".
    snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 0);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 0);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    number("Errors", GetErrorCount());
    return 1;
}

// The base class writes the header with the type and version first, then the delete fields follow.
// The chain stops at the first field that cannot be added, and the result is 0.
int TRV_DelReport::SerializeReportState(TRV_ConfigObj* object) const
{
    if (!TRV_HbkReportInfo::SerializeReportState(object, kType, TRV_DEL_REPORT_VERSION, nullptr))
        return 0;
    int ok = object->AddField(kDelDeletedDirs, m_DeletedDirs, 0) && object->AddField(kDelDeletedFiles, m_DeletedFiles, 0) &&
             object->AddField(kDelDeletedSpace, m_DeletedSpace, 0) && object->AddField(kDelDoWipe, m_DoWipe, 0) &&
             object->AddField(kDelWipeMode, m_WipeMode, 0);
    // An empty note or mount point text gets no key at all; the reader takes a missing key as
    // empty.
    if (ok && !m_WipeNote.empty())
        ok = object->AddField(kDelWipeNote, m_WipeNote.c_str(), 0);
    if (ok && !m_MountPointsLeft.empty())
        ok = object->AddField(kDelMountPointsLeft, m_MountPointsLeft.c_str(), 0);
    return ok ? 1 : 0;
}

int TRV_DelReport::DeserializeReportState(const TRV_ConfigObj* object)
{
    uint32_t fileType = 0;
    if (!TRV_HbkReportInfo::DeserializeReportState(object, &fileType, nullptr, nullptr))
        return 0;
    // The base class hands back the type it found, so a state object of another report kind is
    // refused before the delete fields are read.
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReport::DeserializeReportState: invalid file type - %lu",
                   static_cast<unsigned long>(fileType));
        return 0;
    }
    // These results are not checked, so a state object lacking one of the counters does not fail
    // the load.
    object->GetField(kDelDeletedDirs, &m_DeletedDirs);
    object->GetField(kDelDeletedFiles, &m_DeletedFiles);
    object->GetField(kDelDeletedSpace, &m_DeletedSpace);
    object->GetField(kDelDoWipe, &m_DoWipe);
    object->GetField(kDelWipeMode, &m_WipeMode);
    // Clearing on a missing key matters when the object is reused: otherwise the note of the
    // report loaded before would stay.
    if (!object->GetField(kDelWipeNote, &m_WipeNote))
        m_WipeNote.clear();
    if (!object->GetField(kDelMountPointsLeft, &m_MountPointsLeft))
        m_MountPointsLeft.clear();
    return 1;
}

int TRV_DelReport::Save(const char* fileName, void* /*unused*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_DelReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) {
            TRV_ConfigObj state(TRV_DEL_REPORT_STATE, nullptr);
            return SerializeReportState(&state) && state.Serialize(store) && m_ProcessLog.Serialize(store);
        },
        error);
    // The report is marked saved after the store was written, so a failed Save leaves the mark as
    // it was.
    if (result)
        SetSaved(1);
    return result;
}

// The error is set before anything is read, so each early return carries it. Success does not
// reset it here, so the return value tells the outcome. The pointer must not be null; Load sees to
// that.
int TRV_DelReport::ReadFile(TRV_StringStor* store, const char* fileName, uint32_t* error)
{
    *error = TRV_ERR_INVALID_FILE;
    TRV_ConfigObj state("DelReport", nullptr);
    if (!state.Deserialize(store))
        return 0;
    uint32_t fileType = 0;
    // Checking the type before DeserializeReportState gives a foreign file its own message and
    // leaves this report's fields untouched.
    if (!state.GetField("FileType", &fileType) || fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReport::Load: Cannot load the report file (Invalid File Type) - %s",
                   fileName);
        return 0;
    }
    // The fields are filled before the log is read, so a failure in the log returns 0 with the new
    // fields already in place.
    if (!DeserializeReportState(&state) || !m_ProcessLog.Deserialize(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReport::Load: Cannot load the report file - %s", fileName);
        return 0;
    }
    return 1;
}

// A caller may pass no error pointer; a local one then stands in because ReadFile writes through
// it. A null file name becomes empty text for the messages.
int TRV_DelReport::Load(const char* fileName, int /*flag*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    uint32_t ignored = 0;
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_DelReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            return ReadFile(store, fileName ? fileName : "", readError);
        },
        error ? error : &ignored);
    if (!result)
        return 0;
    // The rows are derived data, so they are rebuilt from the loaded fields before the report is
    // marked loaded.
    UpdateResults();
    SetLoaded(1);
    return 1;
}

// The reporter lives on the stack and works on this very report, so the call blocks in WaitDone
// until it has ended. The mode and error arguments are ignored; failure shows in the return value.
int TRV_DelReport::Export(const char* fileName, uint32_t format, uint32_t /*mode*/, uint32_t* /*error*/)
{
    TRV_DelReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetCompress(0);
    reporter.SetManageReports(0);
    if (!reporter.StartExport(this, format, 5, fileName))
        return 0;
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}
