// TRV_ClsChangeList: the changes of one classification change report, in
// the order the comparison found them: the owning, numbered change list of
// TRV_ChangeListOf (node id = change id, one child object "%lu" per change
// in its configuration form). No lock: the comparing thread fills it,
// readers come after.
#pragma once

#include <cstdint>

#include "reportdocs/TRV_ChangeListOf.h"
#include "reportdocs/TRV_ClsChange.h"

class TRV_ClsChangeList : public TRV_ChangeListOf<TRV_ClsChange> {
public:
    TRV_ClsChangeList() : TRV_ChangeListOf<TRV_ClsChange>("TRV_ClsChangeList") {}

    using TRV_ChangeListOf<TRV_ClsChange>::AddChange;
    // A change with these values appended under the next id. 1 or 0.
    int AddChange(const char* name, uint32_t valueType, uint64_t value1, uint64_t value2, TRV_ClsChange** change)
    {
        TRV_ClsChange* added = nullptr;
        if (!AddChange(&added))
            return 0;
        added->SetName(name);
        added->SetValueType(valueType);
        added->SetValue1(value1);
        added->SetValue2(value2);
        if (change)
            *change = added;
        return 1;
    }
};
