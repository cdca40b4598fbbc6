#include "tests/support/testserver.h"

#include "tests/support/testserverprotocol.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexa::testing {

using namespace testserver;

namespace {

/// A server with no test running ends after this long without a request.
constexpr int IdleMs = 20'000;

/// A test being run: the child, a descriptor that becomes readable when it
/// ends, and the launcher's connection, which closes when ctest ends the
/// launcher.
struct Running
{
    pid_t pid;
    int ended;
    int client;
};

std::vector<int> openDescriptors()
{
    std::vector<int> fds;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return fds;
    while (const dirent *entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd != dirfd(dir))
            fds.push_back(fd);
    }
    closedir(dir);
    return fds;
}

bool isEventCounter(int fd)
{
    char target[64];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = readlink(link.c_str(), target, sizeof target);
    return size > 0 && std::string_view(target, size) == "anon_inode:[eventfd]";
}

int threadCount()
{
    int threads = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(dir))
            threads += entry->d_name[0] != '.';
        closedir(dir);
    }
    return threads;
}

int processDescriptor(pid_t pid)
{
    return int(syscall(SYS_pidfd_open, pid, 0));
}

/// Whether a forked child is as good as a process started anew: one thread
/// (a fork keeps only the caller's), and nothing open that the children
/// would share but the standard streams, which each child replaces, and
/// the event loop's wake-up counters, which each child renews.
bool forkable(int listener)
{
    if (threadCount() != 1)
        return false;
    for (const int fd : openDescriptors())
        if (fd > 2 && fd != listener && !isEventCounter(fd))
            return false;
    const int self = processDescriptor(getpid());
    if (self < 0)
        return false;
    close(self);
    return true;
}

/// A wake-up counter shared between children would let one child take the
/// wake-up meant for another: each gets a counter of its own in place.
void renewEventCounters()
{
    for (const int fd : openDescriptors()) {
        if (!isEventCounter(fd))
            continue;
        const bool nonBlocking = fcntl(fd, F_GETFL) & O_NONBLOCK;
        const bool closeOnExec = fcntl(fd, F_GETFD) & FD_CLOEXEC;
        const int fresh = eventfd(0, nonBlocking ? EFD_NONBLOCK : 0);
        dup3(fresh, fd, closeOnExec ? O_CLOEXEC : 0);
        close(fresh);
    }
}

int listenOn(const char *name)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t size = std::min(std::strlen(name), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name, size);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    // Another launcher's server took the name first: that one serves.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 64) != 0)
        return -1;
    return fd;
}

bool fromThisUser(int client)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

/// Reads a request and the launcher's three standard streams.
bool receive(int client, Request &request, int (&streams)[3])
{
    // One buffer for the server's life: a new one would cost its pages again for each test.
    static std::vector<char> buffer(MaxRequestBytes);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof streams)] = {};
    iovec data{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t size;
    while ((size = recvmsg(client, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    streams[0] = streams[1] = streams[2] = -1;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof streams))
            std::memcpy(streams, CMSG_DATA(c), sizeof streams);
    const bool whole = size > 0 && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) && streams[2] >= 0
        && decode(buffer.data(), std::size_t(size), request);
    if (!whole)
        for (const int fd : streams)
            if (fd >= 0)
                close(fd);
    return whole;
}

void answer(int client, int status)
{
    send(client, &status, sizeof status, MSG_NOSIGNAL);
}

/// In the child: the launcher's streams, process group, environment and
/// folder, as if it had started the program itself.
std::vector<std::string> becomeTest(const Request &request, const int (&streams)[3], const std::vector<int> &serverDescriptors)
{
    for (const int fd : serverDescriptors)
        close(fd);
    for (int fd = 0; fd < 3; ++fd)
        dup2(streams[fd], fd);
    for (const int fd : streams)
        if (fd > 2)
            close(fd);
    setpgid(0, 0);
    clearenv();
    // setenv keeps its own copies: a string given to putenv would be lost
    // once the test sets that variable again.
    for (const std::string &variable : request.environment)
        if (const std::size_t equals = variable.find('='); equals != std::string::npos && equals > 0)
            setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
    if (chdir(request.folder.c_str()) != 0) {
        std::perror(request.folder.c_str());
        _exit(1);
    }
    renewEventCounters();
    return request.arguments;
}

std::vector<std::string> serve(const char *name)
{
    const int listener = listenOn(name);
    close(ReadyDescriptor);
    if (listener < 0)
        _exit(0);
    const bool serving = forkable(listener);
    std::vector<Running> running;
    for (;;) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        for (const Running &test : running) {
            watched.push_back({test.ended, POLLIN, 0});
            watched.push_back({test.client, POLLIN, 0});
        }
        const int ready = poll(watched.data(), watched.size(), running.empty() ? IdleMs : -1);
        if (ready == 0)
            _exit(0);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            _exit(1);
        }
        for (std::size_t i = running.size(); i-- > 0;) {
            Running &test = running[i];
            if (watched[1 + 2 * i].revents) {
                int status = 0;
                if (waitpid(test.pid, &status, 0) == test.pid && test.client >= 0)
                    answer(test.client, status);
                close(test.ended);
                if (test.client >= 0)
                    close(test.client);
                running.erase(running.begin() + std::ptrdiff_t(i));
            } else if (test.client >= 0 && watched[2 + 2 * i].revents) {
                // ctest ended the launcher, the test's time having run out.
                kill(-test.pid, SIGKILL);
                close(test.client);
                test.client = -1;
            }
        }
        if (!(watched[0].revents & POLLIN))
            continue;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Request request;
        int streams[3];
        if (!fromThisUser(client) || !receive(client, request, streams)) {
            close(client);
            continue;
        }
        const pid_t pid = serving ? fork() : -1;
        if (pid == 0) {
            std::vector<int> serverDescriptors{listener, client};
            for (const Running &test : running) {
                serverDescriptors.push_back(test.ended);
                if (test.client >= 0)
                    serverDescriptors.push_back(test.client);
            }
            return becomeTest(request, streams, serverDescriptors);
        }
        for (const int fd : streams)
            close(fd);
        const int ended = pid > 0 ? processDescriptor(pid) : -1;
        if (ended < 0) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            answer(client, NotServed);
            close(client);
            continue;
        }
        // Set here as well as in the child, so that a kill of the group
        // never comes before the group is there.
        setpgid(pid, pid);
        running.push_back({pid, ended, client});
    }
}

} // namespace

std::vector<std::string> serveTests(int argc, char **argv)
{
    const char *name = std::getenv(ServerVariable);
    if (!name)
        return {argv, argv + argc};
    const std::string socket = name;
    unsetenv(ServerVariable);
    return serve(socket.c_str());
}

} // namespace vexa::testing
