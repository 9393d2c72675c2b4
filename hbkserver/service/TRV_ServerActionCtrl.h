// TRV_ServerActionCtrl: the action controller of every task that the server
// controller submits (a client's command, an automatic start, a space
// monitor's analysis). The engine asks it to send its notification mail
// through the user configuration's SMTP account, to start saved commands
// through the controller's task manager, to run a program while the task
// lives and to follow a progress object; each shows in the task's status
// text ("Sending E-Mail Notification", "Executing Command: %s", "Executing
// Custom Command"), cut to the task's 260 characters.
//
// It is the task action controller with the server controller behind it:
// mail (never a login in clear), programs as argument vectors in their own
// process group (a non-zero exit is a failure; a program still running when
// the task stops is ended with its group) and the progress wait are the
// task manager's own. Created on the heap by a submission; the task owns it
// from the moment the task manager accepts the task and deletes it with
// itself. Used on the task's threads only.
#pragma once

#include "tasks/TRV_TaskActionCtrl.h"

class TRV_HarbrookCtrl;

class TRV_ServerActionCtrl : public TRV_TaskActionCtrl {
public:
    explicit TRV_ServerActionCtrl(TRV_HarbrookCtrl* controller);
    ~TRV_ServerActionCtrl() override;

    TRV_HarbrookCtrl* GetController() const { return m_Controller; }

private:
    TRV_HarbrookCtrl* m_Controller;
};
