// TRV_ConfigMerge: the three-way merge a program does when it saves a file
// another program writes too. base is the tree as this program last read or
// wrote it, mine its tree now, theirs what the file holds now; the result is
// theirs with only this program's own changes (base to mine) applied:
//   - an object whose children all have distinct, non-empty names is merged
//     child by child by name; any other object is taken whole (mine when it
//     changed from base, theirs otherwise);
//   - a field mine changed or added wins; one mine left as it was takes
//     theirs (their change, their addition, or their removal); an object
//     both hold that base does not is merged against an empty one;
//   - a field mine removed goes; a nested object theirs removed stays
//     removed even when mine changed it (a record another program deleted
//     does not come back), a plain field mine changed comes back;
//   - children keep theirs' order, or mine's when mine reordered the
//     children it shares with base; a child only the other side has comes
//     right after the child it follows there.
// Protected values (TRV_Protect) that decode to the same text are equal:
// each save protects a password anew. Trees deeper than
// TRV_CONFIG_MAX_DEPTH are taken whole below that depth.
#pragma once

#include "configobj/TRV_ConfigObj.h"

class TRV_ConfigMerge {
public:
    // Clears out and fills it with the merge (out takes mine's name); 0 when
    // a copy cannot be made (out is then incomplete).
    static int Merge(const TRV_ConfigObj& base, const TRV_ConfigObj& mine, const TRV_ConfigObj& theirs,
                     TRV_ConfigObj* out);
    // Equal trees: the same names, values and order; protected values by
    // their clear text.
    static int Equal(const TRV_Field* a, const TRV_Field* b);
};
