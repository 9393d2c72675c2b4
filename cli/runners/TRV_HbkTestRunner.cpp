/*
 * Runs the named commands of an XML tests file under each setup of an XML setups file and compares
 * the counters they leave with the values written in the tests. For each setup InitTestSetup
 * refills the tool's parameters; then each command runs, locally or over a server connection, and
 * CheckTestResults judges it. The steps share state through the tool: the parameters and the run
 * context's counters are reused from test to test, so they must be cleared at the right moments.
 * The first failure ends the whole run with 0.
 */
#include "runners/TRV_HbkTestRunner.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cmdfiles/TRV_HbkCommandRunner.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "engine/TRV_HbkCounters.h"
#include "fs/TRV_FileTask.h"
#include "remote/TRV_HarbrookInterface.h"
#include "runners/TRV_HbkServerRunner.h"
#include "runners/TRV_HbkServerTaskRunner.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkTool.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// Pause after each passed test.
constexpr uint32_t kTestPauseMs = 1000;
// Longest tests, setups and setup file path and setup name read.
constexpr uint32_t kTestPathCapacity = 260;

// One counter property of a test: its attribute, the counter and the
// message printed on a difference.
struct TestCounter {
    // Each row sets exactly one of the two member pointers. That choice also decides how the
    // expected text is parsed, and CheckTestResults takes Field64 whenever Field32 is null, so a
    // row must not leave both empty.
    const char* Name;
    uint32_t tagTRV_HBK_COUNTERS::*Field32;
    uint64_t tagTRV_HBK_COUNTERS::*Field64;
    const char* Message;
};

using TestCounters = tagTRV_HBK_COUNTERS;

// A test with TF="120" passes when TotalFiles is 120. A further counter needs no more than a row
// here, since CheckTestResults looks names up in this table.
constexpr TestCounter kTestCounters[] = {
    {"TF", &TestCounters::TotalFiles, nullptr, "Total Files Error"},
    {"TS", nullptr, &TestCounters::TotalSpace, "Total Space Error"},
    {"MF", &TestCounters::MatchingFiles, nullptr, "Matching Files Error"},
    {"EF", &TestCounters::ErrorFiles, nullptr, "Error Files"},
    {"SF", &TestCounters::SyncFiles, nullptr, "Sync Files Error"},
    {"UF", &TestCounters::UnknownFiles, nullptr, "Unknown Files Error"},
    {"TC", &TestCounters::TotalClasses, nullptr, "Total Classes Error"},
    {"DF", &TestCounters::DupFiles, nullptr, "Duplicate Files Error"},
    {"DS", &TestCounters::DupSets, nullptr, "Duplicate Sets Error"},
    {"WS", nullptr, &TestCounters::WastedSpace, "Dup Space Error"},
    {"OF", &TestCounters::ProcessedFiles, nullptr, "Organized Files Error"},
    {"OS", nullptr, &TestCounters::ProcessedSpace, "Organized Space Error"},
    {"SLF", &TestCounters::SelectedFiles, nullptr, "Selected Files Error"},
    {"SLS", nullptr, &TestCounters::SelectedSpace, "Selected Space Error"},
    {"FS", nullptr, &TestCounters::FreedSpace, "Freed Space Error"},
    {"AC", &TestCounters::ActionCount, nullptr, "Action Count Error"},
};

// Names are compared with their case. Null is no error yet: the caller still tries the properties
// that are not counters.
const TestCounter* FindTestCounter(const char* name)
{
    for (const TestCounter& counter : kTestCounters)
        if (strcmp(counter.Name, name) == 0)
            return &counter;
    return nullptr;
}

// An expected 32-bit counter: an optional sign and decimal digits within
// the range of a 32-bit number, nothing else. 1/0.
int ParseExpected32(const char* text, int64_t* value)
{
    // strtoll would skip leading blanks, so they are turned away first.
    if (!text || !*text || isspace(static_cast<unsigned char>(*text)))
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long parsed = strtoll(text, &end, 10);
    // The range spans signed and unsigned numbers: 4294967295 is accepted and 4294967296 is not.
    // Text left over, as in "12x", fails too, and so does a lone sign, where nothing is converted.
    // *value is left as it was on failure.
    if (errno || *end || parsed < INT32_MIN || parsed > UINT32_MAX)
        return 0;
    *value = parsed;
    return 1;
}

// An expected 64-bit counter: decimal digits only. 1/0.
int ParseExpected64(const char* text, uint64_t* value)
{
    // Asking for a digit first keeps out a minus sign, which strtoull would accept, wrapping -1 to
    // the largest value.
    if (!text || !isdigit(static_cast<unsigned char>(*text)))
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = strtoull(text, &end, 10);
    // errno catches a number beyond 64 bits, *end anything after the digits.
    if (errno || *end)
        return 0;
    *value = parsed;
    return 1;
}

