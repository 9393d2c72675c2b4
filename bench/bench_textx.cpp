// A text search through the text-extraction client manager:
// bench_textx --dir DIR --control-port P --data-port Q --jar JAR
//             [--servers N] [--threads T] [--word W] [--list FILE]
// has the service host on the loopback control port P run N extraction
// servers of the JAR from data port Q on, waits until a data client is
// connected to each, then runs a case-sensitive text rule for the word
// ("crane") over every file of DIR on T threads (2 per server) and prints
// "matches M files F seconds S" (the search alone, without the servers'
// start). --list writes the matching paths, one per line.
// bench_textx --host-config FILE --root DIR writes the service host's
// settings file with that root directory.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "manager/TRV_TikaDataClientManager.h"
#include "rules/kinds/TRV_SearchRuleText.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_TikaServiceList.h"
#include "tika/TRV_TikaConfig.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

// Works in two phases around one shared client manager. First a service description is turned into
// a client configuration, the manager is started and polled until enough clients are ready. Then
// worker threads draw file indexes from an atomic counter, wrap each file in a scan task and run
// their own text rule on it, adding matches under a mutex and failures to an atomic. Each worker's
// operation points at the manager, so the workers are joined before the manager is stopped.
std::unique_ptr<TRV_FileTask> MakeTask(const std::string& path)
{
    auto task = std::make_unique<TRV_FileTask>(TRV_FILE_TASK_SCAN);
    std::filesystem::path p(path);
    task->SetFullName(path.c_str());
    task->SetDirName(p.parent_path().c_str());
    task->SetFileName(p.filename().c_str());
    // Takes no argument and works from what the task already holds, so it comes after the names
    // are set.
    task->ExtractFileExtension();
    std::error_code ec;
    // The error_code overload does not throw: for a file that cannot be sized it returns the
    // largest value of its type, and the worker thread goes on.
    task->SetSize(std::filesystem::file_size(p, ec));
    return task;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir, jar, listFile, word = "crane", hostConfig, root;
    uint16_t controlPort = 0, dataPort = 0;
    uint32_t servers = 1, threads = 0;
    // Arguments are read as key and value pairs; an unknown key is skipped with its value, and a
    // last key without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--dir")
            dir = value;
        else if (key == "--jar")
            jar = value;
        else if (key == "--list")
            listFile = value;
        else if (key == "--word")
            word = value;
        else if (key == "--control-port")
            controlPort = static_cast<uint16_t>(atoi(value));
        else if (key == "--data-port")
            dataPort = static_cast<uint16_t>(atoi(value));
        else if (key == "--servers")
            servers = static_cast<uint32_t>(atoi(value));
        else if (key == "--threads")
            threads = static_cast<uint32_t>(atoi(value));
        else if (key == "--host-config")
            hostConfig = value;
        else if (key == "--root")
            root = value;
    }
    // Writing the settings file is a run of its own, handled before the check for the search
    // arguments, which it does not need.
    if (!hostConfig.empty()) {
        TRV_TikaConfig host;
        uint32_t error = 0;
        host.SetConfigFileName(hostConfig.c_str());
        host.SetRootDir(root.c_str());
        return host.SaveConfig(&error) ? 0 : 1;
    }
    // A port of 0 counts as missing, which is also what atoi gives for text that is not a number.
    if (dir.empty() || jar.empty() || !controlPort || !dataPort) {
        fprintf(stderr, "usage: bench_textx --dir DIR --control-port P --data-port Q --jar JAR [--servers N]\n");
        return 2;
    }
    // Zero means not given: 3 servers then get 6 threads.
    if (!threads)
        threads = 2 * servers;

    TRV_TikaServiceList services;
    TRV_TikaService* service = services.AddService("127.0.0.1");
    service->SetControlPort(controlPort);
    service->SetDataPort(dataPort);
    service->SetNumOfServers(servers);
    service->SetFileName(jar.c_str());
    service->SetHeapSize(512);
    TRV_ConfigObj settings("TikaConfig", nullptr);
    // The service list reaches the client configuration through a settings tree: it is written
    // under "Services" here and read back by Deserialize.
    services.Serialize(settings.AddConfigObj("Services"), 0);
    TRV_TikaConfigHbk config;
    config.Deserialize(&settings);
    // Set after Deserialize, so that nothing read from the tree can replace these values.
    config.SetMode(TRV_TIKA_MODE_ENABLED);
    config.SetFileExtensions("PDF DOCX ODT XLSX HTML TXT");
    config.SetJavaOptions("-Xshare:auto");
    config.SetMaxPendingRequests(1024);

    TRV_TikaDataClientManager manager(&config);
    if (!manager.StartProcess()) {
        fprintf(stderr, "bench_textx: the client manager did not start\n");
        return 1;
    }
    // One deadline of 60 seconds serves all servers together, on a clock that changes of the
    // system time do not move.
    auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (manager.GetReadyClientCount() < servers && std::chrono::steady_clock::now() < ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop ends on success or on the deadline, so the count is asked again to tell which it
    // was.
    if (manager.GetReadyClientCount() < servers) {
        fprintf(stderr, "bench_textx: only %u of %u servers answered\n", manager.GetReadyClientCount(), servers);
        return 1;
    }

    // The file list is complete before the clock starts and is not changed afterwards, so the
    // workers read it without the lock.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> matches;
    std::atomic<uint32_t> failures{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (uint32_t t = 0; t < threads; t++) {
        // Capturing by reference holds because every worker is joined before these locals go out
        // of scope.
        workers.emplace_back([&] {
            // Operation and rule belong to one worker; the manager is what the rules share.
            TRV_SearchOperation operation(nullptr);
            operation.SetTikaManager(&manager);
            TRV_SearchRuleText rule;
            rule.SetOperator(TRV_RULE_OP_CS);
            rule.SetText(word.c_str());
            if (rule.Init(nullptr, nullptr, nullptr, &operation) != 1)
                return;
            // The atomic increment gives each index to one worker only. With 3 files and 2
            // workers, 0, 1 and 2 are handed out, then the workers draw 3 and 4 and stop.
            for (size_t i; (i = next++) < files.size();) {
                auto task = MakeTask(files[i]);
                tagTRV_SEARCH_RESULT record{};
                // Preset for each file, so a rule that leaves the state alone counts as no match.
                record.State = TRV_SEARCH_STATE_NO_MATCH;
                // A result other than 1 is counted as a failure and the record is not looked at,
                // so the file cannot appear among the matches.
                if (rule.DoProcess(task.get(), nullptr, 0x18, &record) != 1) {
                    failures++;
                    continue;
                }
                if (record.State == TRV_SEARCH_STATE_MATCH) {
                    std::lock_guard<std::mutex> guard(lock);
                    matches.push_back(files[i]);
                }
            }
        });
    }
    // After the joins the matches can be read without the lock.
    for (auto& w : workers)
        w.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    manager.StopAll();
    // Workers append in the order they finish, which varies between runs; sorting makes the lists
    // comparable.
    std::sort(matches.begin(), matches.end());
    if (!listFile.empty()) {
        std::ofstream out(listFile);
        for (const auto& m : matches)
            out << m << "\n";
    }
    printf("matches %zu files %zu failures %u seconds %.3f\n", matches.size(), files.size(), failures.load(), seconds);
    // A single failed file is enough for exit code 1, though the totals are still printed.
    return failures.load() ? 1 : 0;
}
