/*
 * Asks Avahi for a service's host, IPv4 address, port and TXT record, in a blocking and an
 * asynchronous form. Both check the name and type, create resolvers through newResolver and turn
 * the callback's arguments into an Answer with answerOf. The blocking form runs one resolver per
 * interface on a private main context, then merges the answers. The asynchronous form keeps a
 * single resolver in Impl and posts the first answer to the handler. In both, a failure listener
 * on the connection ends the resolve when the daemon is lost.
 */
#include "platform/discovery/ServiceResolver.h"

#include "platform/discovery/AvahiConnection.h"
#include "platform/discovery/MainContextCalls.h"

#include <avahi-client/lookup.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace platform {

namespace {

// Takes off a single dot: "_http._tcp." becomes "_http._tcp", "local." becomes "local", and "."
// becomes empty, which callers treat like a missing type or domain.
std::string withoutFinalDot(std::string_view name) {
    if (name.ends_with('.')) {
        name.remove_suffix(1);
    }
    return std::string(name);
}

// What one resolver answered.
struct Answer {
    // Starts as Ok, so answerOf sets it only on its failure paths.
    DiscoveryStatus status = DiscoveryStatus::Ok;
    ResolvedService service;
};

// The answer of an Avahi resolver's callback: the service with its one IPv4
// address, or the client's error.
Answer answerOf(AvahiServiceResolver* resolver, AvahiResolverEvent event, const char* name,
                const char* type, const char* domain, const char* hostName,
                const AvahiAddress* address, uint16_t port, AvahiStringList* txt) {
    Answer answer;
    if (event != AVAHI_RESOLVER_FOUND) {
        answer.status =
            statusFromAvahiError(avahi_client_errno(avahi_service_resolver_get_client(resolver)));
        // The client may hold no error although the event was a failure. Without this the caller
        // would read an empty service as a success.
        if (answer.status == DiscoveryStatus::Ok) {
            answer.status = DiscoveryStatus::Failed;
        }
        return answer;
    }
    // Only IPv4 fits into ResolvedService's addresses, so an answer without such an address counts
    // as no answer for this service.
    if (address == nullptr || address->proto != AVAHI_PROTO_INET) {
        answer.status = DiscoveryStatus::NotFound;
        return answer;
    }
    ResolvedService& service = answer.service;
    // Each string is checked because building a std::string from a null pointer is undefined.
    service.service = {name != nullptr ? name : "", type != nullptr ? type : "",
                       domain != nullptr ? domain : ""};
    service.hostName = hostName != nullptr ? hostName : "";
    Ipv4Address ipv4;
    static_assert(sizeof address->data.ipv4.address == 4);
    std::memcpy(ipv4.bytes.data(), &address->data.ipv4.address, ipv4.bytes.size());
    service.addresses.push_back(ipv4);
    service.port = port;
    for (AvahiStringList* item = txt; item != nullptr; item = avahi_string_list_get_next(item)) {
        // The length is passed explicitly because a TXT string may contain zero bytes.
        service.txt.emplace_back(reinterpret_cast<const char*>(avahi_string_list_get_text(item)),
                                 avahi_string_list_get_size(item));
    }
    // Avahi's client hands the record's strings over last first.
    std::reverse(service.txt.begin(), service.txt.end());
    return answer;
}

AvahiServiceResolver* newResolver(AvahiClient* client, int interfaceIndex,
                                  const ServiceIdentity& service,
                                  AvahiServiceResolverCallback callback, void* userdata) {
    const std::string type = withoutFinalDot(service.type);
    const std::string domain = withoutFinalDot(service.domain);
    // The first AVAHI_PROTO_INET selects the protocol the query goes over, the second the kind of
    // address wanted back. An empty domain is passed as null, which leaves the choice to Avahi.
    return avahi_service_resolver_new(client, interfaceIndex, AVAHI_PROTO_INET,
                                      service.name.c_str(), type.c_str(),
                                      domain.empty() ? nullptr : domain.c_str(), AVAHI_PROTO_INET,
                                      AvahiLookupFlags(0), callback, userdata);
}

// --- The blocking resolve ---

struct SyncResolve {
    // The userdata of one resolver. The owner pointer lets the static callback reach the shared
    // count, so neither the slot nor its SyncResolve may move while the resolver lives.
    struct Slot {
        SyncResolve* owner = nullptr;
        AvahiServiceResolver* resolver = nullptr;
        std::optional<Answer> answer;
    };
    std::vector<Slot> slots;
    // Resolvers created but not yet answered; the wait ends when it reaches zero.
    std::size_t pending = 0;
    bool timedOut = false;
    std::optional<DiscoveryStatus> connectionFailure;

