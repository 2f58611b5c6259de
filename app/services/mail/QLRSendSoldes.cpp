/*
 * Sends a group's account balances by e-mail, to an address book entry, to a calendar to-do or to
 * a phone companion. SendSoldes has BuildSoldesTexts collect the balances of each account it can
 * read, then hands the text the chosen method needs to that method's sender. The senders may write
 * identifiers back into the preferences, so a caller must store them for the next send to find the
 * same entry. SendSoldesIfDue is the automatic way in, and InstallSoldesSending connects these
 * functions and the phone client to the rest of the program.
 */
#include "app/services/mail/QLRSendSoldes.h"

#include "app/services/mail/QLRPhoneUploadClient.h"
#include "app/services/mail/QLRUserSendSoldesAssistantForm.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/addressbook/CPAddressBook.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/views/CPCalendar.h"
#include "model/context/AddressBookServices.h"
#include "model/context/QLRCompteServices.h"
#include "model/context/QLRCalendarMaker.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/context/QLRMailServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/memory/Handles.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kSoldesTexts = 425;
constexpr std::uint32_t kHeadingItem = 78;
constexpr std::uint32_t kBankItem = 79;  // then real, final and card: 80 to 82
constexpr const char* kCalendarTag = "X-QLRID";
constexpr std::uint16_t kSmtpPort = 25;
constexpr std::uint16_t kMailTimeout = 30;

// The shop's orders keep the defaults' answer until their own subsystem comes.
class SoldesSendingServices : public QLRGroupAccountsServices {
public:
    // Works on a copy because the caller's preferences are const while a send may fill in an
    // identifier. The group is written to only after a successful send that changed something.
    void SendSoldes(QLRUserPreferences& group, const QLRUserSendSoldesPrefs& prefs) override {
        QLRUserSendSoldesPrefs sent = prefs;
        // The leading :: is needed: inside this class the plain name means this method, which
        // hides the free function.
        if (::SendSoldes(group, sent) && std::memcmp(&sent, &prefs, sizeof sent) != 0)
            group.SetSendSoldesPrefs(sent);
    }
    void RunSendSoldesAssistant(QLRUserPreferences& group) override { RunSendSoldesAssistantOn(group, nullptr); }
};

QLRPhoneUploadServices gNoPhoneUpload;
QLRPhoneUploadServices* gPhoneUpload = nullptr;

// Pascal string to std::string: byte 0 is the length and the characters follow, so the bytes 3,
// 'a', 'b', 'c' give "abc".
std::string Text(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Appends what fits within 255 characters.
void AppendCut(StringPtr line, const std::string& piece) {
    // The length byte cannot exceed 255, so the room never goes below zero. A line of 250
    // characters given a piece of 10 takes the first 5 and ends at 255; further pieces then add
    // nothing.
    const std::size_t room = 255 - line[0];
    const std::size_t count = std::min(room, piece.size());
    std::memcpy(line + 1 + line[0], piece.data(), count);
    line[0] = static_cast<unsigned char>(line[0] + count);
}

std::string WholeNumber(double value) {
    Str255 text;
    DoubleToPString(text, 0, false, value);
    return Text(text);
}

std::string ListText(std::uint32_t item) {
    Str255 text;
    GetListString(kSoldesTexts, item, text);
    return Text(text);
}

// The group file's name, extension included.
CPPString GroupName(QLRUserPreferences& group) {
    CPFileSpec file;
    group.GetFileSpec(file);
    return GetFileSpecName(file, true);
}

// ---- The phone companion's message: a small old-style property list.

struct PlistEntry;

// The kind decides which one of the fields counts; the others keep their defaults. A fresh value
// is an empty text, so arrays and dictionaries must have their kind set by whoever builds them.
struct PlistValue {
    enum class Kind { kText, kInteger, kArray, kDictionary } kind = Kind::kText;
    std::string text;
    std::int64_t integer = 0;
    std::vector<PlistValue> items;    // array
    std::vector<PlistEntry> entries;  // dictionary, in insertion order

    static PlistValue Of(std::string value);
    static PlistValue Integer(std::int64_t value);
};

// A dictionary's entry: a named struct rather than a pair, which may not hold the value's type
// while that type is still being declared.
struct PlistEntry {
    PlistEntry(std::string name, PlistValue content) : key(std::move(name)), value(std::move(content)) {}
    std::string key;
    PlistValue value;
};

// Of and Integer are defined only here because making a PlistValue needs the complete PlistEntry
// type its vector holds.
PlistValue PlistValue::Of(std::string value) {
    PlistValue made;
    made.text = std::move(value);
    return made;
}

PlistValue PlistValue::Integer(std::int64_t value) {
    PlistValue made;
    made.kind = Kind::kInteger;
    made.integer = value;
    return made;
}

// Quotes and backslashes get a backslash in front, and line feeds, returns and tabs become
// two-character escapes, so no character of an account name can end the string early. The text a"b
// is written as "a\"b".
void WriteQuoted(const std::string& text, std::string& out) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        out += c;
    }
    out += '"';
}

