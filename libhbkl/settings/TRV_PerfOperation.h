// TRV_PerfOperation: the settings of a disk benchmark - the test directory
// on the storage to be measured and the list of tests in run order (names
// unique, compared exactly). Owned by whoever made it; the benchmark engine
// keeps its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, a child
// object "TaskList" with one child per test, named after it (TRV_PerfTask's
// keys), among them. Command XML body: "<dir>...</dir>" with the test
// directory and "<tests>" with one "<test type='0' block-size='4096'
// selected='yes'>name</test>" per test, in run order.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_PerfTask;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_PerfOperation : public TRV_Operation {
public:
    explicit TRV_PerfOperation(TRV_HbkConfigUser* userConfig);
    TRV_PerfOperation(const TRV_PerfOperation&) = delete;
    TRV_PerfOperation& operator=(const TRV_PerfOperation&) = delete;
    ~TRV_PerfOperation() override;

    // Replaces the list by the twelve default tests. 1.
    int InitDefaultTasks();
    // Appends a test; 0 for a name already in the list (reported).
    int AddTask(const char* name, uint32_t type, uint32_t blockSize);
    int Serialize(TRV_ConfigObj* object) const;
    // Empties the list and reads the keys; a repeated test name fails.
    int Deserialize(TRV_ConfigObj* object);
    // A copy of the other through an object "PerfOperation".
    int SetContent(const TRV_PerfOperation* other);
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Reads the "DIR" element (required) and the tests of "TESTS" (without
    // it: the default tests); a test of an unknown type, without a block
    // size or repeating a name fails with a report and changes nothing.
    int ImportXml(TRV_XmlElement* element);
    // Deletes every test. 1.
    int ClearAll();
    uint32_t GetSelectedTasks() const;
    // 1 for a test directory of a network share ("//host/share" or
    // "\\host\share").
    int ProcessesNetworkLocations() const;

    const char* GetTestDirectory() const { return m_TestDirectory; }
    void SetTestDirectory(const char* directory);
    TRV_List<TRV_PerfTask*>* GetTaskList() { return &m_Tasks; }
    const TRV_List<TRV_PerfTask*>* GetTaskList() const { return &m_Tasks; }

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int SerializeTaskList(TRV_ConfigObj* object) const;
    int DeserializeTaskList(const TRV_ConfigObj* object);

    char m_TestDirectory[TRV_MAX_PATH];
    TRV_List<TRV_PerfTask*> m_Tasks;
};
