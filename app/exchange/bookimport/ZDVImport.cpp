/*
 * Brings a bookkeeping export into a group: the records are read into memory, the group's lists
 * are filled, then each account gets its own file and a pass over all the operations. The group's
 * lists come first because a new account file starts from them. An account's own lists are
 * completed before its pass, since the pass finds categories, third parties and VAT rates there by
 * name. One ZDVOperationsPass serves all the accounts in list order, the private one last. A
 * transfer is met in the passes of both its accounts and is written in each, with opposite signs.
 */
#include "app/exchange/bookimport/ZDVImport.h"

#include "app/exchange/bookimport/ZDVExportFile.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/AccountingRecords.h"
#include "model/records/AmountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

// Mac Roman.
constexpr const char* kZDVQuestion = "Importer les bordereaux sous forme d'op\x8Erations/sous-op\x8Erations ?";
// ^1 is where AlertZDV puts the name that was not found.
constexpr const char* kZDVUnknownVat = "TVA inconnue : ^1 !";
constexpr const char* kZDVUnknownName = "Affectation inconnue : ^1 !";
constexpr const char* kZDVVirementInterne = "Virement interne";
constexpr std::uint8_t kZDVTiersFournisseur = 2;
// Given only to a third party that bears the private account's name; the others from the export
// get the supplier type.
constexpr std::uint8_t kZDVTiersAssocie = 5;
constexpr std::int16_t kZDVProModule = 13;
constexpr std::uint8_t kZDVMonths = 5;
constexpr std::uint8_t kZDVDays = 3;
// Amounts strictly between -0.0001 and 0.0001 count as zero, so that a rounding residue does not
// make a column look filled.
constexpr double kZDVNegligible = 0.0001;

bool IsZDVText(ConstStringPtr text, const char* bytes) {
    const std::size_t length = std::strlen(bytes);
    return text[0] == length && std::memcmp(text + 1, bytes, length) == 0;
}


// The text less its first three characters, after "A" or "V".
CPPString ZDVVatName(ConstStringPtr text, bool achat) {
    // "TVA 20" gives "A 20" for purchases and "V 20" for sales. A text of three characters or
    // fewer leaves the letter alone. AddZDVTauxTVA and the lookups must both go through here, or
    // the rates would not be found again.
    const int rest = text[0] > 3 ? text[0] - 3 : 0;
    return CPPString::Concat(CPPString::FromChar(achat ? 'A' : 'V'), CPPString::FromSubstring(text, 4, rest));
}

// A new account file starts with the group's lists, and what an account adds reaches the group's
// lists as well: an account's own lists take only the names they lack, so that nothing is doubled.
enum class ZDVAdd { kAlways, kWhenMissing };

// Returns the id of the record under that name, new or already there. With kWhenMissing, an
// existing record keeps its own content and the one passed in is ignored. The record is stored as
// raw bytes, so Record must be a flat structure without pointers.
template <typename Record>
std::int16_t AddZDVRecord(CPResourceSet* set, ConstStringPtr name, const Record& record, ZDVAdd add = ZDVAdd::kAlways) {
    if (add == ZDVAdd::kWhenMissing && set->ExistsNamed(name))
        return set->GetIDByName(name);
    const std::int16_t id = set->GetUniqueID();
    Str255 text;
    CopyPString(text, name, 255);
    set->Add(id, text, &record, sizeof record);
    return id;
}

// 0 stands for "not found" and also for a missing set; callers test for it before they use the id.
std::int16_t FindZDVNamed(CPResourceSet* set, ConstStringPtr name) {
    return set != nullptr && set->ExistsNamed(name) ? set->GetIDByName(name) : 0;
}

void AlertZDV(const char* text, ConstStringPtr name) {
    CPPString message = CPPString::FromCString(text);
    ReplaceParam(message, 1, name);
    ShowWarningAlert(message);
}

// The reconciled state and the written fields every imported operation shares.
Operation StartZDVOperation(const ZDVOperation& record, bool pointe) {
    Operation operation;
    operation.date = record.date;
    operation.mois = GetCPDateMonth(record.date);
    // 2 marks a reconciled operation and 1 one that is not. The export gives a single date, so it
    // serves as the reconciliation date as well.
    operation.status = pointe ? 2 : 1;
    if (pointe)
        operation.datePointe = record.date;
    CopyPString(operation.libelle, record.libelle, 99);
    return operation;
}

