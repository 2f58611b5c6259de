/*
 * Turns an account's operations and their split lines into accounting lines. Up to two passes run:
 * purchases and sales, chosen by the operation's date, then the bank, chosen by the reconciliation
 * date. Both share one EntriesBuild, which holds the lists, the settings' accounts, the period and
 * the problem flag, and one EntryOperations, which lets the second pass reuse the first one's
 * reading. An operation that both could claim is settled by a test they share. Another entry point
 * makes one record per operation or split instead of several lines, and the last function saves
 * the report of problems.
 */
#include "app/exchange/accounting/ComptaEcrituresBuilder.h"

#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteEntryLists.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kEntryBuilderMessages = 646;
constexpr std::int16_t kPurchasesSalesProgress = 26;
constexpr std::int16_t kBankProgress = 27;
// Sums of doubles are seldom exact: 0.1 + 0.2 differs slightly from 0.3. Totals this close count
// as equal, and amounts smaller than this count as zero.
constexpr double kEntryZeroLimit = 0.0001;
// The rate whose VAT is computed from the amount and mirrored on its own account.
constexpr std::uint8_t kComputedVatKind = 5;

// The texts of the problems, Mac Roman.
constexpr const char* kCategoryWithoutNumber = "Cat\x8Egorie sans no de compte";
constexpr const char* kTiersWithoutNumber = "Tiers sans no de compte";
constexpr const char* kRateWithoutNumber = "Taux de TVA sans no de compte";
constexpr const char* kBankCategoryWithoutNumber = "Cat\x8Egorie sans no de compte : ";
constexpr const char* kBankTiersWithoutNumber = "Tiers sans no de compte :";
constexpr const char* kBankRateWithoutNumber = "Taux de TVA sans no de compte :";
// A hexadecimal escape takes in the hex digits that follow it, so the literal is cut before "es".
// Written in one piece, the "e" would become part of the escape.
constexpr const char* kUnbalanced = "Ecritures non \x8E" "quilibr\x8E" "es";
constexpr const char* kPartlyExported = "Op\x8Eration que partiellement export\x8E" "e";
constexpr const char* kPointageOrder = "Les dates de pointage du compte ne sont pas ajust\x8E" "es.";
constexpr const char* kPointageLate = "Le pointage n'est pas \x88 jour au ^1.";

struct EntryProblemTexts {
    const char* categorie;
    const char* tiers;
    const char* taux;
};
constexpr EntryProblemTexts kPurchasesSalesTexts{kCategoryWithoutNumber, kTiersWithoutNumber, kRateWithoutNumber};
// The bank pass has its own texts, so a line of the report shows which pass met the missing
// number.
constexpr EntryProblemTexts kBankTexts{kBankCategoryWithoutNumber, kBankTiersWithoutNumber, kBankRateWithoutNumber};

CPComptaCompte EntryAccountOf(const CompteComptable& account) {
    return CPComptaCompte(account.noCompte, account.libelle);
}

// The records an operation or a split line names, each found or not; they point into the lists
// the build holds.
struct EntryRecords {
    // A pointer may be followed only when its flag is true; otherwise it stays null. The methods
    // below test the flag first for that reason.
    bool hasCategorie = false;
    const Categorie* categorie = nullptr;
    bool hasTiers = false;
    const UserTiers* tiers = nullptr;
    bool hasTaux = false;
    const TauxTVA* taux = nullptr;

    // Without a category nothing is exportable, whatever the third party or the rate.
    bool IsExportable() const {
        return hasCategorie && (categorie->type == Categorie::kExpense || categorie->type == Categorie::kIncome) &&
               categorie->dontExportAchatVente == 0;
    }
    bool IsExpense() const { return hasCategorie && categorie->type == Categorie::kExpense; }
    bool IsIncome() const { return hasCategorie && categorie->type == Categorie::kIncome; }
    bool HasComputedVat() const { return hasTaux && taux->affectation == kComputedVatKind; }
};

// An account's operations read into a plain form, each with its split lines and the day keys of
// its dates, so that a pass reads each operation and its split lines once, instead of walking the
// split lines again for every question. A build of one pass reads a block at a time and keeps the
// block's room from block to block: an account of any size takes the same memory. A build of two
// passes keeps its first walk whole, and the second walks those instead of reading and decoding
// the store again: nothing writes to the account between the two.
class EntryOperations {
public:
    struct Entry {
        Operation operation;
        std::int64_t dayKey = 0;
        // Of the reconciliation date, the date when there is none.
        std::int64_t pointageKey = 0;
        std::size_t firstSplit = 0;
        std::size_t splitCount = 0;
    };

