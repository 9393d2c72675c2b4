// The list of check rows of the option pages that show the bits of a flag
// word: one row per bit of the page's table, checked when the bit is set
// (column 0 the check box and the bit as user data, column 1 the label).
// A double-click toggles the current row. Owned by its page; GUI thread
// only.
#pragma once

#include <QTreeWidget>

class QBoxLayout;

#include <cstddef>
#include <cstdint>

// One row of a page's flag table; a row not available on this system is
// shown disabled with its stored state.
struct TRV_FlagRow {
    const char* Text;
    uint32_t Bit;
    bool Available = true;
};

class TRV_FlagList : public QTreeWidget {
public:
    // headerText null: the header is hidden.
    TRV_FlagList(QWidget* parent, const char* headerText);

    // Appends a row, checked when the word has the bit. 1.
    int AddFlag(const char* text, uint32_t bit, uint32_t flags);
    // Clears the list and adds the table's rows in order. 1.
    int UpdateFlagList(const TRV_FlagRow* rows, size_t count, uint32_t flags);
    template <size_t N>
    int UpdateFlagList(const TRV_FlagRow (&rows)[N], uint32_t flags)
    {
        return UpdateFlagList(rows, N, flags);
    }
    // The bits of the checked rows.
    uint32_t GetFlags() const;
    // The bits the rows stand for.
    uint32_t GetRowBits() const;
    // The word with the rows' bits replaced by the checked ones; the bits no
    // row stands for are kept.
    uint32_t MergeFlags(uint32_t word) const { return (word & ~GetRowBits()) | GetFlags(); }
    // Toggles the current row when it is selected (and enabled).
    void ToggleCurrent();
    // A line under the list that says what a row means on this system (a
    // wrapped label added to the page's layout after the list).
    static void AddNote(QWidget* page, QBoxLayout* layout, const char* text);
};
