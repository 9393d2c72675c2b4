// One writer at a time on a FUSE volume. The drivers of FAT sticks garble
// their entries when files are made, written and renamed side by side
// (fusefat gives a name another file's bytes, or refuses new names in a
// directory), in one directory or in two: a copy onto such a volume takes
// the volume's turn from the temporary's creation to its commit, so that
// the workers of a run write there one after another, as the stick writes
// anyway. Elsewhere taking the turn does nothing. Any thread; a turn is
// not taken twice by one holder.
#pragma once

#include <cstdint>

class TRV_VolumeTurn {
public:
    TRV_VolumeTurn() = default;
    ~TRV_VolumeTurn() { Release(); }
    TRV_VolumeTurn(const TRV_VolumeTurn&) = delete;
    TRV_VolumeTurn& operator=(const TRV_VolumeTurn&) = delete;

    // Waits for the turn of the volume that holds the directory (dirFd, or
    // the path when dirFd is negative, AT_FDCWD among them) when it is a
    // FUSE volume; a turn held already is given back first.
    void Take(int dirFd, const char* path);
    // Gives the turn back (nothing when none is held).
    void Release();
    int IsHeld() const { return m_Held; }

private:
    uint64_t m_Device = 0;
    int m_Held = 0;
};