// Recursive: arrays and dictionaries write their children into the same output. Array items are
// separated by ", ", while each dictionary entry ends with "; ", the last included, as in
// {"version" = "1.0"; "date" = "x"; }.
void WritePlist(const PlistValue& value, std::string& out) {
    switch (value.kind) {
    case PlistValue::Kind::kText:
        WriteQuoted(value.text, out);
        break;
    case PlistValue::Kind::kInteger:
        out += std::to_string(value.integer);
        break;
    case PlistValue::Kind::kArray:
        out += '(';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0)
                out += ", ";
            WritePlist(value.items[i], out);
        }
        out += ')';
        break;
    case PlistValue::Kind::kDictionary:
        out += '{';
        for (const auto& [key, item] : value.entries) {
            WriteQuoted(key, out);
            out += " = ";
            WritePlist(item, out);
            out += "; ";
        }
        out += '}';
        break;
    }
}

// Mac Roman to ASCII, what has no ASCII form becoming "?".
std::string Ascii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return out;
}

void PutColour(QLRUserPreferences& group, std::int16_t index, const char* prefix, PlistValue& message) {
    RGBColor colour;
    // Without a colour from the group a default one is used, so the three keys are present in
    // every phone message.
    if (!group.GetColor(index, colour, nullptr))
        colour = RGBColor();
    const std::string name(prefix);
    message.entries.emplace_back(name + ".red", PlistValue::Integer(colour.red));
    message.entries.emplace_back(name + ".green", PlistValue::Integer(colour.green));
    message.entries.emplace_back(name + ".blue", PlistValue::Integer(colour.blue));
}

// One account's name, currency and balances, from the open account or the group's entry.
struct CompteSoldes {
    std::string name;
    OSType devise = 0;
    double banque = 0.0;
    double reel = 0.0;
    double final = 0.0;
    double encours = 0.0;
};

// Prefers the open account's own figures and falls back on what the group has recorded for that
// position. False means neither source could give the account, and the caller skips it.
bool ReadCompteSoldes(QLRUserPreferences& group, std::int32_t position, CompteSoldes& soldes) {
    QLRCompte* compte = nullptr;
    MontantSet totals;
    if (group.FindOpenCompte(position, compte, false) && compte != nullptr) {
        soldes.encours = compte->GetEncours();
        compte->GetSoldes(totals);
        Str255 name;
        static_cast<QLRCompteServices*>(compte)->GetName(name);
        soldes.name = Text(name);
        soldes.devise = compte->GetDevise();
    } else {
        std::int16_t id = 0;
        UserCompte entry;
        if (!group.GetCompteIdAt(position, id) || !group.GetUserCompteAt(position, entry))
            return false;
        Str255 name;
        group.GetComptesSet()->GetName(id, name);
        soldes.name = Text(name);
        soldes.encours = entry.encours;
        // The group's entry keeps its amounts in three sets, added here so that both branches
        // leave totals with the same meaning for the sums below.
        totals = entry.reports + entry.sums + entry.plusValues;
        // The entry holds an index into the group's currencies rather than a code; 0 means none
        // and is passed on as code 0.
        soldes.devise = entry.devise != 0 ? group.GetDeviseCode(static_cast<std::int16_t>(entry.devise)) : 0;
    }
    // Each balance includes the one before it. With pointe 100, engage -30 and prevu -20 the bank
    // balance is 100, the real one 70 and the final one 50.
    soldes.banque = totals.pointe;
    soldes.reel = totals.engage + totals.pointe;
    soldes.final = totals.prevu + totals.engage + totals.pointe;
    return true;
}

std::string Amount(QLRUserPreferences& group, double value) {
    Str255 text;
    DoubleToPString(text, group.GetDecimales(), group.GetMilliers(), value);
    return Text(text);
}

