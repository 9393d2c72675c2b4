/*
 * Turns the text of a pattern definition into a keyword list or a compiled regular expression and
 * searches blocks of data with it. Init does the parsing and must run again after the data or the
 * mode changes, because keywords are stored in the form the mode asks for. The search gives the
 * position of a hit and how many bytes to carry into the next block; it does not apply the
 * operator. The stored forms hold just the definition, so a pattern that was read, imported or
 * cloned needs Init before it can search.
 */
#include "rules/content/TRV_SearchPattern.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "rules/content/TRV_TextFileLoad.h"
#include "text/TRV_PatternSearch.h"
#include "text/TRV_Regex.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr uint32_t kTokenSize = 260;  // command words and keywords: at most 259 characters
constexpr uint32_t kDescriptionDataLength = 128;

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Stops at the terminating zero too, as that is neither blank nor tab.
const char* SkipBlanks(const char* text)
{
    while (IsBlankOrTab(*text))
        ++text;
    return text;
}

// The texts are assigned by position, so they must stay in the order open, size, empty, allocate,
// read. Their arguments differ: error and path, path alone, or a 64-bit size.
const tagTRV_TEXT_FILE_MESSAGES kRegExFileMessages = {
    "TRV_SearchPattern::LoadRegExFile: Cannot open RegEx pattern file (ERR:%lu) - %s",
    "TRV_SearchPattern::LoadRegExFile: Cannot get RegEx pattern file size (ERR:%lu) - %s",
    "TRV_SearchPattern::LoadRegExFile: The specified RegEx pattern file is empty - %s",
    "TRV_SearchPattern::LoadRegExFile: Cannot alloc RegEx pattern buffer - %" PRIu64 " Bytes",
    "TRV_SearchPattern::LoadRegExFile: Cannot read RegEx pattern file (ERR:%lu) - %s",
};

const tagTRV_TEXT_FILE_MESSAGES kCsvFileMessages = {
    "TRV_SearchPattern::LoadCsvKeywordsFile: Cannot open CSV keywords file (ERR:%lu) - %s",
    "TRV_SearchPattern::LoadCsvKeywordsFile: Cannot get CSV keywords file size (ERR:%lu) - %s",
    "TRV_SearchPattern::LoadCsvKeywordsFile: The specified CSV keywords file is empty - %s",
    "TRV_SearchPattern::LoadCsvKeywordsFile: Cannot alloc CSV keywords buffer - %" PRIu64 " Bytes",
    "TRV_SearchPattern::LoadCsvKeywordsFile: Cannot read CSV keywords file (ERR:%lu) - %s",
};

// Reads the whole file into *content; reports the failing step.

}  // namespace

TRV_SearchPattern::TRV_SearchPattern(TRV_SearchPatternSet* parent) : m_Parent(parent)
{
    SetObjectValid(1);
}

TRV_SearchPattern::~TRV_SearchPattern()
{
    free(m_Data);
    ClearKeywords();
}

void TRV_SearchPattern::ClearKeywords()
{
    // List and longest length are reset together, since FindInBlock derives the bytes to carry
    // from that length.
    m_Keywords.Clear();
    m_MaxKeywordLength = 0;
}

void TRV_SearchPattern::SetName(const char* name)
{
    TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

const char* TRV_SearchPattern::GetOpDescriptor(uint32_t op)
{
    switch (op) {
    case 10:
        return "Contains";
    case 11:
        return "Not Contain";
    default:
        return "Invalid Operator";
    }
}

int TRV_SearchPattern::SetData(const char* data)
{
    // The old text is freed first, so data must not point into it. Null or empty input and a
    // failed allocation all leave m_Data null, which Init refuses. Keywords and expression of the
    // old text stay in use until Init runs.
    free(m_Data);
    m_Data = nullptr;
    if (!data || !*data)
        return 1;
    size_t size = strlen(data) + 1;
    m_Data = static_cast<char*>(malloc(size));
    if (!m_Data) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::SetData: cannot alloc data buffer (%lu Bytes)",
                   static_cast<unsigned long>(size));
        return 0;
    }
    memcpy(m_Data, data, size);
    return 1;
}

