// TRV_Process: the child-process object callers hold. It owns one platform
// process (TRV_VirtualProcess, made by TRV_CreateProcess) and forwards every
// operation to it; it is valid only when the platform object was made, and
// an invalid object fails every call. Deleting it deletes the platform
// object, which kills and reaps a child that still runs. One thread uses
// an object at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Object.h"
#include "platform/TRV_VirtualProcess.h"

class TRV_Process : public TRV_Object {
public:
    TRV_Process() : m_Process(TRV_CreateProcess()) { SetObjectValid(m_Process ? 1 : 0); }
    ~TRV_Process() override { delete m_Process; }
    TRV_Process(const TRV_Process&) = delete;
    TRV_Process& operator=(const TRV_Process&) = delete;

    virtual int Execute(const char* commandLine, const char* workDir, uint32_t flags, uint32_t* error)
    {
        if (!m_Process)
            return Invalid(error);
        return m_Process->Execute(commandLine, workDir, flags, error);
    }
    virtual int Execute(const std::vector<std::string>& argv, const char* workDir, uint32_t flags,
                        uint32_t* error)
    {
        if (!m_Process)
            return Invalid(error);
        return m_Process->Execute(argv, workDir, flags, error);
    }
    virtual int ReadOutput(uint32_t bufferSize, uint32_t pollInterval, uint32_t timeout,
                           TRV_ProcessOutputCallback callback, void* callbackData, void* context,
                           TRV_Event* abortEvent, uint64_t* count, uint32_t* error)
    {
        if (!m_Process)
            return Invalid(error);
        return m_Process->ReadOutput(bufferSize, pollInterval, timeout, callback, callbackData, context,
                                     abortEvent, count, error);
    }
    virtual uint32_t Wait(uint32_t milliseconds) { return m_Process ? m_Process->Wait(milliseconds) : 0; }
    virtual int Terminate() { return m_Process ? m_Process->Terminate() : 0; }
    virtual int IsRunning() { return m_Process ? m_Process->IsRunning() : 0; }
    virtual int GetExitCode(int32_t* code) { return m_Process ? m_Process->GetExitCode(code) : 0; }
    virtual int32_t GetProcessId() { return m_Process ? m_Process->GetProcessId() : 0; }

private:
    static int Invalid(uint32_t* error)
    {
        if (error)
            *error = TRV_ERR_INVALID;
        return 0;
    }

    TRV_VirtualProcess* m_Process;
};
