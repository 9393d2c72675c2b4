// The remote interface on loopback (TLS), for bench/run_remote.sh:
//   bench_remote rtt <connections> <requests> <workdir>
//       "GetServerStatus" round trips, each connection on its own thread;
//       prints the median and the 99th percentile in milliseconds.
//   bench_remote download <file> <destination> <workdir>
//       one logged-in connection downloads the file (a report the server
//       handed to it); prints the seconds and the cipher.
// The server answers from the tests' answering agent.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookClient.h"
#include "remote/TRV_HarbrookServer.h"
#include "tests/libhbki/remote/TestAgent.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set by main in download mode before the server is built, and only read after that by the agent.
// It stays empty in rtt mode.
std::string g_File;

// Accepts any login and hands out the benchmark's file as report 1.
class BenchAgent : public remote_test::TestAgent {
public:
    using TestAgent::TestAgent;
    // The login data is ignored and the result object is newly allocated for the caller through
    // results.
    int LoginEx2(TRV_ConfigObj*, TRV_ConfigObj** results) override
    {
        *results = new TRV_ConfigObj("LoginResults", nullptr);
        (*results)->AddField("LoginStatus", 1u, 1);
        (*results)->AddField("ClientUserId", 1u, 1);
        (*results)->AddField("Permissions", 3u, 1);
        return 1;
    }
    // Gives the same file for every report number. The size 260 matches the buffer that main
    // passes on the client side; a longer path is cut to 259 characters and the terminator.
    int GetReportFileName(uint32_t, char* name) override
    {
        snprintf(name, 260, "%s", g_File.c_str());
        return 1;
    }
};

// Returns 2 so that main can tell a wrong call from a failed run, which returns 1.
int Usage()
{
    fprintf(stderr, "usage: bench_remote rtt <connections> <requests> <workdir>\n"
                    "       bench_remote download <file> <destination> <workdir>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Both modes take three arguments after the mode, so the work directory is argv[4] in either
    // case.
    if (argc != 5)
        return Usage();
    TRV_SetReportLevel(5);
    std::string mode = argv[1];
    std::string work = argv[4];
    TRV_NetSettings server;
    server.CertificateFile = work + "/server.crt";
    server.KeyFile = work + "/server.key";
    server.BindAddress = "127.0.0.1";
    TRV_NetSettings client;
    // The client takes the server's own certificate as its CA file, so the work directory needs
    // only one certificate and its key.
    client.CaFile = server.CertificateFile;
    if (mode == "download") {
        g_File = argv[2];
        // The reports directory is the file's parent: /data/r.pdf gives /data. It is filled in
        // here because the server is constructed from these settings below.
        server.ReportsDirectory = g_File.substr(0, g_File.rfind('/'));
    }

    remote_test::TestAgentFactory factory;
    // Makes the server answer through BenchAgent instead of the plain TestAgent. The agent is
    // allocated with new and handed over as a raw pointer.
    factory.Make = [](TRV_NetServerAgent*, std::vector<remote_test::Call>* calls, std::mutex* lock) {
        return new BenchAgent(calls, lock);
    };
    uint32_t error = 0;
    TRV_HarbrookServer harbrook(&factory, 0, server, &error);
    if (!harbrook.IsObjectValid()) {
        fprintf(stderr, "cannot start the server (%u)\n", error);
        return 1;
    }

    if (mode == "rtt") {
        int connections = atoi(argv[2]), requests = atoi(argv[3]);
        // One list per connection, all created up front. Each thread appends only to its own list
        // and the outer vector does not change size, so no lock is needed.
        std::vector<std::vector<double>> times(connections);
        std::vector<std::thread> threads;
        std::vector<std::unique_ptr<TRV_HarbrookClient>> clients;
        // All connections are made before any thread starts, which keeps connecting and the TLS
        // handshake out of the measured times.
        for (int i = 0; i < connections; ++i) {
            clients.emplace_back(new TRV_HarbrookClient(client));
            if (!clients.back()->Connect("127.0.0.1", harbrook.GetPort(), 10000, &error)) {
                fprintf(stderr, "cannot connect (%u)\n", error);
                return 1;
            }
        }
        for (int i = 0; i < connections; ++i) {
            // The index is captured by value because the loop changes it while the threads run;
            // the rest is captured by reference and outlives them thanks to the joins below.
            threads.emplace_back([&, i] {
                uint32_t v[10];
                char text[260];
                for (int r = 0; r < requests; ++r) {
                    auto start = Clock::now();
                    if (!clients[i]->GetServerStatus(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                                     &v[9], text))
                        fprintf(stderr, "a request failed\n");
                    times[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        std::vector<double> all;
        // The lists are merged only after every thread has ended. With 4 connections of 250
        // requests, all holds 1000 sorted times; the median is element 500 and the 99th percentile
        // element 990.
        for (auto& list : times)
            all.insert(all.end(), list.begin(), list.end());
        std::sort(all.begin(), all.end());
        printf("connections %d requests %zu median %.3f ms p99 %.3f ms\n", connections, all.size(),
               all[all.size() / 2], all[std::min(all.size() - 1, all.size() * 99 / 100)]);
        return 0;
    }
    if (mode == "download") {
        TRV_HarbrookClient one(client);
        if (!one.Connect("127.0.0.1", harbrook.GetPort(), 10000, &error))
            return 1;
        TRV_ConfigObj data("LoginData", nullptr);
        TRV_ConfigObj* results = nullptr;
        char name[260] = {};
        // The empty login data is enough, as BenchAgent accepts any login. The name the server
        // returns is the one requested in the download.
        if (!one.LoginEx2(&data, &results) || !one.GetReportFileName(1, name))
            return 1;
        // The login results belong to this function once LoginEx2 has returned them; they are
        // freed before the clock starts, so only the download is timed.
        delete results;
        auto start = Clock::now();
        if (!one.GetNetTransport()->DownloadFile(name, argv[3], 1024 * 1024, 0, &error, nullptr, nullptr, nullptr)) {
            fprintf(stderr, "download failed (%u)\n", error);
            return 1;
        }
        printf("%.3f %s\n", std::chrono::duration<double>(Clock::now() - start).count(),
               one.GetNetTransport()->GetProtocolVersion().c_str());
        return 0;
    }
    // Reached for an unknown mode, after the server has already been started.
    return Usage();
}
