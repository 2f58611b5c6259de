#pragma once
// The group's balances sent to the user's phone or organiser: by e-mail, into a contact of the
// address book, as a to-do of the group's calendar, or uploaded for the phone companion through
// the maker's web service. One sending with a given record, and the automatic one that reads the
// group's own record.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>

class QLRUserPreferences;
struct QLRUserSendSoldesPrefs;

// What a failed upload request tells.
struct QLRPhoneUploadError {
    std::string domain;
    std::int32_t code = 0;
    std::string description;
    // The transport wrote the line to the system log itself.
    bool logged = false;
};

// The maker's web service for the phone companion. The program's own go to the maker's host
// only; the defaults here reach nothing, so nothing leaves without a host.
class QLRPhoneUploadServices {
public:
    virtual ~QLRPhoneUploadServices() = default;
    // The address to post to and the body's format ("^1" the key, "^2" the data) for the key.
    virtual bool GetPhoneUploadTarget(ConstStringPtr key, std::string& url, std::string& format);
    // One POST of the body with only its length as header; false with the error when the exchange
    // did not take place (the answer itself is not looked at).
    virtual bool PostUpload(const std::string& url, const std::string& body, QLRPhoneUploadError& error);
    // Confirms the upload under the key, which the service's answer replaces.
    virtual bool ConfirmPhoneUpload(StringPtr key);
    // A new key, for the assistant.
    virtual bool RequestPhoneKey(StringPtr key);
};

QLRPhoneUploadServices& GetPhoneUploadServices();
// Null puts the ones that reach nothing back.
void SetPhoneUploadServices(QLRPhoneUploadServices* services);

// One sending by the record's method; true when it succeeded. The calendar method may write the
// to-do's id into the record and the phone method a new key: the caller stores the record.
bool SendSoldes(QLRUserPreferences& group, QLRUserSendSoldesPrefs& prefs);
// Sends at every call when the method's automatic flag is set; a sent automatic e-mail moves its
// next date on by its interval and the record is stored. Failures end in a beep.
void SendSoldesIfDue(QLRUserPreferences& group);

// The balances text of the sending (lines after CR, the note within 255 characters), and the
// phone companion's message as property-list text; exposed for the tests.
struct QLRSoldesTexts {
    std::string body;
    Str255 note;
    std::string propertyList;
};
void BuildSoldesTexts(QLRUserPreferences& group, bool forPhone, QLRSoldesTexts& texts);

// Installs, for the whole process, the group accounts' sending of the balances through this engine
// and its assistant, and the phone companion's exchanges with the maker's web service; the record
// a sending changes (the to-do's id, the phone's key) is stored back into the group.
void InstallSoldesSending();
