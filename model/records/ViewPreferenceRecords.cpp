/*
 * Supplies the default values of the view-preference records and converts them between memory and
 * stored form. The constructors clear the record and then fill in the defaults that differ from
 * zero. The forwarding macro leads both public converters of a record to its one `Convert`, which
 * receives the direction and describes the work as up to two steps for `ConvertInOrder`: texts and
 * dates first, byte swaps second. Nested records with a converter of their own go through it,
 * outside those steps. Single bytes and currency codes appear in neither step, so a new field
 * wider than a byte has to be added to the swaps by hand.
 */
#include "model/records/ViewPreferenceRecords.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"

namespace {

// Names of the palette: items 1-11, then item 12 ("Couleur ^1") for the others.
constexpr std::int32_t kColorNames = 377;
constexpr std::size_t kNamedColors = 11;
constexpr std::uint32_t kNumberedColorName = 12;
constexpr std::size_t kColorNameLimit = 20;

// Indexed like the names, from 0, so entry 0 goes with name item 1. Several names share a value:
// entries 2, 5, 6 and 10 are the same blue, which leaves five distinct colours among the eleven.
constexpr RGBColor kNamedColorValues[kNamedColors] = {
    {0, 0, 0},      {0x9999, 0, 0}, {0, 0, 0x7777},      {0x9999, 0, 0x9999}, {0, 0x5555, 0},      {0, 0, 0x7777},
    {0, 0, 0x7777}, {0x9999, 0, 0}, {0x9999, 0, 0x9999}, {0, 0x5555, 0},      {0, 0, 0x7777},
};

}  // namespace

// ---- QLRStdUserPrefs -----------------------------------------------------------------------

QLRStdUserPrefs::QLRStdUserPrefs() {
    // Has to come first, because it wipes the whole record, palette included. Fields not set
    // below, such as `milliers` and `resultDecimals`, keep the cleared value.
    ClearRecord(*this);
    decimales = 2;
    showToolBar = 1;
    toolBarPos = Point{30, 10};
    SetDefaultColors(colors);
    columnsSep = 1;
    linesSep = 1;
    titresQtyDecimals = 5;
    linesListing = 1;
}

// Overwrites all 32 items, so it can also reset a palette already in use. The parameter is a
// reference to an array, which makes the compiler refuse a palette of another size.
void QLRStdUserPrefs::SetDefaultColors(UserColorItem (&palette)[kColorCount]) {
    for (std::size_t i = 0; i < kColorCount; ++i) {
        Str255 name;
        if (i < kNamedColors) {
            GetListString(kColorNames, static_cast<std::uint32_t>(i + 1), name);
        } else {
            // The pattern is fetched again on each pass because `ReplaceParam` edits `name` in
            // place. Index 11 takes this branch first: its number is 11 + 1, giving "Couleur 12",
            // and index 31 ends the palette with "Couleur 32".
            GetListString(kColorNames, kNumberedColorName, name);
            Str255 number;
            NumToPString(static_cast<std::int32_t>(i + 1), number);
            ReplaceParam(name, 1, number);
        }
        UserColorItem& item = palette[i];
        // Clearing the item before filling it keeps remains of an earlier name or colour out of
        // the bytes that the next two statements leave alone.
        ClearRecord(item);
        SetRecordText(item.name, sizeof item.name, name, kColorNameLimit);
        item.color = i < kNamedColors ? kNamedColorValues[i] : RGBColor{};
    }
}

QLR_FORWARD_RECORD_CONVERTERS(QLRStdUserPrefs)

void QLRStdUserPrefs::Convert(QLRStdUserPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    // Each colour item is converted completely by its own converter. The swaps below must
    // therefore leave `colors` out, since swapping a number twice would put it back in its first
    // order.
    for (UserColorItem& item : prefs.colors)
        UserColorItem::Convert(item, encoding, direction);
    // The first step is empty because the record's own fields hold neither text nor dates.
    ConvertInOrder(encoding, direction, [] {}, [&] {
        prefs.decimales = Swapped(prefs.decimales);
        prefs.toolBarPos = Swapped(prefs.toolBarPos);
        prefs.titresQtyDecimals = Swapped(prefs.titresQtyDecimals);
        prefs.resultDecimals = Swapped(prefs.resultDecimals);
    });
}

