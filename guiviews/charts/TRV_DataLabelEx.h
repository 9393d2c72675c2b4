// A value panel: a title above a large value and, with flag 0x2, a
// statistics line (TRV_DataLabelStats) below. The status code given with
// every value colours the whole panel (3 green, 4 yellow, 5 red, 8 pale
// yellow, any other neutral); flag 0x1 frames it, 0x4, 0x8, 0x10 and 0x20
// switch on the title's top, the statistics line's bottom and the left and
// right borders (TRV_DataLabelScheme.h). The fonts follow the panel's size.
// Starts with code 7 and an empty value. Owned by its parent; GUI thread
// only; the GUI client derives its monitor panels from it.
#pragma once

#include <cstdint>

#include <QFrame>

#include "core/TRV_Object.h"

class QLabel;
class QVBoxLayout;
class TRV_DataLabelStats;

class TRV_DataLabelEx : public QFrame, public TRV_Object {
public:
    // minHeight -1 leaves the panel's minimum height alone.
    TRV_DataLabelEx(QWidget* parent, const char* title, int margin, uint32_t flags, int minHeight);
    TRV_DataLabelEx(const TRV_DataLabelEx&) = delete;
    TRV_DataLabelEx& operator=(const TRV_DataLabelEx&) = delete;

    // Formats the value (259 bytes at most), restyles for the code when it
    // changed and shows the value. 1.
    int SetValueString(uint32_t status, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The statistics line; null without flag 0x2.
    TRV_DataLabelStats* GetStatsLabel() const { return m_Stats; }
    QLabel* GetTitleLabel() const { return m_Title; }
    QLabel* GetValueLabel() const { return m_Value; }
    uint32_t GetColorStatus() const { return m_Status; }
    uint32_t GetFlags() const { return m_Flags; }
    const char* GetValueString() const { return m_ValueText; }

protected:
    // Rebuilds the three style sheets when the code changed. 1.
    virtual int SetRepStatus(uint32_t status);
    int CalcValueFontSize() const;
    int CalcTitleFontSize() const;
    void resizeEvent(QResizeEvent* event) override;

    uint32_t m_Status = 0xFFFFFFFF;
    int m_ValueFontSize = 12;
    int m_TitleFontSize = 13;
    uint32_t m_Flags;
    char m_ValueText[260] = {};
    QVBoxLayout* m_Layout;
    QLabel* m_Title;
    QLabel* m_Value;
    TRV_DataLabelStats* m_Stats = nullptr;
};
