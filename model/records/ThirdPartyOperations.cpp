// The operations of third parties, their addresses, the user's address and VAT returns.

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/PreferenceRecordSupport.h"
#include "model/records/RecordText.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// The parts joined by single blanks, cut at 255 characters. With `skipEmpty` an empty part
// brings no blank.
CPPString JoinedByBlanks(std::initializer_list<CPPString> parts, bool skipEmpty) {
    CPPString joined;
    bool first = true;
    for (const CPPString& part : parts) {
        // `first` stays true while parts are skipped, so no blank leads the text: an empty part
        // and "Lyon" give "Lyon", but " Lyon" when empty parts are kept.
        if (skipEmpty && part.Length() == 0)
            continue;
        if (!first)
            joined.Append(CPPString::FromCString(" "));
        joined.Append(part);
        first = false;
    }
    return joined;
}

}  // namespace

// ---- FactureAddress --------------------------------------------------------------------------

namespace {

// Equals compares these texts index by index, so a text field added to the address belongs here
// and in IsEmpty.
std::array<CPPString, 8> TextsOf(const FactureAddress& a) {
    return {RecordText(a.societe), RecordText(a.nom),  RecordText(a.prenom), RecordText(a.adresse1),
            RecordText(a.adresse2), RecordText(a.cp), RecordText(a.ville),  RecordText(a.pays)};
}

}  // namespace

bool FactureAddress::IsEmpty() const {
    return AllTextsEmpty(societe, nom, prenom, adresse1, adresse2, cp, ville, pays);
}

// Compares the texts, not the raw bytes, so what lies in a field beyond its length does not
// matter. The last argument is true here, unlike in RecordTextIs, which passes false to ignore
// case and diacritics.
bool FactureAddress::Equals(const FactureAddress& other) const {
    const std::array<CPPString, 8> mine = TextsOf(*this);
    const std::array<CPPString, 8> theirs = TextsOf(other);
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!EqualPStrings(mine[i], theirs[i], true))
            return false;
    }
    return true;
}

bool FactureAddress::GetLine(int n, StringPtr line) const {
    const std::array<CPPString, 6> lines = {
        RecordText(societe),
        JoinedByBlanks({RecordText(prenom), RecordText(nom)}, true),
        RecordText(adresse1),
        RecordText(adresse2),
        JoinedByBlanks({RecordText(cp), RecordText(ville)}, true),
        RecordText(pays),
    };
    int found = 0;
    for (const CPPString& text : lines) {
        // The length is tested first, so `found` goes up for non-empty lines alone.
        if (text.Length() > 0 && ++found == n) {
            text.CopyTo(line);
            return true;
        }
    }
    // Reached when n is below 1 or beyond the last non-empty line.
    line[0] = 0;
    return true;
}

// ---- UserTiers -------------------------------------------------------------------------------

namespace {

// The declaration sites of the two social bodies of artist-authors.
constexpr const char* kAgessaWeb = "http://www.agessa.org";
constexpr const char* kMDAWeb = "http://www.mda-securitesociale.org";

// A social body is an "other" third party.
void MakeSocialBody(UserTiers& tiers, const char* code, const char* web) {
    tiers.type = 4;
    SetRecordText(tiers.noCompte, CPPString::FromCString(code));
    SetRecordText(tiers.web, CPPString::FromCString(web));
}

bool GetExternID(std::uint16_t link, CPResourceSet& externIDs, StringPtr text) {
    // Emptied before any test, so the caller gets an empty text when there is no record to read.
    text[0] = 0;
    // Links are stored unsigned while resource ids are signed 16-bit numbers: a link of 40000
    // stands for id -25536.
    const auto id = static_cast<std::int16_t>(link);
    if (link == kNoLink || !externIDs.Exists(id))
        return false;
    QLRExternID record;
    externIDs.Get(id, &record, sizeof record);
    RecordText(record.id).CopyTo(text);
    return true;
}

// `link` is the third party's link, given back changed; `name` names a new record.
bool SetExternID(std::uint16_t& link, CPResourceSet& externIDs, ConstStringPtr text, ConstStringPtr name) {
    QLRExternID record;
    SetRecordText(record.id, text);
    const auto id = static_cast<std::int16_t>(link);
    // A link whose record no longer exists is treated like no link: a text that is not empty then
    // gets a new record, and the link is replaced.
    if (link != kNoLink && externIDs.Exists(id)) {
        if (text[0] == 0) {
            externIDs.Remove(id);
            // The id is free again: another third party may get it.
            link = kNoLink;
        } else {
            // The record is rewritten under the same id, so the link stays valid; `name` plays no
            // part here.
            externIDs.Set(id, &record, sizeof record);
        }
        return true;
    }
    // Nothing is stored and nothing is to be stored: no empty record is created, and the link is
    // left alone.
    if (text[0] == 0)
        return false;
    const std::int16_t newID = externIDs.GetUniqueID();
    CPPString recordName = CPPString::FromPString(name);
    externIDs.Add(newID, recordName, &record, sizeof record);
    link = static_cast<std::uint16_t>(newID);
    return true;
}

}  // namespace

// Reads just the first byte of the stored record, enough to rank its kind without loading the
// whole. `kind` doubles as the one-byte buffer, and the assertion stops the build if another field
// is ever placed before `type`.
int UserTiers::StoredKindRank(CPResourceSet& set, std::int16_t id, std::uint8_t kind, StringPtr name) {
    static_assert(offsetof(UserTiers, type) == 0, "the kind is the record's first byte");
    CPDataEncoding encoding = CPDataEncoding::Native();
    set.ReadStoredWithName(id, encoding, &kind, sizeof kind, name);
    return KindRank(kind);
}

