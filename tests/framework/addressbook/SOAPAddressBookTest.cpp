// The remote address book against the local test server: each query compared with the text it
// must be, each answer read as the server words it, faults shown, and the state of what a failed
// save leaves.

#include "framework/addressbook/CPSOAPAddressBook.h"

#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/xml/XmlText.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// The tick count is frozen at this value in the fixture. A ping sends it as its test value, so the
// scripted ping answers can spell out 4242 as the echo that counts.
constexpr std::int64_t kTicks = 4242;

// Turns a whole XML document into text that can sit inside another element. Each character is
// looked at once, so the ampersand of an entity just written is not escaped again. Quotes stay as
// they are because the result is used as element content, not inside an attribute.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The server's reply carrying an "AB_Answer" document.
ScriptedAnswer Reply(const std::string& answer) {
    ScriptedAnswer reply;
    reply.fields = {{"Content-Type", "text/xml; charset=utf-8"}};
    // The answer document, with its own XML declaration, travels as escaped text in the answer
    // element, so a client has to parse twice: first the envelope, then the text found in it.
    // "<AB_Answer/>" goes out as "&lt;AB_Answer/&gt;", and an "&amp;" already in the answer
    // becomes "&amp;amp;".
    reply.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                 "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                 "<ns1:soap_ABResponse xmlns:ns1=\"urn:quillora:soap_AB\"><answer>" +
                 Escaped("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + answer) +
                 "</answer></ns1:soap_ABResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return reply;
}

// Code and text go into the envelope unescaped, so a caller must pass strings without markup
// characters.
ScriptedAnswer Fault(const std::string& code, const std::string& text) {
    ScriptedAnswer reply;
    // SOAP over HTTP sends its faults with status 500, so the client has to read the body of a
    // failed request to find the code and text.
    reply.status = 500;
    reply.body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                 "<SOAP-ENV:Fault><faultcode>" + code + "</faultcode><faultstring>" + text +
                 "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return reply;
}

// The text a query must be: the root's attributes, the identification for every command but
// "ping", then the command's lines (indented one level).
std::string Query(const std::string& type, const std::string& result, const std::vector<std::string>& lines,
                  const std::string& user = "dupont") {
    // An empty result leaves the attribute out altogether instead of writing result="". Commands
    // that expect no data back, such as "remove" or "set", are compared that way.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AB_Query version=\"1.0\" type=\"" + type +
                       "\" environment=\"mac\"" + (result.empty() ? "" : " result=\"" + result + "\"") + ">\n";
    // The password is the one the fixture's book is built with. The user is a parameter because a
    // test can change the account through Open.
    if (type != "ping")
        text += "    <identification>\n        <user>" + user + "</user>\n        <password>s3cret</password>\n"
                "    </identification>\n";
    // Only the first level of indentation is added here. Lines for nested elements must bring
    // their own further spaces, which is why the expected lists below contain strings that start
    // with four, eight or twelve spaces.
    for (const std::string& line : lines)
        text += "    " + line + "\n";
    return text + "</AB_Query>\n";
}

// The "query" parameter of a request's envelope.
std::string QueryOf(const testing_http::RecordedRequest& request) {
    platform::XmlNode document;
    // A body that does not parse gives a visible marker instead of an empty string, so a failed
    // comparison shows what went wrong.
    if (!platform::ParseXml(request.body.data(), request.body.size(), document))
        return "(no envelope)";
    const platform::XmlNode* node = document.children.empty() ? nullptr : document.children[0].get();
    // Walks from the envelope down to the parameter by exact names, prefixes included. If the
    // client wrote another prefix the walk would find nothing and the result would be empty. Among
    // children of the same name the last one is taken.
    for (const char* name : {"soap:Body", "m:soap_AB", "query"}) {
        const platform::XmlNode* child = nullptr;
        for (const auto& candidate : node != nullptr ? node->children : document.children)
            if (candidate->name == name)
                child = candidate.get();
        node = child;
    }
    // The parser has already undone the escaping of the parameter's text, so what is returned can
    // be compared directly with the plain document built by Query.
    return node != nullptr && !node->children.empty() ? node->children[0]->text : std::string();
}

// Gives each test its own server, network policy and book, with the ticks frozen. A test scripts
// an answer, calls the book, then compares the recorded request with Query.
class SOAPAddressBookTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the book exists before the ticks are
    // frozen. That is enough because a test sends its first request later.
    SOAPAddressBookTest() {
        platform::EnsureApplication();
        platform::SetTickOverride(kTicks);
    }
    // The override is global state and would otherwise reach the tests that run after this one.
    ~SOAPAddressBookTest() override { platform::ResetTickOverride(); }

    // An answer stays in force until the next call replaces it. Several tests rely on this and
    // make more than one request against a single scripted answer.
    void Answer(const std::string& answer) { server.Answer("/4DSOAP/", Reply(answer)); }
    void Answer(const ScriptedAnswer& reply) { server.Answer("/4DSOAP/", reply); }

    // Covers the requests recorded since the fixture was built, oldest first, including those sent
    // by StoredEntry.
    std::vector<std::string> Queries() const {
        std::vector<std::string> queries;
        for (const auto& request : server.Requests())
            queries.push_back(QueryOf(request));
        return queries;
    }
    std::string LastQuery() const {
        const std::vector<std::string> queries = Queries();
        // The marker makes a test that sent nothing fail with readable text; calling back() on an
        // empty vector would be undefined.
        return queries.empty() ? "(none)" : queries.back();
    }

    // A stored entry, as a "get" answers it.
    std::unique_ptr<CPAddressBookEntry> StoredEntry(const std::string& element) {
        // The answer remains scripted after this helper returns, and the "get" it causes is added
        // to the recorded requests.
        Answer("<AB_Answer>" + element + "</AB_Answer>");
        std::unique_ptr<CPAddressBookEntry> entry;
        // The reference asked for is fixed at 7, so the elements passed in carry id="7". An ASSERT
        // cannot be used in a function that returns a value, so a failure still returns the
        // pointer and callers that go on to use it check it for null first.
        EXPECT_TRUE(book.GetEntry(7, entry));
        return entry;
    }

    // The order of these three members matters. The policy and the book are both initialised from
    // the server, and C++ builds members in the order of their declaration and destroys them in
    // reverse, so the server has to come first.
    LocalHttpServer server;
    ScopedNetworkPolicy policy{server.Policy()};
    CPSOAPAddressBook book{P(server.Url("/4DSOAP/")), P(server.Url("/4DWSDL/")), P("SV_WebServices"), P("dupont"),
                           P("s3cret")};
};

