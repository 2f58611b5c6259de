// The check run before a payment file is offered, and the common texts of the files.

#include "tests/app/exchange/PaymentFilesTesting.h"

#include "app/exchange/payment/CfonbFileWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using testing_payment::BankedTiers;
using testing_payment::PaymentFileTest;
using testing_payment::SetText;

// The expected alerts are UTF-8, unlike the Mac Roman texts of the account. Literals are split
// after an escape when the next letter is a hexadecimal digit, such as the f here, which would
// otherwise be read as part of the escape.
const char* const kIssuerMessage =
    "Votre num\xC3\xA9ro d'\xC3\xA9metteur ne contient pas 6 ou 13 caract\xC3\xA8res ! Voir Pr\xC3\xA9"
    "f\xC3\xA9rences du compte, onglet Compte.";
const char* const kCompanyMessage =
    "Vous devez indiquer votre raison sociale. Voir Pr\xC3\xA9" "f\xC3\xA9rences du compte, onglet Banque.";
const char* const kRibMessage =
    "Vous devez indiquer votre RIB complet. Voir Pr\xC3\xA9" "f\xC3\xA9rences du compte, onglet Compte.";
const char* const kBankMessage =
    "Vous devez indiquer le nom de votre banque. Voir Pr\xC3\xA9" "f\xC3\xA9rences du compte, onglet Banque.";

// Runs tables of cases against CheckTeletransmission. Each case names a kind of file, a change to
// make first and the alert expected, if one is. The rows the change adds to Setup become the
// selection that is checked.
class PaymentFileCheckTest : public PaymentFileTest {
public:
    // What the selection of the case holds, and how the account is changed first.
    struct Setup {
        PaymentFileCheckTest& test;
        // 1 is a transfer, 2 a direct debit and 3 bills; several checks apply to some kinds only.
        std::int16_t kind;
        std::vector<ListDataItem> rows;
    };
    struct Case {
        const char* what;
        std::int16_t kind;
        // Runs after the bank details and the company name are restored, so a change made here is
        // what the check sees.
        std::function<void(Setup&)> arrange;
        std::optional<std::string> message;  // none: accepted
    };

    // Checks the same selection once quietly for the verdict and, when a refusal is expected,
    // again with reporting for the exact text. Both calls must refuse.
    void RunCase(const Case& c) {
        SCOPED_TRACE(c.what);
        // Undoes what an earlier case blanked in the bank details. Third parties are not removed
        // between cases.
        banque = fixtureBanque;
        compte->SetBanqueInfos(banque);
        SetCompany("Menuiserie Durand");
        Setup setup{*this, c.kind, {}};
        c.arrange(setup);
        const CPArray_T<ListDataItem> rows = Rows(setup.rows);
        // Quiet without report: an alert would fail the scripted prompts.
        EXPECT_EQ(qlr_payment::CheckTeletransmission(*compte, rows, c.kind, false), !c.message.has_value());
        if (c.message.has_value()) {
            // The alert has to be announced before the call that raises it.
            prompts.ExpectAlert(*c.message);
            EXPECT_FALSE(qlr_payment::CheckTeletransmission(*compte, rows, c.kind, true));
        }
    }

    // Copied while the fixture is constructed, before SetUp and before a case can alter banque, so
    // it remains the reference for RunCase.
    const QLRCompteBanqueInfos fixtureBanque = banque;
    int counter = 0;
    // Third parties pile up over the cases of a test, so a running number keeps their names apart:
    // Ok 1, then Ok 2.
    std::string Unique(const std::string& name) { return name + " " + std::to_string(++counter); }
};

