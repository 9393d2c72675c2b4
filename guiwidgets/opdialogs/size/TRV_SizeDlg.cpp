/*
 * Runs the launch dialog on m_Working, a copy of the caller's operation. FillDialog shows the
 * copy's inputs mode, AdvancedOptions may replace the copy with an edited one, and only
 * UpdateOperation assigns it to the caller's operation.
 */
#include "opdialogs/size/TRV_SizeDlg.h"

#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/size/TRV_SizeOptionsDlg.h"
#include "settings/TRV_SizeOperation.h"

namespace {

const TRV_LaunchTexts kTexts = {
    "Analyze Disk Space Usage",
    ":/images/analyze_16px.png",
    "Select Disks or Directories to Analyze",
    "Analyze Disks, Directories and Network Shares",
    "Analysis",
    "Select Files or Directories To Analyze",
    "Please, select one or more disks or directories to search in.",
};

}  // namespace

// The operation is copied here and written through later, so it must not be null and must outlive
// the call to UpdateOperation.
TRV_SizeDlg::TRV_SizeDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_SizeOperation* operation, TRV_List<unsigned long>* inputDirs,
                         TRV_List<unsigned long>* inputFiles, int edit, const char* title)
    : TRV_LaunchDlg(parent, config, userConfig, profile, inputDirs, inputFiles, edit, kTexts), m_Operation(operation),
      m_Working(std::make_unique<TRV_SizeOperation>(*operation))
{
    if (title && *title)
        setWindowTitle(QString::fromUtf8(title));
    BuildStartLayout();
}

TRV_SizeDlg::~TRV_SizeDlg() = default;

int TRV_SizeDlg::FillDialog()
{
    FillInputs(m_Working->GetInputsMode());
    m_Filled = 1;
    return 1;
}

void TRV_SizeDlg::AdvancedOptions()
{
    // The options dialog edits a scratch copy: its Cancel undoes even the
    // action edits its pages make in place.
    TRV_SizeOperation scratch(*m_Working);
    // The 63 is 0x3F, the sum of the six page bits of the options dialog, so it asks for all of
    // them.
    TRV_SizeOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &scratch, 63);
    dialog.FillDialog(&scratch);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The pages put their remaining values into the scratch copy here, before it replaces
    // m_Working as a whole.
    dialog.UpdateOperation(&scratch);
    *m_Working = scratch;
}

int TRV_SizeDlg::UpdateOperation()
{
    UpdateInputs();
    // With no mode box the inputs mode stays as it was copied.
    if (m_ModeBox)
        m_Working->SetInputsMode(CurrentMode());
    *m_Operation = *m_Working;
    return 1;
}