    // The swap takes the shared room and leaves an empty one in its place. A second build of two
    // passes alive at the same time would therefore start with empty vectors, not with this one's
    // records.
    EntryOperations(QLRCompte& compte, bool walkedTwice) : mCompte(compte), mKeepAll(walkedTwice) {
        // The room of the last build of two passes, already in memory: fresh memory of that
        // size costs more to touch than the reads it saves.
        if (mKeepAll)
            std::swap(mRoom, KeptRoom());
    }
    // The room goes back with its records still in it. They are no longer counted by anything, and
    // the next build writes over them from index 0.
    ~EntryOperations() {
        if (mKeepAll)
            std::swap(mRoom, KeptRoom());
    }
    // A copy would swap its own room into the shared one when it is destroyed, on top of the
    // original's swap.
    EntryOperations(const EntryOperations&) = delete;
    EntryOperations& operator=(const EntryOperations&) = delete;

    // Each operation in the account's order.
    template <typename Each>
    void Walk(Each each) {
        if (mKept) {
            for (std::size_t n = 0; n < mCount; ++n)
                each(std::as_const(mRoom.entries[n]));
            return;
        }
        Restart();
        std::size_t from = 0;
        while (NextBlock(from))
            for (std::size_t n = from; n < mCount; ++n)
                each(std::as_const(mRoom.entries[n]));
        // Reached only when the whole account was read. If `each` throws, the flag stays false and
        // the next walk starts again from the first operation.
        mKept = mKeepAll;
    }

    // The reconciliation's days, gathered by the last whole walk, or by one walk of their own.
    const QLRCompte::PointageDays& PointageDays() {
        // A build of the bank pass alone comes here before any walk, so the account is read once
        // for the days and once more for the lines.
        if (!mEnded)
            Walk([](const Entry&) {});
        return mPointageDays;
    }

    // The split lines of an entry being walked.
    std::span<const SousOperation> Splits(const Entry& entry) const {
        // The entry holds an index and a count, not a pointer, because the vector may move while
        // it grows. The span itself must not be kept beyond the entry's turn.
        return std::span<const SousOperation>(mRoom.splits).subspan(entry.firstSplit, entry.splitCount);
    }

private:
    static constexpr std::size_t kBlock = 64;

    struct Room {
        std::vector<Entry> entries;
        std::vector<SousOperation> splits;
    };
    static Room& KeptRoom() {
        static Room room;
        return room;
    }

    // The counts go back to zero but the room keeps its records for reuse. The days are made new,
    // or a second walk would add each date again.
    void Restart() {
        mAt = 0;
        mStarted = false;
        mEnded = false;
        mKept = false;
        mCount = 0;
        mSplitCount = 0;
        mPointageDays = QLRCompte::PointageDays();
    }

    // The next operations read from `from` on; a walk kept whole adds them after those read.
    bool NextBlock(std::size_t& from) {
        // Without a kept walk, each block overwrites the one before from index 0. With one, `from`
        // goes 0, 64, 128 and the earlier entries stay.
        if (!mKeepAll)
            mCount = mSplitCount = 0;
        from = mCount;
        while (!mEnded && mCount - from < kBlock) {
            Entry& entry = EntryRoom(mCount);
            Operation& operation = entry.operation;
            // `mAt` is the store's cursor, carried from block to block, so the first operation is
            // asked for once in a walk.
            const bool more = mStarted ? mCompte.NextOperation(operation, mAt) : mCompte.FirstOperation(operation, mAt);
            mStarted = true;
            // The slot taken for the failed read isn't counted, so its contents are never walked.
            if (!more) {
                mEnded = true;
                break;
            }
            entry.firstSplit = mSplitCount;
            std::uint32_t splitAt = 0;
            // The work is in the loop's header. The count goes up only when another line is asked
            // for, so the slot of the last, failed read stays uncounted. Three split lines after
            // five earlier ones fill slots 5, 6 and 7, the read into slot 8 fails, and the count
            // of 8 less the first split of 5 gives 3.
            for (bool next = mCompte.FirstSousOperation(operation, SplitRoom(mSplitCount), splitAt); next;
                 next = mCompte.NextSousOperation(operation, SplitRoom(++mSplitCount), splitAt)) {
            }
            entry.splitCount = mSplitCount - entry.firstSplit;
            entry.dayKey = mDays.Of(operation.date);
            entry.pointageKey = mDays.Of(operation.GetPointageDate());
            // Done for each operation read, in the period or not, because the passes filter by
            // period only later.
            mPointageDays.Add(operation.GetPointageDate(), entry.pointageKey,
                              operation.status == operation_status::kReconciled);
            ++mCount;
        }
        return mCount > from;
    }

