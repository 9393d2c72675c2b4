/*
 * Reads XML from a file or a string and builds a tree of TRV_XmlElement objects from it. Both load
 * methods end in Parse, which lets pugixml check the syntax, makes sure there is exactly one
 * top-level element and hands the document to TreeBuilder. The builder copies names in upper case,
 * texts and attributes, and enforces the duplicate and depth rules. When parsing or building
 * fails, the target file is left cleared, so callers never see half a tree.
 */
#include "xml/TRV_XmlParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"

namespace {

// Changes only a to z, byte by byte, so other UTF-8 characters pass unchanged and the locale plays
// no part. A null name gives an empty string.
std::string UpperName(const char* name)
{
    std::string upper(name ? name : "");
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// Line and column (from 1) of a byte offset of the text.
void Position(const std::string& text, ptrdiff_t offset, unsigned* line, unsigned* column)
{
    *line = 1;
    *column = 1;
    size_t end = offset < 0 ? 0 : static_cast<size_t>(offset);
    for (size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++*line;
            *column = 1;
        } else {
            ++*column;
        }
    }
}

// Copies one pugixml document into the caller's tree, in document order. It holds settings and
// borrowed pointers only.
class TreeBuilder {
public:
    TreeBuilder(const char* caller, const char* source, int allowDuplicates, int blindDQ)
        : m_Caller(caller), m_Source(source), m_AllowDuplicates(allowDuplicates), m_BlindDQ(blindDQ)
    {
    }

    // Converts the document's elements below root, with a stack of the
    // elements whose children are being read (never by recursion: the
    // nesting comes from the text).
    int Build(const pugi::xml_node& document, TRV_XmlElement* root)
    {
        // One open element: the target whose children are being read, the next source node to look
        // at, and the upper-case child names met so far. Next is a handle into the pugixml
        // document, which must outlive Build.
        struct Frame {
            TRV_XmlElement* Element;
            pugi::xml_node Next;
            std::set<std::string> Seen;
        };
        std::vector<Frame> stack;
        stack.push_back({root, document.first_child(), {}});
        while (!stack.empty()) {
            Frame& top = stack.back();
            pugi::xml_node child = top.Next;
            if (!child) {
                stack.pop_back();
                continue;
            }
            // Moved on before the child is handled, so that reading resumes at its sibling once
            // the child's own frame is popped.
            top.Next = child.next_sibling();
            if (child.type() != pugi::node_element)
                continue;
            if (!m_AllowDuplicates) {
                std::string childName = UpperName(child.name());
                // Names are compared in upper case and per parent: <Dir> and <dir> side by side
                // clash, but the same name under two parents does not.
                if (!top.Seen.insert(childName).second) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::%s: Duplicate XML element %s in %s - %s", m_Caller,
                               childName.c_str(), stack.size() > 1 ? top.Element->GetName() : "the document",
                               m_Source);
                    return 0;
                }
            }
            // The bottom frame stands for the document, so the size equals the level of the child:
            // the top-level element sees 1. Exactly TRV_XML_MAX_DEPTH levels are accepted.
            if (stack.size() > TRV_XML_MAX_DEPTH) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::%s: XML elements nested deeper than %u levels - %s",
                           m_Caller, TRV_XML_MAX_DEPTH, m_Source);
                return 0;
            }
            auto* element = new (std::nothrow) TRV_XmlElement();
            // The parent owns the element only once AddElement succeeds, so until then it is
            // deleted here. Elements already attached are dropped by ClearAll in Parse.
            if (!element || !element->IsObjectValid() || !Fill(child, element) || !top.Element->AddElement(element)) {
                delete element;
                return 0;
            }
            // This may move the frames in memory, so top must not be used after it.
            stack.push_back({element, child.first_child(), {}});
        }
        return 1;
    }

