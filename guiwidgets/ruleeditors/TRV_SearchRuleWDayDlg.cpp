/*
 * Lays out one check box per week day and converts between the boxes and a bit mask, with box
 * index and bit number the same in both directions.
 */
#include "ruleeditors/TRV_SearchRuleWDayDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

#include "common/TRV_GuiStyle.h"
#include "text/TRV_Time.h"

TRV_SearchRuleWDayDlg::TRV_SearchRuleWDayDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select Week Days");
    // Four boxes fill the first grid row and three the second: day 5 lands in row 1, column 1.
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 7; ++i) {
        m_Days[i] = new QCheckBox(TRV_GetWeekDayName(static_cast<uint32_t>(i)), this);
        grid->addWidget(m_Days[i], i / 4, i % 4);
    }
    grid->addWidget(TRV_GuiNewLine(this, 14), 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    int width = std::max(380, grid->sizeHint().width());
    auto* ok = new QPushButton("Ok", this);
    // The buttons are placed by hand, outside the grid, so the fixed size has to contain them: 82
    // + 24 = 106 of 116 pixels.
    ok->setGeometry(width - 140, 82, 60, 24);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setGeometry(width - 70, 82, 60, 24);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(width, 116);
}

int TRV_SearchRuleWDayDlg::FillDialog(uint32_t mask)
{
    for (int i = 0; i < 7; ++i)
        m_Days[i]->setChecked((mask & (1u << i)) != 0);
    return 1;
}

// Built from zero, so bits above 6 passed to FillDialog do not come back; Sunday and Saturday
// checked give 1 | 64 = 65.
int TRV_SearchRuleWDayDlg::GetData(uint32_t* mask) const
{
    uint32_t value = 0;
    for (int i = 0; i < 7; ++i) {
        if (m_Days[i]->isChecked())
            value |= 1u << i;
    }
    *mask = value;
    return 1;
}
