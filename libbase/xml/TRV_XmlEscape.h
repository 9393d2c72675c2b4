// The XML escape of the system: every text and attribute value written into
// an XML document passes through it, so that a name or path holding a quote
// or '<' stays data and never becomes markup. The same escape serves text
// and attribute values (quoted with ' or "). Documents that other programs
// read (report exports in XML and HTML) use the document forms
// TRV_FormatXmlString and TRV_FormatHtmlString, which also keep the
// document well-formed whatever bytes a file name holds. Free functions,
// any thread.
#pragma once

#include <cstdint>
#include <string>

// The text with & < > " ' escaped as entities, and tab, line feed and
// carriage return and the other control characters as character references
// (so that attribute values keep them and "\r\n" is not folded on reading).
// Other bytes, UTF-8 included, are kept. A null text gives "".
std::string TRV_XmlEscape(const char* text);

// Bounded form: writes the escaped text into the buffer, cut to the capacity
// without splitting an entity or a UTF-8 character. Gives the length written.
uint32_t TRV_XmlEscape(const char* text, char* buffer, uint32_t capacity);

// The document form of the escape, for reports that any XML 1.0 parser
// reads: as TRV_XmlEscape, except that what an XML 1.0 document cannot hold
// even as a character reference - control characters other than tab, line
// feed and carriage return, bytes that do not form UTF-8 (a Linux file name
// may hold any byte) and the non-characters U+FFFE and U+FFFF - is written
// in the private-use form of TRV_Utf8EscapeForMarkup (U+F700 + byte). The
// document stays well-formed and two names that differ in such a byte
// still differ in it; the bytes can be had back.
std::string TRV_FormatXmlString(const char* text);

// The same escape for HTML documents, with "'" written "&#39;" (HTML 4
// parsers know no "&apos;").
std::string TRV_FormatHtmlString(const char* text);

// An element name made of a field name ("Total Files" -> "total-files"):
// letters lowered, digits, '-', '_' and '.' kept, every other byte a '-';
// "field" in front when the result would not start with a letter or '_'.
std::string TRV_XmlElementName(const char* fieldName);
