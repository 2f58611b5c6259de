/*
 * Gives new preference records their defaults and converts stored ones, in place, between the
 * host's form and a file's. Each constructor here clears its record first and then sets only the
 * fields that start at something else, so what it does not name keeps its cleared value. Each
 * Convert serves both directions. Apart from the three that go through ConvertReview, they hand
 * ConvertInOrder one step for texts and dates and one for byte swapping, and it runs them in the
 * order the direction needs. A multi-byte number added to a record needs its line in the swapping
 * step, or it is stored in the writing host's byte order.
 */
#include "model/records/BusinessPreferenceRecords.h"

#include "framework/foundation/text/DateText.h"

namespace {

// Default numbering formats and labels of invoices and purchases.
constexpr std::int32_t kInvoiceTexts = 606;
constexpr std::int32_t kPurchaseTexts = 607;
// The web address prefix that an update script's address starts from.
constexpr std::int32_t kAccountTexts = 420;
constexpr std::uint32_t kWebAddressPrefix = 22;

// A placeholder shown until the user gives the address of the shop.
constexpr unsigned char kExampleShopAddress[] = "\x1Bhttp://boutique.example.com";

// A template because the two sales records have the same fields but are unrelated types. It sets
// three fields only, so the caller must clear the record before the call: `showMoyenne` and
// `devise` rely on that, a `devise` of 0 leaving each amount in its own currency.
template <class T>
void SetSalesDefaults(T& prefs) {
    prefs.period = CurrentYearPeriod();
    prefs.displayMode = 1;
    prefs.showCumul = 1;
}

// The yearly minimum contribution base and social-security ceiling, N then N-1 and N-2.
struct YearlyScale {
    // Index 0 is the year asked for, 1 the year before and 2 two years before. The constructor of
    // the scales copies the columns by these positions.
    double minimumForfaitaire[3];
    double plafondSecu[3];
};

// Only 2011 and 2012 have their own columns. Any other year, earlier or later, takes the 2012
// figures in all three places: 2013 gives 8298 three times and 36372 three times. A year added
// here should carry the previous ones along, as 2012 does: its second column, 8100 and 35352, is
// the first column of 2011.
YearlyScale YearlyScaleOf(std::uint16_t year) {
    if (year == 2011)
        return {{8100, 7974, 7893}, {35352, 34620, 34308}};
    if (year == 2012)
        return {{8298, 8100, 7974}, {36372, 35352, 34620}};
    return {{8298, 8298, 8298}, {36372, 36372, 36372}};
}

}  // namespace

// ---- QLRUserTdBPrefs -----------------------------------------------------------------------

QLRUserTdBPrefs::QLRUserTdBPrefs() {
    // Clearing has to come before the defaults, since it covers the whole record and would wipe
    // them if it came after.
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserTdBPrefs)

void QLRUserTdBPrefs::Convert(QLRUserTdBPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    // The same helper serves the two sales records below, although `period`, `displayMode` and
    // `devise` stand at other offsets there.
    ConvertReview(prefs, encoding, direction);
}

// ---- QLRUserFacturesPrefs ------------------------------------------------------------------

QLRUserFacturesPrefs::QLRUserFacturesPrefs() {
    ClearRecord(*this);
    // Both sort keys start at 1 and both ascending flags are set further down. With `regroupement`
    // at 1 as well, a new invoice list is already grouped by its first key.
    classement1 = 1;
    classement2 = 1;
    printSize = 12;
    nextNoDevis = 1;
    // Items 1 to 3 of the list are the number formats of quotes, delivery notes and invoices, and
    // items 4 to 7 the four labels. The positions are fixed here, so inserting an item in the list
    // shifts every text after it.
    SetListText(formatNoDevis, kInvoiceTexts, 1);
    nextNoBL = 1;
    SetListText(formatNoBL, kInvoiceTexts, 2);
    nextNoFacture = 1;
    SetListText(formatNoFacture, kInvoiceTexts, 3);
    oldDefaultPrevu = 1;
    SetListText(libelle1, kInvoiceTexts, 4);
    SetListText(libelle2, kInvoiceTexts, 5);
    SetListText(libelle3, kInvoiceTexts, 6);
    SetListText(libelle4, kInvoiceTexts, 7);
    regroupement = 1;
    ascendant1 = 1;
    ascendant2 = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserFacturesPrefs)

