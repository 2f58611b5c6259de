// The lists the group shares with its accounts, kept consistent across the group's own records
// (articles, invoices, third parties) and the accounts: use tests, renames and merges, deletions,
// additions and removals, and the filing of categories in the budget and families trees.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPRecordWalks.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>

namespace {

// The member pointer lets one walk serve the mode, client, affaire and compte tests. It stops at
// the first invoice that matches, and a group without invoices gives false.
bool AnyFactureHeader(QLRUserPreferences& group, std::uint16_t FactureHeader::*field, std::int16_t id) {
    FactureHeader header;
    std::uint32_t at = 0;
    // `at` is the walk's place: each step updates it along with the header, so it must not be
    // changed between steps.
    for (bool found = group.FirstFacture(header, at); found; found = group.NextFacture(header, at))
        if (header.*field == static_cast<std::uint16_t>(id))
            return true;
    return false;
}

// The lines are not in the header, so each invoice is read whole before its lines are compared.
// This makes the test heavier than the header one. Lines are numbered from 1 to CountLignes()
// inclusive.
bool AnyFactureLigne(QLRUserPreferences& group, std::uint16_t LigneFacture::*field, std::int16_t id) {
    FactureHeader header;
    std::uint32_t at = 0;
    for (bool found = group.FirstFacture(header, at); found; found = group.NextFacture(header, at)) {
        Facture facture;
        group.ReadFacture(at, facture);
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n)
            if (facture.GetLigne(n).*field == static_cast<std::uint16_t>(id))
                return true;
    }
    return false;
}

// The field, when it names `oldID`, names `newID`: whether it changed.
bool Replaced(std::uint16_t& field, std::int16_t oldID, std::int16_t newID) {
    // The cast matters because both sides widen to int before comparing: an id of -1 would be
    // compared as -1 with a stored 65535 and never match. Cast to 16 unsigned bits, both are
    // 65535.
    if (field != static_cast<std::uint16_t>(oldID))
        return false;
    field = static_cast<std::uint16_t>(newID);
    return true;
}

// The group item's name; false for an id the set lacks or a record without a name.
bool GetNamedItem(CPResourceSet* set, std::int16_t id, StringPtr name) {
    // Zero means "no item" throughout these lists, so it is turned away before the set is asked.
    if (set == nullptr || id == 0 || !set->Exists(id))
        return false;
    // The name is a Pascal string whose first byte is its length. The caller may use `name` only
    // when the result is true, since the early return leaves it unset.
    set->GetName(id, name);
    return name[0] != 0;
}

// The id of the account's item bearing the name; 0 when there is none.
std::int16_t FindNamed(CPResourceSet* set, ConstStringPtr name) {
    // Accepting a null set lets callers pass an accessor's result straight in, and they then need
    // only test the id for 0.
    if (set == nullptr || !set->ExistsNamed(name))
        return 0;
    return set->GetIDByName(name);
}

// Fills the use-test slot of a list that has no test on the group's own records. IsUsedInGroup
// calls that slot without checking it for null, so the slot needs a real function.
bool NoneInGroup(QLRUserPreferences&, std::int16_t) {
    return false;
}

}  // namespace

namespace {

// The innermost holder alive on this thread, or null when there is none. Being per thread, one
// thread's holder never serves another's lookups.
thread_local QLRGroupRecordNamesHeld* gNamesHeld = nullptr;

// The group and an account number their items separately, so an id is carried across by name. If
// the account's item 7 is "Food" and the group's "Food" is item 12, then 7 gives 12. It gives 0
// when either side lacks the item.
std::int16_t LookUpGroupRecordNamedAs(CPResourceSet* groupSet, CPResourceSet* compteSet, std::int16_t compteID) {
    if (compteID == 0 || groupSet == nullptr || compteSet == nullptr || !compteSet->Exists(compteID))
        return 0;
    Str255 name;
    compteSet->GetName(compteID, name);
    return FindNamed(groupSet, name);
}

}  // namespace

