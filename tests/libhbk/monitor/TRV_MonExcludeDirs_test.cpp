/*
 * Checks the rules that decide whether a directory is excluded from monitoring. A rule is plain
 * text with an optional leading $ command that selects the kind of match; without one the whole
 * path must be equal. The tests add rules as text or from a configuration object, then query
 * single directories, covering case handling, refused and duplicate rules, and copies.
 */
#include "monitor/TRV_MonExcludeDirs.h"

#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

TEST(TRV_MonExcludeDirs, EachKindMatchesItsOwnWay)
{
    struct Case {
        const char* Rule;
        const char* Directory;
        int Excluded;
    };
    // A trailing slash on the directory is ignored. $BEGINS matches whole path parts, so /srv/tmp
    // covers /srv/tmp/sub but not /srv/tmpfiles. Paths are case-sensitive by default, while the
    // command word is not.
    const Case cases[] = {
        {"/srv/tmp", "/srv/tmp", 1},
        {"/srv/tmp", "/srv/tmp/", 1},
        {"/srv/tmp", "/srv/tmp/sub", 0},
        {"/srv/tmp", "/srv/temporary", 0},
        {"/srv/tmp", "/SRV/TMP", 0},
        {"$EQUALS /srv/tmp", "/srv/tmp", 1},
        {"$BEGINS /srv/tmp", "/srv/tmp", 1},
        {"$BEGINS /srv/tmp", "/srv/tmp/sub/deeper", 1},
        {"$BEGINS /srv/tmp", "/srv/tmpfiles", 0},
        {"$BEGINS /srv/tmp", "/x/srv/tmp", 0},
        {"$begins /srv/tmp/", "/srv/tmp/sub", 1},
        {"$CONTAINS cache", "/home/a/.cache/x", 1},
        {"$CONTAINS cache", "/home/a/Cache", 0},
        {"$ENDS /logs", "/app/logs", 1},
        {"$ENDS /logs", "/logs/app/logs", 1},
        {"$ENDS /logs", "/logs/app", 0},
        {"$REGEX ^/data/\\d+$", "/data/2024", 1},
        {"$REGEX ^/data/\\d+$", "/data/x2024", 0},
        {"$REGEX ^/data/\\d+$", "/DATA/2024", 0},
    };
    for (const Case& c : cases) {
        // One rule per object, so no earlier case can cause a match.
        TRV_MonExcludeDirs rules;
        ASSERT_EQ(rules.AddExcludeDir(c.Rule), 1) << c.Rule;
        EXPECT_EQ(rules.IsDirExcluded(c.Directory), c.Excluded) << c.Rule << " on " << c.Directory;
    }
}

TEST(TRV_MonExcludeDirs, IgnoreCaseFoldsPathsAndMatchesExpressionsCaseless)
{
    TRV_MonExcludeDirs rules;
    // The flag works on both sides: rule /Srv/Tmp and directory /SRV/tmp/x differ in case from
    // each other and still match.
    rules.SetIgnoreCase(1);
    ASSERT_EQ(rules.AddExcludeDir("$BEGINS /Srv/Tmp"), 1);
    ASSERT_EQ(rules.AddExcludeDir("$REGEX ^/data/\\d+$"), 1);
    EXPECT_EQ(rules.IsDirExcluded("/SRV/tmp/x"), 1);
    EXPECT_EQ(rules.IsDirExcluded("/DATA/42"), 1);
    // \d stays a digit class: the expression is not upper-cased.
    EXPECT_EQ(rules.IsDirExcluded("/data/x"), 0);
}

TEST(TRV_MonExcludeDirs, BadRulesAreRefusedAndDuplicatesAddedOnce)
{
    ReportCapture capture;
    TRV_MonExcludeDirs rules;
    EXPECT_EQ(rules.AddExcludeDir("$SOMETIMES /x"), 0);
    EXPECT_EQ(rules.AddExcludeDir("$EQUALS    "), 0);
    EXPECT_TRUE(capture.Contains("invalid exclude directory macro command"));
    EXPECT_EQ(rules.AddExcludeDir("$REGEX ([unclosed"), 0);
    EXPECT_TRUE(capture.Contains("Invalid RegEx Pattern"));
    // The refused expression must not stay behind as a literal rule.
    EXPECT_EQ(rules.IsDirExcluded("([unclosed"), 0);
    // Taken after the refusals, so the difference shows only what follows: /a once, although
    // adding it again also returns 1, and $BEGINS /a, which is a different rule on the same path.
    const uint32_t before = rules.GetRuleCount();
    EXPECT_EQ(rules.AddExcludeDir("/a"), 1);
    EXPECT_EQ(rules.AddExcludeDir("/a"), 1);
    EXPECT_EQ(rules.AddExcludeDir("$BEGINS /a"), 1);
    EXPECT_EQ(rules.GetRuleCount(), before + 2);
    // An empty rule matches nothing; no rules exclude nothing.
    TRV_MonExcludeDirs empty;
    EXPECT_EQ(empty.IsDirExcluded("/"), 0);
    EXPECT_EQ(empty.AddExcludeDir(""), 1);
    EXPECT_EQ(empty.IsDirExcluded("/"), 0);
    EXPECT_EQ(empty.IsDirExcluded(""), 0);
}

TEST(TRV_MonExcludeDirs, SetFromObjectAndCopyOwnTheirRules)
{
    TRV_ConfigObj object("ExcludeDirs", nullptr);
    // The rule is the field's name; its value stays empty.
    object.AddField("$BEGINS /one", "", 0);
    object.AddField("$REGEX /two$", "", 0);
    TRV_MonExcludeDirs rules;
    ASSERT_EQ(rules.SetExcludeDirs(&object), 1);
    // Copied before the original is cleared, so matches from the copy, the expression included,
    // prove that it has rules of its own.
    TRV_MonExcludeDirs copy(rules);
    rules.ClearAll();
    EXPECT_EQ(rules.IsDirExcluded("/one/x"), 0);
    EXPECT_EQ(copy.IsDirExcluded("/one/x"), 1);
    EXPECT_EQ(copy.IsDirExcluded("/x/two"), 1);
}

}  // namespace
