/*
 * Plugs in-memory doubles into the application's mail, calendar, address book and phone upload
 * services, and gives two accounts of a new group known balances. The sending code reaches the
 * doubles through these services, and they keep what they were given for the test to read.
 * Calendars, address books and their entries are made anew at a sending, while their stores live
 * in the maker doubles, so a second sending finds what the first saved. Outcomes are chosen by
 * flags such as accept and opens, which must be set before the sending.
 */
#pragma once
// What the balance-sending tests share: a group whose accounts are closed (their balances read
// from the group's entries: "Courant" bank 1234.56, real 1200.4, final -15.6), and doubles of the
// mail, the calendar, the address book and the maker's phone service.

#include "app/services/mail/QLRSendSoldes.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPCalendar.h"
#include "model/context/AddressBookServices.h"
#include "model/context/QLRCalendarMaker.h"
#include "model/context/QLRMailServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/system/SystemInfo.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_soldes {


using testing_pstring::Bytes;
using testing_pstring::P;

// Records the last mail and checks on the way what the sending code must keep to: no login, port
// 25, no attachment and a timeout of 30. A break of these rules fails whichever test sent the
// mail.
class MailDouble : public QLRMailServices {
public:
    std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                          ConstStringPtr server, bool authentication, ConstStringPtr, ConstStringPtr,
                          std::uint32_t port, const std::vector<CPFileSpec>* attachments,
                          std::uint16_t timeout) override {
        // Counted before the outcome is known, so a refused mail counts too.
        ++calls;
        this->from = Bytes(from);
        this->to = Bytes(to);
        this->subject = Bytes(subject);
        // The body is a block without a terminating zero; its length comes from the handle's size.
        this->body.assign(reinterpret_cast<const char*>(HandleData(body)), GetHandleSize(body));
        this->server = Bytes(server);
        EXPECT_FALSE(authentication);
        EXPECT_EQ(port, 25u);
        EXPECT_EQ(attachments, nullptr);
        EXPECT_EQ(timeout, 30);
        return accept ? 1 : 0;
    }
    bool accept = true;
    int calls = 0;
    std::string from, to, subject, body, server;
};

// To-dos by id; a new one gets its id at its Save.
struct ToDoStore {
    std::map<std::string, std::string> notes;
    int added = 0;
};

// Keeps its notes to itself until Save. An empty id marks a new to-do.
class ToDoDouble : public CPCalendarToDo {
public:
    ToDoDouble(ToDoStore& store, std::string id) : mStore(store), mId(std::move(id)) {}
    StringPtr GetUID(StringPtr uid) override {
        if (mId.empty())
            mId = "todo-" + std::to_string(++mStore.added);
        P(mId).CopyTo(uid);
        return uid;
    }
    void SetNotes(ConstStringPtr notes) override { mNotes = Bytes(notes); }
    bool Save() override {
        // Files the notes under the id, so GetUID has to come before Save for a new to-do.
        mStore.notes[mId] = mNotes;
        return true;
    }

private:
    ToDoStore& mStore;
    std::string mId;
    std::string mNotes;
};

class CalendarDouble : public CPCalendar {
public:
    // The flag is copied when the calendar is made, while the store is shared with the maker.
    CalendarDouble(bool opens, ToDoStore& store) : mOpens(opens), mStore(store) {}
    bool Open() override { return mOpens; }
    bool AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) override {
        toDo = std::make_unique<ToDoDouble>(mStore, "");
        return true;
    }
    bool FindToDo(ConstStringPtr uid, std::unique_ptr<CPCalendarToDo>& toDo) override {
        // Only saved to-dos can be found. The one returned starts with empty notes, so SetNotes
        // must come before Save or the stored text is lost.
        if (mStore.notes.count(Bytes(uid)) == 0)
            return false;
        toDo = std::make_unique<ToDoDouble>(mStore, Bytes(uid));
        return true;
    }

private:
    bool mOpens;
    ToDoStore& mStore;
};

