// The operations of the classification records: the accounting codes of categories, the kind of
// a payment mode, and the kinds of VAT rates.

#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/PreferenceRecordSupport.h"
#include "model/records/RecordText.h"

#include <array>
#include <cstddef>

// ---- Categorie -------------------------------------------------------------------------------

namespace {

// An accounting code with the type that goes with it. SetCode writes both and HasCode requires
// both.
struct CodeEntry {
    const char* code;
    std::uint8_t type;
};

// By CategorieCode. 108000 is the owner's drawings, an expense, as the category editor files it.
constexpr std::array<CodeEntry, 16> kCategorieCodes = {{
    {"751ECR", Categorie::kIncome},
    {"751ILL", Categorie::kIncome},
    {"751AVI", Categorie::kIncome},
    {"751MUS", Categorie::kIncome},
    {"751PHO", Categorie::kIncome},
    {"751GRA", Categorie::kIncome},
    {"4367FR", Categorie::kIncome},
    {"619100", Categorie::kExpense},
    {"629000", Categorie::kExpense},
    {"108CSG", Categorie::kExpense},
    {"108CRD", Categorie::kExpense},
    {"628200", Categorie::kExpense},
    {"619000", Categorie::kExpense},
    {"600000", Categorie::kExpense},
    {"109000", Categorie::kIncome},
    {"108000", Categorie::kExpense},
}};

// The enumerator's value is the table index, so the rows must stay in the order of CategorieCode.
// A value of 16 or more makes at() throw std::out_of_range.
const CodeEntry& EntryOf(CategorieCode code) {
    return kCategorieCodes.at(static_cast<std::size_t>(code));
}

// Whether the category's code begins with this digit.
bool CodeBeginsWith(const Categorie& categorie, unsigned char digit) {
    const CPPString code = RecordText(categorie.noCompte);
    // CharAt counts from 1, so this reads the first character; the length test comes first so that
    // an empty code answers false.
    return code.Length() > 0 && code.CharAt(1) == digit;
}

// The type, and `fallback` as the code unless it already begins with `digit`.
void MakeKind(Categorie& categorie, std::uint8_t type, unsigned char digit, const char* fallback) {
    categorie.type = type;
    // A code already in the right class is kept: MakeIncome leaves 751ECR alone but turns 619100
    // into 700000. MakeExpense also replaces 108CSG by 600000, since that expense code begins with
    // 1.
    if (!CodeBeginsWith(categorie, digit))
        SetRecordText(categorie.noCompte, CPPString::FromCString(fallback));
}

}  // namespace

bool Categorie::HasCode(CategorieCode code) const {
    const CodeEntry& entry = EntryOf(code);
    // The text alone is not enough: a category coded 108000 but typed as income does not match,
    // because the table files that code as an expense.
    return type == entry.type && RecordTextIs(noCompte, entry.code);
}

void Categorie::SetCode(CategorieCode code) {
    const CodeEntry& entry = EntryOf(code);
    type = entry.type;
    SetRecordText(noCompte, CPPString::FromCString(entry.code));
}

bool Categorie::IsArtistIncome() const {
    return IsArtistIncomeExceptGRA() || Is751GRA();
}

bool Categorie::IsArtistIncomeExceptGRA() const {
    return Is751ECR() || Is751ILL() || Is751AVI() || Is751MUS() || Is751PHO();
}

bool Categorie::Is629000Or108CSG() const {
    return Is629000() || Is108CSG();
}

// Tests five codes only; the table's other expense codes, 108CRD, 600000 and 108000, are not among
// them.
bool Categorie::IsAnyExpenseCode() const {
    return Is619100() || Is629000() || Is108CSG() || Is628200() || Is619000();
}

// Narrower than the income type: 4367FR and 109000 are typed as income in the table, yet fail here
// because they do not begin with 7.
bool Categorie::IsIncomeAccount() const {
    return type == kIncome && CodeBeginsWith(*this, '7');
}

// What remains of the class 7 income once the six 751 codes are taken out, for example the 700000
// that MakeIncome falls back to.
bool Categorie::IsOtherIncomeAccount() const {
    return IsIncomeAccount() && !IsArtistIncome();
}

void Categorie::MakeIncome() {
    MakeKind(*this, kIncome, '7', "700000");
}

void Categorie::MakeExpense() {
    MakeKind(*this, kExpense, '6', "600000");
}

// ---- Mode ------------------------------------------------------------------------------------

bool Mode::DeriveType() {
    constexpr std::uint8_t kCheque = 1;
    constexpr std::uint8_t kCreditCard = 2;
    constexpr std::uint8_t kTransfer = 4;
    constexpr std::uint8_t kDeposit = 5;

    // A type already set is never overridden; false then means that nothing was derived, not that
    // the type is missing.
    if (type != 0)
        return false;
    // The first match wins, so the order matters: a mode with both a chequebook and a transfer
    // link becomes 1, and one with deferred debit and enabled credit becomes 2. With no match the
    // type stays 0 and the result is false.
    if (chequierID != kNoLink)
        type = kCheque;
    else if (virementID != kNoLink)
        type = kTransfer;
    else if (debitModeType.Enabled && debitModeType.ModeType == ModeTypeInfo::kDiffered)
        type = kCreditCard;
    else if (creditModeType.Enabled)
        type = kDeposit;
    return type != 0;
}

