/*
 * Modal editor for one export profile, worked through controls that stay apart from the profile
 * until the end. FillDialog copies the caller's profile into m_Profile and shows it; GetData reads
 * the controls back into m_Profile and copies that out, so the caller runs FillDialog, exec and
 * GetData in that order. Labels skip the controls: EditLabels hands the label list inside
 * m_Profile to a dialog of its own.
 */
#include "dataexport/TRV_ExportProfileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "dataexport/TRV_ExportLabelsDlg.h"

TRV_ExportProfileDlg::TRV_ExportProfileDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Edit Export Profile");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_Level = new QSpinBox(this);
    m_Level->setRange(0, 4);
    m_Units = new QComboBox(this);
    // The position in this list is the stored units code, 0 for Auto up to 4 for GB; FillDialog,
    // GetData and UnitsChanged rely on that order.
    m_Units->addItems({"Auto", "Bytes", "KB", "MB", "GB"});
    m_Units->setMaxVisibleItems(20);
    m_Precision = new QSpinBox(this);
    m_Precision->setRange(0, 4);
    const char* labels[] = {"Level:", "Units:", "Precision:"};
    QWidget* controls[] = {m_Level, m_Units, m_Precision};
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(labels[row], this);
        label->setFixedHeight(24);
        controls[row]->setFixedHeight(24);
        grid->addWidget(label, row, 0);
        grid->addWidget(controls[row], row, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* buttons = new QHBoxLayout;
    auto* edit = new TRV_ToolButton(this, "Edit Labels ...", 60);
    edit->SetSmallIcon(":/images/select_16px.png");
    m_ShowUnits = new QCheckBox("Show Units", this);
    m_ShowUnits->setFixedHeight(24);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(edit);
    buttons->addWidget(m_ShowUnits);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Connected once the controls exist: addItems has already moved the index from -1 to 0, and
    // UnitsChanged uses m_Precision and m_ShowUnits.
    connect(m_Units, &QComboBox::currentIndexChanged, this, &TRV_ExportProfileDlg::UnitsChanged);
    connect(edit, &QToolButton::clicked, this, &TRV_ExportProfileDlg::EditLabels);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 160);
    ok->setFocus();
}

int TRV_ExportProfileDlg::FillDialog(const TRV_ExportProfile* profile)
{
    if (!profile || !m_Profile.SetContent(profile))
        return 0;
    setWindowTitle(QString::fromUtf8(m_Profile.GetProfileName()));
    m_Level->setValue(static_cast<int>(std::min<uint32_t>(m_Profile.GetLevel(), 4)));
    // A code above 4 has no entry and shows as Auto, so accepting the dialog writes 0 back.
    m_Units->setCurrentIndex(m_Profile.GetUnits() <= 4 ? static_cast<int>(m_Profile.GetUnits()) : 0);
    m_Precision->setValue(static_cast<int>(std::min<uint32_t>(m_Profile.GetPrecision(), 4)));
    m_ShowUnits->setChecked(m_Profile.GetShowUnits() != 0);
    // setCurrentIndex signals only a real change; a profile on Auto leaves the index at 0, so the
    // enabled state is set here by hand.
    UnitsChanged(m_Units->currentIndex());
    return 1;
}

int TRV_ExportProfileDlg::GetData(TRV_ExportProfile* profile)
{
    m_Profile.SetLevel(static_cast<uint32_t>(m_Level->value()));
    // currentIndex is -1 when nothing is chosen; unclamped, the cast would turn that into
    // 4294967295.
    m_Profile.SetUnits(static_cast<uint32_t>(std::max(0, m_Units->currentIndex())));
    m_Profile.SetPrecision(static_cast<uint32_t>(m_Precision->value()));
    m_Profile.SetShowUnits(m_ShowUnits->isChecked() ? 1 : 0);
    return profile && profile->SetContent(&m_Profile) ? 1 : 0;
}

void TRV_ExportProfileDlg::UnitsChanged(int index)
{
    const bool scaled = index >= 2 && index <= 4;
    m_Precision->setEnabled(scaled);
    m_ShowUnits->setEnabled(scaled);
}

void TRV_ExportProfileDlg::EditLabels()
{
    TRV_ExportLabelsDlg labels(this, m_Profile.GetLabels());
    labels.FillDialog();
    labels.exec();
}
