// The securities' prices: the price document written and read back, its link read again by the
// pending events, the prices set by code, and the web price service through a double.

#include "documents/account/QLROpenEvent.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRInternetServices.h"
#include "model/context/QLRWebPageReceiver.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs the securities' price updates on a real account and reads the outcome back as text. SetUp
// fills a new account with three securities dated kEarlier; a test then changes them from a
// document, by code, through the pending events or through the price service, and compares the
// rows of Prices, whose date word shows which securities were touched. PriceService and Pages take
// the place of the network: the account code reaches a PriceService for as long as the object
// lives, so a test declares it before calling the account. Expected alerts are queued in prompts
// before the call that shows them.
constexpr CPDate kEarlier = kNow - 30 * kDay;

// The maker's price service: answers by the security's name, and records what it was asked.
class PriceService : public QLRInternetServices {
public:
    // Registers itself, so declaring a local service is enough to make the account use it.
    PriceService() { SetInternetServices(this); }
    // Unregisters, so that a later lookup does not reach a destroyed object.
    ~PriceService() override { SetInternetServices(nullptr); }

    // The name alone decides the answer; the ISIN code is just recorded and put in the page
    // address. A name found in prices succeeds, any other fails with its text from errors.
    bool LookupSharePrice(ConstStringPtr name, ConstStringPtr isin, double& price, StringPtr, std::string& page,
                          std::string& error) override {
        // Recorded before the answer is chosen, so failed lookups count too. An empty ISIN leaves
        // a trailing space, as in "Obligation B ".
        asked.push_back(Bytes(name) + " " + Bytes(isin));
        const auto found = prices.find(Bytes(name));
        if (found == prices.end()) {
            // A name absent from errors gives an empty text here, which is how a failure without a
            // message is played.
            error = errors[Bytes(name)];
            return false;
        }
        price = found->second;
        page = "https://cours.example/" + Bytes(isin);
        return true;
    }

    std::map<std::string, double> prices;
    std::map<std::string, std::string> errors;
    std::vector<std::string> asked;
};

