#include "tests/testing/LocalSmtpServer.h"

#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/ServerThread.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

namespace testing_smtp {

namespace {

// Hands each connection over as a descriptor, so that it can become an encrypting socket later.
class SmtpListener : public QTcpServer {
public:
    // Must be set before listen, since incomingConnection calls it without a check.
    std::function<void(qintptr)> onConnection;

protected:
    // The base class is not called, so Qt makes no socket of its own and the receiver must take
    // over the descriptor.
    void incomingConnection(qintptr descriptor) override { onConnection(descriptor); }
};

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The address between "<" and ">" of "MAIL FROM:<a@b> SIZE=12".
std::string AngleAddress(const std::string& line) {
    // In "MAIL FROM:<a@b> SIZE=12", "<" is at 10 and ">" at 14, so 3 characters are taken from 11:
    // "a@b". "<>" gives an empty string, as does a line without brackets.
    const std::size_t open = line.find('<');
    const std::size_t close = line.find('>', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

// The code is sent only for kRefuse; the other kinds ignore it.
struct Reaction {
    SmtpReaction kind;
    int code;
};

}  // namespace

struct LocalSmtpServer::Impl {
    // What the session's next line is: a command for kNone, otherwise a credential that an AUTH
    // exchange is waiting for.
    enum class AuthStep { kNone, kPlain, kLoginUser, kLoginPassword };
    struct Session {
        QByteArray buffer;
        bool inData = false;
        std::string data;
        bool encrypted = false;
        std::string login;
        AuthStep auth = AuthStep::kNone;
        std::string pendingUser;
        SmtpTransaction current;
    };

    Options options;
    int port = 0;
    std::unique_ptr<testing_servers::ServerThread> thread;
    QObject* context = nullptr;       // lives on the thread
    SmtpListener* listener = nullptr;  // made, used and deleted on the thread
    // References to a session stay valid while others are added or erased, which Read relies on;
    // only erasing that same session ends them.
    std::map<QSslSocket*, Session> sessions;
    QSslConfiguration ssl;

    // Guards the three containers below, which both threads use.
    mutable std::mutex mutex;
    std::map<std::string, Reaction> reactions;
    std::vector<SmtpCommand> commands;
    std::vector<SmtpTransaction> transactions;

    void Start();
    void Accept(qintptr descriptor);
    void Read(QSslSocket* socket);
    void Line(QSslSocket* socket, Session& session, const std::string& line);
    void DataLine(QSslSocket* socket, Session& session, const std::string& line);
    void Authenticate(QSslSocket* socket, Session& session, const std::string& user, const std::string& password);
    void PlainCredentials(QSslSocket* socket, Session& session, const std::string& encoded);
    // True when a scripted reaction answered for the verb.
    bool Reacted(QSslSocket* socket, const std::string& verb);
    static void Reply(QSslSocket* socket, const std::string& text) {
        socket->write(QByteArray::fromStdString(text + "\r\n"));
    }
};

void LocalSmtpServer::Impl::Start() {
    const testing_http::TestServerIdentity identity = testing_http::ReadTestServerIdentity();
    ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(identity.certificate), QSsl::Pem));
    ssl.setPrivateKey(QSslKey(QByteArray::fromStdString(identity.key), QSsl::Rsa, QSsl::Pem));
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    listener = new SmtpListener;
    listener->setParent(context);
    listener->onConnection = [this](qintptr descriptor) { Accept(descriptor); };
    if (!listener->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        throw std::runtime_error("le serveur SMTP de test n'écoute pas");
    port = listener->serverPort();
}

void LocalSmtpServer::Impl::Accept(qintptr descriptor) {
    auto* socket = new QSslSocket(listener);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Only stores the certificate and key: the connection stays in clear text until STARTTLS
    // starts the encryption.
    socket->setSslConfiguration(ssl);
    // The session must exist before any signal or reaction, because Read ignores a socket that has
    // none.
    sessions[socket] = Session{};
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { Read(socket); });
    // Set once the handshake has finished, not when STARTTLS is received, so a failed handshake
    // never counts as encrypted.
    QObject::connect(socket, &QSslSocket::encrypted, socket, [this, socket] { sessions[socket].encrypted = true; });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
        sessions.erase(socket);
        socket->deleteLater();
    });
    // In SMTP the server speaks first. "GREETING" is the key a test uses to script this moment.
    if (!Reacted(socket, "GREETING"))
        Reply(socket, "220 localhost ESMTP pret");
}

