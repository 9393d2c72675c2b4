// Runs Python snippets for the tests (the readers that check our CSV, XLSX
// and other files with Python's own parsers) in one python3 process per test
// process, started on first use, instead of one interpreter start per file
// read. Each request runs its script afresh with its own sys.argv and
// collects what it printed; modules imported once stay imported. Calls are
// serialised; the process ends when the test process does.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

class PythonRunner {
public:
    static PythonRunner& Get()
    {
        static PythonRunner runner;
        return runner;
    }

    // Runs the script with sys.argv = ["-c", args...]. Gives what it wrote to
    // standard output and its exit status (0 when it ran to its end, the
    // SystemExit code, 1 on an exception); false when no Python could run it.
    bool Run(const std::string& script, const std::vector<std::string>& args, std::string* output,
             int* status = nullptr)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        output->clear();
        if (!Started() && !Start())
            return false;
        std::string request = std::to_string(script.size()) + "\n" + script + std::to_string(args.size()) + "\n";
        for (const std::string& arg : args)
            request += std::to_string(arg.size()) + "\n" + arg;
        int code = 0;
        if (!WriteAll(request) || !ReadReply(output, &code)) {
            Stop();
            return false;
        }
        if (status)
            *status = code;
        return true;
    }

    PythonRunner(const PythonRunner&) = delete;
    PythonRunner& operator=(const PythonRunner&) = delete;

private:
    PythonRunner() = default;
    ~PythonRunner() { Stop(); }

    static constexpr const char* kServer = R"PY(
import io, sys, traceback
inp, out = sys.stdin.buffer, sys.stdout.buffer
def text(n): return inp.read(n).decode('utf-8', 'surrogateescape')
while True:
    line = inp.readline()
    if not line: break
    script = text(int(line))
    args = [text(int(inp.readline())) for _ in range(int(inp.readline()))]
    buf = io.BytesIO()
    wrapped = io.TextIOWrapper(buf, encoding='utf-8', errors='surrogateescape', newline='\n', write_through=True)
    saved, sys.stdout, sys.argv = sys.stdout, wrapped, ['-c'] + args
    status = 0
    try:
        exec(compile(script, '<test>', 'exec'), {'__name__': '__main__'})
    except SystemExit as e:
        status = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)
    except BaseException:
        traceback.print_exc(file=sys.stderr)
        status = 1
    finally:
        wrapped.flush()
        sys.stdout = saved
    data = buf.getvalue()
    out.write(b'%d %d\n' % (status, len(data)))
    out.write(data)
    out.flush()
)PY";

    bool Started() const { return m_Pid > 0; }

    bool Start()
    {
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0)
            return false;
        if (pipe2(fromChild, O_CLOEXEC) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        char* argv[] = {const_cast<char*>(python), const_cast<char*>("-c"), const_cast<char*>(kServer), nullptr};
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, python, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        if (failed) {
            close(toChild[1]);
            close(fromChild[0]);
            return false;
        }
        m_Pid = pid;
        m_In = toChild[1];
        m_Out = fromChild[0];
        return true;
    }

    void Stop()
    {
        if (m_In >= 0)
            close(m_In);
        if (m_Out >= 0)
            close(m_Out);
        if (m_Pid > 0) {
            int ignored = 0;
            while (waitpid(m_Pid, &ignored, 0) < 0 && errno == EINTR) {
            }
        }
        m_In = m_Out = -1;
        m_Pid = 0;
    }

    // A write to a Python that died must fail, not kill the test process:
    // SIGPIPE is blocked in this thread for the write and a pending one taken
    // back before unblocking.
    bool WriteAll(const std::string& data)
    {
        sigset_t pipeSet;
        sigset_t saved;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSet, &saved);
        size_t done = 0;
        bool ok = true;
        while (done < data.size()) {
            const ssize_t n = write(m_In, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
        if (!ok) {
            const timespec zero = {0, 0};
            sigtimedwait(&pipeSet, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        return ok;
    }

    bool ReadByte(char* c)
    {
        for (;;) {
            const ssize_t n = read(m_Out, c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            return n == 1;
        }
    }

    bool ReadReply(std::string* output, int* status)
    {
        std::string header;
        char c = 0;
        while (ReadByte(&c) && c != '\n')
            header += c;
        if (c != '\n')
            return false;
        long long length = 0;
        if (sscanf(header.c_str(), "%d %lld", status, &length) != 2 || length < 0)
            return false;
        output->resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < output->size()) {
            const ssize_t n = read(m_Out, output->data() + done, output->size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    std::mutex m_Lock;
    pid_t m_Pid = 0;
    int m_In = -1;
    int m_Out = -1;
};

// The output of a Python script run as "python3 -c script args..." would give
// it; ok (when given) says whether it ran and ended with status 0.
inline std::string RunPython(const std::string& script, const std::vector<std::string>& args, bool* ok = nullptr)
{
    std::string output;
    int status = 1;
    const bool ran = PythonRunner::Get().Run(script, args, &output, &status);
    if (ok)
        *ok = ran && status == 0;
    return output;
}
