/*
 * Adds to the shared copy options page a confirmation for settings whose copy buffers would take a
 * lot of memory in total.
 */
#include "opdialogs/sync/TRV_SyncOptionsTabA.h"

#include <QMessageBox>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "options/TRV_ProcessOptions.h"
#include "text/TRV_String.h"

namespace {

// 100 * 1024 * 1024 bytes. The limit itself still passes: 100 threads with 1 MiB each are accepted
// silently, 101 threads bring up the question.
constexpr uint64_t kLargeBuffers = 104857600;

}  // namespace

TRV_SyncOptionsTabA::TRV_SyncOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_CopyAdvancedOptionsTab<TRV_SyncOptionsTab>(parent), m_Config(config), m_UserConfig(userConfig)
{
}

int TRV_SyncOptionsTabA::Validate(TRV_SyncOperation* operation)
{
    // Widened before multiplying, because 8 threads with 512 MiB each make 2^32, which would wrap
    // to 0 in 32 bits and skip the question.
    uint64_t total = static_cast<uint64_t>(GetShownBufferSize()) * operation->GetProcessOptions()->GetStreamCount();
    if (total <= kLargeBuffers)
        return 1;
    char size[260];
    TRV_FormatSize(total, size, sizeof(size));
    std::string text = std::string("You have configured the sync operation to use ") + size +
                       " of memory\nas file copy I/O buffers. Are you sure you would like to continue?";
    return TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", text.c_str(),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? 1
               : 0;
}
