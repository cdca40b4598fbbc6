// vexa_testlauncher PROGRAM [ARGUMENT...]: the command ctest runs for each
// test. Starting a test program here costs some 0.1 s of CPU before its
// test begins (loading and relocating its libraries, Qt's set-up); so the
// launcher hands the test to a server of the same program, which has done
// that once and forks a child for each test (testserverprotocol.h). The
// child runs the one test in a process of its own, with the launcher's
// standard streams, folder and environment, and its wait status becomes
// the launcher's. Runs PROGRAM itself when the arguments name no test, when
// VEXA_TEST_DIRECT is set, or when no server can take the test.

#include "tests/support/testserverprotocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace vexa::testing::testserver;

[[noreturn]] void runDirectly(char **program)
{
    execv(program[0], program);
    std::perror(program[0]);
    _exit(127);
}

bool namesOneTest(char **program)
{
    if (std::getenv("VEXA_TEST_DIRECT"))
        return false;
    for (char **arg = program + 1; *arg; ++arg)
        if (std::strncmp(*arg, "--gtest_filter=", 15) == 0)
            return true;
    return false;
}

std::uint64_t hash(std::uint64_t h, const void *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ static_cast<const unsigned char *>(data)[i]) * 1099511628211ull;
    return h;
}

/// Names the server after everything its set-up depends on: the program
/// file as it is now (a rebuilt program gets a server of its own), the
/// user and the environment (less the shell's "_", the last command run).
std::string socketName(const char *program)
{
    struct stat file;
    char path[PATH_MAX];
    if (stat(program, &file) != 0 || !realpath(program, path))
        return {};
    std::uint64_t h = hash(14695981039346656037ull, path, std::strlen(path) + 1);
    const std::int64_t identity[] = {std::int64_t(file.st_dev), std::int64_t(file.st_ino), file.st_size,
                                     file.st_mtim.tv_sec,       file.st_mtim.tv_nsec,       getuid()};
    h = hash(h, identity, sizeof identity);
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "_=", 2) != 0)
            environment.emplace_back(*e);
    std::sort(environment.begin(), environment.end());
    for (const std::string &e : environment)
        h = hash(h, e.c_str(), e.size() + 1);
    char name[40];
    std::snprintf(name, sizeof name, "vexa-tests-%016llx", static_cast<unsigned long long>(h));
    return name;
}

int connectTo(const std::string &name)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name: nothing to clean up, and only one server can hold it.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

/// Starts a server apart from this test, in a session of its own with its
/// output going nowhere (ctest waits for every holder of a test's output),
/// and waits until it listens or has given up.
void startServer(const char *program, const std::string &name)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        const int keep = fcntl(ready[1], F_DUPFD, ReadyDescriptor + 1);
        const int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd)
            dup2(null, fd);
        dup2(keep, ReadyDescriptor);
        closefrom(ReadyDescriptor + 1);
        setenv(ServerVariable, name.c_str(), 1);
        // Every symbol bound before the first fork, not again in each child.
        setenv("LD_BIND_NOW", "1", 1);
        char *arguments[] = {const_cast<char *>(program), nullptr};
        execv(program, arguments);
        _exit(127);
    }
    close(ready[1]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    // A server sets itself up in a second or two; one that hangs is left
    // after two minutes.
    pollfd done{ready[0], POLLIN, 0};
    while (poll(&done, 1, 120'000) < 0 && errno == EINTR) {
    }
    close(ready[0]);
}

bool send(int fd, const Request &request)
{
    std::string payload = encode(request);
    iovec data{payload.data(), payload.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *streams = CMSG_FIRSTHDR(&message);
    streams->cmsg_level = SOL_SOCKET;
    streams->cmsg_type = SCM_RIGHTS;
    streams->cmsg_len = CMSG_LEN(3 * sizeof(int));
    const int fds[3] = {0, 1, 2};
    std::memcpy(CMSG_DATA(streams), fds, sizeof fds);
    return sendmsg(fd, &message, MSG_NOSIGNAL) == ssize_t(payload.size());
}

[[noreturn]] void endAs(int status)
{
    if (WIFEXITED(status))
        std::exit(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::exit(128 + signal);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexa_testlauncher PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    char **program = argv + 1;
    if (!namesOneTest(program))
        runDirectly(program);
    const std::string name = socketName(program[0]);
    if (name.empty())
        runDirectly(program);
    int server = connectTo(name);
    if (server < 0) {
        startServer(program[0], name);
        server = connectTo(name);
    }
    char folder[PATH_MAX];
    if (server < 0 || !getcwd(folder, sizeof folder))
        runDirectly(program);
    Request request{folder, {program, argv + argc}, {}};
    for (char **e = environ; *e; ++e)
        request.environment.emplace_back(*e);
    if (!send(server, request))
        runDirectly(program);
    int status = 0;
    ssize_t got;
    while ((got = recv(server, &status, sizeof status, 0)) < 0 && errno == EINTR) {
    }
    if (got != ssize_t(sizeof status)) {
        std::fprintf(stderr, "vexa_testlauncher: the server of %s ended before the test did\n", program[0]);
        return 1;
    }
    if (status == NotServed)
        runDirectly(program);
    endAs(status);
}