// ---- QLRLivreComptesInfos ------------------------------------------------------------------

QLRLivreComptesInfos::QLRLivreComptesInfos() {
    ClearRecord(*this);
    // The report covers the last complete calendar year: opened in 2024, it runs from 1 January
    // 2023 to 31 December 2023. `MakeCPDate` takes day, month, year.
    const std::uint16_t year = static_cast<std::uint16_t>(GetCurrentYear() - 1);
    debut = MakeCPDate(1, 1, year);
    fin = MakeCPDate(31, 12, year);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRLivreComptesInfos)

void QLRLivreComptesInfos::Convert(QLRLivreComptesInfos& infos, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    // Dates appear in both steps because they change twice: `ConvertDate` adapts them to the
    // encoding and `Swapped` reverses their bytes. Reading has to undo the two in the opposite
    // order from writing, which is why they are handed over separately instead of being run one
    // after the other.
    ConvertInOrder(
        encoding, direction,
        [&] {
            infos.debut = ConvertDate(infos.debut, encoding, direction);
            infos.fin = ConvertDate(infos.fin, encoding, direction);
        },
        [&] {
            infos.debut = Swapped(infos.debut);
            infos.fin = Swapped(infos.fin);
        });
}

// ---- Small records -------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRGlobalPrefs)

void QLRGlobalPrefs::Convert(QLRGlobalPrefs& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.userFileRefId = Swapped(prefs.userFileRefId); });
}

QLRUserComptesPrefs::QLRUserComptesPrefs() {
    // `devise` stays 0, meaning each amount in its own currency.
    ClearRecord(*this);
    sortOrder = 1;
}

QLRGraphViewPrefs::QLRGraphViewPrefs() {
    // `showPerCent` is the one field left at 0. All seven fields are single bytes, so this record
    // needs no `Convert`.
    ClearRecord(*this);
    type = 4;
    color = 1;
    showGrid = 1;
    showLegend = 1;
    showValues = 1;
    showValue = 1;
}

QLRCompteNotesPrefs::QLRCompteNotesPrefs() {
    ClearRecord(*this);
    defaultNote = 1000;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteNotesPrefs)

void QLRCompteNotesPrefs::Convert(QLRCompteNotesPrefs& prefs, const CPDataEncoding& encoding,
                                  RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.defaultNote = Swapped(prefs.defaultNote); });
}

QLRModuleDisplayPrefs::QLRModuleDisplayPrefs() {
    ClearRecord(*this);
    flag = 1;
    // Must stay signed: -1 marks the absence of a position, while 0 would count as a real one.
    position = -1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRModuleDisplayPrefs)

void QLRModuleDisplayPrefs::Convert(QLRModuleDisplayPrefs& prefs, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] {
        prefs.flag = Swapped(prefs.flag);
        prefs.position = Swapped(prefs.position);
    });
}

// ---- QLRCompteListPrefs --------------------------------------------------------------------

QLRCompteListPrefs::QLRCompteListPrefs() {
    ClearRecord(*this);
    classement1 = 1;
    colorMode = 2;
    showSoldes = 1;
    soldesMode = 5;
    printFont = 3;
    printSize = 9;
    printTotaux = 1;
    // The nested record's constructor ran before this body, and `ClearRecord` then wiped what it
    // had set. Assigning a fresh value restores its own defaults.
    remiseInfos = RemiseInfos();
    saisieRapide = 1;
    displayGroups = 1;
    ascendant1 = 1;
    ascendant2 = 1;
    dateParDefautPassee = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteListPrefs)