// While a holder lives on this thread, the answer comes from its table and the name search runs
// once per id. Without one, each call searches again.
std::int16_t GroupRecordNamedAs(CPResourceSet* groupSet, CPResourceSet* compteSet, std::int16_t compteID) {
    if (QLRGroupRecordNamesHeld* held = QLRGroupRecordNamesHeld::Current())
        return held->Named(groupSet, compteSet, compteID);
    return LookUpGroupRecordNamedAs(groupSet, compteSet, compteID);
}

// Holders nest: the new one remembers the one before it and takes its place, so lookups made from
// now on go to the new one alone.
QLRGroupRecordNamesHeld::QLRGroupRecordNamesHeld() : mOuter(gNamesHeld) {
    gNamesHeld = this;
}

// Puts the outer holder back. Holders must therefore be destroyed in the reverse order of their
// creation and on the thread that made them, as locals in a scope are. Otherwise gNamesHeld would
// be left naming a holder that is gone.
QLRGroupRecordNamesHeld::~QLRGroupRecordNamesHeld() {
    gNamesHeld = mOuter;
}

QLRGroupRecordNamesHeld* QLRGroupRecordNamesHeld::Current() {
    return gNamesHeld;
}

// Keeps one table per pair of sets, indexed by the account's id. An answer already held is
// returned without another look at the sets, so a rename, addition or removal made after the first
// lookup does not show in it. Hold names only over work that leaves both lists alone.
std::int16_t QLRGroupRecordNamesHeld::Named(CPResourceSet* groupSet, CPResourceSet* compteSet,
                                            std::int16_t compteID) {
    // A zero or negative id cannot index the table, and a null set cannot key a pair, so these
    // cases take the direct lookup and are not remembered.
    if (compteID <= 0 || groupSet == nullptr || compteSet == nullptr)
        return LookUpGroupRecordNamedAs(groupSet, compteSet, compteID);
    // Pairs are told apart by the addresses of the two sets, so the same account id in two
    // accounts gets two separate answers.
    auto pair = std::find_if(mPairs.begin(), mPairs.end(), [&](const Pair& held) {
        return held.groupSet == groupSet && held.compteSet == compteSet;
    });
    if (pair == mPairs.end())
        pair = mPairs.insert(mPairs.end(), Pair{groupSet, compteSet, {}});
    const auto index = static_cast<std::size_t>(compteID);
    // The id itself is the index, so id 7 needs 8 slots. New slots start at 0, which means "not
    // looked up yet".
    if (pair->ids.size() <= index)
        pair->ids.resize(index + 1, 0);
    // Answers are stored one higher so that a failed search is remembered too. Group item 12 is
    // held as 13 and "no such name" as 1, while 0 still means the search has not been made.
    if (pair->ids[index] == 0)
        pair->ids[index] = LookUpGroupRecordNamedAs(groupSet, compteSet, compteID) + 1;
    return static_cast<std::int16_t>(pair->ids[index] - 1);
}

// One shared list: its sets in the group and in an account, the account's passes, and the
// group's own records that name its items.
struct QLRUserPreferences::GroupList {
    // Kept as accessors rather than sets, so one constant table serves any group: the set is
    // fetched from the group at hand on each use.
    CPResourceSet* (QLRUserPreferences::*groupSet)();
    // Null when the list has no counterpart in the accounts. RenameGroupItem checks this before it
    // walks them. IsUsedInGroup and DeleteInComptes do not, so they must be given only lists that
    // have the account members filled.
    CPResourceSet* (QLRCompte::*compteSet)();
    // Takes the account's own id for the item, not the group's, as do the renames.
    bool (QLRCompte::*isUsed)(std::int16_t, StringPtr);
    void (QLRCompte::*rename)(std::int16_t, ConstStringPtr);
    // Called with another item's id for a merge and with 0 for a deletion, which empties the
    // fields that named the item.
    void (QLRUserPreferences::*replace)(std::int16_t, std::int16_t);
    bool (*usedInGroup)(QLRUserPreferences&, std::int16_t);
    // The use test names the group file before it looks.
    bool namesGroupFile;
};