// The SHA-256 signature of a file. 1/0.
int FileSha256(const char* path, std::string* signature)
{
    TRV_FileTask task;
    if (!task.SetFullName(path))
        return 0;
    TRV_FileSig sig(nullptr);
    uint32_t error = 0;
    // An empty signature counts as a failure; otherwise two files without one would compare as
    // equal.
    if (!sig.CalcSignature(TRV_SIG_SHA256, &task, &error) || task.GetSigLength() == 0)
        return 0;
    // The signature is raw bytes that may include zeros, so it is copied by length and not as a C
    // string.
    signature->assign(reinterpret_cast<const char*>(task.GetSignature()), task.GetSigLength());
    return 1;
}

// The option a setup parameter or a "$" variable names (lower case).
std::string OptionName(const char* text)
{
    std::string name(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return name;
}

// The value of an attribute, "" when the field has none.
const char* ValueOf(const TRV_Field* field)
{
    // Callers can use the result as a C string without testing for a missing field or value.
    return field && field->GetValue() ? field->GetValue() : "";
}

// An element of a test document by tag: the top-level element or one
// directly below it. 1/0.
int FindTestElement(const TRV_XmlFile* file, const char* tag, TRV_XmlElement** element)
{
    // Both the return value and the pointer are tested, so a caller that gets 1 can use the
    // element straight away.
    if (file->GetElement(tag, element) && *element)
        return 1;
    for (auto* node = file->GetHead(); node; node = node->m_Next)
        if (node->m_Item && node->m_Item->GetElement(tag, element) && *element)
            return 1;
    return 0;
}

}  // namespace

int TRV_HbkTestRunner::CmdExecuteTests()
{
    return RunTests("execute_tests", nullptr, 0);
}

int TRV_HbkTestRunner::CmdServerExecuteTests()
{
    return RunTests("server_execute_tests", nullptr, 1);
}

int TRV_HbkTestRunner::RunTests(const char* option, TRV_HarbrookInterface*, int serverForm)
{
    // All options of the test run itself are read before the loop, because InitTestSetup clears
    // the tool's parameters.
    const std::string testsPath = m_Tool->GetOption(option, kTestPathCapacity);
    if (testsPath.empty()) {
        printf("XML tests file name is missing.\n");
        return 0;
    }
    const std::string setupsPath = m_Tool->GetOption("setups", kTestPathCapacity);
    if (setupsPath.empty()) {
        printf("XML setup file name is missing.\n");
        return 0;
    }
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile tests;
    if (!parser.LoadXmlFile(testsPath.c_str(), &tests)) {
        printf("Error loading XML tests file - %s\n", testsPath.c_str());
        return 0;
    }
    TRV_XmlFile setups;
    if (!parser.LoadXmlFile(setupsPath.c_str(), &setups)) {
        printf("Error loading XML setups file - %s\n", setupsPath.c_str());
        return 0;
    }
    TRV_XmlElement* setupList = nullptr;
    if (!FindTestElement(&setups, "SETUPS", &setupList)) {
        printf("Error accessing setup list in XML file - %s\n", setupsPath.c_str());
        return 0;
    }

    std::unique_ptr<TRV_HarbrookInterface> connection;
    // Connected once, before the first setup replaces the parameters, and the same connection
    // serves all setups and passes.
    if (serverForm && !TRV_HbkServerRunner(m_Tool).ConnectToServer(&connection))
        return 0;

    uint32_t iterations = 1;
    if (m_Tool->HasOption("iterations")) {
        const std::string text = m_Tool->GetOption("iterations", 32);
        int64_t value = 0;
        // The parser admits negative numbers, so they are refused here. Zero is valid: the loop is
        // then not entered and the run ends with 1.
        if (!ParseExpected32(text.c_str(), &value) || value < 0) {
            printf("Invalid number of iterations - %s\n", text.c_str());
            return 0;
        }
        iterations = static_cast<uint32_t>(value);
    }
    TRV_HbkContext* context = m_Tool->GetContext();
    for (uint32_t pass = 0; pass < iterations; ++pass) {
        // Every pass goes through all setups again: 2 iterations of 3 setups with 10 tests each
        // come to 60 commands, less the excluded ones.
        for (auto* node = setupList->GetHead(); node; node = node->m_Next) {
            TRV_XmlElement* setup = node->m_Item;
            if (!setup)
                continue;
            std::string setupName;
            // The name is required because tests refer to it in ES and the progress line shows it.
            if (!setup->GetProperties()->GetField("NAME", &setupName)) {
                printf("Test setup name is missing.\n");
                return 0;
            }
            if (setupName.size() >= kTestPathCapacity)
                setupName.resize(kTestPathCapacity - 1);
            // Must come before the setup's tests, which read their options and "$" values from the
            // parameters it fills.
            if (!InitTestSetup(setup, serverForm)) {
                printf("Error initializing tests setup - %s\n", setupName.c_str());
                return 0;
            }
            TRV_XmlElement* testList = nullptr;
            if (!FindTestElement(&tests, "TESTS", &testList)) {
                printf("Cannot access test list in XML file - %s\n", testsPath.c_str());
                return 0;
            }
            // Starts again at 1 for each setup and counts the tests that are run, so an excluded
            // test leaves no gap.
            long number = 1;
            for (auto* testNode = testList->GetHead(); testNode; testNode = testNode->m_Next) {
                TRV_XmlElement* test = testNode->m_Item;
                if (!test || strcmp(test->GetName(), "TEST") != 0)
                    continue;
                std::string excluded;
                // ES holds one setup name and is compared whole; a list of names in it would match
                // no single one of them.
                if (test->GetProperties()->GetField("ES", &excluded) && excluded == setupName)
                    continue;
                const char* commandText = test->GetValue();
                // A test without a command stops the run instead of being skipped.
                if (!*commandText) {
                    printf("Command name is missing.\n");
                    return 0;
                }
                printf("%s\n\n", std::string(61, '-').c_str());
                // The pass is counted from 0 and both numbers have at least three digits, so the
                // first test of a setup named base reads "000 - base:001".
                printf("%.3ld - %s:%.3ld - Executing - %s\n\n", static_cast<long>(pass), setupName.c_str(), number,
                       commandText);
                fflush(stdout);
                // Without this the counts of the test before could be taken for this one's. The
                // check below reads these same counters in both forms.
                TRV_HbkClearCounters(context->GetCounters());
                int ran = 0;
                if (serverForm) {
                    ran = TRV_HbkServerTaskRunner(m_Tool).ExecuteServerCommand(connection.get(), commandText);
                } else {
                    // Keeps the inputs of the previous test from joining those of this one.
                    context->ClearInputs();
                    ran = TRV_HbkCommandRunner(m_Tool).ExecuteNamedCommand(context, commandText, nullptr, nullptr, 0);
                }
                if (!ran)
                    return 0;
                printf("\n");
                if (!CheckTestResults(test, context->GetCounters()))
                    return 0;
                printf("Test Completed.\n\n");
                fflush(stdout);
                TRV_Sleep(kTestPauseMs);
                ++number;
            }
        }
    }
    return 1;
}

