#pragma once
// The thread a local test server lives on, with its event loop: the client under test blocks the
// test's own thread while the server answers. The server's objects are made, used and deleted on
// it, children of its context object.

#include <QObject>
#include <QThread>

#include <functional>
#include <string>

namespace testing_servers {

class ServerThread {
public:
    // Starts the thread and runs `start` on it, waiting for it; an exception `start` throws comes
    // out of the constructor as a runtime error, the thread stopped.
    ServerThread(const char* name, const std::function<void(QObject* context)>& start);
    // Runs `stop` on the thread (when given), then ends the thread and deletes the context.
    void Stop(const std::function<void()>& stop);
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

private:
    QThread mThread;
    QObject* mContext = nullptr;
};

}  // namespace testing_servers
