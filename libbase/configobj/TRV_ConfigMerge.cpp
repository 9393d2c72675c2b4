#include "configobj/TRV_ConfigMerge.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_Protect.h"

namespace {

using FieldMap = std::unordered_map<std::string_view, const TRV_Field*>;

// The children by name; 0 when one has no name or a name repeats.
int IndexChildren(const TRV_ConfigObj* object, FieldMap* index)
{
    index->clear();
    if (!object)
        return 1;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->GetName() || !field->GetName()[0])
            return 0;
        if (!index->emplace(field->GetName(), field).second)
            return 0;
    }
    return 1;
}

const TRV_Field* Find(const FieldMap& index, const char* name)
{
    auto found = index.find(name);
    return found == index.end() ? nullptr : found->second;
}

int SameValue(const TRV_Field* a, const TRV_Field* b)
{
    const char* x = a->GetValue() ? a->GetValue() : "";
    const char* y = b->GetValue() ? b->GetValue() : "";
    if (strcmp(x, y) == 0)
        return 1;
    if (!TRV_IsProtectedValue(x) || !TRV_IsProtectedValue(y))
        return 0;
    std::string clearX;
    std::string clearY;
    return TRV_UnprotectValue(x, clearX) && TRV_UnprotectValue(y, clearY) && clearX == clearY;
}

int AddCopy(TRV_ConfigObj* out, const TRV_Field* field)
{
    TRV_Field* copy = field->Clone();
    if (!copy)
        return 0;
    if (!out->AddField(copy, 0)) {
        delete copy;
        return 0;
    }
    return 1;
}

// The names of mine's children that base has too, in mine's order, differ
// from base's order of them.
int Reordered(const TRV_ConfigObj* base, const TRV_ConfigObj* mine, const FieldMap& baseIndex,
              const FieldMap& mineIndex)
{
    std::vector<const char*> fromBase;
    std::vector<const char*> fromMine;
    for (const TRV_Field* field = base->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (Find(mineIndex, field->GetName()))
            fromBase.push_back(field->GetName());
    }
    for (const TRV_Field* field = mine->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (Find(baseIndex, field->GetName()))
            fromMine.push_back(field->GetName());
    }
    if (fromBase.size() != fromMine.size())
        return 1;
    for (size_t i = 0; i < fromBase.size(); ++i)
        if (strcmp(fromBase[i], fromMine[i]) != 0)
            return 1;
    return 0;
}

int MergeObject(const TRV_ConfigObj* base, const TRV_ConfigObj* mine, const TRV_ConfigObj* theirs,
                TRV_ConfigObj* out, uint32_t depth);

// The merged form of one child name, appended to out; nothing when it goes.
int MergeChild(const TRV_Field* base, const TRV_Field* mine, const TRV_Field* theirs, TRV_ConfigObj* out,
               uint32_t depth)
{
    if (!mine) {
        // Mine removed it, or never had it.
        if (base || !theirs)
            return 1;
        return AddCopy(out, theirs);
    }
    if (!theirs) {
        if (!base || (!TRV_ConfigMerge::Equal(base, mine) && !mine->IsConfigObj()))
            return AddCopy(out, mine);
        return 1;
    }
    if (mine->IsConfigObj() && theirs->IsConfigObj() && (!base || base->IsConfigObj())) {
        // Both hold the object: merged child by child, against nothing when
        // base never had it (both made it: mine's children win, theirs'
        // own stay).
        TRV_ConfigObj none(mine->GetName(), nullptr);
        TRV_ConfigObj* child = out->AddConfigObj(mine->GetName());
        return child && MergeObject(base ? static_cast<const TRV_ConfigObj*>(base) : &none,
                                    static_cast<const TRV_ConfigObj*>(mine), static_cast<const TRV_ConfigObj*>(theirs),
                                    child, depth + 1);
    }
    if (!base)
        return AddCopy(out, mine);
    return AddCopy(out, TRV_ConfigMerge::Equal(base, mine) ? theirs : mine);
}

