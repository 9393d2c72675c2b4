/*
 * Collects an XML document as indented lines in m_StringList, which SaveFile then writes out. The
 * constructor adds the declaration and a version comment; the element methods build their tags in
 * BuildStartTag, which checks names and escapes attribute values, and hand the line to AddLine.
 * Nesting is not tracked, so the caller chooses the levels and matches each start with its end. A
 * result of 0 does not take back lines that were already added.
 */
#include "xml/TRV_XmlExporter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"
#include "text/TRV_String.h"

namespace {

// Narrower than XML, which also allows many non-ASCII letters: their bytes fail here and make the
// name invalid.
bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

}  // namespace

int TRV_XmlIsName(const char* name)
{
    // An empty name fails here too, as its terminator is no name start. "log:dir" passes; "2dir"
    // and ":dir" do not.
    if (!name || !IsNameStart(static_cast<unsigned char>(*name)))
        return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (!IsNameChar(*p))
            return 0;
    }
    return 1;
}

TRV_XmlExporter::TRV_XmlExporter(const char* version)
{
    TRV_StrnCpy(m_Version, version, sizeof(m_Version));
    int added = AddLine(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // "--" may not stand inside a comment.
    std::string comment = m_Version;
    // The search can go on from the same place because the replacement holds only one hyphen:
    // "a---b" becomes "a- -b" in one step.
    for (size_t pos = comment.find("--"); pos != std::string::npos; pos = comment.find("--", pos))
        comment.replace(pos, 2, "- ");
    // The space before the closing mark keeps a version that ends in a hyphen from forming a
    // double one.
    added &= AddLine(0, "<!-- " + comment + " -->");
    m_Valid = added && m_StringList.IsObjectValid() ? 1 : 0;
}

TRV_XmlExporter::~TRV_XmlExporter() = default;

int TRV_XmlExporter::AddLine(uint32_t level, const std::string& text)
{
    std::string line(static_cast<size_t>(level) * 2, ' ');
    line += text;
    return m_StringList.AddString(line.c_str());
}

// The formatted text goes in unescaped; a value that may hold markup characters needs
// TRV_XmlEscape before it is passed.
int TRV_XmlExporter::AddString(uint32_t level, const char* format, ...)
{
    if (!format)
        return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the second needs its own copy.
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (needed > 0) {
        // The extra byte takes the terminator and is then cut off: for three characters the string
        // grows to 4 and ends at 3.
        text.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    if (needed < 0)
        return 0;
    return AddLine(level, text);
}

// Leaves the tag without its closing bracket, so that the caller can end it as a start tag or as
// an empty element. On 0 the tag may be half built and must be dropped.
int TRV_XmlExporter::BuildStartTag(const char* caller, const char* name, std::initializer_list<Attribute> attributes,
                                   std::string* tag)
{
    if (!TRV_XmlIsName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlExporter::%s: Invalid XML element name - %s", caller, name ? name : "");
        return 0;
    }
    *tag = "<";
    *tag += name;
    for (const Attribute& attribute : attributes) {
        if (!TRV_XmlIsName(attribute.first)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlExporter::%s: Invalid XML attribute name - %s", caller,
                       attribute.first ? attribute.first : "");
            return 0;
        }
        *tag += " ";
        *tag += attribute.first;
        *tag += "='";
        *tag += TRV_XmlEscape(attribute.second);
        *tag += "'";
    }
    return 1;
}

int TRV_XmlExporter::AddElement(uint32_t level, const char* name, const char* value,
                                std::initializer_list<Attribute> attributes)
{
    std::string line;
    if (!BuildStartTag("AddElement", name, attributes, &line))
        return 0;
    line += ">";
    // A null value gives empty content. Line feeds become character references, so the element
    // stays on one line.
    line += TRV_XmlEscape(value);
    line += "</";
    line += name;
    line += ">";
    return AddLine(level, line);
}

int TRV_XmlExporter::AddStartElement(uint32_t level, const char* name, std::initializer_list<Attribute> attributes)
{
    std::string line;
    if (!BuildStartTag("AddStartElement", name, attributes, &line))
        return 0;
    line += ">";
    return AddLine(level, line);
}

int TRV_XmlExporter::AddEmptyElement(uint32_t level, const char* name, std::initializer_list<Attribute> attributes)
{
    std::string line;
    if (!BuildStartTag("AddEmptyElement", name, attributes, &line))
        return 0;
    line += "/>";
    return AddLine(level, line);
}

int TRV_XmlExporter::AddEndElement(uint32_t level, const char* name)
{
    if (!TRV_XmlIsName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlExporter::AddEndElement: Invalid XML element name - %s", name ? name : "");
        return 0;
    }
    return AddLine(level, std::string("</") + name + ">");
}

int TRV_XmlExporter::SaveFile(const char* path, uint32_t flags, uint32_t* error)
{
    (void)flags;
    return m_StringList.Save(path, error);
}

int TRV_XmlExporter::AddExcludeDirs(uint32_t level, const TRV_ConfigObj* excludeDirs)
{
    if (!excludeDirs)
        return 0;
    if (!AddStartElement(level, "exclude"))
        return 0;
    // The directories are the field names; the field values are not read. A list without fields
    // gives a start and an end line with nothing between.
    for (const TRV_Field* field = excludeDirs->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!AddElement(level + 1, "dir", field->GetName() ? field->GetName() : ""))
            return 0;
    }
    return AddEndElement(level, "exclude");
}

