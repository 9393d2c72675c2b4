// "Select Week Days": seven check boxes, Sunday first, over a week-day mask
// (bit 0 Sunday .. bit 6 Saturday). The caller passes its mask in, runs the
// dialog and reads the mask back on OK. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;

class TRV_SearchRuleWDayDlg : public QDialog {
public:
    explicit TRV_SearchRuleWDayDlg(QWidget* parent);

    // Checks box i exactly when bit i is set; higher bits are ignored. 1.
    int FillDialog(uint32_t mask);
    // The mask of the checked boxes. 1.
    int GetData(uint32_t* mask) const;

    QCheckBox* GetBox(int day) const { return m_Days[day]; }

private:
    QCheckBox* m_Days[7] = {};
};
