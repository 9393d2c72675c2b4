/*
 * Exercises a doubly linked list whose nodes carry an item, an id and an optional name. Many cases
 * build a small list, change it and pass it to Items, which checks the links both ways and returns
 * the order for comparison. Ids come from a counter in the list or from the caller, and nodes
 * given neither share TRV_NO_ID. Lookups by id or name take the first match from the head. The
 * list owns its nodes but not the items in them, so nodes that live on the stack must be abandoned
 * before the list goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_List.h"

namespace {

using IntList = TRV_List<uint32_t>;

// Walks the list both ways, checks the links against head, tail and count,
// and gives the items in order.
template <typename T>
std::vector<T> Items(const TRV_List<T>& list)
{
    std::vector<T> forward;
    const TRV_ListItem<T>* last = nullptr;
    for (const TRV_ListItem<T>* node = list.GetHead(); node; node = node->m_Next) {
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // with a result cannot do.
        EXPECT_EQ(node->m_Prev, last);
        forward.push_back(node->m_Item);
        last = node;
    }
    // On an empty list the loop never runs, so this also demands a null tail beside a null head.
    EXPECT_EQ(last, list.GetTail());
    EXPECT_EQ(forward.size(), list.Count());
    size_t backward = 0;
    for (const TRV_ListItem<T>* node = list.GetTail(); node; node = node->m_Prev)
        ++backward;
    EXPECT_EQ(backward, forward.size());
    return forward;
}

std::vector<std::string> Names(const IntList& list)
{
    std::vector<std::string> names;
    // A null m_Name becomes a marker text, which keeps unnamed nodes apart from nodes with an
    // empty name.
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Name ? node->m_Name : "<none>");
    return names;
}

using V = std::vector<uint32_t>;

}  // namespace

// The constructor argument is the counter's start. Ids 5 and 6 are handed out and deleting their
// nodes does not return them, so the next is 7; Clear puts the counter back to 5.
TEST(TRV_List, IdsComeFromTheCounterWhichOnlyClearResets)
{
    IntList list(5);
    EXPECT_EQ(list.GetNextItemId(), 5u);
    uint32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(list.AddItemToTail(10u, &first), 1);
    ASSERT_EQ(list.AddItemToTail(11u, &second), 1);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(second, 6u);
    EXPECT_EQ(list.DeleteItem(first), 1);
    EXPECT_EQ(list.DeleteItem(second), 1);
    ASSERT_EQ(list.AddItemToHead(12u, &third), 1);
    EXPECT_EQ(third, 7u);
    EXPECT_EQ(list.Clear(), 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    ASSERT_EQ(list.AddItemToTail(13u, &third), 1);
    EXPECT_EQ(third, 5u);

    // Given ids leave the counter alone; SetNextItemId moves it.
    ASSERT_EQ(list.AddItemToTail(14u, 100u), 1);
    // Item 13 took id 5 after Clear, so the counter stands at 6 and not at 101.
    EXPECT_EQ(list.GetNextItemId(), 6u);
    list.SetNextItemId(40);
    ASSERT_EQ(list.AddItemToTail(15u, "n", &third), 1);
    EXPECT_EQ(third, 40u);
    EXPECT_EQ(list.GetListItem(40u)->m_Id, 40u);
}

TEST(TRV_List, NodesWithoutIdShareTheNoIdMarker)
{
    IntList list;
    list.AddItemToTail(1u, 3u);
    list.AddItemToTail(2u);
    list.AddItemToTail(3u);
    EXPECT_EQ(list.GetTail()->m_Id, TRV_NO_ID);
    uint32_t item = 0;
    // The lookup treats TRV_NO_ID like any other id. Two nodes bear it and the one nearer the head
    // wins, item 2 at position 1.
    ASSERT_EQ(list.GetItem(TRV_NO_ID, &item), 1);
    EXPECT_EQ(item, 2u);
    EXPECT_EQ(list.GetItemPos(TRV_NO_ID), 1u);
    // GetItemPos also uses TRV_NO_ID for "not found", so its result must be compared with that
    // before it serves as a position.
    EXPECT_EQ(list.GetItemPos(77u), TRV_NO_ID);
}

TEST(TRV_List, NamesAreExactNotUniqueAndTheHeadSideWins)
{
    IntList list;
    ASSERT_EQ(list.AddItemToTail(1u, "Alpha"), 1);
    ASSERT_EQ(list.AddItemToTail(2u, "Alpha"), 1);
    ASSERT_EQ(list.AddItemToTail(3u, "beta"), 1);
    uint32_t item = 0;
    ASSERT_EQ(list.GetItem("Alpha", &item), 1);
    EXPECT_EQ(item, 1u);
    // Names match in case and in full length: neither a prefix nor a longer text finds a node.
    EXPECT_EQ(list.GetItem("alpha", &item), 0);
    EXPECT_EQ(list.GetItem("Alph", &item), 0);
    EXPECT_EQ(list.GetItem("Alphabet", &item), 0);
    EXPECT_EQ(list.GetItem(static_cast<const char*>(nullptr), &item), 0);
    EXPECT_EQ(list.GetListItem(static_cast<const char*>(nullptr)), nullptr);

    // Just the first of the two equal names goes, and the second then becomes reachable by name.
    ASSERT_EQ(list.DeleteItem("Alpha"), 1);
    EXPECT_EQ(Items(list), (V{2, 3}));
    ASSERT_EQ(list.GetItem("Alpha", &item), 1);
    EXPECT_EQ(item, 2u);
    EXPECT_EQ(list.DeleteItem("gamma"), 0);
    EXPECT_EQ(list.DeleteItem(static_cast<const char*>(nullptr)), 0);
}

TEST(TRV_List, EmptyAndMissingNames)
{
    IntList list;
    list.AddItemToTail(1u);                                     // unnamed
    list.AddItemToTail(2u, "");                                 // empty name
    list.AddItemToTail(3u, static_cast<const char*>(nullptr));  // null name: unnamed
    // An unnamed node reads back as an empty string; null is kept for a position or id that
    // matches no node.
    EXPECT_EQ(list.GetItemNameByPos(0), std::string(""));
    EXPECT_EQ(list.GetItemNameByPos(2), std::string(""));
    EXPECT_EQ(list.GetItemNameByPos(3), nullptr);
    EXPECT_EQ(list.GetItemNameById(12345u), nullptr);

    uint32_t item = 0;
    // Only the second node holds a real empty text, so the search passes over the unnamed head and
    // gives item 2.
    ASSERT_EQ(list.GetItem("", &item), 1);
    EXPECT_EQ(item, 2u);
    // IsItemValid rejects the empty name although GetItem has just found a node by it.
    EXPECT_EQ(list.IsItemValid(""), 0);
    EXPECT_EQ(list.IsItemValid(nullptr), 0);

    // Validity word of the nodes: named constructor 1, unnamed 0.
    EXPECT_EQ(list.GetListItemByPos(0)->IsObjectValid(), 0u);
    EXPECT_EQ(list.GetListItemByPos(1)->IsObjectValid(), 1u);
    // This node has no name either, yet gives 1: the word depends on which constructor ran, not on
    // m_Name.
    EXPECT_EQ(list.GetListItemByPos(2)->IsObjectValid(), 1u);
}

TEST(TRV_List, RenamingKeepsTheOldNameForEmptyAndRefusesMissing)
{
    IntList list;
    list.AddItemToTail(1u, "one", 10u);
    list.AddItemToTail(2u, 20u);
    list.AddItemToTail(3u, "three");

    // An empty new name counts as success and changes nothing, so a result of 1 does not prove
    // that the text was replaced.
    EXPECT_EQ(list.SetItemName(10u, ""), 1);
    EXPECT_STREQ(list.GetItemNameById(10u), "one");
    EXPECT_EQ(list.SetItemName(10u, nullptr), 0);
    EXPECT_EQ(list.SetItemName(99u, "x"), 0);
    EXPECT_EQ(list.SetItemName(20u, "two"), 1);
    EXPECT_STREQ(list.GetItemNameById(20u), "two");

    EXPECT_EQ(list.RenameItem("three", ""), 1);
    EXPECT_EQ(list.IsItemValid("three"), 1);
    EXPECT_EQ(list.RenameItem("three", "drei"), 1);
    EXPECT_EQ(list.ChangeItemName("drei", "trois"), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"one", "two", "trois"}));
    EXPECT_EQ(list.RenameItem("absent", "x"), 0);
    EXPECT_EQ(list.RenameItem(nullptr, "x"), 0);
    EXPECT_EQ(list.ChangeItemName("one", nullptr), 0);
    // Renaming a node to its own name text.
    EXPECT_EQ(list.RenameItem("one", list.GetItemNameById(10u)), 1);
    // The new name passed in was the node's current text, so a rename must not lose the old text
    // before it has taken the new one.
    EXPECT_STREQ(list.GetItemNameById(10u), "one");

    // The node is found by its name and gets the new id in place, so it stays at position 1.
    EXPECT_EQ(list.SetItemId("two", 21u), 1);
    EXPECT_EQ(list.GetItemPos(21u), 1u);
    EXPECT_EQ(list.SetItemId("absent", 1u), 0);
    EXPECT_EQ(list.SetItemId(nullptr, 1u), 0);

    TRV_ListItem<uint32_t>* node = list.GetHead();
    // Called on the node itself, SetName gives 0 for an empty text, where the list's SetItemName
    // gives 1.
    EXPECT_EQ(node->SetName(""), 0);
    EXPECT_EQ(node->SetName(nullptr), 0);
    EXPECT_STREQ(node->m_Name, "one");
}

TEST(TRV_List, AddingAtEveryPlace)
{
    IntList list;
    uint32_t id = 0;
    // Positions run from 0 to Count() inclusive, so an empty list accepts 0 alone.
    EXPECT_EQ(list.AddItemByPos(1u, 1u), 0);  // beyond count on an empty list
    ASSERT_EQ(list.AddItemByPos(3u, 0u), 1);
    ASSERT_EQ(list.AddItemByPos(5u, 1u), 1);       // position == count appends
    ASSERT_EQ(list.AddItemByPos(4u, 1u, 44u), 1);  // before the node at 1
    ASSERT_EQ(list.AddItemByPos(1u, 0u, &id), 1);
    ASSERT_EQ(list.AddItemByPos(6u, 4u, "six"), 1);  // appends again
    EXPECT_EQ(list.AddItemByPos(9u, list.Count() + 1), 0);
    // The list grew as 3, then 3 5, 3 4 5, 1 3 4 5 and 1 3 4 5 6; the refused adds left no trace.
    EXPECT_EQ(Items(list), (V{1, 3, 4, 5, 6}));
    EXPECT_EQ(list.GetItemPos(44u), 2u);
    EXPECT_EQ(list.GetItemPos(id), 0u);
    EXPECT_EQ(list.IsItemValid("six"), 1);

    ASSERT_EQ(list.AddItemToHead(0u, "zero"), 1);
    ASSERT_EQ(list.AddItemToHead(100u, 100u), 1);
    EXPECT_EQ(list.AddItemBefore(7u, nullptr), 0);
    EXPECT_EQ(list.AddItemAfter(7u, nullptr), 0);
    ASSERT_EQ(list.AddItemBefore(7u, list.GetHead()), 1);  // new head
    ASSERT_EQ(list.AddItemAfter(8u, list.GetTail(), &id), 1);  // new tail
    EXPECT_EQ(list.GetTail()->m_Id, id);
    // Item 1 drew an id from the counter and item 8 drew the next one, since the adds between them
    // took a given id or none. So id - 1 belongs to node 1.
    ASSERT_EQ(list.AddItemAfter(2u, list.GetListItem(id - 1)), 1);  // after node 1
    ASSERT_EQ(list.AddItemBefore(9u, list.GetListItem(44u), &id), 1);
    // The head adds put 100 and 0 before 1, then 7 went before both. 2 follows 1, and 9 sits
    // before the node with id 44, which holds item 4.
    EXPECT_EQ(Items(list), (V{7, 100, 0, 1, 2, 3, 9, 4, 5, 6, 8}));

    TRV_ListItem<uint32_t>* node = nullptr;
    ASSERT_EQ(list.AddItemToTail(10u, "ten", &node), 1);
    EXPECT_EQ(node, list.GetTail());
    // The node output may be null. The cast is needed because a bare nullptr would fit the id
    // pointer overload as well.
    ASSERT_EQ(list.AddItemToTail(11u, "eleven", static_cast<TRV_ListItem<uint32_t>**>(nullptr)), 1);
    ASSERT_EQ(list.AddItemToTail(12u, "twelve", 12u), 1);
    EXPECT_STREQ(list.GetItemNameById(12u), "twelve");
}

TEST(TRV_List, InsertingNodesBuiltByTheCaller)
{
    IntList list(3);
    list.AddItemToTail(1u);
    auto* before = new TRV_ListItem<uint32_t>(0u, "first");
    auto* after = new TRV_ListItem<uint32_t>(2u);
    EXPECT_EQ(list.InsertItemBefore(nullptr, list.GetHead()), 0);
    // A refused insert does not take the node, so it still belongs to the caller and can be
    // inserted further down.
    EXPECT_EQ(list.InsertItemAfter(after, nullptr), 0);
    ASSERT_EQ(list.InsertItemBefore(before, list.GetHead()), 1);
    uint32_t id = 0;
    ASSERT_EQ(list.InsertItemAfter(after, list.GetTail(), &id), 1);
    // The counter started at 3 and no earlier add asked for an id, so this insert draws 3.
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(after->m_Id, TRV_NO_ID);  // the caller writes it
    EXPECT_EQ(list.GetNextItemId(), 4u);
    EXPECT_EQ(Items(list), (V{0, 1, 2}));
    EXPECT_EQ(list.GetHead(), before);
    EXPECT_EQ(list.GetTail(), after);

    // At the ends, also of an empty list; an abandoned node is left alone.
    IntList own;
    // These nodes live on the stack and must never be deleted by the list, so AbandonNodes has to
    // run before own goes out of scope.
    TRV_ListItem<uint32_t> nodes[3] = {TRV_ListItem<uint32_t>(7u), TRV_ListItem<uint32_t>(8u),
                                       TRV_ListItem<uint32_t>(9u)};
    EXPECT_EQ(own.InsertItemToHead(nullptr), 0);
    ASSERT_EQ(own.InsertItemToHead(&nodes[1]), 1);
    ASSERT_EQ(own.InsertItemToTail(&nodes[2]), 1);
    ASSERT_EQ(own.InsertItemToHead(&nodes[0]), 1);
    EXPECT_EQ(Items(own), (V{7, 8, 9}));
    own.AbandonNodes();
    EXPECT_EQ(own.Count(), 0u);
    EXPECT_EQ(own.GetHead(), nullptr);
    EXPECT_EQ(own.GetTail(), nullptr);
    EXPECT_EQ(nodes[1].m_Item, 8u);
    // This node was last linked behind nodes[1]; Items demands that nothing of that link is left
    // after the new insert.
    ASSERT_EQ(own.InsertItemToTail(&nodes[2]), 1);
    EXPECT_EQ(Items(own), (V{9}));
    own.AbandonNodes();
}

TEST(TRV_List, ReadingByPositionAndNeighbourIds)
{
    IntList list;
    uint32_t item = 99;
    EXPECT_EQ(list.GetHeadItem(&item), 0);
    EXPECT_EQ(list.GetTailItem(&item), 0);
    // A failed read leaves the output variable as it was.
    EXPECT_EQ(item, 99u);
    list.AddItemToTail(1u, 10u);
    list.AddItemToTail(2u, 20u);
    list.AddItemToTail(3u, 30u);
    EXPECT_EQ(list.GetHeadItem(&item), 1);
    EXPECT_EQ(item, 1u);
    EXPECT_EQ(list.GetTailItem(&item), 1);
    EXPECT_EQ(item, 3u);
    EXPECT_EQ(list.GetItemByPos(1, &item), 1);
    EXPECT_EQ(item, 2u);
    EXPECT_EQ(list.GetItemByPos(3, &item), 0);
    EXPECT_EQ(list.GetListItemByPos(3), nullptr);
    // With an id argument the call gives the id of the following node; the overload without one
    // reads the counter.
    EXPECT_EQ(list.GetNextItemId(10u), 20u);
    EXPECT_EQ(list.GetNextItemId(30u), TRV_NO_ID);
    EXPECT_EQ(list.GetPrevItemId(20u), 10u);
    EXPECT_EQ(list.GetPrevItemId(10u), TRV_NO_ID);
    // An unknown id gives the same TRV_NO_ID as the end of the list, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(list.GetNextItemId(55u), TRV_NO_ID);
}

TEST(TRV_List, Removing)
{
    IntList list;
    EXPECT_EQ(list.DeleteHeadItem(), 0);
    EXPECT_EQ(list.DeleteTailItem(), 0);
    for (uint32_t i = 1; i <= 6; ++i)
        list.AddItemToTail(i, i * 10);

    uint32_t item = 77;
    EXPECT_EQ(list.DeleteItem(99u, &item), 0);
    EXPECT_EQ(item, 77u);
    EXPECT_EQ(list.DeleteItem(30u, &item), 1);
    EXPECT_EQ(item, 3u);
    EXPECT_EQ(list.DeleteHeadItem(), 1);
    EXPECT_EQ(list.DeleteTailItem(), 1);
    // Removing 3, then head 1 and tail 6, leaves 2 4 5. Position 3 is one past the end, and
    // position 1 holds 4.
    EXPECT_EQ(list.DeleteItemByPos(3), 0);
    EXPECT_EQ(list.DeleteItemByPos(1), 1);
    EXPECT_EQ(list.DeleteListItem(nullptr), 0);
    EXPECT_EQ(Items(list), (V{2, 5}));

    TRV_ListItem<uint32_t>* node = list.GetHead();
    EXPECT_EQ(list.RemoveListItem(nullptr), 0);
    // Unlinking keeps the node alive with its id and item, unlike DeleteListItem, after which the
    // node must not be read.
    ASSERT_EQ(list.RemoveListItem(node), 1);
    EXPECT_EQ(node->m_Id, 20u);
    EXPECT_EQ(node->m_Item, 2u);
    EXPECT_EQ(Items(list), (V{5}));
    node->Destroy();  // the caller owns it now
    ASSERT_EQ(list.DeleteListItem(list.GetHead()), 1);
    EXPECT_EQ(Items(list), V{});
}

TEST(TRV_List, Reordering)
{
    // Each row runs on a fresh list, so rows do not depend on one another. The lambdas capture
    // nothing, which lets them convert to the plain function pointer Move.
    struct Case {
        const char* Name;
        int (*Move)(IntList&);
        int Result;
        V Order;
    };
    // Start order 1 2 3 4, ids 10 20 30 40, names a b c d.
    const Case cases[] = {
        {"up at head", [](IntList& l) { return l.MoveItemUp(10u); }, 1, {1, 2, 3, 4}},
        {"up", [](IntList& l) { return l.MoveItemUp("c"); }, 1, {1, 3, 2, 4}},
        {"down at tail", [](IntList& l) { return l.MoveItemDown("d"); }, 1, {1, 2, 3, 4}},
        {"down", [](IntList& l) { return l.MoveItemDown(10u); }, 1, {2, 1, 3, 4}},
        {"to head", [](IntList& l) { return l.MoveItemToHead(30u); }, 1, {3, 1, 2, 4}},
        {"to head at head", [](IntList& l) { return l.MoveItemToHead("a"); }, 1, {1, 2, 3, 4}},
        {"to tail", [](IntList& l) { return l.MoveItemToTail("a"); }, 1, {2, 3, 4, 1}},
        {"to tail at tail", [](IntList& l) { return l.MoveItemToTail(40u); }, 1, {1, 2, 3, 4}},
        {"absent id", [](IntList& l) { return l.MoveItemUp(99u); }, 0, {1, 2, 3, 4}},
        {"null name", [](IntList& l) { return l.MoveItemDown(static_cast<const char*>(nullptr)); }, 0,
         {1, 2, 3, 4}},
        {"absent name", [](IntList& l) { return l.MoveItemToTail("z"); }, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IntList list;
        const char* names[] = {"a", "b", "c", "d"};
        for (uint32_t i = 0; i < 4; ++i)
            list.AddItemToTail(i + 1, names[i], (i + 1) * 10);
        // A move past either end counts as success and keeps the order; 0 means that no node was
        // found.
        EXPECT_EQ(c.Move(list), c.Result);
        EXPECT_EQ(Items(list), c.Order);
        // Nodes keep their ids and names.
        for (auto* node = list.GetHead(); node; node = node->m_Next) {
            // Item 3 must still sit with id 30 and name "c". A move that exchanged items between
            // nodes instead of relinking the nodes would fail here.
            EXPECT_EQ(node->m_Id, node->m_Item * 10);
            EXPECT_EQ(node->m_Name[0], static_cast<char>('a' + node->m_Item - 1));
        }
    }

    // With two nodes the moved head's only neighbour is the tail, so both ends of the list change
    // in one move.
    IntList two;
    two.AddItemToTail(1u, 1u);
    two.AddItemToTail(2u, 2u);
    ASSERT_EQ(two.MoveItemToTail(1u), 1);
    EXPECT_EQ(Items(two), (V{2, 1}));
}

namespace {

// Counts calls of CountingCompare for the whole run of the program, so a test has to zero it
// before sorting.
int g_compareCalls = 0;

int CountingCompare(const void* a, const void* b)
{
    ++g_compareCalls;
    return TRV_ListSortCallbackA(a, b);
}

// Sorts by item value, for lists of numbers.
int CompareItems(const void* a, const void* b)
{
    // The sort hands over pointers to its own entries, not to nodes. Node must be cast back to the
    // list's exact item type, so this callback fits only lists of uint32_t.
    auto* x = static_cast<TRV_ListItem<uint32_t>*>(static_cast<const tagTRV_LIST_SORT_ITEM*>(a)->Node);
    auto* y = static_cast<TRV_ListItem<uint32_t>*>(static_cast<const tagTRV_LIST_SORT_ITEM*>(b)->Node);
    // The two comparisons give -1, 0 or 1 without the wrap-around of an unsigned subtraction: for
    // 1 and 2 the result is 0 - 1 = -1.
    return (x->m_Item > y->m_Item) - (x->m_Item < y->m_Item);
}

}  // namespace

TEST(TRV_List, Sorting)
{
    IntList single;
    single.AddItemToTail(1u, "x");
    g_compareCalls = 0;
    EXPECT_EQ(single.SortItems(CountingCompare), 1);
    // A single node is already in order, so the callback must not run at all.
    EXPECT_EQ(g_compareCalls, 0);

    IntList list;
    list.AddItemToTail(1u, "pear", 1u);
    list.AddItemToTail(2u, 2u);  // unnamed
    list.AddItemToTail(3u, "Zebra", 3u);
    list.AddItemToTail(4u, "apple", 4u);
    ASSERT_EQ(list.SortItemsByName(), 1);
    // An unnamed node sorts first, and capitals come before small letters, so "Zebra" precedes
    // "apple". The descending callback below gives the exact reverse.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"<none>", "Zebra", "apple", "pear"}));
    EXPECT_EQ(list.Count(), 4u);
    ASSERT_EQ(list.SortItems(TRV_ListSortCallbackD), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"pear", "apple", "Zebra", "<none>"}));
    // Each id was set equal to its item, so a sort that parted the two would show here.
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        EXPECT_EQ(node->m_Id, node->m_Item);
    ASSERT_EQ(list.SortItems(CompareItems), 1);
    EXPECT_EQ(Items(list), (V{1, 2, 3, 4}));
}

TEST(TRV_List, ItemsAreNeverOwned)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    Tracked a{&deleted}, b{&deleted};
    {
        auto* list = new TRV_List<Tracked*>();
        list->AddItemToTail(&a, "a");
        list->AddItemToHead(&b);
        list->DeleteHeadItem();
        list->Destroy();
    }
    // The destructors of a and b run at the end of the test, after this check, so 0 means that
    // neither DeleteHeadItem nor Destroy deleted an item.
    EXPECT_EQ(deleted, 0);

    // Texts stay alive (a freed text would trip the address sanitizer).
    char text[] = "still here";
    char* heap = strdup("heap text");
    {
        TRV_List<char*> texts;
        texts.AddItemToTail(text, "t");
        texts.AddItemToTail(heap);
        texts.Clear();
        // The same pointer goes in again so that both ways of dropping nodes are covered: Clear
        // above and the list's destructor at the end of the block.
        texts.AddItemToTail(heap);
    }
    EXPECT_STREQ(heap, "heap text");
    EXPECT_STREQ(text, "still here");
    free(heap);
}

TEST(TRV_List, CopyListOfNumbers)
{
    TRV_List<uint32_t> source;
    source.AddItemToTail(7u, "seven", 70u);
    source.AddItemToTail(8u);
    source.AddItemToTail(9u, 90u);
    TRV_List<uint32_t> destination(100);
    uint32_t id = 0;
    destination.AddItemToTail(1u, "old", &id);
    destination.AddItemToTail(2u, &id);
    EXPECT_EQ(destination.GetNextItemId(), 102u);

    // The copy first empties the destination, which also takes its counter from 102 back to 100.
    // Items and ids are carried over, names are not.
    ASSERT_EQ(TRV_CopyList(&source, &destination), 1);
    EXPECT_EQ(Items(destination), (V{7, 8, 9}));
    std::vector<uint32_t> ids;
    for (auto* node = destination.GetHead(); node; node = node->m_Next) {
        ids.push_back(node->m_Id);
        EXPECT_EQ(node->m_Name, nullptr);
    }
    EXPECT_EQ(ids, (V{70, TRV_NO_ID, 90}));
    EXPECT_EQ(destination.GetNextItemId(), 100u);
    EXPECT_EQ(Items(source), (V{7, 8, 9}));

    // Copying a list onto itself has to be noticed before the destination is emptied, or the items
    // would be lost.
    EXPECT_EQ(TRV_CopyList(&source, &source), 1);
    EXPECT_EQ(Items(source), (V{7, 8, 9}));
    EXPECT_EQ(TRV_CopyList<uint32_t>(nullptr, &destination), 0);

    TRV_List<uint64_t> wide;
    TRV_List<uint64_t> wideCopy;
    // The value needs more than 32 bits; an item cut to 32 bits on the way would arrive as 0.
    wide.AddItemToTail(uint64_t{1} << 40, 1u);
    ASSERT_EQ(TRV_CopyList(&wide, &wideCopy), 1);
    EXPECT_EQ(wideCopy.GetHead()->m_Item, uint64_t{1} << 40);
}