namespace {

using GroupList = QLRUserPreferences::GroupList;

bool CategorieInArticles(QLRUserPreferences& group, std::int16_t id) {
    return AnyRecord<Article>(group.GetArticlesSet(), [&](const Article& article) {
        return article.categorie == static_cast<std::uint16_t>(id);
    });
}

bool ModeInFactures(QLRUserPreferences& group, std::int16_t id) {
    return AnyFactureHeader(group, &FactureHeader::mode, id);
}

// A rate can be named in two places, the invoice lines and the articles. The articles are walked
// only when no line has matched.
bool TauxTVAInGroup(QLRUserPreferences& group, std::int16_t id) {
    return AnyFactureLigne(group, &LigneFacture::tauxTVA, id) ||
           AnyRecord<Article>(group.GetArticlesSet(),
                              [&](const Article& article) { return article.tva == static_cast<std::uint16_t>(id); });
}

bool TiersInFactures(QLRUserPreferences& group, std::int16_t id) {
    return AnyFactureHeader(group, &FactureHeader::client, id);
}

bool AffaireInFactures(QLRUserPreferences& group, std::int16_t id) {
    return AnyFactureHeader(group, &FactureHeader::affaire, id);
}

// The initialisers are positional and must follow the order of GroupList's fields: the two sets,
// the account's use test and rename, the group's replace and use test, then the flag.
const GroupList kCategories{&QLRUserPreferences::GetCategoriesSet,        &QLRCompte::GetCategoriesSet,
                            &QLRCompte::IsCategorieUsed,                  &QLRCompte::RenameCategorie,
                            &QLRUserPreferences::ReplaceCategorieInArticles, &CategorieInArticles,
                            true};
// No group record is tested or rewritten for this list, so its use is decided by the accounts
// alone.
const GroupList kAffectations{&QLRUserPreferences::GetAffectationsSet,       &QLRCompte::GetAffectationsSet,
                              &QLRCompte::IsAffectationUsed,                 &QLRCompte::RenameAffectation,
                              &QLRUserPreferences::ReplaceAffectationInGroup, &NoneInGroup,
                              true};
const GroupList kModes{&QLRUserPreferences::GetModesSet,          &QLRCompte::GetModesSet,
                       &QLRCompte::IsModeUsed,                    &QLRCompte::RenameMode,
                       &QLRUserPreferences::ReplaceModeInFactures, &ModeInFactures,
                       true};
const GroupList kTauxTVA{&QLRUserPreferences::GetTauxTVASet,          &QLRCompte::GetTauxTVASet,
                         &QLRCompte::IsTauxTVAUsed,                   &QLRCompte::RenameTauxTVA,
                         &QLRUserPreferences::ReplaceTauxTVAInGroup, &TauxTVAInGroup,
                         false};
// With the flag false, a match found in the group's invoices returns true without writing
// documentName.
const GroupList kTiers{&QLRUserPreferences::GetTiersSet,            &QLRCompte::GetTiersSet,
                       &QLRCompte::IsTiersUsed,                     &QLRCompte::RenameTiers,
                       &QLRUserPreferences::ReplaceTiersInFactures, &TiersInFactures,
                       false};
const GroupList kAffaires{&QLRUserPreferences::GetAffairesSet,           &QLRCompte::GetAffairesSet,
                          &QLRCompte::IsAffaireUsed,                     &QLRCompte::RenameAffaire,
                          &QLRUserPreferences::ReplaceAffaireInFactures, &AffaireInFactures,
                          false};
// Articles live in the group only.
const GroupList kArticles{&QLRUserPreferences::GetArticlesSet, nullptr, nullptr, nullptr,
                          &QLRUserPreferences::ReplaceArticleInFactures, &NoneInGroup, false};

}  // namespace