void QLRUserFacturesPrefs::Convert(QLRUserFacturesPrefs& prefs, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    // The steps are passed as functions because their order depends on the direction: texts and
    // dates are converted while the numbers are in native order, so before the swap on the way out
    // and after it on the way in.
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.formatNoDevis, encoding, direction);
            ConvertText(prefs.formatNoBL, encoding, direction);
            ConvertText(prefs.formatNoFacture, encoding, direction);
            ConvertText(prefs.libelle1, encoding, direction);
            ConvertText(prefs.libelle2, encoding, direction);
            ConvertText(prefs.libelle3, encoding, direction);
            ConvertText(prefs.libelle4, encoding, direction);
        },
        [&] {
            // Each multi-byte number appears exactly once, as a second swap would undo the first.
            // A `printSize` of 12, 0x000C, becomes 0x0C00, which would read as 3072 if its line
            // were missing. The single-byte flags have no order to change, and `devise` is a
            // character code that keeps its bytes as they are.
            prefs.classement1 = Swapped(prefs.classement1);
            prefs.classement2 = Swapped(prefs.classement2);
            prefs.printFont = Swapped(prefs.printFont);
            prefs.printSize = Swapped(prefs.printSize);
            prefs.nextNoDevis = Swapped(prefs.nextNoDevis);
            prefs.nextNoBL = Swapped(prefs.nextNoBL);
            prefs.nextNoFacture = Swapped(prefs.nextNoFacture);
            prefs.defaultCompte = Swapped(prefs.defaultCompte);
        });
}

// ---- QLRUserAchatsPrefs --------------------------------------------------------------------

QLRUserAchatsPrefs::QLRUserAchatsPrefs() {
    ClearRecord(*this);
    // Each counter goes with the format of the same number, and items 1 to 3 of the list follow
    // that order.
    next1 = 1;
    SetListText(format1, kPurchaseTexts, 1);
    next2 = 1;
    SetListText(format2, kPurchaseTexts, 2);
    next3 = 1;
    SetListText(format3, kPurchaseTexts, 3);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAchatsPrefs)

void QLRUserAchatsPrefs::Convert(QLRUserAchatsPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.format1, encoding, direction);
            ConvertText(prefs.format2, encoding, direction);
            ConvertText(prefs.format3, encoding, direction);
        },
        [&] {
            prefs.next1 = Swapped(prefs.next1);
            prefs.next2 = Swapped(prefs.next2);
            prefs.next3 = Swapped(prefs.next3);
        });
}

// ---- Sales views ---------------------------------------------------------------------------

QLRUserVentesParArticlesPrefs::QLRUserVentesParArticlesPrefs() {
    ClearRecord(*this);
    SetSalesDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserVentesParArticlesPrefs)

void QLRUserVentesParArticlesPrefs::Convert(QLRUserVentesParArticlesPrefs& prefs, const CPDataEncoding& encoding,
                                            RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

QLRUserVentesParClientsPrefs::QLRUserVentesParClientsPrefs() {
    ClearRecord(*this);
    // The same starting values as the sales by article, so a change in SetSalesDefaults reaches
    // both views.
    SetSalesDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserVentesParClientsPrefs)

void QLRUserVentesParClientsPrefs::Convert(QLRUserVentesParClientsPrefs& prefs, const CPDataEncoding& encoding,
                                           RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

// ---- QLRUserSiteMarchandPrefs --------------------------------------------------------------

QLRUserSiteMarchandPrefs::QLRUserSiteMarchandPrefs() {
    ClearRecord(*this);
    // The constant is a length-prefixed string: its first byte, 0x1B, is 27, the number of
    // characters in the address. Changing the address means changing that byte too.
    SetRecordText(quobiWebSite, kExampleShopAddress);
    // Orders are set to become invoices, but `quobi` stays cleared, so a new record has no link
    // with the shop until it is turned on.
    quobiFactures = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSiteMarchandPrefs)

void QLRUserSiteMarchandPrefs::Convert(QLRUserSiteMarchandPrefs& prefs, const CPDataEncoding& encoding,
                                       RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.quobiWebSite, encoding, direction);
            ConvertText(prefs.quobiKey, encoding, direction);
        },
        [&] {
            prefs.quobiIndex = Swapped(prefs.quobiIndex);
            prefs.quobiComptePaypal = Swapped(prefs.quobiComptePaypal);
            prefs.quobiCompteOgone = Swapped(prefs.quobiCompteOgone);
        });
}

// ---- QLRUserAuteurActivitePrefs ------------------------------------------------------------