// ---- definition

int TRV_SearchPattern::Init()
{
    if (!m_Data || !*m_Data) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::Init: invalid pattern data");
        return 0;
    }
    // Results of an earlier Init go first; otherwise the new keywords would be added to the old
    // ones, and a failed Init would go on finding the old text.
    ClearKeywords();
    m_Regex.reset();

    // Without a leading '$' the whole text is one keyword, separators included: "a, b" is a single
    // keyword of four characters, while "$CSV a, b" makes two of one character each.
    if (m_Data[0] != '$') {
        if (!AddKeyword(m_Data))
            return 0;
        m_DataType = TRV_PATTERN_DATA_KEYWORDS;
        return 1;
    }

    char word[kTokenSize];
    uint32_t position = 0;
    // Moves position past the command word, so that rest starts at its argument. The command is
    // compared in upper case, so "$file" works like "$FILE".
    TRV_GetToken1(m_Data, &position, word, sizeof(word));
    char command[kTokenSize];
    TRV_StrCopyToUpper(word, command, sizeof(command));
    const char* rest = SkipBlanks(m_Data + position);

    if (strcmp(command, "$FILE") == 0) {
        if (!*rest) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::Init: pattern data file is missing");
            return 0;
        }
        if (!TRV_IsFileExists(rest)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::Init: pattern data file does not exist - %s", rest);
            return 0;
        }
        // The extension alone decides how the file is read: "mail.rgx" holds an expression, while
        // "words.txt" or a file without an extension is read as a keyword list.
        const char* extension = TRV_GetExtension(TRV_GetFileName(rest));
        char upper[kTokenSize] = "";
        TRV_StrCopyToUpper(extension ? extension : "", upper, sizeof(upper));
        int loaded = strcmp(upper, "RGX") == 0 ? LoadRegExFile(rest) : LoadCsvKeywordsFile(rest);
        // The file lends its name just to a pattern that has none. From then on it is a name like
        // any other: Serialize stores it and a later Init does not replace it.
        if (loaded && !m_Name[0]) {
            char name[TRV_SEARCH_PATTERN_NAME_SIZE];
            if (TRV_HbkExtractName(rest, name, sizeof(name)))
                SetName(name);
        }
        return loaded;
    }
    if (strcmp(command, "$CSV") == 0)
        return LoadCsvKeywordsList(rest);
    if (strcmp(command, "$RGX") == 0)
        return LoadRegExData(rest);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::Init: invalid search pattern command - %s", m_Data);
    return 0;
}

// The new expression is kept aside until it compiles, so m_Regex is either usable or null. The
// pattern's mode is not passed on, so it does not make an expression ignore case.
int TRV_SearchPattern::LoadRegExData(const char* text)
{
    m_Regex.reset();
    auto regex = std::make_unique<TRV_Regex>();
    char reason[TRV_MAX_NAME];
    if (!regex->IsObjectValid() || !text ||
        !regex->Compile(text, strlen(text), reason, sizeof(reason))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::LoadRegExData: The specified regular expression is invalid.");
        return 0;
    }
    m_Regex = std::move(regex);
    m_DataType = TRV_PATTERN_DATA_REGEX;
    return 1;
}

int TRV_SearchPattern::LoadRegExFile(const char* path)
{
    std::string content;
    if (!TRV_LoadTextFile(path, kRegExFileMessages, &content))
        return 0;
    // The content is taken as one expression, not one per line, and ends at the first zero byte if
    // there is one.
    return LoadRegExData(content.c_str());
}

