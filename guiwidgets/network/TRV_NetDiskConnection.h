// Connecting or disconnecting one network drive of this computer, as the
// drive windows and the file navigator do it: a network disk manager runs
// the step while a progress window shows the disk's progress (it accepts
// only when the step reports success). GUI thread only.
#pragma once

class QWidget;
class TRV_NetDisk;

// 1 when the drive was connected (connect non-zero) or disconnected.
int TRV_RunNetDiskConnection(QWidget* parent, TRV_NetDisk* disk, int connect);
