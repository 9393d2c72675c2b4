// One writer at a time in a directory of a FUSE volume. The drivers of
// FAT sticks garble their entries when files of one directory are made,
// written and renamed side by side (fusefat gives a name another file's
// bytes, or refuses new names there): a copy into such a directory takes
// the directory's turn from the temporary's creation to its commit, so
// that the workers of a run write there one after another. Elsewhere
// taking the turn does nothing. Any thread; a turn is not taken twice by
// one holder.
#pragma once

#include <cstdint>

class TRV_DirectoryTurn {
public:
    TRV_DirectoryTurn() = default;
    ~TRV_DirectoryTurn() { Release(); }
    TRV_DirectoryTurn(const TRV_DirectoryTurn&) = delete;
    TRV_DirectoryTurn& operator=(const TRV_DirectoryTurn&) = delete;

    // Waits for the turn of the directory (dirFd, or the path when dirFd
    // is negative, AT_FDCWD among them) when it lies on a FUSE volume; a turn held already is
    // given back first.
    void Take(int dirFd, const char* path);
    // Gives the turn back (nothing when none is held).
    void Release();
    int IsHeld() const { return m_Held; }

private:
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    int m_Held = 0;
};