int TRV_XmlExporter::AddReportData(uint32_t level, uint32_t format, uint32_t mode, const char* file,
                                   const char* title)
{
    // The attributes hold plain pointers; these strings own the digits until AddElement has built
    // the line.
    std::string formatText = std::to_string(format);
    std::string modeText = std::to_string(mode);
    return AddElement(level, "report", file ? file : "",
                      {{"format", formatText.c_str()}, {"mode", modeText.c_str()}, {"title", title ? title : ""}});
}

// Writes no mode attribute at all, whereas a null title is written as an empty one.
int TRV_XmlExporter::AddReportData(uint32_t level, uint32_t format, const char* file, const char* title)
{
    std::string formatText = std::to_string(format);
    return AddElement(level, "report", file ? file : "", {{"format", formatText.c_str()}, {"title", title ? title : ""}});
}

int TRV_XmlExporter::AddReportData(uint32_t level, uint32_t format, const char* file)
{
    std::string formatText = std::to_string(format);
    return AddElement(level, "report", file ? file : "", {{"format", formatText.c_str()}});
}

int TRV_XmlExporter::AddCommandInputs(uint32_t level, const char* modeName, const TRV_ConfigObj* inputDirs,
                                      const TRV_ConfigObj* inputFiles)
{
    if (!AddStartElement(level, "inputs", {{"mode", modeName ? modeName : ""}}))
        return 0;
    // Directories come before files. A null list is skipped, so two nulls still give an empty
    // inputs element, unlike AddExcludeDirs, where null gives 0.
    const std::pair<const char*, const TRV_ConfigObj*> kinds[] = {{"dir", inputDirs}, {"file", inputFiles}};
    for (const auto& [element, entries] : kinds) {
        if (!entries)
            continue;
        for (const TRV_Field* field = entries->GetFieldList()->GetHead(); field; field = field->GetNext()) {
            if (!AddElement(level + 1, element, field->GetName() ? field->GetName() : ""))
                return 0;
        }
    }
    return AddEndElement(level, "inputs");
}

int TRV_XmlExporter::AddLogData(uint32_t level, const char* name, const TRV_LogOptions* options,
                                const char* directory)
{
    if (!name || !options)
        return 0;
    // The element's layout is left to the options, which receive this exporter to write through.
    return options->ExportXml(this, level, name, directory ? directory : "");
}

int TRV_XmlExporter::AddEmailOptions(uint32_t level, const char* name, const TRV_EmailOptions* options)
{
    // Unlike in AddLogData, missing options are reported, and a null name is passed on as it is.
    if (!options) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlExporter::AddEmailOptions: invalid e-mail options");
        return 0;
    }
    return options->ExportXml(this, level, name);
}