// Keeps two cases apart: a field the entry does not give reads "(none)", while a field that is
// present but empty reads as an empty string.
std::string EntryField(CPAddressBookEntry& entry, OSType field) {
    Str255 text = {0};
    return entry.GetField(field, text) ? Bytes(text) : "(none)";
}

TEST_F(SOAPAddressBookTest, PingEchoesTheTestValue) {
    EXPECT_EQ(book.GetKind(), ab_code::kSOAPBook);
    EXPECT_EQ(book.GetEntryModel(), ab_code::kPersonsAndCompanies);
    // The port name is derived from the service name given to the constructor by adding "Port".
    EXPECT_EQ(Bytes(book.GetPortName()), "SV_WebServicesPort");
    // An answer counts only if its root is AB_Answer and its ping equals the number sent. The rows
    // fail one condition at a time: a number off by one, a word, no ping at all, and the right
    // number under another root.
    const struct {
        std::string answer;
        bool available;
    } cases[] = {
        {"<AB_Answer><ping>4242</ping></AB_Answer>", true},
        {"<AB_Answer><ping>4243</ping></AB_Answer>", false},
        {"<AB_Answer><ping>oui</ping></AB_Answer>", false},
        {"<AB_Answer/>", false},
        {"<Autre><ping>4242</ping></Autre>", false},
    };
    for (const auto& c : cases) {
        Answer(c.answer);
        EXPECT_EQ(book.IsAvailable(), c.available) << c.answer;
    }
    // The ping carries no identification, although the book has a user and a password.
    EXPECT_EQ(LastQuery(), Query("ping", "", {"<ping>", "    <test>4242</test>", "</ping>"}));
    const auto request = server.Requests().back();
    // The quotes are part of the header's value, around the service's namespace, a "#" and the
    // method name.
    EXPECT_EQ(request.Field("SOAPAction"), "\"urn:quillora:soap_AB#soap_AB\"");
}

TEST_F(SOAPAddressBookTest, TheServiceIsReachedOverHttpsOnly) {
    // Same host, port and path as the test server, with only the scheme changed, so the upgraded
    // address must come out equal to the server's own.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server.Port()) + "/4DSOAP/";
    CPSOAPAddressBook upgraded(P(plain), P("http://h/4DWSDL/"), P("S"), P(""), P(""));
    EXPECT_EQ(Bytes(upgraded.GetSOAPAddress()), server.Url("/4DSOAP/"));
    // The WSDL address is upgraded as well, with host and path kept.
    EXPECT_EQ(Bytes(upgraded.GetWSDLAddress()), "https://h/4DWSDL/");
    Answer("<AB_Answer><ping>4242</ping></AB_Answer>");
    // Shows that the rewritten address is the one really contacted: the scripted echo can only
    // come back from the test server.
    EXPECT_TRUE(upgraded.IsAvailable());
    CPSOAPAddressBook elsewhere(P("https://ailleurs.example/4DSOAP/"), P(""), P("S"), P(""), P(""));
    EXPECT_FALSE(elsewhere.IsAvailable()) << "a host the policy does not list";
}

