// What the main window's command editors share across their files: the
// names of an input list copied between the command's lists and the lists
// of the dialogs (the same names with items of different widths), a
// command's two input lists in the dialogs' form, and the
// Add slots' common path - ask for the name, run the type's editor on a new
// command, warn when a server running under the system account would reach
// network locations, and add the command to the server. Free functions; GUI
// thread only.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "shell/TRV_ClientGui.h"

class TRV_Command;

template <class From, class To>
void TRV_CopyInputNames(const TRV_List<From>& from, TRV_List<To>* to)
{
    to->Clear();
    for (const auto* node = from.GetHead(); node; node = node->m_Next)
        to->AddItemToTail(static_cast<To>(node->m_Item), node->m_Name ? node->m_Name : "");
}

// The command's input lists as the dialogs take them.
struct TRV_CommandInputLists {
    TRV_List<unsigned long> Dirs;
    TRV_List<unsigned long> Files;

    explicit TRV_CommandInputLists(TRV_Command* command);
    void StoreInto(TRV_Command* command) const;
};

struct TRV_ClientOperationKind;
// The Add slots' path for the kind's row: the name asked with its prompt, a
// new command of its type set up in its editor, then added to the server
// (unless the editor added it) and the commands view refilled.
void TRV_AddClientCommand(TRV_ClientGui* window, const TRV_ClientOperationKind& kind);
