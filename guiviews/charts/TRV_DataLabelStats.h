// The statistics line under a value label (TRV_DataLabel, TRV_DataLabelEx):
// a QLabel whose font follows its size (11 to 15 pixels) and whose text is
// elided at the right to fit. Owned by its label; GUI thread only.
#pragma once

#include <QLabel>

class TRV_DataLabelStats : public QLabel {
public:
    explicit TRV_DataLabelStats(QWidget* parent);
    // Formats into 260 bytes (longer output is cut), keeps the text and shows
    // it elided to the label's width. 1.
    int SetStatsString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The whole text, before eliding.
    const char* GetStatsString() const { return m_Text; }
    int GetFontSize() const { return m_FontSize; }

    // The pixel size for a label of that size: min(h / 2, w / 20) held
    // between 11 and 15.
    static int CalcFontSize(int width, int height);
    static constexpr double kHeightDivisor = 2.0;
    static constexpr double kWidthDivisor = 20.0;

protected:
    void DoUpdate();
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_FontSize = 11;
    char m_Text[260] = {};
};