TEST_F(SOAPAddressBookTest, OpenKeepsTheAccountAndContactsNothing) {
    // Open replaces the user name. The null second argument leaves the password alone, since the
    // query below still holds the constructor's one.
    EXPECT_TRUE(book.Open(P("martin"), nullptr));
    Answer("<AB_Answer/>");
    EXPECT_TRUE(book.RemoveEntry(3));
    EXPECT_EQ(LastQuery(), Query("remove", "", {"<remove>", "    <id>3</id>", "</remove>"}, "martin"));
    // The single request is the "remove"; had Open contacted the server there would be two.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SOAPAddressBookTest, CountAddsTheKindsAsked) {
    Answer("<AB_Answer><count><person>12</person><company>3</company></count></AB_Answer>");
    // One request carries a query element for each kind, and the parts of the answer are added: 12
    // + 3 = 15.
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 15);
    EXPECT_EQ(LastQuery(), Query("search", "count",
                                 {"<search>", "    <query kind=\"person\"/>", "    <query kind=\"company\"/>", "</search>"}));
    // The answer still holds both parts, but only the part of the kind asked is read, so the
    // company's 3 is left out.
    EXPECT_EQ(book.CountEntries(ab_code::kPerson), 12);
    EXPECT_EQ(book.CountEntries(ab_code::kCompany), 3);
    EXPECT_EQ(LastQuery(), Query("search", "count", {"<search>", "    <query kind=\"company\"/>", "</search>"}));
    Answer("<AB_Answer><count><company>3</company></count></AB_Answer>");
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 3) << "a missing part counts 0";
    // A bare number directly in the count element belongs to no kind and adds nothing.
    Answer("<AB_Answer><count>3</count></AB_Answer>");
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 0);
    // Without a count element the result is also 0, so a caller cannot tell an unusable answer
    // from an empty book.
    Answer("<AB_Answer/>");
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 0);
}

TEST_F(SOAPAddressBookTest, ASelectionWritesItsQueriesPersonFirst) {
    // Four children: two complete entries, an entry without id, and an element that is not an
    // entry. They separate what is counted from what can be fetched.
    Answer("<AB_Answer><entries><entry id=\"4\" kind=\"person\"/><entry id=\"9\" kind=\"company\"/>"
           "<entry kind=\"person\"/><note/></entries></AB_Answer>");
    std::unique_ptr<CPAddressBookSelection> selection;
    ASSERT_TRUE(book.SelectEntries(ab_code::kAll, selection, 50));
    EXPECT_EQ(LastQuery(), Query("search", "entries",
                                 {"<search>", "    <query kind=\"person\" limit=\"50\"/>",
                                  "    <query kind=\"company\" limit=\"50\"/>", "</search>"}));
    // The entry without id is counted and keeps its position, while the note is skipped.
    EXPECT_EQ(selection->Count(), 3);
    CPAddressBookRef ref = 0;
    std::unique_ptr<CPAddressBookEntry> entry;
    // Positions run from 1 to Count, so 0 and 4 both fall outside the three entries.
    EXPECT_FALSE(selection->GetAt(0, ref, &entry));
    EXPECT_FALSE(selection->GetAt(4, ref, &entry));
    EXPECT_FALSE(selection->GetAt(3, ref, &entry)) << "no id";
    ASSERT_TRUE(selection->GetAt(2, ref, &entry));
    EXPECT_EQ(ref, 9);
    EXPECT_EQ(entry->GetKind(), ab_code::kCompany);
    // The entry built from a selection refers to the very book that was searched, not to a copy.
    EXPECT_EQ(&entry->GetBook(), &book);

    // The selection held from the first call is passed again and gets the new result. A limit of 0
    // means no limit, and the attribute is then not written.
    ASSERT_TRUE(book.SelectEntries(ab_code::kCompany, selection, 0));
    EXPECT_EQ(LastQuery(), Query("search", "entries", {"<search>", "    <query kind=\"company\"/>", "</search>"}));
    Answer("<AB_Answer><entry/></AB_Answer>");
    // The entry sits directly under the root here; without the enclosing entries element the call
    // fails instead of giving an empty selection.
    EXPECT_FALSE(book.SelectEntries(ab_code::kAll, selection, 0)) << "no entries";
}