void QLRCompteListPrefs::Convert(QLRCompteListPrefs& prefs, const CPDataEncoding& encoding,
                                 RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(prefs.pointageReleve, encoding, direction);
            // The deposit settings have no converter of their own.
            ConvertText(prefs.remiseInfos.no, encoding, direction);
            prefs.pointageDate = ConvertDate(prefs.pointageDate, encoding, direction);
        },
        [&] {
            // `devise` is missing from this list on purpose, as currency codes keep their byte
            // order.
            prefs.soldesMode = Swapped(prefs.soldesMode);
            prefs.printFont = Swapped(prefs.printFont);
            prefs.printSize = Swapped(prefs.printSize);
            prefs.pointageDate = Swapped(prefs.pointageDate);
        });
}

// ---- QLRCompteListGroupPref ----------------------------------------------------------------

QLRCompteListGroupPref::QLRCompteListGroupPref() {
    ClearRecord(*this);
    classement = 1;
    extended = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteListGroupPref)

void QLRCompteListGroupPref::Convert(QLRCompteListGroupPref& pref, const CPDataEncoding& encoding,
                                     RecordDirection direction) {
    using namespace list_group_kind;
    // The kind is a single byte, so it reads the same in memory and stored form. It can therefore
    // choose the member of `data` in both directions, whichever step runs first.
    const std::uint8_t kind = pref.classement;
    ConvertInOrder(
        encoding, direction,
        [&] {
            // Only these two kinds hold text. Converting `data` as text for another kind would
            // corrupt the number or code that shares its bytes.
            if (kind == kNoCheque)
                ConvertText(pref.data.noCheque.noCheque, encoding, direction);
            else if (kind == kReleve)
                ConvertText(pref.data.noReleve.noReleve, encoding, direction);
        },
        [&] {
            switch (kind) {
            case kCategorie:
            case kMode:
            case kTva:
            case kVirement:
            case kTiers:
            case kAffaire:
            case kAffectation:
            case kTitre:
                // These eight kinds all keep a 16-bit id in the same member of the union.
                pref.data.resID.resID = Swapped(pref.data.resID.resID);
                break;
            case kMois:
                // Month and year are swapped as two 16-bit numbers: March 2024, 0x0003 and 0x07E8,
                // becomes 0x0300 and 0xE807. Swapping them as one 32-bit value would also exchange
                // their places.
                pref.data.month.month = Swapped(pref.data.month.month);
                pref.data.month.year = Swapped(pref.data.month.year);
                break;
            default:
                // Dates classes, status and currency codes are single bytes or never swapped.
                break;
            }
        });
}

// ---- ListDataItem --------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(ListDataItem)

void ListDataItem::Convert(ListDataItem& item, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [] {}, [&] {
        // `type` is one byte and needs no conversion, so it can select the layout in either
        // direction. Rows of an unknown type keep their data untouched.
        switch (item.type) {
        case list_row_kind::kOperation:
        case list_row_kind::kGroup:
            // Group rows can share this case because `data.group` has the same layout as
            // `data.op`, with the position at offset 2, as the checks in the header enforce. A
            // change to either layout needs a case of its own here.
            item.data.op.op = Swapped(item.data.op.op);
            break;
        case list_row_kind::kSplitLine:
        case list_row_kind::kSplitLineOfOperation:
            item.data.sousOp.sousOp = Swapped(item.data.sousOp.sousOp);
            item.data.sousOp.op = Swapped(item.data.sousOp.op);
            break;
        default:
            break;
        }
    });
}

// ---- Review records ------------------------------------------------------------------------

QLRCompteBilanPrefs::QLRCompteBilanPrefs() {
    ClearRecord(*this);
    // Shared by the four review records, and called after the clear, which would otherwise erase
    // what it sets.
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteBilanPrefs)

