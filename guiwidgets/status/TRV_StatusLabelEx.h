// A status line like TRV_StatusLabel whose lighter centre can move to and
// fro while an operation runs (a 50 ms timer while active). Code 0 is a
// lighter grey than the other neutral codes; code 4 brightens while active.
// Owned by its parent; GUI thread only.
#pragma once

#include <QLabel>

#include "core/TRV_Object.h"

class TRV_StatusLabelEx : public QLabel, public TRV_Object {
public:
    explicit TRV_StatusLabelEx(QWidget* parent);
    ~TRV_StatusLabelEx() override;
    TRV_StatusLabelEx(const TRV_StatusLabelEx&) = delete;
    TRV_StatusLabelEx& operator=(const TRV_StatusLabelEx&) = delete;

    // Stores both (text cut to 259 bytes), puts the highlight at 0.4-0.6
    // moving forward, and redraws. 1.
    int SetStatusString(unsigned long code, const char* text);
    // Starts (1) or stops (0) the animation. 1.
    int SetActive(int active);

    uint32_t GetStatusCode() const { return m_Code; }
    int IsActive() const { return m_Active; }
    int IsTimerRunning() const { return m_TimerId != -1; }
    int GetTimerId() const { return m_TimerId; }
    double GetHighlightStart() const { return m_Start; }
    double GetHighlightEnd() const { return m_End; }

    static QString BuildStyleSheet(uint32_t code, int active, long fontSize, int bold, double start, double end);

protected:
    int DoSetStatusString(unsigned long code, const char* text, double start, double end);
    void timerEvent(QTimerEvent* event) override;

private:
    int m_FontSize = 13;
    int m_Bold = 1;
    int m_Active = 0;
    int m_Direction = 0;
    double m_Step = 0.025;
    double m_Width = 0.05;
    double m_Start = 0.025;
    double m_End = 0.075;
    uint32_t m_Code = 7;
    char m_Text[260] = "";
    int m_TimerId = -1;
};
