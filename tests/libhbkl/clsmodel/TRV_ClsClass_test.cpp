/*
 * Tests a single classification class on its own, without a module: its name, its validation,
 * evaluating its rules against a file task, and its saved, XML and printed forms. Most tests first
 * load rules from XML through the fixture and then use the same class object. The rule factory is
 * passed to each call that creates rules. Failures are checked both by return value and by the
 * reported message.
 */
#include "clsmodel/TRV_ClsClass.h"

#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"

using rules_test::MakeTask;
using rules_test::Xml;

namespace {

// A class named "Pictures" whose rules come from rule XML.
class ClsClassTest : public ::testing::Test {
protected:
    // Sets the name separately before reading the rules. The XML document is local, so it is gone
    // when the tests use the class. A failed assertion leaves only this helper, and the calling
    // test goes on.
    void Import(const std::string& rules)
    {
        m_Class.SetClassName("Pictures");
        Xml xml("<class name='Pictures'>" + rules + "</class>");
        ASSERT_EQ(m_Class.Deserialize(xml.Root(), &m_Factory), 1);
    }

    // Declared before the class, so it is destroyed after the class and the rules it created.
    TRV_SearchRuleFactory m_Factory{nullptr, 1};
    TRV_ClsClass m_Class;
};

}  // namespace

TEST_F(ClsClassTest, ConstructionAndName)
{
    EXPECT_EQ(m_Class.IsObjectValid(), 1u);
    EXPECT_EQ(m_Class.GetClassName(), nullptr);
    // A class constructed directly has no id yet; all bits set marks that.
    EXPECT_EQ(m_Class.GetClassId(), 0xFFFFFFFFu);
    EXPECT_EQ(m_Class.GetClassType(), TRV_CLS_CLASS_TYPE_RULES);
    EXPECT_EQ(m_Class.GetRuleList()->GetRuleCount(), 0u);
    EXPECT_EQ(m_Class.IsHashed(), 0);

    EXPECT_EQ(m_Class.SetClassName("Photos"), 1);
    EXPECT_STREQ(m_Class.GetClassName(), "Photos");
    // The argument points to the text being replaced, so the setter must not release the old name
    // before it has copied the new one.
    EXPECT_EQ(m_Class.SetClassName(m_Class.GetClassName()), 1);  // its own text
    EXPECT_STREQ(m_Class.GetClassName(), "Photos");
    EXPECT_EQ(m_Class.SetClassName(""), 1);
    // An empty name is stored as no name, so callers get null rather than an empty text.
    EXPECT_EQ(m_Class.GetClassName(), nullptr);
}

TEST_F(ClsClassTest, ValidateMessages)
{
    struct Case {
        const char* Name;
        const char* Message;
    };
    // A null message marks a valid name. A null name clears the one left by the previous case,
    // since all cases share one object.
    const Case cases[] = {
        {"Photos", nullptr},
        {nullptr, "Class name is empty"},
        {"a/b", "Invalid character in class name - a/b"},
        {"a\\b", "Invalid character in class name - a\\b"},
    };
    for (const Case& c : cases) {
        m_Class.SetClassName(c.Name);
        ReportCapture capture;
        EXPECT_EQ(m_Class.Validate(), c.Message ? 0 : 1);
        if (c.Message) {
            // Exactly one message is expected, and its whole text is compared, so a second report
            // for the same fault would fail the test.
            ASSERT_EQ(capture.Messages().size(), 1u);
            EXPECT_EQ(capture.Messages()[0].Text, c.Message);
        }
    }
}