// After true, callers must return without touching their session: kClose aborts the socket, whose
// disconnected handler erases the session during the call.
bool LocalSmtpServer::Impl::Reacted(QSslSocket* socket, const std::string& verb) {
    Reaction reaction{};
    {
        std::lock_guard lock(mutex);
        const auto found = reactions.find(verb);
        if (found == reactions.end())
            return false;
        reaction = found->second;
    }
    switch (reaction.kind) {
    case SmtpReaction::kRefuse:
        Reply(socket, std::to_string(reaction.code) + " refus");
        break;
    case SmtpReaction::kClose:
        socket->abort();
        break;
    // Still counts as answered, so no reply goes out and the client is left waiting.
    case SmtpReaction::kSilent:
        break;
    }
    return true;
}

void LocalSmtpServer::Impl::Read(QSslSocket* socket) {
    const auto found = sessions.find(socket);
    if (found == sessions.end())
        return;
    Session& session = found->second;
    session.buffer += socket->readAll();
    // One chunk may hold several lines: "RSET\r\nNOOP\r\nQU" runs two commands and leaves "QU" for
    // the next chunk.
    for (;;) {
        const qsizetype end = session.buffer.indexOf("\r\n");
        if (end < 0)
            return;
        const std::string line = session.buffer.left(end).toStdString();
        // Removed before the line is handled, since the handler may erase the session along with
        // its buffer.
        session.buffer.remove(0, end + 2);
        // Checked for each line, as a DATA command changes the meaning of the lines after it in
        // the same chunk.
        if (session.inData)
            DataLine(socket, session, line);
        else
            Line(socket, session, line);
        // A reaction may have closed it.
        if (!sessions.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

void LocalSmtpServer::Impl::DataLine(QSslSocket* socket, Session& session, const std::string& line) {
    if (line != ".") {
        // The client doubles a dot that begins a line, so one is taken off: "..a" is stored as
        // ".a". A lone "." ends the message.
        session.data += (line.starts_with(".") ? line.substr(1) : line) + "\r\n";
        return;
    }
    // Left before the reaction is tried, so that after a refusal the next line is read as a
    // command. A message met by a reaction is not recorded.
    session.inData = false;
    if (Reacted(socket, "."))
        return;
    session.current.data = std::move(session.data);
    session.data.clear();
    {
        std::lock_guard lock(mutex);
        // Recorded before the 250 goes out, so a client that has its reply finds the message in
        // Transactions().
        transactions.push_back(session.current);
    }
    session.current = SmtpTransaction{};
    Reply(socket, "250 2.0.0 accepte");
}

void LocalSmtpServer::Impl::Authenticate(QSslSocket* socket, Session& session, const std::string& user,
                                         const std::string& password) {
    // Reset whether the credentials match or not, so the next line is a command again and the
    // client may retry.
    session.auth = AuthStep::kNone;
    if (user == options.login && password == options.password) {
        session.login = user;
        Reply(socket, "235 2.7.0 authentifie");
    } else {
        Reply(socket, "535 5.7.8 identifiants refuses");
    }
}

void LocalSmtpServer::Impl::PlainCredentials(QSslSocket* socket, Session& session, const std::string& encoded) {
    // The decoded text is an identity, a user and a password separated by null bytes. "\0bob\0pw"
    // splits into "", "bob" and "pw"; the first part is ignored.
    const QList<QByteArray> parts = QByteArray::fromBase64(QByteArray::fromStdString(encoded)).split('\0');
    if (parts.size() != 3) {
        session.auth = AuthStep::kNone;
        Reply(socket, "501 5.5.2 mal forme");
        return;
    }
    Authenticate(socket, session, parts[1].toStdString(), parts[2].toStdString());
}

void LocalSmtpServer::Impl::Line(QSslSocket* socket, Session& session, const std::string& line) {
    auto decoded = [&line] { return QByteArray::fromBase64(QByteArray::fromStdString(line)).toStdString(); };
    // Credential lines are dealt with here, before the command log and the reactions, so they
    // appear in neither.
    switch (session.auth) {
    case AuthStep::kPlain:
        PlainCredentials(socket, session, line);
        return;
    case AuthStep::kLoginUser:
        // Kept until the password line comes, as both are checked together.
        session.pendingUser = decoded();
        session.auth = AuthStep::kLoginPassword;
        Reply(socket, "334 UGFzc3dvcmQ6");
        return;
    case AuthStep::kLoginPassword:
        Authenticate(socket, session, session.pendingUser, decoded());
        return;
    case AuthStep::kNone:
        break;
    }
    const std::string verb = Upper(line.substr(0, line.find(' ')));
    {
        std::lock_guard lock(mutex);
        // Logged before the reaction, so refused and unknown commands are listed too, each with
        // whether it came over an encrypted connection.
        commands.push_back({verb, session.encrypted});
    }
    if (Reacted(socket, verb))
        return;
    if (verb == "EHLO" || verb == "HELO") {
        // In a reply of several lines, each has a dash after the code except the last. STARTTLS is
        // no longer offered once the connection is encrypted.
        std::string answer = "250-localhost\r\n";
        if (options.offerStartTls && !session.encrypted)
            answer += "250-STARTTLS\r\n";
        answer += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME";
        Reply(socket, answer);
    } else if (verb == "STARTTLS") {
        if (!options.offerStartTls || session.encrypted) {
            Reply(socket, "502 5.5.1 non");
            return;
        }
        // This reply must be written before encryption starts, as the client waits for it in clear
        // text before its handshake.
        Reply(socket, "220 2.0.0 pret pour TLS");
        socket->startServerEncryption();
    } else if (verb == "AUTH") {
        // "AUTH " is 5 characters: "AUTH PLAIN abc" leaves "PLAIN abc", so the mechanism is
        // "PLAIN" and the initial response "abc". A bare "AUTH" leaves nothing and ends in the
        // 504.
        const std::string rest = line.size() > 5 ? line.substr(5) : std::string();
        const std::string mechanism = Upper(rest.substr(0, rest.find(' ')));
        const std::string initial = rest.find(' ') == std::string::npos ? std::string() : rest.substr(rest.find(' ') + 1);
        if (mechanism == "PLAIN" && !initial.empty()) {
            PlainCredentials(socket, session, initial);
        } else if (mechanism == "PLAIN") {
            session.auth = AuthStep::kPlain;
            Reply(socket, "334 ");
        } else if (mechanism == "LOGIN") {
            session.auth = AuthStep::kLoginUser;
            Reply(socket, "334 VXNlcm5hbWU6");
        } else {
            Reply(socket, "504 5.5.4 mecanisme inconnu");
        }
    } else if (verb == "MAIL") {
        // Each MAIL starts a new transaction and notes the encryption and login as they stand at
        // that moment.
        session.current = SmtpTransaction{};
        session.current.mailFrom = AngleAddress(line);
        session.current.encrypted = session.encrypted;
        session.current.login = session.login;
        Reply(socket, "250 2.1.0 ok");
    } else if (verb == "RCPT") {
        session.current.recipients.push_back(AngleAddress(line));
        Reply(socket, "250 2.1.5 ok");
    } else if (verb == "DATA") {
        // Refused without entering data mode, so the next line is still read as a command.
        if (session.current.recipients.empty()) {
            Reply(socket, "554 5.5.1 aucun destinataire");
            return;
        }
        session.inData = true;
        session.data.clear();
        Reply(socket, "354 envoyez le message");
    } else if (verb == "RSET") {
        // Drops the sender and recipients, but the session stays logged in.
        session.current = SmtpTransaction{};
        Reply(socket, "250 2.0.0 ok");
    } else if (verb == "NOOP") {
        Reply(socket, "250 2.0.0 ok");
    } else if (verb == "QUIT") {
        Reply(socket, "221 2.0.0 au revoir");
        socket->disconnectFromHost();
    } else {
        Reply(socket, "502 5.5.2 commande inconnue");
    }
}

LocalSmtpServer::LocalSmtpServer() : LocalSmtpServer(Options{}) {}

LocalSmtpServer::LocalSmtpServer(const Options& options) : mImpl(std::make_unique<Impl>()) {
    mImpl->options = options;
    mImpl->thread = std::make_unique<testing_servers::ServerThread>("Serveur SMTP de test", [this](QObject* context) {
        mImpl->context = context;
        mImpl->Start();
    });
}

LocalSmtpServer::~LocalSmtpServer() {
    // The listener and its sockets, its children, go on their own thread.
    mImpl->thread->Stop([this] {
        mImpl->sessions.clear();
        delete mImpl->listener;
        mImpl->listener = nullptr;
    });
}

std::string LocalSmtpServer::Host() const {
    return "127.0.0.1";
}

int LocalSmtpServer::Port() const {
    return mImpl->port;
}

// Verbs are looked up in upper case, so "mail" would never match. "GREETING" and "." script the
// welcome and the end of a message. A reaction holds for every connection until another replaces
// it.
void LocalSmtpServer::React(const std::string& verb, SmtpReaction reaction, int code) {
    std::lock_guard lock(mImpl->mutex);
    mImpl->reactions[verb] = Reaction{reaction, code};
}

std::vector<SmtpCommand> LocalSmtpServer::Commands() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->commands;
}

// Returns a copy taken under the lock, so the caller can go through it while the server adds more.
std::vector<SmtpTransaction> LocalSmtpServer::Transactions() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->transactions;
}

// Trusts the certificate of the pair that Start loads, so a client can verify the server after
// STARTTLS.
platform::NetworkPolicy LocalSmtpServer::Policy() const {
    platform::NetworkPolicy policy;
    policy.AllowHost(Host(), Port());
    policy.TrustCertificate(testing_http::LocalHttpServer::TrustedCertificate());
    return policy;
}

}  // namespace testing_smtp