    // The room's records are read over, made once: a new record would read the clock.
    Entry& EntryRoom(std::size_t n) {
        // The room grows by one record at a time, so `n` must not be beyond the size. A new slot
        // begins as a copy of the first, to be overwritten by the read that follows.
        if (n == mRoom.entries.size())
            mRoom.entries.push_back(n == 0 ? Entry() : mRoom.entries.front());
        return mRoom.entries[n];
    }
    SousOperation& SplitRoom(std::size_t n) {
        if (n == mRoom.splits.size())
            mRoom.splits.push_back(n == 0 ? SousOperation() : mRoom.splits.front());
        return mRoom.splits[n];
    }

    QLRCompte& mCompte;
    const bool mKeepAll;
    CPDayKeyMemo mDays;
    std::uint32_t mAt = 0;
    bool mStarted = false;
    bool mEnded = false;
    bool mKept = false;
    QLRCompte::PointageDays mPointageDays;
    Room mRoom;
    // These counts say how many of the room's records are current. The vectors' sizes don't: they
    // may include records left from an earlier block or build.
    std::size_t mCount = 0;
    std::size_t mSplitCount = 0;
};

class EntriesBuild {
public:
    EntriesBuild(QLRCompte& compte, const QLRExportComptableInfos& settings, CPTabCrStream& report,
                 bool walkedTwice)
        : mCompte(compte),
          mListsHold(compte),
          mLists(compte.EntryLists()),
          mSettings(settings),
          mReport(report),
          mFromKey(CPDateSortKey(settings.exportFrom, false)),
          mUptoKey(CPDateSortKey(settings.exportUpto, false)),
          mOperations(compte, walkedTwice),
          mClient(EntryAccountOf(settings.compteClient)),
          mSupplier(EntryAccountOf(settings.compteFournisseur)),
          mBank(EntryAccountOf(settings.compteBanque)),
          mCharges(EntryAccountOf(settings.compteCharges)),
          mProduits(EntryAccountOf(settings.compteProduits)),
          mTvaDeductible(EntryAccountOf(settings.compteTvaDeductible)),
          mTvaRecuperee(EntryAccountOf(settings.compteTvaRecuperee)) {
        static_cast<QLRCompteServices&>(compte).GetName(mName);
    }

    bool Problems() const { return mProblems; }
    const QLRExportComptableInfos& Settings() const { return mSettings; }
    QLRCompte& Compte() { return mCompte; }
    EntryOperations& Operations() { return mOperations; }
    const CPComptaCompte& Bank() const { return mBank; }
    const CPComptaCompte& Client() const { return mClient; }

    // An id of 0, or one the lists don't have, leaves its flag false and is treated as no record
    // at all.
    EntryRecords Classify(std::uint16_t categorie, std::uint16_t tiers, std::uint16_t taux) {
        EntryRecords found;
        found.hasCategorie = Find(mLists->GetCategorie(categorie), categorie, found.categorie);
        found.hasTiers = Find(mLists->GetTiers(tiers), tiers, found.tiers);
        found.hasTaux = Find(mLists->GetTaux(taux), taux, found.taux);
        return found;
    }

    // Only records that exist but have an empty number are reported. Reporting doesn't stop the
    // lines from being made; it makes the whole build return false.
    void ReportMissingNumbers(const EntryRecords& found, std::uint16_t categorie, std::uint16_t tiers,
                              std::uint16_t taux, const EntryProblemTexts& texts) {
        if (found.hasCategorie && found.categorie->noCompte[0] == 0)
            ReportRecordName(texts.categorie, mCompte.GetCategoriesSet(), categorie);
        if (found.hasTiers && found.tiers->noCompte[0] == 0)
            ReportRecordName(texts.tiers, mCompte.GetTiersSet(), tiers);
        if (found.hasTaux && found.taux->noCompte[0] == 0)
            ReportRecordName(texts.taux, mCompte.GetTauxTVASet(), taux);
    }

    void ReportOperation(const char* text, ConstStringPtr journal, const Operation& operation) {
        CPPString date;
        DateToPString(operation.date, date);
        CPPString amount;
        DoubleToPString(amount, 2, false, operation.montant);
        CPPString label = CPPString::FromPString(operation.libelle);
        Report({CPPString::FromCString(text), CPPString::FromPString(journal), date, label, amount});
    }

    void ReportText(ConstStringPtr text) { Report({CPPString::FromPString(text)}); }

