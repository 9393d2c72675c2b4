#include "engine/TRV_RunLog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "options/TRV_LogOptions.h"
#include "text/TRV_Time.h"

namespace {

// A date part of one of the log modes: digits in the shapes
// "YYYYMMDD_HHMMSS", "YYYYMMDD_HH", "YYYYMMDD", "YYYYMM", or nothing.
bool IsDatePart(const std::string& text)
{
    static const char* const kShapes[] = {"99999999_999999", "99999999_99", "99999999", "999999", ""};
    for (const char* shape : kShapes) {
        if (text.size() != strlen(shape))
            continue;
        bool match = true;
        for (size_t i = 0; i < text.size() && match; ++i)
            match = shape[i] == '9' ? (text[i] >= '0' && text[i] <= '9') : text[i] == shape[i];
        if (match)
            return true;
    }
    return false;
}

}  // namespace

TRV_RunLog::TRV_RunLog(const char* className, uint32_t flushLines) : m_ClassName(className), m_FlushLines(flushLines)
{
    SetObjectValid(1);
}

TRV_RunLog::~TRV_RunLog()
{
    ClearAll();
}

std::string TRV_RunLog::DatePart(uint32_t mode)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char text[64] = "";
    switch (mode) {
    case 0:
        snprintf(text, sizeof(text), "%.4d%.2d%.2d_%.2d%.2d%.2d", static_cast<int>(date.Year),
                 static_cast<int>(date.Month), static_cast<int>(date.Day), static_cast<int>(time.Hour),
                 static_cast<int>(time.Minute), static_cast<int>(time.Second));
        break;
    case 1:
        snprintf(text, sizeof(text), "%.4d%.2d%.2d_%.2d", static_cast<int>(date.Year), static_cast<int>(date.Month),
                 static_cast<int>(date.Day), static_cast<int>(time.Hour));
        break;
    case 2:
        snprintf(text, sizeof(text), "%.4d%.2d%.2d", static_cast<int>(date.Year), static_cast<int>(date.Month),
                 static_cast<int>(date.Day));
        break;
    case 3:
        snprintf(text, sizeof(text), "%.4d%.2d", static_cast<int>(date.Year), static_cast<int>(date.Month));
        break;
    default:
        break;
    }
    return text;
}

const char* TRV_RunLog::Extension(uint32_t format)
{
    TRV_LogOptions options;
    options.SetFormat(format);
    return options.GetFileExtension();
}

std::string TRV_RunLog::NamePart(const char* commandName)
{
    std::string part;
    for (const char* p = commandName ? commandName : ""; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == ' ')
            c = '_';
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            part += c;
    }
    return part;
}

std::string TRV_RunLog::DateText(const char* separator)
{
    char text[32] = "";
    TRV_GetDateStringEx(separator, text, sizeof(text));
    return text;
}

std::string TRV_RunLog::TimeText()
{
    tagTRV_TIME time{};
    TRV_GetCurrentTime(&time);
    char text[32];
    snprintf(text, sizeof(text), "%.2d:%.2d:%.2d", static_cast<int>(time.Hour), static_cast<int>(time.Minute),
             static_cast<int>(time.Second));
    return text;
}

std::string TRV_RunLog::CheckDirectory(const char* directory, const char* missingFormat)
{
    char normal[TRV_MAX_PATH] = "";
    if (!directory || !*directory || !TRV_NormalizePath(directory, normal, sizeof(normal), 1) ||
        !TRV_IsDirExists(normal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, missingFormat, directory ? directory : "");
        return std::string();
    }
    // Links in the configured directory are resolved once, so that the
    // log files lie inside the directory they name.
    char canonical[TRV_MAX_PATH] = "";
    uint32_t error = 0;
    if (TRV_GetCanonicalPath(normal, canonical, sizeof(canonical), &error))
        return canonical;
    return normal;
}

