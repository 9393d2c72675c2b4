// TRV_WebTask: a piece of work the web interface runs on a thread of its
// own while the browser follows it on the progress page ("wtask") and its
// feed ("wtask_status"). The web server owns its tasks (its WebTasks list)
// and deletes a finished task when newer ones push it out, or at its end.
// The status is written by the task's thread and read by the pages' threads
// (an atomic word); the texts a page reads are set before the thread
// starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HarbrookCtrl;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
struct tagTRV_HTTP_WEB_DATA;

// Task types.
constexpr uint32_t TRV_WEB_TASK_SAVE_FILE = 0;
constexpr uint32_t TRV_WEB_TASK_SAVE_DATABASE = 1;
constexpr uint32_t TRV_WEB_TASK_LOAD_DATABASE = 2;

class TRV_WebTask : public TRV_ThreadObj {
public:
    TRV_WebTask(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile, TRV_HarbrookCtrl* ctrl,
                uint32_t taskType);
    ~TRV_WebTask() override;

    virtual int StartProcess() = 0;
    virtual int StopProcess() = 0;
    virtual int IsResultReady() = 0;
    virtual int GetTitle(char* buffer, uint32_t size) = 0;
    // The status line and, when the result is a download, its link (the
    // session id of the page that shows it appended).
    virtual int GetStatusText(tagTRV_HTTP_WEB_DATA* webData, std::string* text, std::string* link) = 0;
    virtual uint32_t GetButtonCount(tagTRV_HTTP_WEB_DATA* webData);
    virtual int GetButton(tagTRV_HTTP_WEB_DATA* webData, uint32_t index, std::string* label, std::string* link);

    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    uint32_t GetTaskType() const { return m_TaskType; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }

protected:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_HarbrookCtrl* m_Ctrl;
    uint32_t m_TaskId = 0xFFFFFFFF;
    uint32_t m_TaskType;
    std::atomic<uint32_t> m_ProcessStatus{10};
};