    // The section of an allocation: the code before the first blank (at most 14 characters)
    // and the label after it; a name without blank is both.
    void TakeSection(std::uint16_t affectation, CPComptaCompte& section) {
        CPResourceSet* set = mCompte.GetAffectationsSet();
        // Leaves the section untouched when there is no allocation. The split lines count on this:
        // theirs begins as the operation's section and is replaced only by an allocation of their
        // own.
        if (affectation == 0 || set == nullptr || !set->Exists(static_cast<std::int16_t>(affectation)))
            return;
        CPPString name;
        set->GetName(static_cast<std::int16_t>(affectation), name);
        int blank = 0;
        for (int i = 1; i <= name.Length(); ++i)
            if (name.CharAt(i) == ' ') {
                blank = i;
                break;
            }
        if (blank == 0) {
            section = CPComptaCompte(name, name);
            return;
        }
        // In "6061 Fournitures" the blank is character 5, so the code is the first 4 characters
        // and the label the 11 from character 6 on.
        const CPPString code = CPPString::FromSubstring(name, 1, blank - 1);
        const CPPString label = CPPString::FromSubstring(name, blank + 1, name.Length() - blank);
        section = CPComptaCompte(code, label);
    }

    // Compared by day keys: the period's worked out once, not at every operation.
    bool InPeriod(std::int64_t dayKey) const { return dayKey >= mFromKey && dayKey <= mUptoKey; }

    // Some split line names another category, third party or rate than the operation.
    bool IsMixed(const EntryOperations::Entry& entry) const {
        const Operation& operation = entry.operation;
        for (const SousOperation& split : mOperations.Splits(entry))
            if (split.categorie != operation.categorie || split.tiers != operation.tiers || split.tva != operation.tva)
                return true;
        return false;
    }

    // The bank pass asks only about the third party, so splits that differ by category or rate
    // alone don't make it write split lines.
    bool TiersDiffer(const EntryOperations::Entry& entry) const {
        for (const SousOperation& split : mOperations.Splits(entry))
            if (split.tiers != entry.operation.tiers)
                return true;
        return false;
    }

    // Supplier or client by the third party, else by the category, else by the amount's sign.
    const CPComptaCompte& SupplierRule(double amount, const EntryRecords& found) const {
        // The sign is the starting choice, with zero on the client's side. An amount of -50 with a
        // third party of type 1 still goes to the client, and +50 without a third party but with
        // an expense category goes to the supplier. A third party of another type leaves the
        // sign's choice, and the category isn't looked at.
        bool supplier = amount < 0;
        if (found.hasTiers) {
            if (found.tiers->type == 2 || found.tiers->type == 3)
                supplier = true;
            else if (found.tiers->type == 1)
                supplier = false;
        } else if (found.hasCategorie) {
            if (found.categorie->type == Categorie::kExpense)
                supplier = true;
            else if (found.categorie->type == Categorie::kIncome)
                supplier = false;
        }
        return supplier ? mSupplier : mClient;
    }

    // Split lines of the purchases and sales pass never look at the category for this choice.
    const CPComptaCompte& SplitSupplierRule(double amount, const EntryRecords& found) const {
        bool supplier = amount < 0;
        if (found.hasTiers) {
            if (found.tiers->type == 2 || found.tiers->type == 3)
                supplier = true;
            else if (found.tiers->type == 1)
                supplier = false;
        }
        return supplier ? mSupplier : mClient;
    }

    // Whatever isn't an expense goes to the other side, a missing category included. The callers
    // keep that case out by testing IsExportable first.
    const CPComptaCompte& SideAccount(const EntryRecords& found) const {
        return found.IsExpense() ? mCharges : mProduits;
    }
    const CPComptaCompte& SideVat(const EntryRecords& found) const {
        return found.IsExpense() ? mTvaDeductible : mTvaRecuperee;
    }

private:
    template <typename T>
    static bool Find(const QLRCompteEntryLists::Found<T>& kept, std::uint16_t id, const T*& record) {
        // `record` is left alone on failure, so it keeps the null it was given by EntryRecords.
        if (id == 0 || !kept.exists)
            return false;
        record = &kept.record;
        return true;
    }

    void ReportRecordName(const char* text, CPResourceSet* set, std::uint16_t id) {
        CPPString name;
        set->GetName(static_cast<std::int16_t>(id), name);
        Report({CPPString::FromCString(text), name});
    }

    void Report(std::initializer_list<CPPString> fields) {
        // This flag is what makes an export return false, so a problem must be reported through
        // here to count.
        mProblems = true;
        mReport.WriteField(mName, false);
        std::size_t i = 0;
        // The account's name comes first on each line, and the flag is true for the last field
        // alone, which ends the line.
        for (const CPPString& field : fields)
            mReport.WriteField(field, ++i == fields.size());
    }

