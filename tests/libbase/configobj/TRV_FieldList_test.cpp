/*
 * Exercises the linked field list: lookup by name and position, reordering, deletion and ownership
 * of the items. Tests fill a list with heap-allocated fields, act on it, then compare the names
 * walked from the head with an expected order. The list owns what is added, so tests hand over raw
 * pointers and delete by hand only what RemoveItem gave back. The fixture starts with A, B, C, D;
 * tests that need other contents, or a fresh list for each case, build their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_FieldList.h"

namespace {

// Counts deletions so that tests see the list deleting what it owns.
struct CountedField : TRV_Field {
    CountedField(const char* name, int* deleted) : TRV_Field(name, "v"), Deleted(deleted) {}
    // The list holds TRV_Field pointers, so this count only works because the base destructor is
    // virtual.
    ~CountedField() override { ++*Deleted; }
    // Borrowed from the test. The counter must outlive the list, because the list's own destructor
    // still adds to it.
    int* Deleted;
};

// Follows only the forward links; the move test checks the backward ones. A null name becomes
// "<null>" because a std::string must not be built from a null pointer.
std::vector<std::string> Names(const TRV_FieldList& list)
{
    std::vector<std::string> names;
    for (TRV_Field* f = list.GetHead(); f; f = f->GetNext())
        names.push_back(f->GetName() ? f->GetName() : "<null>");
    return names;
}

class FieldListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Adding at the tail keeps the loop order, so A to D sit at positions 0 to 3.
        for (const char* name : {"A", "B", "C", "D"})
            m_List.AddItemToTail(new TRV_Field(name, name));
    }

    TRV_FieldList m_List;
};

}  // namespace

TEST(FieldList, DuplicateNamesFindTheFirstAndDeleteOnlyIt)
{
    TRV_FieldList list;
    TRV_Field* first = new TRV_Field("Name", "first");
    TRV_Field* second = new TRV_Field("Name", "second");
    list.AddItemToTail(first);
    list.AddItemToTail(second);

    TRV_Field* found = nullptr;
    ASSERT_EQ(list.GetItem("Name", &found), 1);
    EXPECT_EQ(found, first);

    // Deletes the first match and so frees what first points to; from here on only second may be
    // used.
    EXPECT_EQ(list.DeleteItem("Name"), 1);
    EXPECT_EQ(list.Count(), 1u);
    ASSERT_EQ(list.GetItem("Name", &found), 1);
    EXPECT_EQ(found, second);
}

// A name matches only as a whole and with the same case: "Nam" and "NameX" both miss "Name", and
// "name" misses it too.
TEST(FieldList, NameSearchIsByteExactWithFirstByteShortcut)
{
    TRV_FieldList list;
    // The unnamed field stands at the head, so each search has to get past a null name. Searching
    // for null does not find it either.
    list.AddItemToTail(new TRV_Field(nullptr, "unnamed"));
    list.AddItemToTail(new TRV_Field("Name", "1"));
    list.AddItemToTail(new TRV_Field("Names", "2"));
    list.AddItemToTail(new TRV_Field("", "empty"));

    struct Case {
        const char* Name;
        const char* Value;  // null: not found
    } cases[] = {
        {"Name", "1"}, {"Names", "2"}, {"name", nullptr}, {"NAME", nullptr},
        {"Nam", nullptr}, {"NameX", nullptr}, {"", "empty"}, {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TRV_Field* found = nullptr;
        int result = list.GetItem(c.Name, &found);
        SCOPED_TRACE(c.Name ? c.Name : "<null>");
        if (c.Value) {
            // ASSERT rather than EXPECT, because the next line dereferences found.
            ASSERT_EQ(result, 1);
            EXPECT_STREQ(found->GetValue(), c.Value);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(found, nullptr);
        }
    }
    EXPECT_EQ(list.IsItemValid("Name"), 1);
    EXPECT_EQ(list.IsItemValid("name"), 0);
    // GetItem finds the field with the empty name, yet IsItemValid answers 0 for that same name.
    EXPECT_EQ(list.IsItemValid(""), 0);
    EXPECT_EQ(list.IsItemValid(nullptr), 0);
}

TEST(FieldList, EmptyListLookupsFail)
{
    TRV_FieldList list;
    TRV_Field* found = nullptr;
    EXPECT_EQ(list.GetItem("A", &found), 0);
    EXPECT_EQ(list.GetHeadItem(&found), 0);
    EXPECT_EQ(list.GetItemByPos(0, &found), 0);
    EXPECT_EQ(list.GetNameByPos(0), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.DeleteHeadItem(), 0);
    EXPECT_EQ(list.DeleteTailItem(), 0);
    EXPECT_EQ(list.RemoveItem("A"), 0);
    // A null item is refused and not counted, so the count below stays 0.
    EXPECT_EQ(list.AddItemToTail(nullptr), 0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(FieldListTest, PositionsAreZeroBasedAndBoundedByTheCount)
{
    TRV_Field* found = nullptr;
    // With four items, 3 is the last valid position and 4 the first refused one.
    ASSERT_EQ(m_List.GetItemByPos(3, &found), 1);
    EXPECT_STREQ(found->GetName(), "D");
    EXPECT_EQ(m_List.GetItemByPos(4, &found), 0);
    EXPECT_STREQ(m_List.GetNameByPos(0), "A");
    EXPECT_EQ(m_List.GetNameByPos(4), nullptr);

    EXPECT_EQ(m_List.DeleteItemByPos(4), 0);
    // Taking out position 1 removes B, and the items behind it move up: C goes from 2 to 1.
    EXPECT_EQ(m_List.DeleteItemByPos(1), 1);
    EXPECT_EQ(Names(m_List), (std::vector<std::string>{"A", "C", "D"}));
}

TEST(FieldList, MovesKeepOrderAtTheEnds)
{
    struct Case {
        const char* Label;
        // A member pointer lets one table drive all four move methods, which share this signature.
        int (TRV_FieldList::*Move)(const char*);
        const char* Name;
        int Result;
        std::vector<std::string> Order;
    } cases[] = {
        {"up first", &TRV_FieldList::MoveItemUp, "A", 1, {"A", "B", "C", "D"}},
        {"down last", &TRV_FieldList::MoveItemDown, "D", 1, {"A", "B", "C", "D"}},
        {"head of head", &TRV_FieldList::MoveItemToHead, "A", 1, {"A", "B", "C", "D"}},
        {"tail of tail", &TRV_FieldList::MoveItemToTail, "D", 1, {"A", "B", "C", "D"}},
        {"up middle", &TRV_FieldList::MoveItemUp, "C", 1, {"A", "C", "B", "D"}},
        {"up second", &TRV_FieldList::MoveItemUp, "B", 1, {"B", "A", "C", "D"}},
        {"down middle", &TRV_FieldList::MoveItemDown, "B", 1, {"A", "C", "B", "D"}},
        {"down before last", &TRV_FieldList::MoveItemDown, "C", 1, {"A", "B", "D", "C"}},
        {"to head", &TRV_FieldList::MoveItemToHead, "C", 1, {"C", "A", "B", "D"}},
        {"to tail", &TRV_FieldList::MoveItemToTail, "A", 1, {"B", "C", "D", "A"}},
        {"missing", &TRV_FieldList::MoveItemUp, "X", 0, {"A", "B", "C", "D"}},
        {"null", &TRV_FieldList::MoveItemToHead, nullptr, 0, {"A", "B", "C", "D"}},
    };
    // An item already at the end it is moved towards still reports 1 and the order stays. Only a
    // missing or null name gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case needs a new list, since a move changes the order the next case would start
        // from.
        TRV_FieldList list;
        for (const char* name : {"A", "B", "C", "D"})
            list.AddItemToTail(new TRV_Field(name, name));
        EXPECT_EQ((list.*c.Move)(c.Name), c.Result);
        EXPECT_EQ(Names(list), c.Order);
        EXPECT_EQ(list.Count(), 4u);
        // Links stay consistent both ways.
        EXPECT_STREQ(list.GetTail()->GetName(), c.Order.back().c_str());
        // The outer links of both end items must be null, because the walks in either direction
        // stop there.
        EXPECT_EQ(list.GetHead()->GetPrev(), nullptr);
        EXPECT_EQ(list.GetTail()->GetNext(), nullptr);
        // Inserting at the front turns the tail-to-head walk round again. For "up middle" the walk
        // meets D, B, C, A and yields A, C, B, D, the forward order, if every back link was
        // updated.
        std::vector<std::string> backwards;
        for (TRV_Field* f = list.GetTail(); f; f = f->GetPrev())
            backwards.insert(backwards.begin(), f->GetName());
        EXPECT_EQ(backwards, c.Order);
    }
}

TEST_F(FieldListTest, HeadAndTailDeletionsRelinkTheEnds)
{
    EXPECT_EQ(m_List.DeleteHeadItem(), 1);
    EXPECT_EQ(m_List.DeleteTailItem(), 1);
    EXPECT_EQ(Names(m_List), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(m_List.DeleteItem("B"), 1);
    EXPECT_EQ(m_List.DeleteItem("C"), 1);
    // Deleting the last item has to clear both ends, or one would point to a freed field.
    EXPECT_EQ(m_List.GetHead(), nullptr);
    EXPECT_EQ(m_List.GetTail(), nullptr);
    EXPECT_EQ(m_List.Count(), 0u);
    // Adding to an emptied list must set head and tail alike, so E is both.
    EXPECT_EQ(m_List.AddItemToHead(new TRV_Field("E", "e")), 1);
    EXPECT_EQ(m_List.GetHead(), m_List.GetTail());
}

TEST(FieldList, OwnsItemsButRemoveHandsThemBack)
{
    // Declared outside the inner block so that it is still there when the list is destroyed at the
    // block's end.
    int deleted = 0;
    {
        TRV_FieldList list;
        list.AddItemToTail(new CountedField("A", &deleted));
        list.AddItemToTail(new CountedField("B", &deleted));
        CountedField* kept = new CountedField("C", &deleted);
        list.AddItemToHead(kept);

        EXPECT_EQ(list.RemoveItem("C"), 1);
        EXPECT_EQ(deleted, 0);
        // A removed item no longer links to A, its former neighbour, which the list deletes later
        // on.
        EXPECT_EQ(kept->GetNext(), nullptr);
        // After RemoveItem the caller owns the field; without this delete it would leak.
        delete kept;
        EXPECT_EQ(deleted, 1);

        EXPECT_EQ(list.DeleteItem("A"), 1);
        EXPECT_EQ(deleted, 2);
        list.AddItemToTail(new CountedField("D", &deleted));
        EXPECT_EQ(list.Clear(), 1);
        // B and D were left in the list, so Clear raises the count from 2 to 4.
        EXPECT_EQ(deleted, 4);
        EXPECT_EQ(list.Count(), 0u);
        // E stays in the list to show that the destructor deletes too, which makes 5. It also
        // shows that a cleared list can be filled again.
        list.AddItemToTail(new CountedField("E", &deleted));
    }
    EXPECT_EQ(deleted, 5);
}