// Families are not handled here; only AddZDVGroupLists files categories under them. Unnamed
// records are skipped, because everything later is found by name.
void AddZDVCategories(CPResourceSet* set, const ZDVLists& lists, ZDVAdd add) {
    for (const ZDVCategorie& source : lists.categories) {
        if (source.nom[0] == 0)
            continue;
        Categorie categorie(source.depense == 1 ? Categorie::kExpense : Categorie::kIncome);
        CopyPString(categorie.noCompte, source.noCompte, 14);
        AddZDVRecord(set, source.nom, categorie, add);
    }
}

void AddZDVTiers(CPResourceSet* set, const ZDVLists& lists, ZDVAdd add) {
    for (const ZDVTiers& source : lists.tiers) {
        if (source.nom[0] == 0)
            continue;
        UserTiers tiers;
        tiers.type = IsZDVText(source.nom, kZDVPrive) ? kZDVTiersAssocie : kZDVTiersFournisseur;
        CopyPString(tiers.noCompte, source.noCompte, 14);
        AddZDVRecord(set, source.nom, tiers, add);
    }
}

// Build gives this third party to transfers that have no category of their own, so it has to be in
// each account's list before the pass.
void AddZDVVirementInterne(CPResourceSet* set, ZDVAdd add) {
    AddZDVRecord(set, CPPString::FromCString(kZDVVirementInterne), UserTiers(), add);
}

void AddZDVTauxTVA(CPResourceSet* set, const ZDVLists& lists, ZDVAdd add) {
    // Each rate is stored twice, once for purchases and once for sales, with the same percentage
    // and account number: "TVA 20" becomes "A 20" and "V 20".
    for (const ZDVTVA& source : lists.tvas) {
        if (source.nom[0] == 0)
            continue;
        TauxTVA taux;
        CopyPString(taux.noCompte, source.noCompte, 14);
        // Read as a percent; anything else keeps the new rate's own.
        if (source.taux > 0.0 && source.taux <= 100.0)
            taux.taux = source.taux;
        AddZDVRecord(set, ZDVVatName(source.nom, true), taux, add);
        AddZDVRecord(set, ZDVVatName(source.nom, false), taux, add);
    }
}

void AddZDVGroupLists(QLRUserPreferences& group, const ZDVLists& lists) {
    CPResourceSet* categories = group.GetCategoriesSet();
    CPResourceSet* families = group.GetFamiliesSet();
    for (const ZDVCategorie& source : lists.categories) {
        if (source.nom[0] == 0)
            continue;
        Categorie categorie(source.depense == 1 ? Categorie::kExpense : Categorie::kIncome);
        CopyPString(categorie.noCompte, source.noCompte, 14);
        const std::int16_t id = AddZDVRecord(categories, source.nom, categorie);
        // The first category of a family creates it and the following ones find it by name, so
        // each family is made once.
        std::int16_t family = FindZDVNamed(families, source.famille);
        if (family == 0)
            family = AddZDVRecord(families, source.famille, UserCatFamily());
        if (family != 0)
            families->MoveSubItem(id, family);
    }
    CPResourceSet* tiers = group.GetTiersSet();
    AddZDVTiers(tiers, lists, ZDVAdd::kAlways);
    AddZDVVirementInterne(tiers, ZDVAdd::kAlways);
    AddZDVTauxTVA(group.GetTauxTVASet(), lists, ZDVAdd::kAlways);
    CPResourceSet* immobilisations = group.GetImmobilisationsSet();
    for (const ZDVImmo& source : lists.immos) {
        if (source.nom[0] == 0)
            continue;
        Immobilisation immo;
        immo.dateAchat = source.dateAchat;
        immo.montantAchat = source.montantAchat;
        // 1 is the linear kind, 2 the other.
        immo.type = source.lineaire == 1 ? 1 : 2;
        immo.duree = 1;
        if (source.taux > 0.0) {
            // A yearly rate in percent becomes a duration in months: 20 gives 1200 / 20 = 60
            // months, and 33.33 gives 36 once the fraction is dropped. A tiny rate could exceed 32
            // bits, and converting such a double is undefined, hence the ceiling. Without a
            // positive rate the duration stays 1.
            const double months = 1200.0 / source.taux;
            immo.duree = months >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                             : static_cast<std::int32_t>(months);
        }
        immo.pourcentagePro = source.pourcentagePro;
        AddZDVRecord(immobilisations, source.nom, immo);
    }
}