    QLRCompte& mCompte;
    // The currency and lists read once for the whole pass, not at every line.
    QLRCompte::EntryListsHold mListsHold;
    // Declared after the hold on purpose: members are made in this order and destroyed in reverse,
    // so the lists are fetched and released while the hold is in place.
    std::shared_ptr<QLRCompteEntryLists> mLists;
    // The settings and the report are references and must outlive the build.
    const QLRExportComptableInfos& mSettings;
    CPTabCrStream& mReport;
    std::int64_t mFromKey;
    std::int64_t mUptoKey;
    EntryOperations mOperations;
    // The settings' accounts as lines take them, made once.
    CPComptaCompte mClient;
    CPComptaCompte mSupplier;
    CPComptaCompte mBank;
    CPComptaCompte mCharges;
    CPComptaCompte mProduits;
    CPComptaCompte mTvaDeductible;
    CPComptaCompte mTvaRecuperee;
    CPPString mName;
    bool mProblems = false;
};

// The progress of one pass over the account's operations.
class EntryPassProgress {
public:
    EntryPassProgress(QLRCompte& compte, std::int16_t item)
        : mDial(kEntryBuilderMessages, item, 0, 0), mCount(compte.CountOperations()) {}
    // Completes the dial however the pass ends, an exception included. An error from the dial is
    // swallowed, because one leaving a destructor during unwinding would end the program.
    ~EntryPassProgress() {
        try {
            mDial.SetProgress(100);
        } catch (...) {
        }
    }
    // Called once for each operation, skipped ones too, which is why each early return in the
    // passes calls it first. With 120 operations, the 30th sets the dial to 25.
    void Advance() {
        ++mHandled;
        if (mCount > 0)
            mDial.SetProgress(static_cast<std::int32_t>(mHandled * 100 / mCount));
    }

private:
    CPDialDialog mDial;
    std::uint32_t mCount;
    std::uint32_t mHandled = 0;
};

// The lines of one operation, with their debit and credit totals.
class EntryLineSink {
public:
    explicit EntryLineSink(CPComptaEcritureSink& lines) : mLines(lines) {}

    void Restart() { mDebit = mCredit = 0.0; }
    void Add(const CPComptaEcriture& line) {
        mLines.Take(line);
        mDebit += line.debit;
        mCredit += line.credit;
    }
    // Added twice, the second mirrored; neither counts in the totals.
    void AddMirrored(CPComptaEcriture& line) {
        mLines.Take(line);
        line.Reverse();
        mLines.Take(line);
    }
    double Debit() const { return mDebit; }
    double Credit() const { return mCredit; }
    // An operation that gave no lines has both totals at zero and counts as balanced.
    bool Balanced() const {
        const double difference = mDebit - mCredit;
        return difference >= -kEntryZeroLimit && difference <= kEntryZeroLimit;
    }

private:
    CPComptaEcritureSink& mLines;
    double mDebit = 0.0;
    double mCredit = 0.0;
};

// A section as the line builders read it: the number whole, the label by its length.
void ClearSection(CPComptaCompte& section) {
    // The number is cleared to its last byte because IsBlankSection tests all of them; a leftover
    // after a short number would make the section look used.
    std::memset(section.numero, 0, sizeof section.numero);
    section.intitule[0] = 0;
}

bool IsBlankSection(const CPComptaCompte& section) {
    return std::all_of(std::begin(section.numero), std::end(section.numero), [](unsigned char c) { return c == 0; }) &&
           section.intitule[0] == 0;
}

// Both passes use this test, each adding that the other pass is asked for and that the other's
// date is in the period. With March exported, an operation of 10 March reconciled on 28 March is
// written by the first pass and skipped by the second. The two conditions must stay mirrored, or
// an operation could be written twice or dropped.
bool IsReconciledUnsplitCash(const EntryRecords& found, const Operation& operation) {
    return found.hasCategorie && found.categorie->dontExportTiers != 0 &&
           operation.status == operation_status::kReconciled && operation.sousOpsNbr == 0;
}

