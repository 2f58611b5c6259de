/*
 * Answers two questions about the network: what state the system reports, and whether a host name
 * resolves. Each first consults a replaceable function and falls back to Qt when that function is
 * empty. The fallbacks need an application object and give no answer, or false, without one. A
 * real lookup runs on the network thread while the caller blocks for it. Splitting "host:port"
 * text stands apart and touches no shared state.
 */
#include "platform/network/Reachability.h"

#include "platform/network/NetworkThread.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInformation>

#include <chrono>
#include <future>
#include <memory>

namespace platform {

namespace {

constexpr std::chrono::seconds kHostLookupLimit{10};

// A function-local static is built at its first use, so a source can be set even while other
// statics are still being initialised.
std::function<Reachability()>& ReachabilitySource() {
    static std::function<Reachability()> source;
    return source;
}

std::function<bool(const std::string&)>& HostLookup() {
    static std::function<bool(const std::string&)> lookup;
    return lookup;
}

Reachability AnswerOfNetworkInformation() {
    if (QCoreApplication::instance() == nullptr)
        return Reachability::kNoAnswer;
    if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend())
        return Reachability::kNoAnswer;
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (information == nullptr)
        return Reachability::kNoAnswer;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return Reachability::kOnline;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return Reachability::kDisconnected;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return Reachability::kNoAnswer;
}

bool LookUpOnNetworkThread(const QString& name) {
    if (QCoreApplication::instance() == nullptr)
        return false;
    // Shared with the callbacks because the wait below can time out and return while the lookup is
    // still running; a late answer then still has a promise to set.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> resolved = promise->get_future();
    QObject* context = NetworkThreadContext();
    // Queued, so the lookup starts from the context's own event loop. Calling this from the
    // network thread would block that loop and wait out the whole limit.
    QMetaObject::invokeMethod(context, [context, name, promise] {
        QHostInfo::lookupHost(name, context, [promise](const QHostInfo& info) {
            promise->set_value(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
        });
    }, Qt::QueuedConnection);
    if (resolved.wait_for(kHostLookupLimit) != std::future_status::ready)
        return false;
    // If the callbacks are destroyed before an answer is set, the last promise goes with them and
    // get() throws broken_promise.
    try {
        return resolved.get();
    } catch (const std::future_error&) {
        return false;  // the thread stopped with the application
    }
}

}  // namespace

Reachability SystemReachability() {
    if (ReachabilitySource())
        return ReachabilitySource()();
    return AnswerOfNetworkInformation();
}

void SetReachabilitySource(std::function<Reachability()> source) {
    ReachabilitySource() = std::move(source);
}

bool HostResolves(const std::string& host) {
    if (host.empty())
        return false;
    const QString name = QString::fromStdString(host);
    // Literals are settled before the replacement is consulted, so a replaced lookup sees neither
    // these nor an empty name.
    if (!QHostAddress(name).isNull())
        return true;
    if (HostLookup())
        return HostLookup()(host);
    return LookUpOnNetworkThread(name);
}

void SetHostLookup(std::function<bool(const std::string&)> lookup) {
    HostLookup() = std::move(lookup);
}

// The outputs are written only on success. "[::1]:80" gives "::1" and 80, "example:80" gives
// "example" and 80.
bool SplitHostAndPort(const std::string& text, std::string& host, int& port) {
    std::string name = text;
    std::string portText;
    if (!name.empty() && name.front() == '[') {
        const std::size_t close = name.find(']');
        if (close == std::string::npos)
            return false;
        const std::string rest = name.substr(close + 1);
        name = name.substr(1, close - 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            portText = rest.substr(1);
            if (portText.empty())
                return false;
        }
    } else if (const std::size_t colon = name.find(':');
               colon != std::string::npos && name.find(':', colon + 1) == std::string::npos) {
        portText = name.substr(colon + 1);
        name.resize(colon);
        if (portText.empty())
            return false;
    }
    int value = -1;
    if (!portText.empty()) {
        // Five digits at most keep stoi within int: 99999 converts, then fails the range check.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(portText);
        if (value < 1 || value > 65535)
            return false;
    }
    if (name.empty())
        return false;
    host = name;
    port = value;
    return true;
}

}  // namespace platform