// One account's pass over the operations; the remittance state runs on from account to account.
class ZDVOperationsPass {
public:
    // Only a reference to the lists is kept, so they must outlive the pass.
    ZDVOperationsPass(const ZDVLists& lists, bool bordereauxEnSousOps)
        : mLists(lists), mSousOps(bordereauxEnSousOps) {}

    // The account's lists must be complete by now: the three sets taken here serve every lookup
    // until the next call.
    void Import(QLRCompte& compte, std::int16_t reference) {
        mCompte = &compte;
        mReference = reference;
        // The reader puts the private account last, so its number is the size of the list.
        mPrive = reference == static_cast<std::int16_t>(mLists.comptes.size());
        mCategories = compte.GetCategoriesSet();
        mTiers = compte.GetTiersSet();
        mTaux = compte.GetTauxTVASet();
        // A record is classed only when this pass takes it: the search of its columns' names among
        // the rates is most of an operation's cost, and each pass takes only its account's records.
        for (const ZDVOperation& record : mLists.operations) {
            // A transfer matches twice, once in each account's pass. An operation whose account
            // was not found has number 0 and matches none. No record carries the private account's
            // number either, so its pass works through the copies below.
            if (record.compte == reference || record.compteVirement == reference) {
                Classify(record);
                ImportOwn(record);
            } else if (mPrive) {
                Classify(record);
                ImportPrivateCopies(record);
            }
        }
    }

private:
    // Sorts the record's four columns into VAT and category. A column counts only with a name and
    // an amount that is not negligible; it is VAT if this account has a rate for the name in
    // either direction, and a category otherwise. With the rate "A 20" present, "TVA 20" for 20.00
    // is VAT, while "Fournitures" for 100.00 is a category and for 0.00 is neither. The result
    // holds for this record and this account only.
    void Classify(const ZDVOperation& record) {
        for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
            const double amount = record.montantColonne[k];
            ConstStringPtr text = record.categorie[k];
            const bool filled = text[0] != 0 && (amount <= -kZDVNegligible || amount >= kZDVNegligible);
            mVat[k] = filled && text[0] > 3 &&
                      (FindZDVNamed(mTaux, ZDVVatName(text, true)) != 0 ||
                       FindZDVNamed(mTaux, ZDVVatName(text, false)) != 0);
            mCategorie[k] = filled && !mVat[k];
        }
    }

    int Count(const bool (&columns)[ZDVOperation::kColonnes]) const {
        int n = 0;
        for (bool column : columns)
            n += column ? 1 : 0;
        return n;
    }

    // The column that is set; asked only once Count has found one. With none it answers the first,
    // a column that exists, rather than an index before the record's columns.
    int Only(const bool (&columns)[ZDVOperation::kColonnes]) const {
        for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
            if (columns[k])
                return k;
        }
        return 0;
    }

    // An operation is split only if its first column is a category and at least one more is.
    bool SplitColumns() const { return mCategorie[0] && (mCategorie[1] || mCategorie[2] || mCategorie[3]); }

    // A remittance header is written only when its lines are to hang below it as sub-operations.
    // Otherwise it is left out and its lines become operations of their own, which is why its
    // reconciled state is noted first: Build passes it on to them.
    void ImportOwn(const ZDVOperation& record) {
        if (record.bordereau == 1) {
            mBordereauPointe = record.pointe;
            if (mSousOps)
                Build(record);
            return;
        }
        // A line joins only a header made in this account's pass and not followed by another
        // operation: else it would land in another account's numbering.
        if (record.ligne == 1 && mSousOps && mBordereauCompte == mReference) {
            AddRemittanceLines(record);
            return;
        }
        Build(record);
    }

    // A category, else a third party, of the account by that name; false when neither.
    bool FindAffectation(ConstStringPtr text, std::uint16_t& categorie, std::uint16_t& tiers) {
        // Categories are searched first, so a name in both lists gives the category. When nothing
        // is found, the two outputs keep the values they came with.
        if (const std::int16_t id = FindZDVNamed(mCategories, text); id != 0) {
            categorie = static_cast<std::uint16_t>(id);
            tiers = 0;
            return true;
        }
        if (const std::int16_t id = FindZDVNamed(mTiers, text); id != 0) {
            categorie = 0;
            tiers = static_cast<std::uint16_t>(id);
            return true;
        }
        return false;
    }

    // The rate under the direction's name, with its VAT part of `montant`; false when missing.
    bool FindTaux(ConstStringPtr text, bool achat, double montant, std::uint16_t& tva, double& montantTva) {
        // The outputs are written only when the rate exists.
        const std::int16_t id = FindZDVNamed(mTaux, ZDVVatName(text, achat));
        if (id == 0)
            return false;
        TauxTVA taux;
        mTaux->Get(id, &taux, sizeof taux);
        tva = static_cast<std::uint16_t>(id);
        // The amount includes VAT. 120.00 at 20 % gives 120 - 12000 / 120 = 20.00; 100.00 gives
        // 100 - 83.33 = 16.67. Rounding the net part and taking the rest as VAT makes the two add
        // up to the amount exactly as written, and a negative amount gives negative VAT.
        montantTva = montant - RoundDouble(2, montant * 100.0 / (taux.taux + 100.0));
        return true;
    }

    void Build(const ZDVOperation& record) {
        // A line that becomes an operation of its own is also reconciled when the last header was.
        const bool pointe = record.pointe != 0 || (record.ligne == 1 && mBordereauPointe != 0);
        Operation operation = StartZDVOperation(record, pointe);
        CopyPString(operation.noCheque, record.reference, 7);
        bool achat = false;
        if (record.compte == mReference) {
            operation.montant = record.montant;
            achat = record.achat == 1;
        } else {
            // The other side of a transfer: the reader stored -500 for the account that pays, so
            // the account that receives gets +500. Here the direction comes from the sign, since
            // the record's purchase flag describes the first account.
            operation.montant = -record.montant;
            achat = record.montant > 0.0;
        }
        // The operation takes a rate only when exactly one column is VAT, and its VAT is worked
        // out from the total, not read from the column.
        if (Count(mVat) == 1) {
            ConstStringPtr text = record.categorie[Only(mVat)];
            // Through locals: the records are packed, their doubles not aligned for a reference.
            std::uint16_t tva = 0;
            double montantTva = 0.0;
            // This can fail although the column was classed as VAT: Classify accepts a rate of
            // either direction, while this asks for the operation's own. The operation is still
            // added, without VAT, after the alert.
            if (FindTaux(text, achat, operation.montant, tva, montantTva)) {
                operation.tva = tva;
                operation.montantTva = montantTva;
            } else {
                AlertZDV(kZDVUnknownVat, text);
            }
        }
        // A single category goes on the operation itself; several are left to the split lines
        // further down.
        if (Count(mCategorie) == 1) {
            ConstStringPtr text = record.categorie[Only(mCategorie)];
            if (!FindAffectation(text, operation.categorie, operation.tiers))
                AlertZDV(kZDVUnknownName, text);
        } else if (record.virement != 0) {
            // The reader blanked the column naming the other account, so a plain transfer arrives
            // here with no category and gets the internal transfer's third party, if the account
            // has it.
            if (const std::int16_t id = FindZDVNamed(mTiers, CPPString::FromCString(kZDVVirementInterne)); id != 0) {
                operation.categorie = 0;
                operation.tiers = static_cast<std::uint16_t>(id);
            }
        }
        std::uint32_t position = 0;
        // The position obtained here is what sub-operations are attached to, so the operation must
        // be added before its split lines.
        mCompte->AddOperation(operation, position, false);
        if (record.bordereau != 1 && SplitColumns()) {
            for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
                if (mCategorie[k])
                    AddSplitLine(position, record, k, achat);
            }
        }
        // Any operation built after a header clears it, so a later line cannot be attached to the
        // wrong place. Lines that join a header do not come through Build, which lets several
        // follow one another under it. Operations of other accounts are not built in this pass and
        // do not break the run.
        mBordereauOperation = record.bordereau == 1 ? position : 0;
        // Which account's pass made the header; 0: none to attach to.
        mBordereauCompte = record.bordereau == 1 ? mReference : 0;
    }

    void AddSplitLine(std::uint32_t position, const ZDVOperation& record, int k, bool achat) {
        ConstStringPtr text = record.categorie[k];
        SousOperation split;
        split.montant = record.montantColonne[k];
        // The split line is labelled with its column's name, not with the operation's label.
        CopyPString(split.libelle, text, 99);
        if (!FindAffectation(text, split.categorie, split.tiers)) {
            std::uint16_t tva = 0;
            double montantTva = 0.0;
            if (FindTaux(text, achat, split.montant, tva, montantTva)) {
                split.tva = tva;
                split.montantTva = montantTva;
            } else {
                AlertZDV(kZDVUnknownName, text);
            }
        }
        if (split.montantTva <= -kZDVNegligible || split.montantTva >= kZDVNegligible) {
            Operation operation;
            mCompte->GetOperation(position, operation);
            operation.montantTva += split.montantTva;
            mCompte->ChangeOperation(position, operation);
        }
        std::uint32_t place = 0;
        mCompte->AddSousOperation(position, split, place);
    }

    // Each category column of the line becomes a sub-operation of the current header; VAT columns
    // are passed over. It relies on the classing Import has just done for this record.
    void AddRemittanceLines(const ZDVOperation& record) {
        CPPString label = CPPString::FromPString(record.libelle);
        // With reference "1234" and label "Vente", the sub-operation reads "1234 - Vente", cut at
        // 99 characters.
        if (record.reference[0] != 0)
            label = CPPString::Concat(CPPString::Concat(record.reference, CPPString::FromCString(" - ")), label);
        for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
            if (!mCategorie[k])
                continue;
            SousOperation split;
            split.montant = record.montantColonne[k];
            CopyPString(split.libelle, label, 99);
            // An unknown name is reported, but the sub-operation is still added, so the amount is
            // not lost.
            if (!FindAffectation(record.categorie[k], split.categorie, split.tiers))
                AlertZDV(kZDVUnknownName, record.categorie[k]);
            std::uint32_t place = 0;
            mCompte->AddSousOperation(mBordereauOperation, split, place);
        }
    }

    void ImportPrivateCopies(const ZDVOperation& record) {
        const bool pointe = record.pointe != 0;
        // When the only category column is the private one, the private account receives the
        // operation with its whole amount and its reference.
        if (Count(mCategorie) == 1 && IsZDVText(record.categorie[Only(mCategorie)], kZDVPrive)) {
            Operation copy = StartZDVOperation(record, pointe);
            CopyPString(copy.noCheque, record.reference, 7);
            copy.montant = record.montant;
            std::uint32_t position = 0;
            mCompte->AddOperation(copy, position, false);
        }
        // The part-by-part copy needs a category in the first column and a name in at least one
        // other.
        if (!mCategorie[0] ||
            (record.categorie[1][0] == 0 && record.categorie[2][0] == 0 && record.categorie[3][0] == 0))
            return;
        for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
            if (!mCategorie[k] || !IsZDVText(record.categorie[k], kZDVPrive))
                continue;
            Operation part = StartZDVOperation(record, pointe);
            // Only the private column's share is copied, not the operation's total, and the
            // reference is not carried over.
            part.montant = record.montantColonne[k];
            std::uint32_t position = 0;
            mCompte->AddOperation(part, position, false);
        }
    }

    const ZDVLists& mLists;
    const bool mSousOps;
    // Set by Import for the account at hand and not owned here: that account closes once its pass
    // is over, so these pointers mean nothing between two calls.
    QLRCompte* mCompte = nullptr;
    std::int16_t mReference = 0;
    bool mPrive = false;
    CPResourceSet* mCategories = nullptr;
    CPResourceSet* mTiers = nullptr;
    CPResourceSet* mTaux = nullptr;
    // The classing of the last record given to Classify.
    bool mVat[ZDVOperation::kColonnes] = {};
    bool mCategorie[ZDVOperation::kColonnes] = {};
    // Position of the current header in the numbering of the account named by mBordereauCompte,
    // and of no other.
    std::uint32_t mBordereauOperation = 0;
    std::int16_t mBordereauCompte = 0;
    std::uint8_t mBordereauPointe = 0;
};

