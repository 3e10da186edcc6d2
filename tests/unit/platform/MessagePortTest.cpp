/*
 * Checks message ports from end to end over Unix sockets: a LocalMessagePort serves a name from
 * the main loop, and a RemoteMessagePort found by lookup sends it requests and may wait for a
 * reply. Much depends on who runs the main loop: MainLoopThread serves the port alongside the
 * test, DispatchPending serves it on the test's own thread, and with neither a request stays
 * unread. The Echo handler logs what arrives in a Received, so that order and content can be
 * compared. The last tests need root, as they set a process of another user against a port.
 */
#include "platform/foundation/MessagePort.h"

#include "tests/support/MainLoopThread.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

DataRef Bytes(std::string_view text) {
    return Data::create(text);
}

// What a port's handler saw, in order; safe to read from the test's thread.
struct Received {
    std::mutex lock;
    std::vector<std::pair<int32_t, std::string>> requests;

    void Add(int32_t id, const Data& data) {
        std::lock_guard guard(lock);
        requests.emplace_back(id, data.toString());
    }
    // Hands out a copy, so the test can compare it without the lock while the handler goes on
    // adding.
    std::vector<std::pair<int32_t, std::string>> Snapshot() {
        std::lock_guard guard(lock);
        return requests;
    }
};

// A handler that records each request and answers "echo:" and its data; message
// id 9 makes it wait the number of milliseconds in the data first.
LocalMessagePort::Handler Echo(Received& received) {
    // Holds a reference, so the Received must outlive the port; the tests declare it first for
    // that reason.
    return [&received](int32_t id, const Data& data) {
        // Logged before the wait below, so a request is visible while its handler is still busy.
        received.Add(id, data);
        if (id == 9)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(data.toString())));
        return Bytes("echo:" + data.toString());
    };
}

// Rounds down to whole milliseconds, on a clock that changes of the system time do not move.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class MessagePortTest : public ::testing::Test {
protected:
    // The port folder is made below this one, and each test gets a new fixture, so tests can reuse
    // the name 4711 without meeting each other's ports.
    RuntimeFolder mRuntime;
};

} // namespace

TEST_F(MessagePortTest, LookupFindsALivePortByNameAndNoneOnceItIsGone) {
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->name(), "4711");
    // No main loop runs in this test, so the lookup has to succeed without the port's handler
    // taking part.
    EXPECT_NE(RemoteMessagePort::lookup("4711"), nullptr);
    EXPECT_EQ(RemoteMessagePort::lookup("4712"), nullptr);

    port.reset();
    EXPECT_EQ(RemoteMessagePort::lookup("4711"), nullptr);
    // Ending the port also removes its socket file.
    EXPECT_FALSE(std::filesystem::exists(mRuntime.Path() + "/kzo-ports/4711"));
}

TEST_F(MessagePortTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // A port's name becomes a file name in the port folder, so a slash or a leading dot must not
    // get through. Both sides apply the same rule.
    for (const char* name : {"", ".", "..", "../4711", "a/b", ".hidden", "with space"}) {
        int error = 0;
        EXPECT_EQ(LocalMessagePort::create(name, nullptr, &error), nullptr) << name;
        EXPECT_EQ(error, EINVAL) << name;
        EXPECT_EQ(RemoteMessagePort::lookup(name), nullptr) << name;
    }
    // 64 characters are the longest name accepted.
    EXPECT_NE(LocalMessagePort::create(std::string(64, 'n'), nullptr), nullptr);
    EXPECT_EQ(LocalMessagePort::create(std::string(65, 'n'), nullptr), nullptr);
}

TEST_F(MessagePortTest, ALiveNameCannotBeTakenButOneLeftByAnEndedProcessCan) {
    auto port = LocalMessagePort::create("4711", nullptr);
    ASSERT_NE(port, nullptr);
    int error = 0;
    EXPECT_EQ(LocalMessagePort::create("4711", nullptr, &error), nullptr);
    EXPECT_EQ(error, EADDRINUSE);

    // A socket file nobody listens on: what a crashed process leaves behind.
    const std::string stale = *messagePortFolder() + "/4712";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // strcpy does not check the room, so the path must fit into sun_path, which has 108 bytes on
    // Linux including the final zero.
    std::strcpy(address.sun_path, stale.c_str());
    // bind creates the file, and closing the socket does not remove it.
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    // The dead file counts as no port for a lookup and does not stop create from taking the name.
    EXPECT_EQ(RemoteMessagePort::lookup("4712"), nullptr);
    EXPECT_NE(LocalMessagePort::create("4712", nullptr), nullptr);
}

