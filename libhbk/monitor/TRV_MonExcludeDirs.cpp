/*
 * Decides whether a directory is left out of change monitoring by testing it against a list of
 * rules. AddExcludeDir parses a text into a match kind and a pattern and stores it ready for
 * comparison: trimmed, folded to lower case or compiled. IsDirExcluded trims and folds the
 * directory once and stops at the first rule that matches. The case setting is stored with each
 * rule, so SetIgnoreCase has to be called before the rules it should affect are added.
 */
#include "monitor/TRV_MonExcludeDirs.h"

#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"

namespace {

// Works on single bytes and changes A to Z only, so UTF-8 letters outside ASCII still compare with
// case.
std::string Fold(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Without a trailing separator ("/" stays "/").
std::string Trimmed(const char* text)
{
    std::string value = text ? text : "";
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TRV_MonExcludeDirs::TRV_MonExcludeDirs()
{
    SetObjectValid(1);
}

TRV_MonExcludeDirs::TRV_MonExcludeDirs(const TRV_MonExcludeDirs& other) : TRV_Object()
{
    CopyFrom(other);
    SetObjectValid(1);
}

TRV_MonExcludeDirs& TRV_MonExcludeDirs::operator=(const TRV_MonExcludeDirs& other)
{
    // CopyFrom appends, so the old rules are cleared first; without this test a self-assignment
    // would empty its own source.
    if (this != &other) {
        ClearAll();
        CopyFrom(other);
    }
    return *this;
}

TRV_MonExcludeDirs::~TRV_MonExcludeDirs()
{
    ClearAll();
}

void TRV_MonExcludeDirs::CopyFrom(const TRV_MonExcludeDirs& other)
{
    m_IgnoreCase = other.m_IgnoreCase;
    m_NextId = other.m_NextId;
    for (const Rule& rule : other.m_Rules) {
        Rule copy;
        copy.Id = rule.Id;
        copy.Kind = rule.Kind;
        copy.IgnoreCase = rule.IgnoreCase;
        copy.HasPattern = rule.HasPattern;
        copy.Pattern = rule.Pattern;
        // The expression has a single owner, so the copy compiles the pattern again with the
        // rule's own case setting.
        if (rule.Regex && rule.Regex->IsCompiled()) {
            copy.Regex = std::make_unique<TRV_Regex>();
            copy.Regex->SetCaseless(rule.IgnoreCase);
            copy.Regex->Compile(rule.Pattern.c_str());
        }
        m_Rules.push_back(std::move(copy));
    }
}

int TRV_MonExcludeDirs::ClearAll()
{
    // The case setting stays, so it can be chosen before SetExcludeDirs, which clears the rules
    // first.
    m_Rules.clear();
    m_NextId = 0;
    return 1;
}

int TRV_MonExcludeDirs::SetExcludeDirs(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 1;
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!AddExcludeDir(field->GetName()))
            return 0;
    }
    return 1;
}

int TRV_MonExcludeDirs::AddExcludeDir(const char* text)
{
    const char* p = text ? text : "";
    if (*p != '$')
        return AddExcludeDir(TRV_MON_EXCLUDE_EQUALS, p);
    static constexpr const char* kWords[] = {"EQUALS", "BEGINS", "CONTAINS", "ENDS", "REGEX"};
    ++p;
    const char* word = p;
    while (*p && *p != ' ' && *p != '\t')
        ++p;
    const std::string macro(word, static_cast<size_t>(p - word));
    while (*p == ' ' || *p == '\t')
        ++p;
    // The index of the word is the match kind, so kWords must keep the order of the constants.
    // "$begins  /srv/tmp" gives the word "begins", skips both blanks and adds kind 1 with
    // "/srv/tmp". "$BEGINS" alone has no pattern and ends in the error below.
    for (uint32_t kind = 0; kind < 5; ++kind) {
        if (!macro.empty() && strcasecmp(macro.c_str(), kWords[kind]) == 0 && *p)
            return AddExcludeDir(kind, p);
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonExcludeDirs::AddExcludeDir: invalid exclude directory macro command - %s",
               text ? text : "");
    return 0;
}

int TRV_MonExcludeDirs::AddExcludeDir(uint32_t kind, const char* pattern)
{
    // An expression is kept as written, since a final '/' may be part of it.
    const std::string value = kind == TRV_MON_EXCLUDE_REGEX ? std::string(pattern ? pattern : "") : Trimmed(pattern);
    for (const Rule& rule : m_Rules) {
        if (rule.HasPattern && rule.Pattern == value && rule.Kind == kind && rule.IgnoreCase == m_IgnoreCase)
            return 1;
    }
    Rule rule;
    rule.Id = m_NextId++;
    rule.Kind = kind;
    rule.IgnoreCase = m_IgnoreCase;
    // Matches skips a rule without a pattern; an empty CONTAINS or ENDS text would otherwise fit
    // any directory.
    rule.HasPattern = pattern && *pattern;
    // Lower case could change what an expression means (\D is not \d), so it is left alone and
    // compiled caseless instead.
    rule.Pattern = m_IgnoreCase && kind != TRV_MON_EXCLUDE_REGEX ? Fold(value) : value;
    if (!pattern) {
        m_Rules.push_back(std::move(rule));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonExcludeDirs::AddExcludeDir: cannot set exclude directory pattern");
        return 0;
    }
    if (kind == TRV_MON_EXCLUDE_REGEX) {
        auto regex = std::make_unique<TRV_Regex>();
        regex->SetCaseless(m_IgnoreCase);
        char error[TRV_MAX_NAME];
        if (!regex->Compile(value.c_str(), error, sizeof(error))) {
            m_Rules.push_back(std::move(rule));
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonExcludeDirs::AddExcludeDir: Invalid RegEx Pattern - %s (%s)",
                       value.c_str(), error);
            return 0;
        }
        rule.Regex = std::move(regex);
    }
    m_Rules.push_back(std::move(rule));
    return 1;
}