int TRV_HbkTestRunner::InitTestSetup(TRV_XmlElement* setup, int serverForm)
{
    TRV_ConfigObj* params = m_Tool->GetParams();
    // Drops the options of the previous setup, and for the first setup those typed by the user, so
    // a test sees no more than its setup file and the fields added below.
    params->Clear();
    const char* setupPath = setup->GetValue();
    if (!*setupPath) {
        printf("%s Test Setup: setup XML file is missing.\n", setup->GetName());
        return 0;
    }
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile file;
    if (!parser.LoadXmlFile(setupPath, &file)) {
        printf("Error loading tests setup file - %s\n", setupPath);
        return 0;
    }
    // The server form gets "wait" as well, since the counters are checked as soon as the command
    // returns.
    if (serverForm)
        params->AddField("wait", "", 0);
    // These two are added to every setup, whatever its file says. With "no_results" the disk space
    // runner, for one, leaves out its result tree.
    params->AddField("confirm", "", 0);
    params->AddField("no_results", "", 0);
    TRV_XmlElement* list = nullptr;
    if (!FindTestElement(&file, "PARAMS", &list)) {
        printf("Error accessing PARAMS elements in setup file - %s", setupPath);
        return 0;
    }
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* param = node->m_Item;
        if (!param)
            continue;
        // An option without a value cannot be given in a setup file: an empty element ends the
        // setup.
        if (!*param->GetValue()) {
            printf("Invalid PARAMS field '%s' in setup file - %s", param->GetName(), setupPath);
            return 0;
        }
        // The parser hands tags over in upper case; options are named in
        // lower case, as on the command line.
        params->AddField(OptionName(param->GetName()).c_str(), param->GetValue(), 0);
    }
    // The operation runners read the options from the run context as well.
    m_Tool->GetContext()->GetParams()->SetContent(params);
    // Reached once the whole list is taken over. An earlier return leaves the parameters partly
    // filled, which does no harm as RunTests then stops.
    return 1;
}