class Pages : public QLRWebPageReceiver {
public:
    void OpenPage(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// One row of SetUp's list; the braces there follow this order of fields.
struct Security {
    std::string name;
    std::string sicovam;
    std::string isin;
    double achat;
    double vente;
};

class TitresPricesTest : public AccountTest {
protected:
    // The table tests call this again for each case. The new account is created while the former
    // one is still open, since the assignment destroys the former afterwards; the counter
    // therefore gives them different files, Titres1.cpt, then Titres2.cpt.
    void SetUp() override {
        // A new account each time: a table's cases start afresh.
        compte = New("Titres" + std::to_string(++made) + ".cpt");
        // Three securities, dated a month ago: one with both codes, one with SICOVAM only, one without.
        for (const Security& s : {Security{"Action A", "120271", "FR0000120271", 1234.5, 1240.0},
                                  Security{"Obligation B", "004711", "", 98.25, 99.0},
                                  Security{"Fonds C", "", "", 10.0, 11.0}}) {
            Titre titre;
            P(s.sicovam).CopyTo(titre.codeSICOVAM);
            P(s.isin).CopyTo(titre.codeISIN);
            titre.coursAchat = s.achat;
            titre.coursVente = s.vente;
            titre.dateMAJ = kEarlier;
            CPPString name = P(s.name);
            Titres()->Add(Titres()->GetUniqueID(), name, &titre, sizeof titre);
        }
    }

    CPResourceSet* Titres() { return compte->GetTitresSet(); }
    // Returns a copy: a change to it reaches the account only through Set.
    Titre Get(const std::string& name) {
        Titre titre;
        Titres()->Get(Titres()->GetIDByName(P(name)), &titre, sizeof titre);
        return titre;
    }
    std::int16_t IdOf(const std::string& name) { return Titres()->GetIDByName(P(name)); }
    // Each security as "name achat vente date", the date "now", "before" or "none".
    std::vector<std::string> Prices() {
        std::vector<std::string> rows;
        // Positions count from 1, and the last one is included.
        for (std::int32_t position = 1; position <= Titres()->CountResources(); ++position) {
            const std::int16_t id = Titres()->GetIDAt(position, true);
            Titre titre;
            Titres()->Get(id, &titre, sizeof titre);
            Str255 name;
            Titres()->GetName(id, name);
            // Only the two exact dates have a word of their own. "none" stands for any other date,
            // a cleared one included, so a test that sets another date has to look at dateMAJ
            // itself.
            const char* date = titre.dateMAJ == kNow ? "now" : titre.dateMAJ == kEarlier ? "before" : "none";
            char row[128];
            std::snprintf(row, sizeof row, "%s %.2f %.2f %s", Bytes(name).c_str(), titre.coursAchat, titre.coursVente,
                          date);
            rows.emplace_back(row);
        }
        return rows;
    }
    // Replaces Cours.txt with the text and returns the reader's own answer, which can be true even
    // when some lines were not applied.
    bool Read(const std::string& text) {
        WriteBytes(Path("Cours.txt"), ByteVector(text.begin(), text.end()));
        return compte->ReadTitresPriceDocument(Spec("Cours.txt"));
    }

    std::unique_ptr<QLR3Compte> compte;
    int made = 0;
};

ByteVector Data(const std::string& text) {
    return ByteVector(text.begin(), text.end());
}

TEST_F(TitresPricesTest, TheDocumentHoldsOneLinePerSecurityWithTheGroupsNumbers) {
    // Turns on the thousands separator, which gives "1 234,50" below instead of "1234,50".
    group.SetMilliers(true);
    // Former content, to show that writing replaces the file rather than adding to it.
    WriteBytes(Path("Cours.txt"), ByteVector{'o', 'l', 'd'});
    ASSERT_TRUE(compte->WriteTitresPriceDocument(Spec("Cours.txt")));
    const std::string written = testing_files::ReadFileText(Path("Cours.txt"));
    // Name, code, buy price and sell price are parted by tabs, and a carriage return ends the
    // line. The ISIN code is written when there is one, otherwise the SICOVAM code, otherwise
    // nothing, which leaves two tabs in a row.
    EXPECT_EQ(written,
              "Action A\tFR0000120271\t1 234,50\t1 240,00\r"
              "Obligation B\t004711\t98,25\t99,00\r"
              "Fonds C\t\t10,00\t11,00\r");

    // Read back unedited: the same prices, every one dated now.
    ASSERT_TRUE(compte->ReadTitresPriceDocument(Spec("Cours.txt")));
    // The reader has to accept the written form: "1 234,50" comes back as 1234.50, and the code
    // written for a security matches that same security.
    EXPECT_EQ(Prices(), (std::vector<std::string>{"Action A 1234.50 1240.00 now", "Obligation B 98.25 99.00 now",
                                                  "Fonds C 10.00 11.00 now"}));

    // No securities: an empty document.
    for (const char* name : {"Action A", "Obligation B", "Fonds C"})
        Titres()->Remove(IdOf(name));
    ASSERT_TRUE(compte->WriteTitresPriceDocument(Spec("Cours.txt")));
    EXPECT_EQ(testing_files::ReadFileText(Path("Cours.txt")), "");
    EXPECT_FALSE(compte->WriteTitresPriceDocument(Spec("Absent/Cours.txt"))) << "a missing folder";
}

TEST_F(TitresPricesTest, ReadingAppliesWhatTheLinesAllowAndStopsAtTheFirstPriceThatIsNoNumber) {
    struct Case {
        const char* what;
        std::string text;
        // False means that the document was refused as a whole. Lines passed over, or a reading
        // ended early, still answer true.
        bool answer;
        std::vector<std::string> prices;
    };
    const std::vector<std::string> unchanged{"Action A 1234.50 1240.00 before", "Obligation B 98.25 99.00 before",
                                             "Fonds C 10.00 11.00 before"};
    // In the case of the codes, Action A takes 1 and 2 through its SICOVAM code. Obligation B is
    // given another security's ISIN, Fonds C has no code that X could equal, and the lowercase
    // ISIN does not match, so 7 and 8 are not applied. In the last case "1 000.5" gives 1000.50,
    // the empty sell price gives 0.00 and the fields after it are ignored. A three-field line
    // refuses the document only when it comes first.
    const Case cases[] = {
        {"a first line of three fields refuses the whole document",
         "Action A\tFR0000120271\t1\rObligation B\t\t2\t3\r", false, unchanged},
        {"an empty document", "", false, unchanged},
        {"an empty code updates by name, whatever the codes",
         "Action A\t\t1,5\t2\rFonds C\t\t3\t4", true,
         {"Action A 1.50 2.00 now", "Obligation B 98.25 99.00 before", "Fonds C 3.00 4.00 now"}},
        {"a code must be one of the security's, exactly",
         "Action A\t120271\t1\t2\rObligation B\tFR0000120271\t3\t4\rFonds C\tX\t5\t6\rAction A\tfr0000120271\t7\t8\r",
         true, {"Action A 1.00 2.00 now", "Obligation B 98.25 99.00 before", "Fonds C 10.00 11.00 before"}},
        {"letters end the reading, earlier lines kept",
         "Fonds C\t\t1\t2\rAction A\t\tcours\t5\rObligation B\t\t3\t4\r", true,
         {"Action A 1234.50 1240.00 before", "Obligation B 98.25 99.00 before", "Fonds C 1.00 2.00 now"}},
        {"unknown names and short lines are passed over; blanks, either separator and an empty price",
         "Inconnu\t\t1\t2\rAction A\t\t9\rObligation B\t004711\t1 000.5\t\t\textra\r\r", true,
         {"Action A 1234.50 1240.00 before", "Obligation B 1000.50 0.00 now", "Fonds C 10.00 11.00 before"}},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Read(c.text), c.answer) << c.what;
        // Compares all three securities, so a line applied to the wrong one shows up as well.
        EXPECT_EQ(Prices(), c.prices) << c.what;
    }
    EXPECT_FALSE(compte->ReadTitresPriceDocument(Spec("Absent.txt"))) << "no file";
}

TEST_F(TitresPricesTest, PricesGoToTheFirstSecurityWithTheCode) {
    // Gives Obligation B the ISIN code of Action A, so that two securities answer to it; Action A
    // was added first.
    Titre second = Get("Obligation B");
    P("FR0000120271").CopyTo(second.codeISIN);
    Titres()->Set(IdOf("Obligation B"), &second, sizeof second);
    // Neither kNow nor kEarlier, so finding it in the security proves that the date passed in was
    // stored.
    const CPDate date = kNow - kDay;
    EXPECT_TRUE(compte->SetTitrePricesByCode(P("FR0000120271"), date, 5.0, 6.0));
    EXPECT_TRUE(compte->SetTitrePricesByCode(P("004711"), date, 7.0, 8.0));
    EXPECT_FALSE(compte->SetTitrePricesByCode(P("999999"), date, 9.0, 9.0));
    // Fonds C has both codes empty, so a plain comparison would match it; its price of 10 is
    // checked below.
    EXPECT_FALSE(compte->SetTitrePricesByCode(P(""), date, 9.0, 9.0)) << "an empty code names no security";
    EXPECT_EQ(Get("Action A").coursVente, 6.0);
    EXPECT_EQ(Get("Action A").dateMAJ, date);
    EXPECT_EQ(Get("Obligation B").coursAchat, 7.0);
    EXPECT_EQ(Get("Fonds C").coursAchat, 10.0);
}

// The linked document is read again whenever the pending events carry out the price update.
TEST_F(TitresPricesTest, TheLinkedDocumentIsReadByThePendingEventsAndABadOneIsTold) {
    WriteBytes(Path("Cours.txt"), Data("Action A\t\t1\t2\r"));
    CPFileSpec own;
    compte->GetFileSpec(own);
    CPAliasRef link = compte->GetLinkedFileRef(0);
    ASSERT_TRUE(link.StoreFile(Spec("Cours.txt"), &own));
    QLRCompteTitresPrefs prefs;
    compte->GetTitresPrefs(prefs);
    // The preferences name the linked document by the record number of its reference, not by its
    // path.
    prefs.autoFileRefID = static_cast<std::uint16_t>(link.GetRecordId());
    prefs.autoUpdate = 0;
    // True means that there was no failure to report, not that something was read; the unchanged
    // date below shows the difference.
    EXPECT_TRUE(compte->UpdateTitresFromLinkedDocument(prefs)) << "off: nothing read";
    EXPECT_EQ(Get("Action A").dateMAJ, kEarlier);

    prefs.autoUpdate = 1;
    // The events are given no preferences, so these must be stored in the account first. The
    // direct calls in this test pass theirs as an argument.
    compte->SetTitresPrefs(prefs);
    CPArray_T<QLROpenEvent> events;
    compte->CollectOpenEvents(kNow, events);
    ASSERT_EQ(events.GetCount(), 1u);
    compte->ProcessOpenEvents(events);
    EXPECT_EQ(Prices().front(), "Action A 1.00 2.00 now");

    // Three fields on the first line: the whole document is refused, and this time the user is
    // told.
    WriteBytes(Path("Cours.txt"), Data("Action A\t\t3\r"));
    prompts.ExpectAlert("Erreur de format de fichier de mise \xC3\xA0 jour des cours !");
    EXPECT_FALSE(compte->UpdateTitresFromLinkedDocument(prefs));

    // Moved out of reach: the user is asked for it, and may decline.
    std::filesystem::create_directories(Path("Ailleurs"));
    std::filesystem::rename(Path("Cours.txt"), Path("Ailleurs/Cours.txt"));
    prompts.ExpectAlert("Fichier de mise \xC3\xA0 jour des cours", 2);
    // Declining counts as no failure, like an update that is switched off.
    EXPECT_TRUE(compte->UpdateTitresFromLinkedDocument(prefs));

    // One past the existing reference, so the lookup finds nothing; no alert is queued for it.
    prefs.autoFileRefID = static_cast<std::uint16_t>(link.GetRecordId() + 1);
    EXPECT_TRUE(compte->UpdateTitresFromLinkedDocument(prefs)) << "no reference under that id";
}

TEST_F(TitresPricesTest, TheWebPriceIsTheSellPriceAndOnlySecuritiesWithACodeAreAsked) {
    PriceService service;
    service.prices = {{"Action A", 1250.0}};
    service.errors = {{"Obligation B", "Titre inconnu"}};
    std::string error;
    EXPECT_TRUE(compte->FetchTitreCours(IdOf("Action A"), error));
    EXPECT_FALSE(compte->FetchTitreCours(IdOf("Obligation B"), error));
    EXPECT_EQ(error, "Titre inconnu");
    // Emptied first, so that the text left by Obligation B is not taken for one from this call.
    error.clear();
    EXPECT_FALSE(compte->FetchTitreCours(IdOf("Fonds C"), error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(compte->FetchTitreCours(999, error)) << "no such security";
    // Four fetches gave two requests: Fonds C and the unknown id 999 stop before the service.
    // Obligation B is sent because it has a SICOVAM code, though its ISIN is empty.
    EXPECT_EQ(service.asked, (std::vector<std::string>{"Action A FR0000120271", "Obligation B "}))
        << "by name and ISIN code; the security without a code is not sent";
    // A success changes the sell price and the date and leaves the buy price at 1234.50. A failure
    // keeps both prices but clears the date.
    EXPECT_EQ(Prices(), (std::vector<std::string>{"Action A 1234.50 1250.00 now", "Obligation B 98.25 99.00 none",
                                                  "Fonds C 10.00 11.00 none"}));

    // The page alone: the security stays as it is.
    Pages pages;
    error.clear();
    EXPECT_TRUE(compte->UpdateTitreCours(IdOf("Action A"), &pages, &error));
    // The receiver and the error text are both optional; without a receiver the service is still
    // asked, but no page opens.
    EXPECT_TRUE(compte->UpdateTitreCours(IdOf("Action A"), nullptr, nullptr));
    EXPECT_FALSE(compte->UpdateTitreCours(IdOf("Obligation B"), &pages, &error));
    EXPECT_FALSE(compte->UpdateTitreCours(IdOf("Obligation B"), nullptr, nullptr));
    EXPECT_FALSE(compte->UpdateTitreCours(IdOf("Fonds C"), &pages, &error));
    EXPECT_EQ(pages.opened, std::vector<std::string>{"https://cours.example/FR0000120271"});
    // Still the text of Obligation B: the later call for Fonds C fails without touching it.
    EXPECT_EQ(error, "Titre inconnu");
    // Two requests from the fetches above and four from these calls, two for Action A and two for
    // Obligation B.
    EXPECT_EQ(service.asked.size(), 6u);
    EXPECT_EQ(Prices().front(), "Action A 1234.50 1250.00 now");
}

TEST_F(TitresPricesTest, UpdatingEveryPriceTellsTheFailuresOfSecuritiesWithACode) {
    struct Case {
        std::map<std::string, std::string> errors;  // the failing securities
        // Without a value, no alert may appear.
        std::optional<std::string> message;
    };
    // One failure gives the singular, with its text in brackets if it has one. Two give the
    // plural, and the text quoted is that of the last failure: "Délai dépassé" from Action A is
    // not shown when Obligation B then fails without a text.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"Action A", ""}}, "Une erreur est intervenue !"},
        {{{"Action A", "Délai dépassé"}}, "Une erreur est intervenue (Délai dépassé)"},
        {{{"Action A", "Délai dépassé"}, {"Obligation B", ""}}, "Plusieurs erreurs sont intervenues !"},
        {{{"Action A", ""}, {"Obligation B", "Titre inconnu"}},
         "Plusieurs erreurs sont intervenues dont : Titre inconnu"},
    };
    for (const Case& c : cases) {
        SetUp();
        PriceService service;
        // Fonds C gets a price of 50 as well, so its unchanged row cannot be due to a missing
        // price.
        for (const char* name : {"Action A", "Obligation B", "Fonds C"})
            if (!c.errors.contains(name))
                service.prices[name] = 50.0;
        service.errors = c.errors;
        // The prompts pile up from case to case, so the count is compared with the one before the
        // update.
        const std::size_t shown = prompts.Shown().size();
        if (c.message)
            prompts.ExpectAlert(*c.message);
        compte->UpdateAllTitresCours();
        EXPECT_EQ(prompts.Shown().size(), shown + (c.message ? 1 : 0));
        EXPECT_EQ(service.asked.size(), 2u) << "the security without a code is not sent";
        EXPECT_EQ(Prices().back(), "Fonds C 10.00 11.00 none") << "but its date is cleared";
    }
    // The account's opening has its own progress window before.
    const std::vector<std::string>& progress = prompts.Progress();
    // The literal is split because the c of "cup" would otherwise be read as one more digit of the
    // escape \xA9. Five is one progress window for each case, the one without failures included.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "begin R\xC3\xA9" "cup\xC3\xA9ration des cours sur Internet"),
              5);
    EXPECT_EQ(progress.back(), "end");
}

TEST_F(TitresPricesTest, WithoutAServiceEveryLookupFailsQuietly) {
    // Filled beforehand, to show that a failed fetch wipes the former text.
    std::string error = "former";
    EXPECT_FALSE(compte->FetchTitreCours(IdOf("Action A"), error));
    EXPECT_EQ(error, "");
    // Two securities have a code and both fail without a text, hence the plural with nothing
    // quoted.
    prompts.ExpectAlert("Plusieurs erreurs sont intervenues !");
    compte->UpdateAllTitresCours();
}

}  // namespace
