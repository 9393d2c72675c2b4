/*
 * Edits the general search settings: FillTab copies them from an operation into the controls and
 * UpdateOperation writes them back. The report part is handed to m_Report, whose result both
 * methods return, and the three slots only forward its signals to it. The pool row exists just
 * when Tika is enabled in the user configuration.
 */
#include "opdialogs/search/TRV_SearchOptionsTabG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <iterator>

#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

// The last number is the item's code, not its place in the box: Statistics stands third but has
// code 0.
constexpr TRV_ComboItem kSearchReportModes[] = {
    {"Compact", ":/images/select_16px.png", 1},
    {"Detailed", ":/images/reports_16px.png", 5},
    {"Statistics", ":/images/chart_16px.png", 0},
};

QLineEdit* NewText(QWidget* page)
{
    auto* edit = new QLineEdit(page);
    edit->setFixedHeight(24);
    edit->setMaxLength(130);
    return edit;
}

// Caps before the cast: 4294967295 becomes 2147483647, where a bare cast would turn a huge limit
// into -1.
int Clamped(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

TRV_SearchOptionsTabG::TRV_SearchOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SearchOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_TitleEdit = NewText(this);
    m_MaxResults = TRV_NewSettingSpin<TRV_SearchOperation>(this, "MaxSearchResult", 100000);
    m_MaxDisplay = TRV_NewSettingSpin<TRV_SearchOperation>(this, "MaxDisplayResult", 100000);
    m_InputList = TRV_NewSettingSpin(this, TRV_PROCESS_MAX_INPUT_LIST, 1000000);
    m_SearchMode = new QComboBox(this);
    m_SearchMode->setFixedHeight(24);
    // The order is the stored format: the position of an item is the search mode, so 2 means files
    // only. A new item goes at the end, and the bound of 3 in FillTab must grow with it.
    for (const char* item : {"Search Files and Directories", "Search Directories Only", "Search Files Only"})
        m_SearchMode->addItem(item);
    int row = 0;
    TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Default Report Title:", m_TitleEdit);
    TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Max Search Results:", m_MaxResults);
    TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Max Display Results:", m_MaxDisplay);
    TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Max Input File List:", m_InputList);
    TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Search Mode:", m_SearchMode);
    // Without Tika, m_PoolEdit stays null; FillTab and UpdateOperation test it and leave the
    // operation's pool name alone.
    if (userConfig && userConfig->GetTikaConfig()->IsEnabled()) {
        m_PoolEdit = NewText(this);
        TRV_ScanOptionsRows::AddRow(this, m_Layout, row++, "Tika Server Pool:", m_PoolEdit);
    }
    m_Report = std::make_unique<TRV_ReportSaveControls>(this, m_Layout, row++, kSearchReportModes,
                                                        std::size(kSearchReportModes));
    // The row counter is now one past the row given to the report controls, 6 without the pool row
    // and 7 with it; this empty row takes the spare height.
    m_Layout->setRowStretch(row, 1);
    connect(m_Report->GetSaveBox(), &QCheckBox::clicked, this, &TRV_SearchOptionsTabG::SaveReportClicked);
    connect(m_Report->GetFormatBox(), &QComboBox::currentIndexChanged, this,
            &TRV_SearchOptionsTabG::ReportFormatChanged);
    connect(m_Report->GetBrowseButton(), &QToolButton::clicked, this, &TRV_SearchOptionsTabG::BrowseReportFile);
}

TRV_SearchOptionsTabG::~TRV_SearchOptionsTabG() = default;

int TRV_SearchOptionsTabG::FillTab(TRV_SearchOperation* operation)
{
    m_MaxResults->setValue(Clamped(operation->GetMaxSearchResult()));
    m_MaxDisplay->setValue(Clamped(operation->GetMaxDisplayResult()));
    m_InputList->setValue(Clamped(operation->GetProcessOptions()->GetMaxInputList()));
    m_TitleEdit->setText(QString::fromUtf8(operation->GetReportTitle()));
    uint32_t mode = operation->GetSearchMode();
    // A mode of 3 or more leaves the box blank, and UpdateOperation writes no mode for a blank
    // box, so an unknown value is kept until the user picks an item.
    m_SearchMode->setCurrentIndex(mode < 3 ? static_cast<int>(mode) : -1);
    if (m_PoolEdit)
        m_PoolEdit->setText(QString::fromUtf8(operation->GetTikaPoolName()));
    return m_Report->FillFrom(operation);
}

int TRV_SearchOptionsTabG::UpdateOperation(TRV_SearchOperation* operation)
{
    operation->SetMaxSearchResult(static_cast<uint32_t>(m_MaxResults->value()));
    operation->SetMaxDisplayResult(static_cast<uint32_t>(m_MaxDisplay->value()));
    operation->GetProcessOptions()->SetMaxInputList(static_cast<uint32_t>(m_InputList->value()));
    char text[TRV_MAX_NAME];
    TRV_CopyEditText(m_TitleEdit, text, sizeof(text));
    operation->SetReportTitle(text);
    if (m_SearchMode->currentIndex() >= 0)
        operation->SetSearchMode(static_cast<uint32_t>(m_SearchMode->currentIndex()));
    if (m_PoolEdit) {
        TRV_CopyEditText(m_PoolEdit, text, sizeof(text));
        operation->SetTikaPoolName(text);
    }
    return m_Report->WriteTo(operation);
}

void TRV_SearchOptionsTabG::BrowseReportFile()
{
    m_Report->BrowseFile();
}

void TRV_SearchOptionsTabG::SaveReportClicked()
{
    m_Report->ApplySave();
}

void TRV_SearchOptionsTabG::ReportFormatChanged(int)
{
    m_Report->ApplyFormat();
}
