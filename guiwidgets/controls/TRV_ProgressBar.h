// The progress bar of all progress dialogs: no text; on a desktop without a
// visual theme it carries a Fusion style of its own (owned, deleted with the
// bar). Owned by its parent; GUI thread only.
#pragma once

#include <QProgressBar>

class QStyle;

class TRV_ProgressBar : public QProgressBar {
public:
    explicit TRV_ProgressBar(QWidget* parent);
    ~TRV_ProgressBar() override;
    TRV_ProgressBar(const TRV_ProgressBar&) = delete;
    TRV_ProgressBar& operator=(const TRV_ProgressBar&) = delete;

    // The bar's own style, null when it uses the application's.
    QStyle* GetOwnStyle() const { return m_Style; }

private:
    QStyle* m_Style = nullptr;
};