class CalendarMakerDouble : public QLRCalendarMaker {
public:
    std::unique_ptr<CPCalendar> MakeCalendar(ConstStringPtr title, ConstStringPtr tag) override {
        this->title = Bytes(title);
        this->tag = Bytes(tag);
        return std::make_unique<CalendarDouble>(opens, store);
    }
    bool opens = true;
    std::string title, tag;
    ToDoStore store;
};

class PhoneDouble : public QLRPhoneUploadServices {
public:
    bool GetPhoneUploadTarget(ConstStringPtr, std::string& url, std::string& format) override {
        // Address and format are filled in even when target is false, so the caller must go by the
        // result.
        url = "https://maker.test/upload?x=1";
        format = "key=^1&data=^2";
        return target;
    }
    bool PostUpload(const std::string& url, const std::string& body, QLRPhoneUploadError& error) override {
        // A failed upload is recorded as well; an empty list therefore proves that no upload was
        // tried.
        posted.push_back(url + " " + body);
        error = failure;
        // An empty error domain stands for success, as in a failure left at its default.
        return failure.domain.empty();
    }
    bool ConfirmPhoneUpload(StringPtr key) override {
        // Overwrites the caller's key, which is how "ACK-99" reaches the record.
        P("ACK-99").CopyTo(key);
        return true;
    }
    // Empty: the service gives no key.
    bool RequestPhoneKey(StringPtr key) override {
        ++keyRequests;
        P(newKey).CopyTo(key);
        return !newKey.empty();
    }
    std::string newKey = "5678";
    int keyRequests = 0;
    bool target = true;
    QLRPhoneUploadError failure;
    std::vector<std::string> posted;
};

// Contacts by id: their last name and note, saved.
struct ContactStore {
    std::map<std::string, std::pair<std::string, std::string>> contacts;
    bool opens = true;
};

class ContactDouble : public CPAddressBookEntry {
public:
    ContactDouble(CPAddressBook& book, ContactStore& store, std::string id)
        : CPAddressBookEntry(book), mStore(store), mId(std::move(id)) {
        // An existing contact starts from its saved name and note, so a change to the note alone
        // keeps the name at Save.
        if (!mId.empty())
            mContact = mStore.contacts[mId];
    }
    StringPtr GetId(StringPtr id) override {
        P(mId).CopyTo(id);
        return id;
    }
    bool SetField(OSType field, ConstStringPtr text) override {
        // Only the last name is kept; other fields are accepted and dropped.
        if (field == ab_code::kLastName)
            mContact.first = Bytes(text);
        return true;
    }
    bool SetNote(ConstStringPtr text) override {
        mContact.second = Bytes(text);
        return true;
    }
    bool Save() override {
        // A new contact is numbered from the store's size, "1" for the first. This stays unique
        // because the double never removes a contact.
        if (mId.empty())
            mId = std::to_string(mStore.contacts.size() + 1);
        mStore.contacts[mId] = mContact;
        return true;
    }

private:
    ContactStore& mStore;
    std::string mId;
    std::pair<std::string, std::string> mContact;
};

class AddressBookDouble : public CPAddressBook {
public:
    explicit AddressBookDouble(ContactStore& store) : mStore(store) {}
    OSType GetKind() override { return FourCC("syst"); }
    OSType GetEntryModel() override { return 0; }
    bool IsAvailable() override { return true; }
    bool Open(ConstStringPtr, ConstStringPtr) override { return mStore.opens; }
    bool FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref) override {
        // Remembers the id asked for, known or not. GetEntry ignores its reference and opens this
        // id, so it must follow a successful search.
        mFound = Bytes(id);
        ref = 1;
        return mStore.contacts.count(mFound) != 0;
    }
    bool GetEntry(CPAddressBookRef, std::unique_ptr<CPAddressBookEntry>& entry) override {
        entry = std::make_unique<ContactDouble>(*this, mStore, mFound);
        return true;
    }
    bool NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry) override {
        EXPECT_EQ(kind, ab_code::kPerson);
        entry = std::make_unique<ContactDouble>(*this, mStore, "");
        return true;
    }

