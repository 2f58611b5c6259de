// The group's simple record dialogs: the VAT rate's kinds both ways with the rate shown only where
// a kind takes one, the focus on the account number, the colour row, the article's closed-up rows
// and its empty quantity decimals, the fixed asset's years and months, the directory's rows and
// password by type, and a cancel that leaves everything as it was.

#include "tests/app/group/RecordDialogTesting.h"

#include "app/group/dialogs/QLRRecordEditDialogs.h"
#include "framework/foundation/io/Scrambler.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace testing_record_dialogs;

// Opens each record dialog through the shared fixture with a queued script, then checks what the
// open panel showed and what came back in the name and the record. Look steps copy the panel's
// state into locals, often started at a value the check would reject, so that a step that did not
// run shows up. Several tests edit the same record twice, and the second run then builds on what
// the first stored. An alert or a cancelled prompt leaves the dialog open, so those scripts carry
// on with a corrected value, another OK or Escape.
constexpr int kTauxDialog = 1500;
constexpr int kTauxName = 4;
constexpr int kTauxKind = 5;
constexpr int kTauxRate = 7;
constexpr int kTauxZero = 8;
constexpr int kTauxCompte = 11;

// Builds a rate from the four bytes that together choose the entry in the kind pop-up. The rate
// itself defaults to 5.5, as most cases look only at the bytes.
TauxTVA Rate(std::uint8_t affectation, std::uint8_t typeOfTaux, std::uint8_t typeOfTVA, std::uint8_t immobilisation,
             double taux = 5.5) {
    TauxTVA rate;
    rate.taux = taux;
    rate.affectation = affectation;
    rate.typeOfTaux = typeOfTaux;
    rate.typeOfTVA = typeOfTVA;
    rate.immobilisation = immobilisation;
    return rate;
}

// The starting record is an ordinary sale of goods at the normal rate of 20, a kind that does take
// a rate.
class TauxTVADialogTest : public RecordDialogTest {
protected:
    // Passes false for the focus on the account number. The test that needs both settings calls
    // EditTauxTVADialog itself.
    bool Edit() { return editors.EditTauxTVADialog(name, record, false, format, nullptr); }

    CPPString name = P("TVA");
    TauxTVA record = Rate(1, 1, 1, 0, 20.0);
};

