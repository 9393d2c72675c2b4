// TRV_AttrOperation: the settings of a change of file attributes and dates -
// which entries are processed (files, directories or both), which attribute
// bits are set and which are cleared, and which of the three file dates are
// set to which value. Follows the pattern of TRV_Operation; owned by
// whoever made it, read by the attribute engine from its own copy. The
// creation date is kept as a setting even though this platform cannot set
// it: the engine reports that per file.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file (attribute bits as numbers). A date is the text
// "YYYY:MM:DD:hh:mm:ss" (four digits for the year, two for the others).
//
// Command XML body:
//
//   <process>FILES</process>              FILES, DIRS or ALL
//   <set>READONLY HIDDEN</set>            (when bits are set)
//   <reset>ARCHIVE</reset>                (when bits are cleared)
//   <cdate>2024:03:05:10:07:09</cdate>    (each date only when it is set)
//   <mdate>...</mdate>
//   <adate>...</adate>
//
//   <process>...</process>                the process options, always
//   <rules logic='AND'>...</rules>        (when there are rules)
//   <exclude>...</exclude>                (when directories are excluded)
// The two "process" elements are told apart by their content: the mode is
// the one with text only, the process options the one with child elements.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_DateTime.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Process modes: which entries are processed.
constexpr uint32_t TRV_ATTR_PROCESS_FILES = 0;
constexpr uint32_t TRV_ATTR_PROCESS_DIRS = 1;
constexpr uint32_t TRV_ATTR_PROCESS_ALL = 2;

// Capacity of a date text "YYYY:MM:DD:hh:mm:ss".
constexpr uint32_t TRV_ATTR_DATE_TEXT_SIZE = 20;

class TRV_AttrOperation : public TRV_Operation {
public:
    // The base defaults; files only, no attribute bits to set or clear, no
    // date to set; the three dates are the current local date and time,
    // read once.
    explicit TRV_AttrOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_AttrOperation(const TRV_AttrOperation& other);
    TRV_AttrOperation& operator=(const TRV_AttrOperation& other);
    ~TRV_AttrOperation() override;

    // Empties the object and writes the base part and the nine keys. 0 for
    // a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part and the keys present. A date text that does not
    // parse ("TRV_AttrOperation::Deserialize: invalid creation date string
    // - %s" and its two siblings), a process mode outside its table or
    // attribute bits without a keyword fail with a report and leave the
    // settings unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body (the command being imported is not used).
    // Absent elements take the import defaults: files only, no bits to set
    // or clear, no date to set (the stored dates stay), default process
    // options, no rules, no excluded directories. An unknown process mode
    // or attribute keyword, or a date that does not parse, fails with a
    // report; on any failure the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    int ImportXml(const TRV_Command* command, TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "AttrOperation".
    int SetContent(const TRV_AttrOperation* other);

    // "%.4d:%.2d:%.2d:%.2d:%.2d:%.2d" of year, month, day, hour, minute and
    // second. 0 when the buffer is too short (it then holds as much as fits).
    static int BuildDateTimeString(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length);
    // The reverse: six numbers separated by ':' - year 1601-9999, month
    // 1-12, a day of that month, hour 0-23, minute 0-59, second 0-59, each
    // in one to four digits (the year) or one or two (the others). Only the
    // year, month, day, hour, minute and second of the date change; on a
    // failure (0) none does.
    static int ParseDateTimeString(const char* text, tagTRV_DATE_TIME* dateTime);

    // "FILES", "DIRS", "ALL"; "INV" for other values.
    const char* GetProcessModeName() const { return GetProcessModeName(m_ProcessMode); }
    static const char* GetProcessModeName(uint32_t processMode);

    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    uint32_t GetSetAttributes() const { return m_SetAttributes; }
    void SetSetAttributes(uint32_t attributes) { m_SetAttributes = attributes; }
    uint32_t GetResetAttributes() const { return m_ResetAttributes; }
    void SetResetAttributes(uint32_t attributes) { m_ResetAttributes = attributes; }
    int32_t GetUpdateCreationDate() const { return m_UpdateCreationDate; }
    void SetUpdateCreationDate(int32_t update) { m_UpdateCreationDate = update; }
    int32_t GetUpdateModificationDate() const { return m_UpdateModificationDate; }
    void SetUpdateModificationDate(int32_t update) { m_UpdateModificationDate = update; }
    int32_t GetUpdateLastAccessDate() const { return m_UpdateLastAccessDate; }
    void SetUpdateLastAccessDate(int32_t update) { m_UpdateLastAccessDate = update; }
    const tagTRV_DATE_TIME* GetCreationDate() const { return &m_CreationDate; }
    const tagTRV_DATE_TIME* GetModificationDate() const { return &m_ModificationDate; }
    const tagTRV_DATE_TIME* GetLastAccessDate() const { return &m_LastAccessDate; }
    // The update flag and the date together (a null date keeps the stored
    // one).
    void SetCreationDate(int32_t update, const tagTRV_DATE_TIME* date);
    void SetModificationDate(int32_t update, const tagTRV_DATE_TIME* date);
    void SetLastAccessDate(int32_t update, const tagTRV_DATE_TIME* date);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_ProcessMode;
    uint32_t m_SetAttributes;
    uint32_t m_ResetAttributes;
    int32_t m_UpdateCreationDate;
    tagTRV_DATE_TIME m_CreationDate;
    int32_t m_UpdateModificationDate;
    tagTRV_DATE_TIME m_ModificationDate;
    int32_t m_UpdateLastAccessDate;
    tagTRV_DATE_TIME m_LastAccessDate;
};
