// TRV_HbkContext: a run context of the command-line utility - the input
// directories and files a command runs on (named lists, item name = path),
// the inputs mode a saved command set, the counters of the last operation
// and a copy of the tool's "Params". The tool holds the main context; the
// console action controller holds one of its own. A context also keeps the
// inputs the command line gave, so that every command of a batch or group
// starts from them again (RestoreCommandLineInputs) instead of from what
// the command before it loaded. One thread (the main thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "engine/TRV_HbkCounters.h"

class TRV_HbkTool;

class TRV_HbkContext : public TRV_Object {
public:
    // Copies the tool's "Params" (when the tool is given).
    explicit TRV_HbkContext(TRV_HbkTool* tool);
    ~TRV_HbkContext() override;
    TRV_HbkContext(const TRV_HbkContext&) = delete;
    TRV_HbkContext& operator=(const TRV_HbkContext&) = delete;

    int IsValid() const { return m_Valid; }
    TRV_HbkTool* GetTool() const { return m_Tool; }
    TRV_ConfigObj* GetParams() { return &m_Params; }
    TRV_List<uint32_t>* GetInputDirs() { return &m_InputDirs; }
    TRV_List<uint32_t>* GetInputFiles() { return &m_InputFiles; }
    uint32_t GetInputsMode() const { return m_InputsMode; }
    void SetInputsMode(uint32_t mode) { m_InputsMode = mode; }
    tagTRV_HBK_COUNTERS* GetCounters() { return &m_Counters; }

    // Appends a path to a list. 1/0.
    int AddInputDir(const char* path);
    int AddInputFile(const char* path);
    // Empties both input lists. 1.
    int ClearInputs();
    // Remembers the current inputs and inputs mode as the command line's.
    void SaveCommandLineInputs();
    // Puts the command line's inputs and inputs mode back. 1/0.
    int RestoreCommandLineInputs();

private:
    int m_Valid = 0;
    TRV_HbkTool* m_Tool;
    TRV_ConfigObj m_Params;
    TRV_List<uint32_t> m_InputDirs;
    TRV_List<uint32_t> m_InputFiles;
    uint32_t m_InputsMode = 0;
    tagTRV_HBK_COUNTERS m_Counters{};
    std::vector<std::string> m_LineDirs;
    std::vector<std::string> m_LineFiles;
    uint32_t m_LineInputsMode = 0;
};
