// TRV_SizeChangeList: the changes of one disk-usage change report, in the
// order they were found: the owning, numbered change list of
// TRV_ChangeListOf (node id = ChangeId, one child object per change in its
// configuration form). No lock: the comparing thread fills it, readers come
// after.
#pragma once

#include "reportdocs/TRV_ChangeListOf.h"
#include "reportdocs/TRV_SizeChange.h"

class TRV_SizeChangeList : public TRV_ChangeListOf<TRV_SizeChange> {
public:
    TRV_SizeChangeList() : TRV_ChangeListOf<TRV_SizeChange>("TRV_SizeChangeList") {}
};
