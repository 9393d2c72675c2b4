// A label with a printf-style setter. Owned by its parent; GUI thread only.
#pragma once

#include <QLabel>

class TRV_Label : public QLabel {
public:
    explicit TRV_Label(QWidget* parent);

    // Formats into 520 bytes (at most 519 characters; longer output is cut)
    // and shows the result, read as UTF-8.
    void SetText(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
