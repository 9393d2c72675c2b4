/*
 * Checks a three-way merge of configuration trees, and the equality test that goes with it, on
 * trees written as short strings. Tree turns a string into an object through the recursive Parse,
 * the merge runs on a base, mine and theirs, and Text writes the result back in the same notation,
 * so one string comparison covers names, values, nesting and order. Each table row is one merge
 * rule with its expected outcome.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "configobj/TRV_ConfigMerge.h"
#include "configobj/TRV_ConfigObj.h"

namespace {

// Trees in a short form: "a=1" a field, "L{...}" a nested object, "=v" an
// unnamed field, items apart by blanks.
void Parse(const std::string& text, size_t* at, TRV_ConfigObj* object)
{
    while (*at < text.size()) {
        char c = text[*at];
        if (c == ' ') {
            ++*at;
            continue;
        }
        // Ends the nested object this call was made for. The brace is consumed here, so the
        // caller's loop goes on behind it: in "L{x=1} b=2" it resumes at the blank before b.
        if (c == '}') {
            ++*at;
            return;
        }
        size_t start = *at;
        while (*at < text.size() && (isalnum(static_cast<unsigned char>(text[*at])) || text[*at] == '_'))
            ++*at;
        // An item that starts with '=' leaves this empty, so "unnamed" here means an empty name,
        // not a null one.
        std::string name = text.substr(start, *at - start);
        if (text[*at] == '{') {
            ++*at;
            TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
            ASSERT_NE(child, nullptr);
            Parse(text, at, child);
            continue;
        }
        ASSERT_EQ(text[*at], '=') << text;
        size_t value = ++*at;
        while (*at < text.size() && text[*at] != ' ' && text[*at] != '}')
            ++*at;
        // The last argument 0 allows repeated names, which the row with "k=1 k=2" needs.
        ASSERT_EQ(object->AddField(name.c_str(), text.substr(value, *at - value).c_str(), 0),
                  1);
    }
}

TRV_ConfigObj Tree(const std::string& text)
{
    TRV_ConfigObj root("Root", nullptr);
    size_t at = 0;
    Parse(text, &at, &root);
    return root;
}

std::string Text(const TRV_ConfigObj& object)
{
    // Null and empty names print alike, and so do null and empty values, so these texts can't tell
    // them apart.
    std::string out;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!out.empty())
            out += ' ';
        out += field->GetName() ? field->GetName() : "";
        if (field->IsConfigObj())
            out += "{" + Text(*static_cast<const TRV_ConfigObj*>(field)) + "}";
        else
            out += std::string("=") + (field->GetValue() ? field->GetValue() : "");
    }
    return out;
}

}  // namespace

TEST(ConfigMergeTest, TheFileKeepsTheOtherWritersChangesAndTakesOnlyMine)
{
    struct Case {
        const char* What;
        const char* Base;
        const char* Mine;
        const char* Theirs;
        const char* Merged;
    };
    const Case cases[] = {
        {"their change of a value I kept", "a=1 b=1", "a=1 b=1", "a=2 b=1", "a=2 b=1"},
        {"my change wins", "a=1", "a=3", "a=2", "a=3"},
        {"both changed different values", "a=1 b=1", "a=2 b=1", "a=1 b=2", "a=2 b=2"},
        {"their addition stays", "L{x=1}", "L{x=1}", "L{x=1 y=2}", "L{x=1 y=2}"},
        {"both added", "L{x=1}", "L{x=1 m=1}", "L{x=1 t=1}", "L{x=1 m=1 t=1}"},
        {"my addition in its place", "a=1 c=1", "a=1 b=1 c=1", "a=1 c=1 d=1", "a=1 b=1 c=1 d=1"},
        {"my removal goes", "L{x=1 y=1}", "L{x=1}", "L{x=1 y=1 z=1}", "L{x=1 z=1}"},
        {"their removal goes", "L{x=1 y=1}", "L{x=1 y=1}", "L{x=1}", "L{x=1}"},
        {"a record they removed does not come back", "L{c{s=1}}", "L{c{s=2}}", "L{}", "L{}"},
        {"a value they removed that I changed stays", "a=1 b=1", "a=1 b=2", "a=1", "a=1 b=2"},
        {"records merge field by field", "C{a{n=1} b{n=1}}", "C{a{n=2} b{n=1}}", "C{a{n=1} b{n=3}}",
         "C{a{n=2} b{n=3}}"},
        {"an object both made", "L{}", "L{c{k=1}}", "L{c{k=2 u=1}}", "L{c{k=1 u=1}}"},
        {"my reorder", "L{x=1 y=1}", "L{y=1 x=1}", "L{x=1 y=1 z=1}", "L{y=1 x=1 z=1}"},
        {"their reorder", "L{x=1 y=1}", "L{x=1 y=1 m=1}", "L{y=1 x=1}", "L{y=1 x=1 m=1}"},
        {"unnamed children whole, mine changed", "D{=a}", "D{=a =b}", "D{=c}", "D{=a =b}"},
        {"unnamed children whole, mine kept", "D{=a}", "D{=a}", "D{=c}", "D{=c}"},
        {"repeated names whole", "D{k=1}", "D{k=1}", "D{k=1 k=2}", "D{k=1 k=2}"},
        {"no base: mine wins, theirs' own stay", "", "a=1 L{m=1}", "a=2 b=2 L{t=1}", "a=1 b=2 L{m=1 t=1}"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj base = Tree(c.Base);
        TRV_ConfigObj mine = Tree(c.Mine);
        TRV_ConfigObj theirs = Tree(c.Theirs);
        TRV_ConfigObj out("Root", nullptr);
        // Put in beforehand so that a merge that only adds to the output is caught: no expected
        // string holds this field.
        out.AddField("stale", "1", 1);
        ASSERT_EQ(TRV_ConfigMerge::Merge(base, mine, theirs, &out), 1) << c.What;
        EXPECT_EQ(Text(out), c.Merged) << c.What;
    }
}

TEST(ConfigMergeTest, EqualComparesNamesValuesAndOrder)
{
    TRV_ConfigObj a = Tree("a=1 L{x=1 y=2}");
    EXPECT_EQ(TRV_ConfigMerge::Equal(&a, &a), 1);
    TRV_ConfigObj same = Tree("a=1 L{x=1 y=2}");
    EXPECT_EQ(TRV_ConfigMerge::Equal(&a, &same), 1);
    // Each tree differs from a in one respect: order, a value, a missing field, an object's name,
    // or a plain field where a has an object.
    for (const char* other : {"a=1 L{y=2 x=1}", "a=1 L{x=1 y=3}", "a=1 L{x=1}", "a=1 M{x=1 y=2}", "a=1 L=1"}) {
        TRV_ConfigObj b = Tree(other);
        EXPECT_EQ(TRV_ConfigMerge::Equal(&a, &b), 0) << other;
    }
    EXPECT_EQ(TRV_ConfigMerge::Equal(&a, nullptr), 0);
    EXPECT_EQ(TRV_ConfigMerge::Equal(nullptr, nullptr), 1);
}