// For each operation of the period, writes its own lines first, then those of its split lines when
// they differ from it, and last checks that debit and credit agree. The builders return false when
// they have no line to give, so `line` is added only after a true.
void PurchasesAndSalesPass(EntriesBuild& build, CPComptaEcritureSink& lines) {
    QLRCompte& compte = build.Compte();
    const QLRExportComptableInfos& settings = build.Settings();
    // In these two formats the split lines stay in their operation's journal. In the others, a
    // split with a category goes to the sales or purchases journal by that category.
    const bool keepOperationJournal =
        settings.formatEcritures == qlr_entry_format::kCielPC || settings.formatEcritures == qlr_entry_format::kCielPCAnalytique;
    EntryPassProgress progress(compte, kPurchasesSalesProgress);
    EntryLineSink sink(lines);
    CPComptaEcriture line;
    // Made once and cleared per operation: most operations have no section.
    CPComptaCompte section;
    CPComptaCompte splitSection;
    EntryOperations& operations = build.Operations();
    operations.Walk([&](const EntryOperations::Entry& entry) {
        const Operation& operation = entry.operation;
        if (!build.InPeriod(entry.dayKey)) {
            progress.Advance();
            return;
        }
        const bool mixed = build.IsMixed(entry);
        // The journal until a better one is chosen. It remains when the operation has no lines of
        // its own, and is then the one its splits inherit and the unbalanced report shows.
        ConstStringPtr journal = settings.journalOD;
        sink.Restart();
        ClearSection(section);
        const EntryRecords found = build.Classify(operation.categorie, operation.tiers, operation.tva);
        // A fictive operation gets no lines of its own, but its split lines are still handled
        // below.
        if (operation.fictive == 0) {
            build.TakeSection(operation.affectation, section);
            const bool cash = IsReconciledUnsplitCash(found, operation) && settings.exportBanque != 0 &&
                              build.InPeriod(entry.pointageKey);
            build.ReportMissingNumbers(found, operation.categorie, operation.tiers, operation.tva, kPurchasesSalesTexts);
            if (found.IsExportable()) {
                // The usual order is third party, VAT, category. The cash case writes category,
                // VAT and bank instead: no third party account is involved, and the bank line
                // takes its place in the balance.
                if (!cash) {
                    journal = found.IsIncome() ? settings.journalVente : settings.journalAchat;
                    if (compte.MakeEcritureTiers(line, operation, false, journal,
                                                 build.SupplierRule(operation.montant, found), mixed))
                        sink.Add(line);
                } else {
                    journal = settings.journalANBanque;
                    if (compte.MakeEcritureCategorie(line, operation, true, journal, build.SideAccount(found), &section,
                                                     mixed))
                        sink.Add(line);
                }
                // The computed VAT comes as a pair that cancels out, so it stays out of the
                // totals. The line of an ordinary rate is part of the balance and is counted.
                if (found.HasComputedVat()) {
                    if (compte.MakeEcritureTVACalculee(line, operation, cash, journal, mixed))
                        sink.AddMirrored(line);
                } else if (found.hasTaux) {
                    if (compte.MakeEcritureTVA(line, operation, cash, journal, build.SideVat(found), mixed))
                        sink.Add(line);
                }
                if (!cash) {
                    if (compte.MakeEcritureCategorie(line, operation, false, journal, build.SideAccount(found),
                                                     &section, mixed))
                        sink.Add(line);
                } else if (compte.MakeEcritureBanque(line, operation, settings.journalANBanque, build.Bank())) {
                    sink.Add(line);
                }
            }
        }
        if (mixed) {
            // A transfer between third parties: a fictive operation that has a third party but no
            // category, when the bank isn't exported.
            const bool transfer = settings.exportBanque == 0 && operation.fictive != 0 && found.hasTiers &&
                                  !found.hasCategorie;
            for (const SousOperation& split : operations.Splits(entry)) {
                // Starts from the operation's section, and afresh for each split, so that one
                // split's allocation doesn't carry over to the next.
                if (IsBlankSection(section))
                    ClearSection(splitSection);
                else
                    splitSection = section;
                const EntryRecords splitFound = build.Classify(split.categorie, split.tiers, split.tva);
                // Without a category the split line keeps the operation's journal.
                ConstStringPtr splitJournal = journal;
                if (!keepOperationJournal && splitFound.hasCategorie)
                    splitJournal = splitFound.IsIncome() ? settings.journalVente : settings.journalAchat;
                build.ReportMissingNumbers(splitFound, split.categorie, split.tiers, split.tva, kPurchasesSalesTexts);
                build.TakeSection(split.affectation, splitSection);
                const CPComptaCompte& tiersAccount = build.SplitSupplierRule(split.montant, splitFound);
                if (splitFound.IsExportable()) {
                    if (compte.MakeEcritureTiersSousOp(line, operation, split, false, splitJournal, tiersAccount))
                        sink.Add(line);
                    if (splitFound.HasComputedVat()) {
                        if (compte.MakeEcritureTVACalculeeSousOp(line, operation, split, splitJournal))
                            sink.AddMirrored(line);
                    } else if (splitFound.hasTaux) {
                        if (compte.MakeEcritureTVASousOp(line, operation, split, splitJournal, build.SideVat(splitFound)))
                            sink.Add(line);
                    }
                    if (compte.MakeEcritureCategorieSousOp(line, operation, split, splitJournal,
                                                           build.SideAccount(splitFound), &splitSection))
                        sink.Add(line);
                }
                if (transfer && splitFound.hasTiers) {
                    if (compte.MakeEcritureTiersSousOp(line, operation, split, true, splitJournal, tiersAccount))
                        sink.Add(line);
                    // A copy with the operation's third party put in, so the split being walked
                    // isn't changed. Its line is reversed to offset the one just made for the
                    // split's own third party.
                    SousOperation other = split;
                    other.tiers = operation.tiers;
                    if (compte.MakeEcritureTiersSousOp(line, operation, other, true, splitJournal, tiersAccount)) {
                        line.Reverse();
                        sink.Add(line);
                    }
                }
            }
        }
        // Checked once the splits are in, since the operation's lines and theirs balance together.
        if (!sink.Balanced())
            build.ReportOperation(kUnbalanced, journal, operation);
        progress.Advance();
    });
}