TEST_F(SOAPAddressBookTest, ASearchSendsItsConditionInEachQuery) {
    Answer("<AB_Answer><entries><entry id=\"4\"/></entries></AB_Answer>");
    std::unique_ptr<CPAddressBookSelection> selection;
    // The filter covers both kinds, so one search becomes two queries with the same condition. The
    // field code is written by its name on the server, "name" for the last name.
    ASSERT_TRUE(book.SearchEntries(ab_code::kPersonOrCompanyFilter, ab_code::kLastName, ab_code::kBeginsWith,
                                   P("Dup"), selection, 0));
    const std::vector<std::string> condition = {"        <condition>", "            <property>name</property>",
                                                "            <value>Dup</value>",
                                                "            <comparison>beginswith</comparison>",
                                                "        </condition>"};
    // The condition block is inserted twice, once in the person query and once in the company
    // query. Its lines bring eight spaces and Query adds four, which places them inside the query
    // elements.
    std::vector<std::string> lines = {"<search>", "    <query kind=\"person\">"};
    lines.insert(lines.end(), condition.begin(), condition.end());
    lines.insert(lines.end(), {"    </query>", "    <query kind=\"company\">"});
    lines.insert(lines.end(), condition.begin(), condition.end());
    lines.insert(lines.end(), {"    </query>", "</search>"});
    EXPECT_EQ(LastQuery(), Query("search", "entries", lines));
    EXPECT_EQ(selection->Count(), 1);

    // An unknown field code leaves an empty property element, and an unknown comparison leaves its
    // element out. The search is still sent, with its value and limit.
    ASSERT_TRUE(book.SearchEntries(ab_code::kPerson, FourCC("xxxx"), FourCC("yyyy"), P("v"), selection, 5));
    EXPECT_EQ(LastQuery(), Query("search", "entries",
                                 {"<search>", "    <query kind=\"person\" limit=\"5\">", "        <condition>",
                                  "            <property/>", "            <value>v</value>", "        </condition>",
                                  "    </query>", "</search>"}))
        << "codes outside the tables";
}

TEST_F(SOAPAddressBookTest, ASearchAnswerThatCannotBeReadIsReported) {
    std::unique_ptr<CPAddressBookSelection> selection;
    {
        // This object lives in its own block so that it is gone before the one below, which
        // expects no alert, takes over.
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectAlert("Impossible de comprendre la r\xC3\xA9ponse en provenance du serveur !");
        ScriptedAnswer broken = Reply("");
        // The 8 is the length of "<answer>", so the escaped opening tag lands at the start of the
        // inner text. The envelope stays well formed; only the second parse fails, on a root that
        // is never closed and has an XML declaration inside it.
        broken.body.replace(broken.body.find("<answer>") + 8, 0, "&lt;AB_Answer&gt;");
        Answer(broken);
        EXPECT_FALSE(book.SearchEntries(ab_code::kAll, ab_code::kCity, ab_code::kEqual, P("Paris"), selection, 0));
    }
    testing_prompts::ScriptedPrompts quiet;
    // The same broken answer is still scripted. SelectEntries fails like the search did but raises
    // no alert.
    EXPECT_FALSE(book.SelectEntries(ab_code::kAll, selection, 0)) << "the selection says nothing";
    EXPECT_EQ(selection, nullptr);
}

TEST_F(SOAPAddressBookTest, AFaultIsShownWithItsCode) {
    Answer(Fault("12", "Utilisateur inconnu"));
    testing_prompts::ScriptedPrompts prompts;
    // The alert is put together from the faultcode and the faultstring, separated by a comma.
    prompts.ExpectAlert("Erreur : 12, Utilisateur inconnu");
    // A fault gives a count of 0, the same value as for a count that is missing from the answer.
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 0);
    Answer(Fault("SOAP-ENV:Server", ""));
    // The call still fails on this fault; only the alert depends on the text.
    EXPECT_FALSE(book.RemoveEntry(1)) << "a fault without text is not shown";
}

