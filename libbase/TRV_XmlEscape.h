// The XML escape of the system: every text and attribute value written into
// an XML document passes through it, so that a name or path holding a quote
// or '<' stays data and never becomes markup. The same escape serves text
// and attribute values (quoted with ' or "). Free functions, any thread.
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
