// TRV_HbkCopyTest: the hidden self-test commands of the copy and
// synchronization engines. Each test empties the destination, copies or
// synchronizes a source directory into it, checks the engine's counters and
// compares the trees by signature (TRV_DirSignature); then runs again and
// checks that nothing is transferred a second time; then modifies files in
// the destination and checks that exactly those are transferred by a third
// run. "copy_test" and "sync_test" test each source directory given (a
// directory, or a text file naming one per line); "copy_test_ex" and
// "sync_test_ex" test one source over the copy modes 0, 3, 2 and the stream
// counts 1, 2, 4. Every destination is accepted as a scratch directory first
// (TRV_HbkTestScratch): the tests delete everything in it.
//
// Also the synchronization the compare self-test prepares its destination
// with (SyncDirectories).
//
// Main thread; the engines run on their own threads and are polled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class TRV_CopyManager;
class TRV_CopyOperation;
class TRV_HbkTool;
class TRV_HbkTestScratch;
class TRV_Operation;
class TRV_SyncManager;
class TRV_SyncOperation;

// The counters of one copy run.
struct tagTRV_COPY_TEST_RESULT {
    uint64_t TotalSpace;
    uint32_t TotalFiles;
    uint64_t ReadySpace;
    uint32_t ReadyFiles;
    uint64_t CopySpace;
    uint32_t CopyFiles;
    uint32_t ErrorFiles;
};

// The counters of one synchronization run.
struct tagTRV_SYNC_TEST_RESULT {
    uint64_t TotalSpace;
    uint64_t SyncSpace;
    uint32_t TotalFiles;
    uint32_t SyncFiles;
    uint32_t ErrorFiles;
};

class TRV_HbkCopyTest {
public:
    explicit TRV_HbkCopyTest(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdCopyTest();
    int CmdCopyTestEx();
    int CmdSyncTest();
    int CmdSyncTestEx();

    // One copy test of the source into every destination of the operation:
    // at most maxFiles files larger than minSize bytes are modified. 1/0.
    int DoCopyTest(TRV_CopyOperation* operation, const char* source, uint32_t maxFiles, uint64_t minSize);
    // One copy run; fills result; prints the errors with showErrors. The
    // run's result (0 when it could not start).
    int ExecuteTestCopy(TRV_CopyOperation* operation, TRV_List<uint32_t>* inputs, tagTRV_COPY_TEST_RESULT* result,
                        int showErrors);
    int RunCopyManager(TRV_CopyManager* manager, TRV_CopyOperation* operation, TRV_List<uint32_t>* inputs);

    // One synchronization test of the operation's source and destination.
    int DoSyncTest(TRV_SyncOperation* operation);
    // One synchronization run (a preview scan and its synchronization with
    // "preview"); fills result. 1 once the manager exists.
    int ExecuteTestSync(TRV_SyncOperation* operation, tagTRV_SYNC_TEST_RESULT* result, int showErrors);
    int RunStreamSync(TRV_SyncManager* manager, TRV_SyncOperation* operation);
    int RunPreviewSync(TRV_SyncManager* manager, TRV_SyncOperation* operation);

    // Makes dest a copy of source (a stream synchronization that deletes
    // what source lacks) with the copy metadata flags. 1 when it completed
    // without errors.
    int SyncDirectories(const char* source, const char* dest, uint32_t copyMetaData);

private:
    // The source directories of "source": the directory, or the lines of
    // the text file it names. Prints the failure.
    int ReadSourceList(std::vector<std::string>* sources);
    // "i" (and the like): a decimal number, def when absent.
    uint32_t ReadCount(const char* name, uint32_t def) const;
    // "dest": destinations separated by ";", each accepted as a scratch
    // directory. Prints the failure.
    int ReadDestList(TRV_CopyOperation* operation, const std::vector<std::string>& sources,
                     TRV_HbkTestScratch* scratch);
    // The passes of "copy_test" and "sync_test": the test for each source
    // directory. 0 at the first failure.
    int RunSources(uint32_t passes, const std::vector<std::string>& sources,
                   const std::function<int(const std::string&)>& test);
    // The passes of the "_ex" tests: the test for each copy mode and stream
    // count. 0 at the first failure.
    int RunGrid(TRV_Operation* operation, uint32_t passes, const std::function<void(uint32_t)>& setCopyMode,
                const std::function<int()>& test);

    TRV_HbkTool* m_Tool;
};