TEST_F(SOAPAddressBookTest, NamesThatDifferOnlyInCaseAreRead) {
    // The root, the count element and its parts each have a different case from the one used in
    // the other answers, and are still found: 2 + 1 = 3.
    Answer("<ab_answer><COUNT><Person>2</Person><COMPANY>1</COMPANY></COUNT></ab_answer>");
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 3);
    // Here the attribute names vary as well, ID and KIND included, and the phone's "HomeFax" must
    // come out as its code.
    std::unique_ptr<CPAddressBookEntry> entry =
        StoredEntry("<Entry ID=\"7\" Kind=\"person\"><NAME>Dupont</NAME><FirstName>Jean</FirstName>"
                    "<Phone KIND=\"HomeFax\" name=\"Fax\"><Number>01</Number></Phone></Entry>");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetRef(), 7);
    EXPECT_EQ(entry->GetKind(), ab_code::kPerson);
    EXPECT_EQ(EntryField(*entry, ab_code::kLastName), "Dupont");
    EXPECT_EQ(EntryField(*entry, ab_code::kFirstName), "Jean");
    OSType kind = 0;
    Str255 name, number;
    ASSERT_TRUE(entry->GetPhoneAt(1, kind, name, number));
    EXPECT_EQ(kind, ab_code::kHomeFax);
    EXPECT_EQ(LastQuery(), Query("get", "entry", {"<get>", "    <id>7</id>", "</get>"}));
}

TEST_F(SOAPAddressBookTest, TheKindOfAnEntryIsReadExactly) {
    // Element and attribute names ignore case, but the value of an entry's kind does not:
    // "Company" gives 0 like an unknown word. The entry itself is still returned, so callers have
    // to expect a kind of 0.
    const struct {
        std::string kind;
        OSType code;
    } cases[] = {{"person", ab_code::kPerson}, {"company", ab_code::kCompany}, {"Company", 0}, {"autre", 0}};
    for (const auto& c : cases) {
        std::unique_ptr<CPAddressBookEntry> entry = StoredEntry("<entry id=\"7\" kind=\"" + c.kind + "\"/>");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetKind(), c.code) << c.kind;
    }
}

TEST_F(SOAPAddressBookTest, PhonesAndEmailsAreReadOnceFromTheEntry) {
    // The second phone has no number, and the second email has an "adresse" element in place of
    // "address". Both are there to be left out.
    std::unique_ptr<CPAddressBookEntry> entry = StoredEntry(
        "<entry id=\"7\" kind=\"person\">"
        "<phone kind=\"mobile\" name=\"Portable\"><number>06</number></phone>"
        "<phone kind=\"work\" name=\"Sans num\xC3\xA9ro\"/>"
        "<phone kind=\"pager\" name=\"Bip\"><number>07</number></phone>"
        "<email kind=\"OFFICE\" name=\"Bureau\"><address>b@e.fr</address></email>"
        "<email kind=\"home\"><adresse>x</adresse></email>"
        "</entry>");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->CountPhones(), 2) << "a phone without number is dropped";
    // Preset to a value other than 0, so that the 0 checked below must have been written by the
    // call.
    OSType kind = 1;
    Str255 name, text;
    // Positions are counted after the dropping, so the pager, third in the answer, is number 2.
    ASSERT_TRUE(entry->GetPhoneAt(2, kind, name, text));
    EXPECT_EQ(kind, 0u) << "a kind outside the table";
    EXPECT_EQ(Bytes(name), "Bip");
    EXPECT_EQ(Bytes(text), "07");
    ASSERT_EQ(entry->CountEmails(), 1);
    ASSERT_TRUE(entry->GetEmailAt(1, kind, name, text));
    EXPECT_EQ(kind, ab_code::kOfficeEmail);
    EXPECT_FALSE(entry->GetEmailAt(2, kind, name, text));
    EXPECT_TRUE(entry->RemovePhoneAt(1));
    // After the removal one phone is left, so position 2 no longer exists.
    EXPECT_FALSE(entry->RemovePhoneAt(2));
    // SetEmailAt changes an existing item and does not append: with one email kept, position 2 is
    // refused.
    EXPECT_FALSE(entry->SetEmailAt(2, ab_code::kHome, P("n"), P("a")));
}

