/*
 * Runs a small HTTPS server for tests on a thread of its own. Bytes from a socket go through Read,
 * which waits for a whole request and records it, to Respond, which writes the answer scripted for
 * its path and closes the connection. The test's thread and the server's thread share the answers,
 * the recorded requests and the connection count under one mutex. An answer is looked up when its
 * request is complete, so it must be scripted before then.
 */
#include "tests/testing/LocalHttpServer.h"

#include "tests/testing/ServerThread.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <map>
#include <mutex>
#include <stdexcept>

namespace testing_http {

namespace {

// Throws with the file's name, so that an absent certificate or key is reported here and not as a
// puzzling handshake failure.
std::string ReadDataFile(const char* name) {
    QFile file(QStringLiteral(QLR_TEST_DATA_DIR "/network/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("fichier de test absent : ") + name);
    return file.readAll().toStdString();
}

bool SameFieldName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

}  // namespace

std::string RecordedRequest::Field(const std::string& name) const {
    for (const platform::HttpField& field : fields)
        if (SameFieldName(field.name, name))
            return field.value;
    return {};
}

// Tells a field sent with an empty value from one not sent at all; Field returns an empty string
// for both.
bool RecordedRequest::HasField(const std::string& name) const {
    for (const platform::HttpField& field : fields)
        if (SameFieldName(field.name, name))
            return true;
    return false;
}

struct LocalHttpServer::Impl {
    std::string host;
    bool trusted = true;
    int port = 0;
    std::unique_ptr<testing_servers::ServerThread> thread;
    QObject* context = nullptr;   // lives on the thread
    QSslServer* server = nullptr;  // made, used and deleted on the thread
    // Bytes received on each socket that do not yet make a whole request. Used on the server's
    // thread alone, hence outside the mutex.
    QHash<QSslSocket*, QByteArray> pending;

    mutable std::mutex mutex;
    std::map<std::string, ScriptedAnswer> answers;
    std::vector<RecordedRequest> requests;
    int connections = 0;

    void Start();
    void Read(QSslSocket* socket);
    void Respond(QSslSocket* socket, const RecordedRequest& request);
};

void LocalHttpServer::Impl::Start() {
    server = new QSslServer(context);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const TestServerIdentity identity = ReadTestServerIdentity(trusted);
    ssl.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(identity.certificate), QSsl::Pem));
    ssl.setPrivateKey(QSslKey(QByteArray::fromStdString(identity.key), QSsl::Rsa, QSsl::Pem));
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    server->setSslConfiguration(ssl);
    // Counted when the handshake starts, so a client that then rejects the certificate still adds
    // one.
    QObject::connect(server, &QSslServer::startedEncryptionHandshake, server, [this](QSslSocket*) {
        std::lock_guard lock(mutex);
        ++connections;
    });
    QObject::connect(server, &QSslServer::pendingConnectionAvailable, server, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* next = server->nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(next);
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { Read(socket); });
            QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
                pending.remove(socket);
                // The socket is still emitting this signal, so its deletion waits for the event
                // loop.
                socket->deleteLater();
            });
            // Data may have arrived before readyRead was connected, and no new signal would
            // announce it. With nothing to read, this only creates an empty buffer.
            Read(socket);
        }
    });
    // "localhost" is a name, not an address: the server listens on the loopback it stands for.
    const QHostAddress address =
        host == "localhost" ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QString::fromStdString(host));
    // Port 0 lets the system pick a free port, which is known only once listen has succeeded.
    if (!server->listen(address, 0))
        throw std::runtime_error("le serveur de test n'écoute pas");
    port = server->serverPort();
}

