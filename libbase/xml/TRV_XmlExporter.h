// Writes an XML document line by line: settings, commands, rules and
// plug-ins are exported through it. The document starts with the XML
// declaration and a comment holding the version text; each added line is
// indented by two blanks per level. Texts and attribute values go through
// the element writers (AddElement, AddStartElement, AddEmptyElement), which
// escape them with TRV_XmlEscape; AddString takes fixed text and numbers
// only. One exporter per document and thread; it is not copied.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "containers/TRV_StringList.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "xml/TRV_XmlEscape.h"

class TRV_ConfigObj;
class TRV_EmailOptions;
class TRV_LogOptions;

class TRV_XmlExporter : public TRV_Object {
public:
    // One attribute of an element writer: name (fixed, an XML name) and
    // value (any text, escaped here).
    using Attribute = std::pair<const char*, const char*>;

    explicit TRV_XmlExporter(const char* version);
    ~TRV_XmlExporter() override;
    TRV_XmlExporter(const TRV_XmlExporter&) = delete;
    TRV_XmlExporter& operator=(const TRV_XmlExporter&) = delete;

    // Adds one line, indented by the level, formatted as given and not
    // escaped: only for fixed markup and numbers.
    int AddString(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // "<name a='v' ...>value</name>" with the value and attribute values
    // escaped. 0 (reported) for a name that is not an XML name.
    int AddElement(uint32_t level, const char* name, const char* value,
                   std::initializer_list<Attribute> attributes = {});
    // "<name a='v' ...>", to be closed by AddEndElement.
    int AddStartElement(uint32_t level, const char* name, std::initializer_list<Attribute> attributes = {});
    // "<name a='v' .../>".
    int AddEmptyElement(uint32_t level, const char* name, std::initializer_list<Attribute> attributes = {});
    // "</name>".
    int AddEndElement(uint32_t level, const char* name);

    // Shared blocks of the operation settings (TRV_XmlImporter reads them
    // back):
    // The excluded directories, one per field name of the object (the
    // settings' "ExcludeDirs" object), in field order:
    //   <exclude>
    //     <dir>/proc</dir>
    //   </exclude>
    // 0 for a null object or when a line cannot be added.
    int AddExcludeDirs(uint32_t level, const TRV_ConfigObj* excludeDirs);
    // A report to save: format code and export mode in decimal, the title,
    // and the report file as the text (empty: a generated name):
    //   <report format='6' mode='1' title='Weekly'>/srv/reports/weekly.pdf</report>
    // The three-value form leaves the mode out.
    int AddReportData(uint32_t level, uint32_t format, uint32_t mode, const char* file, const char* title);
    int AddReportData(uint32_t level, uint32_t format, const char* file, const char* title);
    // The two-value form: format code and report file only.
    //   <report format='5'>/srv/reports/changes.xml</report>
    int AddReportData(uint32_t level, uint32_t format, const char* file);
    // The inputs of a saved command in list form: the mode name as an
    // attribute, one "dir" per field name of the directories object and
    // one "file" per field name of the files object, in field order:
    //   <inputs mode='SAVED-LIST'>
    //     <dir>/srv/data</dir>
    //     <file>/srv/lists/weekly.txt</file>
    //   </inputs>
    // A null object writes no entries of its kind. 0 when a line cannot be
    // added.
    int AddCommandInputs(uint32_t level, const char* modeName, const TRV_ConfigObj* inputDirs,
                         const TRV_ConfigObj* inputFiles);
    // A log an operation keeps: the element of that name (a lower-case XML
    // name) with the log options as attributes and the log's directory as
    // the text (TRV_LogOptions::ExportXml):
    //   <task-log mode='2' format='1' history='10'>/var/log/harbrook</task-log>
    // 0 for a null name or options, or when the line cannot be added.
    int AddLogData(uint32_t level, const char* name, const TRV_LogOptions* options, const char* directory);
    // An e-mail notification's options in an element of the caller's name:
    //   <error-notifications-options>
    //     <subject>...</subject>
    //     <format>0</format>
    //     <flags>3</flags>
    //   </error-notifications-options>
    // 0 for null options or when a line cannot be added.
    int AddEmailOptions(uint32_t level, const char* name, const TRV_EmailOptions* options);

    // Writes the document to the path through a temporary file in the same
    // directory renamed over it (TRV_StringList::Save), so a failed save
    // leaves the old file whole. flags carry the callers' file mode, which
    // the atomic write does not need. 0 with the error number (TRV_Errors.h)
    // on failure, reported.
    int SaveFile(const char* path, uint32_t flags, uint32_t* error);

    // The lines of the document so far (declaration and version comment
    // first) and their length in bytes as saved (each line and its "\n").
    TRV_StringList* GetStringList() { return &m_StringList; }
    uint32_t GetDataLength() const { return m_StringList.GetDataLength(); }
    const char* GetVersion() const { return m_Version; }

private:
    int AddLine(uint32_t level, const std::string& text);
    int BuildStartTag(const char* caller, const char* name, std::initializer_list<Attribute> attributes,
                      std::string* tag);

    char m_Version[TRV_MAX_NAME] = {};
    TRV_StringList m_StringList;
};

// 1 when the text is an XML name the exporter writes: a letter or '_', then
// letters, digits, '_', '-', '.' or ':'.
int TRV_XmlIsName(const char* name);