// The new account file's place beside the group file, or false when the name would lead out of
// the folder or onto a file the group keeps (the user told of the latter).
bool ZDVCompteFile(QLRUserPreferences& group, ConstStringPtr nom, CPFileSpec& file) {
    // A slash would lead into another folder, and a zero byte would end the name early wherever it
    // is read as a C string.
    for (int i = 1; i <= nom[0]; ++i) {
        if (nom[i] == '/' || nom[i] == 0)
            return false;
    }
    const CPPString fileName = QLRUserPreferences::CompteFileNameOf(nom);
    CPFileSpec groupFile;
    group.GetFileSpec(groupFile);
    file = groupFile;
    if (!SetFileSpecName(file, fileName))
        return false;
    // Three places are checked for a clash: the group file, the file of the same name with ".rsrc"
    // beside it, and the account files the group already lists.
    CPFileSpec groupSide = groupFile;
    const bool taken =
        EqualFileSpecs(file, groupFile) ||
        (SetFileSpecName(groupSide, CPPString::Concat(GetFileSpecName(groupFile, true), CPPString::FromCString(".rsrc"))) &&
         EqualFileSpecs(file, groupSide)) ||
        [&] {
            CPArray_T<CPFileSpec> listed;
            group.GetComptesFileSpecs(listed, false);
            // The array's items are numbered from 1.
            for (std::uint32_t n = 1; n <= listed.GetCount(); ++n) {
                CPFileSpec item;
                listed.GetItem(n, item);
                if (EqualFileSpecs(item, file))
                    return true;
            }
            return false;
        }();
    if (taken) {
        QLRUserPreferences::WarnCompteFileExists(fileName);
        return false;
    }
    return true;
}