// Runs for every chunk and parses the buffer from its start until the request is whole; an
// incomplete one stays in the buffer for the next call.
void LocalHttpServer::Impl::Read(QSslSocket* socket) {
    QByteArray& buffer = pending[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // "GET /a?x=1 HTTP/1.1" gives the method "GET" and the target "/a?x=1"; value() gives an empty
    // string when a part is absent.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0).toStdString();
    request.target = first.value(1).toStdString();
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        platform::HttpField field{line.left(colon).trimmed().toStdString(), line.mid(colon + 1).trimmed().toStdString()};
        // This field alone sets the body's length; when it is absent or not a number, the length
        // is 0.
        if (SameFieldName(field.name, "Content-Length"))
            length = QByteArray::fromStdString(field.value).toLongLong();
        request.fields.push_back(std::move(field));
    }
    // With the head ending at 40 and a length of 5, the request is whole at 49 bytes: 40, the 4 of
    // the blank line, and 5.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length).toStdString();
    buffer.clear();
    {
        // Recorded before the answer is sent, so a client that has its answer finds the request in
        // Requests().
        std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    Respond(socket, request);
}

void LocalHttpServer::Impl::Respond(QSslSocket* socket, const RecordedRequest& request) {
    ScriptedAnswer answer;
    answer.status = 404;
    answer.body = "introuvable";
    {
        std::lock_guard lock(mutex);
        // "/a?x=1" is looked up as "/a"; without a "?", find returns npos and substr keeps the
        // whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (const auto found = answers.find(path); found != answers.end())
            answer = found->second;
    }
    // A redirect overrides whatever status the script gave.
    if (!answer.redirect.empty())
        answer.status = 302;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + ReasonPhrase(answer.status) + "\r\n";
    for (const platform::HttpField& field : answer.fields)
        reply += QByteArray::fromStdString(field.name + ": " + field.value + "\r\n");
    if (!answer.redirect.empty())
        reply += QByteArray::fromStdString("Location: " + answer.redirect + "\r\n");
    for (const std::string& cookie : answer.setCookies)
        reply += QByteArray::fromStdString("Set-Cookie: " + cookie + "\r\n");
    reply += "Content-Length: " + QByteArray::number(static_cast<qulonglong>(answer.body.size())) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += QByteArray::fromStdString(answer.body);
    // Holds its own copy of the reply, as it may run after Respond has returned.
    // disconnectFromHost sends what is still queued before it closes.
    auto send = [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    };
    // The socket is the timer's context: if the client gives up and the socket is deleted, the
    // send is dropped. The event loop serves other connections meanwhile.
    if (answer.delayMilliseconds > 0)
        QTimer::singleShot(answer.delayMilliseconds, socket, send);
    else
        send();
}

// Host and trusted are set before the thread is made, because Start reads them there.
LocalHttpServer::LocalHttpServer(const std::string& host, bool trusted) : mImpl(std::make_unique<Impl>()) {
    mImpl->host = host;
    mImpl->trusted = trusted;
    mImpl->thread = std::make_unique<testing_servers::ServerThread>("Serveur de test", [this](QObject* context) {
        mImpl->context = context;
        mImpl->Start();
    });
}

LocalHttpServer::~LocalHttpServer() {
    // The server and its sockets, its children, go on their own thread.
    mImpl->thread->Stop([this] {
        delete mImpl->server;
        mImpl->server = nullptr;
    });
}

int LocalHttpServer::Port() const {
    return mImpl->port;
}

std::string LocalHttpServer::Url(const std::string& target) const {
    return "https://" + mImpl->host + ":" + std::to_string(mImpl->port) + target;
}

// Replaces any earlier answer for the path. A path given with a query would never match, since the
// lookup cuts the query off.
void LocalHttpServer::Answer(const std::string& path, const ScriptedAnswer& answer) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->answers[path] = answer;
}

std::vector<RecordedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->requests;
}

int LocalHttpServer::Connections() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->connections;
}

// Holds the trusted certificate even when the server presents the other one: the host is then
// allowed but its certificate unknown.
platform::NetworkPolicy LocalHttpServer::Policy() const {
    platform::NetworkPolicy policy;
    policy.AllowHost(mImpl->host, mImpl->port);
    policy.TrustCertificate(TrustedCertificate());
    return policy;
}

std::string LocalHttpServer::TrustedCertificate() {
    return ReadDataFile("test-server.crt");
}

// Certificate and key must come from the same pair, so both choices follow the same flag.
TestServerIdentity ReadTestServerIdentity(bool trusted) {
    return {ReadDataFile(trusted ? "test-server.crt" : "untrusted-server.crt"),
            ReadDataFile(trusted ? "test-server.key" : "untrusted-server.key")};
}

}  // namespace testing_http