int MergeObject(const TRV_ConfigObj* base, const TRV_ConfigObj* mine, const TRV_ConfigObj* theirs,
                TRV_ConfigObj* out, uint32_t depth)
{
    // Only one side changed: that side whole.
    const int mineKept = TRV_ConfigMerge::Equal(base, mine);
    if (mineKept || TRV_ConfigMerge::Equal(base, theirs)) {
        const TRV_ConfigObj* whole = mineKept ? theirs : mine;
        for (const TRV_Field* field = whole->GetFieldList()->GetHead(); field; field = field->GetNext())
            if (!AddCopy(out, field))
                return 0;
        return 1;
    }
    FieldMap baseIndex;
    FieldMap mineIndex;
    FieldMap theirIndex;
    if (depth >= TRV_CONFIG_MAX_DEPTH || !IndexChildren(base, &baseIndex) || !IndexChildren(mine, &mineIndex) ||
        !IndexChildren(theirs, &theirIndex)) {
        const TRV_ConfigObj* whole = mineKept ? theirs : mine;
        for (const TRV_Field* field = whole->GetFieldList()->GetHead(); field; field = field->GetNext())
            if (!AddCopy(out, field))
                return 0;
        return 1;
    }
    // The order: theirs', or mine's when mine reordered; a child only the
    // other one has follows the child it follows there.
    const TRV_ConfigObj* first = Reordered(base, mine, baseIndex, mineIndex) ? mine : theirs;
    const TRV_ConfigObj* second = first == mine ? theirs : mine;
    const FieldMap& firstIndex = first == mine ? mineIndex : theirIndex;
    std::vector<const char*> order;
    for (const TRV_Field* field = first->GetFieldList()->GetHead(); field; field = field->GetNext())
        order.push_back(field->GetName());
    size_t at = 0;
    for (const TRV_Field* field = second->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const char* name = field->GetName();
        if (Find(firstIndex, name)) {
            for (size_t k = at; k < order.size(); ++k)
                if (strcmp(order[k], name) == 0)
                    at = k + 1;
            continue;
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), name);
        ++at;
    }
    for (const char* name : order)
        if (!MergeChild(Find(baseIndex, name), Find(mineIndex, name), Find(theirIndex, name), out, depth))
            return 0;
    return 1;
}

}  // namespace

int TRV_ConfigMerge::Equal(const TRV_Field* a, const TRV_Field* b)
{
    if (!a || !b)
        return a == b ? 1 : 0;
    // Pairs still to compare, from a stack.
    std::vector<std::pair<const TRV_Field*, const TRV_Field*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x->IsConfigObj() != y->IsConfigObj())
            return 0;
        const char* nameX = x->GetName() ? x->GetName() : "";
        const char* nameY = y->GetName() ? y->GetName() : "";
        if (strcmp(nameX, nameY) != 0)
            return 0;
        if (!x->IsConfigObj()) {
            if (!SameValue(x, y))
                return 0;
            continue;
        }
        const TRV_ConfigObj* objX = static_cast<const TRV_ConfigObj*>(x);
        const TRV_ConfigObj* objY = static_cast<const TRV_ConfigObj*>(y);
        if (objX->GetFieldCount() != objY->GetFieldCount())
            return 0;
        const TRV_Field* childY = objY->GetFieldList()->GetHead();
        for (const TRV_Field* childX = objX->GetFieldList()->GetHead(); childX && childY;
             childX = childX->GetNext(), childY = childY->GetNext())
            pending.emplace_back(childX, childY);
    }
    return 1;
}

int TRV_ConfigMerge::Merge(const TRV_ConfigObj& base, const TRV_ConfigObj& mine, const TRV_ConfigObj& theirs,
                           TRV_ConfigObj* out)
{
    if (!out)
        return 0;
    out->Clear();
    return MergeObject(&base, &mine, &theirs, out, 0);
}
