/*
 * Sends HTTP requests synchronously: the caller blocks on a future while one shared Qt thread does
 * the transfer. SendHttpRequest goes from redirect to redirect, and SendOneHttpRequest checks each
 * address against the policy and queues an HttpJob to the thread. There StartHttpJob connects the
 * reply's signals, TakeBody gathers the bytes, and the finished handler builds the answer that
 * fulfils the job's promise. The policy is copied once per call, so every hop obeys the same one.
 * SendHttpRequest must not be called on the network thread, which would then wait for work only it
 * can run.
 */
#include "platform/network/HttpRequest.h"

#include "platform/network/NetworkPolicy.h"
#include "platform/network/NetworkThread.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Trace.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// In milliseconds; 0 leaves each request its own time-out. Atomic because it is set by callers and
// read on the network thread.
std::atomic<int> gTimeoutOverride{0};

const char kNetworkErrorDomain[] = "QtNetwork";

// One request under way on the network thread.
struct HttpJob {
    HttpRequest request;
    NetworkPolicy policy;
    QUrl url;
    std::promise<HttpAnswer> promise;
    bool answered = false;
    // Set when the announced length or the gathered bytes pass kLargestHttpBody. It makes the
    // reply a failure even with a valid status, and keeps the trace line from being written twice.
    bool bodyTooLarge = false;
    QByteArray body;
};

std::string Traced(const QUrl& url) {
    return TracedAddress(url.toString().toStdString());
}

// Whether a reply that ended in error still is a response: HTTP statuses are.
bool IsHttpStatusError(QNetworkReply::NetworkError error) {
    // Qt keeps errors for 4xx and 5xx statuses in two ranges of its enumeration; a 404, for
    // instance, arrives as ContentNotFoundError. ContentReSendError lies inside the first range
    // but reports a transfer that could not be repeated, so it stays a failure.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError &&
            error != QNetworkReply::ContentReSendError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

void Answer(HttpJob& job, HttpAnswer answer) {
    // A promise can be fulfilled only once and throws on a second try, so the first answer stands
    // and later ones are dropped.
    if (job.answered)
        return;
    job.answered = true;
    job.promise.set_value(std::move(answer));
}

HttpAnswer AnswerOfReply(HttpJob& job, QNetworkReply& reply) {
    HttpAnswer answer;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    // A status alone is not enough: when the connection breaks in the middle of a 200 body, the
    // status is valid but the error is a transport one, and the partial body is not passed off as
    // a response.
    if (!job.bodyTooLarge && status.isValid() && (error == QNetworkReply::NoError || IsHttpStatusError(error))) {
        answer.outcome = HttpAnswer::Outcome::kResponse;
        answer.finalAddress = reply.url().toString(QUrl::FullyEncoded).toStdString();
        answer.status = status.toInt();
        for (const auto& [name, value] : reply.rawHeaderPairs())
            answer.fields.push_back({name.toStdString(), value.toStdString()});
        answer.body.assign(job.body.constData(), static_cast<std::size_t>(job.body.size()));
        return answer;
    }
    answer.outcome = HttpAnswer::Outcome::kFailed;
    answer.errorDomain = kNetworkErrorDomain;
    answer.errorCode = static_cast<int>(error);
    // Qt's texts may quote the address: never with its query.
    QString description = reply.errorString();
    description.replace(reply.url().toString(), QString::fromStdString(Traced(reply.url())));
    description.replace(job.url.toString(), QString::fromStdString(Traced(job.url)));
    answer.errorDescription = description.toStdString();
    if (job.bodyTooLarge)
        return answer;  // already traced
    WriteSystemLog(answer.errorDomain + " " + std::to_string(answer.errorCode) + " " + answer.errorDescription + " " +
                   Traced(job.url));
    return answer;
}

void TakeBody(const std::shared_ptr<HttpJob>& job, QNetworkReply* reply) {
    if (!reply->isOpen())
        return;  // aborted
    // Takes only what arrived since the last call; the limit below applies to the running total.
    // Exactly 16777216 bytes still pass, one more does not.
    job->body += reply->readAll();
    if (static_cast<std::uint64_t>(job->body.size()) > kLargestHttpBody && !job->bodyTooLarge) {
        // Set before abort, which emits finished: the handler must already see the flag to answer
        // with a failure.
        job->bodyTooLarge = true;
        job->body.clear();
        WriteTraceFormat("Réponse trop longue, ignorée : %s", Traced(job->url).c_str());
        reply->abort();
    }
}

// Runs on the network thread, which owns the manager.
void StartHttpJob(QNetworkAccessManager& manager, const std::shared_ptr<HttpJob>& job) {
    const HttpRequest& request = job->request;
    QNetworkRequest networkRequest(job->url);
    // The caller's jar is the only jar, and nothing is cached.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects come back here: each goes through the policy, with its own fields, as a request
    // of its own (Qt would copy this request's fields, cookies included, to any host).
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The time-out counts inactivity, not the whole transfer, and starts afresh for each hop.
    const int override = gTimeoutOverride.load();
    networkRequest.setTransferTimeout(override > 0 ? override : request.timeoutMilliseconds);
    // Starts from the default configuration so that the policy's certificates join its authorities
    // instead of replacing them.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    for (const std::string& pem : job->policy.GetTrustedCertificates())
        ssl.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
    networkRequest.setSslConfiguration(ssl);
    for (const HttpField& field : request.fields)
        networkRequest.setRawHeader(QByteArray::fromStdString(field.name), QByteArray::fromStdString(field.value));

    // A GET goes out without request.body, even if the caller filled it.
    QNetworkReply* reply = request.method == "GET"
                               ? manager.get(networkRequest)
                               : manager.sendCustomRequest(networkRequest, QByteArray::fromStdString(request.method),
                                                           QByteArray::fromStdString(request.body));
    // Only traces. The errors are not ignored here, so Qt ends the request and the finished
    // handler reports the failure.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [job](const QList<QSslError>& errors) {
        WriteTraceFormat("Certificat refusé (%s) : %s", errors.isEmpty() ? "" : errors.first().errorString().toUtf8().constData(),
                         Traced(job->url).c_str());
    });
    // Refuses an oversized body as soon as its length is announced. A reply without a
    // Content-Length is caught by TakeBody instead.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [job, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > kLargestHttpBody && !job->bodyTooLarge) {
            job->bodyTooLarge = true;
            WriteTraceFormat("Réponse trop longue, ignorée : %s", Traced(job->url).c_str());
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [job, reply] { TakeBody(job, reply); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [job, reply] {
        // Collects the bytes that came after the last readyRead. This call may itself find the
        // body too large, so the answer is built after it.
        if (!job->bodyTooLarge)
            TakeBody(job, reply);
        Answer(*job, AnswerOfReply(*job, *reply));
        // The manager does not delete replies by itself, as ThreadManager turns that off. Deletion
        // waits for the event loop because this runs inside the reply's own signal. The
        // connections go with the reply, and their hold on the job too.
        reply->deleteLater();
    });
}

