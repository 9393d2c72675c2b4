/*
 * Writes what is known of a task to log files. SaveTasksLog copies the directory, mode and file
 * limit from the user configuration, chooses a file name, and passes the task to the text or the
 * PDF writer; both take their rows from BuildRecord. After a successful write it calls
 * PruneTasksLogs, unless the process is read-only. SaveProcessLog is a separate path that saves
 * the engine's own process log. The configuration's lock is held only while values are read, and
 * since it is a plain mutex taken again in the helpers, no caller may hold it.
 */
#include "tasks/TRV_TaskLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <regex>

#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "process/TRV_MemoryStatus.h"
#include "process/TRV_MemoryUsage.h"
#include "tasks/TRV_Task.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kAddMemoryOption = "Add Memory Usage to Tasks Logs";
constexpr const char* kPdfKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";

struct Stamp {
    tagTRV_DATE Date{};
    tagTRV_TIME Time{};
};

Stamp Now()
{
    Stamp stamp;
    TRV_GetCurrentDate(&stamp.Date);
    TRV_GetCurrentTime(&stamp.Time);
    return stamp;
}

// The attribute lets the compiler check the arguments against the format string. It stands on a
// separate declaration because GCC does not accept it in this place on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text that does not fit in TRV_MAX_PATH bytes, terminator included, is cut.
std::string Format(const char* format, ...)
{
    char buffer[TRV_MAX_PATH];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

std::string Normalized(const std::string& path)
{
    char buffer[TRV_MAX_PATH];
    if (!TRV_NormalizePath(path.c_str(), buffer, sizeof(buffer), 1))
        return path;
    return buffer;
}

std::string Line(const std::string& label, const std::string& value)
{
    // The label and its colon are padded to 17 characters, so values line up: "Task Type:" has 10
    // and gets 7 spaces, then one more before the value. A longer label pushes its value to the
    // right.
    return Format("%-17s %s\n", (label + ":").c_str(), value.c_str());
}

// The names of every task type description as a file-name part, joined as
// a regular expression alternative.
const std::string& DescriptionAlternatives()
{
    // Built once, on first use; C++ makes this initialisation safe between threads. Titles go in
    // unescaped, so a character with a meaning in regular expressions keeps that meaning here.
    static const std::string alternatives = [] {
        std::string joined;
        for (const TRV_OperationKind& kind : TRV_OperationKinds())
            joined += (joined.empty() ? "" : "|") + TRV_TaskLog::DescriptionName(kind.TaskTitle);
        // The description of a number that is no type.
        joined += "|" + TRV_TaskLog::DescriptionName(TRV_Task::GetTaskTypeDescription(TRV_NO_ID));
        return joined;
    }();
    return alternatives;
}

} // namespace

