/*
 * Runs the launch dialog for file classification on a private copy of the operation. The
 * constructor makes that copy and builds the buttons, the plug-in list and, in edit mode, the
 * inputs mode menu; FillDialog then shows the stored plug-in and the inputs. The chosen mode is
 * kept in m_InputsMode, while the options dialog is given the copy itself. UpdateClsOperation
 * gathers plug-in, mode and inputs and assigns the copy to the caller's operation as its last
 * step; until then this code does not write to that operation.
 */
#include "opdialogs/classify/TRV_ClsDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/classify/TRV_ClsOptionsDlg.h"
#include "settings/TRV_ClsOperation.h"

namespace {

const TRV_LaunchTexts kTexts = {
    "Classify and Categorize Files",
    ":/images/plugin_16px.png",
    "Classify and Categorize Files",
    "Classify Disks, Directories and Network Shares",
    "Classification",
    "Select Files or Directories To Classify",
    "Please, select one or more disks or directories to classify.",
};

constexpr unsigned long kCurrentDirectoryMode = 2;

}  // namespace

TRV_ClsDlg::TRV_ClsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_ClsOperation* operation, TRV_List<unsigned long>* inputDirs,
                       TRV_List<unsigned long>* inputFiles, int edit)
    : TRV_LaunchDlg(parent, config, userConfig, profile, inputDirs, inputFiles, edit, kTexts), m_Operation(operation),
      m_Working(std::make_unique<TRV_ClsOperation>(*operation)), m_InputsMode(operation->GetInputsMode())
{
    m_ModeGroup = new QActionGroup(this);
    m_ModeGroup->setExclusive(true);
    m_Layout->setSpacing(8);
    AddHeader(4);
    AddInputs();
    m_Layout->addWidget(TRV_GuiNewLine(this, 8));
    MakeButtons("Start", ":/images/play_16px.png", 60, 62);
    auto* row = new QHBoxLayout();
    row->addWidget(m_AcceptButton);
    row->addWidget(m_OptionsButton);
    if (m_Edit) {
        m_ModeButton = new QToolButton(this);
        m_ModeButton->setFixedSize(24, 24);
        m_ModeButton->setIcon(QIcon(":/images/menu_down_16px.png"));
        m_ModeButton->setIconSize(QSize(16, 16));
        m_ModeButton->setToolTip("Select Command Inputs Mode");
        m_ModeButton->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(m_ModeButton);
        for (unsigned long mode = 0; mode < 4; ++mode) {
            // On a server mode 2 is left out, so the menu holds 0, 1 and 3; a null config counts
            // as no server. Each action carries its own mode number, so the gap does not shift the
            // later ones.
            if (mode == kCurrentDirectoryMode && config && config->IsServer())
                continue;
            AddInputsMode(menu, ModeName(static_cast<uint32_t>(mode)), mode);
        }
        m_ModeButton->setMenu(menu);
        connect(menu, &QMenu::triggered, this, &TRV_ClsDlg::SetInputsMode);
        row->addWidget(m_ModeButton);
    }
    m_PluginBox = new QComboBox(this);
    m_PluginBox->setFixedHeight(24);
    m_PluginBox->setMaxVisibleItems(20);
    // Without a user configuration the box stays empty, and FillDialog then selects index -1.
    if (userConfig) {
        for (const auto* node = userConfig->GetModuleList()->GetHead(); node; node = node->m_Next) {
            const TRV_ClsModuleInfo* module = node->m_Item;
            m_PluginBox->addItem(QIcon(QString(":/images/") + module->GetIconName()),
                                 QString::fromUtf8(module->GetModuleName()));
        }
    }
    row->addWidget(m_PluginBox, 1);
    row->addWidget(m_CancelButton);
    m_Layout->addLayout(row);
    m_AcceptButton->setFocus();
    setFixedSize(500, 268);
}

// Defined here, where TRV_ClsOperation is a complete type, which deleting m_Working requires.
TRV_ClsDlg::~TRV_ClsDlg() = default;

int TRV_ClsDlg::AddInputsMode(QMenu* menu, const char* label, unsigned long mode)
{
    QAction* action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(m_InputsMode == mode);
    // Stored as unsigned long and read back as the same type in SetInputsMode; both sides have to
    // change together.
    action->setData(QVariant::fromValue(mode));
    m_ModeGroup->addAction(action);
    return 1;
}

int TRV_ClsDlg::FillDialog()
{
    // The match is exact and case-sensitive. A stored name that is not in the box selects the
    // first plug-in instead, and UpdateClsOperation then stores that one's name.
    int plugin = m_PluginBox->findText(QString::fromUtf8(m_Working->GetPluginName()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_PluginBox->setCurrentIndex(plugin >= 0 ? plugin : (m_PluginBox->count() ? 0 : -1));
    FillInputs(static_cast<uint32_t>(m_InputsMode));
    // Set last: SetInputsMode ignores menu choices until the inputs have been filled.
    m_Filled = 1;
    return 1;
}

void TRV_ClsDlg::SetInputsMode(QAction* action)
{
    if (!m_Filled || !action)
        return;
    m_InputsMode = action->data().value<unsigned long>();
    action->setChecked(true);
    ModeChosen(static_cast<uint32_t>(m_InputsMode));
}

void TRV_ClsDlg::AdvancedOptions()
{
    RunOptionsDialog<TRV_ClsOptionsDlg>(m_Working.get(), 31);
}

int TRV_ClsDlg::UpdateClsOperation()
{
    // With no plug-in selected the text is empty, and so is the name stored in the copy.
    std::string plugin = m_PluginBox->currentText().toUtf8().toStdString();
    m_Working->SetPluginName(plugin.c_str());
    m_Working->SetInputsMode(static_cast<uint32_t>(m_InputsMode));
    UpdateInputs();
    *m_Operation = *m_Working;
    return 1;
}