// The thread that owns the manager, started with the first request and stopped with the
// application object.
struct NetworkThread {
    QThread* thread = nullptr;
    // Lives on the thread: queued calls are aimed at it, and it is the manager's parent.
    QObject* context = nullptr;
    QNetworkAccessManager* manager = nullptr;  // made and used on the thread
};

std::mutex gThreadMutex;
NetworkThread gNetworkThread;

void StopNetworkThread() {
    // The lock is held while waiting for the thread to end, so nothing that runs on the network
    // thread may take gThreadMutex.
    std::lock_guard lock(gThreadMutex);
    if (gNetworkThread.thread == nullptr)
        return;
    gNetworkThread.thread->quit();
    // The thread must have ended before its objects are deleted from here.
    gNetworkThread.thread->wait();
    delete gNetworkThread.context;  // the manager with it
    delete gNetworkThread.thread;
    // Back to empty, so that a request under a later application object starts a new thread.
    gNetworkThread = NetworkThread{};
}


QNetworkAccessManager& ThreadManager(QObject* context) {
    // Made on first use, on the network thread, because a manager has to be used on the thread it
    // lives on. That also spares it the lock.
    if (gNetworkThread.manager == nullptr) {
        gNetworkThread.manager = new QNetworkAccessManager(context);
        gNetworkThread.manager->setCookieJar(nullptr);
        gNetworkThread.manager->setAutoDeleteReplies(false);
    }
    return *gNetworkThread.manager;
}

}  // namespace

QObject* NetworkThreadContext() {
    std::lock_guard lock(gThreadMutex);
    if (gNetworkThread.thread == nullptr) {
        gNetworkThread.thread = new QThread;
        gNetworkThread.thread->setObjectName(QStringLiteral("Réseau"));
        gNetworkThread.context = new QObject;
        // Moved before the context is handed out, so that calls queued to it run on the new
        // thread.
        gNetworkThread.context->moveToThread(gNetworkThread.thread);
        gNetworkThread.thread->start();
        // Registered each time a thread is made; Qt runs it when the application object is
        // destroyed.
        qAddPostRoutine(StopNetworkThread);
    }
    return gNetworkThread.context;
}

namespace {

HttpSender& ReplacingSender() {
    // Empty until SetHttpSender fills it. No lock guards it, so it is to be set while no request
    // runs.
    static HttpSender sender;
    return sender;
}

}  // namespace

void SetHttpSender(HttpSender sender) {
    ReplacingSender() = std::move(sender);
}

