// Walks of a group tree (plug-in class groups, result groups) with an
// explicit stack, never by recursion: the nesting comes from stored files.
// A group type gives GetGroupList() with the sub-groups in order.
#pragma once

#include <vector>

#include "core/TRV_Reporter.h"

// The groups from the top-level group down to this one (GetParentGroup()).
template <typename Group>
std::vector<Group*> TRV_ClsGroupsFromTop(Group* group)
{
    std::vector<Group*> path;
    for (Group* g = group; g; g = g->GetParentGroup())
        path.push_back(g);
    return std::vector<Group*>(path.rbegin(), path.rend());
}

// The group and every group below it, each before its sub-groups and the
// sub-groups in list order (depth first).
template <typename Group>
std::vector<Group*> TRV_ClsGroupsPreOrder(Group* top)
{
    std::vector<Group*> order;
    std::vector<Group*> stack{top};
    std::vector<Group*> children;
    while (!stack.empty()) {
        Group* group = stack.back();
        stack.pop_back();
        order.push_back(group);
        children.clear();
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next)
            children.push_back(node->m_Item);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

// The group and every group below it, each after its sub-groups and the
// sub-groups in list order (depth first).
template <typename Group>
std::vector<Group*> TRV_ClsGroupsPostOrder(Group* top)
{
    struct Frame {
        Group* Item;
        decltype(top->GetGroupList()->GetHead()) Next;
    };
    std::vector<Group*> order;
    std::vector<Frame> stack{{top, top->GetGroupList()->GetHead()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.Next) {
            order.push_back(frame.Item);
            stack.pop_back();
            continue;
        }
        Group* child = frame.Next->m_Item;
        frame.Next = frame.Next->m_Next;
        stack.push_back({child, child->GetGroupList()->GetHead()});
    }
    return order;
}

// Writes the sub-groups of top into list (a configuration object), one
// object per sub-group named after it, in order, from a stack: each gets
// writeFields(group, object), then a groupListName object holding its own
// sub-groups when it has any, then writeClasses(group, object). 1, or 0 when
// a callback fails or an object cannot be made (reported under caller).
template <typename Group, typename Object, typename Fields, typename Classes>
int TRV_ClsSerializeGroupTree(const Group* top, Object* list, const char* groupListName, const char* caller,
                              Fields writeFields, Classes writeClasses)
{
    struct Pending {
        const Group* Item;
        Object* Target;
    };
    std::vector<Pending> stack;
    std::vector<Pending> children;
    auto addChildren = [&](const Group* group, Object* groupList) {
        children.clear();
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
            Object* child = groupList->AddConfigObj(node->m_Item->GetGroupName());
            if (!child) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: unable to create Group object", caller);
                return false;
            }
            children.push_back({node->m_Item, child});
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
        return true;
    };
    if (!addChildren(top, list))
        return 0;
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        if (!writeFields(pending.Item, pending.Target))
            return 0;
        if (pending.Item->GetGroupList()->Count()) {
            Object* groupList = pending.Target->AddConfigObj(groupListName);
            if (!groupList) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s: unable to create Group list", caller);
                return 0;
            }
            if (!addChildren(pending.Item, groupList))
                return 0;
        }
        if (!writeClasses(pending.Item, pending.Target))
            return 0;
    }
    return 1;
}