// If the file cannot be made, this account is passed over with its operations and the import goes
// on with the next. The other side of its transfers is still written in the other account.
void ImportZDVCompte(QLRUserPreferences& group, const ZDVLists& lists, std::size_t index, ZDVOperationsPass& pass) {
    const ZDVCompte& source = lists.comptes[index];
    const std::int16_t reference = static_cast<std::int16_t>(index + 1);
    const bool prive = index + 1 == lists.comptes.size();
    CPFileSpec file;
    QLRContainerServices* container = group.GetApplication();
    QLRContainerCompte* made = nullptr;
    // The order of the tests matters: ZDVCompteFile fills in the file that NewCompte then uses.
    if (container == nullptr || !ZDVCompteFile(group, source.nom, file) || !container->NewCompte(file, made, 0) ||
        made == nullptr)
        return;
    // The account closes when its pass ends, whatever ends it.
    const std::unique_ptr<QLRContainerCompte> holder(made);
    QLRCompte& compte = *made->GetCompteDocument();
    // A new file that nobody relies on before it is whole: its writes are held until the pass
    // ends and reach the disk in one flush, not one per operation.
    auto* stored = dynamic_cast<QLR3Compte*>(&compte);
    if (stored != nullptr)
        stored->HoldWrites();

    // The account enters the group's list only once its file exists, so a refused name leaves no
    // entry without a file.
    const std::int16_t id = AddZDVRecord(group.GetComptesSet(), source.nom, UserCompte());
    std::int32_t position = 0;
    if (group.GetCompteIndex(id, position)) {
        group.SetCompteFileSpec(position, file);
        if (prive)
            group.SetCompteInModule(position, kZDVProModule, false);
    }
    // The opening balance read from the file; the private account added by the reader has 0.
    MontantSet report;
    report.Set(0.0, 0.0, source.soldeInitial);
    compte.SetReport(report);

    QLRCompteBanqueInfos banque;
    // The record is read first and only these fields are replaced, so whatever else it holds is
    // kept.
    compte.GetBanqueInfos(banque);
    CopyPString(banque.banque, source.banque, 50);
    // From here on the limits are the lengths of a French RIB: 5 for the bank, 5 for the branch,
    // 11 for the account number and 2 for the key. Longer texts are cut.
    CopyPString(banque.etablissement, source.etablissement, 5);
    CopyPString(banque.guichet, source.guichet, 5);
    CopyPString(banque.numeroCompte, source.numeroCompte, 11);
    CopyPString(banque.cleRIB, source.cle, 2);
    compte.SetBanqueInfos(banque);

    QLRExportComptableInfos export_;
    // Read, changed and written back in the same way, to keep the other export settings.
    compte.GetExportComptableInfos(export_);
    CopyPString(export_.compteBanque.noCompte, source.noCompte, 14);
    CopyPString(export_.compteBanque.libelle, source.nom, 255);
    compte.SetExportComptableInfos(export_);

    // The private account gets no categories, third parties or recurring operations from the
    // export.
    if (!prive) {
        AddZDVCategories(compte.GetCategoriesSet(), lists, ZDVAdd::kWhenMissing);
        AddZDVTiers(compte.GetTiersSet(), lists, ZDVAdd::kWhenMissing);
    }
    // The private account needs the rates as well: without them Classify would take VAT columns
    // for categories.
    AddZDVTauxTVA(compte.GetTauxTVASet(), lists, ZDVAdd::kWhenMissing);
    AddZDVVirementInterne(compte.GetTiersSet(), ZDVAdd::kWhenMissing);

    if (!prive) {
        // Within this loop, source is the recurring operation and no longer the account. Those of
        // other accounts, and those without a label to store them under, are skipped.
        for (const ZDVAutomatique& source : lists.automatiques) {
            if (source.compte != reference || source.libelle[0] == 0)
                continue;
            OperationAuto automatique(0);
            automatique.next = source.prochaine;
            automatique.nextDay = GetCPDateDay(source.prochaine);
            automatique.periode = source.periode;
            automatique.periodeUnit = source.mensuel == 1 ? kZDVMonths : kZDVDays;
            // A zero date means that the operation has no end.
            if (source.dateLimite != 0) {
                automatique.hasDateLimit = 1;
                automatique.dateLimit = source.dateLimite;
            }
            CopyPString(automatique.libelle, source.libelle, 255);
            CopyPString(automatique.montant, source.montant, 255);
            // The two codings are opposite: a debit has sens 1 in the export's record and 0 here.
            automatique.debCred = source.sens == 1 ? 0 : 1;
            std::uint16_t categorie = 0;
            std::uint16_t tiers = 0;
            // Same order as for operations, category before third party, but an unknown name
            // raises no alert and leaves both fields as the new record had them.
            if (const std::int16_t found = FindZDVNamed(compte.GetCategoriesSet(), source.categorie); found != 0)
                categorie = static_cast<std::uint16_t>(found);
            else if (const std::int16_t other = FindZDVNamed(compte.GetTiersSet(), source.categorie); other != 0)
                tiers = static_cast<std::uint16_t>(other);
            if (categorie != 0 || tiers != 0) {
                automatique.categorie = categorie;
                automatique.tiers = tiers;
            }
            // Always added, so two recurring operations with the same label are both kept.
            AddZDVRecord(compte.GetOpAutosSet(), source.libelle, automatique);
        }
    }
    pass.Import(compte, reference);
    // Reached only when the pass went through without an exception. It must come before the
    // return, where holder closes the account.
    if (stored != nullptr)
        stored->WriteHeld();
}

}  // namespace