bool TRV_MonExcludeDirs::Matches(const Rule& rule, const std::string& directory, const std::string& folded) const
{
    if (!rule.HasPattern)
        return false;
    const std::string& path = rule.IgnoreCase && rule.Kind != TRV_MON_EXCLUDE_REGEX ? folded : directory;
    const std::string& pattern = rule.Pattern;
    switch (rule.Kind) {
    case TRV_MON_EXCLUDE_EQUALS:
        return path == pattern;
    case TRV_MON_EXCLUDE_BEGINS:
        // The character after the pattern must be '/': for "/srv/tmp" that is index 8 of
        // "/srv/tmp/a". The root needs the other test, because with "/" and "/home" index 1 is 'h'
        // but the pattern itself ends in '/'.
        return path == pattern || (path.compare(0, pattern.size(), pattern) == 0 && path.size() > pattern.size() &&
                                   (pattern.back() == '/' || path[pattern.size()] == '/'));
    case TRV_MON_EXCLUDE_CONTAINS:
        return path.find(pattern) != std::string::npos;
    case TRV_MON_EXCLUDE_ENDS:
        // No component boundary is asked for: "tmp" also matches "/srv/mytmp", where the last 3 of
        // 10 characters are compared.
        return EndsWith(path, pattern);
    case TRV_MON_EXCLUDE_REGEX:
        return rule.Regex && rule.Regex->Match(path.data(), path.size()) == TRV_REGEX_MATCH;
    default:
        return false;
    }
}

int TRV_MonExcludeDirs::IsDirExcluded(const char* directory) const
{
    if (m_Rules.empty() || !directory)
        return 0;
    const std::string path = Trimmed(directory);
    const std::string folded = Fold(path);
    for (const Rule& rule : m_Rules) {
        if (Matches(rule, path, folded))
            return 1;
    }
    return 0;
}