QLRUserAuteurActivitePrefs::QLRUserAuteurActivitePrefs() {
    ClearRecord(*this);
    // Read once, so that the start of activity and the reference year agree. With 2012, the
    // activity starts on 1 January 2012 and the `_N_1` and `_N_2` incomes stand for 2011 and 2010.
    const std::uint16_t year = GetCurrentYear();
    organisme = 1;
    debutActivite = MakeCPDate(1, 1, year);
    annee_ref = year;
    // 3 is VAT withheld at source. Clearing alone would leave 0, which is none of the three listed
    // regimes.
    regimeTva = 3;
}

// Reads the six practised flags and nothing else. A field with `ecrivain_bnc` set or with past
// income, but with `ecrivain` at 0, does not count.
bool QLRUserAuteurActivitePrefs::DeclaresActivity() const {
    return ecrivain != 0 || illustrateur != 0 || audiovisuel != 0 || musique != 0 || photographie != 0 ||
           artsGraphiques != 0;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAuteurActivitePrefs)

void QLRUserAuteurActivitePrefs::Convert(QLRUserAuteurActivitePrefs& prefs, const CPDataEncoding& encoding,
                                         RecordDirection direction) {
    // `numero` is the only text. The practised, profit, pension and exemption flags are single
    // bytes and go through unchanged.
    ConvertInOrder(encoding, direction, [&] { ConvertText(prefs.numero, encoding, direction); }, [&] {
        prefs.ecrivain_N_1 = Swapped(prefs.ecrivain_N_1);
        prefs.ecrivain_N_2 = Swapped(prefs.ecrivain_N_2);
        prefs.illustrateur_N_1 = Swapped(prefs.illustrateur_N_1);
        prefs.illustrateur_N_2 = Swapped(prefs.illustrateur_N_2);
        prefs.audiovisuel_N_1 = Swapped(prefs.audiovisuel_N_1);
        prefs.audiovisuel_N_2 = Swapped(prefs.audiovisuel_N_2);
        prefs.musique_N_1 = Swapped(prefs.musique_N_1);
        prefs.musique_N_2 = Swapped(prefs.musique_N_2);
        prefs.photographie_N_1 = Swapped(prefs.photographie_N_1);
        prefs.photographie_N_2 = Swapped(prefs.photographie_N_2);
        prefs.artsGraphiques_N_1 = Swapped(prefs.artsGraphiques_N_1);
        prefs.artsGraphiques_N_2 = Swapped(prefs.artsGraphiques_N_2);
        prefs.organisme = Swapped(prefs.organisme);
        // Swapped only: the 1904 origin stays.
        prefs.debutActivite = Swapped(prefs.debutActivite);
        prefs.annee_ref = Swapped(prefs.annee_ref);
        prefs.regimeTva = Swapped(prefs.regimeTva);
    });
}

// ---- QLRUserAuteurBaremePrefs --------------------------------------------------------------

QLRUserAuteurBaremePrefs::QLRUserAuteurBaremePrefs() {
    ClearRecord(*this);
    // These rates are in per cent, so 0.85 means 0.85 %, not 85 %. The `CRDSDeductible` and
    // `Autre` fields of both bodies are not set and stay cleared.
    agessaAssuranceSociales = 0.85;
    agessaBaseCSG = 98.25;
    agessaCSG = 7.5;
    agessaCSGDeductible = 5.1;
    agessaBaseCRDS = 98.25;
    agessaCRDS = 0.5;
    agessaAssuranceVieillesse = 6.65;
    agessaFormationContinue = 0.35;
    // The second body starts with the same rates as the first. Only the two bases differ, 100 here
    // against 98.25 above.
    mdaAssuranceSociales = 0.85;
    mdaBaseCSG = 100.0;
    mdaCSG = 7.5;
    mdaCSGDeductible = 5.1;
    mdaBaseCRDS = 100.0;
    mdaCRDS = 0.5;
    mdaAssuranceVieillesse = 6.65;
    mdaFormationContinue = 0.35;

    // One reading of the year serves both `annee_ref` and the columns, which must describe the
    // same year. For 2012 the minimum bases become 8298, 8100 and 7974, and the ceilings 36372,
    // 35352 and 34620.
    const std::uint16_t year = GetCurrentYear();
    annee_ref = year;
    const YearlyScale scale = YearlyScaleOf(year);
    minimumForfaitaire_N = scale.minimumForfaitaire[0];
    minimumForfaitaire_N_1 = scale.minimumForfaitaire[1];
    minimumForfaitaire_N_2 = scale.minimumForfaitaire[2];
    plafondSecu_N = scale.plafondSecu[0];
    plafondSecu_N_1 = scale.plafondSecu[1];
    plafondSecu_N_2 = scale.plafondSecu[2];
    tauxTVA_Frais = 0.8;
    autoUpdate = 1;
    contribution_diffuseur = 0.011;
    formation_pro_diffuseur = 0.001;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAuteurBaremePrefs)