int TRV_RunLog::Prepare(const char* directory, const TRV_LogOptions* options, const std::string& series,
                        const char* missingFormat)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Prepared = 0;
    m_Lines.clear();
    m_PendingBytes = 0;
    m_LogDirectory = CheckDirectory(directory, missingFormat);
    if (m_LogDirectory.empty() || !options)
        return 0;
    m_Format = options->GetFormat();
    m_History = options->GetHistory();
    if (m_Format != TRV_RUN_LOG_TEXT && m_Format != TRV_RUN_LOG_CSV) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Init: invalid log format - %" PRIu32, m_ClassName.c_str(), m_Format);
        return 0;
    }
    m_Series = series;
    m_Mode = options->GetMode();
    if (!BuildLogFile(DatePart(m_Mode)))
        return 0;
    m_Prepared = 1;
    return 1;
}

int TRV_RunLog::BuildLogFile(const std::string& datePart)
{
    char path[TRV_MAX_PATH];
    const std::string name = m_Series + "_" + datePart + "." + Extension(m_Format);
    if (!TRV_PathJoin(m_LogDirectory.c_str(), name.c_str(), path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Init: log file path too long - %s", m_ClassName.c_str(), name.c_str());
        return 0;
    }
    m_LogFile = path;
    return 1;
}

int TRV_RunLog::AddLine(std::string line)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Prepared)
        return 0;
    m_PendingBytes += line.size() + 1;
    m_Lines.push_back(std::move(line));
    if (m_Lines.size() > m_FlushLines && !SaveLogFile())
        return 0;
    return 1;
}

int TRV_RunLog::Flush(int manage)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!SaveLogFile())
        return 0;
    if (manage && m_Prepared)
        ManageLogFiles();
    return 1;
}

int TRV_RunLog::SaveLogFile()
{
    if (m_Lines.empty())
        return 1;
    std::string block;
    try {
        block.reserve(m_PendingBytes);
    } catch (...) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveLogFile: Cannot alloc %" PRIu64 " bytes of memory", m_ClassName.c_str(),
                   m_PendingBytes);
        return 0;
    }
    for (const std::string& line : m_Lines) {
        block += line;
        block += '\n';
    }
    // A log of an hour, a day or a month follows the clock: a run that goes
    // on past the end of its period writes on into the next period's file.
    if (m_Mode != TRV_LOG_MODE_PER_RUN && !BuildLogFile(DatePart(m_Mode)))
        return 0;
    uint32_t error = 0;
    if (!TRV_AppendToFile(m_LogFile.c_str(), block.data(), block.size(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveLogFile: Cannot write log file (ERR:%" PRIu32 ") - %s",
                   m_ClassName.c_str(), error, m_LogFile.c_str());
        return 0;
    }
    m_Lines.clear();
    m_PendingBytes = 0;
    return 1;
}

int TRV_RunLog::ManageLogFiles()
{
    return ManageLogFiles(m_LogDirectory, m_Series, Extension(m_Format), m_History);
}

int TRV_RunLog::ManageLogFiles(const std::string& directory, const std::string& series, const char* extension,
                               uint32_t history)
{
    std::vector<std::string> names;
    if (!TRV_GetDirFileNames(directory.c_str(), &names))
        return 0;
    const std::string head = series + "_";
    const std::string tail = std::string(".") + extension;
    struct LogFile {
        std::string Path;
        uint64_t Modified;
        std::string Name;
    };
    std::vector<LogFile> files;
    for (const std::string& name : names) {
        if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        if (!IsDatePart(name.substr(head.size(), name.size() - head.size() - tail.size())))
            continue;
        char path[TRV_MAX_PATH];
        if (!TRV_PathJoin(directory.c_str(), name.c_str(), path, sizeof(path)))
            continue;
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_GetFileInfo(path, 0, &info, &error))
            continue;
        files.push_back({path, info.FileDate.ModificationDate, name});
    }
    if (files.size() <= history)
        return 1;
    // Newest first: by modification time, then by name (the date part).
    std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) {
        return a.Modified != b.Modified ? a.Modified > b.Modified : a.Name > b.Name;
    });
    for (size_t i = history; i < files.size(); ++i)
        TRV_DeleteFile(files[i].Path.c_str(), nullptr);
    return 1;
}

int TRV_RunLog::ClearAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lines.clear();
    m_PendingBytes = 0;
    return 1;
}
