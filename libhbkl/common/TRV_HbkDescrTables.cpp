/*
 * Turns bit masks and numeric codes into fixed display texts, and keyword texts back into bits.
 * The attribute and compare-flag tables are each read in both directions by shared templates, so
 * one new entry is at once built and parsed. Parsing goes token by token through ParseKeywords,
 * which cuts the token, asks the lookup of that vocabulary for its bit and stores the caller's
 * result only after the last token was accepted. Action types index their table by position, while
 * report states and classification modes are searched by code. The tables are constant, so calls
 * share no changing state.
 */
#include "common/TRV_HbkDescrTables.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_FileAttributes.h"
#include "reports/TRV_ReportKinds.h"
#include "text/TRV_String.h"

namespace {

// One word and the bit it stands for. Bit must not be 0: the builder tests it by masking and would
// never write such an entry.
struct Keyword {
    const char* Text;
    uint32_t Bit;
};

// In the order in which the strings are built.
constexpr Keyword kAttributes[] = {
    {"DIRECTORY", TRV_FILE_ATTRIBUTE_DIRECTORY},
    {"SYSTEM", TRV_FILE_ATTRIBUTE_SYSTEM},
    {"HIDDEN", TRV_FILE_ATTRIBUTE_HIDDEN},
    {"READONLY", TRV_FILE_ATTRIBUTE_READONLY},
    {"ARCHIVE", TRV_FILE_ATTRIBUTE_ARCHIVE},
    {"ENCRYPTED", TRV_FILE_ATTRIBUTE_ENCRYPTED},
    {"COMPRESSED", TRV_FILE_ATTRIBUTE_COMPRESSED},
    {"NORMAL", TRV_FILE_ATTRIBUTE_NORMAL},
    {"OFFLINE", TRV_FILE_ATTRIBUTE_OFFLINE},
    {"REPARSE-POINT", TRV_FILE_ATTRIBUTE_REPARSE_POINT},
    {"SPARSE-FILE", TRV_FILE_ATTRIBUTE_SPARSE_FILE},
    {"TEMPORARY", TRV_FILE_ATTRIBUTE_TEMPORARY},
};

// "ALL" has no entry because TRV_GetCmpFlag handles it before the search. A text built from
// TRV_CMP_ALL therefore lists the fourteen keywords one by one.
constexpr Keyword kCmpFlags[] = {
    {"DIRS", TRV_CMP_DIRS},     {"DEXT", TRV_CMP_DEXT},     {"FEXT", TRV_CMP_FEXT},
    {"SIZE", TRV_CMP_SIZE},     {"ATTRS", TRV_CMP_ATTRS},   {"CDATE", TRV_CMP_CDATE},
    {"MDATE", TRV_CMP_MDATE},   {"DIRCD", TRV_CMP_DIRCD},   {"DIRMD", TRV_CMP_DIRMD},
    {"OWNER", TRV_CMP_OWNER},   {"DATA", TRV_CMP_DATA},     {"RDIRS", TRV_CMP_RDIRS},
    {"FAERRS", TRV_CMP_FAERRS}, {"DAERRS", TRV_CMP_DAERRS},
};

// These patterns go through FillSlot, not through printf, so each needs exactly the slot "%s".
constexpr const char* kInvalidAttribute = "Invalid file attribute - %s";
constexpr const char* kInvalidCmpFlag = "Invalid compare flag - %s";

// The pattern with its one "%s" replaced by the value (texts of the tables
// are kept with their slot, as the system shows them).
std::string FillSlot(const char* pattern, const char* value)
{
    std::string text = pattern;
    size_t slot = text.find("%s");
    // The first slot alone is replaced and the inserted value is not searched again, so a "%s"
    // inside the value stays as text. A pattern without a slot, such as "Delete", comes back
    // unchanged.
    if (slot != std::string::npos)
        text.replace(slot, 2, value ? value : "");
    return text;
}

// Copies the text into the buffer; 1 when it fitted whole.
int CopyOut(const std::string& text, char* buffer, uint32_t length)
{
    return TRV_StrnCpy(buffer, text.c_str(), length);
}

template <size_t N>
int BuildKeywordString(const Keyword (&table)[N], uint32_t bits, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    // Counts the bytes written so far without the terminator; above 0 it also tells that a
    // separator is due.
    size_t used = 0;
    buffer[0] = '\0';
    for (const Keyword& keyword : table) {
        if (!(bits & keyword.Bit))
            continue;
        size_t size = strlen(keyword.Text);
        size_t separator = used > 0 ? 1 : 0;
        // Reaching length is already too much, since the terminator needs a byte. The loop goes on
        // because a shorter keyword may still fit: with length 18, DIRECTORY takes 9 bytes,
        // ENCRYPTED would make 19 and is left out, and NORMAL makes 16 and is written.
        if (used + separator + size >= length)
            continue;  // only whole keywords
        if (separator)
            buffer[used++] = ' ';
        // The extra byte is the terminator, so the buffer is a complete string after each keyword;
        // the next separator overwrites it.
        memcpy(buffer + used, keyword.Text, size + 1);
        used += size;
    }
    return 1;
}

template <size_t N>
const Keyword* FindKeyword(const Keyword (&table)[N], const char* text)
{
    if (!text)
        return nullptr;
    for (const Keyword& keyword : table) {
        if (strcmp(keyword.Text, text) == 0)
            return &keyword;
    }
    return nullptr;
}

// Cuts a token to its first TRV_KEYWORD_TOKEN_LENGTH bytes, backing off so
// that no UTF-8 sequence is split (keywords are ASCII: the judgement is
// the same, the error text stays valid UTF-8).
void CutToken(char* token)
{
    size_t size = strlen(token);
    if (size <= TRV_KEYWORD_TOKEN_LENGTH)
        return;
    size_t cut = TRV_KEYWORD_TOKEN_LENGTH;
    // token[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte, the
    // character began earlier and has to go as a whole: after 15 ASCII bytes, a two-byte character
    // fills bytes 15 and 16, so the cut moves from 16 to 15.
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80)
        --cut;
    token[cut] = '\0';
}