void QLRCompteBilanPrefs::Convert(QLRCompteBilanPrefs& prefs, const CPDataEncoding& encoding,
                                  RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

QLRCompteFiltresPrefs::QLRCompteFiltresPrefs() {
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteFiltresPrefs)

void QLRCompteFiltresPrefs::Convert(QLRCompteFiltresPrefs& prefs, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    // The extra step handles `setID`, a 16-bit field that the other three review records do not
    // have.
    ConvertReview(prefs, encoding, direction, [&] { prefs.setID = Swapped(prefs.setID); });
}

QLRCompteAffectationsPrefs::QLRCompteAffectationsPrefs() {
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteAffectationsPrefs)

void QLRCompteAffectationsPrefs::Convert(QLRCompteAffectationsPrefs& prefs, const CPDataEncoding& encoding,
                                         RecordDirection direction) {
    // `display_ttc` is a single byte, so the shared conversion needs no extra step here.
    ConvertReview(prefs, encoding, direction);
}

QLRCompteBilanCroisePrefs::QLRCompteBilanCroisePrefs() {
    ClearRecord(*this);
    SetReviewDefaults(*this);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteBilanCroisePrefs)

void QLRCompteBilanCroisePrefs::Convert(QLRCompteBilanCroisePrefs& prefs, const CPDataEncoding& encoding,
                                        RecordDirection direction) {
    ConvertReview(prefs, encoding, direction);
}

// ---- Securities and cash-flow views --------------------------------------------------------

QLRCompteTitresPrefs::QLRCompteTitresPrefs() {
    ClearRecord(*this);
    showPrevu = 1;
    showEngage = 1;
    showPointe = 1;
    // Set after the clear, which also wipes the nested period.
    period = CurrentYearPeriod();
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteTitresPrefs)

void QLRCompteTitresPrefs::Convert(QLRCompteTitresPrefs& prefs, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    // The period has its own converter, so its fields must not be repeated in the swaps below.
    PeriodRec::Convert(prefs.period, encoding, direction);
    ConvertInOrder(encoding, direction, [] {}, [&] { prefs.autoFileRefID = Swapped(prefs.autoFileRefID); });
}

QLRCompteTresorPrefs::QLRCompteTresorPrefs() {
    ClearRecord(*this);
    showPrevu = 1;
    showEngage = 1;
    showPointe = 1;
    horizZoom = 1;
    vertZoom = 50;
    period = CurrentYearPeriod();
    simuOffset = 200;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteTresorPrefs)

void QLRCompteTresorPrefs::Convert(QLRCompteTresorPrefs& prefs, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    PeriodRec::Convert(prefs.period, encoding, direction);
    ConvertInOrder(
        encoding, direction, [&] { prefs.simuDate = ConvertDate(prefs.simuDate, encoding, direction); },
        [&] {
            prefs.horizZoom = Swapped(prefs.horizZoom);
            prefs.vertZoom = Swapped(prefs.vertZoom);
            prefs.simuOffset = Swapped(prefs.simuOffset);
            // Second half of the work on `simuDate`, whose encoding is handled in the first step.
            // Dropping either half would make stored dates unreadable.
            prefs.simuDate = Swapped(prefs.simuDate);
        });
}

// ---- QLRCompteInternetPrefs ----------------------------------------------------------------

QLRCompteInternetPrefs::QLRCompteInternetPrefs() {
    ClearRecord(*this);
    showPrevu = 1;
    defaultActionPointer = 1;
    askImportSolde = 1;
    classement1 = 1;
    classement2 = 1;
    colorMode = 2;
    ascendant1 = 1;
    ascendant2 = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteInternetPrefs)

void QLRCompteInternetPrefs::Convert(QLRCompteInternetPrefs& prefs, const CPDataEncoding& encoding,
                                     RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            prefs.date = ConvertDate(prefs.date, encoding, direction);
            prefs.importDate = ConvertDate(prefs.importDate, encoding, direction);
        },
        [&] {
            // The balance is a double and is swapped over its full eight bytes. This list covers
            // every field of the record wider than a byte.
            prefs.solde = Swapped(prefs.solde);
            prefs.date = Swapped(prefs.date);
            prefs.encoursMode = Swapped(prefs.encoursMode);
            prefs.importDate = Swapped(prefs.importDate);
            prefs.scriptAliasId = Swapped(prefs.scriptAliasId);
            prefs.dividerPos = Swapped(prefs.dividerPos);
        });
}
