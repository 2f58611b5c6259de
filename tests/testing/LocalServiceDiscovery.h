#pragma once
// An in-process service discovery for the tests: what is published here resolves to 127.0.0.1
// and its port; anything else fails. Answers come from the event loop, as the system's do.

#include "platform/network/ServiceDiscovery.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

namespace testing_network {

// Runs the event loop until the condition holds; false when it still does not after the limit.
inline bool RunEventsUntil(const std::function<bool()>& condition, int limitMilliseconds = 10000) {
    QDeadlineTimer deadline(limitMilliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

class LocalServiceDiscovery final : public platform::ServiceDiscovery {
public:
    LocalServiceDiscovery() { platform::SetServiceDiscovery(this); }
    ~LocalServiceDiscovery() override { platform::SetServiceDiscovery(nullptr); }
    LocalServiceDiscovery(const LocalServiceDiscovery&) = delete;
    LocalServiceDiscovery& operator=(const LocalServiceDiscovery&) = delete;

    Ticket Publish(const platform::NetService& service, PublishHandler handler) override {
        platform::NetService published = service;
        if (published.name.empty())
            published.name = "machine-de-test";
        const Ticket ticket = ++mLastTicket;
        mPublished[ticket] = published;
        Later(ticket, [handler, name = published.name] { handler(true, name, {}); });
        return ticket;
    }

    void Unpublish(Ticket ticket) override { mPublished.erase(ticket); }

    Ticket Resolve(const platform::NetService& service, std::chrono::milliseconds, ResolveHandler handler) override {
        const Ticket ticket = ++mLastTicket;
        mResolving[ticket] = true;
        const platform::NetService* found = Find(service);
        if (found == nullptr) {
            Later(ticket, [handler, service] {
                handler(false, service, platform::MakeNetworkError("LocalServiceDiscovery", -72007, "not published"));
            });
        } else {
            platform::NetService resolved = *found;
            resolved.host = "127.0.0.1";
            Later(ticket, [handler, resolved] { handler(true, resolved, {}); });
        }
        return ticket;
    }

    void StopResolve(Ticket ticket) override { mResolving.erase(ticket); }

    // The service published under that type, any name; null when none is.
    const platform::NetService* PublishedOfType(const std::string& type) const {
        for (const auto& entry : mPublished)
            if (entry.second.type == type)
                return &entry.second;
        return nullptr;
    }
    std::size_t PublishedCount() const { return mPublished.size(); }

private:
    const platform::NetService* Find(const platform::NetService& service) const {
        for (const auto& entry : mPublished)
            if (entry.second.type == service.type && entry.second.name == service.name)
                return &entry.second;
        return nullptr;
    }

    // Runs the answer from the event loop unless its request was withdrawn meanwhile.
    template <typename Answer>
    void Later(Ticket ticket, Answer answer) {
        QTimer::singleShot(0, &mContext, [this, ticket, answer] {
            if (mPublished.count(ticket) != 0 || mResolving.erase(ticket) != 0)
                answer();
        });
    }

    QObject mContext;
    Ticket mLastTicket = 0;
    std::map<Ticket, platform::NetService> mPublished;
    std::map<Ticket, bool> mResolving;
};

}  // namespace testing_network