// Works on operations whose reconciliation date is in the period. An operation without that date
// is judged by its own date, but gets no lines unless its status is reconciled.
void BankPass(EntriesBuild& build, CPComptaEcritureSink& lines) {
    QLRCompte& compte = build.Compte();
    const QLRExportComptableInfos& settings = build.Settings();
    // This format wants the bank line before the third party lines; the others get it after them.
    // The lines themselves are the same.
    const bool bankFirst = settings.formatEcritures == qlr_entry_format::kPomo;
    EntryPassProgress progress(compte, kBankProgress);
    // The order of the reconciliations, then whether they reach the period's end, from the
    // walk of the purchases and sales when there was one.
    EntryOperations& operations = build.Operations();
    // Copied, because the walk below may start over and reset the days it was taken from.
    const QLRCompte::PointageDays days = operations.PointageDays();
    // At most one of the two messages is reported: lateness is looked at only when the order is
    // right.
    if (days.anyReconciled && !days.NoneLeftBefore(days.latest)) {
        build.ReportText(CPPString::FromCString(kPointageOrder));
    } else if (!days.UpToDate(settings.exportUpto)) {
        CPPString text = CPPString::FromCString(kPointageLate);
        CPPString date;
        DateToPString(settings.exportUpto, date);
        ReplaceParam(text, 1, date);
        build.ReportText(text);
    }
    const CPComptaCompte& bank = build.Bank();
    EntryLineSink sink(lines);
    CPComptaEcriture line;
    operations.Walk([&](const EntryOperations::Entry& entry) {
        const Operation& operation = entry.operation;
        if (!build.InPeriod(entry.pointageKey)) {
            progress.Advance();
            return;
        }
        const bool tiersDiffer = build.TiersDiffer(entry);
        const EntryRecords found = build.Classify(operation.categorie, operation.tiers, operation.tva);
        const bool handledByPurchases = IsReconciledUnsplitCash(found, operation) && settings.exportAchatVente != 0 &&
                                        build.InPeriod(entry.dayKey);
        // Comes before the skip below, so a missing number on an operation left to the other pass
        // is reported here too, with the bank's texts.
        build.ReportMissingNumbers(found, operation.categorie, operation.tiers, operation.tva, kBankTexts);
        if (handledByPurchases) {
            progress.Advance();
            return;
        }
        sink.Restart();
        // Amounts within the zero limit are left out, as they would give lines without any sum.
        const bool bankable = operation.fictive == 0 && operation.status == operation_status::kReconciled &&
                              (operation.montant <= -kEntryZeroLimit || operation.montant >= kEntryZeroLimit);
        if (bankable) {
            if (bankFirst && compte.MakeEcritureBanque(line, operation, settings.journalANBanque, bank))
                sink.Add(line);
            if (compte.MakeEcritureTiers(line, operation, true, settings.journalANBanque,
                                         build.SupplierRule(operation.montant, found), tiersDiffer))
                sink.Add(line);
            if (tiersDiffer) {
                for (const SousOperation& split : operations.Splits(entry)) {
                    // The rate is passed as 0 because these lines carry no VAT, so none is looked
                    // up or reported for the split.
                    const EntryRecords splitFound = build.Classify(split.categorie, split.tiers, 0);
                    build.ReportMissingNumbers(splitFound, split.categorie, split.tiers, 0, kBankTexts);
                    if (compte.MakeEcritureTiersSousOp(line, operation, split, true, settings.journalANBanque,
                                                       build.SupplierRule(split.montant, splitFound)))
                        sink.Add(line);
                }
            }
            if (!bankFirst && compte.MakeEcritureBanque(line, operation, settings.journalANBanque, bank))
                sink.Add(line);
        }
        if (!sink.Balanced())
            build.ReportOperation(kUnbalanced, settings.journalANBanque, operation);
        const double montant = operation.montant;
        // A receipt of 100 needs credits of at least 99.9999, and a payment of -100 needs debits
        // of as much. An operation that gave no line balances at zero but is still caught here,
        // for instance one of 100 that isn't reconciled.
        if ((montant > kEntryZeroLimit && sink.Credit() < montant - kEntryZeroLimit) ||
            (montant < -kEntryZeroLimit && sink.Debit() < -montant - kEntryZeroLimit))
            build.ReportOperation(kPartlyExported, settings.journalANBanque, operation);
        progress.Advance();
    });
}

}  // namespace

