// Reads an XML document (a file or a text in memory) into a TRV_XmlFile tree
// with pugixml. Element and attribute names are handed over in upper case
// (ASCII letters), values as written. Malformed XML is refused with a
// reported error and the tree left empty. No DTD is read and no entity
// beyond the XML ones is expanded. One parser per thread; not copied.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "xml/TRV_XmlFile.h"

// Deepest element nesting accepted (a deeper document is refused with an
// error report). The system's own documents nest fewer than a dozen levels,
// rule XML a level per nested rule list; the tree is read, copied and
// deleted without recursion, so the limit only bounds what a file can ask.
constexpr uint32_t TRV_XML_MAX_DEPTH = 256;

class TRV_XmlParser : public TRV_Object {
public:
    // allowDuplicateElements: 0 refuses a document in which an element has
    // two child elements of the same name. enableBlindDQ: 1 takes a value
    // that stands wholly in double quotes ("C:\dir") without them.
    TRV_XmlParser(int allowDuplicateElements = 0, int enableBlindDQ = 0);
    ~TRV_XmlParser() override;
    TRV_XmlParser(const TRV_XmlParser&) = delete;
    TRV_XmlParser& operator=(const TRV_XmlParser&) = delete;

    // The callers' file mode; kept, not needed for reading.
    uint32_t GetFileFlags() const { return m_FileFlags; }
    void SetFileFlags(uint32_t fileFlags) { m_FileFlags = fileFlags; }
    int32_t GetAllowDuplicateElements() const { return m_AllowDuplicateElements; }
    void SetAllowDuplicateElements(int32_t allow) { m_AllowDuplicateElements = allow ? 1 : 0; }
    int32_t GetEnableBlindDQ() const { return m_EnableBlindDQ; }
    void SetEnableBlindDQ(int32_t enable) { m_EnableBlindDQ = enable ? 1 : 0; }

    // Parses the file or the text into the tree (emptied first); 1, or 0
    // with a reported error (the tree then empty).
    int LoadXmlFile(const char* path, TRV_XmlFile* file);
    int LoadXmlText(const char* text, TRV_XmlFile* file);

private:
    int Parse(const char* caller, const char* source, const std::string& text, TRV_XmlFile* file);

    uint32_t m_FileFlags = 0;
    int32_t m_AllowDuplicateElements = 0;
    int32_t m_EnableBlindDQ = 0;
};