// The record starts at 20, so the 0 stored at the end shows that choosing such a kind drops the
// old rate and does not merely hide it.
TEST_F(TauxTVADialogTest, TheKindsWithoutRateShowTheZeroTextAndStoreNoRate) {
    const struct {
        int entry;
        const char* text;
        std::uint8_t affectation;
    } cases[] = {
        {13, "Livraisons CE", 2},
        {18, "Exports hors CE", 3},
        {19, "Imports hors CE", 6},
        {20, "Versements de TVA", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Restored for each case, since the accepted run before it has stored another kind and a
        // rate of 0.
        record = Rate(1, 1, 1, 0, 20.0);
        std::string kind;
        std::string zero;
        bool rateShown = true;
        prompts.ExpectDialog(kTauxDialog)
            .ChooseEntry(kTauxKind, c.entry)
            .Look([&](platform::DialogPort& panel) {
                kind = ItemText(panel, kTauxKind);
                // A hidden zero text is read as empty, so it cannot pass the check for "0,00".
                zero = IsShown(panel, kTauxZero) ? ItemText(panel, kTauxZero) : "";
                rateShown = IsShown(panel, kTauxRate);
            })
            .Click(kRecordOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(kind, c.text);
        EXPECT_EQ(zero, "0,00");
        EXPECT_FALSE(rateShown);
        EXPECT_EQ(record.taux, 0.0);
        EXPECT_EQ(record.affectation, c.affectation);
    }
}

// Entry 17 must store 5 for an acquisition, 2 for the reduced rate, 1 for goods and 1 for a fixed
// asset. Unlike the kinds above, it keeps its rate field visible and stores the 5,5 entered there.
TEST_F(TauxTVADialogTest, AReducedFixedAssetAcquisitionKeepsItsRateAndItsKindBytes) {
    bool rateShown = false;
    prompts.ExpectDialog(kTauxDialog)
        .ChooseEntry(kTauxKind, 17)
        .Look([&](platform::DialogPort& panel) {
            rateShown = IsShown(panel, kTauxRate) && !IsShown(panel, kTauxZero);
            SetItemText(panel, kTauxRate, "5,5");
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_TRUE(rateShown);
    EXPECT_DOUBLE_EQ(record.taux, 5.5);
    EXPECT_EQ((std::vector<int>{record.affectation, record.typeOfTaux, record.typeOfTVA, record.immobilisation}),
              (std::vector<int>{5, 2, 1, 1}));
}

// Goes the other way, from stored bytes to the entry shown. With affectation 7 the remaining bytes
// do not change the entry, while 0, 9 and a rate type of 7 match nothing and fall back to the
// first one.
TEST_F(TauxTVADialogTest, TheKindBytesShowTheirEntryAndOddOnesTheFirst) {
    const struct {
        TauxTVA rate;
        const char* shown;
    } cases[] = {
        {Rate(4, 1, 2, 1), "Achats prestations immobilis\xC3\xA9" "es"},
        {Rate(5, 2, 1, 0), "Acquisitions CE taux r\xC3\xA9" "duit"},
        {Rate(1, 4, 2, 0), "Ventes prestations taux r\xC3\xA9" "duit (DOM)"},
        {Rate(7, 1, 2, 1), "Versements de TVA"},
        {Rate(0, 0, 0, 0), "Ventes de biens taux normal"},
        {Rate(9, 1, 1, 0), "Ventes de biens taux normal"},
        {Rate(1, 7, 1, 0), "Ventes de biens taux normal"},
    };
    for (const auto& c : cases) {
        record = c.rate;
        std::string shown;
        prompts.ExpectDialog(kTauxDialog)
            .Look([&](platform::DialogPort& panel) { shown = ItemText(panel, kTauxKind); })
            .PressEscape();
        EXPECT_FALSE(Edit());
        // The bytes are widened to int because a stream would print them as characters.
        EXPECT_EQ(shown, c.shown) << int(c.rate.affectation) << "/" << int(c.rate.typeOfTaux);
    }
}

TEST_F(TauxTVADialogTest, FromTheChartOfAccountsTheAccountNumberIsSelected) {
    // A Pascal string: the length byte 6 and then six digits, so 7 bytes are copied. The literal
    // is split because the digits would otherwise be read as part of the hex escape.
    std::memcpy(record.noCompte, "\x06" "445710", 7);
    for (const bool focus : {false, true}) {
        // Both flags start at the opposite of what is expected, so neither check passes unless
        // Look has run.
        bool nameSelected = !focus;
        bool compteSelected = focus;
        prompts.ExpectDialog(kTauxDialog)
            .Look([&](platform::DialogPort& panel) {
                nameSelected = WhollySelected(panel, kTauxName);
                compteSelected = WhollySelected(panel, kTauxCompte);
            })
            .PressEscape();
        EXPECT_FALSE(EditTauxTVADialog(name, record, focus, format));
        EXPECT_EQ(nameSelected, !focus) << focus;
        EXPECT_EQ(compteSelected, focus) << focus;
    }
}

// Kind, name and account are all changed before Escape, so a dialog that wrote into the record
// while open would be caught.
TEST_F(TauxTVADialogTest, CancelLeavesNameAndRecordByteForByteAndABlankNameIsRefused) {
    std::memcpy(record.noCompte, "\x06" "445710", 7);
    const TauxTVA before = record;
    prompts.ExpectDialog(kTauxDialog)
        .ChooseEntry(kTauxKind, 13)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kTauxName, "Autre");
            SetItemText(panel, kTauxCompte, "999");
        })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(Bytes(name), "TVA");

    // A name made only of spaces counts as empty and is refused with the alert, and the dialog
    // stays open for another try. The accepted name is stored without its outer spaces.
    prompts.ExpectDialog(kTauxDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kTauxName, "   "); })
        .Click(kRecordOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kTauxName, " TVA 10 % "); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(Bytes(name), "TVA 10 %");
}

