#pragma once
// Hands one composed message to an SMTP server for one recipient. The layers above compose the
// message themselves; this only speaks the protocol, under the network policy: the server's host
// and port must be allowed, certificates are checked as the policy says (its own certificates
// trusted beside the system's) and never left unchecked. Port 465 speaks TLS from the start; any
// other port asks for STARTTLS, which it requires whenever it logs in, so that a password never
// travels in the clear. Nothing is traced but the server's host and the reply code of a failure.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct SmtpServer {
    std::string host;  // UTF-8, a name (an internationalised one in any form) or an address
    std::uint32_t port = 25;
    bool authentication = false;
    std::string login;     // UTF-8; used only with authentication
    std::string password;  // UTF-8; used only with authentication
};

class SmtpTransport {
public:
    virtual ~SmtpTransport() = default;

    // `message` is the whole text (headers and body, CR LF line ends); `from` and `to` the bare
    // addresses of the envelope. True only when the server accepted the message, its answer to
    // the end of the data. `timeoutSeconds` bounds the whole exchange; a failed one is not
    // waited for to say goodbye.
    virtual bool Send(const SmtpServer& server, const std::string& from, const std::string& to,
                      const std::string& message, int timeoutSeconds) = 0;
};

// The transport over libcurl.
std::unique_ptr<SmtpTransport> MakeSmtpTransport();

// The server's address as the transport dials it ("smtp://host:port", "smtps://" on port 465, an
// IPv6 address in brackets, an internationalised name in its ASCII form); empty for a host that is
// neither a plain name nor an address, or a port outside 1 to 65535.
std::string SmtpServerAddress(const std::string& host, std::uint32_t port);

}  // namespace platform
