// Walks of a group tree (plug-in class groups, result groups) with an
// explicit stack, never by recursion: the nesting comes from stored files.
// A group type gives GetGroupList() with the sub-groups in order.
#pragma once

#include <vector>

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
