/*
 * Sends one message to one recipient through a libcurl handle made for that call alone and
 * released at its end. Send first turns the host and port into a URL and asks the network policy
 * about them, so a refused server is not dialled. It then sets limits, certificates, login and
 * envelope, and libcurl pulls the message through ReadUpload while the transfer runs. Calls share
 * no state but the one-time set-up of the library.
 */
#include "platform/mail/SmtpTransport.h"

#include "platform/network/NetworkPolicy.h"
#include "platform/system/Trace.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

constexpr std::uint32_t kImplicitTlsPort = 465;

// The message handed to libcurl piece by piece.
struct Upload {
    // Not owned: the string must stay in place until the transfer ends, which holds because Send
    // passes its own argument and waits.
    const std::string* message;
    std::size_t sent = 0;
};

// libcurl calls this until it returns 0, which marks the end of the message. With 40,000 bytes and
// a 16,384-byte buffer it returns 16,384, 16,384, 7,232, then 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* context) {
    auto* upload = static_cast<Upload*>(context);
    const std::size_t left = upload->message->size() - upload->sent;
    const std::size_t length = std::min(left, size * count);
    std::memcpy(buffer, upload->message->data() + upload->sent, length);
    upload->sent += length;
    return length;
}

// A host name as DNS carries it (letters, digits, hyphens and dots), or an address.
std::string DialledHost(const std::string& host) {
    const QString text = QString::fromStdString(host);
    QHostAddress address;
    // Addresses are tried first, as an IPv6 one would fail the name check below for its colons. It
    // gets brackets so that they are not taken for the start of the port.
    if (address.setAddress(text))
        return address.protocol() == QAbstractSocket::IPv6Protocol ? "[" + address.toString().toStdString() + "]"
                                                                   : address.toString().toStdString();
    // An internationalised name becomes its ASCII form: "bücher" gives "xn--bcher-kva". A name
    // that cannot be converted comes back empty and is refused.
    const std::string ascii = QUrl::toAce(text).toLower().toStdString();
    if (ascii.empty() || ascii.front() == '.' || ascii.front() == '-')
        return {};
    // What passes goes straight into a URL, so characters with a meaning there, such as a slash,
    // an at sign or a colon, make the whole name refused.
    const bool plain = std::all_of(ascii.begin(), ascii.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
    return plain ? ascii : std::string();
}

// The global set-up must run once before the handles are used, and two threads may send their
// first message together; call_once makes the second wait.
void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlSmtpTransport final : public SmtpTransport {
public:
    bool Send(const SmtpServer& server, const std::string& from, const std::string& to, const std::string& message,
              int timeoutSeconds) override {
        const std::string address = SmtpServerAddress(server.host, server.port);
        const NetworkPolicy policy = GetNetworkPolicy();
        if (address.empty() || !policy.AllowsHost(server.host, static_cast<int>(server.port))) {
            WriteTraceFormat("SMTP %s : serveur refusé", DialledHost(server.host).c_str());
            return false;
        }
        InitialiseCurl();
        CURL* curl = curl_easy_init();
        if (curl == nullptr)
            return false;
        const std::string envelopeFrom = "<" + from + ">";
        curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
        std::string trusted;
        for (const std::string& pem : policy.GetTrustedCertificates())
            trusted += pem + "\n";
        // The line end added after each certificate keeps one's closing line from running into the
        // next one's opening line. libcurl takes its own copy of the blob.
        curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
        Upload upload{&message};
        // At least 1, because libcurl reads a total timeout of 0 as no limit at all.
        const long timeout = std::max(1, timeoutSeconds);

        curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // Keeps libcurl from using signals for its timeouts, which would be unsound in a program
        // with several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        // One limit for the whole exchange, not one for each answer awaited.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
        // A server that stops reading the message is given up as one that stops answering.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!trusted.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        // A login needs the encryption, or the password would be readable on the way.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(server.authentication ? CURLUSESSL_ALL
                                                                                         : CURLUSESSL_TRY));
        if (server.authentication) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, server.login.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelopeFrom.c_str());
        // libcurl does not copy this list, so it can be freed only after the transfer.
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        // Giving the size up front lets libcurl announce it to a server that supports the SIZE
        // extension, which can then refuse a message too large before receiving it.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));

        const CURLcode result = curl_easy_perform(curl);
        // Stays 0 when the exchange failed before any reply, for example when the connection could
        // not be made.
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        // A server that failed the exchange is not waited for once more to answer QUIT: the
        // connection is cut before the farewell.
        curl_socket_t socket = CURL_SOCKET_BAD;
        // Must come before curl_easy_cleanup, which is what closes the connection and would send
        // QUIT. After a success the socket is left alone and the farewell goes out normally.
        if (result != CURLE_OK && curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
            socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
        curl_slist_free_all(recipients);
        curl_easy_cleanup(curl);
        if (result != CURLE_OK) {
            WriteTraceFormat("SMTP %s : échec, réponse %ld", DialledHost(server.host).c_str(), reply);
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<SmtpTransport> MakeSmtpTransport() {
    return std::make_unique<CurlSmtpTransport>();
}

// An empty result doubles as the validity check that Send relies on. The port alone picks the
// scheme: 465 gives smtps, while 587 gives smtp.
std::string SmtpServerAddress(const std::string& host, std::uint32_t port) {
    const std::string dialled = DialledHost(host);
    if (dialled.empty() || port == 0 || port > 65535)
        return {};
    return (port == kImplicitTlsPort ? "smtps://" : "smtp://") + dialled + ":" + std::to_string(port);
}

}  // namespace platform
