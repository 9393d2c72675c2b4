// The free-space bar of the network windows' rows: a framed gradient as
// wide as the image less two pixels, filled in proportion to free / total,
// with a short centred text ("37 %", "--", "Read-Only"). Free function, GUI
// thread only.
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>

// width 80 (servers and a server's shares) or 100 (the client's shares
// window); the image is 14 pixels high. No fill when total is 0.
QPixmap TRV_NetSpaceBar(int width, uint64_t free, uint64_t total, const QString& text);
// The bar text of a free percentage: "%.0f %".
QString TRV_NetSpacePercentText(double percent);
