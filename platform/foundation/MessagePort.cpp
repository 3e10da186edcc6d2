#include "platform/foundation/MessagePort.h"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Every request and reply starts with this header, in host byte order (both
// ends run on one machine).
constexpr std::uint32_t kFrameMagic = 0x4B5A4D50; // "KZMP"
constexpr std::uint32_t kFrameRequest = 1;
constexpr std::uint32_t kFrameReply = 2;
constexpr std::uint32_t kFlagReplyWanted = 1;

struct FrameHeader {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint32_t flags;
    std::int32_t messageId;
    std::uint32_t sequence;
    std::uint32_t length;
};

std::string frame(std::uint32_t kind, std::uint32_t flags, std::int32_t messageId,
                  std::uint32_t sequence, std::span<const std::uint8_t> data) {
    FrameHeader header{kFrameMagic, kind,     flags,
                       messageId,   sequence, static_cast<std::uint32_t>(data.size())};
    std::string bytes(sizeof header + data.size(), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!data.empty())
        std::memcpy(bytes.data() + sizeof header, data.data(), data.size());
    return bytes;
}

// The header at the start of bytes when a whole frame is there; the frame's
// length goes to *frameLength. nullopt when more bytes are needed; *bad is set
// for bytes that are no frame at all.
std::optional<FrameHeader> completeFrame(std::string_view bytes, std::size_t* frameLength,
                                         bool* bad) {
    *bad = false;
    if (bytes.size() < sizeof(FrameHeader))
        return std::nullopt;
    FrameHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.magic != kFrameMagic || header.length > RemoteMessagePort::kDataLimit) {
        *bad = true;
        return std::nullopt;
    }
    if (bytes.size() - sizeof header < header.length)
        return std::nullopt;
    *frameLength = sizeof header + header.length;
    return header;
}

bool validName(std::string_view name) {
    if (name.empty() || name.size() > LocalMessagePort::kNameLimit || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// A folder that only this user may use: a real folder (not a link), owned by
// the effective user, with no access for group or others.
bool privateFolder(const std::string& path, int* error) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        *error = EPERM;
        return false;
    }
    return true;
}

// The port folder's path: below the runtime folder when it is an absolute path
// to a folder of this user, else below the temporary folder.
std::string portFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        struct stat info;
        if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
            return std::string(runtime) + "/kzo-ports";
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    return base + "/kzo-ports-" + std::to_string(::geteuid());
}

std::optional<std::string> portFolder(bool create, int* error) {
    int ignored = 0;
    if (error == nullptr)
        error = &ignored;
    std::string path = portFolderPath();
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = errno;
        return std::nullopt;
    }
    if (!privateFolder(path, error))
        return std::nullopt;
    return path;
}

// The socket address of the port name, or nullopt when the folder cannot be
// used or the path does not fit.
std::optional<sockaddr_un> portAddress(std::string_view name, bool createFolder, int* error,
                                       std::string* path = nullptr) {
    auto folder = portFolder(createFolder, error);
    if (!folder)
        return std::nullopt;
    std::string full = *folder + "/" + std::string(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (full.size() >= sizeof address.sun_path) {
        *error = ENAMETOOLONG;
        return std::nullopt;
    }
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    if (path != nullptr)
        *path = std::move(full);
    return address;
}

bool sameUser(int socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

// A non-blocking connection to the port at address; -1 when nothing listens
// there. A port whose queue of new connections is full is tried again briefly.
int connectTo(const sockaddr_un& address) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0)
            return -1;
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return socket;
        const int failure = errno;
        ::close(socket);
        if (failure != EAGAIN)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Rounded up, so that a wait never ends before its deadline.
int remainingMilliseconds(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

// Waits for events on socket until deadline; false on time-out or error.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, remainingMilliseconds(deadline));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready == 0 && Clock::now() >= deadline)
            return false;
    }
}

// Writes all of bytes before deadline. A full socket buffer is waited on.
MessagePortStatus writeAll(int socket, std::string_view bytes, Clock::time_point deadline) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::send(socket, bytes.data() + written, bytes.size() - written,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put >= 0) {
            written += static_cast<std::size_t>(put);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return MessagePortStatus::invalid;
        if (!waitFor(socket, POLLOUT, deadline))
            return MessagePortStatus::sendTimeout;
    }
    return MessagePortStatus::success;
}

} // namespace