// ---- Walking the accounts ---------------------------------------------------------------------

QLRCompte* QLRUserPreferences::TakeCompte(std::int32_t position) {
    // An account already open is used as it stands, and only otherwise is it opened. Either way
    // the result can be null, and the walks here skip such a position.
    QLRCompte* compte = nullptr;
    if (FindOpenCompte(position, compte, false))
        return compte;
    return OpenCompte(position, false);
}

// `change` edits a copy of the invoice and says whether it altered anything. Only altered invoices
// are written back, so an invoice that does not name the item is left untouched.
template <typename Change>
void QLRUserPreferences::ChangeEachFacture(Change change) {
    FactureHeader header;
    std::uint32_t at = 0;
    for (bool found = FirstFacture(header, at); found; found = NextFacture(header, at)) {
        Facture former;
        ReadFacture(at, former);
        // The copy keeps `former` as it was read, because ChangeFacture is given both the old and
        // the new state.
        Facture facture = former;
        if (change(facture))
            ChangeFacture(at, former, facture);
    }
}

// ---- Use tests --------------------------------------------------------------------------------

bool QLRUserPreferences::IsUsedInGroup(const GroupList& list, std::int16_t id, StringPtr documentName) {
    // The name is fetched first because it is the only link to the accounts. An unknown or unnamed
    // item therefore counts as unused without any account being opened.
    Str255 name;
    if (!GetNamedItem((this->*list.groupSet)(), id, name))
        return false;
    // Written before the answer is known, so documentName can be filled even when the result is
    // false. Callers should rely on it only after true.
    if (list.namesGroupFile)
        GetFileName(documentName);
    if (list.usedInGroup(*this, id))
        return true;
    // Goes through all the group's accounts, opening those that are closed, so a "no" costs the
    // full walk. The group's own records were tested first because a match there avoids it.
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = TakeCompte(position);
        if (compte == nullptr)
            continue;
        // The group's id means nothing in the account, so the item is found again by name and the
        // account's test gets the account's own id.
        const std::int16_t item = FindNamed((compte->*list.compteSet)(), name);
        if (item != 0 && (compte->*list.isUsed)(item, documentName))
            return true;
    }
    return false;
}

bool QLRUserPreferences::IsCategorieUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kCategories, id, documentName);
}

bool QLRUserPreferences::IsAffectationUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kAffectations, id, documentName);
}

bool QLRUserPreferences::IsModeUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kModes, id, documentName);
}

bool QLRUserPreferences::IsTauxTVAUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kTauxTVA, id, documentName);
}

bool QLRUserPreferences::IsTiersUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kTiers, id, documentName);
}

bool QLRUserPreferences::IsAffaireUsedInGroup(std::int16_t id, StringPtr documentName) {
    return IsUsedInGroup(kAffaires, id, documentName);
}

// No account is consulted here: only invoice lines are checked, once the article is known to exist
// and have a name.
bool QLRUserPreferences::IsArticleUsedInFactures(std::int16_t id) {
    Str255 name;
    return GetNamedItem(GetArticlesSet(), id, name) && AnyFactureLigne(*this, &LigneFacture::article, id);
}

// A link counts as used when a third party names it in either of two fields. Zero is refused
// first, since it would match every third party whose link fields are empty.
bool QLRUserPreferences::IsExternLinkUsed(std::int16_t id) {
    const auto link = static_cast<std::uint16_t>(id);
    return id != 0 && AnyRecord<UserTiers>(GetTiersSet(), [&](const UserTiers& tiers) {
               return tiers.externLinkID == link || tiers.directoryID == link;
           });
}

// An account can go only when no invoice header names it.
bool QLRUserPreferences::CanRemoveCompte(std::int16_t id) {
    return !AnyFactureHeader(*this, &FactureHeader::compte, id);
}

