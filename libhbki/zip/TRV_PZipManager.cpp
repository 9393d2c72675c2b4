/*
 * Ties the shared compression run to the preview settings and a report. Init copies the settings
 * before InitRun, the workers get a pointer to that copy, and FileDone and FinishRun hand the
 * measured files and then the totals to the report.
 */
#include "zip/TRV_PZipManager.h"

#include "core/TRV_Reporter.h"
#include "zip/TRV_PZipWorker.h"

TRV_PZipManager::TRV_PZipManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_ZipEngine("TRV_PZipManager", config, userConfig, profile), m_Report(config, userConfig, profile),
      m_Operation(userConfig)
{
    SetObjectValid(TRV_ZipEngine::IsObjectValid() && m_Report.IsObjectValid() && m_Operation.IsObjectValid());
}

TRV_PZipManager::~TRV_PZipManager()
{
    // The workers hold pointers to this object and m_Operation, so the threads must end before the
    // members are destroyed.
    StopThreads();
}

int TRV_PZipManager::Init(const TRV_PZipOperation* operation, const TRV_EngineInputs& inputs)
{
    const TRV_List<uint32_t>* inputDirs = inputs.Dirs;
    const TRV_List<uint32_t>* inputFiles = inputs.Files;
    const uint32_t inputsMode = inputs.Mode;
    ResetAll();
    // A failure here leaves the engine reset, with no run prepared.
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipManager::Init: invalid compression preview settings");
        return 0;
    }
    return InitRun(inputDirs, inputFiles, inputsMode);
}

std::unique_ptr<TRV_ZipEngineWorker> TRV_PZipManager::CreateWorker()
{
    return std::make_unique<TRV_PZipWorker>(this, &m_Operation);
}

void TRV_PZipManager::FileDone(TRV_FileTask* task, uint64_t compressedSize)
{
    // A result the report cannot take (memory) does not stop the run.
    uint32_t error = 0;
    m_Report.AddResult(&m_Operation, task, compressedSize, &error);
}

void TRV_PZipManager::FinishRun()
{
    m_Report.UpdateResults(this);
}
