/*
 * Moves a handful of settings between the user configuration and a two-column form, driven by
 * three constant tables. A table row pairs a caption with the getter and setter of one setting as
 * member pointers, and the row's index is also the index of its editor in m_Spins, m_Modes or
 * m_Fonts. FillTab loads the editors, Validate checks the font names without storing anything, and
 * UpdateConfig writes the editors back. The loops use literal counts, so a table, its widget array
 * and the loops over them must change together.
 */
#include "options/TRV_HbkOptionsTabM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_SysDirectory.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

using U = TRV_HbkConfigUser;

// The platform's id of the system fonts directory.
constexpr uint32_t kFontsDirectory = 13;

// Each spin box is bound to the setting's row (its key), which gives its
// range.
struct MiscSpinRow {
    const char* Label;  // null: the row's head is the free memory check box
    const char* Key;
    int Initial;
    const char* Prefix;
    const char* Suffix;
    uint32_t (U::*Get)() const;
    void (U::*Set)(uint32_t);
};

// Row order matters outside the table: GetSpinBox exposes the index, and CheckFreeMemoryClicked
// relies on row 0 being the free memory limit.
const MiscSpinRow kMiscSpins[] = {
    {nullptr, "MinFreeMemory", 100, "Minimum ", " MB", &U::GetMinFreeMemory, &U::SetMinFreeMemory},
    {"Show Error When Free Disk Space:", "DiskSpaceError", 1, "", " %", &U::GetDiskSpaceError,
     &U::SetDiskSpaceError},
    {"Show Warning When Free Disk Space:", "DiskSpaceWarning", 5, "", " %", &U::GetDiskSpaceWarning,
     &U::SetDiskSpaceWarning},
    {"Message Console Debug Level:", "DebugLevel", 0, "", "", &U::GetDebugLevel, &U::SetDebugLevel},
};

struct MiscModeRow {
    const char* Label;
    uint32_t (U::*Get)() const;
    void (U::*Set)(uint32_t);
};

const MiscModeRow kMiscModes[] = {
    {"Binary/HEX Editor Position Mode:", &U::GetBinEditorPositionMode, &U::SetBinEditorPositionMode},
    {"Disk SMART RAW Values Mode:", &U::GetDiskSmartRawValuesMode, &U::SetDiskSmartRawValuesMode},
};

struct MiscFontRow {
    const char* Label;
    const char* (U::*Get)() const;
    void (U::*Set)(const char*);
    // Validate shows Missing for an empty field and NotFound for a name that has no file in the
    // fonts directory.
    const char* Missing;
    const char* NotFound;
};

const MiscFontRow kMiscFonts[] = {
    {"PDF Reports Default Font Name:", &U::GetDefaultFont, &U::SetDefaultFont,
     "Please, specify the default font name.", "The specified default font name does not exist."},
    {"PDF Reports Caption Font Name:", &U::GetCaptionFont, &U::SetCaptionFont,
     "Please, specify the caption font name.", "The specified caption font name does not exist."},
};

}  // namespace

TRV_HbkOptionsTabM::TRV_HbkOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Layout(new QGridLayout(this))
{
    m_Layout->setContentsMargins(4, 0, 0, 0);
    int row = 0;
    // Takes the next grid row; row is captured by reference, so the order of the calls is the
    // order on screen.
    auto place = [&](QWidget* head, QWidget* editor) {
        head->setFixedHeight(24);
        editor->setFixedHeight(24);
        m_Layout->addWidget(head, row, 0);
        m_Layout->addWidget(editor, row, 1);
        ++row;
    };
    m_CheckMemory = new QCheckBox("Check Free System Memory:", this);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QSpinBox(this);
        // The range must be in place before setValue, because a spin box clamps to its range and a
        // new one allows 0 to 99: the initial 100 of MinFreeMemory would become 99.
        TRV_BindSpin<U>(box, kMiscSpins[i].Key);
        box->setValue(kMiscSpins[i].Initial);
        box->setPrefix(kMiscSpins[i].Prefix);
        box->setSuffix(kMiscSpins[i].Suffix);
        m_Spins[i] = box;
        // The cast gives both branches of the conditional one common type.
        place(i == 0 ? static_cast<QWidget*>(m_CheckMemory) : new QLabel(kMiscSpins[i].Label, this), box);
    }
    for (int i = 0; i < 2; ++i) {
        m_Modes[i] = new QComboBox(this);
        m_Modes[i]->addItems({"Decimal", "HEX"});
        place(new QLabel(kMiscModes[i].Label, this), m_Modes[i]);
    }
    for (int i = 0; i < 2; ++i) {
        m_Fonts[i] = new QLineEdit(this);
        m_Fonts[i]->setMaxLength(64);
        place(new QLabel(kMiscFonts[i].Label, this), m_Fonts[i]);
    }
    // By now row is 8, one past the last form row, so an empty row takes the spare height and the
    // form stays at the top.
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
    connect(m_CheckMemory, &QCheckBox::clicked, this, &TRV_HbkOptionsTabM::CheckFreeMemoryClicked);
}

