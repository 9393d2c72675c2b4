// A round status lamp in the colour of a status code (1 green, 4 yellow,
// 5 red, any other grey), with a 30-degree sector sweeping clockwise every
// 30 ms while active. Painted into a pixmap the label shows. Owned by its
// parent; GUI thread only.
#pragma once

#include <QColor>
#include <QLabel>

class TRV_StatusIcon : public QLabel {
public:
    TRV_StatusIcon(QWidget* parent, unsigned long edge, unsigned long margin);
    ~TRV_StatusIcon() override;
    TRV_StatusIcon(const TRV_StatusIcon&) = delete;
    TRV_StatusIcon& operator=(const TRV_StatusIcon&) = delete;

    // Stores the code and repaints (the sweep advances one step when
    // active). 1.
    int SetStatus(unsigned long code);
    // Starts (1) or stops (0) the 30 ms sweep. 1.
    int SetActive(int active);

    uint32_t GetStatus() const { return m_Code; }
    uint32_t GetCounter() const { return m_Counter; }
    int IsTimerRunning() const { return m_TimerId != -1; }

protected:
    // The outline, gradient centre and rim colours of the current code
    // ("#RRGGBB", 8 bytes each at least). 1.
    int GetColors(char* outline, char* centre, char* rim);
    int UpdatePixmap();
    int UpdatePixmapRadar(unsigned long step);
    void timerEvent(QTimerEvent* event) override;

private:
    void PaintLamp(QPixmap* pixmap, int radar, unsigned long step);

    QColor m_Background;
    uint32_t m_Edge;
    uint32_t m_Margin;
    uint32_t m_Code = 10;
    int m_Active = 0;
    int m_TimerId = -1;
    uint32_t m_Counter = 0;
    double m_PenWidth = 1.4;
    int m_Span = 480;
    double m_SectorPenWidth = 0.5;
};