namespace {

HttpAnswer Failure(const std::string& description, int code = 0) {
    HttpAnswer answer;
    answer.outcome = HttpAnswer::Outcome::kFailed;
    answer.errorDomain = kNetworkErrorDomain;
    answer.errorCode = code;
    answer.errorDescription = description;
    return answer;
}

// One request to one address, its redirect answered as a response.
HttpAnswer SendOneHttpRequest(const HttpRequest& request, const NetworkPolicy& policy) {
    // Shared between the waiting caller and the reply's handlers on the network thread.
    auto job = std::make_shared<HttpJob>();
    job->request = request;
    job->policy = policy;
    job->url = QUrl(QString::fromStdString(request.address), QUrl::StrictMode);
    if (!job->policy.Allows(request.address)) {
        WriteTraceFormat("Adresse refusée : %s", TracedAddress(request.address).c_str());
        // A default answer has the outcome kRefused.
        return HttpAnswer{};
    }
    if (QCoreApplication::instance() == nullptr)
        return Failure("pas d'application");
    std::future<HttpAnswer> answer = job->promise.get_future();
    QObject* context = NetworkThreadContext();
    // Queued, so that both the manager's creation and the request happen on the context's thread.
    QMetaObject::invokeMethod(context, [context, job] {
        try {
            StartHttpJob(ThreadManager(context), job);
        } catch (...) {
            // An exception must not escape into Qt's event loop, and without an answer the caller
            // would go on waiting.
            Answer(*job, Failure("erreur interne"));
        }
    }, Qt::QueuedConnection);
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The thread stopped with the application before the request ran.
        return Failure("réseau arrêté");
    }
}

// The address a response sends the request on to; empty when it is no redirect.
std::string RedirectTarget(const HttpAnswer& answer) {
    if (answer.status != 301 && answer.status != 302 && answer.status != 303 && answer.status != 307 &&
        answer.status != 308)
        return {};
    for (const HttpField& field : answer.fields) {
        if (QString::fromStdString(field.name).compare(QStringLiteral("Location"), Qt::CaseInsensitive) != 0)
            continue;
        const QUrl location(QString::fromStdString(field.value));
        // With an unusable Location the redirect is not followed, and the caller gets the 3xx
        // response itself.
        if (!location.isValid() || field.value.empty())
            return {};
        // Location may be relative to the address that answered: from path /a/b, "c" leads to /a/c
        // on the same host.
        const QUrl from(QString::fromStdString(answer.finalAddress));
        return from.resolved(location).toString(QUrl::FullyEncoded).toStdString();
    }
    return {};
}

}  // namespace

HttpAnswer SendHttpRequest(const HttpRequest& request) {
    // The replacing sender gets the request as it stands: neither the policy nor the redirect loop
    // applies to its answer.
    if (const HttpSender& sender = ReplacingSender())
        return sender(request);
    const NetworkPolicy policy = GetNetworkPolicy();
    HttpRequest hop = request;
    for (int redirects = 0;; ++redirects) {
        HttpAnswer answer = SendOneHttpRequest(hop, policy);
        const std::string target = answer.Responded() ? RedirectTarget(answer) : std::string();
        // Refusals and failures leave here too, so a redirect to a host off the list ends as
        // kRefused.
        if (target.empty())
            return answer;
        // Tested after the answer came in: with a limit of 20, up to 21 requests are sent, and a
        // redirect in the last one is the failure.
        if (redirects == kMostHttpRedirects) {
            HttpAnswer failed = Failure("trop de redirections", static_cast<int>(QNetworkReply::TooManyRedirectsError));
            WriteSystemLog(failed.errorDomain + " " + std::to_string(failed.errorCode) + " " +
                           failed.errorDescription + " " + TracedAddress(request.address));
            return failed;
        }
        // A POST seen again as a GET leaves its body behind, as browsers do.
        const bool toGet = answer.status == 303 || ((answer.status == 301 || answer.status == 302) && hop.method == "POST");
        // A 303 turns a PUT into a GET, while a 302 leaves the PUT and its body alone. HEAD stays
        // HEAD, or the answer would bring a body nobody asked for.
        if (toGet && hop.method != "HEAD") {
            hop.method = "GET";
            hop.body.clear();
        }
        hop.fields = request.fieldsForRedirect ? request.fieldsForRedirect(target) : hop.fields;
        // The length would describe the body just dropped. Done after the fields are chosen, so
        // that one supplied by fieldsForRedirect goes as well.
        if (toGet)
            std::erase_if(hop.fields, [](const HttpField& field) {
                return QString::fromStdString(field.name).compare(QStringLiteral("Content-Length"), Qt::CaseInsensitive) == 0;
            });
        hop.address = target;
    }
}

void SetHttpTimeoutOverride(int milliseconds) {
    // Applies to hops started from now on; a transfer under way keeps the time-out it was given.
    gTimeoutOverride.store(milliseconds);
}

}  // namespace platform