// ---- Business case and family: the colour row ---------------------------------------------------

constexpr int kAffaireDialog = 1503;
constexpr int kAffaireObjectif = 6;
constexpr int kAffaireColorBox = 7;
constexpr int kAffaireColorName = 8;
constexpr int kFamilleDialog = 1103;
constexpr int kFamilleColorBox = 5;
constexpr int kFamilleColorName = 6;
constexpr int kFamilleCompte = 8;

// Ticking the colour box opens the colour list, dialog 907. Row 1 there comes back as "Recette",
// and its id 2 goes into the record on OK.
TEST_F(RecordDialogTest, ABusinessCaseTakesAColourAndItsMonthlyObjective) {
    CPPString name = P("Chantier");
    UserAffaire record;
    record.objectif = 1500.0;
    std::string objectif;
    bool ticked = false;
    std::string colour;
    prompts.ExpectDialog(kAffaireDialog)
        .Look([&](platform::DialogPort& panel) { objectif = ItemText(panel, kAffaireObjectif); })
        .Click(kAffaireColorBox)
        .ExpectDialog(907)
        .SelectRow(3, 1)
        .Click(1)
        .Look([&](platform::DialogPort& panel) {
            ticked = panel.GetDialogItemAtIndex(kAffaireColorBox)->GetValue() != 0;
            colour = ItemText(panel, kAffaireColorName);
            SetItemText(panel, kAffaireObjectif, "2000");
        })
        .Click(kRecordOk);
    ASSERT_TRUE(editors.EditAffaireDialog(name, record, format, &position));
    // The objective of 1500.0 is shown without decimals.
    EXPECT_EQ(objectif, "1500");
    EXPECT_TRUE(ticked);
    EXPECT_EQ(colour, "Recette");
    EXPECT_EQ(record.colorID, 2);
    EXPECT_DOUBLE_EQ(record.objectif, 2000.0);
}

// Clicking a ticked box clears the colour without opening the colour list, which is why no second
// dialog is scripted.
TEST_F(RecordDialogTest, AFamilyClearsItsColourAndKeepsAColourWhoseRecordIsGone) {
    CPPString name = P("Charges");
    UserCatFamily record;
    record.colorID = 1;
    std::memcpy(record.noCompte, "\x02" "60", 3);
    std::vector<bool> ticked;
    std::string compte;
    prompts.ExpectDialog(kFamilleDialog)
        .Look([&](platform::DialogPort& panel) {
            ticked.push_back(panel.GetDialogItemAtIndex(kFamilleColorBox)->GetValue() != 0);
            compte = ItemText(panel, kFamilleCompte);
        })
        .Click(kFamilleColorBox)
        .Look([&](platform::DialogPort& panel) {
            ticked.push_back(panel.GetDialogItemAtIndex(kFamilleColorBox)->GetValue() != 0);
            ticked.push_back(ItemText(panel, kFamilleColorName).empty());
        })
        .Click(kRecordOk);
    ASSERT_TRUE(editors.EditCatFamilyDialog(name, record, false, &position));
    // In order: ticked on opening, unticked after the click, and the colour's name then empty.
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(compte, "60");
    EXPECT_EQ(record.colorID, 0);

    // No colour has the id 40 here. The box still shows as ticked, with an empty name beside it,
    // and OK must not turn the id into 0.
    record.colorID = 40;
    std::string gone = "?";
    bool goneTicked = false;
    prompts.ExpectDialog(kFamilleDialog)
        .Look([&](platform::DialogPort& panel) {
            gone = ItemText(panel, kFamilleColorName);
            goneTicked = panel.GetDialogItemAtIndex(kFamilleColorBox)->GetValue() != 0;
        })
        .Click(kRecordOk);
    ASSERT_TRUE(editors.EditCatFamilyDialog(name, record, false, &position));
    EXPECT_EQ(gone, "");
    EXPECT_TRUE(goneTicked);
    EXPECT_EQ(record.colorID, 40) << "the id stays until the user changes it";
}

// ---- Article ------------------------------------------------------------------------------------