TEST_F(ClsClassTest, EvaluateMatchesNoMatchAndRuleErrors)
{
    Import("<rules logic='OR'><extension>JPG PNG</extension></rules>");
    uint32_t error = 0;
    auto photo = MakeTask("/d/a.jpg");
    auto text = MakeTask("/d/a.txt");
    EXPECT_EQ(m_Class.Evaluate(photo.get(), nullptr, 0, &error), 1);
    EXPECT_EQ(m_Class.Evaluate(text.get(), nullptr, 0, &error), 0);
    // A result of 0 alone does not tell a mismatch from a failure; the error code does, and it
    // stays 0 for a plain mismatch.
    EXPECT_EQ(error, 0u);

    // A rule that cannot evaluate: the error code of the result comes out.
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(m_Class.GetRuleList()->AddRule(&m_Factory, "NLENGTH", &rule), 1);
    // The cast is unchecked and relies on the factory making a TRV_SearchRuleLength for NLENGTH.
    // The text file is used again because it does not match the extension rule, so under OR the
    // result depends on the broken rule.
    static_cast<TRV_SearchRuleLength*>(rule)->SetOperator(99);
    EXPECT_EQ(m_Class.Evaluate(text.get(), nullptr, 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
}

TEST_F(ClsClassTest, ConfigurationForm)
{
    Import("<rules logic='OR'><extension>JPG PNG</extension></rules>");
    TRV_ConfigObj object("Class", nullptr);
    ASSERT_EQ(m_Class.Serialize(&object), 1);
    EXPECT_STREQ(object.GetFieldList()->GetNameByPos(0), "Name");
    EXPECT_STREQ(object.GetField("Name"), "Pictures");
    EXPECT_NE(object.GetField("Logic"), nullptr);
    ASSERT_NE(object.GetConfigObj("Rules"), nullptr);

    TRV_ClsClass copy;
    ASSERT_EQ(copy.Deserialize(&object, &m_Factory), 1);
    EXPECT_STREQ(copy.GetClassName(), "Pictures");
    // The copy must be as usable as the source: its rules can still be hashed, and it matches a
    // file by the second extension.
    EXPECT_EQ(copy.GetRuleList()->IsHashable(), 1);
    auto photo = MakeTask("/d/a.png");
    uint32_t error = 0;
    EXPECT_EQ(copy.Evaluate(photo.get(), nullptr, 0, &error), 1);

    TRV_ClsClass other;
    // Copies the name and the rules in one call, into a class that had neither.
    ASSERT_EQ(other.SetContent(&m_Class, &m_Factory), 1);
    EXPECT_STREQ(other.GetClassName(), "Pictures");
    EXPECT_EQ(other.GetRuleList()->GetRuleCount(), 1u);

    object.DeleteField("Name");
    ReportCapture capture;
    EXPECT_EQ(copy.Deserialize(&object, &m_Factory), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsClass::Deserialize: class name is missing"));
    // The copy held a rule from the first read. The failed read leaves it empty instead of keeping
    // the old rules under a refused configuration.
    EXPECT_EQ(copy.GetRuleList()->GetRuleCount(), 0u);
}

TEST_F(ClsClassTest, XmlFormNeedsRules)
{
    m_Class.SetClassName("Pictures");
    // A missing rules element and one without any rule are refused with the same message, which
    // starts with the class name set above.
    for (const char* text : {"<class name='Pictures'/>", "<class name='Pictures'><rules logic='OR'/></class>"}) {
        SCOPED_TRACE(text);
        Xml xml(text);
        ReportCapture capture;
        EXPECT_EQ(m_Class.Deserialize(xml.Root(), &m_Factory), 0);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Text, "Pictures: File classification rules are missing.");
    }

    Import("<rules logic='OR'><extension>JPG PNG</extension></rules>");
    TRV_XmlExporter exporter("16.8.24");
    // Indent level 1 puts two spaces before the class element, and each nested element gets two
    // more.
    ASSERT_EQ(m_Class.ExportXml(1, &exporter), 1);
    EXPECT_EQ(cls_test::ExporterLines(exporter),
              (std::vector<std::string>{"  <class name='Pictures'>", "    <rules logic='OR'>",
                                        "      <extension>JPG PNG</extension>", "    </rules>", "  </class>"}));
}

TEST_F(ClsClassTest, ShowPrintsTheClassAndItsRules)
{
    Import("<rules logic='OR'><extension>JPG PNG</extension></rules>");
    testing::internal::CaptureStdout();
    // Indents by five spaces per level, so the rule line has ten and stands under its class.
    EXPECT_EQ(m_Class.Show(1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "     CLASS: Pictures\n          RULE: File Extension Equals: JPG PNG\n");
}
