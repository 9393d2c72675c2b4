/*
 * Asks how many items of a long list to show and turns the answer into a number. TRV_AskViewLimit
 * returns at once for short lists; otherwise it runs the dialog modally and reads the mode box and
 * the spin box after it has closed.
 */
#include "results/TRV_ViewLimitDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The position of "Show All" in m_Mode, so it has to follow the order of the addItem calls.
constexpr int kShowAll = 1;

}  // namespace

TRV_ViewLimitDlg::TRV_ViewLimitDlg(QWidget* parent, long itemCount) : QDialog(parent)
{
    setModal(true);
    setWindowTitle("Warning");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetFontSize(12);
    m_Status->SetBold(0);
    m_Status->setFixedHeight(58);
    m_Status->SetStatusStringEx(4,
                                "There are <b>%ld</b> items to display.<br>Select how many items you would like "
                                "to see.",
                                itemCount);
    layout->addWidget(m_Status, 1);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout();
    m_Mode = new QComboBox(this);
    m_Mode->setFixedSize(100, 24);
    m_Mode->addItem("Show Top");
    m_Mode->addItem("Show All");
    m_Count = new QSpinBox(this);
    m_Count->setFixedSize(100, 24);
    // The range comes before the value: a new spin box ends at 99 and would cut 10000 down to
    // that.
    m_Count->setRange(10, 100000);
    m_Count->setValue(10000);
    m_Count->setSuffix(" Items");
    m_Show = new TRV_ToolButton(this, "Show", 60);
    row->addWidget(m_Mode);
    row->addWidget(m_Count);
    row->addStretch(1);
    row->addWidget(m_Show);
    layout->addLayout(row);
    connect(m_Mode, &QComboBox::currentIndexChanged, this, &TRV_ViewLimitDlg::DisplayModeChanged);
    connect(m_Show, &QToolButton::clicked, this, &QDialog::accept);
    setFixedSize(400, 128);
    m_Show->setFocus();
    SetObjectValid(1);
}

void TRV_ViewLimitDlg::DisplayModeChanged(int index)
{
    // A disabled spin box keeps its number, so going back to "Show Top" brings the earlier count
    // back.
    m_Count->setEnabled(index != kShowAll);
}

int TRV_ViewLimitDlg::GetViewLimit(uint32_t* limit) const
{
    *limit = m_Mode->currentIndex() == kShowAll ? TRV_VIEW_LIMIT_ALL : static_cast<uint32_t>(m_Count->value());
    return 1;
}

uint32_t TRV_AskViewLimit(QWidget* parent, uint64_t itemCount)
{
    // Exactly 10000 items are listed without a question; 10001 bring up the dialog.
    if (itemCount <= TRV_VIEW_LIMIT_ASK_ABOVE)
        return TRV_VIEW_LIMIT_ALL;
    TRV_ViewLimitDlg dialog(parent, static_cast<long>(itemCount));
    // The result of exec is not looked at. The dialog object outlives its closing, so its boxes
    // can still be read below.
    dialog.exec();
    uint32_t limit = TRV_VIEW_LIMIT_ALL;
    dialog.GetViewLimit(&limit);
    return limit;
}