int TRV_HbkOptionsTabM::FillTab()
{
    m_CheckMemory->setChecked(m_UserConfig->GetCheckFreeMemory() != 0);
    for (int i = 0; i < 4; ++i)
        SetSpinValue(m_Spins[i], (m_UserConfig->*kMiscSpins[i].Get)());
    // The item position is the stored value: 0 is Decimal, 1 is HEX. A value outside the list
    // leaves the box without a selection, which UpdateConfig saves as 0.
    for (int i = 0; i < 2; ++i)
        m_Modes[i]->setCurrentIndex(static_cast<int>((m_UserConfig->*kMiscModes[i].Get)()));
    for (int i = 0; i < 2; ++i)
        m_Fonts[i]->setText(QString::fromUtf8((m_UserConfig->*kMiscFonts[i].Get)()));
    // setChecked does not emit clicked, so the enabled state of the memory limit has to be
    // refreshed by hand.
    CheckFreeMemoryClicked();
    return 1;
}

int TRV_HbkOptionsTabM::UpdateConfig()
{
    m_UserConfig->SetCheckFreeMemory(m_CheckMemory->isChecked() ? 1 : 0);
    // The memory limit is stored even while its box is disabled, so turning the check off does not
    // lose the number.
    for (int i = 0; i < 4; ++i)
        (m_UserConfig->*kMiscSpins[i].Set)(static_cast<uint32_t>(m_Spins[i]->value()));
    for (int i = 0; i < 2; ++i) {
        const int index = m_Modes[i]->currentIndex();
        (m_UserConfig->*kMiscModes[i].Set)(index < 0 ? 0 : static_cast<uint32_t>(index));
    }
    for (int i = 0; i < 2; ++i)
        (m_UserConfig->*kMiscFonts[i].Set)(FieldText(m_Fonts[i]->text(), 260).c_str());
    return 1;
}

// Stops at the first problem, shows one message and returns 0; returns 1 when the page can be
// accepted. Both fields are tested for text before the disk is consulted, since an empty name
// would make the path below the directory itself.
int TRV_HbkOptionsTabM::Validate()
{
    for (int i = 0; i < 2; ++i) {
        if (m_Fonts[i]->text().isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kMiscFonts[i].Missing);
            return 0;
        }
    }
    char fonts[4096] = {};
    // Without the directory there is nothing to look the names up in, so they are accepted as
    // typed.
    if (!TRV_GetSysDirectory(kFontsDirectory, 0, fonts, sizeof(fonts)))
        return 1;
    for (int i = 0; i < 2; ++i) {
        // Nothing is appended to the typed text, so the field must hold the file name with its
        // extension, such as arial.ttf.
        const std::string path = std::string(fonts) + "/" + m_Fonts[i]->text().toUtf8().constData();
        if (!TRV_IsFileExists(path.c_str())) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kMiscFonts[i].NotFound);
            return 0;
        }
    }
    return 1;
}

void TRV_HbkOptionsTabM::CheckFreeMemoryClicked()
{
    m_Spins[0]->setEnabled(m_CheckMemory->isChecked());
}