int TRV_SearchPattern::LoadCsvKeywordsFile(const char* path)
{
    std::string content;
    if (!TRV_LoadTextFile(path, kCsvFileMessages, &content))
        return 0;
    // The path is passed along just for the error texts; the null that LoadCsvKeywordsList gives
    // selects the other set of messages.
    return LoadCsvKeywords(content.c_str(), path);
}

int TRV_SearchPattern::LoadCsvKeywordsList(const char* text)
{
    return LoadCsvKeywords(text ? text : "", nullptr);
}

// Splits at commas and line ends; source is the file's path, or null for
// the rest of a "$CSV" definition.
int TRV_SearchPattern::LoadCsvKeywords(const char* text, const char* source)
{
    ClearKeywords();
    uint32_t position = 0;
    // The buffer has to be larger than kTokenSize, or an overlong keyword would arrive already cut
    // and pass the length test below.
    std::string token(TRV_MAX_PATH, '\0');
    while (TRV_GetToken3(text, &position, token.data(), static_cast<uint32_t>(token.size()), ",\r\n")) {
        // The length is tested before blanks are trimmed, so 255 characters and 5 trailing blanks
        // make 260 and are refused. One refused token fails the whole list.
        size_t length = strlen(token.c_str());
        // A keyword longer than 259 characters would be cut: refuse it.
        if (length == 0 || length >= kTokenSize) {
            if (source)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::LoadCsvKeywordsFile: Invalid CSV keywords file - %s",
                           source);
            else
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::LoadCsvKeywordsList: Invalid CSV keywords list");
            ClearKeywords();
            return 0;
        }
        // Leaves at least one character, so a token of three blanks becomes one blank here, is
        // emptied by the trimming of leading blanks below and is then skipped, not refused.
        while (length > 1 && IsBlankOrTab(token[length - 1]))
            --length;
        std::string keyword(token.c_str(), length);
        size_t start = 0;
        while (start < keyword.size() && IsBlankOrTab(keyword[start]))
            ++start;
        keyword.erase(0, start);
        if (keyword.empty())
            continue;
        if (!AddKeyword(keyword.c_str())) {
            ClearKeywords();
            return 0;
        }
    }
    // Reached with no keyword when the tokens were all blank or there were none; such a pattern
    // could not match, so it is an error.
    if (m_Keywords.Count() == 0) {
        if (source)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::LoadCsvKeywordsFile: No CSV keywords in file - %s", source);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::LoadCsvKeywordsList: No CSV keywords specified");
        return 0;
    }
    m_DataType = TRV_PATTERN_DATA_KEYWORDS;
    return 1;
}

int TRV_SearchPattern::AddKeyword(const char* text)
{
    char keyword[TRV_PATTERN_MAX_KEYWORD + 1];
    // The mode fixes the stored form: upper case here pairs with the TRV_FindPatternNC search in
    // FindKeyword. Changing the mode without a new Init would compare keywords in the wrong form.
    if (m_Mode == TRV_PATTERN_MODE_CASE) {
        TRV_StrnCpy(keyword, text, sizeof(keyword));
    } else if (m_Mode == TRV_PATTERN_MODE_NO_CASE) {
        TRV_StrCopyToUpper(text, keyword, sizeof(keyword));
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::AddKeyword: invalid search pattern mode - %lu",
                   static_cast<unsigned long>(m_Mode));
        return 0;
    }
    uint64_t length = strlen(keyword);
    // The list item is the length and the item's name is the keyword itself, which spares
    // FindKeyword from measuring it for each block.
    if (length == 0 || !m_Keywords.AddItemToTail(length, keyword)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::AddKeyword: cannot add keyword to the list");
        return 0;
    }
    if (length > m_MaxKeywordLength)
        m_MaxKeywordLength = static_cast<uint32_t>(length);
    return 1;
}

// ---- matching