// No case here adds a row, so the outcome depends on the account alone.
TEST_F(PaymentFileCheckTest, TheAccountIsCheckedBeforeItsOperations) {
    // Returns the function that does the change. It keeps only the pointer, which is fine for
    // string literals.
    const auto issuer = [](const char* text) {
        return [text](Setup& s) {
            s.test.SetIssuer(text);
        };
    };
    // The issuer number must have 6 or 13 characters for transfers and direct debits, and bills
    // ignore it. Branch code and account number are needed, but a missing key passes. The bank
    // name is required for bills only.
    const Case cases[] = {
        {"no issuer, transfer", 1, issuer(""), kIssuerMessage},
        {"7 characters, direct debit", 2, issuer("1234567"), kIssuerMessage},
        {"12 characters, transfer", 1, issuer("FR12ZZZ12345"), kIssuerMessage},
        {"6 characters", 1, issuer("123456"), std::nullopt},
        {"13 characters", 2, issuer("FR12ZZZ123456"), std::nullopt},
        {"no issuer, bills", 3, issuer(""), std::nullopt},
        {"7 characters, bills", 3, issuer("1234567"), std::nullopt},
        {"12 characters, bills", 3, issuer("FR12ZZZ12345"), std::nullopt},
        {"no company, before the issuer passes", 1, [](Setup& s) { s.test.SetCompany(""); }, kCompanyMessage},
        {"no branch code", 1,
         [](Setup& s) {
             // Changing the fixture's copy is not enough: the check reads the account, so the
             // details are handed back to it.
             SetText(s.test.banque.guichet, "");
             s.test.compte->SetBanqueInfos(s.test.banque);
         },
         kRibMessage},
        {"no account number", 3,
         [](Setup& s) {
             SetText(s.test.banque.numeroCompte, "");
             s.test.compte->SetBanqueInfos(s.test.banque);
         },
         kRibMessage},
        {"a missing key alone", 1,
         [](Setup& s) {
             SetText(s.test.banque.cleRIB, "");
             s.test.compte->SetBanqueInfos(s.test.banque);
         },
         std::nullopt},
        {"no bank name, bills", 3,
         [](Setup& s) {
             SetText(s.test.banque.banque, "");
             s.test.compte->SetBanqueInfos(s.test.banque);
         },
         kBankMessage},
        {"no bank name, transfer", 1,
         [](Setup& s) {
             SetText(s.test.banque.banque, "");
             s.test.compte->SetBanqueInfos(s.test.banque);
         },
         std::nullopt},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST_F(PaymentFileCheckTest, EveryOperationRowIsCheckedInOrderAndTheFirstProblemNamed) {
    const std::int16_t dupont = AddTiers("Dupont");
    // Empty fields and fields of blanks are mixed, so both must count as missing for the bank
    // details to be refused.
    UserTiers blank = BankedTiers();
    SetText(blank.banqueEtablissement, "  ");
    SetText(blank.banqueGuichet, "");
    SetText(blank.banqueNoCompte, "   ");
    SetText(blank.banqueCleRIB, " ");
    const std::int16_t martin = AddTiers("Martin", blank);
    // The same name in the group holds the bank details the account's record lacks.
    const std::int16_t bernard = AddTiers("Bernard", blank);
    AddTiers(group.GetTiersSet(), "Bernard", BankedTiers());
    // The account number matters for bills only, so the same third party passes in a transfer.
    UserTiers noAccount = BankedTiers();
    SetText(noAccount.noCompte, "");
    const std::int16_t petit = AddTiers("Petit", noAccount);
    // A mandate number and its signature date are needed for direct debits only; a date of 0
    // counts as missing.
    UserTiers noMandate = BankedTiers();
    SetText(noMandate.numeroMandat, "");
    const std::int16_t leroy = AddTiers("Leroy", noMandate);
    UserTiers undated = BankedTiers();
    undated.dateMandat = 0;
    const std::int16_t moreau = AddTiers("Moreau", undated);

    // Gives back a function that adds two rows. The values are captured by copy, because the
    // parameters are gone by the time the case runs.
    const auto put = [](double montant, std::int16_t tiers, std::uint8_t status = 1) {
        return [=](Setup& s) {
            // A good row first: the check goes on past it.
            s.rows.push_back(s.test.Put("Vente", s.kind == 1 ? -1.0 : 1.0, s.test.AddTiers(s.test.Unique("Ok"))));
            // The row under test comes second, so a check that stopped at the first row would miss
            // it.
            s.rows.push_back(s.test.Put("Loyer", montant, tiers, "", status));
        };
    };
    // The sign must suit the kind: expenses for transfers, receipts for the others. A receipt of
    // 0.00005 still passes in a transfer, as it is too small to count. Third party 0 means none,
    // while 999 is an id without a record, and each gets its own message.
    const Case cases[] = {
        {"a receipt in a transfer", 1, put(10.0, dupont),
         "L'op\xC3\xA9ration 'Loyer' n'a pas une d\xC3\xA9pense !"},
        {"a receipt within the tolerance", 1, put(0.00005, dupont), std::nullopt},
        {"an expense in a direct debit", 2, put(-10.0, dupont),
         "L'op\xC3\xA9ration 'Loyer' n'a pas une recette !"},
        {"an expense in bills", 3, put(-10.0, dupont), "L'op\xC3\xA9ration 'Loyer' n'a pas une recette !"},
        {"reconciled", 1, put(-10.0, dupont, 2), "L'op\xC3\xA9ration 'Loyer' est d\xC3\xA9j\xC3\xA0 point\xC3\xA9" "e !"},
        {"no third party", 1, put(-10.0, 0), "L'op\xC3\xA9ration 'Loyer' n'a pas de tiers !"},
        {"an unknown third party", 1, put(-10.0, 999), "Le tiers de l'op\xC3\xA9ration 'Loyer' n'existe pas !"},
        {"bank fields of blanks", 1, put(-10.0, martin), "Le tiers 'Martin' n'a pas de RIB !"},
        {"bank details in the group's record", 1, put(-10.0, bernard), std::nullopt},
        {"no account number, bills", 3, put(10.0, petit), "Le tiers 'Petit' n'a pas de no de compte !"},
        {"no account number, transfer", 1, put(-10.0, petit), std::nullopt},
        {"no mandate", 2, put(10.0, leroy), "Le tiers 'Leroy' n'a pas de num\xC3\xA9ro de mandat !"},
        {"no mandate, bills", 3, put(10.0, leroy), std::nullopt},
        {"no signature date", 2, put(10.0, moreau),
         "Le tiers 'Moreau' n'a pas de date de signature de mandat !"},
        {"a split-line row is not an operation", 1,
         [&](Setup& s) {
             // Read as an operation, this row would be refused twice over: it is a receipt in a
             // transfer and has no third party. Its type alone exempts it.
             ListDataItem row = s.test.Put("Loyer", 10.0, 0);
             row.type = list_row_kind::kSplitLine;
             s.rows.push_back(row);
         },
         std::nullopt},
        {"an empty selection", 2, [](Setup&) {}, std::nullopt},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST(PaymentFileTextTest, AmountsDatesAndFieldsTakeTheirFixedForms) {
    // The French decimal sign is a comma, yet the amounts below must still have a point.
    testing_locale::UseLocale("fr_FR");
    // The cents fields drop the sign and are filled with zeros on the left. A number too long
    // loses its leading digits: 1234567890125 has 13 digits, so a width of 12 keeps 234567890125.
    struct AmountCase {
        double value;
        const char* text;
        const char* cents16;
        const char* cents12;
    } const amounts[] = {
        {-1234.5, "-1234.50", "0000000000123450", "000000123450"},
        {250.0, "250.00", "0000000000025000", "000000025000"},
        {10.126, "10.13", "0000000000001013", "000000001013"},
        {0.00000001, "0.00", "0000000000000000", "000000000000"},
        {12345678901.25, "12345678901.25", "0001234567890125", "234567890125"},
    };
    for (const AmountCase& c : amounts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qlr_payment::AmountText(c.value), c.text);
        EXPECT_EQ(qlr_payment::CentsField(c.value, 16), c.cents16);
        EXPECT_EQ(qlr_payment::CentsField(c.value, 12), c.cents12);
    }
    // Letters lose their accents and become capitals, and punctuation goes without leaving a
    // blank. The source is cut to the width before that: the first 31 characters of the Facture
    // text end at the z, four signs are dropped, and four blanks fill the field again. A ligature
    // grows into two letters, so 5 bytes fill a width of 6.
    struct CleanCase {
        const char* source;  // Mac Roman
        std::size_t width;
        const char* field;
    } const cleaned[] = {
        {"Atelier (S.A.R.L.)", 24, "ATELIER SARL            "},
        {"Soci\x8Et\x8E G\x8En\x8Erale \x8C Lyon", 24, "SOCIETE GENERALE A LYON "},
        {"Facture 2024/03-15 : toiture, zingueries", 31, "FACTURE 20240315  TOITURE Z    "},
        {"\x83l\x8Eonore *+*", 10, "ELEONORE  "},
        {"\xCE" "uvre", 6, "OEUVRE"},
    };
    for (const CleanCase& c : cleaned) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(qlr_payment::CleanedField(testing_pstring::P(c.source).GetPtr(), c.width), c.field);
    }
    // MakeCPDate takes the day first, so this is 1 February, written with the month before the
    // day.
    EXPECT_EQ(qlr_payment::IsoDate(MakeCPDate(1, 2, 2023)), "2023-02-01");
    EXPECT_EQ(qlr_payment::CompactIban(testing_pstring::P("FR76 1090 7002").GetPtr()), "FR7610907002");
    // The test has no fixture to undo the locale set at its start, so it does this itself.
    testing_locale::UseLocale("");
}

}  // namespace