private:
    ContactStore& mStore;
    std::string mFound;
};

class AddressBookMakerDouble : public CPAddressBookMaker {
public:
    std::unique_ptr<CPAddressBook> MakeSystemAddressBook() override {
        return std::make_unique<AddressBookDouble>(store);
    }
    std::unique_ptr<CPAddressBook> MakeSOAPAddressBook(ConstStringPtr, ConstStringPtr, ConstStringPtr, ConstStringPtr,
                                                       ConstStringPtr) override {
        return nullptr;
    }
    ContactStore store;
};

class SendSoldesTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // Installs the doubles, then writes the balances into the group's stored entries, from which
    // they are read while the accounts are closed.
    SendSoldesTest() : group(NewGroup()) {
        SetMailServices(&mail);
        SetCalendarMaker(&calendars);
        SetAddressBookMaker(&books);
        SetPhoneUploadServices(&phone);
        platform::SetSystemLogSink([this](const std::string& line) { logged.push_back(line); });
        // Courant: bank 1234.56, real 1200.4, final -15.6, spread over the stored triples.
        UserCompte entry;
        EXPECT_TRUE(group.GetUserCompteAt(1, entry));
        // The balances add up across the triples. Bank takes the third values: 1000 + 234.56 =
        // 1234.56. Real adds the second ones: 1234.56 - 34.16 = 1200.4. Final adds the first ones:
        // 1200.4 - 1000 - 216 = -15.6.
        entry.reports.Set(-1000.0, 0.0, 1000.0);
        entry.sums.Set(-216.0, -34.16, 234.56);
        entry.plusValues.Clear();
        entry.encours = 0.0;
        // entry is a copy, so the changes count only once it is put back.
        EXPECT_TRUE(group.PutUserCompteAt(1, entry));
        EXPECT_TRUE(group.GetUserCompteAt(2, entry));
        entry.reports.Clear();
        entry.sums.Clear();
        // A third value alone enters the three balances, so bank, real and final are all -2.6. The
        // 12.0 of encours stays apart from them.
        entry.plusValues.Set(0.0, 0.0, -2.6);
        entry.encours = 12.0;
        EXPECT_TRUE(group.PutUserCompteAt(2, entry));
    }
    ~SendSoldesTest() override {
        // The sink and the services point into this fixture, so they are taken out before its
        // members are destroyed.
        platform::SetSystemLogSink(nullptr);
        SetPhoneUploadServices(nullptr);
        SetAddressBookMaker(nullptr);
        SetCalendarMaker(nullptr);
        SetMailServices(nullptr);
    }
    // Written with the date at the time of the call, through the same date functions as the
    // expected phone message, so it follows a clock set by the test.
    static std::string Heading() {
        Str255 today;
        DateToShortPString(GetCurrentCPDate(), today);
        return "Soldes au " + Bytes(today) + " :\r";
    }
    // Goes from the position, counted from 1, to the account's id and then to its name in the
    // group's set.
    std::string EntryName(std::int32_t position) {
        std::int16_t id = 0;
        EXPECT_TRUE(group.GetCompteIdAt(position, id));
        Str255 name;
        group.GetComptesSet()->GetName(id, name);
        return Bytes(name);
    }
    // Fills the address, server and phone key whatever the method, so a test can change method
    // freely. The other fields keep their defaults, among them the delay and the ids of the to-do
    // and the contact.
    QLRUserSendSoldesPrefs Prefs(std::uint8_t method) {
        QLRUserSendSoldesPrefs prefs;
        prefs.sendMethod = method;
        P("moi@exemple.test").CopyTo(prefs.email);
        P("smtp.exemple.test").CopyTo(prefs.emailSMTP);
        P("1234").CopyTo(prefs.iPhoneKey);
        return prefs;
    }

    QLRUserPreferences& group;
    MailDouble mail;
    CalendarMakerDouble calendars;
    AddressBookMakerDouble books;
    PhoneDouble phone;
    std::vector<std::string> logged;
};

}  // namespace testing_soldes