int TRV_SearchPattern::ProcessDataBuffer(const char* buffer, size_t length, uint64_t* position,
                                         uint32_t* matchLength) const
{
    // Treats the buffer as the complete data: nothing carried, and a null keep because no block
    // follows. As a result of 1 covers a search without a hit, the caller must compare the
    // position with TRV_PATTERN_NO_POSITION.
    return FindInBlock(buffer, length, 0, true, position, matchLength, nullptr);
}

int TRV_SearchPattern::FindInBlock(const char* block, size_t length, size_t carried, bool atDataStart,
                                   uint64_t* position, uint32_t* matchLength, size_t* keep) const
{
    *position = TRV_PATTERN_NO_POSITION;
    *matchLength = 0;
    // The first carried bytes of the block were searched with the previous one. Position counts
    // from the start of the block, carried bytes included, and keep tells how much of its end the
    // next block needs in front.
    if (keep)
        *keep = 0;
    if (m_DataType == TRV_PATTERN_DATA_KEYWORDS) {
        if (m_Mode != TRV_PATTERN_MODE_CASE && m_Mode != TRV_PATTERN_MODE_NO_CASE) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::ProcessDataBuffer: invalid search mode - %lu",
                       static_cast<unsigned long>(m_Mode));
            return 0;
        }
        // An occurrence cut off by the block's end has at most all but its last byte here. With a
        // longest keyword of 8, 7 bytes are enough; a keyword of one byte cannot be cut, so
        // nothing is kept.
        if (keep && m_MaxKeywordLength > 1)
            *keep = m_MaxKeywordLength - 1;
        return FindKeyword(block, length, carried, position, matchLength);
    }
    if (m_DataType == TRV_PATTERN_DATA_REGEX)
        return FindRegex(block, length, carried, atDataStart, position, matchLength, keep);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::ProcessDataBuffer: invalid data type - %lu",
               static_cast<unsigned long>(m_DataType));
    return 0;
}

int TRV_SearchPattern::FindKeyword(const char* block, size_t length, size_t carried, uint64_t* position,
                                   uint32_t* matchLength) const
{
    // The first keyword in list order that occurs wins, not the leftmost hit: keywords "b" and "a"
    // on the data "ab" give position 1.
    for (auto* node = m_Keywords.GetHead(); node; node = node->m_Next) {
        // With 7 carried bytes and a keyword of 3, the search starts at 5: an occurrence there
        // covers bytes 5 to 7, and byte 7 is new. One at 4 would end in the carried bytes and was
        // found before.
        const size_t keywordLength = static_cast<size_t>(node->m_Item);
        // Only an occurrence that ends after the carried bytes is new.
        const size_t from = carried >= keywordLength ? carried - keywordLength + 1 : 0;
        // Keeps length - from below from wrapping, for example when a one-byte keyword meets a
        // block that holds nothing but its 7 carried bytes: from is 7 and so is length.
        if (from >= length)
            continue;
        size_t at = 0;
        int found = m_Mode == TRV_PATTERN_MODE_CASE
                        ? TRV_FindPattern(block + from, length - from, node->m_Name, keywordLength, &at)
                        : TRV_FindPatternNC(block + from, length - from, node->m_Name, keywordLength, &at);
        if (found) {
            *position = from + at;
            *matchLength = static_cast<uint32_t>(keywordLength);
            return 1;
        }
    }
    // No hit is a success too; the position still holds the value FindInBlock set.
    return 1;
}

