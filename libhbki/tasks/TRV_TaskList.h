// TRV_TaskList: the tasks of a task manager, oldest first, each listed under
// its task id. The list holds one reference on every task it lists:
// ClearAll and the destructor drop them (the list nodes alone do not).
// A new list gives ids from 1.
//
// Threads: the list itself takes no lock; the task manager guards it (see
// TRV_TaskManager).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "tasks/TRV_Task.h"

class TRV_ConfigObj;

class TRV_TaskList : public TRV_List<TRV_Task*> {
public:
    TRV_TaskList() : TRV_List<TRV_Task*>(1) {}
    ~TRV_TaskList() override { ClearAll(); }

    TRV_TaskList(const TRV_TaskList&) = delete;
    TRV_TaskList& operator=(const TRV_TaskList&) = delete;

    // Unlinks every node and drops the list's reference on every task. 1.
    int ClearAll();
    // Writes the newest task and up to n tasks before it, oldest first, as
    // children of the parent named by the task id ("TRV_TaskList::Serialize:
    // unable to create task object" and 0 when a child cannot be made).
    int Serialize(uint32_t n, TRV_ConfigObj* parent) const;
    // Replaces the list by the tasks of the parent's children, read without
    // a task manager ("TRV_TaskList::Deserialize: cannot create task
    // object"); the tasks read before a failure stay. 1 or 0.
    int Deserialize(const TRV_ConfigObj* parent);
};