std::optional<std::string> messagePortFolder(int* error) {
    return portFolder(true, error);
}

// ---------------------------------------------------------------------------
// Local ports

namespace {

struct Connection {
    LocalMessagePort::State* owner = nullptr;
    int socket = -1;
    GSource* source = nullptr;
    std::string input;
};

} // namespace

struct LocalMessagePort::State {
    std::string name;
    std::string path;
    // The socket file this port made; the name is given up only while it is
    // still that file.
    dev_t device = 0;
    ino_t inode = 0;
    int listener = -1;
    GSource* listenSource = nullptr;
    Handler handler;
    std::list<Connection> connections;

    ~State() {
        while (!connections.empty())
            close(connections.begin());
        if (listenSource != nullptr) {
            g_source_destroy(listenSource);
            g_source_unref(listenSource);
        }
        if (listener >= 0)
            ::close(listener);
        struct stat info;
        if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && info.st_dev == device &&
            info.st_ino == inode)
            ::unlink(path.c_str());
    }

    void close(std::list<Connection>::iterator connection) {
        g_source_destroy(connection->source);
        g_source_unref(connection->source);
        ::close(connection->socket);
        connections.erase(connection);
    }

    std::list<Connection>::iterator find(const Connection* connection) {
        return std::find_if(connections.begin(), connections.end(),
                            [&](const Connection& c) { return &c == connection; });
    }

    static gboolean onListener(gint, GIOCondition, gpointer data) {
        static_cast<State*>(data)->acceptAll();
        return G_SOURCE_CONTINUE;
    }

    static gboolean onConnection(gint, GIOCondition condition, gpointer data) {
        auto* connection = static_cast<Connection*>(data);
        return connection->owner->serve(connection, condition);
    }

    void acceptAll() {
        for (;;) {
            const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (socket < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Another user's process may reach the socket only through a folder
            // someone opened up; it gets no answer.
            if (!sameUser(socket)) {
                ::close(socket);
                continue;
            }
            Connection& connection = connections.emplace_back();
            connection.owner = this;
            connection.socket = socket;
            connection.source = g_unix_fd_source_new(
                socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
            g_source_set_callback(connection.source, G_SOURCE_FUNC(onConnection), &connection,
                                  nullptr);
            g_source_attach(connection.source, nullptr);
        }
    }

    // Reads what the connection has; answers each whole request. Closes the
    // connection at its end, on an error and on bytes that are no request.
    gboolean serve(Connection* connection, GIOCondition condition) {
        bool open = true;
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::recv(connection->socket, buffer, sizeof buffer, 0);
            if (got > 0) {
                connection->input.append(buffer, static_cast<std::size_t>(got));
                if (connection->input.size() > RemoteMessagePort::kDataLimit + 4096)
                    break; // answered below, or closed as no request
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            open = got < 0 && errno == EAGAIN;
            break;
        }
        if ((condition & G_IO_ERR) != 0)
            open = false;
        if (!answerRequests(connection))
            open = false;
        if (!open) {
            close(find(connection));
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    bool answerRequests(Connection* connection) {
        for (;;) {
            std::size_t length = 0;
            bool bad = false;
            auto header = completeFrame(connection->input, &length, &bad);
            if (bad)
                return false;
            if (!header)
                return true;
            if (header->kind != kFrameRequest)
                return false;
            auto data = Data::create(
                std::string_view(connection->input).substr(sizeof(FrameHeader), header->length));
            connection->input.erase(0, length);
            DataRef reply = handler ? handler(header->messageId, *data) : nullptr;
            if ((header->flags & kFlagReplyWanted) != 0) {
                std::span<const std::uint8_t> bytes;
                if (reply)
                    bytes = reply->bytes();
                if (bytes.size() > RemoteMessagePort::kDataLimit)
                    return false;
                // The sender waits for this reply, so its socket buffer has room.
                const auto deadline = Clock::now() + std::chrono::seconds(1);
                if (writeAll(connection->socket,
                             frame(kFrameReply, 0, header->messageId, header->sequence, bytes),
                             deadline) != MessagePortStatus::success)
                    return false;
            }
        }
    }
};

LocalMessagePort::LocalMessagePort(std::unique_ptr<State> state) : mState(std::move(state)) {}

LocalMessagePort::~LocalMessagePort() = default;

const std::string& LocalMessagePort::name() const {
    return mState->name;
}

std::unique_ptr<LocalMessagePort> LocalMessagePort::create(std::string_view name, Handler handler,
                                                           int* error) {
    int ignored = 0;
    if (error == nullptr)
        error = &ignored;
    if (!validName(name)) {
        *error = EINVAL;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    auto address = portAddress(name, true, error, &state->path);
    if (!address) {
        state->path.clear();
        return nullptr;
    }
    const std::string path = state->path;
    state->path.clear(); // nothing to give up until the name is ours
    state->name = std::string(name);
    state->handler = std::move(handler);
    state->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (state->listener < 0) {
        *error = errno;
        return nullptr;
    }
    auto bindName = [&] {
        return ::bind(state->listener, reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0;
    };
    if (!bindName()) {
        if (errno != EADDRINUSE) {
            *error = errno;
            return nullptr;
        }
        // A live port answers a connection; a socket file that nobody listens
        // on any more was left by a process that ended, and is replaced.
        struct stat info;
        if (const int live = connectTo(*address); live >= 0) {
            ::close(live);
            *error = EADDRINUSE;
            return nullptr;
        }
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            ::unlink(path.c_str()) != 0 || !bindName()) {
            *error = EADDRINUSE;
            return nullptr;
        }
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || ::listen(state->listener, 16) != 0) {
        *error = errno;
        ::unlink(path.c_str());
        return nullptr;
    }
    state->path = path;
    state->device = info.st_dev;
    state->inode = info.st_ino;
    state->listenSource = g_unix_fd_source_new(state->listener, G_IO_IN);
    g_source_set_callback(state->listenSource, G_SOURCE_FUNC(State::onListener), state.get(),
                          nullptr);
    g_source_attach(state->listenSource, nullptr);
    return std::unique_ptr<LocalMessagePort>(new LocalMessagePort(std::move(state)));
}

// ---------------------------------------------------------------------------
// Remote ports

RemoteMessagePort::RemoteMessagePort(int socket) : mSocket(socket) {}

RemoteMessagePort::~RemoteMessagePort() {
    Disconnect();
}

std::unique_ptr<RemoteMessagePort> RemoteMessagePort::lookup(std::string_view name) {
    if (!validName(name))
        return nullptr;
    int error = 0;
    auto address = portAddress(name, false, &error);
    if (!address)
        return nullptr;
    const int socket = connectTo(*address);
    if (socket < 0)
        return nullptr;
    // The listener's credentials are those of the process that made the port.
    if (!sameUser(socket)) {
        ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<RemoteMessagePort>(new RemoteMessagePort(socket));
}

void RemoteMessagePort::Disconnect() {
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mInput.clear();
}

MessagePortStatus RemoteMessagePort::sendRequest(std::int32_t messageId, const Data& data,
                                                 std::chrono::milliseconds sendTimeout,
                                                 std::chrono::milliseconds receiveTimeout,
                                                 DataRef* reply) {
    if (reply != nullptr)
        *reply = nullptr;
    if (mSocket < 0 || data.size() > kDataLimit)
        return MessagePortStatus::invalid;
    const std::uint32_t sequence = ++mSequence;
    const std::string request = frame(kFrameRequest, reply != nullptr ? kFlagReplyWanted : 0,
                                      messageId, sequence, data.bytes());
    const MessagePortStatus sent = writeAll(mSocket, request, Clock::now() + sendTimeout);
    if (sent != MessagePortStatus::success) {
        // Part of the request may be in the stream: nothing can follow it.
        Disconnect();
        return sent;
    }
    if (reply == nullptr)
        return MessagePortStatus::success;

    const auto deadline = Clock::now() + receiveTimeout;
    char buffer[16384];
    for (;;) {
        std::size_t length = 0;
        bool bad = false;
        while (auto header = completeFrame(mInput, &length, &bad)) {
            if (header->kind == kFrameReply && header->sequence == sequence) {
                *reply = Data::create(
                    std::string_view(mInput).substr(sizeof(FrameHeader), header->length));
                mInput.erase(0, length);
                return MessagePortStatus::success;
            }
            mInput.erase(0, length); // the late reply to an earlier request
        }
        if (bad) {
            Disconnect();
            return MessagePortStatus::invalid;
        }
        if (!waitFor(mSocket, POLLIN, deadline))
            return MessagePortStatus::receiveTimeout;
        const ssize_t got = ::recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            mInput.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            Disconnect();
            return MessagePortStatus::invalid;
        }
    }
}

} // namespace platform
