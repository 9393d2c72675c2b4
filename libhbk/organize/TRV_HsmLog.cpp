/*
 * Gathers one formatted line per action in memory and appends the lines in blocks to a log file
 * named after the command and the time of Init. Init fixes the path and format and opens the log
 * for AddAction, which queues lines and writes them out once too many wait. Flush writes the rest
 * and, if asked, cleans up by the history count. One mutex guards the queue; SaveLogFile and
 * ClearAll do not take it themselves and rely on their callers holding it.
 */
#include "organize/TRV_HsmLog.h"

#include <cinttypes>
#include <new>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "options/TRV_LogOptions.h"
#include "settings/TRV_HsmOperation.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kFormatText = 1;
constexpr uint32_t kFormatCsv = 2;
// Date format of the log lines.
constexpr uint32_t kDateFormat = 1027;
// Capacity of one line's description of the action.
constexpr uint32_t kDescrLength = 260;

// Digits of the stamp of each mode, in groups separated by "_".
const std::vector<std::vector<size_t>> kStampShapes = {{8, 6}, {8, 2}, {8}, {6}};

// Checks the shape only, not whether the digits form a real date: mode 1 accepts "12345678_12" as
// well as "99999999_99". A mode beyond the table matches only an empty text, just as BuildStamp
// gives an empty stamp for it.
bool IsStampShape(const std::string& text, uint32_t mode)
{
    if (mode >= kStampShapes.size())
        return text.empty();
    size_t at = 0;
    const auto& groups = kStampShapes[mode];
    for (size_t g = 0; g < groups.size(); ++g) {
        // The underscore stands between groups, so it is expected before each group but the first.
        if (g > 0) {
            if (at >= text.size() || text[at] != '_')
                return false;
            ++at;
        }
        for (size_t i = 0; i < groups[g]; ++i, ++at)
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return false;
    }
    // Leftover characters are refused: in mode 2, "12345678_12" matches 8 of its 11 characters and
    // fails.
    return at == text.size();
}

std::string DateText()
{
    tagTRV_DATE date{};
    TRV_GetCurrentDate(&date);
    char text[64] = {};
    TRV_HbkFormatDateString(&date, kDateFormat, text, sizeof(text));
    return text;
}

std::string TimeText()
{
    tagTRV_TIME time{};
    TRV_GetCurrentTime(&time);
    char text[64] = {};
    TRV_HbkBuildTimeString(&time, text, sizeof(text));
    return text;
}

}  // namespace

TRV_HsmLog::TRV_HsmLog() = default;

TRV_HsmLog::~TRV_HsmLog() = default;

// The mode decides which runs share a file: those of the same second, hour, day or month for 0 to
// 3, and all runs for other values, since SaveLogFile appends to an existing file. The digit
// groups must agree with kStampShapes.
std::string TRV_HsmLog::BuildStamp(uint32_t mode)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    switch (mode) {
    case 0:
        return TRV_FormatString("%.4d%.2d%.2d_%.2d%.2d%.2d", date.Year, date.Month, date.Day, time.Hour, time.Minute,
                                time.Second);
    case 1:
        return TRV_FormatString("%.4d%.2d%.2d_%.2d", date.Year, date.Month, date.Day, time.Hour);
    case 2:
        return TRV_FormatString("%.4d%.2d%.2d", date.Year, date.Month, date.Day);
    case 3:
        return TRV_FormatString("%.4d%.2d", date.Year, date.Month);
    default:
        return std::string();
    }
}

int TRV_HsmLog::IsOwnLogName(const char* name, const std::string& prefix, uint32_t mode, const char* extension)
{
    const std::string text = name ? name : "";
    const std::string suffix = std::string(".") + (extension ? extension : "");
    // The length test comes first: it keeps prefix and suffix from overlapping and the
    // subtractions below from wrapping.
    if (text.size() < prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    // What lies between prefix and suffix must be a stamp and nothing else. For a command "copy",
    // a log of "copy_old" begins with the same prefix, but its middle part starts with "old_" and
    // is refused.
    return IsStampShape(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()), mode) ? 1 : 0;
}

// Turns a command name into a part of a file name: "My Photos" becomes "my_photos" before the file
// name normalization. A null name counts as empty.
std::string TRV_HsmLog::CommandPart(const char* commandName)
{
    char lower[TRV_MAX_NAME] = {};
    TRV_StrCopyToLower(commandName ? commandName : "", lower, sizeof(lower));
    for (char* p = lower; *p; ++p)
        if (*p == ' ')
            *p = '_';
    char safe[TRV_MAX_NAME] = {};
    TRV_NormalizeFileName(lower, safe, sizeof(safe));
    return safe;
}

