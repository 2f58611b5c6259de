/*
 * Runs the editing window for a quote, delivery note or invoice, and holds the numbering, terms
 * and due-date rules it uses. The dialog works on its own copy, mFacture: LoadDocument fills it
 * and the items, Run then refreshes, waits and dispatches turn by turn, and SaveDocument gathers
 * the items back and copies the result to the caller's document once OK is accepted. mKind, mState
 * and mDelivery say which date, number and address the shared fields stand for, so SetDocumentKind
 * must store the old ones before showing others. mSelectedRow links the entry row to the line
 * list, and UpdateTotals follows line changes.
 */
#include "app/business/sales/QLRFactureDialog.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRFactureVariables.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/records/OperationRecords.h"
#include "model/records/RecordText.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iterator>

namespace {

constexpr std::int32_t kFactureDialogID = 1504;
constexpr std::int16_t kFactureTexts = 616;
constexpr std::int16_t kNumberLength = 12;
// Amounts closer to zero than this count as zero, so a rounding residue such as 0.00003 does not
// leave a balance due.
constexpr double kNonZero = 0.0001;
constexpr unsigned char kNoFactureText[1] = {0};

// Item numbers of the dialog. Some are used as ranges or stepped through: addresses sit at 18, 20
// and so on up to 32, comments at 51 to 57 with their titles one item before, and kLineQuantity to
// kLineMontant are shown or hidden as one run. Renumbering one item therefore means checking the
// loops and the tab ranges as well.
enum : std::int16_t {
    kOK = 1,
    kCancel = 2,
    kKind = 3,
    kDate = 5,
    kNumber = 7,
    kClient = 9,
    kClientArrow = 10,
    kLibelle = 12,
    kReference = 14,
    kTabs = 15,
    kAddressTitle = 16,
    kFirstAddress = 18,
    kDeliveryBox = 33,
    kLineReference = 35,
    kLineDesignation = 36,
    kLineArticle = 37,
    kLineQuantity = 38,
    kLinePU = 39,
    kLineTaux = 40,
    kLineRemise = 41,
    kLineMontant = 42,
    kLignes = 44,
    kMakeDevis = 47,
    kMakeBL = 48,
    kMakeFacture = 49,
    kFirstComment = 51,
    kNii = 59,
    kTerms = 61,
    kEcheance = 63,
    kSolde = 65,
    kRelances = 67,
    kRelanceDates = 69,
    kOperation = 70,
    kCompte = 71,
    kMois = 73,
    kMoisArrow = 74,
    kFirstHidden = 75,
    kLastHidden = 80,
    kPayment = 81,
    kMode = 83,
    kModeArrow = 84,
    kDuSolde = 85,
    kDe = 86,
    kMontant = 87,
};

enum : std::int16_t { kClientPage = 1, kArticlesPage = 2, kExtrasPage = 3, kOperationPage = 4 };

// First and last item of each page. Items 47 to 49, the three document buttons, lie between two
// ranges and so belong to no page.
constexpr QLRTabItems kFactureTabs[] = {{kClientPage, 16, 34}, {kArticlesPage, 35, 46}, {kExtrasPage, 50, 60},
                                        {kOperationPage, 61, 88}};
// Indexed by page number minus one, so the entries must keep the order of the page numbers.
constexpr std::int16_t kPageFirstFields[] = {kFirstAddress, kLineReference, kFirstComment, kEcheance};

// The eight texts of an address, in item order, with their lengths.
struct AddressText {
    // The offset lets one loop serve eight named fields: FieldAt adds it to the start of a
    // FactureAddress. An offset must point at a Pascal string field, since that is how the result
    // is read and written.
    std::size_t offset;
    // The length given to the dialog item at creation. ReadAddress passes no size when it reads
    // the item into the field, so a length must not exceed the room that field has.
    std::int16_t length;
};
constexpr AddressText kAddressTexts[] = {
    {offsetof(FactureAddress, societe), 31},  {offsetof(FactureAddress, prenom), 31},
    {offsetof(FactureAddress, nom), 31},      {offsetof(FactureAddress, adresse1), 70},
    {offsetof(FactureAddress, adresse2), 70}, {offsetof(FactureAddress, cp), 8},
    {offsetof(FactureAddress, ville), 30},    {offsetof(FactureAddress, pays), 30},
};

// Codes in popup order, which is not numeric order: code 15 sits sixth, so position 6 gives 15 and
// position 7 gives 6. Documents store the code, so the popup order can change only together with
// this table.
constexpr std::uint8_t kTermsCodes[] = {1, 2, 3, 4, 5, 15, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Where the terms put the due date: months later, days later, then the end of the month or the
// next 10th.
struct TermsRule {
    std::uint8_t code;
    std::int32_t months;
    std::int32_t days;
    bool endOfMonth;
    bool tenth;
};
// Codes without a row here, such as 2 or 12, leave the due date on the base date. A row uses
// either months or days: the days are read only when months is 0.
constexpr TermsRule kTermsRules[] = {
    {3, 1, 0, false, false}, {4, 1, 0, true, false},  {5, 1, 0, false, true},  {15, 0, 45, false, false},
    {6, 2, 0, false, false}, {7, 2, 0, true, false},  {8, 2, 0, false, true},  {9, 3, 0, false, false},
    {10, 3, 0, true, false}, {11, 3, 0, false, true},
};

// Indexed by kind minus one, in the order quote, delivery note, invoice. The literals are split
// after some \x8E escapes because a hex escape takes in every hex digit that follows: a c or d
// right behind it would become part of the character.
const char* const kNumberChanged[] = {
    "Attention, le num\x8Ero de devis a chang\x8E car le pr\x8E" "c\x8E" "dent a \x8Et\x8E utilis\x8E !",
    "Attention, le num\x8Ero de BL a chang\x8E car le pr\x8E" "c\x8E" "dent a \x8Et\x8E utilis\x8E !",
    "Attention, le num\x8Ero de facture a chang\x8E car le pr\x8E" "c\x8E" "dent a \x8Et\x8E utilis\x8E !",
};

unsigned char* FieldAt(FactureAddress& address, std::size_t offset) {
    return reinterpret_cast<unsigned char*>(&address) + offset;
}

// A range test that relies on the three kinds having consecutive values. Kind 0, used for "no kind
// yet" and for the store-only call of SetDocumentKind, falls outside it.
bool IsKind(std::uint8_t kind) {
    return kind >= FactureHeader::kDevis && kind <= FactureHeader::kFacture;
}

void WarnNumberChanged(std::uint8_t kind) {
    if (IsKind(kind))
        ShowWarningAlert(CPPString::FromCString(kNumberChanged[kind - 1]));
}

// Walks forward a day at a time and stays put when the date is already on that day. The day must
// be one that some coming month has, or the loop does not end; the callers ask for 1 and 10.
CPDate StepToDay(CPDate date, std::uint16_t day) {
    while (GetCPDateDay(date) != day)
        date = AddDaysToCPDate(date, 1);
    return date;
}

// The number field of that kind in a header.
const unsigned char* HeaderNumber(const FactureHeader& header, std::uint8_t kind) {
    switch (kind) {
    case FactureHeader::kDevis: return header.no_devis;
    case FactureHeader::kBonLivraison: return header.no_bl;
    default: return header.numero;
    }
}

// Looks through all the group's documents for one whose number of this kind matches. The header
// field is cut to 12 characters first, the length the dialog stores. An empty number is never
// held, so documents without a number of that kind do not block anything.
bool IsNumberHeld(QLRUserPreferences& group, std::uint8_t kind, ConstStringPtr number) {
    if (number[0] == 0)
        return false;
    FactureHeader header;
    std::uint32_t position = 0;
    for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
        if (EqualPStrings(CPPString::FromPStringTruncated(HeaderNumber(header, kind), kNumberLength),
                          number, false))
            return true;
    return false;
}

// Sends the request to the counter of the kind and returns the counter value that goes with the
// text written to number. With advance false the number is only looked at; with true it is drawn.
std::uint32_t NextNumber(QLRUserPreferences& group, std::uint8_t kind, CPDate date, StringPtr number, bool advance) {
    std::uint32_t counter = 0;
    switch (kind) {
    case FactureHeader::kDevis: group.GetNextNoDevis(counter, date, number, advance); break;
    case FactureHeader::kBonLivraison: group.GetNextNoBL(counter, date, number, advance); break;
    default: group.GetNextNoFacture(counter, date, number, advance); break;
    }
    return counter;
}

// Gives a pointer to member, so a caller can read or write the right counter in whichever copy of
// the preferences it holds. TakeNumber reads it from a snapshot, GiveBackUnusedNumber writes it in
// a fresh copy.
std::uint32_t QLRUserFacturesPrefs::* CounterOf(std::uint8_t kind) {
    switch (kind) {
    case FactureHeader::kDevis: return &QLRUserFacturesPrefs::nextNoDevis;
    case FactureHeader::kBonLivraison: return &QLRUserFacturesPrefs::nextNoBL;
    default: return &QLRUserFacturesPrefs::nextNoFacture;
    }
}

// The editor's window keeps its place for the program's life.
std::uint32_t gFactureDialogPosition = 0xFFFFFFFFu;

}  // namespace

// Popup entries 1 to 3 are the three states of a quote, 5 is the delivery note and 7 the invoice.
// Any other entry, 4 and 6 included, gives kind 0, which callers take as "keep the present kind".
FactureKindEntry FactureKindOfEntry(std::int16_t entry) {
    switch (entry) {
    case 1:
    case 2:
    case 3: return {FactureHeader::kDevis, static_cast<std::uint8_t>(entry)};
    case 5: return {FactureHeader::kBonLivraison, 1};
    case 7: return {FactureHeader::kFacture, 1};
    default: return {0, 0};
    }
}

// The reverse of FactureKindOfEntry. A quote whose state is outside 1 to 3 shows as entry 1, and
// an unknown kind shows as an invoice.
std::int16_t FactureEntryOfKind(std::uint8_t kind, std::uint8_t state) {
    switch (kind) {
    case FactureHeader::kDevis: return state >= 1 && state <= 3 ? state : 1;
    case FactureHeader::kBonLivraison: return 5;
    default: return 7;
    }
}

std::uint8_t FactureTermsCodeAt(std::int16_t position) {
    if (position < 1 || position > static_cast<std::int16_t>(std::size(kTermsCodes)))
        return 1;
    return kTermsCodes[position - 1];
}

// A code missing from the table selects position 1, so the popup still has a valid entry for it.
std::int16_t FactureTermsPositionOf(std::uint8_t code) {
    for (std::size_t n = 0; n < std::size(kTermsCodes); ++n)
        if (kTermsCodes[n] == code)
            return static_cast<std::int16_t>(n + 1);
    return 1;
}

CPDate ComputeFactureDueDate(std::uint8_t code, CPDate base, CPDate typed) {
    // Codes 0 and 1 leave the due date to the person: a typed date stays, and the base date fills
    // in only when the field is empty.
    if (code <= 1)
        return typed != 0 ? typed : base;
    // Without a base date there is nothing to count from, so the other codes empty the due date.
    if (base == 0)
        return 0;
    for (const TermsRule& rule : kTermsRules) {
        if (rule.code != code)
            continue;
        // Code 15 has no months, so it counts days: from 10 March, 45 days later is 24 April.
        CPDate due = rule.months != 0 ? AddPeriodToDate(base, rule.months, period_unit::kMonths)
                                      : AddDaysToCPDate(base, rule.days);
        // The last day: the day before the next 1st, walked day by day.
        if (rule.endOfMonth)
            due = AddDaysToCPDate(StepToDay(AddDaysToCPDate(due, 1), 1), -1);
        // A date already on the 10th stays. With code 5, a base of 5 January gives 5 February and
        // then 10 February, while 15 January gives 15 February and then 10 March.
        if (rule.tenth)
            due = StepToDay(due, 10);
        return due;
    }
    return base;
}

// With advance false this only previews the next number, without checking whether a document holds
// it. With advance true it draws, and draws again while the number is held, so the final number
// can differ from the preview; TakeNumber compares the counters to warn about that. The guard
// bounds the redraws at 10000.
std::uint32_t MakeFactureKindNumber(QLRUserPreferences& group, std::uint8_t kind, CPDate date, StringPtr number,
                                    bool advance) {
    std::uint32_t counter = NextNumber(group, kind, date, number, advance);
    // A number already handed out (a counter set back, a number typed ahead) is never given twice.
    for (int guard = 0; advance && guard < 10000 && IsNumberHeld(group, kind, number); ++guard)
        counter = NextNumber(group, kind, date, number, true);
    return counter;
}

// ---- Construction -----------------------------------------------------------------------------------

QLRFactureDialogClass::QLRFactureDialogClass(QLRUserPreferences& group)
    : CPDialog(kFactureDialogID, nullptr, kOK, kCancel),
      mGroup(group),
      mVAT(group.GetRegimeTva() == 1),
      mTiers(group.GetTiersSet()),
      mVentes(group.GetTauxTVASet()),
      mClients(group.GetTiersSet()),
      mArticles(group.GetArticlesSet(), true, 0, true),
      mKindPopup(this, kKind, 61, 7),
      mDate(this, kDate, 0, false, false),
      mNumber(this, kNumber, kNoFactureText, false, kNumberLength),
      // A client can be made on the spot, from the combo's first entry.
      mClientCombo(this, kClient, kClientArrow, 62, &mClients, 0, true, false, false, false, &mChoosePosition),
      mLibelle(this, kLibelle, kNoFactureText, false, 99),
      mReference(this, kReference, kNoFactureText, false, kNumberLength),
      mTabs(this, kTabs),
      mDeliveryBox(this, kDeliveryBox, false),
      mLineReference(this, group),
      mLineDesignation(this, kLineDesignation, kNoFactureText, false, 99),
      mLineArticle(this, kLineArticle, &mArticles, 63, 0),
      mLineQuantity(this, kLineQuantity, -1, group.GetMilliers(), false, 0.0),
      mLinePU(this, kLinePU, group.GetArticleDecimals(), group.GetMilliers(), false, 0.0),
      mLineTaux(this, kLineTaux, &mVentes),
      mLineRemise(this, kLineRemise, 0, false),
      mLineMontant(this, group.GetDecimales(), group.GetMilliers()),
      mHeader(this),
      mLignes(this),
      mTotaux(this),
      mNii(this, kNii, kNoFactureText, false, 31),
      mTerms(this, kTerms, 64, 1),
      mEcheance(this, kEcheance, 0, false, false),
      mSolde(this, kSolde, group.GetDecimales(), group.GetMilliers(), false, 0.0),
      mRelances(this, kRelances, 0, 0, 99, false),
      mOperation(this, kOperation, false),
      mCompte(this, kCompte, group.GetComptesSet()),
      mMois(this, kMois, kMoisArrow, 14, 1, &mChoosePosition),
      mPayment(this, kPayment, false),
      mMode(this, kMode, kModeArrow, 15, group.GetModesSet(), 0, false, false, false, false, &mChoosePosition),
      mDuSolde(this, kDuSolde, kDuSolde, kDe, true),
      mDe(this, kDe, kDuSolde, kDe, false),
      mMontant(this, kMontant, group.GetDecimales(), group.GetMilliers(), false, 0.0) {
    // A copy taken once, when the window is built. Its counters go stale as soon as a number is
    // drawn, so code that writes preferences back reads them again first.
    mGroup.GetFacturesPrefs(mPrefs);
    // Address items are two apart, from 18 to 32, and take their lengths from kAddressTexts in the
    // same order. ShowAddress and ReadAddress use the same index, so item n and table row n must
    // stay paired.
    for (std::size_t n = 0; n < mAddress.size(); ++n)
        mAddress[n] = std::make_unique<CPDialogTextItem>(this, static_cast<std::int16_t>(kFirstAddress + 2 * n),
                                                         kNoFactureText, false, kAddressTexts[n].length);
    const unsigned char* titles[] = {mPrefs.libelle1, mPrefs.libelle2, mPrefs.libelle3, mPrefs.libelle4};
    for (std::size_t n = 0; n < mComments.size(); ++n) {
        const auto item = static_cast<std::int16_t>(kFirstComment + 2 * n);
        mComments[n] = std::make_unique<CPDialogTextItem>(this, item, kNoFactureText, false, 63);
        // The title of each comment is the static item just before its field, and its wording
        // comes from the group's preferences.
        SetStaticText(static_cast<std::int16_t>(item - 1),
                      CPPString::FromPStringTruncated(titles[n], 31));
    }
    // These are the last items of the four page ranges in kFactureTabs, so a change to one table
    // needs the same change in the other.
    const std::int16_t markers[] = {34, 46, 60, 88};
    for (std::size_t n = 0; n < mMarkers.size(); ++n)
        mMarkers[n] = std::make_unique<CPDialogInvisibleItem>(this, markers[n]);
    SetTabsItems(mTabs, kFactureTabs);
    // Without VAT the rate column goes: the designation takes its room.
    if (!mVAT) {
        ResizeItemBy(kLineDesignation, 32, 0);
        for (const std::int16_t item : {kLineArticle, kLineQuantity, kLinePU})
            MoveItemBy(item, 32, 0);
    } else {
        for (const std::int16_t item : {kLineQuantity, kLinePU})
            MoveItemBy(item, -kFactureRateRoom, 0);
    }
    FillColumns();
    // A line is typed field after field: Return goes on along the row, never to OK, which
    // would end the whole document half typed.
    for (CPDialogItem* field : std::initializer_list<CPDialogItem*>{
             &mLineReference, &mLineDesignation, &mLineQuantity, &mLinePU, &mLineRemise, &mLineMontant})
        field->SetReturnMovesOn(true);
    mTabs.SelectTab(kClientPage);
}

// Lets the items go group by group in the reverse order of their creation, while the dialog they
// were built on is still whole.
QLRFactureDialogClass::~QLRFactureDialogClass() {
    for (auto& marker : mMarkers)
        marker.reset();
    for (auto& comment : mComments)
        comment.reset();
    for (auto& text : mAddress)
        text.reset();
}

// The widths are worked out from the header item's actual width and from whether there is a VAT
// column, then kept in mColumns. They are computed once, in the constructor.
void QLRFactureDialogClass::FillColumns() {
    Rect header;
    mHeader.GetLocalRect(header);
    std::int16_t columns[7] = {};
    ComputeFactureColumns(static_cast<std::int16_t>(header.right - header.left), mVAT, columns);
    std::copy(std::begin(columns), std::end(columns), mColumns.begin());
}

// ---- The entry row ------------------------------------------------------------------------------------

void QLRFactureDialogClass::ClearLineEntry() {
    mArticleID = 0;
    mLineReference.SetText(kNoFactureText);
    mLineDesignation.SetText(kNoFactureText);
    mLineArticle.SetValue(0);
    mLineQuantity.SetDecimals(-1);
    mLineQuantity.SetValue(0.0);
    mLinePU.SetValue(0.0);
    mLineTaux.SetValue(0);
}

// Fills the row from an article but leaves the reference field alone, as that may be the field
// being typed in. An unknown or zero article still sets mArticleID, then returns with the other
// fields untouched.
void QLRFactureDialogClass::FillLineEntryFromReference(std::int16_t article) {
    mArticleID = article;
    CPResourceSet* articles = mGroup.GetArticlesSet();
    if (article == 0 || articles == nullptr || !articles->Exists(article))
        return;
    Article record;
    articles->SafeGet(article, &record, sizeof record);
    Str255 name{};
    articles->GetName(article, name);
    // The quantity is read before the number of decimals changes. One already typed is kept, and
    // an empty one becomes 1: 3 stays 3, 0 becomes 1.
    const double quantity = mLineQuantity.GetValue();
    mLineQuantity.SetDecimals(record.decimalesQte);
    mLineQuantity.SetValue(quantity == 0.0 ? 1.0 : quantity);
    mLineDesignation.SetText(name);
    mLineArticle.SetValue(article);
    mLinePU.SetValue(record.pu);
    // The discount proposed is the client's own, and 0 while no client is chosen.
    mLineRemise.SetValue(mClientID != 0 ? static_cast<std::int16_t>(mClient.remise) : 0);
    mLineTaux.SetValue(mVAT ? static_cast<std::int16_t>(record.tva) : 0);
}

// Used when the article comes from the popup: it also writes the article's reference, then shares
// the rest of the filling with the reference field.
void QLRFactureDialogClass::FillLineEntryFromArticle(std::int16_t article, bool) {
    CPResourceSet* articles = mGroup.GetArticlesSet();
    if (article != 0 && articles != nullptr && articles->Exists(article)) {
        Article record;
        articles->SafeGet(article, &record, sizeof record);
        mLineReference.SetText(RecordText(record.reference));
    }
    FillLineEntryFromReference(article);
}

// Writes the entry row into the document and is called after a row field changes. An empty
// reference and designation delete the selected line; otherwise a line is added if none is
// selected, then filled as free text, as an unknown reference or as an article. Rows count from 0
// and document lines from 1, hence the + 1 on each line access.
void QLRFactureDialogClass::StoreLineEntry() {
    CPArray_T<LigneFacture>& lignes = mFacture.lignes;
    Str255 reference{};
    Str255 designation{};
    mLineReference.GetText(reference);
    mLineDesignation.GetText(designation);
    if (reference[0] == 0 && designation[0] == 0) {
        if (mSelectedRow >= 0) {
            // The document line and the list row go together; removing only one would shift every
            // later row against its line.
            lignes.RemoveItemAt(static_cast<std::uint32_t>(mSelectedRow + 1));
            mLignes.DeleteRow(mSelectedRow);
            mLignes.Refresh();
            mSelectedRow = -1;
        }
        UpdateTotals();
        return;
    }
    if (mSelectedRow < 0) {
        lignes.AddItem(LigneFacture());
        mLignes.AddRows(1);
        // The new line is the last one, so its row is the count minus one: with three lines after
        // the addition, row 2.
        mSelectedRow = static_cast<std::int16_t>(lignes.GetCount() - 1);
        mLignes.SelectRow(mSelectedRow);
    }
    // Edits are made on a copy, which keeps fields not set below, and SetItem puts it back at the
    // end.
    LigneFacture ligne = mFacture.GetLigne(static_cast<std::uint32_t>(mSelectedRow + 1));
    CopyPString(ligne.libelle, designation, 99);
    const auto clearArticle = [&ligne] {
        ligne.article = 0;
        ligne.quantity = ligne.pu = ligne.remise = ligne.ecoParticipation = 0.0;
        ligne.tauxTVA = 0;
    };
    bool barCodeTyped = false;
    // Byte 0 of a Pascal string is its length, so the first character is at index 1. An equals
    // sign there marks a special line such as =TOTAL, which keeps its reference but carries no
    // article or amounts.
    if (reference[0] == 0 || reference[1] == '=') {
        mArticleID = 0;
        clearArticle();
        CopyPString(ligne.reference, reference, kNumberLength);
    } else if (mArticleID == 0) {
        Beep();
        mLineReference.SetText(kNoFactureText);
        ligne.reference[0] = 0;
        clearArticle();
    } else {
        Article article;
        mGroup.GetArticlesSet()->SafeGet(mArticleID, &article, sizeof article);
        ligne.article = static_cast<std::uint16_t>(mArticleID);
        // The article's own reference replaces what was typed. A line found through a bar code is
        // thus stored under the reference, not under the code.
        RecordText(article.reference).CopyTo(reference);
        CopyPString(ligne.reference, reference, kNumberLength);
        ligne.quantity = mLineQuantity.GetValue();
        ligne.pu = mLinePU.GetValue();
        ligne.ecoParticipation = article.ecoParticipation;
        ligne.remise = mLineRemise.GetValue();
        ligne.tauxTVA = mVAT ? static_cast<std::uint16_t>(mLineTaux.GetValue()) : 0;
        Str255 lookedUp{};
        mLineReference.GetLookedUp(lookedUp);
        // True only if the text last looked up is the article's whole bar code; an empty lookup
        // must not match an article without a bar code.
        barCodeTyped = lookedUp[0] != 0 && EqualPStringsWithOptions(lookedUp, RecordText(article.codeBarre), true, true);
    }
    lignes.SetItem(static_cast<std::uint32_t>(mSelectedRow + 1), ligne);
    mLignes.RefreshRow(mSelectedRow);
    // A bar code typed in full is a sale scanned: the row empties for the next one.
    if (barCodeTyped) {
        mLignes.ClearSelection();
        mSelectedRow = -1;
        LoadLineEntry();
    }
    // Runs last, once the line is in the document, since the totals are computed from mFacture and
    // not from the row's fields.
    UpdateTotals();
}

// Shows the selected line in the entry row, or empties the row when no line is selected. It first
// forgets the last lookup, so a bar code typed for one line cannot be taken for a scan on the
// next.
void QLRFactureDialogClass::LoadLineEntry() {
    mLineReference.ForgetLookedUp();
    if (mSelectedRow >= 0 && static_cast<std::uint32_t>(mSelectedRow) < mFacture.lignes.GetCount()) {
        const LigneFacture ligne = mFacture.GetLigne(static_cast<std::uint32_t>(mSelectedRow + 1));
        mLineReference.SetText(RecordText(ligne.reference));
        // Completion is on only while the line has no reference, so moving onto a filled line does
        // not alter the reference it has.
        mLineReference.SetAutoComplete(ligne.reference[0] == 0, false);
        mLineDesignation.SetText(RecordText(ligne.libelle));
        if (!ligne.IsSpecial()) {
            mLineArticle.SetValue(static_cast<std::int16_t>(ligne.article));
            mArticleID = static_cast<std::int16_t>(ligne.article);
            Article article;
            CPResourceSet* articles = mGroup.GetArticlesSet();
            const bool known = articles != nullptr && ligne.article != 0 && articles->Exists(mArticleID) &&
                               articles->SafeGet(mArticleID, &article, sizeof article);
            // The article's decimals are used only if it can still be read from the set. A line
            // whose article is gone still shows its stored quantity and price.
            mLineQuantity.SetDecimals(known ? article.decimalesQte : static_cast<std::int16_t>(-1));
            mLineQuantity.SetValue(ligne.quantity);
            mLinePU.SetValue(ligne.pu);
            mLineRemise.SetValue(static_cast<std::int32_t>(ligne.remise));
            mLineTaux.SetValue(mVAT ? static_cast<std::int16_t>(ligne.tauxTVA) : 0);
            mLineReference.SelectText();
            return;
        }
        mLineArticle.SelectLineKind(ligne.GetLineKind());
    } else {
        mLineReference.SetText(kNoFactureText);
        mLineReference.SetAutoComplete(true, false);
        mLineDesignation.SetText(kNoFactureText);
        mLineArticle.SetValue(0);
    }
    // Reached by special lines and by the empty row. Clearing mArticleID matters because
    // StoreLineEntry takes a nonzero one to mean that the reference was recognised.
    mArticleID = 0;
    mLineQuantity.SetValue(0.0);
    mLinePU.SetValue(0.0);
    mLineRemise.SetValue(0);
    mLineTaux.SetValue(0);
    mLineReference.SelectText();
}

// Recomputes the three header totals from the lines. The eco-contribution and purchase amounts
// come back from the same call but are not used here.
void QLRFactureDialogClass::ComputeDocumentTotals() {
    CPArray_T<FactureTVATotal> totaux(5);
    double ecoParticipation = 0.0;
    double achats = 0.0;
    FactureHeader& header = mFacture.header;
    ComputeFactureTotals(mFacture, mGroup, mGroup.GetArticlesSet(), mGroup.GetTauxTVASet(), totaux,
                         kFactureTotalsWithPrecompte, header.total_ht, header.total_tva, header.total_ttc,
                         ecoParticipation, achats, mGroup.GetDecimales());
}

// Moves the balance by the change in the total instead of recomputing it, so payments already
// taken off it survive. With a total of 100 and a balance of 40, adding a line worth 20 gives a
// total of 120 and a balance of 60.
void QLRFactureDialogClass::UpdateTotals() {
    const double balance = mSolde.GetValue();
    ComputeDocumentTotals();
    mSolde.SetValue(balance + (mFacture.header.total_ttc - mLastTotal));
    // The new starting point for the next change; without it the same difference would be added to
    // the balance again on each call.
    mLastTotal = mFacture.header.total_ttc;
    mLignes.Refresh();
    mTotaux.Refresh();
}

// Puts one of the four special line kinds in the entry row and clears the article and amounts. It
// changes only the row, so the caller has to store it. A designation already typed is kept when
// withTexts is false.
void QLRFactureDialogClass::SetLineKind(std::int16_t kind, bool withTexts) {
    static const char* const kReferences[] = {"", "=ZERO", "=SSTOT", "=TOTAL"};
    static const char* const kDesignations[] = {" Z", " ", "Sous-total", "Total"};
    mArticleID = 0;
    if (kind >= 1 && kind <= 4) {
        mLineReference.SetText(CPPString::FromCString(kReferences[kind - 1]));
        if (withTexts)
            mLineDesignation.SetText(CPPString::FromCString(kDesignations[kind - 1]));
        mLineArticle.SelectLineKind(kind);
    }
    mLineQuantity.SetValue(0.0);
    mLinePU.SetValue(0.0);
    mLineRemise.SetValue(0);
    mLineTaux.SetValue(0);
}

// Adds an empty line to the document and the list and selects it. The totals are left alone, and
// the caller loads the entry row afterwards.
void QLRFactureDialogClass::AppendLine() {
    mFacture.lignes.AddItem(LigneFacture());
    mLignes.AddRows(1);
    mSelectedRow = static_cast<std::int16_t>(mFacture.lignes.GetCount() - 1);
    mLignes.SelectRow(mSelectedRow);
}

void QLRFactureDialogClass::InsertLine() {
    const std::int16_t row = mSelectedRow >= 0 ? mSelectedRow : std::int16_t{0};
    const LigneFacture empty;
    mFacture.lignes.InsertItemAt(static_cast<std::uint32_t>(row + 1), &empty);
    mLignes.InsertRow(row, nullptr, 0);
    mSelectedRow = row;
    mLignes.SelectRow(row);
    mLignes.Refresh();
}

void QLRFactureDialogClass::DeleteLine() {
    if (mSelectedRow < 0)
        return;
    mFacture.lignes.RemoveItemAt(static_cast<std::uint32_t>(mSelectedRow + 1));
    mLignes.DeleteRow(mSelectedRow);
    // The selection is dropped because the row number would now point at the line that followed.
    mSelectedRow = -1;
    UpdateTotals();
}

// Handles the three sorts of popup entry: a line action, a special line kind or an article.
// previousEntry is what the popup showed before the event, so choosing the same entry again does
// nothing and does not overwrite an edited price or designation.
void QLRFactureDialogClass::HandleArticleChoice(std::int16_t previousEntry) {
    const std::int16_t entry = mLineArticle.GetEntry();
    if (entry == previousEntry || entry < 1)
        return;
    if (const std::int16_t action = mLineArticle.GetLineAction(); action != 0) {
        if (action == 1)
            AppendLine();
        else if (action == 2)
            InsertLine();
        else
            DeleteLine();
        // The selection has changed in all three actions, so the entry row is reloaded to match
        // it, or emptied after a deletion.
        LoadLineEntry();
        return;
    }
    if (const std::int16_t kind = mLineArticle.GetLineKind(); kind != 0) {
        Str255 designation{};
        mLineDesignation.GetText(designation);
        // The standard wording is used only when no designation was typed.
        SetLineKind(kind, designation[0] == 0);
        StoreLineEntry();
        mLineDesignation.SelectText();
        return;
    }
    FillLineEntryFromArticle(mLineArticle.GetValue(), true);
    StoreLineEntry();
}

void QLRFactureDialogClass::HandleLineChoice() {
    std::int32_t row = -1;
    if (!mLignes.GetSelectedRow(row)) {
        ClearLineEntry();
        mSelectedRow = -1;
        return;
    }
    // A click on the line already being edited does not reload it, so the fields keep what they
    // show.
    if (row != mSelectedRow) {
        mSelectedRow = static_cast<std::int16_t>(row);
        LoadLineEntry();
    }
}

void QLRFactureDialogClass::SelectLine(std::int16_t row) {
    mLignes.SelectRow(row);
    mSelectedRow = row;
    LoadLineEntry();
}

// Shows the amount of what the row holds now, even before it is stored. It fills a scratch line
// and lets GetTotalHT do the sum, so the figure follows the rounding and discount rules of real
// lines. Without a known article the old amount is left in the field.
void QLRFactureDialogClass::RefreshLineAmount() {
    CPResourceSet* articles = mGroup.GetArticlesSet();
    if (mArticleID == 0 || articles == nullptr || !articles->Exists(mArticleID))
        return;
    Article article;
    articles->SafeGet(mArticleID, &article, sizeof article);
    LigneFacture ligne;
    ligne.article = static_cast<std::uint16_t>(mArticleID);
    ligne.quantity = mLineQuantity.GetValue();
    ligne.pu = mLinePU.GetValue();
    ligne.ecoParticipation = article.ecoParticipation;
    ligne.remise = mLineRemise.GetValue();
    mLineMontant.SetValue(ligne.GetTotalHT(mGroup.GetDecimales()));
}

// ---- The document -------------------------------------------------------------------------------------

CPDate& QLRFactureDialogClass::KindDate(std::uint8_t kind) {
    switch (kind) {
    case FactureHeader::kDevis: return mFacture.header.date_devis;
    case FactureHeader::kBonLivraison: return mFacture.header.date_bl;
    default: return mFacture.header.date;
    }
}

unsigned char* QLRFactureDialogClass::KindNumber(std::uint8_t kind) {
    switch (kind) {
    case FactureHeader::kDevis: return mFacture.header.no_devis;
    case FactureHeader::kBonLivraison: return mFacture.header.no_bl;
    default: return mFacture.header.numero;
    }
}

void QLRFactureDialogClass::ShowAddress(const FactureAddress& address) {
    // FieldAt needs an address it may write to, hence the local copy of the const one.
    FactureAddress copy = address;
    for (std::size_t n = 0; n < mAddress.size(); ++n)
        mAddress[n]->SetText(FieldAt(copy, kAddressTexts[n].offset));
}

void QLRFactureDialogClass::ReadAddress(FactureAddress& address) {
    for (std::size_t n = 0; n < mAddress.size(); ++n)
        mAddress[n]->GetText(FieldAt(address, kAddressTexts[n].offset));
}

// Shows the next number without drawing it. The text is kept in mProposed so that TakeNumber can
// tell an untouched proposal from a typed number, and the counter in mCounter so that a later
// proposal or draw can tell whether it moved.
void QLRFactureDialogClass::ProposeNumber(std::uint8_t kind, CPDate date, bool warnWhenMoved) {
    Str255 number{};
    const std::uint32_t counter = MakeFactureKindNumber(mGroup, kind, date, number, false);
    mNumber.SetText(number);
    CopyPString(mProposed, number, kNumberLength);
    if (warnWhenMoved && counter != mCounter)
        WarnNumberChanged(kind);
    mCounter = counter;
    mAutoNumber = true;
}

// Switches the shared date, number and address fields from one kind to another. The order is
// store, then show, and mKind, mState and mDelivery change last, because the storing part needs
// the old values. Kind 0 means store only: the present kind's fields go into the document and the
// dialog's state stays as it is.
void QLRFactureDialogClass::SetDocumentKind(std::uint8_t kind, std::uint8_t state, bool hasLivraison) {
    const std::uint8_t former = mKind;
    if (kind != former && IsKind(former)) {
        KindDate(former) = mDate.GetDate(false);
        Str255 number{};
        if (!mAutoNumber)
            mNumber.GetText(number);
        // A proposed number is stored as empty, so a kind that was only passed through does not
        // end up owning a number that was never drawn.
        CopyPString(KindNumber(former), number, kNumberLength);
    }
    // The fields hold the delivery address only for a delivery note with the box ticked, judged by
    // the old kind and the old tick; in all other cases they hold the billing address.
    if (IsKind(former) && (kind != former || hasLivraison != mDelivery))
        ReadAddress(former == FactureHeader::kBonLivraison && mDelivery ? mFacture.livraison : mFacture.facturation);
    if (!IsKind(kind))
        return;
    if (kind != former) {
        // A kind the document takes now gets today's date and, for an invoice, the group's
        // present withholding and VAT regime; one it had keeps its own.
        if (KindDate(kind) == 0) {
            KindDate(kind) = GetCurrentCPDate();
            if (kind == FactureHeader::kFacture) {
                mFacture.header.precompte = mGroup.HasPrecompte() ? 1 : 0;
                mFacture.header.regimeTva = static_cast<std::uint16_t>(mGroup.GetRegimeTva());
            }
        }
        SetStaticText(kAddressTitle, CPPString::FromStringList(kFactureTexts, kind == 2 ? 25 : 24));
        mDate.SetDate(KindDate(kind));
        // A kind without a number gets a proposal. One that has a number shows it as fixed, so a
        // change of date will not replace it.
        if (KindNumber(kind)[0] == 0) {
            ProposeNumber(kind, KindDate(kind), false);
        } else {
            mAutoNumber = false;
            mNumber.SetText(CPPString::FromPStringTruncated(KindNumber(kind), kNumberLength));
        }
    }
    const bool delivery = kind == FactureHeader::kBonLivraison && hasLivraison;
    if (kind != former || hasLivraison != mDelivery || !IsKind(former)) {
        // An address still empty starts as a copy of the other, so ticking the delivery box first
        // shows the billing address ready to edit.
        if (delivery && mFacture.livraison.IsEmpty())
            mFacture.livraison = mFacture.facturation;
        if (!delivery && mFacture.facturation.IsEmpty())
            mFacture.facturation = mFacture.livraison;
        ShowAddress(delivery ? mFacture.livraison : mFacture.facturation);
    }
    mDeliveryBox.SetValue(hasLivraison);
    SetKindPopup(kind, state);
    mKind = kind;
    mState = state;
    mDelivery = hasLivraison;
}

FactureKindEntry QLRFactureDialogClass::GetKindPopup() const {
    return FactureKindOfEntry(mKindPopup.GetValue());
}

void QLRFactureDialogClass::SetKindPopup(std::uint8_t kind, std::uint8_t state) {
    mKindPopup.SetValue(FactureEntryOfKind(kind, state));
}

std::uint8_t QLRFactureDialogClass::GetTermsCode() const {
    return FactureTermsCodeAt(mTerms.GetValue());
}

void QLRFactureDialogClass::SetTermsPopup(std::uint8_t code) {
    mTerms.SetValue(FactureTermsPositionOf(code));
}

// An invoice counts from the date in the field, the other kinds from the stored invoice date; both
// fall back on the delivery date. The field is used for an invoice because the header receives its
// date only when the kind changes or the document is saved.
void QLRFactureDialogClass::ComputeDueDate() {
    const FactureHeader& header = mFacture.header;
    CPDate base = 0;
    if (mKind == FactureHeader::kFacture) {
        base = mDate.GetDate(false);
        if (base == 0)
            base = header.date_bl;
    } else {
        base = header.date != 0 ? header.date : header.date_bl;
    }
    mEcheance.SetDate(ComputeFactureDueDate(GetTermsCode(), base, mEcheance.GetDate(false)));
}

// Turns the operation page's choices into a request placed in the summary for the caller; nothing
// is created here. The operation is always asked for as planned.
void QLRFactureDialogClass::GetOperationRequest(FactureSummary& summary) const {
    FactureOperationRequest request;
    request.createOperation = mOperation.GetValue() ? 1 : 0;
    request.account = static_cast<std::uint16_t>(mCompte.GetValue());
    request.planned = 1;
    request.addPayment = mPayment.GetValue() ? 1 : 0;
    request.paymentIsBalance = mDuSolde.GetValue() ? 1 : 0;
    request.paymentAmount = mMontant.GetValue();
    SetFactureOperationRequest(summary, request);
}

void QLRFactureDialogClass::ShowReminderDates() {
    CPPString dates;
    const FactureHeader& header = mFacture.header;
    for (const CPDate date : {header.relance1, header.relance2, header.relance3}) {
        if (date == 0)
            continue;
        // The separator goes in only after a first date has been written, so a missing reminder
        // leaves no stray dash: with the first and third set, the text is the two dates joined by
        // one dash.
        if (dates.Length() != 0)
            dates.Append(CPPString::FromCString(" - "));
        Str255 text{};
        DateToPString(date, text);
        dates.Append(text);
    }
    SetStaticText(kRelanceDates, dates);
}

// Copies the document into mFacture and fills the items from it. The steps depend on each other:
// the totals come before mLastTotal, the old kind is cleared before SetDocumentKind, and the terms
// and due date are shown before ComputeDueDate reads them back.
void QLRFactureDialogClass::LoadDocument(const Facture& document, bool isNew) {
    mIsNew = isNew;
    mFacture.Assign(document);
    FactureHeader& header = mFacture.header;
    if (header.regimeTva == 0)
        header.regimeTva = static_cast<std::uint16_t>(mGroup.GetRegimeTva());
    ComputeDocumentTotals();
    // The baseline is the total just computed, not the stored one, so opening a document does not
    // shift its balance; only later edits do.
    mLastTotal = header.total_ttc;
    mLibelle.SetText(RecordText(header.libelle));
    mReference.SetText(RecordText(header.reference));
    mLignes.ResetRows();
    // The kind, delivery flag and addresses as they were on opening, kept apart from mFacture,
    // which changes while editing.
    mOpenKind = header.etat;
    mOpenBilling = mFacture.facturation;
    mOpenHasLivraison = header.hasLivraison != 0;
    mOpenDelivery = mFacture.livraison;
    // With no former kind, SetDocumentKind skips its storing part. Otherwise it would read the
    // still unfilled fields over the document just loaded.
    mKind = mState = 0;
    mDelivery = false;
    SetDocumentKind(header.etat, header.etatDevis, header.hasLivraison != 0);
    const auto client = static_cast<std::int16_t>(header.client);
    if (client != 0 && mTiers != nullptr && mTiers->Exists(client)) {
        mClientID = client;
        mTiers->SafeGet(client, &mClient, sizeof mClient);
        mClientCombo.SetValue(client);
    }
    const unsigned char* comments[] = {mFacture.extra.commentaire1, mFacture.extra.commentaire2,
                                       mFacture.extra.commentaire3, mFacture.extra.commentaire4};
    for (std::size_t n = 0; n < mComments.size(); ++n)
        mComments[n]->SetText(CPPString::FromPStringTruncated(comments[n], 63));
    mNii.SetText(RecordText(mFacture.extra.nii));
    SetTermsPopup(header.modalite);
    mEcheance.SetDate(header.echeance);
    mSolde.SetValue(header.solde);
    mRelances.SetValue(header.relances);
    mOperation.SetValue(header.operation != 0);
    mMois.SetValue(isNew ? static_cast<std::int16_t>(GetCurrentMonth()) : static_cast<std::int16_t>(header.mois));
    mMode.SetValue(static_cast<std::int16_t>(header.mode));
    if (isNew) {
        header.compte = mPrefs.defaultCompte;
        header.prevu = 1;
    }
    ShowReminderDates();
    std::int32_t index = 0;
    const auto compte = static_cast<std::int16_t>(header.compte);
    // An account the group no longer has is replaced by none, with a warning only if the document
    // already had an operation.
    if (compte != 0 && mGroup.GetCompteIndex(compte, index)) {
        if (header.operation != 0)
            mOperation.SetTitle(CPPString::FromStringList(kFactureTexts, 27));
        mCompte.SetValue(compte);
    } else {
        if (header.operation != 0)
            ShowWarningAlertRes(kFactureTexts, 26);
        mCompte.SetValue(0);
    }
    mPayment.SetValue(false);
    ComputeDueDate();
    mDate.SelectText();
}

// Settles the number of the present kind. An untouched proposal is drawn for real when draw is
// true; any other text is stored as it stands.
void QLRFactureDialogClass::TakeNumber(bool draw) {
    Str255 shown{};
    mNumber.GetText(shown);
    if (draw && mAutoNumber && IsKind(mKind) && EqualPStrings(shown, mProposed, false)) {
        // The counters as they are before the draw, which is what GiveBackUnusedNumber needs to
        // restore.
        QLRUserFacturesPrefs before;
        mGroup.GetFacturesPrefs(before);
        Str255 number{};
        const std::uint32_t counter = MakeFactureKindNumber(mGroup, mKind, KindDate(mKind), number, true);
        // Only the first draw of a new document is remembered, so that a later one cannot replace
        // the counter to go back to.
        if (mIsNew && !mNumberDrawn) {
            mDrawnKind = mKind;
            mDrawnCounter = before.*CounterOf(mKind);
        }
        mNumber.SetText(number);
        CopyPString(KindNumber(mKind), number, kNumberLength);
        if (counter != mCounter && mCounter != 0)
            WarnNumberChanged(mKind);
        // From here the number is fixed. OK saves twice, and the second save must keep this number
        // and not draw another.
        mAutoNumber = false;
        mCounter = counter;
        mNumberDrawn = true;
        return;
    }
    if (IsKind(mKind))
        CopyPString(KindNumber(mKind), shown, kNumberLength);
}

// Gathers the items into mFacture. With final false it is an intermediate save, before the checks
// of OK or before a printed copy, and the dialog goes on; with final true it also keeps the chosen
// account as default for a new document. out may be null when no copy is wanted.
void QLRFactureDialogClass::SaveDocument(Facture* out, bool isNew, bool final) {
    FactureHeader& header = mFacture.header;
    const FactureKindEntry entry = GetKindPopup();
    header.etat = entry.kind != 0 ? entry.kind : mKind;
    header.etatDevis = entry.kind != 0 ? entry.state : mState;
    mLibelle.GetText(header.libelle);
    header.client = static_cast<std::uint16_t>(mClientCombo.GetValue());
    mReference.GetText(header.reference);
    header.hasLivraison = mDeliveryBox.GetValue() ? 1 : 0;
    // Stores the date, number and address shown for the present kind, without changing kind. It
    // must come before TakeNumber, which draws by the stored date and overwrites the number left
    // empty for a proposal.
    SetDocumentKind(0, 0, header.hasLivraison != 0);
    TakeNumber(true);
    // A document keeps the numbers of the kinds it went through, not of those it left.
    if (mKind == FactureHeader::kDevis) {
        header.date_bl = 0;
        header.no_bl[0] = 0;
    }
    if (mKind != FactureHeader::kFacture) {
        header.date = 0;
        header.numero[0] = 0;
    }
    unsigned char* comments[] = {mFacture.extra.commentaire1, mFacture.extra.commentaire2,
                                 mFacture.extra.commentaire3, mFacture.extra.commentaire4};
    for (std::size_t n = 0; n < mComments.size(); ++n)
        mComments[n]->GetText(comments[n]);
    mNii.GetText(mFacture.extra.nii);
    header.modalite = GetTermsCode();
    header.echeance = mEcheance.GetDate(false);
    header.solde = mSolde.GetValue();
    header.relances = static_cast<std::uint16_t>(mRelances.GetValue());
    header.mois = static_cast<std::uint16_t>(mMois.GetValue());
    header.prevu = 1;
    header.mode = static_cast<std::uint16_t>(mMode.GetValue());
    ComputeDocumentTotals();
    // Settled means a negative total or a balance that counts as zero.
    header.soldee = header.total_ttc < 0.0 || std::abs(header.solde) < kNonZero ? 1 : 0;
    if (final && isNew) {
        // Read again rather than taken from mPrefs: a number may have been drawn since, and
        // writing the old copy back would undo the counter's advance.
        QLRUserFacturesPrefs prefs;
        mGroup.GetFacturesPrefs(prefs);
        if (mOperation.GetValue())
            prefs.defaultCompte = static_cast<std::uint16_t>(mCompte.GetValue());
        mGroup.SetFacturesPrefs(prefs);
    }
    // The editing goes on, so the dialog is brought in line with the kind, state and delivery flag
    // just saved.
    if (!final)
        SetDocumentKind(header.etat, header.etatDevis, header.hasLivraison != 0);
    if (out != nullptr)
        out->Assign(mFacture);
}

// Puts the counter back after a failed run, unless a printed document already carries the number.
void QLRFactureDialogClass::GiveBackUnusedNumber() {
    if (!mNumberDrawn || mDocumentMade || !IsKind(mDrawnKind))
        return;
    QLRUserFacturesPrefs prefs;
    mGroup.GetFacturesPrefs(prefs);
    std::uint32_t& counter = prefs.*CounterOf(mDrawnKind);
    // Only while no other number of the kind was drawn since ours.
    if (counter != mCounter + 1)
        return;
    counter = mDrawnCounter;
    mGroup.SetFacturesPrefs(prefs);
}

// ---- The run -------------------------------------------------------------------------------------------

void QLRFactureDialogClass::SelectFirstFieldOfPage() {
    const std::int16_t page = mTabs.GetSelectedTab();
    if (page < kClientPage || page > kOperationPage)
        return;
    const std::int16_t item = kPageFirstFields[page - 1];
    // An item that is not a text field is passed over, leaving the focus where it is.
    if (auto* text = dynamic_cast<CPDialogTextItem*>(GetItemObject(item)))
        text->SelectText();
}

// Works out which operation and payment items can be used. Invoices qualify, and if the preference
// is set so do delivery notes and quotes in state 2, provided a balance is due or the total is
// negative. A payment also needs the operation ticked and a balance that is not zero.
void QLRFactureDialogClass::RefreshOperationItems() {
    const FactureHeader& header = mFacture.header;
    const bool kindWantsOperation =
        mKind == FactureHeader::kFacture ||
        (mPrefs.createOpPrevuSiBL != 0 &&
         (mKind == FactureHeader::kBonLivraison || (mKind == FactureHeader::kDevis && mState == 2)));
    const double balance = mSolde.GetValue();
    const bool balanceDue = std::abs(balance) >= kNonZero;
    const bool operationEnabled = kindWantsOperation && (balanceDue || header.total_ttc < 0.0);
    EnableItem(kOperation, operationEnabled);
    const bool paymentEnabled = mOperation.GetValue() && balanceDue && kindWantsOperation;
    EnableItem(kPayment, paymentEnabled);
    // A document that becomes a delivery note asks once for its planned operation.
    if (mPrefs.createOpPrevuSiBL != 0 && mKind == FactureHeader::kBonLivraison &&
        mOpenKind != FactureHeader::kBonLivraison && operationEnabled && !mOperation.GetValue() && !mTickedForDelivery) {
        mOperation.SetValue(true);
        // Without this flag, a person who unticks the operation would see it ticked again on the
        // next refresh.
        mTickedForDelivery = true;
    }
    if (!mOperation.GetValue())
        mPayment.SetValue(false);
    EnableItem(kDuSolde, paymentEnabled && mPayment.GetValue());
    EnableItem(kDe, paymentEnabled && mPayment.GetValue());
}

void QLRFactureDialogClass::RefreshTitle() {
    std::int16_t entry = 0;
    switch (mKind) {
    // An invoice with a negative total takes title 4 instead of 3.
    case FactureHeader::kFacture: entry = mFacture.header.total_ttc >= 0.0 ? 3 : 4; break;
    case FactureHeader::kBonLivraison: entry = 2; break;
    case FactureHeader::kDevis: entry = 1; break;
    default: return;
    }
    Str255 number{};
    mNumber.GetText(number);
    Str255 date{};
    DateToPString(mDate.GetDate(false), date);
    CPPString title = CPPString::FromStringList(kFactureTexts, entry);
    ReplaceParam(title.GetPtr(), 1, number);
    ReplaceParam(title.GetPtr(), 2, date);
    SetTitle(title);
}

// Brings the whole window in line with the current values before each wait, so handlers need only
// change values. It must be cheap to repeat and must not undo what the person has typed.
void QLRFactureDialogClass::RefreshState(bool isNew) {
    RefreshDefaultLabel();
    const std::int16_t page = mTabs.GetSelectedTab();
    ShowItem(kDeliveryBox, page == kClientPage && mKind == FactureHeader::kBonLivraison);
    Str255 shown{};
    mNumber.GetText(shown);
    const FactureHeader& header = mFacture.header;
    // The button of the present kind looks at the field, because its header number is still empty
    // while only proposed. The other two look at the numbers the document already has.
    EnableItem(kMakeDevis, (mKind == FactureHeader::kDevis ? shown : header.no_devis)[0] != 0);
    EnableItem(kMakeBL, (mKind == FactureHeader::kBonLivraison ? shown : header.no_bl)[0] != 0);
    EnableItem(kMakeFacture, (mKind == FactureHeader::kFacture ? shown : header.numero)[0] != 0);
    Str255 reference{};
    mLineReference.GetText(reference);
    if (reference[0] == 0 && !mLineReference.IsAutoComplete())
        mLineReference.SetAutoComplete(true, false);
    RefreshLineAmount();

    const std::int16_t client = mClientCombo.GetValue();
    if (client != mShownClient) {
        const std::int32_t count = mTiers != nullptr ? mTiers->CountResources() : 0;
        // More clients than at the last look means that one was just created: 12 then 13 makes the
        // change quiet.
        const bool quiet = count > mTiersCount;
        mTiersCount = count;
        Str255 nii{};
        mNii.GetText(nii);
        // Compared before SelectClient brings in the new client. The field follows the client only
        // if it still held the former one's number; a number typed by hand stays.
        const bool niiWasClient = EqualPStrings(nii, RecordText(mClient.nii), true);
        SelectClient(client, quiet);
        RefreshDefaultLabel();
        if (niiWasClient)
            mNii.SetText(RecordText(mClient.nii));
        mShownClient = client;
    }
    const bool articleShown = page == kArticlesPage && mArticleID != 0;
    ShowItems(kLineQuantity, kLineMontant, articleShown);
    if (!mVAT)
        ShowItem(kLineTaux, false);
    // These items belong to the last page's range and are kept hidden on each refresh, whichever
    // page is selected.
    ShowItems(kFirstHidden, kLastHidden, false);
    RefreshOperationItems();
    Str255 libelle{};
    mLibelle.GetText(libelle);
    EnableItem(kOK, libelle[0] != 0);
    // Cancel is closed to a new document once a number has been drawn for it, since leaving would
    // waste that number.
    EnableItem(kCancel, !isNew || !mNumberDrawn);
    RefreshTitle();
}

// Prints or copies the document under the number of the button's kind. It reads the number from
// the header, so HandleItem saves first; otherwise a proposed number would still be empty there.
void QLRFactureDialogClass::CopyDocumentKindTo(std::int16_t item, QLRDocumentObject* documentContext) {
    const FactureHeader& header = mFacture.header;
    Str255 number{};
    QLRFactureVariables variables(mFacture, mGroup);
    CPDocVariablesProvider::SetCurrent(&variables);
    // A printed document that fails leaves the editor as it was (the group says why); its number
    // stays drawn.
    try {
        // A template the document maker cannot run is copied under the document's number.
        QLRTemplateCopy copy;
        QLRDocumentObject& document = documentContext != nullptr ? *documentContext : copy;
        // The page layout the person last chose, shown first.
        CPPrintFormat pageSettings;
        bool made = false;
        if (item == kMakeDevis) {
            CopyPString(number, header.no_devis, kNumberLength);
            made = mGroup.OpenDevisDocument(number, 0, true, &pageSettings, document);
        } else if (item == kMakeBL) {
            CopyPString(number, header.no_bl, kNumberLength);
            made = mGroup.OpenBonLivraisonDocument(number, 0, true, &pageSettings, document);
        } else {
            CopyPString(number, header.numero, kNumberLength);
            made = mGroup.OpenFactureDocument(number, 0, true, &pageSettings, document);
        }
        // One success is enough to mark the number as used, and a later failure does not clear it.
        mDocumentMade = mDocumentMade || made;
    } catch (...) {
    }
    // Reached after a failure too, since the catch above lets nothing through. The provider is a
    // local object, so it must not stay current once this method returns.
    CPDocVariablesProvider::SetCurrent(nullptr);
}

// Acts on one event and returns true when the window should close. validated becomes true only
// when OK has passed its checks, which is how Run tells OK from the other ways out.
bool QLRFactureDialogClass::HandleItem(std::int16_t item, Facture& document, bool isNew,
                                       QLRDocumentObject* documentContext, FactureSummary& summary, bool divide,
                                       double totalLimit, bool& validated) {
    switch (item) {
    case kOK: {
        // A first save brings the total up to date for the checks, while the caller's document
        // stays untouched until they pass.
        SaveDocument(nullptr, isNew, false);
        // The small margin forgives rounding: with a limit of 500, a total of 500.00005 passes and
        // 500.01 is refused.
        if (divide && mKind == FactureHeader::kFacture && mFacture.header.total_ttc > totalLimit + kNonZero) {
            ShowWarningAlertRes(kFactureTexts, 32);
            return false;
        }
        if (mPayment.GetValue()) {
            const double balance = mSolde.GetValue();
            const double amount = mMontant.GetValue();
            // A payment may not go past the balance in its own direction: 120 is refused for a
            // balance of 100, and -80 for a balance of -50. The field is then set to the balance.
            if ((balance >= 0.0 && amount > balance) || (balance < 0.0 && amount < balance)) {
                ShowWarningAlertRes(kFactureTexts, 31);
                mMontant.SetValue(balance);
                mMontant.SelectText();
                return false;
            }
        }
        SaveDocument(&document, isNew, true);
        UpdateClientRecord();
        GetOperationRequest(summary);
        validated = true;
        return true;
    }
    case kCancel:
        if (IsAutoNumberCancelBlocked()) {
            ShowWarningAlertRes(kFactureTexts, 33);
            return false;
        }
        return true;
    case kMakeDevis:
    case kMakeBL:
    case kMakeFacture:
        SaveDocument(nullptr, isNew, false);
        CopyDocumentKindTo(item, documentContext);
        return false;
    default: break;
    }
    // Read before HandleAction, which may change the popup's entry; HandleArticleChoice needs the
    // old one to see whether there was a change.
    const std::int16_t previousEntry = mLineArticle.GetEntry();
    // A true result closes the window, except for the line list and the article popup, whose
    // events still have to be handled below.
    if (HandleAction(item) && item != kLignes && item != kLineArticle)
        return true;
    switch (item) {
    case kKind: {
        const FactureKindEntry entry = GetKindPopup();
        if (entry.kind != 0)
            SetDocumentKind(entry.kind, entry.state, mDeliveryBox.GetValue());
        ComputeDueDate();
        break;
    }
    case kNumber:
        if (mAutoNumber) {
            Str255 now{};
            mNumber.GetText(now);
            // The number stays automatic as long as the field still shows what it did at the start
            // of the turn. Once edited, it is no longer proposed again when the date changes, nor
            // drawn on saving.
            mAutoNumber = EqualPStringsWithOptions(now, mTurnNumber, true, true);
        }
        break;
    case kTabs: SelectFirstFieldOfPage(); break;
    // Same kind, new tick: only the address fields change over, and the one shown until now is
    // stored first.
    case kDeliveryBox: SetDocumentKind(mKind, mState, mDeliveryBox.GetValue()); break;
    case kLineReference:
    case kLineDesignation:
    case kLineQuantity:
    case kLinePU:
    case kLineTaux:
    case kLineRemise:
    case kLineMontant: StoreLineEntry(); break;
    case kLineArticle: HandleArticleChoice(previousEntry); break;
    case kLignes: HandleLineChoice(); break;
    case kTerms: ComputeDueDate(); break;
    case kOperation:
        if (mOperation.GetValue())
            mMois.SetValue(static_cast<std::int16_t>(GetCPDateMonth(mDate.GetDate(false))));
        break;
    case kPayment:
        if (mPayment.GetValue()) {
            if (mDuSolde.GetValue())
                mMontant.SetValue(mSolde.GetValue());
            mMontant.SelectText();
        }
        break;
    case kDuSolde:
        if (mDuSolde.GetValue()) {
            mMontant.SetValue(mSolde.GetValue());
            mMontant.SelectText();
        }
        break;
    case kDe:
        if (mDe.GetValue())
            mMontant.SelectText();
        break;
    case kMontant: {
        const double amount = mMontant.GetValue();
        if (std::abs(amount) >= kNonZero) {
            // The amount decides the radio button: exactly the balance selects the first, any
            // other amount the second. An amount of zero leaves the choice as it was.
            if (amount == mSolde.GetValue())
                mDuSolde.SetValue(true);
            else
                mDe.SetValue(true);
        }
        break;
    }
    default: break;
    }
    return false;
}

// Runs the window until it closes and returns 1 if the document was validated, otherwise 0. The
// caller's document is written only on validation. A window that could not be built returns 0 at
// once.
std::int16_t QLRFactureDialogClass::Run(Facture& document, bool isNew, QLRDocumentObject* documentContext,
                                        FactureSummary& summary, bool divide, double totalLimit) {
    if (GetController() == nullptr)
        return 0;
    mTiersCount = mTiers != nullptr ? mTiers->CountResources() : 0;
    LoadDocument(document, isNew);
    // The label given now is not the automatic one: it follows kind and client only once emptied.
    mDefaultLabel[0] = 0;
    Str255 label{};
    BuildDefaultLabel(label);
    if (isNew && document.header.libelle[0] == 0)
        mLibelle.SetText(label);
    else
        mTabs.SelectTab(kArticlesPage);
    Show();
    // Taken after loading, so the first refresh does not treat the document's own client as a new
    // choice.
    mShownClient = mClientCombo.GetValue();
    std::int16_t previous = 0;
    for (;;) {
        RefreshState(isNew);
        // The number as it stands before the event, for the comparison made when the number field
        // reports a change.
        mNumber.GetText(mTurnNumber);
        const std::int16_t item = WaitForAction();
        if (item == -1)
            continue;
        // Leaving the date: the due date and an automatic number follow it.
        if (previous == kDate && item != kDate) {
            ComputeDueDate();
            if (mAutoNumber && IsKind(mKind)) {
                const CPDate date = mDate.GetDate(false);
                ProposeNumber(mKind, date, true);
                if (mKind == FactureHeader::kFacture)
                    mMois.SetValue(static_cast<std::int16_t>(GetCPDateMonth(date)));
            }
        }
        previous = item;
        bool validated = false;
        if (HandleItem(item, document, isNew, documentContext, summary, divide, totalLimit, validated))
            return validated ? 1 : 0;
    }
}

std::int16_t RunFactureDialog(QLRUserPreferences& group, Facture& document, bool isNew,
                              QLRDocumentObject* documentContext, FactureSummary& summary, bool divide,
                              double totalLimit) {
    // Declared outside the try block so that it still exists in the handler, which needs its
    // record of the drawn number. The exception then goes on to the caller.
    QLRFactureDialogClass dialog(group);
    CPStackDialogPos position(&dialog, &gFactureDialogPosition);
    try {
        return dialog.Run(document, isNew, documentContext, summary, divide, totalLimit);
    } catch (...) {
        dialog.GiveBackUnusedNumber();
        throw;
    }
}