TEST_F(MessagePortTest, RequestsReachTheHandlerInOrderAndRepliesComeBack) {
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    // Declared after the port and so destroyed before it, which keeps the loop from outliving what
    // it serves.
    MainLoopThread loop;

    auto remote = RemoteMessagePort::lookup("4711");
    ASSERT_NE(remote, nullptr);
    DataRef reply;
    // The explicit length keeps the zero byte: 6 bytes go out, and with the 5 of "echo:" 11 come
    // back.
    ASSERT_EQ(remote->sendRequest(0, *Bytes(std::string("hello\0", 6)), 1s, 1s, &reply),
              MessagePortStatus::success);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->toString(), std::string("echo:hello\0", 11));

    // Without a place for a reply and with a wait of 0 s, success only says that the request was
    // sent.
    EXPECT_EQ(remote->sendRequest(7, *Bytes("no reply"), 1s, 0s, nullptr),
              MessagePortStatus::success);
    EXPECT_EQ(remote->sendRequest(8, *Data::create(std::string_view()), 1s, 1s, &reply),
              MessagePortStatus::success);
    EXPECT_EQ(reply->toString(), "echo:");

    // Requests are handled in order, so the reply to 8 means that 7 has been logged too, although
    // nothing waited for it.
    loop.Stop();
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {0, std::string("hello\0", 6)}, {7, "no reply"}, {8, ""}};
    EXPECT_EQ(received.Snapshot(), expected);
}

TEST_F(MessagePortTest, TheReplyWaitRunsNothingOfTheMainLoop) {
    // The port is served by this very thread's main loop, which the wait must
    // not run: neither the port's handler nor a due timer.
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    bool timerRan = false;
    // With a delay of 0 the timer is due at once and would run in the first round of the main
    // loop.
    g_timeout_add(
        0,
        [](gpointer ran) -> gboolean {
            *static_cast<bool*>(ran) = true;
            // Runs once only, so it does not touch the local variable again.
            return G_SOURCE_REMOVE;
        },
        &timerRan);

    auto remote = RemoteMessagePort::lookup("4711");
    ASSERT_NE(remote, nullptr);
    const auto start = Clock::now();
    DataRef reply;
    // The request fits into the socket's buffer and waits there unread, so sending succeeds and
    // only the 100 ms for the reply run out.
    EXPECT_EQ(remote->sendRequest(1, *Bytes("first"), 1s, 100ms, &reply),
              MessagePortStatus::receiveTimeout);
    EXPECT_GE(MillisecondsSince(start), 100);
    EXPECT_EQ(reply, nullptr);
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(received.Snapshot().empty());

    // Served later, the first request's reply arrives late; the next request
    // gets its own reply, not that one.
    DispatchPending();
    EXPECT_TRUE(timerRan);
    ASSERT_EQ(received.Snapshot().size(), 1u);
    // Started only now: an earlier loop thread would have answered the first request within its
    // wait.
    MainLoopThread loop;
    ASSERT_EQ(remote->sendRequest(2, *Bytes("second"), 1s, 1s, &reply), MessagePortStatus::success);
    EXPECT_EQ(reply->toString(), "echo:second");
}

TEST_F(MessagePortTest, AReplyLessSendReturnsAtOnceWhenTheOtherSideIsSlowOrGone) {
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    auto remote = RemoteMessagePort::lookup("4711");
    ASSERT_NE(remote, nullptr);
    {
        // The block ends the loop thread before the port is destroyed below.
        MainLoopThread loop;
        // The handler is busy for 400 ms with the first request.
        auto start = Clock::now();
        EXPECT_EQ(remote->sendRequest(9, *Bytes("400"), 10s, 0s, nullptr),
                  MessagePortStatus::success);
        // Waits in the buffer behind the first request, whose handler is still asleep.
        EXPECT_EQ(remote->sendRequest(0, *Bytes("jpOpenMainUI"), 10s, 0s, nullptr),
                  MessagePortStatus::success);
        EXPECT_LT(MillisecondsSince(start), 350); // not the handler's 400 ms
    }
    port.reset();

    const auto start = Clock::now();
    // A closed port is reported as invalid, not as a time-out, and the next send shows that the
    // remote stays that way.
    EXPECT_EQ(remote->sendRequest(0, *Bytes("jpOpenMainUI"), 10s, 0s, nullptr),
              MessagePortStatus::invalid);
    EXPECT_LT(MillisecondsSince(start), 2000); // not the 10 s send time-out
    EXPECT_EQ(remote->sendRequest(0, *Bytes("again"), 10s, 0s, nullptr),
              MessagePortStatus::invalid);
}