    static void onResolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                           AvahiResolverEvent event, const char* name, const char* type,
                           const char* domain, const char* hostName, const AvahiAddress* address,
                           uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                           void* userdata) {
        auto* slot = static_cast<Slot*>(userdata);
        // A resolver keeps reporting changes; the first answer counts.
        if (slot->answer) {
            return;
        }
        slot->answer = answerOf(resolver, event, name, type, domain, hostName, address, port, txt);
        // Reached once per slot thanks to the check above. A second decrement for the same slot
        // would end the wait too early, or wrap the unsigned count.
        --slot->owner->pending;
    }
};

struct ContextDeleter {
    void operator()(GMainContext* context) const { g_main_context_unref(context); }
};

struct SourceDeleter {
    // Dropping the reference alone would leave the source attached to its context, so it is
    // destroyed first. Destroying a source that has already fired is harmless.
    void operator()(GSource* source) const {
        g_source_destroy(source);
        g_source_unref(source);
    }
};

} // namespace

DiscoveryStatus resolveService(const ServiceIdentity& service, std::chrono::milliseconds timeout,
                               ResolvedService& out, const std::vector<int>& interfaces) {
    if (service.name.empty() || withoutFinalDot(service.type).empty()) {
        return DiscoveryStatus::BadParameter;
    }
    // Declared first, so that it goes last: every source below lives in it.
    const std::unique_ptr<GMainContext, ContextDeleter> context(g_main_context_new());
    DiscoveryStatus status = DiscoveryStatus::Ok;
    std::shared_ptr<AvahiConnection> connection = AvahiConnection::open(context.get(), status);
    if (!connection) {
        return status;
    }

    SyncResolve state;
    // Without interfaces there is still one slot, asking on any interface, so the code below needs
    // no second path.
    const std::vector<int> where =
        interfaces.empty() ? std::vector<int>{AVAHI_IF_UNSPEC} : interfaces;
    // Reserved in full first: the resolvers keep pointers to their slots.
    state.slots.resize(where.size());
    for (std::size_t i = 0; i < where.size(); ++i) {
        SyncResolve::Slot& slot = state.slots[i];
        slot.owner = &state;
        slot.resolver =
            newResolver(connection->client(), where[i], service, &SyncResolve::onResolved, &slot);
        if (slot.resolver == nullptr) {
            // A resolver that could not be created gets its failure as its answer and is not
            // counted as pending. If none can be created, the loop below is skipped and the first
            // of these errors is returned.
            slot.answer = Answer{connection->lastError(), {}};
        } else {
            ++state.pending;
        }
    }
    const int listener = connection->addFailureListener(
        [&state](DiscoveryStatus failure) { state.connectionFailure = failure; });

    // A negative time-out is raised to zero before the cast, which would otherwise turn it into a
    // very long unsigned wait.
    const std::unique_ptr<GSource, SourceDeleter> timer(
        g_timeout_source_new(static_cast<guint>(std::max<std::int64_t>(timeout.count(), 0))));
    g_source_set_callback(
        timer.get(),
        [](gpointer data) -> gboolean {
            static_cast<SyncResolve*>(data)->timedOut = true;
            return G_SOURCE_REMOVE;
        },
        &state, nullptr);
    g_source_attach(timer.get(), context.get());

    // Only this private context is iterated: the caller's loop stays where it is.
    while (state.pending > 0 && !state.timedOut && !state.connectionFailure) {
        // Blocks until some source is ready. The timer guarantees that this happens, even if no
        // resolver ever answers.
        g_main_context_iteration(context.get(), TRUE);
    }

    connection->removeFailureListener(listener);
    // Slots whose creation failed hold no resolver. The others are freed while the connection is
    // still held, since they belong to its client.
    for (SyncResolve::Slot& slot : state.slots) {
        if (slot.resolver != nullptr) {
            avahi_service_resolver_free(slot.resolver);
        }
    }
    connection.reset();

    // The first answer gives host, port and TXT; every answer adds its address.
    std::optional<ResolvedService> resolved;
    std::optional<DiscoveryStatus> firstFailure;
    for (const SyncResolve::Slot& slot : state.slots) {
        if (!slot.answer) {
            continue;
        }
        if (slot.answer->status != DiscoveryStatus::Ok) {
            if (!firstFailure) {
                firstFailure = slot.answer->status;
            }
            continue;
        }
        if (!resolved) {
            resolved = slot.answer->service;
            continue;
        }
        for (const Ipv4Address& address : slot.answer->service.addresses) {
            if (std::find(resolved->addresses.begin(), resolved->addresses.end(), address) ==
                resolved->addresses.end()) {
                resolved->addresses.push_back(address);
            }
        }
    }
    // One good answer outweighs every failure: if interface 2 answered and 3 stayed silent until
    // the time-out, the result is Ok with the address from 2.
    if (resolved) {
        out = std::move(*resolved);
        return DiscoveryStatus::Ok;
    }
    // A lost connection is reported before a time-out, and both before a single resolver's error.
    // With NotFound on one interface and silence on the other, the caller gets TimedOut, because
    // the search was not completed.
    if (state.connectionFailure) {
        return *state.connectionFailure;
    }
    if (state.timedOut) {
        return DiscoveryStatus::TimedOut;
    }
    return firstFailure.value_or(DiscoveryStatus::Failed);
}

