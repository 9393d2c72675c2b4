#include "settings/TRV_PerfOperation.h"

#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "records/TRV_PerfTask.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

constexpr const char* kTaskList = "TaskList";

struct DefaultTest {
    const char* Name;
    uint32_t Type;
    uint32_t BlockSize;
};
constexpr DefaultTest kDefaultTests[] = {
    {"Sequential Write Test - 1024 KB Data Blocks", TRV_PERF_SEQ_WRITE, 1048576},
    {"Sequential Read Test - 1024 KB Data Blocks", TRV_PERF_SEQ_READ, 1048576},
    {"Sequential Write Test - 512 KB Data Blocks", TRV_PERF_SEQ_WRITE, 524288},
    {"Sequential Read Test - 512 KB Data Blocks", TRV_PERF_SEQ_READ, 524288},
    {"Sequential Write Test - 256 KB Data Blocks", TRV_PERF_SEQ_WRITE, 262144},
    {"Sequential Read Test - 256 KB Data Blocks", TRV_PERF_SEQ_READ, 262144},
    {"Random Write Test - 4 KB Data Blocks", TRV_PERF_RANDOM_WRITE, 4096},
    {"Random Read Test - 4 KB Data Blocks", TRV_PERF_RANDOM_READ, 4096},
    {"Random Write Test - 2 KB Data Blocks", TRV_PERF_RANDOM_WRITE, 2048},
    {"Random Read Test - 2 KB Data Blocks", TRV_PERF_RANDOM_READ, 2048},
    {"Random Write Test - 1 KB Data Blocks", TRV_PERF_RANDOM_WRITE, 1024},
    {"Random Read Test - 1 KB Data Blocks", TRV_PERF_RANDOM_READ, 1024},
};

}  // namespace

// The settings in the stored form's order: the test directory, then the
// task list as a child with one child per task.
struct TRV_PerfOperation::Table {
    using Row = TRV_SettingRow<TRV_PerfOperation>;
    using M = TRV_PerfOperation;
    static int ReadTasks(M* settings, TRV_ConfigObj* object)
    {
        TRV_ConfigObj* list = object->GetConfigObj(kTaskList);
        return list ? settings->DeserializeTaskList(list) : 1;
    }
    inline static const Row kRows[] = {
        Row::Str("TestDirectory", &M::m_TestDirectory, [] { return ""; }),
        Row::Part(kTaskList, [](const M& s, TRV_ConfigObj* o) { return s.SerializeTaskList(o); }, ReadTasks),
    };
};

TRV_PerfOperation::TRV_PerfOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
}

TRV_PerfOperation::~TRV_PerfOperation()
{
    ClearAll();
}

int TRV_PerfOperation::ClearAll()
{
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Tasks.Clear();
    return 1;
}

int TRV_PerfOperation::InitDefaultTasks()
{
    ClearAll();
    for (const DefaultTest& test : kDefaultTests) {
        if (!AddTask(test.Name, test.Type, test.BlockSize))
            return 0;
    }
    return 1;
}

int TRV_PerfOperation::AddTask(const char* name, uint32_t type, uint32_t blockSize)
{
    if (!name)
        return 0;
    if (m_Tasks.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::AddTask: duplicate task name - %s", name);
        return 0;
    }
    auto* task = new (std::nothrow) TRV_PerfTask(name, type, blockSize);
    if (!task) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::AddTask: Cannot create perf task - %s", name);
        return 0;
    }
    if (!m_Tasks.AddItemToTail(task, name)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::AddTask: Cannot add perf task - %s", name);
        return 0;
    }
    return 1;
}

uint32_t TRV_PerfOperation::GetSelectedTasks() const
{
    uint32_t count = 0;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next)
        count += node->m_Item->IsSelected() ? 1 : 0;
    return count;
}

int TRV_PerfOperation::ProcessesNetworkLocations() const
{
    return (m_TestDirectory[0] == '\\' && m_TestDirectory[1] == '\\') ||
           (m_TestDirectory[0] == '/' && m_TestDirectory[1] == '/');
}