// ---- The group's own records -------------------------------------------------------------------

void QLRUserPreferences::ReplaceCategorieInArticles(std::int16_t oldID, std::int16_t newID) {
    RewriteRecords<Article>(GetArticlesSet(),
                            [&](Article& article) { return Replaced(article.categorie, oldID, newID); });
}

// Does nothing, but must exist: renames and deletions call the list's replace without testing it
// for null.
void QLRUserPreferences::ReplaceAffectationInGroup(std::int16_t, std::int16_t) {}

void QLRUserPreferences::ReplaceModeInFactures(std::int16_t oldID, std::int16_t newID) {
    ChangeEachFacture([&](Facture& facture) { return Replaced(facture.header.mode, oldID, newID); });
}

void QLRUserPreferences::ReplaceTauxTVAInGroup(std::int16_t oldID, std::int16_t newID) {
    // Invoice lines and articles both hold rate ids, so both are rewritten. Changing one alone
    // would leave the other naming an item that a merge then removes.
    ChangeEachFacture([&](Facture& facture) {
        bool changed = false;
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
            // `ligne` is a copy, so a change reaches the invoice only through SetLigne.
            LigneFacture ligne = facture.GetLigne(n);
            if (Replaced(ligne.tauxTVA, oldID, newID)) {
                facture.SetLigne(n, ligne);
                changed = true;
            }
        }
        // One flag covers all the lines, so an invoice with three matching lines is still written
        // back once.
        return changed;
    });
    RewriteRecords<Article>(GetArticlesSet(), [&](Article& article) { return Replaced(article.tva, oldID, newID); });
}

void QLRUserPreferences::ReplaceTiersInFactures(std::int16_t oldID, std::int16_t newID) {
    ChangeEachFacture([&](Facture& facture) { return Replaced(facture.header.client, oldID, newID); });
}

void QLRUserPreferences::ReplaceAffaireInFactures(std::int16_t oldID, std::int16_t newID) {
    ChangeEachFacture([&](Facture& facture) { return Replaced(facture.header.affaire, oldID, newID); });
}

void QLRUserPreferences::ReplaceArticleInFactures(std::int16_t oldID, std::int16_t newID) {
    // Works like the rate replacement but on the lines' article field. A merge passes the id of
    // the article that remains.
    ChangeEachFacture([&](Facture& facture) {
        bool changed = false;
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
            LigneFacture ligne = facture.GetLigne(n);
            if (Replaced(ligne.article, oldID, newID)) {
                facture.SetLigne(n, ligne);
                changed = true;
            }
        }
        return changed;
    });
}

void QLRUserPreferences::ClearExternLink(std::int16_t id) {
    // Without this test, an id of 0 would match every third party that has no link and empty its
    // external identifiers.
    if (id == 0)
        return;
    CPResourceSet* externIDs = GetExternIDSet();
    const unsigned char none[1] = {0};
    RewriteRecords<UserTiers>(GetTiersSet(), [&](UserTiers& tiers) {
        bool changed = false;
        if (tiers.externLinkID == static_cast<std::uint16_t>(id)) {
            tiers.externLinkID = 0;
            // Without the set of external identifiers the link is still cut, and the person's and
            // company's identifiers are left as they are.
            if (externIDs != nullptr) {
                tiers.SetPersonExternID(*externIDs, none);
                tiers.SetCompanyExternID(*externIDs, none);
            }
            changed = true;
        }
        // `|=` always evaluates its right side, so directoryID is cleared even when externLinkID
        // already matched. Using `||` with `changed` first would skip it.
        changed |= Replaced(tiers.directoryID, id, 0);
        return changed;
    });
}

// ---- Renames and merges ------------------------------------------------------------------------

