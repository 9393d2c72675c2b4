// The header bar of a side-bar view: the mode's icon and title and the
// button whose menu picks what the view shows.
#pragma once

#include <cstdint>

#include <QFrame>

class QAction;
class QLabel;
class QToolButton;
class TRV_MultiView;

class TRV_MultiViewHeader : public QFrame {
    Q_OBJECT

public:
    explicit TRV_MultiViewHeader(TRV_MultiView* view);
    int SetViewMode(uint32_t mode);

    QLabel* GetTitleLabel() const { return m_Title; }
    QToolButton* GetMenuButton() const { return m_Button; }

    // The title and icon of a view mode ("INV View Mode" for an unknown one)
    // and whether its header menu offers it, at which place.
    static const char* ModeTitle(uint32_t mode);
    static const char* ModeIcon(uint32_t mode);

public slots:
    void ViewSelected(QAction* action);

private:
    TRV_MultiView* m_View;
    QLabel* m_Icon;
    QLabel* m_Title;
    QToolButton* m_Button;
};
