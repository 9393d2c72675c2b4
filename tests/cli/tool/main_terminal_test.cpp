// The utility on a terminal: names reach the user as text.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"

namespace {

// Runs the real program on a pseudo-terminal, as in a user's shell: what the
// terminal was sent, and the exit code.
ProgramResult RunOnTerminal(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
{
    ProgramResult result;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return result;
    if (pid == 0) {
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(HBK_CLI_PROGRAM)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(HBK_CLI_PROGRAM, argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        struct pollfd fd = {master, POLLIN, 0};
        if (poll(&fd, 1, 200) <= 0) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                close(master);
                return result;  // ended without the last read: unexpected
            }
            continue;
        }
        const ssize_t n = read(master, buffer, sizeof(buffer));
        if (n <= 0)
            break;  // EIO once the program closed the terminal
        result.Output.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

// A directory name that carries an escape sequence reaches the terminal as plain
// text; piped, the report keeps the name's bytes.
TEST_F(ProgramTest, AFileNameCannotSendEscapeSequencesToTheTerminal)
{
    const std::string tree = m_Dir / "tree";
    const std::string name = "evil\x1b]0;owned\x07\x1b[2J";
    WriteFile(tree + "/" + name + "/file.txt", "data");
    WriteFile(tree + "/other/file.txt", "more data");
    const ProgramResult shown = RunOnTerminal({"-analyze", "-dir", tree}, m_Env);
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    EXPECT_EQ(shown.Output.find('\x1b'), std::string::npos) << shown.Output;
    EXPECT_EQ(shown.Output.find('\x07'), std::string::npos) << shown.Output;
    EXPECT_TRUE(Has(shown.Output, "evil?]0;owned??[2J")) << shown.Output;

    const ProgramResult piped = Run({"-analyze", "-dir", tree});
    ASSERT_EQ(piped.ExitCode, 0) << piped.Output;
    EXPECT_TRUE(Has(piped.Output, name)) << piped.Output;
}