void QLRUserAuteurBaremePrefs::Convert(QLRUserAuteurBaremePrefs& prefs, const CPDataEncoding& encoding,
                                       RecordDirection direction) {
    // The deductible rates are left out, and `lastUpdate` is swapped only.
    ConvertInOrder(encoding, direction, [] {}, [&] {
        // `agessaCSGDeductible`, `agessaCRDSDeductible` and their two `mda` counterparts are
        // missing on purpose. Swapping them now would make the values in files already written
        // read back with their bytes reversed.
        prefs.agessaAssuranceSociales = Swapped(prefs.agessaAssuranceSociales);
        prefs.agessaBaseCSG = Swapped(prefs.agessaBaseCSG);
        prefs.agessaCSG = Swapped(prefs.agessaCSG);
        prefs.agessaBaseCRDS = Swapped(prefs.agessaBaseCRDS);
        prefs.agessaCRDS = Swapped(prefs.agessaCRDS);
        prefs.agessaAssuranceVieillesse = Swapped(prefs.agessaAssuranceVieillesse);
        prefs.agessaFormationContinue = Swapped(prefs.agessaFormationContinue);
        prefs.agessaAutre2 = Swapped(prefs.agessaAutre2);
        prefs.agessaAutre3 = Swapped(prefs.agessaAutre3);
        prefs.agessaAutre4 = Swapped(prefs.agessaAutre4);
        prefs.mdaAssuranceSociales = Swapped(prefs.mdaAssuranceSociales);
        prefs.mdaBaseCSG = Swapped(prefs.mdaBaseCSG);
        prefs.mdaCSG = Swapped(prefs.mdaCSG);
        prefs.mdaBaseCRDS = Swapped(prefs.mdaBaseCRDS);
        prefs.mdaCRDS = Swapped(prefs.mdaCRDS);
        prefs.mdaAssuranceVieillesse = Swapped(prefs.mdaAssuranceVieillesse);
        prefs.mdaFormationContinue = Swapped(prefs.mdaFormationContinue);
        prefs.mdaAutre2 = Swapped(prefs.mdaAutre2);
        prefs.mdaAutre3 = Swapped(prefs.mdaAutre3);
        prefs.mdaAutre4 = Swapped(prefs.mdaAutre4);
        prefs.annee_ref = Swapped(prefs.annee_ref);
        prefs.minimumForfaitaire_N = Swapped(prefs.minimumForfaitaire_N);
        prefs.minimumForfaitaire_N_1 = Swapped(prefs.minimumForfaitaire_N_1);
        prefs.minimumForfaitaire_N_2 = Swapped(prefs.minimumForfaitaire_N_2);
        prefs.plafondSecu_N = Swapped(prefs.plafondSecu_N);
        prefs.plafondSecu_N_1 = Swapped(prefs.plafondSecu_N_1);
        prefs.plafondSecu_N_2 = Swapped(prefs.plafondSecu_N_2);
        prefs.tauxTVA_Frais = Swapped(prefs.tauxTVA_Frais);
        prefs.lastUpdate = Swapped(prefs.lastUpdate);
        prefs.contribution_diffuseur = Swapped(prefs.contribution_diffuseur);
        prefs.formation_pro_diffuseur = Swapped(prefs.formation_pro_diffuseur);
    });
}

// ---- QLRGorvikPrefs ------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRGorvikPrefs)

void QLRGorvikPrefs::Convert(QLRGorvikPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.login, encoding, direction);
            ConvertText(prefs.password, encoding, direction);
            ConvertText(prefs.folderName, encoding, direction);
        },
        // Swapped only: the 1904 origin stays.
        [&] { prefs.lastUpdate = Swapped(prefs.lastUpdate); });
}

// ---- QLREuroConverterPrefs -----------------------------------------------------------------

QLREuroConverterPrefs::QLREuroConverterPrefs() {
    ClearRecord(*this);
    firstDevise = TextCode("FRF");
    secondDevise = TextCode("EUR");
    // With the two codes above, a new converter goes from francs to euros, both amounts starting
    // cleared.
    firstToSecond = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLREuroConverterPrefs)

