// Service discovery over the Avahi daemon. Avahi's client runs on its own poll thread; what it
// answers is queued back to the application's thread, where every handler runs.

#include "platform/network/ServiceDiscovery.h"

#include <QObject>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>

#include <map>
#include <utility>

namespace platform {

namespace {

constexpr const char* kAvahiErrorDomain = "AvahiErrorDomain";

PlistValue AvahiError(int code) {
    return MakeNetworkError(kAvahiErrorDomain, code, avahi_strerror(code));
}

// Avahi spells types without the trailing dot.
std::string AvahiType(const std::string& type) {
    // "_http._tcp." becomes "_http._tcp", while a type without the dot passes as it is. The empty
    // test comes first because back() on an empty string is undefined.
    if (!type.empty() && type.back() == '.')
        return type.substr(0, type.size() - 1);
    return type;
}

// A null domain makes Avahi use its default one. Otherwise the pointer leads into the argument, so
// it holds only while that string lives unchanged.
const char* DomainOrDefault(const std::string& domain) {
    return domain.empty() ? nullptr : domain.c_str();
}

// Keeps a Request per call in mRequests, under its ticket. The application's thread makes and
// erases requests; Avahi's callbacks on the poll thread only read the one they were given and post
// a result. The post arrives as FinishPublish, FinishResolve or FailAll, which look requests up by
// ticket, so an answer to a request forgotten meanwhile is dropped. The client, its groups and its
// resolvers are touched under the poll lock, or while the thread does not run.
class AvahiServiceDiscovery final : public ServiceDiscovery {
public:
    AvahiServiceDiscovery() : mContext(std::make_unique<QObject>()) {}

    ~AvahiServiceDiscovery() override {
        // The poll thread ends first: no callback runs or posts once the objects go.
        if (mPoll != nullptr)
            avahi_threaded_poll_stop(mPoll);
        // The client was made on the poll's API, so it has to go before the poll is freed below.
        // With the thread stopped, no lock is needed.
        if (mClient != nullptr)
            avahi_client_free(mClient);  // with the groups and resolvers it made
        for (auto& entry : mRequests) {
            entry.second->group = nullptr;
            entry.second->resolver = nullptr;
        }
        // Requests still open end without an answer: their handlers are destroyed uncalled, and
        // results still queued go with mContext, whose destruction removes its pending events.
        mRequests.clear();
        if (mPoll != nullptr)
            avahi_threaded_poll_free(mPoll);
    }

    // Returns the ticket at once and answers later from the event loop, even when the failure is
    // known here, so the caller has its ticket before the handler runs. After success the request
    // stays in mRequests, since freeing its entry group would withdraw the service; Unpublish ends
    // it.
    Ticket Publish(const NetService& service, PublishHandler handler) override {
        Request& request = NewRequest(service);
        request.publish = std::move(handler);
        int error = AVAHI_OK;
        if (!EnsureClient(error)) {
            PostPublished(request.ticket, false, {}, error);
            return request.ticket;
        }
        avahi_threaded_poll_lock(mPoll);
        // The returned string belongs to the client, so it is copied into name under the lock. It
        // stands in only for an empty service name.
        const char* hostName = avahi_client_get_host_name(mClient);
        const std::string name = service.name.empty() && hostName != nullptr ? hostName : service.name;
        // Stored before the group exists, because OnGroupState reads it on the poll thread to
        // report the published name.
        request.service.name = name;
        request.group = avahi_entry_group_new(mClient, &AvahiServiceDiscovery::OnGroupState, &request);
        if (request.group == nullptr) {
            error = avahi_client_errno(mClient);
        } else {
            // Adding only fills the group, and the commit starts its registration. AVAHI_OK from
            // both means the attempt is under way; whether the name was won comes through
            // OnGroupState.
            error = avahi_entry_group_add_service(request.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                                  name.c_str(), AvahiType(service.type).c_str(),
                                                  DomainOrDefault(service.domain), nullptr, service.port, nullptr);
            if (error == AVAHI_OK)
                error = avahi_entry_group_commit(request.group);
        }
        avahi_threaded_poll_unlock(mPoll);
        // A group that was made stays with the request until the queued FinishPublish calls
        // Forget, which frees it.
        if (error != AVAHI_OK)
            PostPublished(request.ticket, false, {}, error);
        return request.ticket;
    }

    void Unpublish(Ticket ticket) override { Forget(ticket); }

