#pragma once
// Whether the network, or a host, can be reached, so that an online feature can say there is no
// connection instead of waiting for a time-out; and web addresses opened in the user's browser.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// True when the system answered: the status is then 3 reachable, 2 reachable once a connection
// is made, 1 not reachable. False when it gave no answer (status untouched). Never throws or logs.
bool GetInternetStatus(std::uint8_t* status);
bool IsInternetReachable();
// True when the system does not say it is disconnected and the name (Mac Roman) resolves; nothing
// is sent to the host.
bool IsHostReachable(ConstStringPtr host);

// Opens an http, https, mailto or callto address (Mac Roman) with the user's application for it;
// any other scheme, or an address without one, opens nothing. Answers 0 always.
std::int16_t OpenURLInBrowser(ConstStringPtr url);
