// Test helpers for rule kinds: a fresh result record, evaluation, the rule
// XML line of a rule, parsing rule XML into an element, configuration-object
// round trips and file tasks loaded from real files.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

// A result as a rule list hands it to a child: no match, status 10, empty texts.
inline tagTRV_SEARCH_RESULT NewResult()
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = 10;
    return result;
}

// Evaluates the rule on the task with both text flags; gives DoProcess's result.
inline int Evaluate(const TRV_SearchRule& rule, TRV_FileTask* task, tagTRV_SEARCH_RESULT* result,
                    uint32_t flags = TRV_SEARCH_FLAG_RULE_NAME | TRV_SEARCH_FLAG_MATCH_DATA)
{
    *result = NewResult();
    return rule.DoProcess(task, nullptr, flags, result);
}

// True when the rule evaluates the task without error and matches.
inline bool Matches(const TRV_SearchRule& rule, TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    return Evaluate(rule, task, &result) == 1 && result.State == TRV_SEARCH_STATE_MATCH;
}

// The rule's XML line at level 0; empty when ExportXml gives 0 or adds nothing.
inline std::string ExportLine(const TRV_SearchRule& rule)
{
    TRV_XmlExporter exporter("16.8.24");
    const uint32_t before = exporter.GetStringList()->Count();
    if (!rule.ExportXml(0, &exporter) || exporter.GetStringList()->Count() == before)
        return "";
    char* line = nullptr;
    exporter.GetStringList()->GetTailItem(&line);
    return line ? line : "";
}

// A parsed XML text and its top-level element.
struct ParsedXml {
    TRV_XmlFile File;
    TRV_XmlElement* Element = nullptr;
};

inline std::unique_ptr<ParsedXml> ParseXml(const std::string& text)
{
    auto parsed = std::make_unique<ParsedXml>();
    TRV_XmlParser parser;
    if (!parser.LoadXmlText(text.c_str(), &parsed->File) || !parsed->File.GetHeadItem(&parsed->Element))
        parsed->Element = nullptr;
    return parsed;
}

// Imports the XML text into the rule; 0 when it does not parse or the rule refuses it.
inline int ImportXml(TRV_SearchRule* rule, const std::string& text)
{
    std::unique_ptr<ParsedXml> parsed = ParseXml(text);
    if (!parsed->Element)
        return 0;
    return rule->Deserialize(parsed->Element);
}

// Serialises the source and reads it into the target; 0 when either fails.
inline int CopyThroughConfig(const TRV_SearchRule& source, TRV_SearchRule* target)
{
    TRV_ConfigObj object("Rule", nullptr);
    return source.Serialize(&object) && target->Deserialize(&object);
}

// A task of the file at path as the scanner fills it (links not followed).
inline bool LoadTask(TRV_FileTask* task, const std::string& path)
{
    uint32_t error = 0;
    if (!TRV_LoadFileTaskInfo(task, path.c_str(), 0, &error))
        return false;
    task->ExtractFileExtension();
    return true;
}

// Runs a test under a fixed time zone and restores the previous one.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        const char* old = getenv("TZ");
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (m_HadOld)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool m_HadOld = false;
    std::string m_Old;
};

// The absolute time of a local date and time of day.
inline uint64_t LocalTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0,
                          uint16_t minute = 0, uint16_t second = 0)
{
    const tagTRV_DATE date{year, month, day, 0};
    const tagTRV_TIME time{hour, minute, second, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// Sets a file's access and modification times (absolute times, seconds).
inline bool SetFileTimes(const std::string& path, uint64_t accessTime, uint64_t modificationTime)
{
    struct timespec times[2] {};
    int64_t seconds = 0;
    TRV_AbsTimeToUnixTime(accessTime, &seconds, nullptr);
    times[0].tv_sec = static_cast<time_t>(seconds);
    TRV_AbsTimeToUnixTime(modificationTime, &seconds, nullptr);
    times[1].tv_sec = static_cast<time_t>(seconds);
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
