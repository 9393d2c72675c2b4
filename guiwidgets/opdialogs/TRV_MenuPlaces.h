// Menus built from table rows that give each entry a place: group * 10 +
// rank, 0 for a row that is not in the menu. The entries follow in place
// order, a separator between two groups. Header only; GUI thread.
#pragma once

#include <QMenu>

#include <algorithm>
#include <span>
#include <vector>

// Calls add (menu, row) for every placed row in place order, the menu's
// separators between the groups; place (row) gives a row's place.
template <class Row, class Place, class Add>
void TRV_AddPlacedEntries(QMenu* menu, std::span<const Row> rows, Place place, Add add)
{
    std::vector<const Row*> placed;
    for (const Row& row : rows) {
        if (place(row))
            placed.push_back(&row);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const Row* a, const Row* b) { return place(*a) < place(*b); });
    int group = -1;
    for (const Row* row : placed) {
        const int rowGroup = place(*row) / 10;
        if (group >= 0 && rowGroup != group)
            menu->addSeparator();
        group = rowGroup;
        add(menu, *row);
    }
}