PlistValue CompteMessage(QLRUserPreferences& group, const CompteSoldes& soldes) {
    PlistValue compte;
    compte.kind = PlistValue::Kind::kDictionary;
    // Splits the four-character code from its highest byte down, so the result does not depend on
    // the machine's byte order. 0x45555200 gives 'E', 'U', 'R' and a zero byte, which the loop
    // turns into a space: "EUR ".
    const char code[4] = {static_cast<char>(soldes.devise >> 24), static_cast<char>(soldes.devise >> 16),
                          static_cast<char>(soldes.devise >> 8), static_cast<char>(soldes.devise)};
    std::string devise(code, 4);
    for (char& c : devise)
        if (c == 0)
            c = ' ';
    Str255 symbol;
    // Starts as an empty string, so there is a valid length byte even if the call below leaves it
    // alone.
    symbol[0] = 0;
    group.GetDeviseSymbol(soldes.devise, symbol);
    compte.entries.emplace_back("label", PlistValue::Of(soldes.name));
    compte.entries.emplace_back("devise", PlistValue::Of(devise));
    compte.entries.emplace_back("symbol", PlistValue::Of(Text(symbol).substr(0, 4)));
    compte.entries.emplace_back("solde_banque", PlistValue::Of(Amount(group, soldes.banque)));
    compte.entries.emplace_back("solde_reel", PlistValue::Of(Amount(group, soldes.reel)));
    compte.entries.emplace_back("solde_final", PlistValue::Of(Amount(group, soldes.final)));
    compte.entries.emplace_back("encours", PlistValue::Of(Amount(group, soldes.encours)));
    return compte;
}

void AppendCompteLine(const CompteSoldes& soldes, QLRSoldesTexts& texts) {
    Str255 line;
    line[0] = 0;
    // The return comes first because an account's text does not add one at its end: it closes the
    // previous account's line, and after a heading that already ends with a return it leaves a
    // blank line.
    AppendCut(line, "\r");
    AppendCut(line, soldes.name.substr(0, 254));
    AppendCut(line, ":");
    AppendCut(line, "\r");
    // The order must match the list items from kBankItem on, since the index picks both the label
    // and the amount: 79 goes with banque, 82 with encours.
    const double amounts[4] = {soldes.banque, soldes.reel, soldes.final, soldes.encours};
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (i > 0)
            AppendCut(line, ", ");
        AppendCut(line, ListText(kBankItem + i));
        AppendCut(line, WholeNumber(amounts[i]));
    }
    const std::string whole = Text(line);
    texts.body += whole;
    // The body takes every account's line, but the note is a single 255-character string, so later
    // accounts are cut or missing there.
    AppendCut(texts.note, whole);
}

// ---- The methods.

bool SendByMail(QLRUserPreferences& group, const QLRUserSendSoldesPrefs& prefs, const std::string& body) {
    std::int16_t error = 0;
    Handle block = platform::NewHandleClear(static_cast<std::uint32_t>(body.size()), error);
    // A failed allocation leaves as an exception, unlike a failed send, which returns false.
    // SendSoldesIfDue catches CPException.
    if (block == nullptr)
        ThrowBareCode(error);
    // Frees the block on every way out, including an exception from the mail service.
    struct Disposer {
        Handle handle;
        ~Disposer() { platform::DisposeHandle(handle); }
    } disposer{block};
    std::memcpy(HandleData(block), body.data(), body.size());
    const CPPString subject = GroupName(group);
    // The user's own address is passed twice, and the subject is the group's file name.
    return GetMailServices().SendMail(prefs.email, prefs.email, subject.GetPtr(), block, prefs.emailSMTP, false,
                                      nullptr, nullptr, kSmtpPort, nullptr, kMailTimeout) != 0;
}

bool SendToAddressBook(QLRUserPreferences& group, QLRUserSendSoldesPrefs& prefs, ConstStringPtr note) {
    CPAddressBookMaker* maker = GetAddressBookMaker();
    if (maker == nullptr)
        return false;
    std::unique_ptr<CPAddressBook> book = maker->MakeSystemAddressBook();
    const unsigned char none[1] = {0};
    if (book == nullptr || !book->Open(none, none))
        return false;
    std::unique_ptr<CPAddressBookEntry> entry;
    CPAddressBookRef ref = 0;
    // An identifier from an earlier send leads back to the same entry. If there is none, or it no
    // longer finds anything, entry stays null and a new person named after the group file is made.
    if (prefs.addressID[0] != 0 && book->FindEntryRef(prefs.addressID, ref))
        book->GetEntry(ref, entry);
    if (entry == nullptr && book->NewEntry(ab_code::kPerson, entry) && entry != nullptr) {
        const CPPString name = GroupName(group);
        entry->SetField(ab_code::kLastName, name.GetPtr());
    }
    bool saved = false;
    if (entry != nullptr) {
        entry->SetNote(note);
        saved = entry->Save();
        // The identifier is kept only once the entry has been saved, so the preferences do not
        // point to an entry that was never stored.
        if (saved)
            entry->GetId(prefs.addressID);
    }
    // The entry is released while its book is still open.
    entry.reset();
    book->Close();
    return saved;
}

