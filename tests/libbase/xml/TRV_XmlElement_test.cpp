/*
 * Checks the element tree that holds XML documents: its texts, child lookup, deep copies and
 * clearing. AddChild hands each new element to its parent, so a tree is built top down and
 * released through its root. Calls answer 1 for success and 0 for refusal, and a value too long
 * for its buffer is also reported as a message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ReportCapture.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlFile.h"

namespace {

// A child named name with a value, appended to the parent.
TRV_XmlElement* AddChild(TRV_XmlElement* parent, const char* name, const char* value)
{
    // The parent owns the child from AddElement on. The returned pointer only serves to build
    // further below it and must not be deleted by the caller.
    auto* child = new TRV_XmlElement();
    child->SetName(name);
    child->SetValue(value);
    EXPECT_EQ(parent->AddElement(child), 1);
    return child;
}

TEST(XmlElement, EmptyTextsLeaveTheFieldsEmpty)
{
    TRV_XmlElement element;
    EXPECT_EQ(element.IsObjectValid(), 1u);
    EXPECT_STREQ(element.GetName(), "");
    EXPECT_STREQ(element.GetValue(), "");
    ASSERT_EQ(element.SetName("DIR"), 1);
    ASSERT_EQ(element.SetValue("/data"), 1);
    EXPECT_STREQ(element.GetName(), "DIR");
    EXPECT_STREQ(element.GetValue(), "/data");
    EXPECT_EQ(element.SetName(""), 1);
    EXPECT_STREQ(element.GetName(), "");
    EXPECT_EQ(element.SetValue(nullptr), 1);
    EXPECT_STREQ(element.GetValue(), "");
    // A text that is the element's own.
    element.SetName("SELF");
    // The argument points into the storage being replaced, so freeing or clearing the old name
    // before copying would lose the text.
    EXPECT_EQ(element.SetName(element.GetName()), 1);
    EXPECT_STREQ(element.GetName(), "SELF");
}

TEST(XmlElement, ChildLookupsByExactName)
{
    TRV_XmlElement element;
    AddChild(&element, "DIR", "/one");
    AddChild(&element, "DIR", "/two");
    AddChild(&element, "EMPTY", nullptr);

    TRV_XmlElement* child = nullptr;
    // Two children share the name DIR, and the one added first is found.
    ASSERT_EQ(element.GetElement("DIR", &child), 1);
    EXPECT_STREQ(child->GetValue(), "/one");
    EXPECT_EQ(element.GetElement("dir", &child), 0);
    EXPECT_EQ(element.GetElement(nullptr, &child), 0);

    char buffer[8] = "stale";
    EXPECT_EQ(element.GetElementValue("MISSING", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "stale");
    ASSERT_EQ(element.GetElementValue("EMPTY", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");
    ASSERT_EQ(element.GetElementValue("DIR", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/one");

    ReportCapture capture;
    // The capacity includes the terminator: 3 bytes hold "/o" and the zero, hence the limit of 2
    // in the message.
    char small[3];
    EXPECT_EQ(element.GetElementValue("DIR", small, sizeof(small)), 0);
    EXPECT_STREQ(small, "/o");
    EXPECT_TRUE(capture.Contains("Value of DIR longer than 2 bytes"));
}

TEST(XmlElement, CopiesOwnTheirTextsAttributesAndChildren)
{
    auto original = std::make_unique<TRV_XmlFile>();
    TRV_XmlElement* command = AddChild(original.get(), "SEARCH", nullptr);
    command->GetProperties()->AddField("NAME", "Old", 1);
    AddChild(command, "THREADS", "4");

    TRV_XmlFile copy(*original);
    TRV_XmlElement assigned;
    assigned.SetName("REPLACED");
    AddChild(&assigned, "GONE", "x");
    assigned = *command;
    // With the source gone before the checks, a copy that still shared a pointer with it would
    // read freed memory.
    original.reset();

    ASSERT_EQ(copy.IsObjectValid(), 1u);
    TRV_XmlElement* copied = nullptr;
    ASSERT_EQ(copy.GetElement("SEARCH", &copied), 1);
    EXPECT_STREQ(copied->GetProperties()->GetField("NAME"), "Old");
    char value[8];
    ASSERT_EQ(copied->GetElementValue("THREADS", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "4");

    EXPECT_STREQ(assigned.GetName(), "SEARCH");
    EXPECT_EQ(assigned.GetElement("GONE", nullptr), 0);
    EXPECT_EQ(assigned.Count(), 1u);
    EXPECT_STREQ(assigned.GetProperties()->GetField("NAME"), "Old");
    TRV_XmlElement& self = assigned;
    // Self-assignment must not drop the texts and children it is about to copy.
    assigned = self;
    EXPECT_STREQ(assigned.GetName(), "SEARCH");
}

TEST(XmlElement, ClearAllDeletesTheChildren)
{
    TRV_XmlElement element;
    TRV_XmlElement* child = AddChild(&element, "A", "1");
    AddChild(child, "B", "2");
    EXPECT_EQ(element.AddElement(nullptr), 0);
    EXPECT_EQ(element.ClearAll(), 1);
    EXPECT_EQ(element.Count(), 0u);
    // Leak detection checks that the children went with it.
}

}  // namespace
