/*
 * Copies the general report settings of an operation into two text fields and four spin boxes, and
 * back again on request. FillTab only reads the operation and UpdateOperation only writes it, so
 * edits stay in the controls until UpdateOperation is called. The page keeps no operation pointer:
 * both methods use the one they are given. The input list limit is kept in the operation's process
 * options, the other values in the operation itself.
 */
#include "opdialogs/size/TRV_SizeOptionsTabG.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "core/TRV_Types.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

QLineEdit* NewReportTextEdit(QWidget* page)
{
    auto* edit = new QLineEdit(page);
    edit->setFixedHeight(24);
    // The limit counts UTF-16 units, not bytes: 130 units can need up to 390 bytes in UTF-8.
    edit->setMaxLength(130);
    return edit;
}

void AddGeneralRow(QWidget* page, QGridLayout* grid, int row, const char* text, QWidget* control)
{
    auto* label = new QLabel(text, page);
    label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

// Spin boxes hold a signed int, so a larger stored value has to be capped before the cast, or it
// could turn negative. For example, 3000000000 becomes 2147483647 and 500 stays 500. The spin box
// then applies its own range as well.
int ClampedLimit(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

TRV_SizeOptionsTabG::TRV_SizeOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SizeOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_TitleEdit = NewReportTextEdit(this);
    m_LabelEdit = NewReportTextEdit(this);
    m_LevelsBox = TRV_NewSettingSpin<TRV_SizeOperation>(this, "ReportLevels", 1000000);
    m_ItemsBox = TRV_NewSettingSpin<TRV_SizeOperation>(this, "ItemsPerLevel", 1000000);
    m_InputListBox = TRV_NewSettingSpin(this, TRV_PROCESS_MAX_INPUT_LIST, 1000000);
    m_HistoryBox = TRV_NewSettingSpin<TRV_SizeOperation>(this, "ReportHistory", 1000000);
    AddGeneralRow(this, m_Layout, 0, "Default Report Title:", m_TitleEdit);
    AddGeneralRow(this, m_Layout, 1, "Default Report Label:", m_LabelEdit);
    AddGeneralRow(this, m_Layout, 2, "Max Report Levels:", m_LevelsBox);
    AddGeneralRow(this, m_Layout, 3, "Max Files Per Dir:", m_ItemsBox);
    AddGeneralRow(this, m_Layout, 4, "Max Input File List:", m_InputListBox);
    AddGeneralRow(this, m_Layout, 5, "Reports History:", m_HistoryBox);
    // Row 6 is empty and takes the spare height, which keeps the six setting rows together at the
    // top. A new row must move this index down.
    m_Layout->setRowStretch(6, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_SizeOptionsTabG::FillTab(TRV_SizeOperation* operation)
{
    m_TitleEdit->setText(QString::fromUtf8(operation->GetReportTitle()));
    m_LabelEdit->setText(QString::fromUtf8(operation->GetReportLabel()));
    m_LevelsBox->setValue(ClampedLimit(operation->GetReportLevels()));
    m_ItemsBox->setValue(ClampedLimit(operation->GetItemsPerLevel()));
    m_HistoryBox->setValue(ClampedLimit(operation->GetReportHistory()));
    m_InputListBox->setValue(ClampedLimit(operation->GetProcessOptions()->GetMaxInputList()));
    return 1;
}

int TRV_SizeOptionsTabG::UpdateOperation(TRV_SizeOperation* operation)
{
    // Multi-byte text longer than the field is cut at a character boundary.
    char text[TRV_MAX_NAME];
    // One buffer serves both texts, so the title has to be handed to the operation before the
    // label overwrites it.
    TRV_CopyEditText(m_TitleEdit, text, sizeof(text));
    operation->SetReportTitle(text);
    TRV_CopyEditText(m_LabelEdit, text, sizeof(text));
    operation->SetReportLabel(text);
    operation->SetReportLevels(static_cast<uint32_t>(m_LevelsBox->value()));
    operation->SetItemsPerLevel(static_cast<uint32_t>(m_ItemsBox->value()));
    operation->SetReportHistory(static_cast<uint32_t>(m_HistoryBox->value()));
    operation->GetProcessOptions()->SetMaxInputList(static_cast<uint32_t>(m_InputListBox->value()));
    return 1;
}
