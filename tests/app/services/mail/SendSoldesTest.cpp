// The balances sent by each method from a group whose accounts are closed (their balances read from
// the group's entries): the e-mail's text, the calendar's to-do found again by its id, the phone
// companion's upload through a double of the maker's service, and the automatic sending.

#include "app/services/mail/QLRSendSoldes.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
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

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

class MailDouble : public QLRMailServices {
public:
    std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                          ConstStringPtr server, bool authentication, ConstStringPtr, ConstStringPtr,
                          std::uint32_t port, const std::vector<CPFileSpec>* attachments,
                          std::uint16_t timeout) override {
        ++calls;
        this->from = Bytes(from);
        this->to = Bytes(to);
        this->subject = Bytes(subject);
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
    CalendarDouble(bool opens, ToDoStore& store) : mOpens(opens), mStore(store) {}
    bool Open() override { return mOpens; }
    bool AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) override {
        toDo = std::make_unique<ToDoDouble>(mStore, "");
        return true;
    }
    bool FindToDo(ConstStringPtr uid, std::unique_ptr<CPCalendarToDo>& toDo) override {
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
        url = "https://maker.test/upload?x=1";
        format = "key=^1&data=^2";
        return target;
    }
    bool PostUpload(const std::string& url, const std::string& body, QLRPhoneUploadError& error) override {
        posted.push_back(url + " " + body);
        error = failure;
        return failure.domain.empty();
    }
    bool ConfirmPhoneUpload(StringPtr key) override {
        P("ACK-99").CopyTo(key);
        return true;
    }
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
        if (!mId.empty())
            mContact = mStore.contacts[mId];
    }
    StringPtr GetId(StringPtr id) override {
        P(mId).CopyTo(id);
        return id;
    }
    bool SetField(OSType field, ConstStringPtr text) override {
        if (field == ab_code::kLastName)
            mContact.first = Bytes(text);
        return true;
    }
    bool SetNote(ConstStringPtr text) override {
        mContact.second = Bytes(text);
        return true;
    }
    bool Save() override {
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
    SendSoldesTest() : group(NewGroup()) {
        SetMailServices(&mail);
        SetCalendarMaker(&calendars);
        SetAddressBookMaker(&books);
        SetPhoneUploadServices(&phone);
        platform::SetSystemLogSink([this](const std::string& line) { logged.push_back(line); });
        // Courant: bank 1234.56, real 1200.4, final -15.6, spread over the stored triples.
        UserCompte entry;
        EXPECT_TRUE(group.GetUserCompteAt(1, entry));
        entry.reports.Set(-1000.0, 0.0, 1000.0);
        entry.sums.Set(-216.0, -34.16, 234.56);
        entry.plusValues.Clear();
        entry.encours = 0.0;
        EXPECT_TRUE(group.PutUserCompteAt(1, entry));
        EXPECT_TRUE(group.GetUserCompteAt(2, entry));
        entry.reports.Clear();
        entry.sums.Clear();
        entry.plusValues.Set(0.0, 0.0, -2.6);
        entry.encours = 12.0;
        EXPECT_TRUE(group.PutUserCompteAt(2, entry));
    }
    ~SendSoldesTest() override {
        platform::SetSystemLogSink(nullptr);
        SetPhoneUploadServices(nullptr);
        SetAddressBookMaker(nullptr);
        SetCalendarMaker(nullptr);
        SetMailServices(nullptr);
    }
    static std::string Heading() {
        Str255 today;
        DateToShortPString(GetCurrentCPDate(), today);
        return "Soldes au " + Bytes(today) + " :\r";
    }
    std::string EntryName(std::int32_t position) {
        std::int16_t id = 0;
        EXPECT_TRUE(group.GetCompteIdAt(position, id));
        Str255 name;
        group.GetComptesSet()->GetName(id, name);
        return Bytes(name);
    }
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

TEST_F(SendSoldesTest, TheMailCarriesTheHeadingAndOneLinePerAccountFromTheStoredEntries) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kEmail);
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(mail.body, Heading() + "\r" + EntryName(1) + ":\rB=1235, R=1200, F=-16, E=0" + "\r" + EntryName(2) +
                             ":\rB=-3, R=-3, F=-3, E=12");
    EXPECT_EQ(mail.from, "moi@exemple.test");
    EXPECT_EQ(mail.to, "moi@exemple.test");
    EXPECT_EQ(mail.server, "smtp.exemple.test");
    EXPECT_EQ(mail.subject, "Societe.soc");
    mail.accept = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
}

TEST_F(SendSoldesTest, TheNoteStopsAt255WhileTheBodyCarriesEveryLine) {
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Compte" + std::to_string(i) + ".cpt";
        QLRContainerCompte* made = nullptr;
        ASSERT_TRUE(app.NewCompte(Spec(name), made, 0));
        delete made;
        ASSERT_NE(group.AddCompte(Spec(name), 0), 0);
    }
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, false, texts);
    EXPECT_EQ(texts.note[0], 255);
    EXPECT_EQ(Bytes(texts.note), texts.body.substr(0, 255));
    EXPECT_NE(texts.body.find(EntryName(22) + ":\rB=0, R=0, F=0, E=0"), std::string::npos);
}