bool UserTiers::GetPersonExternID(CPResourceSet& externIDs, StringPtr text) const {
    return GetExternID(personExternID, externIDs, text);
}

bool UserTiers::GetCompanyExternID(CPResourceSet& externIDs, StringPtr text) const {
    return GetExternID(companyExternID, externIDs, text);
}

bool UserTiers::SetPersonExternID(CPResourceSet& externIDs, ConstStringPtr text) {
    // A new record is named after the person, or after the billing name when nom is empty.
    const CPPString name = nom[0] != 0 ? RecordText(nom) : RecordText(facturation.nom);
    // The link goes through a local because SetExternID changes it by reference. It is written
    // back whatever the result, as a removal resets it to kNoLink.
    std::uint16_t link = personExternID;
    const bool done = SetExternID(link, externIDs, text, name);
    personExternID = link;
    return done;
}

bool UserTiers::SetCompanyExternID(CPResourceSet& externIDs, ConstStringPtr text) {
    std::uint16_t link = companyExternID;
    // The company's record takes its name from the billing company, with no second choice.
    const bool done = SetExternID(link, externIDs, text, RecordText(facturation.societe));
    companyExternID = link;
    return done;
}

// Empty parts keep their blank here: a siren without an etablissement ends with one.
void UserTiers::GetSiret(StringPtr text) const {
    JoinedByBlanks({RecordText(siren), RecordText(etablissement)}, false).CopyTo(text);
}

// With four parts there are three joining blanks even when some parts are empty, unlike the
// address lines.
void UserTiers::GetRIB(StringPtr text) const {
    JoinedByBlanks({RecordText(banqueEtablissement), RecordText(banqueGuichet), RecordText(banqueNoCompte),
                    RecordText(banqueCleRIB)},
                   false)
        .CopyTo(text);
}

void UserTiers::GetIBAN(StringPtr text) const {
    // The parts are first joined without blanks, so the grouping does not depend on where one part
    // ends and the next begins.
    CPPString run = RecordText(banquePrefixIBAN);
    for (const CPPString& part : {RecordText(banqueEtablissement), RecordText(banqueGuichet),
                                  RecordText(banqueNoCompte), RecordText(banqueCleRIB)})
        run.Append(part);
    // A blank before the 5th, 10th, ... 30th character of the growing text: groups of four.
    CPPString grouped;
    int inGroup = 0;
    int blanks = 0;
    for (int i = 1; i <= run.Length(); ++i) {
        // The blank is added only once a further character is known to follow, so a run of 8 has
        // no trailing blank. A run of 27 gives six groups of four and one of three, 33 characters
        // in all. After the sixth blank the rest stays in one piece.
        if (inGroup == 4 && blanks < 6) {
            grouped.Append(CPPString::FromCString(" "));
            inGroup = 0;
            ++blanks;
        }
        grouped.Append(CPPString::FromChar(run.CharAt(i)));
        ++inGroup;
    }
    grouped.CopyTo(text);
}

// Either code is recognised, whatever its case; MakeAgessa writes the longer one.
bool UserTiers::IsAgessa() const {
    return RecordTextIs(noCompte, "437AGE") || RecordTextIs(noCompte, "437AGESSA");
}

bool UserTiers::IsMDA() const {
    return RecordTextIs(noCompte, "437MDA");
}

void UserTiers::MakeAgessa() {
    MakeSocialBody(*this, "437AGESSA", kAgessaWeb);
}

void UserTiers::MakeMDA() {
    MakeSocialBody(*this, "437MDA", kMDAWeb);
}

// ---- DeclarationTVA --------------------------------------------------------------------------

void DeclarationTVA::Compute(bool round) {
    // Each amount is rounded in place before the sum, so the total agrees with the rounded amounts
    // shown: 10.4 and 10.4 become 10 and 10, giving 20, where rounding their sum would give 21.
    // The unrounded values are lost.
    if (round) {
        const auto whole = [](double amount) { return RoundDouble(0, amount); };
        baseN = whole(baseN);
        baseR = whole(baseR);
        tvaN = whole(tvaN);
        tvaR = whole(tvaR);
        baseN_dom = whole(baseN_dom);
        baseR_dom = whole(baseR_dom);
        tvaN_dom = whole(tvaN_dom);
        tvaR_dom = whole(tvaR_dom);
        tvaDed = whole(tvaDed);
        tvaDedImmo = whole(tvaDedImmo);
        tvaCredit = whole(tvaCredit);
        tvaDemandeRemboursement = whole(tvaDemandeRemboursement);
    }
    tvaDue = tvaN + tvaR + tvaN_dom + tvaR_dom - tvaDed - tvaDedImmo - tvaCredit;
    // Both results are reset first, so that a second call leaves nothing from the one before, and
    // a balance of exactly 0 leaves both at 0. With 100 of tvaN, 150 of tvaDed and a refund
    // request of 20, tvaDue is -50 and 30 is carried forward.
    tvaCreditAReporter = 0;
    tvaAReverser = 0;
    if (tvaDue < 0)
        tvaCreditAReporter = -tvaDue - tvaDemandeRemboursement;
    else if (tvaDue > 0)
        tvaAReverser = tvaDue;
}

// ---- QLRUserAddress --------------------------------------------------------------------------

void QLRUserAddress::Clear() {
    // Texts only: clearing every byte empties them all.
    ClearRecord(*this);
}

// Looks at the length byte of each text alone, so bytes left behind an empty text do not count.
bool QLRUserAddress::IsEmpty() const {
    return AllTextsEmpty(company, lastName, firstName, address1, address2, cp, town, country, phone, fax, email,
                         siren, etablissement, codeAPE);
}