private:
    // The element's own name, text and attributes.
    int Fill(const pugi::xml_node& node, TRV_XmlElement* element) const
    {
        std::string name = UpperName(node.name());
        std::string value = ValueOf(node);
        if (!element->SetName(name.c_str()) || !element->SetValue(Unquoted(value).c_str()))
            return 0;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            std::string attributeName = UpperName(attribute.name());
            // The first of two attributes that read alike in upper case wins.
            if (element->GetProperties()->IsFieldExists(attributeName.c_str()))
                continue;
            if (!element->GetProperties()->AddField(attributeName.c_str(), Unquoted(attribute.value()).c_str(), 1))
                return 0;
        }
        return 1;
    }

    // The element's text: its text and CDATA children, joined.
    static std::string ValueOf(const pugi::xml_node& node)
    {
        // Takes direct text only: <a>ab<b>x</b>cd</a> gives "abcd" for a.
        std::string value;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                value += child.value();
        }
        return value;
    }

    std::string Unquoted(const std::string& value) const
    {
        // Removes one outer pair: "abc" in quotes gives abc, and two quotes alone give an empty
        // text. The size test keeps a single quote, which is both front and back, from being taken
        // for a pair.
        if (m_BlindDQ && value.size() >= 2 && value.front() == '"' && value.back() == '"')
            return value.substr(1, value.size() - 2);
        return value;
    }

    const char* m_Caller;
    const char* m_Source;
    int m_AllowDuplicates;
    int m_BlindDQ;
};

}  // namespace

TRV_XmlParser::TRV_XmlParser(int allowDuplicateElements, int enableBlindDQ)
    : m_AllowDuplicateElements(allowDuplicateElements ? 1 : 0), m_EnableBlindDQ(enableBlindDQ ? 1 : 0)
{
    m_Valid = 1;
}

TRV_XmlParser::~TRV_XmlParser() = default;

int TRV_XmlParser::LoadXmlFile(const char* path, TRV_XmlFile* file)
{
    if (!file || !path || !*path) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::LoadXmlFile: Invalid parameters");
        return 0;
    }
    // Clears the old content first, so a file that cannot be opened or read does not leave the
    // previous document in place.
    file->ClearAll();
    uint32_t code = 0;
    const int fd = TRV_OpenRegularFile(path, O_RDONLY, 0, 0, &code);
    FILE* stream = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!stream) {
        // fdopen takes over the descriptor only on success, so it is closed here by hand, after
        // errno is read because close may change it. On success fclose closes both.
        if (fd >= 0) {
            code = TRV_TranslateOsError(errno);
            close(fd);
        }
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(code, description, sizeof(description));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::LoadXmlFile: Cannot open XML file - %s (%s)", path,
                   description);
        return 0;
    }
    std::string text;
    char block[65536];
    size_t read;
    while ((read = fread(block, 1, sizeof(block), stream)) > 0)
        text.append(block, read);
    bool failed = ferror(stream) != 0;
    // fread gives 0 at the end and on an error alike, so ferror decides; errno is saved before
    // fclose can overwrite it.
    int readError = errno;
    fclose(stream);
    if (failed) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::LoadXmlFile: Cannot read XML file - %s (%s)", path,
                   strerror(readError));
        return 0;
    }
    return Parse("LoadXmlFile", path, text, file);
}

int TRV_XmlParser::LoadXmlText(const char* text, TRV_XmlFile* file)
{
    if (!file || !text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::LoadXmlText: Invalid parameters");
        return 0;
    }
    return Parse("LoadXmlText", "XML text", text, file);
}

int TRV_XmlParser::Parse(const char* caller, const char* source, const std::string& text, TRV_XmlFile* file)
{
    file->ClearAll();
    pugi::xml_document document;
    // load_buffer parses a copy, so text stays intact for Position. The default options drop
    // blank-only text between elements and comments.
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        unsigned line = 0;
        unsigned column = 0;
        Position(text, result.offset, &line, &column);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::%s: Invalid XML - %s: %s at line %u, column %u", caller, source,
                   result.description(), line, column);
        return 0;
    }
    unsigned roots = 0;
    // pugixml itself accepts several top-level elements, so they are counted here, whatever the
    // duplicate setting is.
    for (const pugi::xml_node& child : document.children()) {
        if (child.type() == pugi::node_element)
            ++roots;
    }
    if (roots != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlParser::%s: Invalid XML - %s: %s", caller, source,
                   roots ? "more than one top-level element" : "no element");
        return 0;
    }
    TreeBuilder builder(caller, source, m_AllowDuplicateElements, m_EnableBlindDQ);
    if (!builder.Build(document, file)) {
        file->ClearAll();
        return 0;
    }
    return 1;
}