int TRV_HbkTestRunner::CheckTestResults(TRV_XmlElement* test, const tagTRV_HBK_COUNTERS* counters)
{
    TRV_ConfigObj* properties = test->GetProperties();
    TRV_ConfigObj* params = m_Tool->GetParams();
    // The value a property stands for: itself, or the setup option a "$"
    // names. 0 (printed) for an option the setup does not have.
    auto resolve = [&](const char* value, std::string* out) {
        // "120" stands for itself, while "$FILES" is replaced by the value of the setup's option
        // "files". The name is lowered because the setup's parameters are stored in lower case.
        if (value[0] != '$') {
            *out = value;
            return 1;
        }
        if (!params->GetField(OptionName(value + 1).c_str(), out)) {
            printf("Invalid params variable '%s' in test - %s\n", value, test->GetValue());
            return 0;
        }
        return 1;
    };

    // Errors fail the test unless they were expected, wherever EF stands.
    if (counters->ErrorFiles != 0) {
        std::string expectedText;
        // Stays 0 when the test has no EF, so a single error file then fails it. With EF="2" and
        // two error files the check passes; with EF="2" and none, this block is skipped and the
        // loop below finds the difference.
        int64_t expected = 0;
        if (properties->GetField("EF", &expectedText)) {
            std::string resolved;
            if (!resolve(expectedText.c_str(), &resolved))
                return 0;
            if (!ParseExpected32(resolved.c_str(), &expected)) {
                printf("Invalid value '%s' of test property EF in test - %s\n", resolved.c_str(), test->GetValue());
                return 0;
            }
        }
        if (expected != static_cast<int64_t>(counters->ErrorFiles)) {
            printf("Error Files: expected - %ld, actual - %ld\n", static_cast<long>(expected),
                   static_cast<long>(counters->ErrorFiles));
            return 0;
        }
    }

    // Goes through the test's properties, not through the counters, so a counter the test does not
    // mention is not compared, apart from the errors above.
    for (uint32_t i = 0; i < properties->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!properties->GetFieldByIndex(i, &field) || !field || !field->GetName())
            continue;
        const char* name = field->GetName();
        std::string value;
        // Done for each property before its kind is known, so an unknown "$" option fails the test
        // even in CFS, CFD or ES.
        if (!resolve(ValueOf(field), &value))
            return 0;
        if (const TestCounter* counter = FindTestCounter(name)) {
            if (counter->Field32) {
                int64_t expected = 0;
                if (!ParseExpected32(value.c_str(), &expected)) {
                    printf("Invalid value '%s' of test property %s in test - %s\n", value.c_str(), name,
                           test->GetValue());
                    return 0;
                }
                // The arrow binds tighter than the member-pointer operator: the row yields the
                // pointer, which is then applied to the counters.
                const uint32_t actual = counters->*counter->Field32;
                // Compared in 64 bits, so an expected -1 does not match a counter of 4294967295.
                if (expected != static_cast<int64_t>(actual)) {
                    printf("%s: expected - %ld, actual - %ld\n", counter->Message, static_cast<long>(expected),
                           static_cast<long>(actual));
                    return 0;
                }
            } else {
                uint64_t expected = 0;
                // Sizes take digits alone, with no sign, unlike the 32-bit counts above.
                if (!ParseExpected64(value.c_str(), &expected)) {
                    printf("Invalid value '%s' of test property %s in test - %s\n", value.c_str(), name,
                           test->GetValue());
                    return 0;
                }
                const uint64_t actual = counters->*counter->Field64;
                if (expected != actual) {
                    printf("%s: expected - %" PRIu64 ", actual - %" PRIu64 "\n", counter->Message, expected, actual);
                    return 0;
                }
            }
        } else if (strcmp(name, "CFS") == 0) {
            // The files are named as written, never through a setup option.
            const char* first = ValueOf(field);
            std::string firstSig;
            if (!FileSha256(first, &firstSig)) {
                printf("Error calculating signature for - %s\n", first);
                return 0;
            }
            TRV_Field* other = nullptr;
            // CFS drives the comparison and needs CFD beside it for the second file.
            if (!properties->GetFieldByName("CFD", &other) || !other) {
                printf("Error accessing CFD field.\n");
                return 0;
            }
            const char* second = ValueOf(other);
            std::string secondSig;
            if (!FileSha256(second, &secondSig)) {
                printf("Error calculating signature for - %s\n", second);
                return 0;
            }
            // Equal signatures stand for equal content; the names and times of the files play no
            // part.
            if (firstSig != secondSig) {
                printf("Compare Files Errors: Signatures Mismatch\n");
                return 0;
            }
        } else if (strcmp(name, "CFD") != 0 && strcmp(name, "ES") != 0) {
            // CFD is dealt with under CFS, and ES in RunTests, so both are let through here. Any
            // other name, such as a misspelled counter, fails the test instead of going unchecked.
            printf("Unsupported test property - %s\n", name);
            return 0;
        }
    }
    return 1;
}
