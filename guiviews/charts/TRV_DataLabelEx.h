// A framed value label: a title line, a large value line and, with flags bit
// 2, a statistics line (TRV_DataLabelStats); flags bit 1 draws the frame. The
// value's colour status picks the palette: 3 blue, 4 yellow, 5 red, 8 green,
// every other value the neutral one. Starts with status 7 and an empty
// value. Owned by its parent; GUI thread only.
#pragma once

#include <cstdint>

#include <QFrame>

#include "core/TRV_Object.h"

class QLabel;
class TRV_DataLabelStats;

class TRV_DataLabelEx : public QFrame, public TRV_Object {
public:
    TRV_DataLabelEx(QWidget* parent, const char* title, int margin, uint32_t flags, int minHeight);
    TRV_DataLabelEx(const TRV_DataLabelEx&) = delete;
    TRV_DataLabelEx& operator=(const TRV_DataLabelEx&) = delete;

    // Formats the value (1040 bytes at most), recolours for the status and
    // shows it. 1.
    int SetValueString(uint32_t status, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The statistics line; null without flags bit 2.
    TRV_DataLabelStats* GetStatsLabel() const { return m_Stats; }
    QLabel* GetTitleLabel() const { return m_Title; }
    QLabel* GetValueLabel() const { return m_Value; }
    uint32_t GetColorStatus() const { return m_Status; }

    // The style sheet of a colour status.
    static QString BuildStyleSheet(uint32_t status, int framed);

private:
    QLabel* m_Title;
    QLabel* m_Value;
    TRV_DataLabelStats* m_Stats = nullptr;
    uint32_t m_Status = 7;
    int m_Framed;
};