constexpr int kArticleDialog = 1505;
constexpr int kArticleReference = 6;
constexpr int kArticleTVA = 12;
constexpr int kArticleCategorie = 17;
constexpr int kArticleDecimales = 22;
constexpr int kArticleCatalogue = 25;

// The article starts complete, with a sales rate and a category from the base fixture, so OK is
// available unless a test takes something away.
class ArticleDialogTest : public RecordDialogTest {
protected:
    ArticleDialogTest() {
        format.decimales = 4;
        std::memcpy(record.reference, "\x04" "A-01", 5);
        record.pu = 12.5;
        // The base fixture's ids are converted because the record holds its links as unsigned
        // 16-bit values.
        record.tva = static_cast<std::uint16_t>(venteID);
        record.categorie = static_cast<std::uint16_t>(categorieID);
        record.catalogue = 0;
    }
    bool Edit() { return editors.EditArticleDialog(&group, name, record, format, &position); }

    CPPString name = P("Cahier");
    Article record;
};

// Checks the layout by comparing the tops of items with each other instead of with fixed numbers.
TEST_F(ArticleDialogTest, TheRowsCloseUpOverTheHiddenFieldsAndTheVATComboListsOnlySalesRates) {
    std::vector<bool> shown;
    double referenceTop = 0;
    // Starts apart from referenceTop, so the equality below cannot hold by default if Look did not
    // run.
    double tvaTop = -1;
    double decimalsTop = 0;
    double catalogueTop = 0;
    double colourTop = 0;
    std::string tva;
    prompts.ExpectDialog(kArticleDialog)
        .Look([&](platform::DialogPort& panel) {
            // The first three are the hidden fields and the last is the quantity decimals, which
            // must stay visible.
            shown = {IsShown(panel, 8), IsShown(panel, 15), IsShown(panel, 20), IsShown(panel, kArticleDecimales)};
            referenceTop = Top(panel, kArticleReference);
            tvaTop = Top(panel, kArticleTVA);
            decimalsTop = Top(panel, kArticleDecimales);
            colourTop = Top(panel, 23);
            catalogueTop = Top(panel, kArticleCatalogue);
            tva = ItemText(panel, kArticleTVA);
        })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(tvaTop, referenceTop) << "the VAT stands beside the reference";
    EXPECT_LT(decimalsTop, colourTop);
    EXPECT_LT(colourTop, catalogueTop);
    EXPECT_EQ(tva, "TVA 20 %");

    // The combo lists sales rates only, so a purchase rate shows as undefined. Accepting the
    // dialog then stores 0, even though the user touched nothing.
    record.tva = static_cast<std::uint16_t>(achatID);
    std::string purchase = "?";
    prompts.ExpectDialog(kArticleDialog)
        .Look([&](platform::DialogPort& panel) { purchase = ItemText(panel, kArticleTVA); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(purchase, "Non d\xC3\xA9" "finie") << "a purchase rate is not offered";
    EXPECT_EQ(record.tva, 0);
}

// A stored -1 means unset: it is shown as an empty field, and an empty field is stored as -1
// again, not as 0.
TEST_F(ArticleDialogTest, EmptyQuantityDecimalsComeBackUnsetAndSevenIsRefused) {
    record.decimalesQte = -1;
    // These three values belong to fields the dialog hides. They are filled in to show that OK
    // does not blank what the user cannot see.
    record.prixAchat = 7.25;
    record.ecoParticipation = 0.1;
    std::memcpy(record.codeBarre, "\x04" "1234", 5);
    std::string decimals = "?";
    prompts.ExpectDialog(kArticleDialog)
        .Look([&](platform::DialogPort& panel) { decimals = ItemText(panel, kArticleDecimales); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(decimals, "");
    EXPECT_EQ(record.decimalesQte, -1);
    EXPECT_DOUBLE_EQ(record.prixAchat, 7.25) << "the hidden fields give back their values";
    EXPECT_DOUBLE_EQ(record.ecoParticipation, 0.1);
    EXPECT_EQ(Bytes(record.codeBarre), "1234");
    EXPECT_DOUBLE_EQ(record.pu, 12.5);

    // The 7 raises an alert and the dialog stays open, so the script corrects it to 3 and goes on.
    // The click on the catalogue box turns its 0 into 1.
    prompts.ExpectDialog(kArticleDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kArticleDecimales, "7"); })
        .Click(kRecordOk)
        .ExpectAlert(std::nullopt)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kArticleDecimales, "3"); })
        .Click(kArticleCatalogue)
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(record.decimalesQte, 3);
    EXPECT_EQ(record.catalogue, 1);
}