// --- The asynchronous resolve ---

class ServiceResolver::Impl : public std::enable_shared_from_this<Impl> {
public:
    Impl(std::shared_ptr<AvahiConnection> connection, Handler handler)
        : mConnection(std::move(connection)), mHandler(std::move(handler)), mCalls(nullptr) {}

    ~Impl() { stop(); }

    // Called once the object is owned by a shared_ptr, as weak_from_this gives an empty pointer
    // inside the constructor and every answer would then be lost.
    DiscoveryStatus begin(const ServiceIdentity& service) {
        mResolver =
            newResolver(mConnection->client(), AVAHI_IF_UNSPEC, service, &Impl::onResolved, this);
        if (mResolver == nullptr) {
            return mConnection->lastError();
        }
        // The listener holds only a weak reference, so being registered with the connection does
        // not keep a dropped resolve alive.
        mListener = mConnection->addFailureListener([weak = weak_from_this()](DiscoveryStatus s) {
            if (auto impl = weak.lock()) {
                impl->finish(Answer{s, {}});
            }
        });
        return DiscoveryStatus::Ok;
    }

    // Runs twice in the usual case, from ~ServiceResolver and again from ~Impl, so each handle is
    // reset once released. Zero in mListener means that no listener is registered.
    void stop() {
        mStopped = true;
        if (mResolver != nullptr) {
            avahi_service_resolver_free(mResolver);
            mResolver = nullptr;
        }
        if (mListener != 0) {
            mConnection->removeFailureListener(mListener);
            mListener = 0;
        }
    }

private:
    static void onResolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                           AvahiResolverEvent event, const char* name, const char* type,
                           const char* domain, const char* hostName, const AvahiAddress* address,
                           uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                           void* userdata) {
        static_cast<Impl*>(userdata)->finish(
            answerOf(resolver, event, name, type, domain, hostName, address, port, txt));
    }

    // Delivers the first answer only, from the loop.
    void finish(Answer answer) {
        // Both the resolver and the failure listener can arrive here, and a resolver may report
        // more than once. Whichever comes first wins.
        if (mAnswered) {
            return;
        }
        mAnswered = true;
        // The handler may destroy the ServiceResolver, which frees the Avahi resolver. Posting the
        // call keeps that from happening inside the resolver's own callback.
        mCalls.post([weak = weak_from_this(), answer = std::move(answer)] {
            // The locked pointer keeps Impl and mHandler alive until the handler returns, even if
            // it destroys the ServiceResolver. Checking mStopped drops an answer that was posted
            // before a cancel.
            if (auto impl = weak.lock(); impl && !impl->mStopped && impl->mHandler) {
                impl->mHandler(answer.status, answer.service);
            }
        });
    }

    std::shared_ptr<AvahiConnection> mConnection;
    Handler mHandler;
    AvahiServiceResolver* mResolver = nullptr;
    int mListener = 0;
    bool mStopped = false;
    bool mAnswered = false;
    MainContextCalls mCalls;
};

std::unique_ptr<ServiceResolver> ServiceResolver::start(const ServiceIdentity& service,
                                                        Handler handler, DiscoveryStatus& status) {
    if (service.name.empty() || withoutFinalDot(service.type).empty()) {
        status = DiscoveryStatus::BadParameter;
        return nullptr;
    }
    auto connection = AvahiConnection::shared(status);
    if (!connection) {
        return nullptr;
    }
    auto impl = std::make_shared<Impl>(std::move(connection), std::move(handler));
    // On failure impl is simply dropped: begin registers the listener only after the resolver
    // exists, so nothing is left registered.
    status = impl->begin(service);
    if (status != DiscoveryStatus::Ok) {
        return nullptr;
    }
    return std::unique_ptr<ServiceResolver>(new ServiceResolver(std::move(impl)));
}

ServiceResolver::ServiceResolver(std::shared_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Stops explicitly instead of relying on ~Impl, which is delayed while a posted call holds a
// locked reference.
ServiceResolver::~ServiceResolver() {
    mImpl->stop();
}

} // namespace platform
