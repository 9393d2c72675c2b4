// TRV_TestServerApi: the suite of the hidden "server_api_tests" command -
// ten tests that drive the exported C API (remote/TRV_HarbrookApi.h)
// against a running hbkserver on this computer ("localhost", option
// "port", default 8094): initialisation and the error callback, connection
// and login, configuration export and import, parameters, command
// management, command runs over the API test data set with their counters,
// reports saved in six formats, pause/resume/stop, results saved to an ODBC
// data source and periodic scheduling. Every result code, state and counter
// is compared with what the API and the server must give; the first
// difference prints one line and fails the test, and the first failing test
// ends the run.
//
// The data set (381 files, 5585685 bytes; 32 BMP files of 491458 bytes;
// 5 duplicate files of 40448 bytes) is made by scripts/api-test-data.py in
// the directory "data_dir" (default <state directory>/api_tests/data);
// "dest_dir" (default <state directory>/api_tests/dest) is the scratch
// directory the tests fill and delete, accepted as a test directory first
// (TRV_HbkTestScratch); "slow_dir" (default /usr) is the tree of the slow
// classification that "Command Control" pauses and resumes. The tests
// write and delete "command.xml", "local-command.xml", "server_config.xml"
// and "report.<ext>" in the current directory.
//
// The account comes from "user" and "password" ($HBK_PASSWORD), the ODBC
// data source from "dbsource", "dbuser" and "dbpassword"
// ($HBK_DB_PASSWORD); secrets are never printed. Made and run by the
// command's handler on the main thread; the C API is called synchronously.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_HbkTestScratch;
struct tagTRV_API_ERROR_INFO;

class TRV_TestServerApi;

// One registered test: its method and name.
struct tagSERVER_API_TEST {
    int (TRV_TestServerApi::*Method)();
    char Name[260];
};

class TRV_TestServerApi : public TRV_Object {
public:
    TRV_TestServerApi();
    ~TRV_TestServerApi() override;
    TRV_TestServerApi(const TRV_TestServerApi&) = delete;
    TRV_TestServerApi& operator=(const TRV_TestServerApi&) = delete;

    // Reads the options and registers the tests; 0 for an option that is
    // not a number or a directory that cannot serve.
    int Init(TRV_ConfigObj* params);
    int RegisterTests();
    int AddTest(const char* name, int (TRV_TestServerApi::*method)());
    // The runner: 1 when every test of every iteration passed.
    int ExecuteTests();

    // Writes a test command of the type as command XML; 0 for an unknown
    // type.
    int GenerateCommand(const char* xmlFile, uint32_t type);
    int GenerateClsCommand(const char* xmlFile, const char* inputDir, uint32_t mode);
    int GenerateSizeCommand(const char* xmlFile, const char* inputDir, uint32_t mode);
    // The test command of each type the tests run, over the data set.
    int GenerateSearchTestCommand(const char* xmlFile);
    int GenerateOrganizeTestCommand(const char* xmlFile);
    int GenerateClsTestCommand(const char* xmlFile);
    int GenerateSizeTestCommand(const char* xmlFile);
    int GenerateDupTestCommand(const char* xmlFile);
    int GenerateCopyTestCommand(const char* xmlFile);
    int GenerateDeleteTestCommand(const char* xmlFile);
    int GenerateSyncTestCommand(const char* xmlFile);
    int GenerateMonitorTestCommand(const char* xmlFile);

    int TestApiInit();
    int TestServerConnect();
    int TestServerConfig();
    int TestServerParams();
    int TestManageCommands();
    int TestExecuteCommands();
    int TestSaveReports();
    int TestCommandControl();
    int TestSaveToDatabase();
    int TestPeriodicJobs();

    // The error callback of the C API (data: the suite).
    static int32_t ErrorCallback(tagTRV_API_ERROR_INFO* error, void* data);

    uint32_t GetErrorCount() const { return m_ErrorCount; }
    const char* GetErrorMessage() const { return m_ErrorMessage; }
    const TRV_List<tagSERVER_API_TEST*>* GetTestList() const { return &m_TestList; }

private:
    int ManageCommand(uint32_t id, uint32_t type);
    int ExecuteCommand(uint32_t id, uint32_t type);
    int ExecuteAndSave(uint32_t id, uint32_t type, uint32_t mode);
    // "Save Reports" (mode 0) and "Save To Database" (mode 1).
    int SaveResults(uint32_t mode);
    int PrepareDestDirectory(uint32_t type);
    int CreateMonitorFiles(uint32_t type);
    // The opening (init, connect, login) and the closing of a test.
    int OpenServer(uint32_t* id);
    int CloseServer(uint32_t id);
    // The command's state is the expected one, polled for up to waitMs.
    int CheckCommandState(uint32_t id, int32_t expected, uint32_t waitMs);
    // Runs the type's command to its end and checks its state and totals.
    int RunCommand(uint32_t id, uint32_t type, int checkTotals);
    // The file in the current directory, deleted (the outcome is ignored).
    void DeleteLocalFile(const char* name);
    // Writes a command of the type and operation settings.
    template <class Operation>
    int WriteCommand(const char* xmlFile, uint32_t type, const Operation& operation, const char* inputDir);
    void ResetErrors();

    int m_Constructed = 0;
    TRV_HbkConfig m_Config;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_UserConfig;
    char m_HostName[260] = "localhost";
    uint32_t m_Port = 8094;
    uint32_t m_ErrorCount = 0;
    char m_ErrorMessage[260] = {};
    std::string m_OdbcSource;
    std::string m_OdbcUser;
    std::string m_OdbcPassword;
    std::string m_ServerUser;
    std::string m_ServerPassword;
    std::string m_TestName;
    uint32_t m_Iterations = 1;
    uint32_t m_Delay = 1000;
    std::string m_DataDir;
    std::string m_DestDir;
    std::string m_SlowDir;
    std::unique_ptr<TRV_HbkTestScratch> m_Scratch;
    TRV_List<tagSERVER_API_TEST*> m_TestList;
};