bool MakeEcrituresComptables(QLRCompte& compte, const QLRExportComptableInfos& settings,
                             CPArray_T<CPComptaEcriture>& lines, CPTabCrStream& report) {
    // The lines are added after those already in the array, which isn't emptied.
    CPComptaEcritureCall into([&lines](const CPComptaEcriture& line) { lines.AddItem(line); });
    return MakeEcrituresComptables(compte, settings, into, report);
}

bool MakeEcrituresComptables(QLRCompte& compte, const QLRExportComptableInfos& settings,
                             CPComptaEcritureSink& lines, CPTabCrStream& report) {
    // The walk is kept whole only when both passes will run. With one pass the memory stays that
    // of a block.
    EntriesBuild build(compte, settings, report, settings.exportAchatVente != 0 && settings.exportBanque != 0);
    // Purchases and sales come first, and the bank pass then takes its entries and reconciliation
    // days from that walk.
    if (settings.exportAchatVente != 0)
        PurchasesAndSalesPass(build, lines);
    if (settings.exportBanque != 0)
        BankPass(build, lines);
    // Once, after the last pass, so that a sink that gathers lines hands on its remainder.
    lines.Flush();
    // False means that something was reported, not that nothing was written: the sink has received
    // its lines either way.
    return !build.Problems();
}

bool MakeDepensesRecettes(QLRCompte& compte, const QLRExportComptableInfos& settings,
                          CPArray_T<CPComptaDepenseRecette>& records, CPTabCrStream& report) {
    // Nothing to make counts as success, and the records are left as they were.
    if (settings.exportAchatVente == 0)
        return true;
    // One pass, so the operations are read a block at a time and not kept.
    EntriesBuild build(compte, settings, report, false);
    EntryPassProgress progress(compte, kPurchasesSalesProgress);
    const CPComptaCompte& bank = build.Bank();
    CPComptaDepenseRecette record;
    EntryOperations& operations = build.Operations();
    operations.Walk([&](const EntryOperations::Entry& entry) {
        const Operation& operation = entry.operation;
        if (!build.InPeriod(entry.dayKey)) {
            progress.Advance();
            return;
        }
        const bool mixed = build.IsMixed(entry);
        // As with the accounting lines, a fictive operation gives no record of its own while its
        // splits may.
        if (operation.fictive == 0) {
            const EntryRecords found = build.Classify(operation.categorie, operation.tiers, operation.tva);
            build.ReportMissingNumbers(found, operation.categorie, operation.tiers, operation.tva, kPurchasesSalesTexts);
            if (found.IsExportable()) {
                ConstStringPtr journal = found.IsIncome() ? settings.journalVente : settings.journalAchat;
                if (compte.MakeDepenseRecette(record, operation, journal, build.SideAccount(found),
                                              build.SupplierRule(operation.montant, found), bank, mixed))
                    records.AddItem(record);
            }
        }
        if (mixed) {
            for (const SousOperation& split : operations.Splits(entry)) {
                const EntryRecords splitFound = build.Classify(split.categorie, split.tiers, split.tva);
                // A split without a category gets the purchases journal here, but it isn't
                // exportable and no record is made from it.
                ConstStringPtr splitJournal = splitFound.IsIncome() ? settings.journalVente : settings.journalAchat;
                build.ReportMissingNumbers(splitFound, split.categorie, split.tiers, split.tva, kPurchasesSalesTexts);
                if (splitFound.IsExportable() &&
                    compte.MakeDepenseRecetteSousOp(record, operation, split, splitJournal, build.SideAccount(splitFound),
                                                    build.Client(), bank))
                    records.AddItem(record);
            }
        }
        progress.Advance();
    });
    return !build.Problems();
}

// Returns false only when the user gives up choosing a file. A null report still makes a file,
// which stays empty.
bool SaveEcrituresReport(Handle report, ConstStringPtr prompt, ConstStringPtr proposedName) {
    CPFileSpec file;
    bool replace = true;
    if (!ChooseSaveFile(prompt, proposedName, nullptr, FourCC("TEXT"), file, replace, 0))
        return false;
    CPFileStream saved = CPFileStream::FromFileSpec(file);
    // An existing file is deleted before the new one is created, so nothing of a longer old report
    // remains after the new text.
    if (saved.Exists())
        saved.Delete();
    saved.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    saved.Open(CPFileStream::kWrite);
    if (report != nullptr)
        saved.WriteData(platform::HandleData(report), platform::GetHandleSize(report));
    // Closed before it is opened for the user, so the program that shows it finds the whole text.
    saved.Close();
    OpenFileSpec(file);
    return true;
}