// Splits the text into blank-separated tokens and ORs their bits; lookup
// gives 0 for an unknown token.
template <typename Lookup>
int ParseKeywords(const char* text, uint32_t* bits, char* error, uint32_t errorLength,
                  const char* message, Lookup lookup)
{
    // Emptied before anything can fail, so an old message does not outlive a successful call.
    if (error && errorLength > 0)
        error[0] = '\0';
    if (!bits)
        return 0;
    // Bits are gathered here and not in *bits, which keeps the caller's value intact when a later
    // token is unknown. "SIZE MDATE" gives 0x8 | 0x40 = 0x48.
    uint32_t result = 0;
    uint32_t position = 0;
    char token[TRV_MAX_NAME];
    // A null text skips the loop and succeeds with 0, like an empty one. The position carries the
    // place in the text from one token to the next.
    while (text && TRV_GetToken1(text, &position, token, sizeof(token))) {
        CutToken(token);
        uint32_t bit = 0;
        if (!lookup(token, &bit)) {
            if (error && errorLength > 0)
                CopyOut(FillSlot(message, token), error, errorLength);
            return 0;
        }
        result |= bit;
    }
    *bits = result;
    return 1;
}

// What is shown and asked for one action type. NeedsValue has to agree with Description: it is 1
// exactly where the description has a slot.
struct HsmAction {
    const char* Keyword;
    const char* Description;  // "%s" stands for the value
    const char* Icon;
    int NeedsValue;
};

// The index of an entry is its action type, so reordering or inserting entries changes the meaning
// of existing type numbers; MOVE-AND-LINK is type 4 by its place.
constexpr HsmAction kHsmActions[] = {
    {"COPY-TO", "Copy To: %s", ":/images/file_copy_16px.png", 1},
    {"MOVE-TO", "Move To: %s", ":/images/file_move_16px.png", 1},
    {"DELETE", "Delete", ":/images/file_delete_16px.png", 0},
    {"EXECUTE", "Execute: %s", ":/images/play_16px.png", 1},
    {"MOVE-AND-LINK", "Move and Link To: %s", ":/images/link_16px.png", 1},
    {"COMPRESS", "Compress", ":/images/gzip_file_16px.png", 0},
    {"COMPRESSED-COPY", "Compress and Copy To: %s", ":/images/gzip_copy_16px.png", 1},
    {"COMPRESSED-MOVE", "Compress and Move To: %s", ":/images/gzip_move_16px.png", 1},
};

// Gives null from type 8 on, and each caller then chooses its own fallback. The type is unsigned,
// so the upper bound is the only one to test.
const HsmAction* FindHsmAction(uint32_t type)
{
    return type < sizeof(kHsmActions) / sizeof(kHsmActions[0]) ? &kHsmActions[type] : nullptr;
}

struct CodeText {
    uint32_t Code;
    const char* Text;
};

constexpr CodeText kReportStates[] = {{0, "Loading"}, {1, "Ready"}, {2, "Warning"}, {3, "Error"}};