    // Avahi's answer and the time-out race here: whichever reaches FinishResolve first forgets the
    // request, and the other then finds no ticket. The lookup asks for IPv4 alone, so a resolved
    // host is an IPv4 address in text form.
    Ticket Resolve(const NetService& service, std::chrono::milliseconds timeout, ResolveHandler handler) override {
        Request& request = NewRequest(service);
        request.resolve = std::move(handler);
        int error = AVAHI_OK;
        if (!EnsureClient(error)) {
            PostResolved(request.ticket, false, {}, 0, error);
            return request.ticket;
        }
        request.timer = std::make_unique<QTimer>();
        request.timer->setSingleShot(true);
        const Ticket ticket = request.ticket;
        // Carries the ticket instead of the Request, which may be gone by then. With mContext as
        // the receiver, the connection ends when the discovery does.
        QObject::connect(request.timer.get(), &QTimer::timeout, mContext.get(),
                         [this, ticket] { FinishResolve(ticket, false, {}, 0, AVAHI_ERR_TIMEOUT); });
        request.timer->start(timeout);
        // OnResolved needs this lock, so it cannot run before the resolver is stored in the
        // request.
        avahi_threaded_poll_lock(mPoll);
        request.resolver = avahi_service_resolver_new(
            mClient, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, service.name.c_str(), AvahiType(service.type).c_str(),
            DomainOrDefault(service.domain), AVAHI_PROTO_INET, AvahiLookupFlags(0), &AvahiServiceDiscovery::OnResolved,
            &request);
        if (request.resolver == nullptr)
            error = avahi_client_errno(mClient);
        avahi_threaded_poll_unlock(mPoll);
        if (error != AVAHI_OK)
            PostResolved(ticket, false, {}, 0, error);
        return ticket;
    }

    void StopResolve(Ticket ticket) override { Forget(ticket); }

private:
    // Avahi holds this object's address as its callback data, so the request is neither copied nor
    // moved and must outlive its group and resolver.
    struct Request {
        AvahiServiceDiscovery* owner = nullptr;
        Ticket ticket = 0;
        NetService service;
        PublishHandler publish;
        ResolveHandler resolve;
        AvahiEntryGroup* group = nullptr;
        AvahiServiceResolver* resolver = nullptr;
        std::unique_ptr<QTimer> timer;

        Request() = default;
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;
        // The time-out's own signal may be what ends the request.
        ~Request() {
            // Deleting a QTimer inside its own timeout signal would destroy the sender while it is
            // still emitting; deleteLater leaves that to the event loop.
            if (timer != nullptr)
                timer.release()->deleteLater();
        }
    };

    Request& NewRequest(const NetService& service) {
        auto request = std::make_unique<Request>();
        request->owner = this;
        // Counts up before use, so the first ticket is 1 and 0 stays free to mean no request, as
        // CocoaBonjourConnection uses it.
        request->ticket = ++mLastTicket;
        request->service = service;
        Request& kept = *request;
        mRequests.emplace(kept.ticket, std::move(request));
        return kept;
    }

    // Connects to the daemon when not connected yet; false with Avahi's error when it cannot.
    bool EnsureClient(int& error) {
        if (mClient != nullptr)
            return true;
        if (mPoll == nullptr)
            mPoll = avahi_threaded_poll_new();
        if (mPoll == nullptr) {
            error = AVAHI_ERR_NO_MEMORY;
            return false;
        }
        // Made before its thread first runs; once it runs, under its lock.
        if (mPollRunning)
            avahi_threaded_poll_lock(mPoll);
        // With no flags set, Avahi returns null and fills error when the daemon is not running.
        // mClient then stays null, so the next request tries again on the same poll.
        mClient = avahi_client_new(avahi_threaded_poll_get(mPoll), AvahiClientFlags(0), &AvahiServiceDiscovery::OnClientState,
                                   this, &error);
        if (mPollRunning)
            avahi_threaded_poll_unlock(mPoll);
        if (mClient == nullptr)
            return false;
        if (!mPollRunning && avahi_threaded_poll_start(mPoll) < 0) {
            avahi_client_free(mClient);
            mClient = nullptr;
            error = AVAHI_ERR_FAILURE;
            return false;
        }
        mPollRunning = true;
        return true;
    }

    // Releases what Avahi holds for the request; its queued answers find nothing afterwards.
    void Forget(Ticket ticket) {
        auto found = mRequests.find(ticket);
        if (found == mRequests.end())
            return;
        Request& request = *found->second;
        // Freeing under the lock means no callback is using the request at that moment and none
        // follows for it. Only then may the erase below destroy what the callbacks point to.
        if (request.group != nullptr || request.resolver != nullptr) {
            avahi_threaded_poll_lock(mPoll);
            if (request.group != nullptr)
                avahi_entry_group_free(request.group);
            if (request.resolver != nullptr)
                avahi_service_resolver_free(request.resolver);
            avahi_threaded_poll_unlock(mPoll);
        }
        mRequests.erase(found);
    }

    // Queued even when called from the application's thread, so that a handler does not run inside
    // Publish. The values are captured by copy, as the caller has moved on when the post is
    // delivered.
    void PostPublished(Ticket ticket, bool published, std::string name, int error) {
        QMetaObject::invokeMethod(
            mContext.get(), [this, ticket, published, name, error] { FinishPublish(ticket, published, name, error); },
            Qt::QueuedConnection);
    }