// Either pointer may be null. Without a user configuration both save methods return 0; without a
// configuration the product type falls back to 0 and the URL to empty text.
TRV_TaskLog::TRV_TaskLog(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : m_Config(config), m_UserConfig(userConfig)
{
}

// "Duplicate Files" becomes "duplicate_files". SaveTasksLog names files with this and
// IsTaskLogName recognises them with it, so both follow a change made here. Only ASCII capitals
// are lowered, and null gives an empty name.
std::string TRV_TaskLog::DescriptionName(const char* description)
{
    std::string name = description ? description : "";
    for (char& c : name) {
        if (c == ' ' || c == '\t')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// For the stem "a" and ".txt" this tries "a.txt", then "a_2.txt", "a_3.txt" and so on up to the
// suffix 99999. The number goes before the extension, where the pattern in IsTaskLogName expects
// it.
std::string TRV_TaskLog::UniquePath(const std::string& stem, const char* extension)
{
    std::string path = stem + extension;
    for (uint32_t n = 2; TRV_IsFileExists(path.c_str()) && n < 100000; ++n)
        path = stem + "_" + std::to_string(n) + extension;
    return path;
}

// The extension comes without its dot. The daily name, with eight digits and no time, counts only
// for "txt"; the name of a file per task has eight digits, six digits and perhaps a UniquePath
// suffix. The whole name has to match, so a further ending such as ".bak" gives 0.
int TRV_TaskLog::IsTaskLogName(const char* name, const char* extension)
{
    if (!name || !extension)
        return 0;
    const std::string ext = extension;
    if (ext == "txt" && std::regex_match(name, std::regex("harbrook_tasks_log_[0-9]{8}\\.txt")))
        return 1;
    const std::regex perTask("harbrook_(" + DescriptionAlternatives() + ")_[0-9]{8}_[0-9]{6}(_[0-9]+)?\\." + ext);
    return std::regex_match(name, perTask) ? 1 : 0;
}

// The last member of a row is 1 for the rows made here and 0 for those taken from the engine's
// results; the PDF writer uses it to choose an error message.
std::vector<TRV_TaskLog::Row> TRV_TaskLog::BuildRecord(TRV_Task* task) const
{
    std::vector<Row> rows;
    rows.push_back({"Task Type", task->GetTaskTypeDescription(), 1});
    rows.push_back({"Task Status", task->GetShortRepStatusString(), 1});
    const uint32_t groupId = task->GetCommandGroupId();
    if (groupId != TRV_NO_ID && m_UserConfig) {
        // The lock has to last until the name is copied into the row, because group points into
        // the shared command list. A group no longer in the list simply gets no row.
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        TRV_CommandInfo* group = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(groupId, &group) && group)
            rows.push_back({"Command Group", group->GetName(), 1});
    }
    rows.push_back({"Command Name", task->GetCommandName(), 1});
    TRV_HbkProcessManager* engine = task->GetProcessManager();
    // No engine or no results means no result rows, which is not an error. A field without a name
    // or value still gets its row, with empty text.
    if (TRV_ConfigObj* results = engine ? engine->GetResults() : nullptr) {
        for (uint32_t index = 0; index < results->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (results->GetFieldByIndex(index, &field) && field)
                rows.push_back({field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "", 0});
        }
    }
    int addMemory = 0;
    if (m_UserConfig) {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        addMemory = m_UserConfig->GetAdvancedOption(kAddMemoryOption);
    }
    if (addMemory) {
        uint64_t resident = 0;
        uint64_t virtualSize = 0;
        tagTRV_MEMORY_STATUS memory{};
        // Both readings must succeed; otherwise the two memory rows are left out together and the
        // record goes on without them.
        if (TRV_GetMemoryUsage(&resident, &virtualSize) && TRV_GetMemoryStatus(&memory)) {
            char used[64];
            char free[64];
            TRV_FormatSize(resident, used, sizeof(used));
            TRV_FormatSize(memory.AvailPhys, free, sizeof(free));
            rows.push_back({"Memory Usage", used, 1});
            rows.push_back({"Free Memory", free, 1});
        }
    }
    return rows;
}

int TRV_TaskLog::SaveProcessLog(TRV_Task* task)
{
    TRV_HbkProcessManager* engine = task ? task->GetProcessManager() : nullptr;
    TRV_ProcessLog* log = engine ? engine->GetProcessLog() : nullptr;
    if (!log || !m_UserConfig)
        return 0;
    char directory[TRV_MAX_PATH] = {};
    std::string configured;
    {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        configured = m_UserConfig->GetProcessLogsDirectory() ? m_UserConfig->GetProcessLogsDirectory() : "";
    }
    // The configured directory is used only if it exists. Otherwise the user's directory is tried,
    // then the system disk, and 0 is returned when neither can be had.
    if (!configured.empty() && TRV_IsDirExists(configured.c_str()))
        TRV_StrnCpy(directory, configured.c_str(), sizeof(directory));
    else if (!TRV_GetUserDir(directory, sizeof(directory)) && !TRV_GetSystemDisk(directory, sizeof(directory)))
        return 0;
    const Stamp now = Now();
    char stem[TRV_MAX_PATH];
    // The date runs day, month, year here, while the tasks logs below put the year first. Each
    // part is padded to two digits, so 09:05:07 ends the name with 090507.
    const std::string name = Format("harbrook_%s_errors_%.2d%.2d%.2d_%.2d%.2d%.2d", task->GetTaskTypeName(),
                                    now.Date.Day, now.Date.Month, now.Date.Year, now.Time.Hour, now.Time.Minute,
                                    now.Time.Second);
    if (!TRV_PathJoin(directory, name.c_str(), stem, sizeof(stem)))
        return 0;
    // The final path is settled before the scope below is opened, since the scope has to name the
    // very file that is written.
    const std::string path = UniquePath(Normalized(stem), ".txt");
    // The log file itself is the server's, not the directory it is in (a
    // user's home by default).
    TRV_OwnStateScope own({path});
    return log->SaveTextReport(path.c_str());
}

// The result covers the pruning too: a log that was written still gives 0 when the directory
// cannot be listed or sorted afterwards. In read-only mode a written log gives 1.
int TRV_TaskLog::SaveTasksLog(TRV_Task* task)
{
    if (!task || !m_UserConfig)
        return 0;
    std::string configured;
    uint32_t mode = 0;
    uint32_t keep = 0;
    {
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        configured = m_UserConfig->GetTasksLogsDirectory() ? m_UserConfig->GetTasksLogsDirectory() : "";
        mode = m_UserConfig->GetTasksLogsMode();
        keep = m_UserConfig->GetMaxReportFiles();
    }
    const char* directory = configured.c_str();
    if (!*directory || !TRV_IsDirExists(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLog: invalid tasks logs directory - %s", directory);
        return 0;
    }
    const Stamp now = Now();
    std::string name;
    const char* extension = "txt";
    // The daily name holds no time and no task type, so each task of one day arrives at the same
    // file and adds its record there.
    if (mode == TRV_TASKS_LOG_DAILY) {
        name = Format("harbrook_tasks_log_%.4d%.2d%.2d", now.Date.Year, now.Date.Month, now.Date.Day);
    } else if (mode == TRV_TASKS_LOG_TEXT || mode == TRV_TASKS_LOG_PDF) {
        name = Format("harbrook_%s_%.4d%.2d%.2d_%.2d%.2d%.2d", DescriptionName(task->GetTaskTypeDescription()).c_str(),
                      now.Date.Year, now.Date.Month, now.Date.Day, now.Time.Hour, now.Time.Minute, now.Time.Second);
        if (mode == TRV_TASKS_LOG_PDF)
            extension = "pdf";
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLog: invalid tasks logs mode - %lu",
                   static_cast<unsigned long>(mode));
        return 0;
    }
    char stem[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, name.c_str(), stem, sizeof(stem)))
        return 0;
    const std::string dotExtension = std::string(".") + extension;
    // The daily file is shared by the day's tasks; a file per task never
    // replaces another.
    const std::string path = mode == TRV_TASKS_LOG_DAILY ? Normalized(std::string(stem) + dotExtension)
                                                         : UniquePath(Normalized(stem), dotExtension.c_str());
    int written = 0;
    {
        // The log file itself is the server's, not the directory it is in.
        TRV_OwnStateScope own({path});
        written = mode == TRV_TASKS_LOG_PDF ? SaveTasksLogPdf(task, path.c_str())
                                            : SaveTasksLogText(task, path.c_str(), mode);
    }
    if (!written)
        return 0;
    // The old logs are pruned once the server is out of read-only mode.
    return TRV_ProcessIsReadOnly() ? 1 : PruneTasksLogs(directory, extension, keep);
}

int TRV_TaskLog::PruneTasksLogs(const char* directory, const char* extension, uint32_t keep)
{
    TRV_FileList files;
    const std::string mask = std::string("harbrook_*.") + extension;
    if (!files.Update(directory, mask.c_str()))
        return 0;
    files.RemoveFilesIf([&](const char* name) { return IsTaskLogName(name, extension); });
    if (files.Count() <= keep)
        return 1;
    // Sorting newest first puts the files to keep at the head, and taking them off the list leaves
    // the older ones for DeleteFiles. With keep = 10 and 13 listed files, ten leave the list and
    // the three with the oldest change times are deleted.
    if (!files.Sort(TRV_FILE_SORT_MODIFIED, TRV_FILE_SORT_DESCENDING))
        return 0;
    files.RemoveFilesFromHead(keep);
    files.DeleteFiles();
    return 1;
}

int TRV_TaskLog::SaveTasksLogText(TRV_Task* task, const char* path, uint32_t mode)
{
    std::string record;
    if (mode == TRV_TASKS_LOG_TEXT)
        record += Format("%s - Task Report\n\n", task->GetTaskTypeDescription());
    for (const Row& row : BuildRecord(task))
        record += Line(row.Label, row.Value);
    // The blank line separates this record from the next one in a daily file.
    record += "\n";

    uint32_t error = 0;
    // Only a daily file that already exists is extended in place. The first record of a day and
    // each file per task take the path further down, which writes the GENERATOR header; that
    // header therefore stands once, at the top.
    if (mode == TRV_TASKS_LOG_DAILY && TRV_IsFileExists(path)) {
        TRV_File file;
        if (!file.Open(path, TRV_FILE_OPEN_WRITE, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot open tasks log file - %s", path);
            return 0;
        }
        uint64_t size = 0;
        if (!file.GetFileSize(&size, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot get tasks log file size from - %s",
                       path);
            return 0;
        }
        // Moving to the current size makes the write an append, so the day's earlier records are
        // kept.
        if (!file.Seek(size, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot set tasks log file position in - %s",
                       path);
            return 0;
        }
        uint32_t count = 0;
        // A write that succeeds but stores fewer bytes than asked counts as a failure.
        if (!file.Write(record.data(), static_cast<uint32_t>(record.size()), &count, &error) ||
            count != record.size()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot write tasks log file - %s", path);
            return 0;
        }
        return 1;
    }
    const char* product = TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0);
    const std::string header = Format("GENERATOR: %s v%s - %s\n\n", product ? product : "", TRV_HBK_PRODUCT_VERSION,
                                      m_Config && m_Config->GetProductUrl() ? m_Config->GetProductUrl() : "");
    // Commit is reached only after the header and the record have both been written.
    TRV_AtomicFile file;
    if (!file.Create(path, &error, TRV_AtomicFile::ModeOf(path, TRV_FILE_CREATE_MODE))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot open tasks log file - %s", path);
        return 0;
    }
    if (!file.Write(header, &error))
        return 0;
    if (!file.Write(record, &error) || !file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogText: cannot write tasks log file - %s", path);
        return 0;
    }
    return 1;
}

int TRV_TaskLog::SaveTasksLogPdf(TRV_Task* task, const char* path)
{
    const std::string heading = Format("%s - Task Report", task->GetTaskTypeDescription());
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const char* url = m_Config && m_Config->GetProductUrl() ? m_Config->GetProductUrl() : "";
    const std::string productText =
        Format("%s v%s", m_Config && m_Config->GetProductName() ? m_Config->GetProductName() : "",
               TRV_HBK_PRODUCT_VERSION);
    const char* display = TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0);
    const std::string creator = Format("%s v%s", display ? display : "", TRV_HBK_PRODUCT_VERSION);

    TRV_PdfDocument document;
    document.SetHeaderLeft(heading.c_str());
    document.SetHeaderRight(date);
    document.SetFooterLeft(productText.c_str());
    document.SetFooterRight(url);
    std::string font;
    std::string captionFont;
    {
        // The fonts are copied into strings under the lock, because Init uses them after it is
        // released. The user configuration must not be null here; SaveTasksLog has checked it.
        std::lock_guard<std::mutex> lock(m_UserConfig->GetLock());
        font = m_UserConfig->GetDefaultFont() ? m_UserConfig->GetDefaultFont() : "";
        captionFont = m_UserConfig->GetCaptionFont() ? m_UserConfig->GetCaptionFont() : "";
    }
    if (!document.Init(0, heading.c_str(), creator.c_str(), kPdfKeywords, font.c_str(), captionFont.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot init PDF document.");
        return 0;
    }
    if (!document.AddPage()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot add PDF document page.");
        return 0;
    }
    TRV_PdfTable table(&document, heading.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    if (!table.OpenHeader(18) || !table.AddColumn(140, "Property") || !table.AddColumn(0, "Value")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot open PDF table header.");
        return 0;
    }
    if (!table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot close PDF table header.");
        return 0;
    }
    int first = 1;
    for (const Row& row : BuildRecord(task)) {
        if (!table.OpenRow()) {
            // This only chooses the wording. The first row, "Task Type", reports "cannot add table
            // row", the other rows made by BuildRecord report "cannot add table data", and rows
            // from the engine's results name the step that failed.
            TRV_REPORT(TRV_LEVEL_ERROR, row.Fixed ? (first ? "TRV_TaskManager::SaveTasksLogPdf: cannot add table row"
                                                           : "TRV_TaskManager::SaveTasksLogPdf: cannot add table data")
                                                  : "TRV_TaskManager::SaveTasksLogPdf: Cannot open PDF table row.");
            return 0;
        }
        // Each row gets exactly two cells, matching the Property and Value columns declared in the
        // header.
        if (!table.AddDataText(row.Label.c_str()) || !table.AddDataText(row.Value.c_str()) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, row.Fixed ? (first ? "TRV_TaskManager::SaveTasksLogPdf: cannot add table row"
                                                           : "TRV_TaskManager::SaveTasksLogPdf: cannot add table data")
                                                  : "TRV_TaskManager::SaveTasksLogPdf: Cannot close PDF table row.");
            return 0;
        }
        first = 0;
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot close PDF table.");
        return 0;
    }
    uint32_t error = 0;
    // The path is used here for the first time, so a failure in any earlier step leaves no file
    // behind.
    if (!document.Save(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskManager::SaveTasksLogPdf: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}