TEST_F(SOAPAddressBookTest, ANewEntryIsAddedWithItsChangesAndNonEmptyItems) {
    std::unique_ptr<CPAddressBookEntry> entry;
    // The kind is fixed when the entry is created; the SetKind that follows has no effect on it.
    ASSERT_TRUE(book.NewEntry(ab_code::kCompany, entry));
    entry->SetKind(ab_code::kPerson);
    EXPECT_EQ(entry->GetKind(), ab_code::kCompany) << "SetKind changes nothing";
    EXPECT_TRUE(entry->SetField(ab_code::kCompanyName, P("Dupont SA")));
    EXPECT_TRUE(entry->SetField(ab_code::kZip, P("75002")));
    // The second value for the same code replaces the first but keeps its place, so the company
    // name is still sent before the zip code.
    EXPECT_TRUE(entry->SetField(ab_code::kCompanyName, P("Dupont & fils")));
    EXPECT_FALSE(entry->SetField(ab_code::kStreet, P("rue"))) << "not an entry field";
    // Setting by kind creates the item if there is none and gives it a standard label, which the
    // expected queries show as the name. An empty value still creates an item; whether it is sent
    // depends on the command.
    EXPECT_TRUE(entry->SetPhoneByKind(ab_code::kMobile, P("")));
    EXPECT_TRUE(entry->SetPhoneByKind(ab_code::kWork, P("01")));
    EXPECT_TRUE(entry->SetEmailByKind(ab_code::kWork, P("c@dupont.fr")));
    // An entry's pending changes can be read back before the save. The same is not true of an
    // address.
    EXPECT_EQ(EntryField(*entry, ab_code::kCompanyName), "Dupont & fils");
    // The reference is 0 until the server has given one, and this is the state in which a save
    // sends "add".
    EXPECT_EQ(entry->GetRef(), 0);
    Answer("<AB_Answer><entry id=\"31\" kind=\"company\"><company>Dupont &amp; fils</company>"
           "<zipcode>75002</zipcode></entry></AB_Answer>");
    ASSERT_TRUE(entry->Save());
    EXPECT_EQ(LastQuery(), Query("add", "entry",
                                 {"<add>", "    <kind>company</kind>", "    <property>", "        <name>company</name>",
                                  "        <value>Dupont &amp; fils</value>", "    </property>", "    <property>",
                                  "        <name>zipcode</name>", "        <value>75002</value>", "    </property>",
                                  "    <phone>", "        <type>work</type>", "        <name>T\xC3\xA9l travail</name>",
                                  "        <value>01</value>", "    </phone>", "    <email>", "        <type>work</type>",
                                  "        <name>Email travail</name>", "        <value>c@dupont.fr</value>",
                                  "    </email>", "</add>"}))
        << "the empty mobile is not sent; one property per code, in the place of its first change";
    // The reference comes from the id in the server's answer, and from here on the entry counts as
    // stored.
    EXPECT_EQ(entry->GetRef(), 31);
    Str255 id;
    EXPECT_EQ(Bytes(entry->GetId(id)), "31");
    // Once saved, fields are read from the answer and no longer from the pending changes. The zip
    // code was in both, yet reading gives nothing.
    EXPECT_EQ(EntryField(*entry, ab_code::kZip), "(none)") << "the zip code is not read back";
    EXPECT_EQ(EntryField(*entry, ab_code::kCompanyName), "Dupont & fils");

    // Stored now: a save sets it, empty items included.
    EXPECT_TRUE(entry->SetField(ab_code::kWeb, P("https://dupont.fr")));
    // Only the web address is sent as a property, because the earlier changes were cleared by the
    // first save. Phones and emails are sent in full each time, and they outlived an answer that
    // listed none.
    ASSERT_TRUE(entry->Save());
    EXPECT_EQ(LastQuery(), Query("set", "",
                                 {"<set>", "    <id>31</id>", "    <property>", "        <name>web</name>",
                                  "        <value>https://dupont.fr</value>", "    </property>", "    <phone>",
                                  "        <type>mobile</type>", "        <name>Portable</name>", "        <value/>",
                                  "    </phone>", "    <phone>", "        <type>work</type>",
                                  "        <name>T\xC3\xA9l travail</name>", "        <value>01</value>", "    </phone>",
                                  "    <email>", "        <type>work</type>", "        <name>Email travail</name>",
                                  "        <value>c@dupont.fr</value>", "    </email>", "</set>"}));
}

TEST_F(SOAPAddressBookTest, AFailedSaveLeavesTheEntryNewWithItsChanges) {
    std::unique_ptr<CPAddressBookEntry> entry;
    ASSERT_TRUE(book.NewEntry(ab_code::kPerson, entry));
    entry->SetField(ab_code::kLastName, P("Martin"));
    // Only the status is set, so the failure comes from HTTP and not from a SOAP fault.
    ScriptedAnswer missing;
    missing.status = 404;
    Answer(missing);
    EXPECT_FALSE(entry->Save());
    EXPECT_EQ(EntryField(*entry, ab_code::kLastName), "Martin");
    Answer("<AB_Answer><entry id=\"8\" kind=\"person\"><name>Martin</name></entry></AB_Answer>");
    // The retry needs no field set again: the failed save neither cleared the changes nor gave the
    // entry a reference, so the second request is identical to the first.
    ASSERT_TRUE(entry->Save());
    const std::vector<std::string> queries = Queries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0], queries[1]) << "\"add\" again, with the same changes";
    EXPECT_NE(queries[1].find("type=\"add\""), std::string::npos);
    EXPECT_EQ(entry->GetRef(), 8);
}

