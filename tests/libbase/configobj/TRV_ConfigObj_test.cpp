/*
 * Exercises the configuration object tree: lookups, typed values, copies, sealed files, line
 * stores, buffers, encryption and extreme nesting. FillTree builds one awkward tree that many
 * tests share, and Compare judges whether a copy or a round trip kept it. The file fixture saves
 * that tree and keeps its bytes, from which tests derive damaged variants or check that a failed
 * save left them alone. The file, store and buffer readers are held to the same rule: a refused
 * input leaves the target's earlier content as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_Protect.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kKey = "test-key-1";

// Some tests make the directory read-only: it is made writable again
// before it goes.
struct WritableTempDir : TempDir {
    // A derived destructor runs before its base's, so write permission is back by the time the
    // TempDir part is destroyed. This also covers tests that return early from a failed assertion
    // or a skip.
    ~WritableTempDir() { chmod(Path().c_str(), 0700); }
};

void WriteAll(const std::string& path, const std::string& content)
{
    // The stream's destructor flushes and closes the file before the function returns, so a Load
    // right after it sees the whole content. A failed write isn't reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Texts that a naive line format would break.
const char* const kAwkward[] = {
    "",
    "plain",
    "two\nlines",
    "cr\rlf\r\n",
    "a=b=c",
    "=",
    "\"quoted\" and 'single'",
    "back\\slash\\n not a newline",
    "tab\there",
    " leading and trailing ",
    "\x01\x02\x1f\x7f control",
    "UTF-8: \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x81",
    "\xff\xfe not UTF-8",
    "E",
    "O x",
    "SEAL 12 abc",
};

// Three levels with every value kind and awkward names and values.
void FillTree(TRV_ConfigObj& root)
{
    // Several numbers sit at the limits of their types, and Dup is added twice because the last
    // argument 0 permits repeated names.
    root.AddField("FileType", static_cast<int32_t>(1009), 0);
    root.AddField("Version", "16.8.24", 0);
    root.AddField("Port", static_cast<uint16_t>(65535), 0);
    root.AddField("Min32", std::numeric_limits<int32_t>::min(), 0);
    root.AddField("Max32", std::numeric_limits<uint32_t>::max(), 0);
    root.AddField("Max64", std::numeric_limits<uint64_t>::max(), 0);
    root.AddField("Min64", std::numeric_limits<int64_t>::min(), 0);
    // One third has no exact decimal form, so it comes back equal only if the stored text carries
    // enough digits, 17 significant ones for a double.
    root.AddField("Ratio", 1.0 / 3.0, 0);
    root.AddField("Dup", "first", 0);
    root.AddField("Dup", "second", 0);
    TRV_ConfigObj* level2 = root.AddConfigObj("Level=2\nname");
    ASSERT_NE(level2, nullptr);
    int i = 0;
    for (const char* text : kAwkward) {
        // The running number keeps these names distinct whatever the text is: entry 4, "a=b=c",
        // becomes "n4a=b=c". The file layout test searches for that very name, so a text inserted
        // before it changes what that test must look for.
        std::string name = std::string("n") + std::to_string(i++) + text;
        level2->AddField(name.c_str(), text, 0);
        if (*text)  // the empty name is the next level's
            level2->AddField(text, "by awkward name", 0);
    }
    TRV_ConfigObj* level3 = level2->AddConfigObj("");
    ASSERT_NE(level3, nullptr);
    level3->AddField("Deep", "\xe2\x9c\x93", 0);
    level3->AddConfigObj("Empty");
    // The constructor sets the owner but doesn't link the object, hence the AddField. Its name is
    // null, which is not the same as the empty name of level3 itself.
    TRV_ConfigObj* unnamed = new TRV_ConfigObj(nullptr, level3);
    level3->AddField(unnamed);
    // A null name needs a ready field, since AddField refuses a null name given directly. A
    // null-named item must stay last, because the load test checks the tail of this list for one.
    level3->AddField(new TRV_Field(nullptr, "no name"));
}

uint32_t KindOf(const TRV_ConfigObj& object, const char* name)
{
    TRV_Field* field = nullptr;
    return object.GetFieldByName(name, &field) ? field->GetKind() : 0xFFFFFFFFu;
}

// Exposes the protected buffer form.
struct BufferForm : TRV_ConfigObj {
    using TRV_ConfigObj::TRV_ConfigObj;
    using TRV_ConfigObj::DoDeserialize;
    using TRV_ConfigObj::DoSerialize;
};

}  // namespace

// ---- lookups, sizes, insertion ----

TEST(ConfigObj, EmptyObjectSizesAndCounts)
{
    TRV_ConfigObj report("Report", nullptr);
    ASSERT_EQ(report.IsObjectValid(), 1u);
    // Six letters and the terminator of "Report" plus a fixed 11 give 18. An object without a name
    // has only the 11, as checked below.
    EXPECT_EQ(report.GetDataSize(), 18u);
    EXPECT_EQ(report.GetTotalFieldCount(), 1u);
    EXPECT_EQ(report.GetFieldCount(), 0u);

    TRV_Field* field = nullptr;
    EXPECT_EQ(report.GetFieldByIndex(0, &field), 0);
    EXPECT_EQ(report.GetFieldByName("x", &field), 0);
    EXPECT_EQ(field, nullptr);

    TRV_ConfigObj unnamed;
    EXPECT_EQ(unnamed.IsObjectValid(), 1u);
    EXPECT_EQ(unnamed.GetOwner(), nullptr);
    EXPECT_EQ(unnamed.GetDataSize(), 11u);
}

TEST(ConfigObj, SizeAndCountWalkEveryLevel)
{
    TRV_ConfigObj root("Root", nullptr);
    root.AddField("A", "12", 0);                     // 2 + 3 + 11
    TRV_ConfigObj* child = root.AddConfigObj("Kid");  // 4 + 11 + ...
    child->AddField("B", "", 0);                      // 2 + 1 + 11
    // 16 for the root, 16 for A, 15 for Kid and 14 for B make 61. Each item costs 11 plus its name
    // and, for a plain field, its value, both with their terminators.
    EXPECT_EQ(root.GetDataSize(), 5u + 11 + 16 + 15 + 14);
    EXPECT_EQ(root.GetTotalFieldCount(), 4u);
    EXPECT_EQ(root.GetFieldCount(), 2u);
}

TEST(ConfigObj, LookupsAreCaseSensitiveAndFindTheFirst)
{
    TRV_ConfigObj object("O", nullptr);
    object.AddField("Name", "upper", 0);
    object.AddField("Name", "second", 0);
    TRV_Field* field = nullptr;
    EXPECT_EQ(object.GetFieldByName("name", &field), 0);
    EXPECT_EQ(object.IsFieldExists("name"), 0);
    EXPECT_EQ(object.IsFieldExists("Name"), 1);
    EXPECT_EQ(object.GetFieldByName(nullptr, &field), 0);
    EXPECT_STREQ(object.GetField("Name"), "upper");

    ASSERT_EQ(object.GetFieldByIndex(1, &field), 1);
    EXPECT_STREQ(field->GetValue(), "second");
    EXPECT_EQ(object.GetFieldByIndex(2, &field), 0);

    // Deletes just the first match, so the second field of that name moves up and becomes the one
    // found by name.
    EXPECT_EQ(object.DeleteField("Name"), 1);
    EXPECT_STREQ(object.GetField("Name"), "second");
    EXPECT_EQ(object.DeleteField("Missing"), 0);
}

TEST(ConfigObj, UniqueAdditionsRefuseDuplicatesWithADebugReport)
{
    ReportCapture capture;
    // Duplicates are reported at debug level, so that level is set for the refusals and changed
    // back before the messages are checked.
    TRV_SetReportLevel(TRV_LEVEL_DEBUG);
    TRV_ConfigObj object("O", nullptr);
    ASSERT_EQ(object.AddField("Key", "1", 1), 1);

    // Every form refuses a name already present and leaves the count alone.
    EXPECT_EQ(object.AddField("Key", "2", 1), 0);
    EXPECT_EQ(object.AddField("Key", static_cast<uint32_t>(2), 1), 0);
    TRV_Field* ready = new TRV_Field("Key", "3");
    EXPECT_EQ(object.AddField(ready, 1), 0);
    // A refused field stays with the caller: it gets no owner and keeps its own name, which lets
    // the same two fields be added further down without the flag.
    EXPECT_EQ(ready->GetOwner(), nullptr);
    TRV_Field* renamed = new TRV_Field("Other", "4");
    EXPECT_EQ(object.AddField("Key", renamed, 1), 0);
    EXPECT_STREQ(renamed->GetName(), "Other");
    EXPECT_EQ(object.GetFieldCount(), 1u);
    TRV_SetReportLevel(TRV_LEVEL_INFO);

    ASSERT_EQ(capture.Messages().size(), 4u);
    for (const auto& m : capture.Messages()) {
        EXPECT_EQ(m.Level, TRV_LEVEL_DEBUG);
        EXPECT_EQ(m.Text, "Duplicate field name - Key");
    }

    // Without the flag a second field of that name is appended.
    EXPECT_EQ(object.AddField(ready, 0), 1);
    EXPECT_EQ(object.AddField("Key", renamed, 0), 1);
    EXPECT_STREQ(renamed->GetName(), "Key");
    EXPECT_EQ(renamed->GetNameLength(), 4u);
    EXPECT_EQ(object.GetFieldCount(), 3u);
    EXPECT_STREQ(object.GetField("Key"), "1");
}

TEST(ConfigObj, AddFieldOwnerFlag)
{
    TRV_ConfigObj object("O", nullptr);
    TRV_ConfigObj other("Other", nullptr);
    TRV_Field* kept = new TRV_Field("A", "a");
    kept->SetOwner(&other);
    // The third argument decides the owner: 0 leaves the one already set, even if that is another
    // object, and 1 makes the receiving object the owner.
    ASSERT_EQ(object.AddField(kept, 0, 0), 1);
    EXPECT_EQ(kept->GetOwner(), &other);
    TRV_Field* owned = new TRV_Field("B", "b");
    ASSERT_EQ(object.AddField(owned, 0, 1), 1);
    EXPECT_EQ(owned->GetOwner(), &object);
    EXPECT_EQ(object.AddField(static_cast<TRV_Field*>(nullptr)), 0);
}

TEST(ConfigObj, ChildObjectsBelongToTheParent)
{
    TRV_ConfigObj root("Root", nullptr);
    TRV_ConfigObj* made = new TRV_ConfigObj("Child", &root);
    EXPECT_EQ(made->GetOwner(), &root);
    EXPECT_EQ(root.GetFieldCount(), 0u);  // the constructor does not link
    ASSERT_EQ(root.AddField(made), 1);

    TRV_ConfigObj* found = nullptr;
    ASSERT_EQ(root.GetField("Child", &found), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(root.GetConfigObj("Child"), made);
    ASSERT_EQ(root.AddConfigObj("Second", &found), 1);
    EXPECT_EQ(found->GetOwner(), &root);
    EXPECT_EQ(root.GetConfigObj("Missing"), nullptr);

    // A plain field is never handed out as an object, nor an object as a value.
    root.AddField("Plain", "x", 0);
    found = nullptr;
    EXPECT_EQ(root.GetField("Plain", &found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(root.GetConfigObj("Plain"), nullptr);
    EXPECT_EQ(root.GetField("Child"), nullptr);
    std::string text = "untouched";
    EXPECT_EQ(root.GetField("Child", &text), 0);
    EXPECT_EQ(text, "untouched");
}

TEST(ConfigObj, ValueExistsClearAndDelete)
{
    TRV_ConfigObj object("O", nullptr);
    object.AddField("/tmp/a", "", 0);
    object.AddField("B", "value", 0);
    object.AddConfigObj("value");
    EXPECT_EQ(object.IsValueExists("value"), 1);
    EXPECT_EQ(object.IsValueExists(""), 1);
    EXPECT_EQ(object.IsValueExists("Value"), 0);
    EXPECT_EQ(object.IsValueExists(nullptr), 0);
    EXPECT_EQ(object.Clear(), 1);
    EXPECT_EQ(object.GetFieldCount(), 0u);
    EXPECT_EQ(object.IsValueExists(""), 0);
}

// ---- typed values ----

TEST(ConfigObj, TypedFieldsReadBackTheirValue)
{
    TRV_ConfigObj object("O", nullptr);
    ASSERT_EQ(object.AddField("Text", "hello", 0), 1);
    ASSERT_EQ(object.AddField("U16", static_cast<uint16_t>(65535), 0), 1);
    ASSERT_EQ(object.AddField("I32", static_cast<int32_t>(-5), 0), 1);
    ASSERT_EQ(object.AddField("U32", static_cast<uint32_t>(4294967295u), 0), 1);
    ASSERT_EQ(object.AddField("I64", std::numeric_limits<int64_t>::min(), 0), 1);
    ASSERT_EQ(object.AddField("U64", std::numeric_limits<uint64_t>::max(), 0), 1);
    ASSERT_EQ(object.AddField("Dbl", 2.5, 0), 1);
    EXPECT_EQ(object.AddField(nullptr, "x", 0), 0);

    EXPECT_STREQ(object.GetField("I32"), "-5");
    EXPECT_STREQ(object.GetField("U32"), "4294967295");
    EXPECT_EQ(KindOf(object, "Text"), TRV_FIELD_KIND_TEXT);
    EXPECT_EQ(KindOf(object, "U16"), TRV_FIELD_KIND_UINT16);
    EXPECT_EQ(KindOf(object, "Dbl"), TRV_FIELD_KIND_DOUBLE);

    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    double dbl = 0;
    EXPECT_EQ(object.GetField("U16", &u16), 1);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(object.GetField("I32", &i32), 1);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(object.GetField("U32", &u32), 1);
    EXPECT_EQ(u32, 4294967295u);
    EXPECT_EQ(object.GetField("I64", &i64), 1);
    EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(object.GetField("U64", &u64), 1);
    EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(object.GetField("Dbl", &dbl), 1);
    EXPECT_EQ(dbl, 2.5);

    // Five letters and the terminator fill the six bytes exactly. In the three-byte buffer below
    // the text is cut to "he" and still counts as success; a size of 0 is refused, because not
    // even the terminator fits.
    char text[6] = "xxxxx";
    EXPECT_EQ(object.GetField("Text", text, sizeof(text)), 1);
    EXPECT_STREQ(text, "hello");
    char small[3] = "xx";
    EXPECT_EQ(object.GetField("Text", small, sizeof(small)), 1);
    EXPECT_STREQ(small, "he");
    EXPECT_EQ(object.GetField("Text", small, 0), 0);
}

TEST(ConfigObj, MissingOrUnreadableValuesLeaveTheOutValue)
{
    TRV_ConfigObj object("O", nullptr);
    object.AddField("Word", "abc", 0);
    // 70000 is above the 65535 a uint16_t holds and -3 is below zero, so both reads must be
    // refused rather than wrapped; 70000 would otherwise come out as 4464.
    object.AddField("Big", "70000", 0);
    object.AddField("Neg", "-3", 0);

    // The out variables start with recognizable values, so a write by a failed read shows.
    uint16_t u16 = 9;
    uint32_t u32 = 9;
    double dbl = 9;
    char text[8] = "keep";
    EXPECT_EQ(object.GetField("Missing", &u32), 0);
    EXPECT_EQ(object.GetField("Missing", text, sizeof(text)), 0);
    EXPECT_EQ(object.GetField("Word", &u32), 0);
    EXPECT_EQ(object.GetField("Word", &dbl), 0);
    EXPECT_EQ(object.GetField("Big", &u16), 0);
    EXPECT_EQ(object.GetField("Neg", &u16), 0);
    EXPECT_EQ(u16, 9);
    EXPECT_EQ(u32, 9u);
    EXPECT_EQ(dbl, 9);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(object.GetField(nullptr), nullptr);
}

// ---- copies ----

TEST(ConfigObj, CopiesAreDeepAndIndependent)
{
    TRV_ConfigObj original("Root", nullptr);
    FillTree(original);
    TRV_ConfigObj* inner = original.AddConfigObj("Inner");
    inner->AddField("V", "1", 0);

    TRV_ConfigObj copy(original);
    ASSERT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_STREQ(copy.GetName(), "Root");
    EXPECT_EQ(copy.Compare(&original), 1);
    EXPECT_EQ(copy.GetTotalFieldCount(), original.GetTotalFieldCount());
    TRV_ConfigObj* copiedInner = copy.GetConfigObj("Inner");
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copiedInner->GetOwner(), &copy);

    // The change is made in the original only, through its first child in the list. The copy must
    // keep "1", and Compare must notice a difference one level down.
    inner->GetFieldList()->GetHead()->SetValue("2");
    EXPECT_STREQ(copiedInner->GetField("V"), "1");
    EXPECT_EQ(copy.Compare(&original), 0);

    TRV_ConfigObj* clone = original.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Compare(&original), 1);
    // A clone belongs to no tree, so the test has to destroy it.
    EXPECT_EQ(clone->GetOwner(), nullptr);
    clone->Destroy();
}

TEST(ConfigObj, SetContentReplacesChildrenAndKeepsTheName)
{
    TRV_ConfigObj source("Source", nullptr);
    FillTree(source);
    TRV_ConfigObj target("Target", nullptr);
    target.AddField("Old", "gone", 0);

    ASSERT_EQ(target.SetContent(&source), 1);
    EXPECT_STREQ(target.GetName(), "Target");
    EXPECT_EQ(target.IsFieldExists("Old"), 0);
    EXPECT_EQ(target.GetTotalFieldCount(), source.GetTotalFieldCount());
    EXPECT_STREQ(target.GetField("Version"), "16.8.24");
    // Setting an object to its own content succeeds and keeps the children; clearing first would
    // lose them.
    EXPECT_EQ(target.SetContent(&target), 1);
    EXPECT_EQ(target.GetTotalFieldCount(), source.GetTotalFieldCount());

    // Copying from one's own child works: the copy is made before the clear.
    TRV_ConfigObj* level2 = target.GetConfigObj("Level=2\nname");
    ASSERT_NE(level2, nullptr);
    // Read before the call, because SetContent replaces target's children and level2 is one of
    // them; the pointer must not be used afterwards.
    uint32_t expected = level2->GetFieldCount();
    ASSERT_EQ(target.SetContent(level2), 1);
    EXPECT_EQ(target.GetFieldCount(), expected);

    TRV_Field plain("P", "v");
    EXPECT_EQ(target.SetContent(&plain), 0);
    EXPECT_EQ(target.GetFieldCount(), expected);
}

TEST(ConfigObj, CompareSeesValuesNamesOrderAndNesting)
{
    // Makes a tree that departs from the base in one chosen way: the value of A, the order of A
    // and B, or whether C has a child. The caller destroys what it returns.
    auto make = [](const char* value, bool swap, bool nest) {
        auto* o = new TRV_ConfigObj("R", nullptr);
        if (swap) {
            o->AddField("B", "b", 0);
            o->AddField("A", value, 0);
        } else {
            o->AddField("A", value, 0);
            o->AddField("B", "b", 0);
        }
        if (nest)
            o->AddConfigObj("C")->AddField("D", "d", 0);
        else
            o->AddConfigObj("C");
        return o;
    };
    TRV_ConfigObj* base = make("a", false, true);
    struct Case {
        TRV_ConfigObj* Other;
        int Equal;
    } cases[] = {
        {make("a", false, true), 1},
        {make("x", false, true), 0},
        {make("a", true, true), 0},
        {make("a", false, false), 0},
    };
    for (const Case& c : cases) {
        // Checked both ways, since a walk that follows only one side's children could miss extra
        // ones on the other.
        EXPECT_EQ(base->Compare(c.Other), c.Equal);
        EXPECT_EQ(c.Other->Compare(base), c.Equal);
        c.Other->Destroy();
    }
    TRV_Field plain("R", "");
    EXPECT_EQ(base->Compare(&plain), 0);
    EXPECT_EQ(base->Compare(nullptr), 0);
    base->Destroy();
}

// ---- files ----

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Path = m_Dir / "settings.qly";
        FillTree(m_Saved);
        // Starts nonzero so that the check shows a successful Save writing 0 rather than leaving
        // the variable alone.
        uint32_t error = 1;
        ASSERT_EQ(m_Saved.Save(m_Path.c_str(), kKey, &error), 1);
        EXPECT_EQ(error, 0u);
        // The exact bytes of the good file. Tests cut and alter copies of it, and compare the file
        // with it after a failed save.
        m_Good = ReadWholeFile(m_Path);
    }

    // Loads into an object that already holds content; on refusal that
    // content must be intact.
    void ExpectRefused(const std::string& content, const char* key = kKey)
    {
        WriteAll(m_Path, content);
        TRV_ConfigObj target("Target", nullptr);
        target.AddField("Before", "kept", 0);
        target.AddConfigObj("Child")->AddField("X", "y", 0);
        TRV_ConfigObj before(target);
        ReportCapture capture;
        uint32_t error = 0;
        EXPECT_EQ(target.Load(m_Path.c_str(), key, &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
        EXPECT_EQ(target.Compare(&before), 1);
        EXPECT_TRUE(capture.Contains("TRV_ConfigObj::Load: Invalid file")) << content.substr(0, 40);
    }

    WritableTempDir m_Dir;
    std::string m_Path;
    TRV_ConfigObj m_Saved{"QuilConf", nullptr};
    std::string m_Good;
};

TEST_F(ConfigFileTest, SaveAndLoadKeepEveryNameValueAndLevel)
{
    TRV_ConfigObj loaded("Other", nullptr);
    uint32_t error = 1;
    ASSERT_EQ(loaded.Load(m_Path.c_str(), kKey, &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_STREQ(loaded.GetName(), "Other");  // the stored root name is not read back
    // Set by hand because Compare also looks at the root's name, which Load leaves alone.
    ASSERT_EQ(loaded.SetName("QuilConf"), 1);
    EXPECT_EQ(loaded.Compare(&m_Saved), 1);
    EXPECT_EQ(loaded.GetTotalFieldCount(), m_Saved.GetTotalFieldCount());

    // Kinds, duplicate order, awkward texts and parents survive.
    EXPECT_EQ(KindOf(loaded, "Max64"), TRV_FIELD_KIND_UINT64);
    EXPECT_EQ(KindOf(loaded, "Ratio"), TRV_FIELD_KIND_DOUBLE);
    double ratio = 0;
    ASSERT_EQ(loaded.GetField("Ratio", &ratio), 1);
    EXPECT_EQ(ratio, 1.0 / 3.0);
    EXPECT_STREQ(loaded.GetField("Dup"), "first");
    TRV_ConfigObj* level2 = loaded.GetConfigObj("Level=2\nname");
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->GetOwner(), &loaded);
    int i = 0;
    for (const char* text : kAwkward) {
        SCOPED_TRACE(text);
        std::string name = std::string("n") + std::to_string(i++) + text;
        EXPECT_STREQ(level2->GetField(name.c_str()), text);
        if (*text) {
            EXPECT_STREQ(level2->GetField(text), "by awkward name");
        }
    }
    TRV_ConfigObj* level3 = level2->GetConfigObj("");
    ASSERT_NE(level3, nullptr);
    EXPECT_STREQ(level3->GetField("Deep"), "\xe2\x9c\x93");
    EXPECT_EQ(level3->GetFieldList()->GetTail()->GetName(), nullptr);
    EXPECT_EQ(level3->GetConfigObj("Empty")->GetFieldCount(), 0u);

    // Loading again replaces rather than appends.
    ASSERT_EQ(loaded.Load(m_Path.c_str(), kKey, &error), 1);
    EXPECT_EQ(loaded.GetTotalFieldCount(), m_Saved.GetTotalFieldCount());
}

TEST_F(ConfigFileTest, FileIsTextOnePrivateLinePerItem)
{
    struct stat st;
    ASSERT_EQ(stat(m_Path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // With position 0, rfind matches only at the start of the text. The digit after F is the
    // field's kind: 3 for the int32_t FileType, 1 for the text Version.
    EXPECT_EQ(m_Good.rfind("HBKCFG 1\nO QuilConf\nF3 FileType=1009\nF1 Version=16.8.24\n", 0), 0u);
    // An '=' in a name is escaped but one in a value isn't, since the first bare '=' ends the
    // name: "n4a\=b\=c=a=b=c" holds the name n4a=b=c and the value a=b=c.
    EXPECT_NE(m_Good.find("\nO Level\\=2\\nname\n"), std::string::npos);
    EXPECT_NE(m_Good.find("\nF1 n4a\\=b\\=c=a=b=c\n"), std::string::npos);
    size_t lines = 0;
    for (char c : m_Good)
        lines += c == '\n';
    // header + one line per item + one end line per object + trailer
    size_t objects = 5;
    // The five objects are the root, the Level=2 child, the empty-named one below it, Empty and
    // the null-named one. An object added to FillTree has to be counted here too, while plain
    // fields are covered by the total.
    EXPECT_EQ(lines, 1 + m_Saved.GetTotalFieldCount() + objects + 1);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"settings.qly"});
}

TEST_F(ConfigFileTest, DamagedTruncatedForeignOrWronglyKeyedFilesAreRefusedWhole)
{
    std::string flipped = m_Good;
    flipped[flipped.size() / 2] ^= 0x01;
    std::string flippedSeal = m_Good;
    // The file ends with the seal and a newline, so this byte is the seal's last but one. Swapping
    // between 0 and 1 guarantees a different character that is still a digit.
    flippedSeal[flippedSeal.size() - 3] = flippedSeal[flippedSeal.size() - 3] == '0' ? '1' : '0';
    std::string noSeal = m_Good.substr(0, m_Good.rfind("SEAL "));
    std::string wrongLength = m_Good;
    // Overwrites the first digit of the recorded length, which follows the five bytes of "SEAL ".
    // This changes the file only as long as the length doesn't begin with 9 already.
    wrongLength.replace(wrongLength.rfind("SEAL ") + 5, 1, "9");
    std::string extra = m_Good + "F1 x=y\n";
    std::string crlf;
    for (char c : m_Good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    // The header line is 9 bytes long with its newline, hence substr(9) for the future version.
    // The binary row passes its length of 10, as a plain C string would stop at the first of its
    // two zero bytes.
    struct Case {
        const char* Label;
        std::string Content;
    } cases[] = {
        {"empty", ""},
        {"header only", "HBKCFG 1\n"},
        {"half", m_Good.substr(0, m_Good.size() / 2)},
        {"last byte missing", m_Good.substr(0, m_Good.size() - 1)},
        {"seal line missing", noSeal},
        {"byte flipped", flipped},
        {"seal flipped", flippedSeal},
        {"length changed", wrongLength},
        {"appended line", extra},
        {"line ends changed", crlf},
        {"future version", "HBKCFG 2\n" + m_Good.substr(9)},
        {"foreign text", "[Settings]\nkey=value\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        ExpectRefused(c.Content);
    }
    // The content is intact this time, so the key is the only thing wrong; Load gives the same
    // error as for damage.
    ExpectRefused(m_Good, "another-key");
}

// Only a whole file of the right form whose seal is another key's counts as
// sealed with another key; damage to its form does not.
TEST_F(ConfigFileTest, AnotherKeysSealIsToldFromDamage)
{
    // Here 0 means that the seal fits the key. The function also returns 0 for the damaged,
    // missing and null cases below, so 0 alone is no proof of a good file.
    EXPECT_EQ(TRV_ConfigObj::IsSealedWithAnotherKey(m_Path.c_str(), kKey), 0);
    EXPECT_EQ(TRV_ConfigObj::IsSealedWithAnotherKey(m_Path.c_str(), "another-key"), 1);
    const struct {
        const char* Label;
        std::string Content;
    } damaged[] = {
        {"half", m_Good.substr(0, m_Good.size() / 2)},
        {"seal line missing", m_Good.substr(0, m_Good.rfind("SEAL "))},
        {"foreign text", "[Settings]\nkey=value\n"},
        {"empty", ""},
    };
    for (const auto& c : damaged) {
        WriteAll(m_Path, c.Content);
        EXPECT_EQ(TRV_ConfigObj::IsSealedWithAnotherKey(m_Path.c_str(), "another-key"), 0) << c.Label;
    }
    EXPECT_EQ(TRV_ConfigObj::IsSealedWithAnotherKey((m_Dir / "missing.qly").c_str(), kKey), 0);
    EXPECT_EQ(TRV_ConfigObj::IsSealedWithAnotherKey(nullptr, kKey), 0);
}

TEST_F(ConfigFileTest, WellSealedButMalformedContentIsRefused)
{
    // Puts a correct header, length and seal around a body, so that a refusal comes from reading
    // the lines. The length and the seal cover all bytes before the SEAL line, header included.
    auto sealed = [](const std::string& body) {
        std::string content = "HBKCFG 1\n" + body;
        std::string seal;
        TRV_CalcFileSeal(kKey, content.data(), content.size(), seal);
        return content + "SEAL " + std::to_string(content.size()) + " " + seal + "\n";
    };
    std::string deep;
    // 300 levels are more than the 256 that the readers accept, and the matching end lines make
    // the nesting the only thing wrong.
    for (int i = 0; i < 300; ++i)
        deep += "O d\n";
    for (int i = 0; i < 300; ++i)
        deep += "E\n";
    const char* bodies[] = {
        "",                        // no root
        "O R\n",                   // root never ended
        "O R\nE\nO S\nE\n",        // two roots
        "F1 x=y\n",                // no root object
        "O R\nF8 x=y\nE\n",        // a value line of object kind
        "O R\nF1 x\nE\n",          // no '='
        "O R\nF1 x=\\q\nE\n",      // unknown escape
        "O R\nF1 x=\\x00\nE\n",    // a zero byte
        "O R\nF1 a\tb=c\nE\n",     // raw control byte
        "O R\nX\nE\n",             // unknown line
        "O R\nE\nE\n",             // one end too many
        "O R\n\nE\n",              // empty line
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        ExpectRefused(sealed(body));
    }
    ExpectRefused(sealed(deep));

    // The same helper with a good body loads: the refusals above are the content's.
    WriteAll(m_Path, sealed("O R\nF1 x=y\nE\n"));
    TRV_ConfigObj ok("T", nullptr);
    EXPECT_EQ(ok.Load(m_Path.c_str(), kKey, nullptr), 1);
    EXPECT_STREQ(ok.GetField("x"), "y");
}

TEST_F(ConfigFileTest, MissingFileGivesTheSystemError)
{
    TRV_ConfigObj target("T", nullptr);
    ReportCapture capture;
    uint32_t error = 0;
    EXPECT_EQ(target.Load((m_Dir / "missing.qly").c_str(), kKey, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(capture.Contains("TRV_ConfigObj::Load: Cannot open file"));
    EXPECT_EQ(target.Load(m_Dir.Path().c_str(), kKey, &error), 0);
    EXPECT_NE(error, 0u);
}

TEST_F(ConfigFileTest, NullKeyMeansTheInstallationKey)
{
    ASSERT_EQ(m_Saved.Save(m_Path.c_str(), nullptr, nullptr), 1);
    TRV_ConfigObj loaded("T", nullptr);
    // Loading with the key from TRV_GetDck spelled out shows that null at Save meant that key. The
    // load with kKey then shows that the file wasn't sealed with the test key.
    EXPECT_EQ(loaded.Load(m_Path.c_str(), TRV_GetDck().c_str(), nullptr), 1);
    ReportCapture capture;
    EXPECT_EQ(loaded.Load(m_Path.c_str(), kKey, nullptr), 0);
}

TEST_F(ConfigFileTest, FailedSaveIntoAnUnwritableDirectoryKeepsTheOldFile)
{
    TRV_ConfigObj changed("QuilConf", nullptr);
    changed.AddField("Changed", "1", 0);
    // Without write permission on the directory no new file can be made in it, although the mode
    // of the old file still lets its owner write.
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0500), 0);

    int result = -1;
    uint32_t error = 0;
    if (geteuid() != 0) {
        ReportCapture capture;
        result = changed.Save(m_Path.c_str(), kKey, &error);
        EXPECT_TRUE(capture.Contains("TRV_ConfigObj::Save: Cannot create file"));
        EXPECT_EQ(error, TRV_ERR_ACCESS_DENIED);
    } else {
        // Root writes anywhere: try as an unprivileged user in a child.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it. Exit code 2 is kept for this step, so the parent can skip the test
            // instead of failing it.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            int saved = changed.Save(m_Path.c_str(), kKey, &error);
            // _exit ends the child without running destructors or the rest of the test program,
            // which belong to the parent. The child's memory is its own, so the outcome travels in
            // the exit code: 0 for the expected refusal, 1 for anything else.
            _exit(saved == 0 && error == TRV_ERR_ACCESS_DENIED ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "cannot drop privileges here";
        result = WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    EXPECT_EQ(result, 0);
    chmod(m_Dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(m_Path), m_Good);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"settings.qly"});
}

TEST_F(ConfigFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TRV_ConfigObj big("QuilConf", nullptr);
    big.AddField("Blob", std::string(200000, 'x').c_str(), 0);

    // The file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limited = old;
    // Only the soft limit goes down, so it can be raised again without privileges. 100000 bytes is
    // half of the blob's 200000 characters, so the write breaks off inside it.
    limited.rlim_cur = 100000;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that Save can handle.
    sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ReportCapture capture;
    uint32_t error = 0;
    int result = big.Save(m_Path.c_str(), kKey, &error);
    // Limit and signal are restored before the checks, since both hold for the whole process and
    // later writes by the test program would fall under them too.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(result, 0);
    EXPECT_NE(error, 0u);
    EXPECT_TRUE(capture.Contains("TRV_ConfigObj::Save: Cannot write file"));
    EXPECT_EQ(ReadWholeFile(m_Path), m_Good);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"settings.qly"});

    uint32_t missingDir = 0;
    EXPECT_EQ(big.Save((m_Dir / "no/such/dir.qly").c_str(), kKey, &missingDir), 0);
    EXPECT_EQ(missingDir, TRV_ERR_NOT_FOUND);
}

// ---- string store and buffer forms ----

TEST(ConfigObjText, SerializeIntoAStoreAmongOtherLines)
{
    WritableTempDir dir;
    std::string path = dir / "report.qrp";
    TRV_ConfigObj state("DupState", nullptr);
    FillTree(state);
    TRV_ConfigObj second("Second", nullptr);
    second.AddField("Only", "one\nvalue", 0);

    TRV_StringStor out;
    ASSERT_EQ(out.Create(path.c_str(), nullptr), 1);
    ASSERT_EQ(state.Serialize(&out), 1);
    // The text is a format with arguments, and its newline must survive as part of one stored
    // string instead of splitting it in two.
    ASSERT_EQ(out.WriteString("%u %s", 3u, "lines\nbetween"), 1);
    ASSERT_EQ(second.Serialize(&out), 1);
    ASSERT_EQ(out.WriteString("tail"), 1);
    ASSERT_EQ(out.Close(nullptr), 1);

    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), nullptr), 1);
    TRV_ConfigObj first("DupReport", nullptr);
    // Deserialize has to stop right after its object's last line, as the next read goes on from
    // there. The reads follow the order of the writes: state, string, second, string.
    ASSERT_EQ(first.Deserialize(&in), 1);
    EXPECT_STREQ(first.GetName(), "DupReport");
    EXPECT_EQ(first.Compare(&state), 0);  // names differ
    ASSERT_EQ(first.SetName("DupState"), 1);
    EXPECT_EQ(first.Compare(&state), 1);
    std::string line;
    ASSERT_EQ(in.GetNextString(line), 1);
    EXPECT_EQ(line, "3 lines\nbetween");
    TRV_ConfigObj next("Second", nullptr);
    ASSERT_EQ(next.Deserialize(&in), 1);
    EXPECT_EQ(next.Compare(&second), 1);
    ASSERT_EQ(in.GetNextString(line), 1);
    EXPECT_EQ(line, "tail");

    // Reading past the end or from a line that is no object fails cleanly.
    TRV_ConfigObj none("None", nullptr);
    none.AddField("Kept", "1", 0);
    EXPECT_EQ(none.Deserialize(&in), 0);
    EXPECT_STREQ(none.GetField("Kept"), "1");
    in.Close(nullptr);
}

TEST(ConfigObjText, TruncatedStoreObjectLeavesTheTargetUnchanged)
{
    WritableTempDir dir;
    std::string path = dir / "cut.qrp";
    TRV_StringStor out;
    ASSERT_EQ(out.Create(path.c_str(), nullptr), 1);
    // Two objects are opened and one E is written, which closes Child; Root is still open at the
    // end. Both fields have been read by then, so a reader that added them straight to the target
    // would fail the checks below.
    out.WriteString("O Root");
    out.WriteString("F1 a=1");
    out.WriteString("O Child");
    out.WriteString("F1 b=2");
    out.WriteString("E");
    ASSERT_EQ(out.Close(nullptr), 1);

    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), nullptr), 1);
    TRV_ConfigObj target("T", nullptr);
    target.AddField("Kept", "yes", 0);
    EXPECT_EQ(target.Deserialize(&in), 0);
    EXPECT_EQ(target.GetFieldCount(), 1u);
    EXPECT_STREQ(target.GetField("Kept"), "yes");
}

TEST(ConfigObjText, BufferFormRoundTripAndShortBuffer)
{
    BufferForm source("Src", nullptr);
    FillTree(source);
    uint32_t needed = 0;
    // A call without a buffer asks for the size: it returns 0 but sets needed, terminator
    // included.
    EXPECT_EQ(source.DoSerialize(nullptr, 0, &needed), 0);
    ASSERT_GT(needed, 1u);
    // One byte short: the text would fit but its terminator wouldn't, so the call fails and
    // reports the full size again.
    std::vector<char> small(needed - 1);
    uint32_t length = 0;
    EXPECT_EQ(source.DoSerialize(small.data(), static_cast<uint32_t>(small.size()), &length), 0);
    EXPECT_EQ(length, needed);

    std::vector<char> buffer(needed);
    ASSERT_EQ(source.DoSerialize(buffer.data(), needed, &length), 1);
    // On success the length leaves the terminator out, so it is one less than needed.
    EXPECT_EQ(length, needed - 1);

    TRV_ConfigObj parent("Parent", nullptr);
    BufferForm target("Src", nullptr);
    uint32_t position = 0;
    ASSERT_EQ(target.DoDeserialize(buffer.data(), &position, &parent), 1);
    // The position moves forward by the length of the text and ends on the terminator. After the
    // refused read below it stays at 0.
    EXPECT_EQ(position, length);
    EXPECT_EQ(target.GetOwner(), &parent);
    EXPECT_EQ(target.Compare(&source), 1);

    position = 0;
    // A zero byte in the middle ends the text early, so the objects open at that point never get
    // their end lines.
    buffer[length / 2] = '\0';
    BufferForm cut("Cut", nullptr);
    cut.AddField("Kept", "1", 0);
    EXPECT_EQ(cut.DoDeserialize(buffer.data(), &position, nullptr), 0);
    EXPECT_EQ(position, 0u);
    EXPECT_STREQ(cut.GetField("Kept"), "1");
}

// ---- whole-object protection ----

TEST(ConfigObjCrypt, EncryptAndDecryptEveryValueOfTheTree)
{
    TRV_ConfigObj object("LoginResults", nullptr);
    FillTree(object);
    TRV_ConfigObj original(object);

    const char* key = "1234567890123456789";
    ASSERT_EQ(object.Encrypt(key), 1);
    EXPECT_EQ(object.Compare(&original), 0);
    EXPECT_EQ(object.GetTotalFieldCount(), original.GetTotalFieldCount());
    EXPECT_EQ(TRV_IsProtectedValue(object.GetField("Version")), 1);
    // This value lies below two nested objects and shows that Encrypt covers the whole tree, not
    // just the top.
    EXPECT_EQ(TRV_IsProtectedValue(object.GetConfigObj("Level=2\nname")->GetConfigObj("")->GetField("Deep")), 1);
    EXPECT_EQ(object.IsFieldExists("FileType"), 1);  // names stay readable

    TRV_ConfigObj encrypted(object);
    EXPECT_EQ(object.Decrypt("another key"), 0);
    EXPECT_EQ(object.Compare(&encrypted), 1);

    ASSERT_EQ(object.Decrypt(key), 1);
    EXPECT_EQ(object.Compare(&original), 1);
}

TEST(ConfigObjCrypt, DecryptRefusesAnyClearValueAndChangesNothing)
{
    const char* key = "k";
    TRV_ConfigObj object("Request", nullptr);
    object.AddField("HostName", "h", 0);
    object.AddField("UserName", "u", 0);
    ASSERT_EQ(object.Encrypt(key), 1);
    // One clear value, a level down, is enough to refuse the whole tree, and the two values
    // encrypted before it stay encrypted.
    object.AddConfigObj("Inner")->AddField("Injected", "clear", 0);
    TRV_ConfigObj before(object);
    EXPECT_EQ(object.Decrypt(key), 0);
    EXPECT_EQ(object.Compare(&before), 1);

    TRV_ConfigObj empty("Empty", nullptr);
    EXPECT_EQ(empty.Encrypt(key), 1);
    EXPECT_EQ(empty.Decrypt(key), 1);
}

// ---- depth and names

// A chain of objects far deeper than any reader accepts, built in memory:
// every walk of the tree keeps its own stack, so none of them overflows the
// thread's stack, and the readers refuse the chain's text with a clear error.
TEST(ConfigObjDepth, ADeepTreeIsWalkedAndItsTextRefused)
{
    constexpr uint32_t kDepth = 100000;
    auto root = std::make_unique<TRV_ConfigObj>("Root", nullptr);
    TRV_ConfigObj* level = root.get();
    for (uint32_t i = 0; i < kDepth; ++i) {
        level = level->AddConfigObj("o");
        ASSERT_NE(level, nullptr);
    }
    level->AddField("Leaf", "value", 0);

    EXPECT_EQ(root->GetTotalFieldCount(), kDepth + 2);
    // 16 for Root and 13 for each "o", by the rule of 11 plus name and terminator; with 22 for the
    // leaf that makes 1300038.
    EXPECT_EQ(root->GetDataSize(), 16u + kDepth * 13u + TRV_Field("Leaf", "value").GetDataSize());
    std::unique_ptr<TRV_ConfigObj> copy(root->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Compare(root.get()), 1);
    // Changes the original at its deepest level after the copy was made, so Compare must go all
    // the way down to find the difference.
    level->AddField("Other", "x", 0);
    EXPECT_EQ(copy->Compare(root.get()), 0);
    EXPECT_EQ(copy->Encrypt("k"), 1);
    EXPECT_EQ(copy->Decrypt("k"), 1);
    EXPECT_EQ(copy->HasUnnamedField(), 0);

    TempDir dir;
    std::string path = dir / "deep.cfg";
    uint32_t error = 0;
    // Saving sets no such limit on the depth; it is Load and Deserialize that refuse more than 256
    // levels.
    ASSERT_EQ(root->Save(path.c_str(), "k", &error), 1);
    TRV_ConfigObj loaded("Root", nullptr);
    loaded.AddField("Kept", "yes", 0);
    {
        // The inner scope ends this capture before the second one starts.
        ReportCapture capture;
        EXPECT_EQ(loaded.Load(path.c_str(), "k", &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
        EXPECT_TRUE(capture.Contains("configuration objects nested deeper than 256 levels"));
    }
    EXPECT_STREQ(loaded.GetField("Kept"), "yes");

    TRV_StringStor out;
    std::string lines = dir / "deep.txt";
    ASSERT_EQ(out.Create(lines.c_str(), &error), 1);
    ASSERT_EQ(root->Serialize(&out), 1);
    ASSERT_EQ(out.Close(&error), 1);
    TRV_StringStor in;
    ASSERT_EQ(in.Open(lines.c_str(), &error), 1);
    ReportCapture capture;
    EXPECT_EQ(loaded.Deserialize(&in), 0);
    EXPECT_TRUE(capture.Contains("configuration objects nested deeper than 256 levels"));
}

TEST(ConfigObjDepth, TheDeepestAcceptedNestingReadsBack)
{
    TRV_ConfigObj root("Root", nullptr);
    TRV_ConfigObj* level = &root;
    // Counts from 1 because the root is a level too: with a limit of 256 this adds 255 children.
    for (uint32_t i = 1; i < TRV_CONFIG_MAX_DEPTH; ++i)
        level = level->AddConfigObj("o");
    level->AddField("Leaf", "value", 0);
    TempDir dir;
    std::string path = dir / "deepest.cfg";
    uint32_t error = 0;
    ASSERT_EQ(root.Save(path.c_str(), "k", &error), 1);
    TRV_ConfigObj loaded("Root", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "k", &error), 1);
    EXPECT_EQ(loaded.Compare(&root), 1);
}

TEST(ConfigObjNames, UnnamedFieldsAnywhereBelowAreFound)
{
    TRV_ConfigObj root("Root", nullptr);
    root.AddField("Named", "1", 0);
    TRV_ConfigObj* child = root.AddConfigObj("Child");
    child->AddField("Inner", "2", 0);
    EXPECT_EQ(root.HasUnnamedField(), 0);
    // Goes in as a ready field, since AddField takes no null name directly; AddConfigObj below
    // does.
    child->AddConfigObj("Deeper")->AddField(new TRV_Field(nullptr, "1", TRV_FIELD_KIND_INT32));
    EXPECT_EQ(root.HasUnnamedField(), 1);
    EXPECT_EQ(child->HasUnnamedField(), 1);
    TRV_ConfigObj other("Root", nullptr);
    other.AddConfigObj(nullptr);
    EXPECT_EQ(other.HasUnnamedField(), 1);
    // The object's own name does not count: a root may have none.
    TRV_ConfigObj unnamedRoot;
    unnamedRoot.AddField("A", "1", 0);
    EXPECT_EQ(unnamedRoot.HasUnnamedField(), 0);
}
