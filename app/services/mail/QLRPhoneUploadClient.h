#pragma once
// The phone companion's exchanges with the maker's web service: the key, the upload's address and
// body format (kept once obtained), the upload itself and its confirmation. Every exchange goes to
// the maker's host over https; with no host set nothing is asked and each answers false.

#include "app/services/mail/QLRSendSoldes.h"

#include <string>

class QLRPhoneUploadClient : public QLRPhoneUploadServices {
public:
    // An address the service gives that is not on the maker's host, over https, is not used.
    bool GetPhoneUploadTarget(ConstStringPtr key, std::string& url, std::string& format) override;
    // A transport failure has written its line to the system log already (without the query).
    bool PostUpload(const std::string& url, const std::string& body, QLRPhoneUploadError& error) override;
    bool ConfirmPhoneUpload(StringPtr key) override;
    bool RequestPhoneKey(StringPtr key) override;

private:
    std::string mUrl;
    std::string mFormat;
};