void QLREuroConverterPrefs::Convert(QLREuroConverterPrefs& prefs, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    // No text to convert, hence the empty first step. The two currency codes are left out of the
    // swap because they are characters, not numbers.
    ConvertInOrder(encoding, direction, [] {}, [&] {
        prefs.firstAmount = Swapped(prefs.firstAmount);
        prefs.secondAmount = Swapped(prefs.secondAmount);
    });
}

// ---- QLRUserSendSoldesPrefs ----------------------------------------------------------------

QLRUserSendSoldesPrefs::QLRUserSendSoldesPrefs() {
    ClearRecord(*this);
    sendMethod = send_method::kPhoneCompanion;
    // Eight days between automatic e-mails. It has no effect on the default method, the phone
    // companion, and `emailAuto` stays cleared.
    emailDelay = 8;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserSendSoldesPrefs)

void QLRUserSendSoldesPrefs::Convert(QLRUserSendSoldesPrefs& prefs, const CPDataEncoding& encoding,
                                     RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.email, encoding, direction);
            ConvertText(prefs.emailSMTP, encoding, direction);
            ConvertText(prefs.addressID, encoding, direction);
            ConvertText(prefs.taskID, encoding, direction);
            ConvertText(prefs.iPhoneKey, encoding, direction);
            // Changing the origin of a date is arithmetic, so it needs the number in native order
            // and belongs in this step. Done beside the swap below, it could work on reversed
            // bytes.
            prefs.emailNextDate = ConvertDate(prefs.emailNextDate, encoding, direction);
        },
        [&] {
            prefs.emailNextDate = Swapped(prefs.emailNextDate);
            prefs.emailDelay = Swapped(prefs.emailDelay);
        });
}

// ---- QLRSmallNoteInfos ---------------------------------------------------------------------

QLRSmallNoteInfos::QLRSmallNoteInfos() {
    ClearRecord(*this);
    position = Rect{0, 0, 200, 250};
    color = 128;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRSmallNoteInfos)

void QLRSmallNoteInfos::Convert(QLRSmallNoteInfos& note, const CPDataEncoding& encoding, RecordDirection direction) {
    // Both fields are numbers, so only the second step has work. The default colour 128,
    // 0x00000080, is 0x80000000 once swapped.
    ConvertInOrder(encoding, direction, [] {}, [&] {
        note.position = Swapped(note.position);
        note.color = Swapped(note.color);
    });
}

// ---- QLRComptePointagePrefs ----------------------------------------------------------------

QLRComptePointagePrefs::QLRComptePointagePrefs() {
    ClearRecord(*this);
    SetListText(url, kAccountTexts, kWebAddressPrefix);
    // All five parameter slots count as used from the start, so they are all converted even while
    // empty.
    paramsNbr = kNbrOfAccountUpdateParams;
    crypt = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRComptePointagePrefs)

void QLRComptePointagePrefs::Convert(QLRComptePointagePrefs& prefs, const CPDataEncoding& encoding,
                                     RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.url, encoding, direction);
            ConvertText(prefs.script, encoding, direction);
            // The count is native here in both directions; a damaged one stops at the array.
            const std::size_t used = ClampedCount(prefs.paramsNbr, kNbrOfAccountUpdateParams);
            // With a count of 3, `params[0]` to `params[2]` are converted and the last two are
            // left as they are. Were the count still swapped, 3 would read as 768 and be clamped
            // to 5, and the unused slots would be converted too.
            for (std::size_t i = 0; i < used; ++i)
                ConvertText(prefs.params[i], encoding, direction);
            ConvertText(prefs.login, encoding, direction);
            ConvertText(prefs.password, encoding, direction);
        },
        [&] { prefs.paramsNbr = Swapped(prefs.paramsNbr); });
}

// ---- QLRComptePalmPrefs --------------------------------------------------------------------

QLRComptePalmPrefs::QLRComptePalmPrefs() {
    ClearRecord(*this);
    // The three balances are marked for export, while `enabled` stays cleared.
    exportEnBanque = 1;
    exportReel = 1;
    exportFinal = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRComptePalmPrefs)

void QLRComptePalmPrefs::Convert(QLRComptePalmPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.userName, encoding, direction);
            // Unlike the `lastUpdate` of the scales and of the order import, this one changes
            // origin with the storage, so it is converted here and also swapped below.
            prefs.lastUpdate = ConvertDate(prefs.lastUpdate, encoding, direction);
        },
        [&] {
            prefs.linkID = Swapped(prefs.linkID);
            prefs.lastUpdate = Swapped(prefs.lastUpdate);
        });
}