TEST_F(MessagePortTest, AReplyThatComesTooLateIsATimeOutAndIsDroppedLater) {
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    MainLoopThread loop;
    auto remote = RemoteMessagePort::lookup("4711");
    ASSERT_NE(remote, nullptr);

    DataRef reply;
    const auto start = Clock::now();
    // The handler sleeps 300 ms but the wait is 50 ms. The limit of 250 ms below lies between the
    // two, so it shows that the call did not sit out the handler.
    EXPECT_EQ(remote->sendRequest(9, *Bytes("300"), 1s, 50ms, &reply),
              MessagePortStatus::receiveTimeout);
    EXPECT_LT(MillisecondsSince(start), 250);
    // 2 s leave room for the rest of the handler's sleep. The late "echo:300" comes first and must
    // not be taken for this reply.
    ASSERT_EQ(remote->sendRequest(1, *Bytes("next"), 1s, 2s, &reply), MessagePortStatus::success);
    EXPECT_EQ(reply->toString(), "echo:next");
}

TEST_F(MessagePortTest, ASendTimesOutWhenTheOtherSideLeavesItsBufferUnread) {
    // Nobody runs the main loop: the port's buffer fills and stays full.
    auto port = LocalMessagePort::create("4711", nullptr);
    ASSERT_NE(port, nullptr);
    auto remote = RemoteMessagePort::lookup("4711");
    ASSERT_NE(remote, nullptr);
    // 64 rounds of 256 KiB make 16 MiB, far more than a socket buffer usually holds, so the loop
    // should end by a time-out and not by its count.
    const DataRef large = Data::create(std::string(256 * 1024, 'x'));
    MessagePortStatus status = MessagePortStatus::success;
    Clock::time_point start;
    for (int i = 0; i < 64 && status == MessagePortStatus::success; ++i) {
        // Set anew in each round, so that it measures only the send that timed out.
        start = Clock::now();
        status = remote->sendRequest(0, *large, 50ms, 0s, nullptr);
    }
    EXPECT_EQ(status, MessagePortStatus::sendTimeout);
    EXPECT_GE(MillisecondsSince(start), 50);
    // Once a send has timed out, the remote refuses even a one-byte request.
    EXPECT_EQ(remote->sendRequest(0, *Bytes("x"), 50ms, 0s, nullptr), MessagePortStatus::invalid);
    EXPECT_EQ(
        remote->sendRequest(0, *Data::create(std::string(RemoteMessagePort::kDataLimit + 1, 'x')),
                            50ms, 0s, nullptr),
        MessagePortStatus::invalid);
}

TEST_F(MessagePortTest, ThePortFolderIsPrivateToTheUser) {
    auto folder = messagePortFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, mRuntime.Path() + "/kzo-ports");
    struct stat info;
    // lstat looks at the entry itself, where stat would follow a link.
    ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with set-user-id,
    // set-group-id and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A folder others may enter, or a link, is refused: no port is made there.
    ASSERT_EQ(::chmod(folder->c_str(), 0755), 0);
    int error = 0;
    EXPECT_FALSE(messagePortFolder(&error));
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(LocalMessagePort::create("4711", nullptr), nullptr);

    // Makes room for a link of the same name.
    std::filesystem::remove_all(*folder);
    const std::string elsewhere = mRuntime.Path() + "/elsewhere";
    // The target has the right owner and mode, so being a link is the only thing left to refuse.
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder->c_str()), 0);
    EXPECT_FALSE(messagePortFolder(&error));
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(LocalMessagePort::create("4711", nullptr), nullptr);
}

