/*
 * Runs a Qt event loop on a thread of its own and hands it work by blocking calls through one
 * context object, so the constructor and Stop return only once that work is done.
 */
#include "tests/testing/ServerThread.h"

#include "platform/time/Timer.h"

#include <stdexcept>

namespace testing_servers {

ServerThread::ServerThread(const char* name, const std::function<void(QObject* context)>& start) {
    // The thread's event loop wants the application object.
    platform::EnsureApplication();
    mThread.setObjectName(QString::fromUtf8(name));
    mContext = new QObject;
    mContext->moveToThread(&mThread);
    mThread.start();
    std::string failure;
    // An exception must not leave a queued call, so it crosses the threads as text.
    QMetaObject::invokeMethod(mContext, [this, &start, &failure] {
        try {
            start(mContext);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }, Qt::BlockingQueuedConnection);
    if (!failure.empty()) {
        Stop(nullptr);
        throw std::runtime_error(failure);
    }
}

void ServerThread::Stop(const std::function<void()>& stop) {
    // Null after the first Stop, so the destructor's call does nothing.
    if (mContext == nullptr)
        return;
    if (stop)
        QMetaObject::invokeMethod(mContext, stop, Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
    delete mContext;
    mContext = nullptr;
}

ServerThread::~ServerThread() {
    Stop(nullptr);
}

}  // namespace testing_servers
