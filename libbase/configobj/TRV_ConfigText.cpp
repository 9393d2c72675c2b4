#include "configobj/TRV_ConfigText.h"

#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum UnescapeMode { kValue, kFieldName, kObjectName };

// Decodes [p, end) into out. A field name stops at the first raw '=' (its
// position goes to *stop, and a name without one is damage); in an object
// name a raw '=' is damage; a value may hold raw '='. 0 for a bad escape or a
// raw control byte.
int Unescape(const char* p, const char* end, std::string& out, UnescapeMode mode, const char** stop)
{
    out.clear();
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '=' && mode == kFieldName) {
            *stop = p;
            return 1;
        }
        if (c == '=' && mode == kObjectName)
            return 0;
        if (c < 0x20 || c == 0x7F)
            return 0;
        if (c != '\\') {
            out.push_back(static_cast<char>(c));
            ++p;
            continue;
        }
        if (p + 1 >= end)
            return 0;
        char e = p[1];
        p += 2;
        switch (e) {
        case '\\': out.push_back('\\'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case '=': out.push_back('='); break;
        case 'x': {
            if (end - p < 2)
                return 0;
            int hi = HexDigit(p[0]);
            int lo = HexDigit(p[1]);
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
                return 0;
            out.push_back(static_cast<char>(hi * 16 + lo));
            p += 2;
            break;
        }
        default:
            return 0;
        }
    }
    return mode != kFieldName;
}

void AppendLine(std::string& out, const TRV_Field* field)
{
    if (!field->IsConfigObj()) {
        out.push_back('F');
        out += std::to_string(field->GetKind());
        if (field->GetName()) {
            out.push_back(' ');
            TRV_AppendConfigEscaped(out, field->GetName(), 1);
        }
        out.push_back('=');
        TRV_AppendConfigEscaped(out, field->GetValue(), 0);
        out.push_back('\n');
        return;
    }
    out.push_back('O');
    if (field->GetName()) {
        out.push_back(' ');
        TRV_AppendConfigEscaped(out, field->GetName(), 1);
    }
    out.push_back('\n');
}

// Writes the tree with a stack of the objects whose children are being
// written (each with its next child), never by recursion.
void AppendTree(std::string& out, const TRV_Field* field)
{
    AppendLine(out, field);
    if (!field->IsConfigObj())
        return;
    std::vector<const TRV_Field*> next{static_cast<const TRV_ConfigObj*>(field)->GetFieldList()->GetHead()};
    while (!next.empty()) {
        const TRV_Field* child = next.back();
        if (!child) {
            next.pop_back();
            out += "E\n";
            continue;
        }
        next.back() = child->GetNext();
        AppendLine(out, child);
        if (child->IsConfigObj())
            next.push_back(static_cast<const TRV_ConfigObj*>(child)->GetFieldList()->GetHead());
    }
}

}  // namespace

void TRV_AppendConfigEscaped(std::string& out, const char* text, int isName)
{
    static const char kHex[] = "0123456789abcdef";
    if (!text)
        return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '=':
            if (isName) {
                out += "\\=";
                continue;
            }
            break;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

void TRV_AppendConfigText(std::string& out, const TRV_Field* field)
{
    if (field)
        AppendTree(out, field);
}

int TRV_ParseConfigLine(const char* text, size_t length, tagTRV_CONFIG_LINE* line)
{
    if (!text || !line)
        return 0;
    if (length > 0 && text[length - 1] == '\r')
        --length;
    if (length == 0)
        return 0;
    const char* p = text;
    const char* end = text + length;
    line->Type = *p++;
    line->Kind = 0;
    line->HasName = 0;
    line->Name.clear();
    line->Value.clear();
    const char* stop = nullptr;
    switch (line->Type) {
    case 'E':
        return p == end;
    case 'O':
        line->Kind = TRV_FIELD_KIND_OBJECT;
        if (p == end)
            return 1;
        if (*p != ' ')
            return 0;
        line->HasName = 1;
        ++p;
        return Unescape(p, end, line->Name, kObjectName, &stop);
    case 'F': {
        uint64_t kind = 0;
        const char* digits = p;
        while (p < end && *p >= '0' && *p <= '9' && p - digits < 10)
            kind = kind * 10 + static_cast<uint64_t>(*p++ - '0');
        if (p == digits || kind > 0xFFFFFFFFu || kind == TRV_FIELD_KIND_OBJECT || p == end)
            return 0;
        line->Kind = static_cast<uint32_t>(kind);
        if (*p == ' ') {
            line->HasName = 1;
            if (!Unescape(p + 1, end, line->Name, kFieldName, &stop))
                return 0;
            p = stop;
        }
        if (*p != '=')
            return 0;
        return Unescape(p + 1, end, line->Value, kValue, &stop);
    }
    default:
        return 0;
    }
}