bool SendToCalendar(QLRUserPreferences& group, QLRUserSendSoldesPrefs& prefs, ConstStringPtr note) {
    QLRCalendarMaker* maker = GetCalendarMaker();
    if (maker == nullptr)
        return false;
    const CPPString title = GroupName(group);
    std::unique_ptr<CPCalendar> calendar = maker->MakeCalendar(title.GetPtr(), CPPString::FromCString(kCalendarTag).GetPtr());
    if (calendar == nullptr || !calendar->Open())
        return false;
    std::unique_ptr<CPCalendarToDo> toDo;
    // Reuses the to-do of an earlier send when its identifier still finds one. Otherwise any
    // leftover is dropped and a new one requested.
    if (prefs.taskID[0] == 0 || !calendar->FindToDo(prefs.taskID, toDo) || toDo == nullptr) {
        toDo.reset();
        calendar->AddToDo(toDo);
    }
    if (toDo != nullptr) {
        toDo->SetDueDate(GetCurrentCPDate());
        toDo->SetTitle(CPPString::FromCString("Soldes").GetPtr());
        toDo->SetNotes(note);
        // Remembered for both a found and a new to-do, so that the next send can update it instead
        // of adding another.
        toDo->GetUID(prefs.taskID);
        toDo->Save();
        toDo.reset();
    }
    calendar->Close();
    return true;
}

bool SendToPhone(QLRUserSendSoldesPrefs& prefs, const std::string& propertyList) {
    QLRPhoneUploadServices& services = GetPhoneUploadServices();
    std::string url;
    std::string format;
    // Without a target there is nowhere to send to, so this stops before anything is encoded.
    if (!services.GetPhoneUploadTarget(prefs.iPhoneKey, url, format))
        return false;
    // The list is reduced to ASCII before encoding: Base64 would hide accented Mac Roman bytes
    // from the later Ascii call, which therefore affects only the format and the key.
    const std::string ascii = Ascii(propertyList);
    const std::string data = Base64Encoding(ByteVector(ascii.begin(), ascii.end()));
    std::string body = format;
    for (const auto& [marker, value] : {std::pair<std::string, std::string>{"^1", Text(prefs.iPhoneKey)},
                                        std::pair<std::string, std::string>{"^2", data}}) {
        // Replaces the first occurrence of each marker, the key for ^1 and then the encoded list
        // for ^2. A format lacking a marker is sent without that value.
        const std::size_t at = body.find(marker);
        if (at != std::string::npos)
            body.replace(at, marker.size(), value);
    }
    QLRPhoneUploadError error;
    if (!services.PostUpload(url, Ascii(body), error)) {
        // Only the address: the query and the body carry the key and the balances.
        if (error.code != 0 && !error.logged)
            platform::WriteSystemLog(error.domain + " " + std::to_string(error.code) + " " + error.description +
                                     " " + url.substr(0, url.find('?')));
        return false;
    }
    // A successful post is not enough: the confirmation decides the result. It receives the key as
    // a writable string, which is why the preferences are not const here.
    return services.ConfirmPhoneUpload(prefs.iPhoneKey);
}

}  // namespace

// This and the three defaults below refuse everything and leave their arguments untouched, so with
// no client installed a phone send ends with false.
bool QLRPhoneUploadServices::GetPhoneUploadTarget(ConstStringPtr, std::string&, std::string&) {
    return false;
}

bool QLRPhoneUploadServices::PostUpload(const std::string&, const std::string&, QLRPhoneUploadError&) {
    return false;
}

bool QLRPhoneUploadServices::ConfirmPhoneUpload(StringPtr) {
    return false;
}

bool QLRPhoneUploadServices::RequestPhoneKey(StringPtr) {
    return false;
}

// Never gives a null reference: until a client is set, or after null is set, the refusing default
// answers.
QLRPhoneUploadServices& GetPhoneUploadServices() {
    return gPhoneUpload != nullptr ? *gPhoneUpload : gNoPhoneUpload;
}

