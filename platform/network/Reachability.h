#pragma once
// What the system knows of the network, and whether a host name resolves. Nothing is sent to
// find out: the system's own answer stands for the network. Both sources can be replaced (tests).

#include <functional>
#include <string>

namespace platform {

enum class Reachability {
    kNoAnswer,            // no backend, or the system does not know
    kOnline,
    kConnectionRequired,  // reachable once a connection is made (no Linux source gives it)
    kDisconnected,        // disconnected, or only the local network or site
};

// The system's answer (Qt's network information, its default backend).
Reachability SystemReachability();
// Replaces the system as what SystemReachability answers; null restores it.
void SetReachabilitySource(std::function<Reachability()> source);

// Whether the name resolves to an address, the lookup bounded at 10 s on the network thread; an
// address literal resolves without a lookup.
bool HostResolves(const std::string& host);
// Replaces the lookup (tests); null restores it.
void SetHostLookup(std::function<bool(const std::string& host)> lookup);

// "name", "name:port", "[v6]:port" or a bare address: the host and the port (-1 when none).
// False when the port is not a number from 1 to 65535 or the host is empty.
bool SplitHostAndPort(const std::string& text, std::string& host, int& port);

}  // namespace platform