int TRV_SearchPattern::FindRegex(const char* block, size_t length, size_t carried, bool atDataStart,
                                 uint64_t* position, uint32_t* matchLength, size_t* keep) const
{
    if (!m_Regex || !m_Regex->IsCompiled()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::ProcessDataBufferRegEx: regular expression is not set");
        return 0;
    }
    // A block that does not begin the data must not let "^" match at its first byte. Partial
    // matches are asked for just when keep is given, that is, when more data may follow.
    const uint32_t options = (atDataStart ? 0 : TRV_REGEX_NOT_BOL) | (keep ? TRV_REGEX_PARTIAL_END : 0);
    // A match that starts in the next block may look back this many bytes, so they are kept even
    // when nothing is pending.
    const size_t lookbehind = m_Regex->GetMaxLookbehind();
    bool found = false;
    size_t from = 0;
    // Goes through the matches from left to right. The first that reaches past the carried bytes
    // is reported; with keep the walk continues, because a later match may be cut off by the
    // block's end.
    for (;;) {
        size_t start = 0;
        size_t end = 0;
        int errorCode = 0;
        int result = m_Regex->Find(block, length, from, options, &start, &end, &errorCode);
        if (result == TRV_REGEX_ERROR) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPattern::ProcessDataBufferRegEx: Cannot evaluate regular expression.");
            return 0;
        }
        if (result == TRV_REGEX_NO_MATCH) {
            if (keep)
                *keep = lookbehind;
            return 1;
        }
        // In a block of 100 bytes, a partial match from 90 and a lookbehind of 2 keep 12 bytes.
        // The sum can exceed the block when the match starts near its front; SetCarry limits it.
        // keep cannot be null here, and a hit found earlier in the block stays reported.
        if (result == TRV_REGEX_PARTIAL) {
            // Whatever comes next may complete this match: keep it.
            *keep = length - start + lookbehind;
            return 1;
        }
        // Without this, end - start would wrap around, as both are unsigned.
        if (end < start)
            end = start;  // \K can set the start after the end
        // With 5 carried bytes a match from 2 to 5 lies wholly in them and belongs to the previous
        // block, while one from 4 to 7 is new.
        if (!found && end > carried) {
            found = true;
            *position = start;
            *matchLength = static_cast<uint32_t>(end - start);
            if (!keep)
                return 1;
        }
        // Walk on to the block's end to learn whether it cuts a match off.
        from = end > start ? end : start + 1;
        // An empty match moves on by one byte, or the loop would find it forever. One at the end
        // of a block of 100 gives 101 and stops here; from equal to length is still searched once.
        if (from > length) {
            if (keep)
                *keep = lookbehind;
            return 1;
        }
    }
}

// ---- forms

int TRV_SearchPattern::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField("Id", m_Id, 1) || !object->AddField("Name", m_Name, 1) ||
        !object->AddField("Operator", m_Operator, 1) || !object->AddField("Mode", m_Mode, 1))
        return 0;
    // A pattern without data gets no "Data" field, while a failure may leave the object with some
    // of the fields already added.
    if (m_Data && !object->AddField("Data", m_Data, 1))
        return 0;
    return 1;
}

int TRV_SearchPattern::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Results of these reads are not tested, so an absent field does not fail the call; SetData
    // alone decides the result. The id is read as well, so a copy made this way carries its
    // source's id.
    object->GetField("Id", &m_Id);
    object->GetField("Name", m_Name, sizeof(m_Name));
    object->GetField("Operator", &m_Operator);
    object->GetField("Mode", &m_Mode);
    return SetData(object->GetField("Data"));
}

int TRV_SearchPattern::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    const std::string op = std::to_string(m_Operator);
    const std::string mode = std::to_string(m_Mode);
    // The id is not written, and ImportXml leaves the pattern's id as it is, unlike the
    // configuration-object form.
    return exporter->AddElement(level, "pattern", GetData(),
                                {{"name", m_Name}, {"operator", op.c_str()}, {"mode", mode.c_str()}});
}

int TRV_SearchPattern::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // The attributes are read into local variables first, so one that fails leaves the pattern
    // unchanged. By default the operator is 10, "Contains", and the mode is 0.
    TRV_XmlImporter importer;
    char name[TRV_SEARCH_PATTERN_NAME_SIZE] = "";
    uint32_t op = 10;
    uint32_t mode = 0;
    if (!importer.GetStringProperty(element, "NAME", "", name, sizeof(name)) ||
        !importer.GetNumProperty(element, "OPERATOR", 10u, &op) || !importer.GetNumProperty(element, "MODE", 0u, &mode))
        return 0;
    SetName(name);
    m_Operator = op;
    m_Mode = mode;
    return SetData(element->GetValue());
}

