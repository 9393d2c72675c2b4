/*
 * Lays out the report and limit settings in a two-column grid, label left and control right, and
 * moves them to and from the operation. FillTab clamps the stored unsigned values for the signed
 * spin boxes, and UpdateOperation casts them back. The sort order is stored as the index of its
 * combo row. The input list limit lives in the operation's process options, not in the operation
 * itself.
 */
#include "opdialogs/classify/TRV_ClsOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "core/TRV_Types.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "settings/TRV_ClsOperation.h"

namespace {

// A nonzero fixedWidth pins the label to 158 by 24 pixels; zero fixes only the height, so a longer
// text can widen the column.
QLabel* AddLabel(QWidget* page, QGridLayout* grid, int row, const char* text, int fixedWidth)
{
    auto* label = new QLabel(text, page);
    if (fixedWidth)
        label->setFixedSize(158, 24);
    else
        label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    return label;
}

// A count bound to its setting's row, showing 1000000 until it is filled.
QSpinBox* AddCount(QWidget* page, QGridLayout* grid, int row, const char* label, QSpinBox* box)
{
    AddLabel(page, grid, row, label, 0);
    box->setValue(1000000);
    grid->addWidget(box, row, 1);
    return box;
}

QLineEdit* AddText(QWidget* page, QGridLayout* grid, int row, const char* label)
{
    AddLabel(page, grid, row, label, 1);
    auto* edit = new QLineEdit(page);
    edit->setFixedHeight(24);
    edit->setMaxLength(130);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Without the limit a large stored value would turn negative in the cast: 3000000000 would become
// -1294967296, whereas here it becomes 2147483647. The spin box then applies its own range.
int Clamped(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

TRV_ClsOptionsTabG::TRV_ClsOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ClsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_TitleEdit = AddText(this, m_Layout, 0, "Default Report Title:");
    m_LabelEdit = AddText(this, m_Layout, 1, "Default Report Label:");
    m_LevelsBox = AddCount(this, m_Layout, 2, "Max Report Levels:",
                           TRV_NewSettingSpin<TRV_ClsOperation>(this, "ReportLevels"));
    m_FilesBox = AddCount(this, m_Layout, 3, "Max Files Per Class:",
                          TRV_NewSettingSpin<TRV_ClsOperation>(this, "FilesPerClass"));
    m_InputListBox =
        AddCount(this, m_Layout, 4, "Max Input File List:", TRV_NewSettingSpin(this, TRV_PROCESS_MAX_INPUT_LIST));
    AddLabel(this, m_Layout, 5, "Sort Classification Results By:", 0);
    m_SortingBox = new QComboBox(this);
    m_SortingBox->setFixedHeight(24);
    // The position in this list is the stored sorting mode, 0 to 3, so reordering the texts would
    // change the meaning of saved operations.
    for (const char* item : {"Disk Space Descending", "File Count Descending", "Disk Space Ascending",
                             "File Count Ascending"})
        m_SortingBox->addItem(item);
    m_Layout->addWidget(m_SortingBox, 5, 1);
    // Row 6 is empty and takes the spare height, which keeps the rows above together at the top.
    m_Layout->setRowStretch(6, 1);
}

int TRV_ClsOptionsTabG::FillTab(TRV_ClsOperation* operation)
{
    m_TitleEdit->setText(QString::fromUtf8(operation->GetReportTitle()));
    m_LabelEdit->setText(QString::fromUtf8(operation->GetReportLabel()));
    m_LevelsBox->setValue(Clamped(operation->GetReportLevels()));
    m_FilesBox->setValue(Clamped(operation->GetFilesPerClass()));
    m_InputListBox->setValue(Clamped(operation->GetProcessOptions()->GetMaxInputList()));
    uint32_t sorting = operation->GetSortingMode();
    // A stored 2 selects "Disk Space Ascending"; a stored 7 gives -1, an empty selection that
    // UpdateOperation recognises and does not write back.
    m_SortingBox->setCurrentIndex(sorting < 4 ? static_cast<int>(sorting) : -1);
    return 1;
}

int TRV_ClsOptionsTabG::UpdateOperation(TRV_ClsOperation* operation)
{
    char text[TRV_MAX_NAME];
    // One buffer serves both fields, so the title has to be handed over before the label text
    // overwrites it.
    TRV_CopyEditText(m_TitleEdit, text, sizeof(text));
    operation->SetReportTitle(text);
    TRV_CopyEditText(m_LabelEdit, text, sizeof(text));
    operation->SetReportLabel(text);
    operation->SetReportLevels(static_cast<uint32_t>(m_LevelsBox->value()));
    operation->SetFilesPerClass(static_cast<uint32_t>(m_FilesBox->value()));
    operation->GetProcessOptions()->SetMaxInputList(static_cast<uint32_t>(m_InputListBox->value()));
    // A stored order the box does not list is kept.
    if (m_SortingBox->currentIndex() >= 0)
        operation->SetSortingMode(static_cast<uint32_t>(m_SortingBox->currentIndex()));
    return 1;
}