void QLRUserPreferences::RenameGroupItem(const GroupList& list, std::int16_t id, ConstStringPtr newName) {
    // Renames the item or, when another item already bears the new name, merges into that one.
    // Suppose item 5 "Resto" becomes "Food", which item 9 already bears: records naming 5 now name
    // 9, open accounts rename their "Resto" to "Food", and 5 is removed.
    CPResourceSet* set = (this->*list.groupSet)();
    // The old name is saved before the group's set changes, because the accounts are searched by
    // it further down.
    Str255 oldName;
    if (!GetNamedItem(set, id, oldName))
        return;
    Str255 name;
    // Cut to the longest name allowed before the search, so the group and the accounts are all
    // given the same text.
    CopyPString(name, newName, CPPString::kMaxLength);
    const std::int16_t bearer = FindNamed(set, name);
    // The item already answers to this name, so neither the group nor the accounts are touched.
    if (bearer == id)
        return;
    if (bearer != 0)
        (this->*list.replace)(id, bearer);
    else
        set->SetName(id, name);
    // Only accounts open at this moment are renamed, unlike the use tests, which also open the
    // closed ones. The articles list has no account set and skips this step.
    if (list.compteSet != nullptr) {
        CPObjectArray_T<QLRCompte> comptes{5};
        GetOpenComptes(comptes);
        for (std::uint32_t n = 1; n <= comptes.GetCount(); ++n) {
            QLRCompte* compte = comptes.GetObjectAt(n);
            const std::int16_t item = FindNamed((compte->*list.compteSet)(), oldName);
            // An account that lacks the old name is left alone. Otherwise its own rename receives
            // the account's id and the shortened name.
            if (item != 0)
                (compte->*list.rename)(item, name);
        }
    }
    // Removed last, once the group's records name the bearer, so that none of them points at a
    // missing item in between.
    if (bearer != 0)
        set->Remove(id);
}

void QLRUserPreferences::RenameGroupCategorie(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kCategories, id, newName);
}

void QLRUserPreferences::RenameGroupAffectation(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kAffectations, id, newName);
}

void QLRUserPreferences::RenameGroupMode(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kModes, id, newName);
}

void QLRUserPreferences::RenameGroupTauxTVA(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kTauxTVA, id, newName);
}

void QLRUserPreferences::RenameGroupTiers(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kTiers, id, newName);
}

void QLRUserPreferences::RenameGroupAffaire(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kAffaires, id, newName);
}

// No account step applies here. A plain rename changes only the article's name, while a merge also
// rewrites the invoice lines.
void QLRUserPreferences::RenameArticle(std::int16_t id, ConstStringPtr newName) {
    RenameGroupItem(kArticles, id, newName);
}

// ---- Deletions, additions and removals across the accounts -------------------------------------

void QLRUserPreferences::DeleteInComptes(const GroupList& list, std::int16_t id) {
    // Needs the item's name, so call this while the item is still in the group's set: once it has
    // gone, nothing is done. The group's item itself is not removed here.
    Str255 name;
    if (!GetNamedItem((this->*list.groupSet)(), id, name))
        return;
    (this->*list.replace)(id, 0);
    CPObjectArray_T<QLRCompte> comptes{5};
    // Closed accounts are not opened, so their lists keep the item.
    GetOpenComptes(comptes);
    for (std::uint32_t n = 1; n <= comptes.GetCount(); ++n) {
        QLRCompte* compte = comptes.GetObjectAt(n);
        CPResourceSet* set = (compte->*list.compteSet)();
        const std::int16_t item = FindNamed(set, name);
        // Required by the use test's signature but not read afterwards.
        Str255 compteName;
        // An account that still uses the item keeps it in its list, so its own records go on
        // naming something that exists.
        if (item != 0 && !(compte->*list.isUsed)(item, compteName))
            set->Remove(item);
    }
}

void QLRUserPreferences::DeleteCategorieInComptes(std::int16_t id) {
    DeleteInComptes(kCategories, id);
}

