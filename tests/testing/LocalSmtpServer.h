#pragma once
// An SMTP server on 127.0.0.1, port 0, in a thread of its own (the sender under test blocks the
// test's thread), speaking EHLO, STARTTLS (with the tests' certificate), AUTH PLAIN and LOGIN,
// MAIL FROM, RCPT TO, DATA, RSET, NOOP and QUIT. It records every command and every message it
// accepted, and can be told to refuse a command, to close the connection on it or to leave it
// unanswered. Tests reach it through a policy that allows its address and trusts its
// certificate: they never reach a real mail host.

#include "platform/network/NetworkPolicy.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_smtp {

struct SmtpCommand {
    std::string verb;  // upper case: "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"...
    bool encrypted = false;  // received over TLS
};

// One message the server accepted (its "250" after the data).
struct SmtpTransaction {
    std::string mailFrom;  // between "<" and ">"
    std::vector<std::string> recipients;
    std::string data;  // as sent, the leading dots of the protocol taken out, without the final "."
    bool encrypted = false;
    std::string login;  // who had logged in; empty when nobody
};

enum class SmtpReaction { kRefuse, kClose, kSilent };

class LocalSmtpServer {
public:
    struct Options {
        bool offerStartTls = true;
        // The only login AUTH accepts.
        std::string login = "compta";
        std::string password = "s3cret";
    };

    LocalSmtpServer();
    explicit LocalSmtpServer(const Options& options);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    std::string Host() const;
    int Port() const;
    // From now on, the command of that verb (or "." for the end of the data, "GREETING" for the
    // welcome) is refused with the code, closes the connection, or gets no answer.
    void React(const std::string& verb, SmtpReaction reaction, int code = 550);

    std::vector<SmtpCommand> Commands() const;
    std::vector<SmtpTransaction> Transactions() const;

    // A policy that allows this server's host and port and trusts the tests' certificate.
    platform::NetworkPolicy Policy() const;

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace testing_smtp
