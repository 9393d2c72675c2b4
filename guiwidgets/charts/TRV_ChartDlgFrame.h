// The frame every chart dialog has: the chart label above a line and a row
// of buttons (the dialog's own leading buttons, Options, the chart selector,
// an extra selector of the dialog and Close), the filled flag that keeps the
// label blank until FillDialog, the current chart painted on the label then
// and after each resize or selection, its picture copied to the clipboard,
// printed and its header and footer options edited. A derived dialog holds
// its charts and answers for the current one. GUI thread only; the
// configuration is not owned.
#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>

#include <cstdint>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPainter;
class QVBoxLayout;
class QWidget;
class TRV_ChartOptionsDlg;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_ChartDlgFrame : public QDialog {
    Q_OBJECT
public:
    TRV_ChartDlgFrame(const TRV_ChartDlgFrame&) = delete;
    TRV_ChartDlgFrame& operator=(const TRV_ChartDlgFrame&) = delete;

    // Enables painting and paints the current chart; the dialog widens where
    // the button row needs more room for the longest chart name. 1.
    int FillDialog();
    // Paints the current chart on the label: (label size - 20) each way, at
    // least 500 x 300, on white; 0 when nothing was painted (the label keeps
    // its picture) or the chart gives no picture.
    int DrawChart();

    QLabel* GetChartLabel() const { return m_Label; }
    QComboBox* GetChartSelector() const { return m_Selector; }
    int IsFilled() const { return m_Filled; }

public slots:
    void CopyToClipboard();
    void PrintChart();
    void ChartOptions();
    void ChartChanged(int index);

protected:
    // The title is the window's until a chart is painted; printWholePage is
    // passed to the printing (TRV_ChartPrint). The derived constructor makes
    // its buttons and calls AddButtonRow.
    TRV_ChartDlgFrame(QWidget* parent, TRV_HbkConfig* config, const char* title, int printWholePage);

    // The button row: the leading buttons in order, Options, the selector
    // and the extra widget (when given; both stretching), Close; then the
    // size, the minimum size too.
    void AddButtonRow(std::initializer_list<QWidget*> leading, QWidget* extra, QSize size);

    // The current chart's name (the window title and the printed document's
    // name), or null when there is none.
    virtual const char* CurrentName() const = 0;
    // The whole picture of the current chart at a size on a background; 0
    // when it gives none.
    virtual int PaintCurrent(QPainter* painter, uint32_t width, uint32_t height, const QColor& background) = 0;
    // The background of the on-screen picture.
    virtual QColor ScreenBackground() const = 0;
    // The options dialog filled from the current chart, and the accepted
    // options taken into it.
    virtual void FillOptions(TRV_ChartOptionsDlg* dialog) = 0;
    virtual void TakeOptions(TRV_ChartOptionsDlg* dialog) = 0;

    void resizeEvent(QResizeEvent* event) override;

    TRV_HbkConfig* m_Config;
    int m_Filled = 0;
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_ButtonRow = nullptr;
    QLabel* m_Label;
    TRV_ToolButton* m_Print;
    TRV_ToolButton* m_Options;
    QComboBox* m_Selector;
    TRV_ToolButton* m_Close;

private:
    int m_PrintWholePage;
};