// Keeps the bare pointer without owning it, so the object must live for as long as it is
// installed.
void SetPhoneUploadServices(QLRPhoneUploadServices* services) {
    gPhoneUpload = services;
}

// Fills either the property list or the body and note, never both. All three are cleared first, so
// a reused texts object carries nothing over from an earlier call.
void BuildSoldesTexts(QLRUserPreferences& group, bool forPhone, QLRSoldesTexts& texts) {
    texts.body.clear();
    texts.note[0] = 0;
    texts.propertyList.clear();
    Str255 today;
    DateToShortPString(GetCurrentCPDate(), today);
    PlistValue message;
    message.kind = PlistValue::Kind::kDictionary;
    PlistValue comptes;
    comptes.kind = PlistValue::Kind::kArray;
    if (forPhone) {
        message.entries.emplace_back("version", PlistValue::Of("1.0"));
        message.entries.emplace_back("date", PlistValue::Of(Text(today)));
        PutColour(group, 3, "prevu", message);
        PutColour(group, 4, "engage", message);
        PutColour(group, 5, "pointe", message);
    } else {
        Str255 heading;
        GetListString(kSoldesTexts, kHeadingItem, heading);
        ReplaceParam(heading, 1, today);
        // Ends the heading with a return if there is room; a heading already at 255 characters
        // goes without.
        if (heading[0] < 255)
            AppendCut(heading, "\r");
        texts.body += Text(heading);
        AppendCut(texts.note, Text(heading));
    }
    const std::int32_t count = group.CountComptes();
    // Account positions count from 1, so the last one equals the count. An unreadable account is
    // left out without stopping the rest.
    for (std::int32_t position = 1; position <= count; ++position) {
        CompteSoldes soldes;
        if (!ReadCompteSoldes(group, position, soldes))
            continue;
        if (forPhone)
            comptes.items.push_back(CompteMessage(group, soldes));
        else
            AppendCompteLine(soldes, texts);
    }
    if (forPhone) {
        // Added after the loop because the array is moved into the message, which leaves comptes
        // with nothing to add to.
        message.entries.emplace_back("comptes", std::move(comptes));
        WritePlist(message, texts.propertyList);
    }
}

// The texts are built before the method is checked, so an unknown method also reads the accounts
// before returning false. An exception from a sender passes through to the caller.
bool SendSoldes(QLRUserPreferences& group, QLRUserSendSoldesPrefs& prefs) {
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, prefs.sendMethod == send_method::kPhoneCompanion, texts);
    switch (prefs.sendMethod) {
    case send_method::kEmail:
        return SendByMail(group, prefs, texts.body);
    case send_method::kAddressBook:
        return SendToAddressBook(group, prefs, texts.note);
    case send_method::kCalendar:
        return SendToCalendar(group, prefs, texts.note);
    case send_method::kPhoneCompanion:
        return SendToPhone(prefs, texts.propertyList);
    default:
        return false;
    }
}

// Each method has its own automatic switch, and only the one for the chosen method is looked at.
void SendSoldesIfDue(QLRUserPreferences& group) {
    try {
        QLRUserSendSoldesPrefs prefs;
        group.GetSendSoldesPrefs(prefs);
        switch (prefs.sendMethod) {
        case send_method::kEmail:
            if (prefs.emailAuto != 0 && SendSoldes(group, prefs)) {
                // The delay counts days and the date seconds: 7 adds 604800. It is added to the
                // stored date, not to today, and only after a successful send, so a failure leaves
                // the schedule as it was.
                prefs.emailNextDate += static_cast<CPDate>(prefs.emailDelay * 86400);
                group.SetSendSoldesPrefs(prefs);
            }
            break;
        case send_method::kAddressBook:
            if (prefs.addressUpdateAuto != 0)
                SendSoldes(group, prefs);
            break;
        case send_method::kCalendar:
            if (prefs.taskUpdateAuto != 0)
                SendSoldes(group, prefs);
            break;
        case send_method::kPhoneCompanion:
            if (prefs.iPhoneAuto != 0)
                SendSoldes(group, prefs);
            break;
        default:
            break;
        }
    } catch (const CPException&) {
        // A CPException ends here with a beep, so a failed automatic send does not interrupt
        // whatever called it.
        Beep();
    }
}

void InstallSoldesSending() {
    // Static because the setters are given addresses that must stay valid after this function
    // returns. The objects are built on the first call, and calling again installs the same two.
    static SoldesSendingServices services;
    static QLRPhoneUploadClient phone;
    SetGroupAccountsServices(&services);
    SetPhoneUploadServices(&phone);
}