// ---- TauxTVA ---------------------------------------------------------------------------------

namespace {

// `affectation`: what the rate applies to.
constexpr std::uint8_t kVentes = 1;
constexpr std::uint8_t kLivraisonsCE = 2;
constexpr std::uint8_t kExports = 3;
constexpr std::uint8_t kAchats = 4;
constexpr std::uint8_t kAcquisitionsCE = 5;
constexpr std::uint8_t kImports = 6;
constexpr std::uint8_t kVersements = 7;

// What SetKindCode writes into a rate. The rows must agree with the arithmetic behind GetKindCode,
// so that each code from 1 to 20 reads back as itself.
struct KindBytes {
    std::uint8_t affectation;
    std::uint8_t typeOfTaux;
    std::uint8_t typeOfTVA;
    std::uint8_t immobilisation;
};

// The kind bytes of the codes 1-20, in code order.
constexpr std::array<KindBytes, 20> kRateKinds = {{
    {kVentes, 1, 1, 0},
    {kVentes, 2, 1, 0},
    {kVentes, 1, 2, 0},
    {kVentes, 2, 2, 0},
    {kVentes, 3, 1, 0},
    {kVentes, 4, 1, 0},
    {kVentes, 3, 2, 0},
    {kVentes, 4, 2, 0},
    {kAchats, 1, 1, 0},
    {kAchats, 1, 1, 1},
    {kAchats, 1, 2, 0},
    {kAchats, 1, 2, 1},
    {kLivraisonsCE, 0, 1, 0},
    {kAcquisitionsCE, 1, 1, 0},
    {kAcquisitionsCE, 1, 1, 1},
    {kAcquisitionsCE, 2, 1, 0},
    {kAcquisitionsCE, 2, 1, 1},
    {kExports, 0, 0, 0},
    {kImports, 0, 0, 0},
    {kVersements, 0, 0, 0},
}};

// Sales are coded by service (`typeOfTVA` 2) and by rate: normal, reduced, and the same two in
// the overseas departments.
std::uint8_t SalesKindCode(std::uint8_t typeOfTVA, std::uint8_t typeOfTaux) {
    // Sub-kinds outside the table fall back to code 1, the same answer GetKindCode gives for an
    // unknown `affectation`.
    if ((typeOfTVA != 1 && typeOfTVA != 2) || typeOfTaux < 1 || typeOfTaux > 4)
        return 1;
    const std::uint8_t overseas = typeOfTaux >= 3 ? 4 : 0;
    const std::uint8_t reduced = (typeOfTaux == 2 || typeOfTaux == 4) ? 1 : 0;
    const std::uint8_t service = typeOfTVA == 2 ? 2 : 0;
    // The three parts add up without overlap to 1-8. With `typeOfTVA` 2 and `typeOfTaux` 4: 1 + 4
    // + 2 + 1 = 8, the eighth row of kRateKinds.
    return static_cast<std::uint8_t>(1 + overseas + service + reduced);
}

// Two codes chosen by a sub-kind of 1 or 2, each followed by its fixed-asset code.
std::uint8_t PairedKindCode(std::uint8_t subKind, std::uint8_t first, std::uint8_t second,
                            std::uint8_t immobilisation) {
    if (subKind != 1 && subKind != 2)
        return 1;
    // For purchases (9, 11), sub-kind 2 with a nonzero `immobilisation` gives 11 + 1 = 12.
    return static_cast<std::uint8_t>((subKind == 1 ? first : second) + (immobilisation != 0 ? 1 : 0));
}

}  // namespace

double TauxTVA::GetApplicableTaux() const {
    return HasApplicableTaux() ? taux : 0.0;
}

bool TauxTVA::HasApplicableTaux() const {
    // An unset `affectation` of 0 and values above 9 keep their rate; 2, 3 and 5 to 9 give none.
    return affectation == 0 || affectation == kVentes || affectation == kAchats || affectation > 9;
}

std::uint8_t TauxTVA::GetKindCode() const {
    switch (affectation) {
    case kVentes:
        return SalesKindCode(typeOfTVA, typeOfTaux);
    // Purchases are split by `typeOfTVA`, but acquisitions below by `typeOfTaux`: an acquisition
    // with `typeOfTaux` 2 and `immobilisation` 1 gives 16 + 1 = 17.
    case kAchats:
        return PairedKindCode(typeOfTVA, 9, 11, immobilisation);
    case kAcquisitionsCE:
        return PairedKindCode(typeOfTaux, 14, 16, immobilisation);
    case kLivraisonsCE:
        return 13;
    case kExports:
        return 18;
    case kImports:
        return 19;
    case kVersements:
        return 20;
    default:
        return 1;
    }
}

void TauxTVA::SetKindCode(std::uint8_t code) {
    // Checked before the subtraction below, since code 0 would index far outside the table. Only
    // the four kind bytes change on success; `taux` and `noCompte` keep their values.
    if (code < 1 || code > kRateKinds.size())
        return;
    const KindBytes& kind = kRateKinds[code - 1];
    affectation = kind.affectation;
    typeOfTaux = kind.typeOfTaux;
    typeOfTVA = kind.typeOfTVA;
    immobilisation = kind.immobilisation;
}