std::int16_t ImportZDVFile(QLRUserPreferences& group, const CPFileSpec& file) {
    // Read whole once: the records are read field by field.
    CPFileReadStream stream(file);
    // Opened before the question and outside the try, so a file that cannot be opened fails before
    // the user is asked anything, and the exception goes to the caller.
    stream.Open(CPFileStream::kRead);
    const bool bordereauxEnSousOps = AskYesNo(CPPString::FromCString(kZDVQuestion));
    try {
        // The group's lists and its accounts' places reach its files once, at the end, rather
        // than each added name on its own (a journal and its flushes each); a crash before then
        // leaves the group's files as they were.
        QLRUserWritesHold hold(group);
        ZDVLists lists;
        // The whole file is read before the group is touched, so a read error leaves no list half
        // filled.
        ReadZDVRecords(stream, lists);
        AddZDVGroupLists(group, lists);
        // One object for all the accounts, not one for each, because the remittance state carries
        // over.
        ZDVOperationsPass pass(lists, bordereauxEnSousOps);
        for (std::size_t index = 0; index < lists.comptes.size(); ++index)
            ImportZDVCompte(group, lists, index, pass);
    } catch (...) {
        // What was made stays; the import says no more than the container did.
    }
    // 0 is returned whether or not the import went through, so it tells the caller nothing about
    // failure.
    return 0;
}

// Without a current group nothing is opened and nothing is asked.
std::int16_t ImportZDVFile(const CPFileSpec& file) {
    QLRUserPreferences* group = GetCurrentGroup();
    return group != nullptr ? ImportZDVFile(*group, file) : 0;
}