// The codes have gaps (15, 21 and 28 to 30), which is why each entry carries its code and the
// table is searched instead of indexed.
constexpr CodeText kClsModes[] = {
    {0, "File Extension"},       {1, "File Type"},          {2, "File Size"},
    {3, "User"},                 {4, "Creation Time"},      {5, "Modification Time"},
    {6, "Last Access Time"},     {7, "Creation Date"},      {8, "Modification Date"},
    {9, "Last Access Date"},     {10, "Creation Days"},     {11, "Modification Days"},
    {12, "Last Access Days"},    {13, "Custom Category"},   {14, "Change Type"},
    {16, "File Attribute"},      {17, "Directory"},         {18, "Creation Year"},
    {19, "Modification Year"},   {20, "Last Access Year"},  {22, "Creation Hour"},
    {23, "Modification Hour"},   {24, "Last Access Hour"},  {25, "User Group"},
    {26, "User Domain"},         {27, "Group Domain"},      {31, "Creation Week Day"},
    {32, "Modification Week Day"}, {33, "Last Access Week Day"}, {34, "Host"},
    {35, "Share"},               {36, "File Name Length"}};

// Gives a pointer to constant text that the caller must not free; the fallback is handed back as
// passed.
template <size_t N>
const char* Lookup(const CodeText (&table)[N], uint32_t code, const char* unknown = "Unknown")
{
    for (const CodeText& entry : table) {
        if (entry.Code == code)
            return entry.Text;
    }
    return unknown;
}

}  // namespace

int TRV_BuildFileAttributesString(uint32_t bits, char* buffer, uint32_t length)
{
    return BuildKeywordString(kAttributes, bits, buffer, length);
}

int TRV_BuildCmpFlagsString(uint32_t bits, char* buffer, uint32_t length)
{
    return BuildKeywordString(kCmpFlags, bits, buffer, length);
}

uint32_t TRV_GetFileAttrubute(const char* keyword)
{
    const Keyword* found = FindKeyword(kAttributes, keyword);
    return found ? found->Bit : TRV_INVALID_FILE_ATTRIBUTE;
}

int TRV_GetCmpFlag(const char* keyword, uint32_t* bits)
{
    if (!keyword || !bits)
        return 0;
    // Tested ahead of the table, as its value also sets bits that no single keyword has.
    if (strcmp(keyword, "ALL") == 0) {
        *bits = TRV_CMP_ALL;
        return 1;
    }
    const Keyword* found = FindKeyword(kCmpFlags, keyword);
    if (!found)
        return 0;
    *bits = found->Bit;
    return 1;
}

int TRV_GetFileAttributes(const char* text, uint32_t* bits, char* error, uint32_t errorLength)
{
    // TRV_GetFileAttrubute reports an unknown word through a special value with all bits set. It
    // is turned into a false result here, so ParseKeywords stops before that value is ORed in.
    return ParseKeywords(text, bits, error, errorLength, kInvalidAttribute, [](const char* token, uint32_t* bit) {
        *bit = TRV_GetFileAttrubute(token);
        return *bit != TRV_INVALID_FILE_ATTRIBUTE;
    });
}

int TRV_GetCmpFlags(const char* text, uint32_t* bits, char* error, uint32_t errorLength)
{
    // "ALL" may stand among other keywords and then absorbs them: "ALL SIZE" gives 0xFFFFFFFF.
    return ParseKeywords(text, bits, error, errorLength, kInvalidCmpFlag,
                         [](const char* token, uint32_t* bit) { return TRV_GetCmpFlag(token, bit) != 0; });
}

const char* TRV_GetHsmActionName(uint32_t type)
{
    const HsmAction* action = FindHsmAction(type);
    return action ? action->Keyword : "INV";
}

int TRV_BuildHsmActionDescr(uint32_t type, const char* value, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    const HsmAction* action = FindHsmAction(type);
    // A null value leaves the slot empty, as in "Copy To: ", and the value is ignored for actions
    // without a slot.
    if (action)
        return CopyOut(FillSlot(action->Description, value), buffer, length);
    // snprintf gives the length the whole text needs, so a result equal to length already means it
    // was cut. For type 9 the text has 27 characters and needs a length of 28.
    int written = snprintf(buffer, length, "Invalid HSM Action Type - %" PRIu32, type);
    return written >= 0 && static_cast<uint32_t>(written) < length ? 1 : 0;
}

const char* TRV_GetHsmActionIcon(uint32_t type)
{
    const HsmAction* action = FindHsmAction(type);
    return action ? action->Icon : ":/images/organize_16px.png";
}

int TRV_IsHsmActionValueRequired(uint32_t type)
{
    const HsmAction* action = FindHsmAction(type);
    return action ? action->NeedsValue : 1;
}

const char* TRV_HbkGetReportTypeDescr(uint32_t type)
{
    return TRV_ReportKindDescr(type);
}

const char* TRV_HbkGetReportStatusDescr(uint32_t status)
{
    return Lookup(kReportStates, status);
}

const char* TRV_HbkGetClsModeDescription(uint32_t mode)
{
    // The fallback differs from the other lookups: mode 15, which has no entry, gives "Category"
    // and not "Unknown".
    return Lookup(kClsModes, mode, "Category");
}
