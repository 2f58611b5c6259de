#pragma once
// The socket behind a stream pair, for the network sources only.

#include "platform/network/CocoaTCPServer.h"

#include <QTcpSocket>

namespace platform {

struct SocketStreamPair::Impl {
    // Not parented: the pair owns it, and lets it go from the event loop, since it may be
    // dropped from inside one of its own signals.
    explicit Impl(QTcpSocket* s) : socket(s) {}
    ~Impl() {
        socket->disconnect();
        socket->close();
        socket->deleteLater();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    QTcpSocket* socket;
};

}  // namespace platform