TEST_F(MessagePortTest, WithoutARuntimeFolderPortsLiveInAPrivateTemporaryFolder) {
    RuntimeFolder temporary; // only for a folder of the test's own
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer, which later serves only to tell whether
    // the variable was set.
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", temporary.Path().c_str(), 1);
    // The user id in the name keeps the folders of several users apart in a shared temporary
    // folder.
    const std::string expected = temporary.Path() + "/kzo-ports-" + std::to_string(::geteuid());
    // A relative runtime folder is treated like a missing one. The cast gives both list elements
    // the same type.
    for (const char* runtime : {static_cast<const char*>(nullptr), "relative/runtime"}) {
        if (runtime != nullptr)
            ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        auto folder = messagePortFolder();
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, expected);
        // The port ends with each round, so the second round can take the same name.
        auto port = LocalMessagePort::create("4711", nullptr);
        EXPECT_NE(port, nullptr);
        EXPECT_NE(RemoteMessagePort::lookup("4711"), nullptr);
    }
    if (oldTmp != nullptr)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

namespace {

constexpr uid_t kOtherUser = 65534;

// Runs body in a child process as kOtherUser while this process serves its
// ports; answers the child's exit code, or -1 when it did not end on its own
// within the time-out (it is killed then). body should not allocate.
int RunAsOtherUser(const std::function<int()>& body) {
    // Only the calling thread exists in the child, and a lock another thread held at this moment
    // stays locked there; an allocation could wait for it forever.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // do so. _exit leaves without running the test program's exit handlers.
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(90);
        ::_exit(body());
    }
    // The port is served by this thread, so its main loop has to be pumped while the child runs;
    // WNOHANG keeps the check from blocking that.
    for (int i = 0; i < 400; ++i) {
        DispatchPending();
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(5ms);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

} // namespace

TEST_F(MessagePortTest, APortAnswersNoOtherUsersProcess) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    Received received;
    auto port = LocalMessagePort::create("4711", Echo(received));
    ASSERT_NE(port, nullptr);
    // Opened up on purpose, so that the other user reaches the socket and the
    // check of the peer's user is what refuses it.
    const std::string folder = *messagePortFolder();
    // The other user needs search permission on the folders of the path and write permission on
    // the socket file to connect.
    ASSERT_EQ(::chmod(mRuntime.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((folder + "/4711").c_str(), 0777), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder + "/4711").c_str());
    // A well-formed request asking for a reply.
    const uint32_t header[6] = {0x4B5A4D50, 1, 1, 0, 1, 4};
    // Copies the header's 24 bytes in this machine's byte order. The request is complete before
    // the fork, so the child need not allocate.
    std::string request(reinterpret_cast<const char*>(header), sizeof header);
    request += "ping";

    const int code = RunAsOtherUser([&] {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return 2; // could not even reach the socket: the test shows nothing
        // MSG_NOSIGNAL turns a broken connection into an error; otherwise SIGPIPE could end the
        // child before it reports.
        if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) < 0)
            return 0; // dropped before it was read: refused
        timeval wait{2, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char reply[64];
        const ssize_t got = ::recv(socket, reply, sizeof reply, 0);
        // A closed or reset connection counts as refused; received data, or a wait that runs out,
        // gives 1.
        return got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(code, 0) << "2: the socket could not be reached, 1: it answered";
    EXPECT_TRUE(received.Snapshot().empty());
}

TEST_F(MessagePortTest, ALookupRefusesAPortOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    const std::string folder = *messagePortFolder();
    ASSERT_EQ(::chmod(mRuntime.Path().c_str(), 0755), 0);
    // The child needs write permission here to create its socket file.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // The child reports through ready that it listens, and stays alive until release is written.
    // Without this order the lookup could run before the socket exists or after it is gone.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder + "/4711").c_str());

    // The other user's process listens under the name and waits to be released.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(90);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // 1 tells the parent that the socket listens, 0 that it could not be set up.
        char byte = 1;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket, 4) != 0)
            byte = 0;
        [[maybe_unused]] ssize_t w = ::write(ready[1], &byte, 1);
        // Blocks here, so the socket goes on listening during the parent's lookup.
        [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1) << "the other user could not listen in the folder";
    // An open folder would be refused for its mode, and the lookup would then fail for the wrong
    // reason.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0); // private again: only the peer check is left
    EXPECT_EQ(RemoteMessagePort::lookup("4711"), nullptr);

    // Any byte will do: it ends the child's read, and waitpid then collects the child.
    [[maybe_unused]] ssize_t w = ::write(release[1], &byte, 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}
