/*
 * Keeps the input directories and files of a run, together with a second copy of what the command
 * line gave. SaveCommandLineInputs must run before RestoreCommandLineInputs has anything to put
 * back; a restore with nothing saved leaves both lists empty.
 */
#include "tool/TRV_HbkContext.h"

#include "tool/TRV_HbkTool.h"

TRV_HbkContext::TRV_HbkContext(TRV_HbkTool* tool) : m_Tool(tool), m_Params("Params", nullptr)
{
    if (tool)
        m_Params.SetContent(tool->GetParams());
    m_Valid = 1;
}

TRV_HbkContext::~TRV_HbkContext()
{
    ClearInputs();
}

int TRV_HbkContext::AddInputDir(const char* path)
{
    return path ? m_InputDirs.AddItemToTail(0u, path) : 0;
}

int TRV_HbkContext::AddInputFile(const char* path)
{
    return path ? m_InputFiles.AddItemToTail(0u, path) : 0;
}

int TRV_HbkContext::ClearInputs()
{
    m_InputDirs.Clear();
    m_InputFiles.Clear();
    return 1;
}

// Copies the paths into strings of its own, so later changes to the lists do not touch them. A
// second call replaces what the first one kept.
void TRV_HbkContext::SaveCommandLineInputs()
{
    m_LineDirs.clear();
    m_LineFiles.clear();
    for (auto* node = m_InputDirs.GetHead(); node; node = node->m_Next)
        m_LineDirs.emplace_back(node->m_Name ? node->m_Name : "");
    for (auto* node = m_InputFiles.GetHead(); node; node = node->m_Next)
        m_LineFiles.emplace_back(node->m_Name ? node->m_Name : "");
    m_LineInputsMode = m_InputsMode;
}

// Clears first, or the paths would be appended to those already loaded. One failed path gives 0,
// but the rest are still added.
int TRV_HbkContext::RestoreCommandLineInputs()
{
    ClearInputs();
    int ok = 1;
    for (const std::string& path : m_LineDirs)
        ok &= AddInputDir(path.c_str());
    for (const std::string& path : m_LineFiles)
        ok &= AddInputFile(path.c_str());
    m_InputsMode = m_LineInputsMode;
    return ok;
}
