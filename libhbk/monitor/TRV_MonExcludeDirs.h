// TRV_MonExcludeDirs: the excluded directories of a disk change monitor.
// The manager asks, for every change, whether the directory that holds the
// changed item is excluded. Each rule is a pattern with a match kind, named
// in the rule text by a macro word before the pattern ("$BEGINS /srv/tmp");
// a text without one is an EQUALS rule:
//   EQUALS    the directory is exactly the pattern;
//   BEGINS    the directory is the pattern or lies below it (a component
//             boundary: "/srv/tmp" does not exclude "/srv/tmpfiles");
//   CONTAINS  the pattern occurs anywhere in the directory's path;
//   ENDS      the directory's path ends with the pattern;
//   REGEX     the PCRE2 expression matches the path.
// Paths are compared byte for byte (letter case counts); with ignore case
// on, ASCII letters compare without case and expressions are matched
// caseless. Macro words are read in any letter case. A trailing '/' of a
// pattern or directory is not part of the comparison ("/" stays "/").
//
// Owned by its manager; filled before the monitor starts and then read by
// the monitor threads at once (no lock: the rules do not change while
// watched). A copy owns its own rules and expressions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Object.h"
#include "text/TRV_Regex.h"

class TRV_ConfigObj;

// Match kinds.
constexpr uint32_t TRV_MON_EXCLUDE_EQUALS = 0;
constexpr uint32_t TRV_MON_EXCLUDE_BEGINS = 1;
constexpr uint32_t TRV_MON_EXCLUDE_CONTAINS = 2;
constexpr uint32_t TRV_MON_EXCLUDE_ENDS = 3;
constexpr uint32_t TRV_MON_EXCLUDE_REGEX = 4;

class TRV_MonExcludeDirs : public TRV_Object {
public:
    TRV_MonExcludeDirs();
    TRV_MonExcludeDirs(const TRV_MonExcludeDirs& other);
    TRV_MonExcludeDirs& operator=(const TRV_MonExcludeDirs& other);
    ~TRV_MonExcludeDirs() override;

    // Replaces every rule by the field names of the object, in order. 0 at
    // the first rule that cannot be added (those before it stay).
    int SetExcludeDirs(const TRV_ConfigObj* object);
    // Parses one rule text and adds it; 0 (reported) for a bad macro or an
    // expression that does not compile.
    int AddExcludeDir(const char* text);
    // 1 when a rule excludes the directory.
    int IsDirExcluded(const char* directory) const;
    // Removes every rule. 1.
    int ClearAll();

    uint32_t GetRuleCount() const { return static_cast<uint32_t>(m_Rules.size()); }
    // Letter case ignored by the rules added from now on.
    void SetIgnoreCase(int ignoreCase) { m_IgnoreCase = ignoreCase ? 1 : 0; }
    int GetIgnoreCase() const { return m_IgnoreCase; }

protected:
    // Adds a rule of a known kind; an existing rule of the same pattern and
    // kind is not added again.
    int AddExcludeDir(uint32_t kind, const char* pattern);

private:
    struct Rule {
        uint32_t Id = 0;
        uint32_t Kind = TRV_MON_EXCLUDE_EQUALS;
        int IgnoreCase = 0;
        bool HasPattern = false;
        std::string Pattern;
        std::unique_ptr<TRV_Regex> Regex;
    };
    void CopyFrom(const TRV_MonExcludeDirs& other);
    bool Matches(const Rule& rule, const std::string& directory, const std::string& folded) const;

    std::vector<Rule> m_Rules;
    uint32_t m_NextId = 0;
    int m_IgnoreCase = 0;
};