int TRV_SearchPattern::SetContent(const TRV_SearchPattern* source)
{
    if (!source)
        return 0;
    TRV_ConfigObj object("Pattern", nullptr);
    if (!source->Serialize(&object))
        return 0;
    // Runs after the source was written out successfully, so a failing Serialize leaves this
    // pattern as it was.
    return Deserialize(&object);
}

TRV_SearchPattern* TRV_SearchPattern::Clone() const
{
    // The copy gets the same parent and, through SetContent, the same id, so its full id equals
    // the source's and one search context would count both in a single record. The caller owns the
    // copy; it is not added to the parent here.
    auto* copy = new (std::nothrow) TRV_SearchPattern(m_Parent);
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- names

int TRV_SearchPattern::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Fills the buffer although it gives 0, so a caller that ignores the result, as BuildOwnName
    // does, still has a text to show.
    if (!m_Data) {
        TRV_StrnCpy(buffer, "Invalid Pattern Data", size);
        return 0;
    }
    char data[kDescriptionDataLength + 1];
    TRV_BuildShortName(m_Data, kDescriptionDataLength, data, sizeof(data));
    snprintf(buffer, size, "%s: %s", GetOpDescriptor(m_Operator), data);
    return 1;
}

int TRV_SearchPattern::BuildFullId(char* buffer, uint32_t size, uint32_t* length) const
{
    // A parent id of "/0/2" and the id 3 give "/0/2:3", the key under which TRV_SearchContext
    // files the hits. Ids must therefore differ within a parent.
    std::string id;
    if (m_Parent) {
        char parentId[TRV_MAX_NAME];
        m_Parent->BuildFullId(parentId, sizeof(parentId));
        id = std::string(parentId) + ":";
    }
    id += std::to_string(m_Id);
    // This is the full length before any cut, so a value not below size tells the caller that the
    // buffer was too small.
    if (length)
        *length = static_cast<uint32_t>(id.size());
    return TRV_StrnCpy(buffer, id.c_str(), size);
}

int TRV_SearchPattern::BuildOwnName(char* buffer, uint32_t size) const
{
    if (m_Name[0])
        return TRV_StrnCpy(buffer, m_Name, size);
    // An unnamed pattern is shown by its description, such as "Contains: abc".
    BuildDescription(buffer, size);
    return 1;
}

int TRV_SearchPattern::BuildFullName(char* buffer, uint32_t size, uint32_t* length) const
{
    char own[TRV_SEARCH_PATTERN_NAME_SIZE];
    BuildOwnName(own, sizeof(own));
    std::string name;
    if (m_Parent) {
        char parentName[TRV_MAX_PATH];
        m_Parent->BuildFullName(parentName, sizeof(parentName));
        // The separator is added just for a parent that has a name: "Mail" and "Word" give "Mail -
        // Word", an empty parent name gives "Word".
        if (parentName[0])
            name = std::string(parentName) + " - ";
    }
    name += own;
    if (length)
        *length = static_cast<uint32_t>(name.size());
    return TRV_StrnCpy(buffer, name.c_str(), size);
}

int TRV_SearchPattern::BuildMatchingRuleName(uint32_t mode, char* buffer, uint32_t size) const
{
    // Mode 0 gives the path of names. Mode 1 gives the name of the enclosing set, unless that is
    // the root set or there is no parent; these cases and the other modes use the pattern's own
    // name.
    if (mode == 0)
        return BuildFullName(buffer, size);
    if (mode == 1 && m_Parent && !m_Parent->IsRootSet())
        return TRV_StrnCpy(buffer, m_Parent->GetName(), size);
    return BuildOwnName(buffer, size);
}
