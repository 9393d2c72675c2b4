// A line of text on a horizontal colour gradient chosen by a status code:
// 1 success (green), 3 information (blue), 4 working (yellow), 5 error (red),
// every other code grey. Restyled wholly through its style sheet; a text
// wider than the label is wrapped where a label of fixed height holds its
// lines, else elided to the label's width. Owned by its parent; GUI thread only.
#pragma once

#include <QLabel>

#include "core/TRV_Object.h"

class TRV_StatusLabel : public QLabel, public TRV_Object {
public:
    TRV_StatusLabel(QWidget* parent, unsigned long fontSize);

    // Stores code and text (UTF-8, cut to 1039 bytes) and restyles. 1.
    int SetStatusString(unsigned long code, const char* text);
    int SetStatusStringEx(unsigned long code, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // The font of the text (pixels) and its weight; the label restyles. 1.
    int SetFontSize(unsigned long fontSize);
    int SetBold(int bold);

    uint32_t GetStatusCode() const { return m_Code; }
    const char* GetStatusText() const { return m_Text; }

    // The style sheet of a code with the four gradient stops.
    static QString BuildStyleSheet(uint32_t code, long fontSize, int bold, double s0, double s1, double s2, double s3);

protected:
    int UpdateLabel(double s0, double s1, double s2, double s3);
    int UpdateText();
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_Bold = 1;
    int m_FontSize;
    uint32_t m_Code = 0;
    char m_Text[1040] = "";
};