TEST_F(SOAPAddressBookTest, AnAddressIsSavedIntoItsEntry) {
    std::unique_ptr<CPAddressBookEntry> entry = StoredEntry(
        "<entry id=\"7\" kind=\"company\"><address name=\"Si\xC3\xA8ge\" type=\"Office\"><city>Lyon</city>"
        "<street1>1 rue A</street1></address><address name=\"D\xC3\xA9p\xC3\xB4t\" type=\"work\"/></entry>");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CountAddresses(), 2);
    // Refused even though position 1 exists.
    EXPECT_FALSE(entry->RemoveAddressAt(1));
    std::unique_ptr<CPAddressBookAddress> address;
    ASSERT_TRUE(entry->GetAddressByKind(ab_code::kOffice, address)) << "found ignoring case";
    Str255 text;
    ASSERT_TRUE(address->GetField(ab_code::kAddressCity, text));
    EXPECT_EQ(Bytes(text), "Lyon");
    // The type can be set through SetField but not read through GetField.
    EXPECT_FALSE(address->GetField(ab_code::kAddressType, text));
    EXPECT_TRUE(address->SetField(ab_code::kAddressCity, P("Villeurbanne")));
    // Set after the city, and sent after it: an address writes its properties in the order of the
    // changes.
    EXPECT_TRUE(address->SetField(ab_code::kAddressType, P("office")));
    EXPECT_FALSE(address->SetField(ab_code::kLastName, P("x")));
    ASSERT_TRUE(address->GetField(ab_code::kAddressCity, text));
    EXPECT_EQ(Bytes(text), "Lyon") << "pending changes are not read";
    // The answer's address matches by exact name and type.
    Answer("<AB_Answer><entry id=\"7\" kind=\"company\">"
           "<address name=\"si\xC3\xA8ge\" type=\"\"><city>Faux</city></address>"
           "<address name=\"Si\xC3\xA8ge\" type=\"\"><city>Villeurbanne</city></address></entry></AB_Answer>");
    // The address finds itself again in the answer by the name and type it was sent with. The
    // first candidate differs only in the case of its name and holds the city "Faux", so a
    // comparison ignoring case would show up in the city read below.
    ASSERT_TRUE(address->Save());
    EXPECT_EQ(LastQuery(), Query("set", "",
                                 {"<set>", "    <id>7</id>",
                                  "    <address action=\"set\" name=\"Si\xC3\xA8ge\" type=\"\">", "        <property>",
                                  "            <name>city</name>", "            <value>Villeurbanne</value>",
                                  "        </property>", "        <property>", "            <name>type</name>",
                                  "            <value>office</value>", "        </property>", "    </address>",
                                  "</set>"}))
        << "a type read as \"Office\" is no type";
    ASSERT_TRUE(address->GetField(ab_code::kAddressCity, text));
    EXPECT_EQ(Bytes(text), "Villeurbanne");
    EXPECT_EQ(entry->CountAddresses(), 2) << "the entry took the answer's content";

    // A new address: "add", without name; an answer without it fails, the entry keeps the answer.
    ASSERT_TRUE(entry->NewAddress(ab_code::kHome, address));
    address->SetField(ab_code::kStreet, P("2 rue B"));
    Answer("<AB_Answer><entry id=\"7\" kind=\"company\"><address name=\"Maison\" type=\"home\"/></entry></AB_Answer>");
    EXPECT_FALSE(address->Save());
    EXPECT_NE(LastQuery().find("<address action=\"add\" name=\"\" type=\"home\">"), std::string::npos) << LastQuery();
    // The entry takes over the answer's content even though the address's save failed: two
    // addresses before, only "Maison" now.
    EXPECT_EQ(entry->CountAddresses(), 1);
    // Looking up by name ignores case, unlike the matching done after a save.
    EXPECT_TRUE(entry->GetAddressByName(P("maison"), address));
    EXPECT_FALSE(entry->GetAddressByKind(ab_code::kWork, address));
}