int TRV_HsmLog::ManageLogFiles(const char* directory, const std::string& prefix, uint32_t mode,
                               const char* extension, uint32_t history)
{
    TRV_FileList list;
    if (!list.Update(directory, "harbrook_organize_*"))
        return 0;
    list.RemoveFilesIf([&](const char* name) { return IsOwnLogName(name, prefix, mode, extension); });
    // At or below the history count there is nothing to delete.
    if (list.Count() <= history)
        return 1;
    if (!list.Sort(TRV_FILE_SORT_MODIFIED, TRV_FILE_SORT_DESCENDING))
        return 0;
    // Sorted newest first, the entries to keep stand at the head and leave the list here; what
    // remains is deleted. A list of 8 with a history of 5 loses its 3 oldest files.
    list.RemoveFilesFromHead(history);
    list.DeleteFiles();
    return 1;
}

// Returns an empty string for an unknown format, which AddAction reports as an error. Null texts
// become empty fields.
std::string TRV_HsmLog::BuildActionString(uint32_t format, uint32_t actionId, const char* commandName,
                                          uint32_t actionType, const char* actionValue, const char* fileName,
                                          uint64_t size, double seconds, double speed, const char* state)
{
    char sizeText[64] = {};
    TRV_FormatSize(size, sizeText, sizeof(sizeText));
    const std::string timeText = TRV_FormatString("%.2f Sec", seconds);
    const std::string speedText = TRV_FormatString("%.2f MB/Sec", speed);
    char descr[kDescrLength] = {};
    TRV_BuildHsmActionDescr(actionType, actionValue ? actionValue : "", descr, sizeof(descr));
    // The time is that of building the line, not of writing it to the file, which can come much
    // later.
    const std::string date = DateText();
    const std::string time = TimeText();
    // Widths are minimums: a longer value shifts the columns after it and is not cut. The id is
    // filled with zeros, 42 giving 00000042, and the file name, with no width, comes last.
    if (format == kFormatText)
        return TRV_FormatString("%.8" PRIu32 " %s %s %-20s %-8s %-12s %-12s %-14s %-40s %s", actionId, date.c_str(),
                                time.c_str(), commandName ? commandName : "", state ? state : "", sizeText,
                                timeText.c_str(), speedText.c_str(), descr, fileName ? fileName : "");
    if (format == kFormatCsv) {
        std::string line = TRV_FormatString("%" PRIu32 ",%s,%s", actionId, date.c_str(), time.c_str());
        // These seven texts go through the CSV helper because names and paths can hold separators.
        // With id, date and time each line has 10 columns, also when a text is null.
        for (const char* field : {commandName, state, static_cast<const char*>(sizeText), timeText.c_str(),
                                  speedText.c_str(), static_cast<const char*>(descr), fileName}) {
            line.push_back(',');
            TRV_CsvAppend(line, field ? field : "");
        }
        return line;
    }
    return std::string();
}

int TRV_HsmLog::Init(TRV_HbkConfigUser* /*userConfig*/, const TRV_HsmOperation* operation)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ClearAll();
    // Cleared before any check, so after a failed Init the log takes no lines, even if an earlier
    // run had it open.
    m_Ready = 0;
    m_LogDirectory.clear();
    m_LogFilePath.clear();
    m_Prefix.clear();
    if (!operation)
        return 0;
    char directory[TRV_MAX_PATH] = {};
    TRV_NormalizePath(operation->GetProcessLogDirectory(), directory, sizeof(directory), 0);
    if (!directory[0] || !TRV_IsDirExists(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The specified process log directory does not exist - %s", directory);
        return 0;
    }
    const TRV_LogOptions* options = operation->GetProcessLogOptions();
    m_Format = options->GetFormat();
    m_History = options->GetHistory();
    m_Mode = options->GetMode();
    m_LogDirectory = directory;
    m_Extension = options->GetFileExtension();
    m_Prefix = "harbrook_organize_log_" + CommandPart(operation->GetCommandName()) + "_";
    // The stamp is taken once, so a run that passes midnight stays in the file it began with. The
    // test for "/" avoids a double slash in the root directory.
    m_LogFilePath = m_LogDirectory + (m_LogDirectory == "/" ? "" : "/") + m_Prefix + BuildStamp(m_Mode) + "." +
                    m_Extension;
    // An unknown format still returns 1, so the run goes ahead without an action log: AddAction
    // then returns 0 and Flush has nothing to do.
    if (m_Format != kFormatText && m_Format != kFormatCsv) {
        // Said once here rather than for every action: no line is written.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::AddAction: invalid log format - %lu",
                   static_cast<unsigned long>(m_Format));
        return 1;
    }
    // Set last, when path, prefix and format are complete.
    m_Ready = 1;
    return 1;
}

