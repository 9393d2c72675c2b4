// TRV_HbkSecureRunner: the "scopy" and "ssync" commands of the utility -
// a secure copy of directories and files into a directory of another
// Harbrook server, and a secure synchronization of a source directory with
// one (modes SD, SUD, SAD, STW, STA; -preview lists the actions), and the
// saved secure copy and sync commands run through -execute. The account's
// password comes from -password, "-password -" (read without echo) or
// $HARBROOK_SERVER_PASSWORD. Runs in the utility's run frame. Main thread.
#pragma once

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_ScopyOperation;
class TRV_SsyncOperation;

class TRV_HbkSecureRunner {
public:
    explicit TRV_HbkSecureRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdScopy();
    int CmdSsync();
    int ExecuteScopyCommand(TRV_HbkContext* context, TRV_Command* command);
    int ExecuteSsyncCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunScopy(TRV_HbkContext* context, TRV_ScopyOperation* operation);
    int RunSsync(TRV_HbkContext* context, TRV_SsyncOperation* operation, const char* name);

private:
    // The remote account of the command line into the operation; 0 (with
    // the message) when the host or the remote directory is missing.
    template <class Operation>
    int ReadRemote(Operation* operation);
    // -test: the two trees compared, with the result line; 1 when equal.
    int CompareTrees(const char* source, const char* dest);

    TRV_HbkTool* m_Tool;
};