    void PostResolved(Ticket ticket, bool resolved, std::string host, std::uint16_t port, int error) {
        QMetaObject::invokeMethod(
            mContext.get(),
            [this, ticket, resolved, host, port, error] { FinishResolve(ticket, resolved, host, port, error); },
            Qt::QueuedConnection);
    }

    void FinishPublish(Ticket ticket, bool published, const std::string& name, int error) {
        auto found = mRequests.find(ticket);
        if (found == mRequests.end() || !found->second->publish)
            return;
        // Taken out first, so the handler runs at most once and outlives the request when Forget
        // destroys it. A published request stays behind with an empty handler, which is how
        // FailAll tells it from one still waiting.
        PublishHandler handler = std::move(found->second->publish);
        found->second->publish = nullptr;
        if (!published)
            Forget(ticket);
        handler(published, name, published ? PlistValue() : AvahiError(error));
    }

    void FinishResolve(Ticket ticket, bool resolved, const std::string& host, std::uint16_t port, int error) {
        auto found = mRequests.find(ticket);
        if (found == mRequests.end())
            return;
        // Handler and service are taken out before Forget destroys the request. The handler runs
        // last, with its ticket already gone, so it may start another resolve.
        ResolveHandler handler = std::move(found->second->resolve);
        NetService service = found->second->service;
        service.host = host;
        service.port = port;
        Forget(ticket);
        if (handler)
            handler(resolved, service, resolved ? PlistValue() : AvahiError(error));
    }

    // Avahi's callbacks, on the poll thread with its lock held.
    static void OnClientState(AvahiClient* client, AvahiClientState state, void* userdata) {
        auto* self = static_cast<AvahiServiceDiscovery*>(userdata);
        if (state != AVAHI_CLIENT_FAILURE || !self->mPollRunning)
            return;
        // Read from the client passed in, since Avahi can call back from within avahi_client_new,
        // before mClient is assigned.
        const int error = avahi_client_errno(client);
        QMetaObject::invokeMethod(self->mContext.get(), [self, error] { self->FailAll(error); }, Qt::QueuedConnection);
    }

    static void OnGroupState(AvahiEntryGroup*, AvahiEntryGroupState state, void* userdata) {
        // The other group states, such as registering, are steps on the way and post nothing.
        auto* request = static_cast<Request*>(userdata);
        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED)
            request->owner->PostPublished(request->ticket, true, request->service.name, AVAHI_OK);
        else if (state == AVAHI_ENTRY_GROUP_COLLISION)
            request->owner->PostPublished(request->ticket, false, {}, AVAHI_ERR_COLLISION);
        else if (state == AVAHI_ENTRY_GROUP_FAILURE)
            request->owner->PostPublished(request->ticket, false, {}, AVAHI_ERR_FAILURE);
    }

    static void OnResolved(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char*,
                           const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
                           AvahiStringList*, AvahiLookupResultFlags, void* userdata) {
        auto* request = static_cast<Request*>(userdata);
        if (event == AVAHI_RESOLVER_FOUND && address != nullptr) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(text, sizeof text, address);
            request->owner->PostResolved(request->ticket, true, text, port, AVAHI_OK);
        } else {
            request->owner->PostResolved(request->ticket, false, {}, 0, AVAHI_ERR_FAILURE);
        }
    }

    // The daemon went away: every request fails, and the next one connects anew.
    void FailAll(int error) {
        // The tickets are copied because finishing a request erases it from the map, and a handler
        // may remove others. Each is therefore looked up again before use.
        std::vector<Ticket> tickets;
        for (const auto& entry : mRequests)
            tickets.push_back(entry.first);
        for (Ticket ticket : tickets) {
            auto found = mRequests.find(ticket);
            if (found == mRequests.end())
                continue;
            if (found->second->resolve)
                FinishResolve(ticket, false, {}, 0, error);
            else if (found->second->publish)
                FinishPublish(ticket, false, {}, error);
            else
                Forget(ticket);
        }
        // Freed after the listed requests are forgotten: avahi_client_free also frees the client's
        // groups and resolvers, and Forget would free them a second time.
        if (mClient != nullptr) {
            avahi_threaded_poll_lock(mPoll);
            avahi_client_free(mClient);
            avahi_threaded_poll_unlock(mPoll);
            mClient = nullptr;
        }
    }

    std::unique_ptr<QObject> mContext;
    AvahiThreadedPoll* mPoll = nullptr;
    AvahiClient* mClient = nullptr;
    // Set once the poll thread has started and kept from then on. It tells EnsureClient whether
    // making a client needs the lock.
    bool mPollRunning = false;
    Ticket mLastTicket = 0;
    std::map<Ticket, std::unique_ptr<Request>> mRequests;
};

}  // namespace

std::unique_ptr<ServiceDiscovery> MakeAvahiServiceDiscovery() {
    return std::make_unique<AvahiServiceDiscovery>();
}

}  // namespace platform