TEST_F(SOAPAddressBookTest, LinksAreSetTestedAndListed) {
    Answer("<AB_Answer/>");
    // An answer with nothing in it is enough for success, since no result is asked for.
    EXPECT_TRUE(book.LinkEntries(4, 9));
    EXPECT_EQ(LastQuery(),
              Query("link", "", {"<link action=\"set\">", "    <id1>4</id1>", "    <id2>9</id2>", "</link>"}));
    // Only the exact text "yes" means linked; another case, "no" or an empty element all count as
    // not linked.
    const struct {
        std::string text;
        bool linked;
    } cases[] = {{"yes", true}, {"Yes", false}, {"no", false}, {"", false}};
    for (const auto& c : cases) {
        Answer("<AB_Answer><link>" + c.text + "</link></AB_Answer>");
        EXPECT_EQ(book.TestLink(4, 9), c.linked) << c.text;
    }
    EXPECT_EQ(LastQuery(),
              Query("link", "", {"<link action=\"test\">", "    <id1>4</id1>", "    <id2>9</id2>", "</link>"}));
    Answer("<AB_Answer><entries><entry id=\"9\"/></entries></AB_Answer>");
    std::unique_ptr<CPAddressBookSelection> selection;
    // The linked entries arrive as a selection, in the same entries element as a search's result.
    ASSERT_TRUE(book.GetLinkedEntries(4, selection));
    EXPECT_EQ(selection->Count(), 1);
    EXPECT_EQ(LastQuery(), Query("link", "entries", {"<link action=\"get\">", "    <id>4</id>", "</link>"}));
}

TEST_F(SOAPAddressBookTest, AnEntryByIndexGivesItsReference) {
    Answer("<AB_Answer><entry id=\"12\" kind=\"person\"/></AB_Answer>");
    CPAddressBookRef ref = 0;
    std::unique_ptr<CPAddressBookEntry> entry;
    // With kAll the kind is written as the word "all" in a single request, whereas a search or a
    // count writes one query per kind. The reference is taken from the answer's id.
    ASSERT_TRUE(book.GetEntryAt(ab_code::kAll, 3, ref, &entry));
    EXPECT_EQ(ref, 12);
    EXPECT_EQ(entry->GetRef(), 12);
    EXPECT_EQ(LastQuery(), Query("get", "entry", {"<get>", "    <kind>all</kind>", "    <index>3</index>", "</get>"}));
    // The entry pointer may be null when only the reference is wanted.
    ASSERT_TRUE(book.GetEntryAt(ab_code::kCompany, 1, ref, nullptr));
    EXPECT_NE(LastQuery().find("<kind>company</kind>"), std::string::npos);
    Answer("<AB_Answer><entry kind=\"person\"/></AB_Answer>");
    EXPECT_FALSE(book.GetEntryAt(ab_code::kAll, 3, ref, nullptr)) << "no id";
}

TEST_F(SOAPAddressBookTest, AnEventIsAddedAtEachSave) {
    std::unique_ptr<CPAddressBookEvent> event;
    ASSERT_TRUE(book.NewEvent(event));
    EXPECT_TRUE(event->SetField(ab_code::kEventPerson, P("4")));
    EXPECT_TRUE(event->SetField(ab_code::kEventAmount, P("120,50")));
    // An event accepts its own field codes only; the last name belongs to entries.
    EXPECT_FALSE(event->SetField(ab_code::kLastName, P("x")));
    // The event's answer is also wrapped in an entry element, and its id becomes the event's
    // reference.
    Answer("<AB_Answer><entry id=\"55\"><amount>120,50</amount><type>Facture</type></entry></AB_Answer>");
    ASSERT_TRUE(event->Save());
    EXPECT_EQ(LastQuery(), Query("add", "",
                                 {"<add>", "    <kind>event</kind>", "    <property>", "        <name>person</name>",
                                  "        <value>4</value>", "    </property>", "    <property>",
                                  "        <name>amount</name>", "        <value>120,50</value>", "    </property>",
                                  "</add>"}));
    EXPECT_EQ(event->GetRef(), 55);
    Str255 text;
    EXPECT_TRUE(event->GetField(ab_code::kEventAmount, text));
    EXPECT_FALSE(event->GetField(ab_code::kEventType, text)) << "the type is never read";
    EXPECT_TRUE(event->SetField(ab_code::kEventNote, P("Relance")));
    // The event has reference 55 by now, yet the save sends "add" again, without an id; an entry
    // would send "set" at this point. The note goes out under the server's name "comment".
    ASSERT_TRUE(event->Save());
    EXPECT_EQ(LastQuery(), Query("add", "",
                                 {"<add>", "    <kind>event</kind>", "    <property>", "        <name>comment</name>",
                                  "        <value>Relance</value>", "    </property>", "</add>"}))
        << "only the changes made since";
}

}  // namespace
