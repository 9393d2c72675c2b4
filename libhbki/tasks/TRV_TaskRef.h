// TRV_TaskRef: a counted hold on a task. Tasks are counted objects: the task
// list holds one reference, and every reader on another thread (an agent, the
// controller, the web interface) holds its own through a TRV_TaskRef, so a
// task the manager thread deletes meanwhile stays readable until the last
// hold goes. A default TRV_TaskRef holds nothing (Get() is null).
//
// Header-only. A TRV_TaskRef itself is used by one thread at a time.
#pragma once

#include <utility>

#include "tasks/TRV_Task.h"

class TRV_TaskRef {
public:
    TRV_TaskRef() = default;
    // Takes a new reference on the task (null holds nothing).
    explicit TRV_TaskRef(TRV_Task* task) : m_Task(task)
    {
        if (m_Task)
            m_Task->AddRef();
    }
    TRV_TaskRef(const TRV_TaskRef& other) : TRV_TaskRef(other.m_Task) {}
    TRV_TaskRef(TRV_TaskRef&& other) noexcept : m_Task(std::exchange(other.m_Task, nullptr)) {}
    TRV_TaskRef& operator=(const TRV_TaskRef& other)
    {
        if (this != &other)
            Reset(other.m_Task);
        return *this;
    }
    TRV_TaskRef& operator=(TRV_TaskRef&& other) noexcept
    {
        if (this != &other) {
            Reset(nullptr);
            m_Task = std::exchange(other.m_Task, nullptr);
        }
        return *this;
    }
    ~TRV_TaskRef() { Reset(nullptr); }

    // Holds the task given (a new reference) in place of the one held.
    void Reset(TRV_Task* task)
    {
        if (task)
            task->AddRef();
        TRV_Task* old = std::exchange(m_Task, task);
        if (old)
            old->Release();
    }

    TRV_Task* Get() const { return m_Task; }
    TRV_Task* operator->() const { return m_Task; }
    explicit operator bool() const { return m_Task != nullptr; }

private:
    TRV_Task* m_Task = nullptr;
};