void QLRUserPreferences::DeleteAffectationInComptes(std::int16_t id) {
    DeleteInComptes(kAffectations, id);
}

void QLRUserPreferences::DeleteModeInComptes(std::int16_t id) {
    DeleteInComptes(kModes, id);
}

void QLRUserPreferences::DeleteTauxTVAInComptes(std::int16_t id) {
    DeleteInComptes(kTauxTVA, id);
}

void QLRUserPreferences::DeleteTiersInComptes(std::int16_t id) {
    DeleteInComptes(kTiers, id);
}

void QLRUserPreferences::DeleteAffaireInComptes(std::int16_t id) {
    DeleteInComptes(kAffaires, id);
}

namespace {

// Runs `each` on the list of every account of the group; false at the first exception.
template <typename Each>
bool EachCompteList(QLRUserPreferences& group, CPResourceSet* (QLRCompte::*compteSet)(), Each each) {
    // An exception ends the walk but undoes nothing: accounts handled before it keep their change,
    // so false can mean partly done.
    try {
        const std::int32_t count = group.CountComptes();
        for (std::int32_t position = 1; position <= count; ++position) {
            QLRCompte* compte = group.TakeCompte(position);
            // An account that cannot be had or lacks the list is skipped, and the result can still
            // be true.
            if (compte != nullptr && (compte->*compteSet)() != nullptr)
                each(*(compte->*compteSet)());
        }
    } catch (...) {
        return false;
    }
    return true;
}

// The name comes from the group's item and the data from `record`, so the item must be in the
// group before this is called. An account that already bears the name keeps its own record.
// Elsewhere the item gets a fresh id from that account's set. The record is stored as raw bytes,
// so it must be a plain structure.
template <typename Record>
bool AddToComptes(QLRUserPreferences& group, CPResourceSet* groupSet, CPResourceSet* (QLRCompte::*compteSet)(),
                  std::int16_t id, const Record& record) {
    Str255 name;
    if (!GetNamedItem(groupSet, id, name))
        return false;
    return EachCompteList(group, compteSet, [&](CPResourceSet& set) {
        if (!set.ExistsNamed(name))
            set.Add(set.GetUniqueID(), name, &record, sizeof record);
    });
}

// Unlike DeleteInComptes, this reaches closed accounts too, asks the set itself whether the record
// may go, and leaves the group's invoices and articles unchanged. An item that may not be removed
// stays, and the result is still true.
bool RemoveFromComptes(QLRUserPreferences& group, CPResourceSet* groupSet, CPResourceSet* (QLRCompte::*compteSet)(),
                       std::int16_t id) {
    Str255 name;
    if (!GetNamedItem(groupSet, id, name))
        return false;
    return EachCompteList(group, compteSet, [&](CPResourceSet& set) {
        const std::int16_t item = FindNamed(&set, name);
        if (item != 0 && set.CanRemoveRecord(item))
            set.Remove(item);
    });
}

}  // namespace

bool QLRUserPreferences::AddCategorieToComptes(std::int16_t id, const Categorie& record) {
    return AddToComptes(*this, GetCategoriesSet(), &QLRCompte::GetCategoriesSet, id, record);
}

bool QLRUserPreferences::AddTiersToComptes(std::int16_t id, const UserTiers& record) {
    return AddToComptes(*this, GetTiersSet(), &QLRCompte::GetTiersSet, id, record);
}

// Call it before the category leaves the group's set, as its name is read from there.
bool QLRUserPreferences::RemoveCategorieFromComptes(std::int16_t id) {
    return RemoveFromComptes(*this, GetCategoriesSet(), &QLRCompte::GetCategoriesSet, id);
}

bool QLRUserPreferences::RemoveTiersFromComptes(std::int16_t id) {
    return RemoveFromComptes(*this, GetTiersSet(), &QLRCompte::GetTiersSet, id);
}

// ---- Filing categories --------------------------------------------------------------------------

