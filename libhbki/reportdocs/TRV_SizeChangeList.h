// TRV_SizeChangeList: the changes of one disk-usage change report, in the
// order they were found. The list owns its changes (deleted by ClearAll,
// DeleteChange and the destructor) and numbers them 0, 1, 2 ... (node id =
// ChangeId); a deleted change's id is not reused until ClearAll. It also
// writes the changes to and reads them from configuration objects, one child
// object per change named by its id. No lock: the comparing thread fills it,
// readers come after.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "reportdocs/TRV_SizeChange.h"

class TRV_ConfigObj;

class TRV_SizeChangeList : public TRV_List<TRV_SizeChange*> {
public:
    TRV_SizeChangeList();
    TRV_SizeChangeList(const TRV_SizeChangeList&) = delete;
    TRV_SizeChangeList& operator=(const TRV_SizeChangeList&) = delete;
    ~TRV_SizeChangeList() override;

    // A new empty change appended at the tail under the next id. 1, or 0
    // when it cannot be made.
    int AddChange(TRV_SizeChange** change);
    int GetChange(uint32_t id, TRV_SizeChange** change) const;
    // Deletes the change of that id (the others keep theirs). 0 for an id
    // not in the list.
    int DeleteChange(uint32_t id);
    // Deletes every change; ids start again at 0. 1.
    int ClearAll();

    uint32_t GetNextChangeId() const { return m_NextChangeId; }

    // Appends one child object per change (the target is not cleared). 1,
    // or 0 for a null object or a change that cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the list by the changes of the object's children, keeping
    // their stored ids; the next id follows the largest. 0 for a null
    // object or a change that cannot be made.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_NextChangeId = 0;
};