TEST_F(SendSoldesTest, ALongNameLeavesTheLineWithItsNameOnly) {
    std::int16_t id = 0;
    ASSERT_TRUE(group.GetCompteIdAt(1, id));
    group.GetComptesSet()->SetName(id, P(std::string(255, 'x')).GetPtr());
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, false, texts);
    const std::string line = "\r" + std::string(254, 'x');
    EXPECT_EQ(texts.body.substr(Heading().size(), line.size() + 1), line + "\r");
}

TEST_F(SendSoldesTest, TheCalendarToDoIsAddedOnceThenFoundByItsId) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kCalendar);
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");
    EXPECT_EQ(calendars.title, "Societe.soc");
    EXPECT_EQ(calendars.tag, "X-QLRID");
    EXPECT_EQ(calendars.store.notes["todo-1"].substr(0, Heading().size()), Heading());
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(calendars.store.added, 1);
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");

    calendars.opens = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");
}

TEST_F(SendSoldesTest, TheContactBearingTheGroupsNameIsMadeOnceThenUpdated) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kAddressBook);
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.addressID), "1");
    ASSERT_EQ(books.store.contacts.size(), 1u);
    EXPECT_EQ(books.store.contacts["1"].first, "Societe.soc");
    EXPECT_EQ(books.store.contacts["1"].second.substr(0, Heading().size()), Heading());
    books.store.contacts["1"].second.clear();
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(books.store.contacts.size(), 1u);
    EXPECT_FALSE(books.store.contacts["1"].second.empty());

    books.store.opens = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.addressID), "1");
}

TEST_F(SendSoldesTest, ThePhoneUploadPostsTheEncodedMessageAndKeepsTheAnsweredKey) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kPhoneCompanion);
    phone.target = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_TRUE(phone.posted.empty());

    phone.target = true;
    EXPECT_TRUE(SendSoldes(group, prefs));
    ASSERT_EQ(phone.posted.size(), 1u);
    const std::string prefix = "https://maker.test/upload?x=1 key=1234&data=";
    ASSERT_EQ(phone.posted[0].substr(0, prefix.size()), prefix);
    const ByteVector decoded = DataWithBase64EncodedString(phone.posted[0].substr(prefix.size()).c_str());
    const std::string text(decoded.begin(), decoded.end());
    Str255 today;
    DateToShortPString(GetCurrentCPDate(), today);
    std::string colours;
    for (std::int16_t index : {3, 4, 5}) {
        RGBColor colour;
        if (!group.GetColor(index, colour, nullptr))
            colour = RGBColor();
        const std::string name = index == 3 ? "prevu" : index == 4 ? "engage" : "pointe";
        colours += "\"" + name + ".red\" = " + std::to_string(colour.red) + "; \"" + name +
                   ".green\" = " + std::to_string(colour.green) + "; \"" + name + ".blue\" = " +
                   std::to_string(colour.blue) + "; ";
    }
    auto amount = [this](double value) {
        Str255 written;
        DoubleToPString(written, group.GetDecimales(), group.GetMilliers(), value);
        return Bytes(written);
    };
    auto compte = [&](std::int32_t position, double banque, double reel, double final, double encours) {
        return "{\"label\" = \"" + EntryName(position) + "\"; \"devise\" = \"    \"; \"symbol\" = \"\"; " +
               "\"solde_banque\" = \"" + amount(banque) + "\"; \"solde_reel\" = \"" + amount(reel) +
               "\"; \"solde_final\" = \"" + amount(final) + "\"; \"encours\" = \"" + amount(encours) + "\"; }";
    };
    EXPECT_EQ(text, "{\"version\" = \"1.0\"; \"date\" = \"" + Bytes(today) + "\"; " + colours +
                        "\"comptes\" = (" + compte(1, 1234.56, 1200.4, -15.6, 0.0) + ", " +
                        compte(2, -2.6, -2.6, -2.6, 12.0) + "); }");
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "ACK-99");
    EXPECT_TRUE(logged.empty());
}

TEST_F(SendSoldesTest, AFailedUploadLogsItsAddressWithoutQueryUnlessItsCodeIsZero) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kPhoneCompanion);
    phone.failure = {"NSURLErrorDomain", 0, "annulé"};
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_TRUE(logged.empty());
    phone.failure = {"NSURLErrorDomain", -1004, "refused"};
    EXPECT_FALSE(SendSoldes(group, prefs));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "NSURLErrorDomain -1004 refused https://maker.test/upload");
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "1234");
}

TEST_F(SendSoldesTest, TheAutomaticMailMovesItsDateOnlyWhenSent) {
    struct Case {
        std::uint8_t method;
        bool accept;
        int calls;
        bool moved;
    };
    for (const Case& c : {Case{send_method::kEmail, false, 1, false}, Case{send_method::kEmail, true, 1, true},
                          Case{0, true, 0, false}, Case{5, true, 0, false}}) {
        QLRUserSendSoldesPrefs prefs = Prefs(c.method);
        prefs.emailAuto = 1;
        prefs.emailNextDate = 1000000;
        group.SetSendSoldesPrefs(prefs);
        mail.accept = c.accept;
        mail.calls = 0;
        SendSoldesIfDue(group);
        QLRUserSendSoldesPrefs stored;
        group.GetSendSoldesPrefs(stored);
        EXPECT_EQ(mail.calls, c.calls);
        EXPECT_EQ(stored.emailNextDate, c.moved ? 1000000u + 8u * 86400u : 1000000u);
    }
}

}  // namespace