namespace {

// The category's parent node in the tree; false for an unknown category.
bool GetCategorieParent(CPResourceSet* categories, CPResourceSet* tree, ConstStringPtr categorie,
                        std::int16_t& parent) {
    // The category's id in its own set is also its id as a sub-item of the tree, so one name
    // search is enough to ask for its parent.
    const std::int16_t id = FindNamed(categories, categorie);
    if (id == 0 || tree == nullptr)
        return false;
    return tree->GetSubItemParent(id, &parent);
}

// The category made the last child of the parent named; a missing parent is made with `create`
// (a record of its defaults), else the root takes the category.
template <typename Parent>
bool MoveCategorieInTree(CPResourceSet* categories, CPResourceSet* tree, ConstStringPtr categorie,
                         ConstStringPtr parentName, bool create) {
    // Two kinds of id meet here: `id` comes from the categories set and `parent` from the tree's
    // own set.
    const std::int16_t id = FindNamed(categories, categorie);
    if (id == 0 || tree == nullptr)
        return false;
    // Zero is the root. It stays so for a null or empty parent name, and for a name the tree lacks
    // when `create` is false.
    std::int16_t parent = 0;
    if (parentName != nullptr && parentName[0] != 0) {
        parent = FindNamed(tree, parentName);
        if (parent == 0 && create) {
            const Parent record;
            Str255 name;
            CopyPString(name, parentName, CPPString::kMaxLength);
            // The new id is kept in `parent` and the node added before the move, so the category
            // has an existing node to go under.
            parent = tree->GetUniqueID();
            tree->Add(parent, name, &record, sizeof record);
        }
    }
    return tree->MoveSubItem(id, parent);
}

}  // namespace

bool QLRUserPreferences::GetCategoriePoste(ConstStringPtr categorie, std::int16_t& posteID) {
    return GetCategorieParent(GetCategoriesSet(), GetPostesSet(), categorie, posteID);
}

bool QLRUserPreferences::GetCategorieFamily(ConstStringPtr categorie, std::int16_t& familyID) {
    return GetCategorieParent(GetCategoriesSet(), GetFamiliesSet(), categorie, familyID);
}

// Moves the category in the budget tree only. Its place in the families tree is separate and does
// not change.
bool QLRUserPreferences::MoveCategorieToPoste(ConstStringPtr categorie, ConstStringPtr poste, bool create) {
    return MoveCategorieInTree<Poste>(GetCategoriesSet(), GetPostesSet(), categorie, poste, create);
}

bool QLRUserPreferences::MoveCategorieToFamily(ConstStringPtr categorie, ConstStringPtr family, bool create) {
    return MoveCategorieInTree<UserCatFamily>(GetCategoriesSet(), GetFamiliesSet(), categorie, family, create);
}

// Gives the same answer as GetCategorieFamily, so a change to one shows in the other.
bool QLRUserPreferences::GetCategorieFamille(ConstStringPtr categorie, std::int16_t& familleID) {
    return GetCategorieFamily(categorie, familleID);
}

bool QLRUserPreferences::SetCategoriePoste(ConstStringPtr categorie, ConstStringPtr poste, bool create) {
    return MoveCategorieToPoste(categorie, poste, create);
}

// Forwards to the families move, with the same handling of a missing family: made with `create`,
// otherwise the root.
bool QLRUserPreferences::SetCategorieFamille(ConstStringPtr categorie, ConstStringPtr famille, bool create) {
    return MoveCategorieToFamily(categorie, famille, create);
}

// True for the value 1 alone; any other stored value, 0 included, gives false.
bool QLRUserPreferences::IsAuteurTvaRegime1() {
    return GetAuteurTvaRegime() == 1;
}

std::uint32_t QLRUserPreferences::GetAuteurTvaRegime() {
    QLRUserAuteurActivitePrefs prefs;
    GetAuteurActivitePrefs(prefs);
    return prefs.regimeTva;
}
