/*
 * Opens an Avahi client on a GLib main context, shares one such client among its users, and tells
 * registered listeners once when it fails. open builds the poll adapter first and the client on
 * top of it; the destructor undoes this in reverse. shared keeps only a weak reference, so the
 * connection lives as long as somebody uses it. Avahi's error numbers are translated to
 * DiscoveryStatus before they leave here.
 */
#include "platform/discovery/AvahiConnection.h"

#include <avahi-common/error.h>

#include <vector>

namespace platform {

DiscoveryStatus statusFromAvahiError(int error) {
    switch (error) {
    case AVAHI_OK:
        return DiscoveryStatus::Ok;
    case AVAHI_ERR_NO_DAEMON:
    // A D-Bus error counts as a missing daemon, since the client reaches the daemon over D-Bus.
    case AVAHI_ERR_DBUS_ERROR:
        return DiscoveryStatus::DaemonNotRunning;
    case AVAHI_ERR_DISCONNECTED:
        return DiscoveryStatus::Disconnected;
    case AVAHI_ERR_TIMEOUT:
        return DiscoveryStatus::TimedOut;
    case AVAHI_ERR_NOT_FOUND:
        return DiscoveryStatus::NotFound;
    case AVAHI_ERR_INVALID_HOST_NAME:
    case AVAHI_ERR_INVALID_DOMAIN_NAME:
    case AVAHI_ERR_INVALID_SERVICE_NAME:
    case AVAHI_ERR_INVALID_SERVICE_TYPE:
    case AVAHI_ERR_INVALID_SERVICE_SUBTYPE:
    case AVAHI_ERR_INVALID_ARGUMENT:
    case AVAHI_ERR_INVALID_INTERFACE:
    case AVAHI_ERR_INVALID_PROTOCOL:
    case AVAHI_ERR_INVALID_FLAGS:
        return DiscoveryStatus::BadParameter;
    default:
        return DiscoveryStatus::Failed;
    }
}

std::shared_ptr<AvahiConnection> AvahiConnection::open(GMainContext* context,
                                                       DiscoveryStatus& status) {
    // Owned from the start, so each early return below runs the destructor, which frees whatever
    // had been created by then.
    std::shared_ptr<AvahiConnection> connection(new AvahiConnection());
    connection->mPoll = avahi_glib_poll_new(context, G_PRIORITY_DEFAULT);
    if (connection->mPoll == nullptr) {
        status = DiscoveryStatus::Failed;
        return nullptr;
    }
    int error = AVAHI_OK;
    // Without AVAHI_CLIENT_NO_FAIL a missing daemon is an error now, not a wait.
    connection->mClient =
        avahi_client_new(avahi_glib_poll_get(connection->mPoll), AvahiClientFlags(0),
                         &AvahiConnection::onClientState, connection.get(), &error);
    if (connection->mClient == nullptr) {
        status = statusFromAvahiError(error);
        // A null client must not be reported with Ok, whatever the error variable holds.
        if (status == DiscoveryStatus::Ok) {
            status = DiscoveryStatus::Failed;
        }
        return nullptr;
    }
    status = DiscoveryStatus::Ok;
    return connection;
}

std::shared_ptr<AvahiConnection> AvahiConnection::shared(DiscoveryStatus& status) {
    // Touched from the main thread only, like everything on the default context.
    static std::weak_ptr<AvahiConnection> current;
    // A failed connection may still be held by its earlier users. They keep theirs, while new
    // callers get a fresh one.
    if (auto connection = current.lock(); connection && !connection->failed()) {
        status = DiscoveryStatus::Ok;
        return connection;
    }
    auto connection = open(nullptr, status);
    // When open fails this stores an empty reference, so the next call tries again.
    current = connection;
    return connection;
}

AvahiConnection::~AvahiConnection() {
    // The client frees whatever browsers and resolvers are still attached.
    if (mClient != nullptr) {
        // The client goes before the poll, because its watches and timeouts are registered with
        // that poll.
        avahi_client_free(mClient);
    }
    if (mPoll != nullptr) {
        avahi_glib_poll_free(mPoll);
    }
}

DiscoveryStatus AvahiConnection::lastError() const {
    if (mClient == nullptr) {
        return DiscoveryStatus::Failed;
    }
    const DiscoveryStatus status = statusFromAvahiError(avahi_client_errno(mClient));
    // Callers ask after a call has failed, so Ok would be taken for success and is turned into
    // Failed.
    return status == DiscoveryStatus::Ok ? DiscoveryStatus::Failed : status;
}

int AvahiConnection::addFailureListener(FailureListener listener) {
    // Ids start at 1 and are not reused, which leaves 0 free for callers to mean that no listener
    // is registered.
    const int id = mNextListener++;
    mListeners.emplace(id, std::move(listener));
    return id;
}

void AvahiConnection::removeFailureListener(int id) {
    mListeners.erase(id);
}

void AvahiConnection::onClientState(AvahiClient* client, AvahiClientState state, void* userdata) {
    auto* self = static_cast<AvahiConnection*>(userdata);
    // mFailed is set once and not reset, so a repeated failure event does not reach the listeners
    // again.
    if (state != AVAHI_CLIENT_FAILURE || self->mFailed) {
        return;
    }
    self->mFailed = true;
    // During avahi_client_new the client is not stored yet; the failure is then
    // answered by avahi_client_new itself.
    if (self->mClient == nullptr) {
        return;
    }
    DiscoveryStatus status = statusFromAvahiError(avahi_client_errno(client));
    // The client did exist, so a daemon that cannot be reached now is one that was lost. A D-Bus
    // error, for example, maps to DaemonNotRunning and is reported as Disconnected.
    if (status == DiscoveryStatus::Ok || status == DiscoveryStatus::DaemonNotRunning) {
        status = DiscoveryStatus::Disconnected;
    }
    // A listener may remove itself (or another) while it is told.
    std::vector<FailureListener> listeners;
    // Because copies are called, a listener removed during the loop may still be told; it must
    // cope with its target being gone.
    for (const auto& [id, listener] : self->mListeners) {
        listeners.push_back(listener);
    }
    for (const FailureListener& listener : listeners) {
        listener(status);
    }
}

} // namespace platform