// A categorie of 0 means none has been chosen. The OK button is disabled from the start and comes
// on as soon as an entry is picked, here the one for categorieID.
TEST_F(ArticleDialogTest, OkWaitsForACategory) {
    record.categorie = 0;
    std::vector<bool> enabled;
    prompts.ExpectDialog(kArticleDialog)
        .Look([&](platform::DialogPort& panel) { enabled.push_back(IsEnabled(panel, kRecordOk)); })
        .ChooseEntry(kArticleCategorie, 2)
        .Look([&](platform::DialogPort& panel) { enabled.push_back(IsEnabled(panel, kRecordOk)); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(record.categorie, categorieID);
}

// ---- Fixed asset --------------------------------------------------------------------------------

constexpr int kImmoDialog = 1507;
constexpr int kImmoAnnees = 12;
constexpr int kImmoMois = 14;
constexpr int kImmo360 = 19;
constexpr int kImmo365 = 20;

// The duration is stored in months and split for display: 30 gives 2 years and 6 months. On OK the
// two fields are joined again, so 0 years and 11 months are stored as 11.
TEST_F(RecordDialogTest, AFixedAssetShowsItsDurationInYearsAndMonths) {
    CPPString name = P("Camion");
    Immobilisation record;
    record.duree = 30;
    record.calcul360 = 1;
    std::string years;
    std::string months;
    std::vector<bool> radios;
    prompts.ExpectDialog(kImmoDialog)
        .Look([&](platform::DialogPort& panel) {
            years = ItemText(panel, kImmoAnnees);
            months = ItemText(panel, kImmoMois);
            // The two buttons exclude each other: calcul360 at 1 lights the first, and clicking
            // the second stores 0.
            radios = {panel.GetDialogItemAtIndex(kImmo360)->GetValue() != 0,
                      panel.GetDialogItemAtIndex(kImmo365)->GetValue() != 0};
            SetItemText(panel, kImmoAnnees, "0");
            SetItemText(panel, kImmoMois, "11");
        })
        .Click(kImmo365)
        .Click(kRecordOk);
    ASSERT_TRUE(editors.EditImmobilisationDialog(&group, name, record, format, &position));
    EXPECT_EQ(years, "2");
    EXPECT_EQ(months, "6");
    EXPECT_EQ(radios, (std::vector<bool>{true, false}));
    EXPECT_EQ(record.duree, 11);
    EXPECT_EQ(record.calcul360, 0);
}

// Twelve months make a year and belong in the years field, so 11 is the highest value the months
// field takes.
TEST_F(RecordDialogTest, TwelveMonthsAreRefused) {
    CPPString name = P("Camion");
    Immobilisation record;
    const Immobilisation before = record;
    prompts.ExpectDialog(kImmoDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kImmoMois, "12"); })
        .Click(kRecordOk)
        .ExpectAlert(std::nullopt)
        .PressEscape();
    EXPECT_FALSE(editors.EditImmobilisationDialog(&group, name, record, format, &position));
    // After the refusal and Escape the record must match its copy byte for byte.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// ---- Directory ----------------------------------------------------------------------------------

constexpr int kLinkDialog = 1508;
constexpr int kLinkType = 6;

// The record starts out empty, and each test sets the type it needs before calling Edit(), since
// the type decides which rows the dialog shows.
class ExternLinkDialogTest : public RecordDialogTest {
protected:
    bool Edit() { return editors.EditExternLinkDialog(name, record); }

    CPPString name = P("Carnet");
    QLRExternLink record;
};

// Type 1 hides the parameter rows. Choosing type 3 shows them, fills in their default texts and
// makes OK ask for a password. Cancelling that prompt returns to the dialog instead of closing it,
// so OK is clicked a second time.
TEST_F(ExternLinkDialogTest, ARemoteTypeGrowsByTwoRowsFillsItsDefaultsAndAsksThePassword) {
    record.type = 1;
    double height1 = 0;
    double height3 = 0;
    double okTop1 = 0;
    double okTop3 = 0;
    std::vector<bool> rows;
    std::vector<std::string> texts;
    prompts.ExpectDialog(kLinkDialog)
        .Look([&](platform::DialogPort& panel) {
            height1 = PanelHeight(panel);
            okTop1 = Top(panel, kRecordOk);
            rows = {IsShown(panel, 7), IsShown(panel, 8), IsShown(panel, 10), IsShown(panel, 14)};
        })
        .ChooseEntry(kLinkType, 3)
        .Look([&](platform::DialogPort& panel) {
            height3 = PanelHeight(panel);
            okTop3 = Top(panel, kRecordOk);
            // Adds to the values read for type 1, so the first four flags belong to type 1 and the
            // last four to type 3.
            rows.insert(rows.end(), {IsShown(panel, 7), IsShown(panel, 8), IsShown(panel, 10), IsShown(panel, 12)});
            texts = {ItemText(panel, 7), ItemText(panel, 8), ItemText(panel, 9), ItemText(panel, 10)};
        })
        .Click(kRecordOk)
        .ExpectPassword("Veuillez entrer le mot de passe :", std::nullopt)
        .Click(kRecordOk)
        .ExpectPassword("Veuillez entrer le mot de passe :", "secret");
    ASSERT_TRUE(Edit());
    EXPECT_EQ(rows, (std::vector<bool>{false, false, false, false, true, true, true, false}));
    const double pitch = 26 * 1.2;
    // Two rows of 26 * 1.2 = 31.2 make the panel 62.4 taller, and the OK button moves down by as
    // much.
    EXPECT_NEAR(height3 - height1, 2 * pitch, 2.0);
    EXPECT_NEAR(okTop3 - okTop1, 2 * pitch, 2.0);
    EXPECT_EQ(texts, (std::vector<std::string>{"Adresse URL", "127.0.0.1:8080", "Vos initiales", "Nom"}));
    EXPECT_EQ(record.type, 3);
    EXPECT_EQ(Bytes(record.param1), "127.0.0.1:8080");
    EXPECT_EQ(Bytes(record.param2), "Nom");
    EXPECT_EQ(record.crypt, 1);
    // The password is stored scrambled, so the expected value goes through the same routine, with
    // the 1 that the record holds in crypt.
    Str255 scrambled{};
    ScrambleString(P("secret"), 1, scrambled);
    EXPECT_EQ(Bytes(record.password), Bytes(scrambled));

    // Going back to type 1 scripts no password prompt, because none may appear. The panel returns
    // to its first height, while the address from the previous run stays in the record.
    double back = 0;
    prompts.ExpectDialog(kLinkDialog)
        .ChooseEntry(kLinkType, 1)
        .Look([&](platform::DialogPort& panel) { back = PanelHeight(panel); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_NEAR(back, height1, 1.0);
    Str255 empty{};
    ScrambleString(P(""), 1, empty);
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(Bytes(record.password), Bytes(empty));
    EXPECT_EQ(Bytes(record.param1), "127.0.0.1:8080") << "the hidden rows give back their texts";
}

// Type 2 opens with its second parameter empty, which keeps OK disabled. Typing into the field
// enables it at once, without leaving the field.
TEST_F(ExternLinkDialogTest, ARemoteTypeWaitsForItsSecondParameter) {
    record.type = 2;
    std::vector<bool> enabled;
    std::string second = "?";
    prompts.ExpectDialog(kLinkDialog)
        .Look([&](platform::DialogPort& panel) {
            enabled.push_back(IsEnabled(panel, kRecordOk));
            second = ItemText(panel, 10);
        })
        .Type(10, "JD")
        .Look([&](platform::DialogPort& panel) { enabled.push_back(IsEnabled(panel, kRecordOk)); })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(second, "");
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

}  // namespace