void TRV_PerfOperation::SetTestDirectory(const char* directory)
{
    TRV_StrnCpy(m_TestDirectory, directory ? directory : "", sizeof(m_TestDirectory));
}

int TRV_PerfOperation::SerializeTaskList(TRV_ConfigObj* object) const
{
    TRV_ConfigObj* list = object->AddConfigObj(kTaskList);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::SerializeTaskList: task list config object is invalid");
        return 0;
    }
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = list->AddConfigObj(node->m_Item->GetTaskName());
        if (!child || !node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::SerializeTaskList: cannot add task config object");
            return 0;
        }
    }
    return 1;
}

int TRV_PerfOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_PerfOperation::DeserializeTaskList(const TRV_ConfigObj* object)
{
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            return 0;
        auto* child = dynamic_cast<TRV_ConfigObj*>(field);
        const char* name = field->GetName() ? field->GetName() : "";
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::DeserializeTaskList: cannot create task config object");
            return 0;
        }
        if (m_Tasks.GetListItem(name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::DeserializeTaskList: duplicate task name - %s", name);
            return 0;
        }
        auto* task = new (std::nothrow) TRV_PerfTask(name, TRV_PERF_SEQ_WRITE, 1);
        if (!task || !task->Deserialize(child) || !m_Tasks.AddItemToTail(task, name)) {
            delete task;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::DeserializeTaskList: cannot deserialize task object");
            return 0;
        }
    }
    return 1;
}

int TRV_PerfOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // What the object lacks takes its default (no directory, no tasks).
    ClearAll();
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    return TRV_Settings::Read(this, Table::kRows, object);
}

int TRV_PerfOperation::SetContent(const TRV_PerfOperation* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj copy("PerfOperation", nullptr);
    return other->Serialize(&copy) && Deserialize(&copy);
}

int TRV_PerfOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddElement(1, "dir", m_TestDirectory) || !exporter->AddStartElement(1, "tests"))
        return 0;
    for (auto* node = m_Tasks.GetHead(); node; node = node->m_Next) {
        const TRV_PerfTask* task = node->m_Item;
        const std::string type = std::to_string(task->GetTaskType());
        const std::string blockSize = std::to_string(task->GetBlockSize());
        if (!exporter->AddElement(2, "test", task->GetTaskName(),
                                  {{"type", type.c_str()},
                                   {"block-size", blockSize.c_str()},
                                   {"selected", task->IsSelected() ? "yes" : "no"}}))
            return 0;
    }
    return exporter->AddEndElement(1, "tests");
}

int TRV_PerfOperation::ImportXml(TRV_XmlElement* element)
{
    char directory[TRV_MAX_PATH] = {};
    if (!element || !element->GetElementValue("DIR", directory, sizeof(directory)))
        return 0;
    TRV_XmlElement* tests = nullptr;
    if (!element->GetElement("TESTS", &tests)) {
        // Without a test list the command runs the default tests.
        if (!InitDefaultTasks())
            return 0;
        SetTestDirectory(directory);
        return 1;
    }
    TRV_PerfOperation read(GetUserConfig());
    for (auto* child = tests->GetHead(); child; child = child->m_Next) {
        TRV_XmlElement* test = child->m_Item;
        uint32_t type = 0, blockSize = 0;
        const char* selected = test ? test->GetProperties()->GetField("SELECTED") : nullptr;
        if (!test || strcmp(test->GetName(), "TEST") != 0 || !*test->GetValue() ||
            !test->GetProperties()->GetField("TYPE", &type) || type > TRV_PERF_RANDOM_READ ||
            !test->GetProperties()->GetField("BLOCK-SIZE", &blockSize) || blockSize == 0 ||
            (selected && strcmp(selected, "yes") != 0 && strcmp(selected, "no") != 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfOperation::ImportXml: invalid test - %s",
                       test ? test->GetValue() : "");
            return 0;
        }
        if (!read.AddTask(test->GetValue(), type, blockSize))
            return 0;
        read.m_Tasks.GetTail()->m_Item->SetSelected(!selected || strcmp(selected, "yes") == 0);
    }
    read.SetTestDirectory(directory);
    return SetContent(&read);
}
