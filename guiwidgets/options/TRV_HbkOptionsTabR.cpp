/*
 * Binds five numeric limits and two choice lists to the user configuration. The limits come from a
 * table whose row index is also the index into m_Spins. The choice lists keep the stored code as
 * item data, so FillTab looks items up by code and UpdateConfig reads the code back, and the
 * position in a list has no meaning for the configuration.
 */
#include "options/TRV_HbkOptionsTabR.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "config/TRV_HbkConfigUser.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

using U = TRV_HbkConfigUser;

// Each spin box is bound to the setting's row (its key), which gives its
// range.
struct ReportSpinRow {
    const char* Label;
    const char* Key;
    int Initial;
    uint32_t (U::*Get)() const;
    void (U::*Set)(uint32_t);
};

// GetSpinBox hands out these row indexes, and the loops and m_Spins are sized for exactly five
// rows, so a new row needs changes in all of them.
const ReportSpinRow kReportSpins[] = {
    {"Keep Last Report Files:", "MaxReportFiles", 100, &U::GetMaxReportFiles, &U::SetMaxReportFiles},
    {"Keep Database Reports:", "MaxDatabaseReports", 100, &U::GetMaxDatabaseReports, &U::SetMaxDatabaseReports},
    {"PDF Reports Max Pages:", "PdfReportsMaxPage", 1000, &U::GetPdfReportsMaxPage, &U::SetPdfReportsMaxPage},
    {"HTML Reports Max Results:", "HtmlReportsMaxResults", 10000, &U::GetHtmlReportsMaxResults,
     &U::SetHtmlReportsMaxResults},
    {"Excel Reports Max Rows:", "ExcelReportsMaxRow", 10000, &U::GetExcelReportsMaxRow, &U::SetExcelReportsMaxRow},
};

struct ReportChoice {
    const char* Text;
    uint32_t Code;
};

// A format with slashes has the code of its dash form plus 1024: DD-MM-YYYY is 1 and DD/MM/YYYY is
// 1025. Codes differ from positions, as DD-MM-YYYY stands at index 2.
const ReportChoice kDateFormats[] = {
    {"DD-MON-YYYY", 0},   {"DD/MON/YYYY", 1024},   {"DD-MM-YYYY", 1},         {"DD/MM/YYYY", 1025},
    {"YYYY-MON-DD", 2},   {"YYYY/MON/DD", 1026},   {"YYYY-MM-DD", 3},         {"YYYY/MM/DD", 1027},
    {"Mon DD, YYYY", 4},  {"Month DD, YYYY", 5},   {"Weekday, DD-MON-YYYY", 6}, {"Weekday, DD-MM-YYYY", 7},
};

// The code is the delimiter's character code.
const ReportChoice kDelimiters[] = {{"Comma (,)", 44}, {"Colon (:)", 58}, {"Semicolon (;)", 59}, {"Tab", 9}};

QComboBox* NewChoiceBox(QWidget* parent, const ReportChoice* choices, size_t count)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    for (size_t i = 0; i < count; ++i)
        box->addItem(choices[i].Text, choices[i].Code);
    return box;
}

// An unknown code leaves the selection alone. In a new box that is the first item, so with a
// delimiter code of 124 "Comma (,)" stays selected and UpdateConfig then stores 44.
void SelectData(QComboBox* box, uint32_t code)
{
    const int index = box->findData(code);
    if (index >= 0)
        box->setCurrentIndex(index);
}

}  // namespace

TRV_HbkOptionsTabR::TRV_HbkOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Layout(new QGridLayout(this))
{
    m_Layout->setContentsMargins(4, 10, 0, 0);
    int row = 0;
    auto place = [&](const char* text, QWidget* editor) {
        auto* label = new QLabel(text, this);
        // The width set on the first label keeps the whole caption column at least 160 pixels
        // wide.
        if (row == 0)
            label->setFixedSize(160, 24);
        else
            label->setFixedHeight(24);
        editor->setFixedHeight(24);
        m_Layout->addWidget(label, row, 0);
        m_Layout->addWidget(editor, row, 1);
        ++row;
    };
    for (int i = 0; i < 5; ++i) {
        m_Spins[i] = new QSpinBox(this);
        // Binding comes before setValue because a new spin box stops at 99, which would cut
        // initial values such as 1000 or 10000.
        TRV_BindSpin<U>(m_Spins[i], kReportSpins[i].Key);
        m_Spins[i]->setValue(kReportSpins[i].Initial);
        place(kReportSpins[i].Label, m_Spins[i]);
    }
    m_DateFormat = NewChoiceBox(this, kDateFormats, std::size(kDateFormats));
    place("Reports Date Format:", m_DateFormat);
    m_Delimiter = NewChoiceBox(this, kDelimiters, std::size(kDelimiters));
    place("CSV Reports Delimiter:", m_Delimiter);
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_HbkOptionsTabR::FillTab()
{
    for (int i = 0; i < 5; ++i)
        SetSpinValue(m_Spins[i], (m_UserConfig->*kReportSpins[i].Get)());
    SelectData(m_Delimiter, m_UserConfig->GetCsvReportsDelimiter());
    SelectData(m_DateFormat, m_UserConfig->GetReportsDateFormat());
    return 1;
}

int TRV_HbkOptionsTabR::UpdateConfig()
{
    for (int i = 0; i < 5; ++i)
        (m_UserConfig->*kReportSpins[i].Set)(static_cast<uint32_t>(m_Spins[i]->value()));
    // Both boxes have items from the start and so always have a selection to read the code from.
    m_UserConfig->SetCsvReportsDelimiter(m_Delimiter->currentData().toUInt());
    m_UserConfig->SetReportsDateFormat(m_DateFormat->currentData().toUInt());
    return 1;
}
