// The text form of configuration objects, shared by the object's files, its
// string-store form and its buffer form. One line per item, each ended by
// "\n":
//   O <name>                   a nested object begins (the first line: the root)
//   F<kind> <name>=<value>     a value field of that kind code
//   E                          the object begun last ends
// Names and values are escaped so that any byte except the zero survives:
// "\\" "\n" "\r" "\t" and "\xHH" for other control bytes; in names "=" is
// written "\=". An unnamed item has no blank after its tag ("O", "F1=value").
// Pure text functions, thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TRV_Field;

// Deepest nesting of objects that a reader accepts. Settings nest a handful
// of levels; the deepest stored trees (classification result groups, nested
// rule lists) take two levels per level of their own and stop far below.
constexpr uint32_t TRV_CONFIG_MAX_DEPTH = 256;

struct tagTRV_CONFIG_LINE {
    char Type = 0;  // 'O', 'F' or 'E'
    uint32_t Kind = 0;
    int HasName = 0;
    std::string Name;
    std::string Value;
};

void TRV_AppendConfigEscaped(std::string& out, const char* text, int isName);

// Appends the text form of a field or of a whole object tree.
void TRV_AppendConfigText(std::string& out, const TRV_Field* field);

// Parses one line (without its "\n"; a trailing "\r" is ignored); 1, or 0
// for anything malformed.
int TRV_ParseConfigLine(const char* text, size_t length, tagTRV_CONFIG_LINE* line);