int TRV_HsmLog::AddAction(uint32_t actionId, const char* commandName, uint32_t actionType, const char* actionValue,
                          const char* fileName, uint64_t size, double seconds, double speed, const char* state)
{
    if (!m_Ready)
        return 0;
    // Formatting happens before the lock is taken, so workers hold each other up only while the
    // line is queued or saved.
    const std::string line =
        BuildActionString(m_Format, actionId, commandName, actionType, actionValue, fileName, size, seconds, speed, state);
    if (line.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::AddAction: BuildActionString(%lu) internal error",
                   static_cast<unsigned long>(m_Format));
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // Tested again under the lock, because Init may have closed the log since the first test.
    if (!m_Ready)
        return 0;
    try {
        m_Lines.push_back(line);
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::AddAction: Cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(line.size() + 1));
        return 0;
    }
    // The extra byte is for the newline that SaveLogFile adds, so the sum is the exact size of the
    // block.
    m_WaitingBytes += line.size() + 1;
    // Saving starts with the first line above the limit. If it fails, 0 is returned but the line
    // stays queued for the next attempt.
    if (m_Lines.size() > TRV_HSM_LOG_MAX_WAITING && !SaveLogFile())
        return 0;
    return 1;
}

uint32_t TRV_HsmLog::GetWaitingCount()
{
    // The vector may be growing in another thread, so even its size is read under the lock.
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<uint32_t>(m_Lines.size());
}

// The caller must hold m_Lock; taking it here again would lock a non-recursive mutex twice. An
// empty queue counts as success and creates no file.
int TRV_HsmLog::SaveLogFile()
{
    if (m_Lines.empty())
        return 1;
    TRV_File file;
    uint32_t error = 0;
    const char* path = m_LogFilePath.c_str();
    // An existing file is opened rather than created anew, so lines from earlier writes or runs
    // with the same stamp are kept.
    const uint32_t flags = TRV_IsFileExists(path) ? TRV_FILE_OPEN_WRITE : TRV_FILE_CREATE_WRITE;
    if (!file.Open(path, flags, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::SaveLogFile: Cannot create sync log file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::SaveLogFile: Cannot get log file size (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    // Writing has to start at the end of the file, or the block would overwrite its first lines.
    if (!file.Seek(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::SaveLogFile: Cannot seek sync log file - %s", path);
        return 0;
    }
    std::string block;
    try {
        // Lines of 100 and 120 characters need 222 bytes with their newlines; reserving that first
        // avoids growing the block while it is filled.
        block.reserve(m_WaitingBytes);
        for (const std::string& line : m_Lines) {
            block += line;
            block += '\n';
        }
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::SaveLogFile: Cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(m_WaitingBytes + 1));
        return 0;
    }
    uint32_t count = 0;
    if (!file.Write(block.data(), static_cast<uint32_t>(block.size()), &count, &error) || !file.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLog::SaveLogFile: Cannot write sync log file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    ++m_WriteCount;
    // The queue is emptied only after write and close succeeded; every earlier return leaves the
    // lines waiting.
    ClearAll();
    return 1;
}

int TRV_HsmLog::Flush(int rotate)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A log that was never opened, or has an unknown format, is no error here.
    if (!m_Ready)
        return 1;
    // When the lines cannot be saved, the cleanup is skipped as well.
    if (!SaveLogFile())
        return 0;
    // The cleanup's result is not passed on: the lines are already saved, so Flush still returns
    // 1.
    if (rotate)
        ManageLogFiles(m_LogDirectory.c_str(), m_Prefix, m_Mode, m_Extension.c_str(), m_History);
    return 1;
}

// Lines and byte count must change together, as the count sizes the next block.
void TRV_HsmLog::ClearAll()
{
    m_Lines.clear();
    m_WaitingBytes = 0;
}
