/*
 * Makes two sample groups, a household and a joinery, by driving the application's own documents
 * through twelve months of operations. WriteSampleGroups has each group built in a hidden working
 * folder, finishes and closes it, and moves it into the asked folder only if no question was
 * raised meanwhile. CompteWriter books operations and transfers in one account, and DocumentWriter
 * makes quotes and invoices; both find records by name, so a group's lists are filled before they
 * are used. Dates come from one shared Period and varying amounts from seeded Dice, which makes
 * the order of calls part of the result. A failure travels as an exception and ends as one
 * message.
 */
#include "tools/samples/SampleGroups.h"

#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRFactureDialog.h"
#include "app/business/vat/QLRUserTVA.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "app/shell/QLRContainer.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "platform/dialogs/PromptService.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The name serves as the group's folder, as its .soc file and in SampleGroupNames. After a change
// here, a folder written under the old name is no longer replaced.
constexpr std::string_view kFamille = "Famille Martin";
constexpr std::string_view kMenuiserie = "Menuiserie Durand";
// Hidden, so that nothing lists it while the groups are made in it.
constexpr std::string_view kWorkFolder = ".exemples-en-cours";

// Account types. NewCompte keeps the payment modes a new account comes with for this one and loads
// another list for the two others.
constexpr std::uint8_t kChequeType = 1;
constexpr std::uint8_t kEpargneType = 2;
constexpr std::uint8_t kCaisseType = 5;
// The payment-mode lists of the application's data, named by string list 422.
constexpr std::int16_t kModesKind = 5;
constexpr std::int16_t kDefaultListNames = 422;
// Places in the string list above of the names of the savings and cash mode lists; a cheque
// account needs none.
constexpr std::int16_t kModesEpargne = 8;
constexpr std::int16_t kModesCaisse = 10;
// The installed lists of VAT rates, and France's.
constexpr std::int16_t kTauxTVAKind = 15;
constexpr std::string_view kTauxTVAFrance = "Taux de TVA France";
// Third-party types.
constexpr std::uint8_t kClient = 1;
constexpr std::uint8_t kFournisseur = 2;
constexpr std::uint8_t kSalarie = 3;
constexpr std::uint8_t kAutre = 4;

// Carries a finished sentence. Reason passes it on unchanged, while other exceptions are reduced
// to a code or their own text.
struct SampleFailure {
    std::string reason;
};

// Marked noreturn so that a function may end on it without a return value, as GroupRates::Of does
// when no rate matches.
[[noreturn]] void Fail(std::string reason) {
    throw SampleFailure{std::move(reason)};
}

// Source texts are UTF-8 while the documents hold Pascal strings. Names go through here both when
// a record is added and when it is looked up, so the two forms agree.
CPPString Mac(std::string_view utf8) {
    CPPString text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text.GetPtr());
    return text;
}

// The first byte of the field is the length, which leaves N - 1 for the text: a 13-byte field
// takes 12 characters. The array size is deduced, so a pointer cannot be passed by mistake.
template <std::size_t N>
void SetText(unsigned char (&field)[N], std::string_view utf8) {
    const CPPString text = Mac(utf8);
    CopyPString(field, text, static_cast<int>(N - 1));
}

// French quotation marks with no-break spaces inside, in UTF-8, for messages.
std::string Quoted(std::string_view name) {
    return "\xC2\xAB\xC2\xA0" + std::string(name) + "\xC2\xA0\xC2\xBB";
}

// The samples are written with nobody to answer: whatever a document asks is a fault, kept to be
// told. Every question is answered as cancelled meanwhile.
class UnattendedPrompts final : public platform::PromptService {
public:
    // Takes the place of the current prompt service and remembers it; the destructor puts it back,
    // so objects of this class must end in the reverse order of their making.
    UnattendedPrompts() : mFormer(platform::SetPromptService(this)) {}
    ~UnattendedPrompts() override { platform::SetPromptService(mFormer); }
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    // Empty when nothing was asked. WriteSampleGroups reads it after the group is closed, so a
    // question raised by the closing counts too.
    const std::string& FirstQuestion() const { return mFirst; }

    // Answers with the number of the last button, counted from 1: three buttons give 3, and an
    // alert that lists none gives 1.
    int ShowAlert(platform::AlertStyle, const std::string& message, const std::vector<std::string>& buttons) override {
        Asked(message);
        return buttons.empty() ? 1 : static_cast<int>(buttons.size());
    }
    std::optional<std::string> AskText(const std::string& prompt, const std::string&, platform::TextEcho,
                                       const std::string&, const std::string&, std::string*) override {
        Asked(prompt);
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        // A chooser may come without a message; the substitute says what kind of question it was.
        Asked(message.empty() ? "choix d'un fichier" : message);
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string&) override {
        Asked(message.empty() ? "choix d'un dossier" : message);
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string&,
                                              const std::string&) override {
        Asked(message);
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override {
        Asked(choice.title);
        return std::nullopt;
    }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice& choice) override {
        Asked(choice.title);
        return std::nullopt;
    }
    // Progress needs no answer, so these calls do nothing and are not recorded as questions.
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
    // No dialog can be shown: the caller gets null, and the request is not recorded as a question.
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }

private:
    // The first question is the one worth telling, since later ones may follow from its cancelled
    // answer. A question without text is stored under a placeholder, because an empty mFirst means
    // that none was asked.
    void Asked(const std::string& text) {
        if (mFirst.empty())
            mFirst = text.empty() ? std::string("(question sans texte)") : text;
    }

    platform::PromptService* mFormer;
    std::string mFirst;
};

// Amounts that vary from month to month, the same on every run.
class Dice {
public:
    // The seed fixes the whole sequence. Each group has its own Dice, so a change to one group
    // leaves the amounts of the other alone.
    explicit Dice(std::uint32_t seed) : mState(seed) {}

    // A whole number of cents from `low` to `high` euros.
    double Euros(double low, double high) {
        // A linear congruential step, modulo 2^32 by unsigned overflow. Each call advances the
        // state once, so adding, removing or moving a draw changes the amounts drawn after it.
        mState = mState * 1664525u + 1013904223u;
        // Counts the possible amounts with both ends included: Euros(38, 124) chooses among 8601
        // values, from 38.00 to 124.00. The rounding keeps a binary fraction from losing a cent.
        const auto cents = static_cast<std::uint32_t>(std::lround((high - low) * 100.0)) + 1;
        // The low eight bits are dropped because they repeat with a short cycle in this kind of
        // generator. The sum is done in cents and divided last, which gives the double nearest to
        // the amount.
        return std::round(low * 100.0 + static_cast<double>((mState >> 8) % cents)) / 100.0;
    }

private:
    std::uint32_t mState;
};

// The twelve months that end with today's.
class Period {
public:
    // Goes one month forward and one year back. From December 2025 that is January 2026, then
    // January 2025, so the period runs from January to December 2025; from June 2025 it would
    // start in July 2024.
    Period() : mToday(GetCurrentCPDate()) {
        mFirstMonth = GetCPDateMonth(mToday);
        mFirstYear = GetCPDateYear(mToday);
        AddMonths(mFirstMonth, mFirstYear, 1);
        --mFirstYear;
    }

    // The moment the period was made, not read again from the clock, so operations are compared
    // with one and the same today.
    CPDate Today() const { return mToday; }
    // The month of the n-th month of the period (0 to 11), 1 to 12.
    std::uint16_t Month(int n) const {
        // Works on copies because AddMonths changes both of its arguments; the year is carried
        // along although only the month is returned.
        std::uint16_t month = mFirstMonth;
        std::uint16_t year = mFirstYear;
        AddMonths(month, year, static_cast<std::uint16_t>(n));
        return month;
    }
    // Noon of that day of the n-th month; a day the month lacks gives its last day.
    CPDate Day(int n, std::uint16_t day) const {
        // Built from the first of the month, a day that exists in all of them, and then moved to
        // the wanted day. With a period that starts in January 2025, Day(1, 31) is 28 February
        // 2025.
        std::uint16_t month = mFirstMonth;
        std::uint16_t year = mFirstYear;
        AddMonths(month, year, static_cast<std::uint16_t>(n));
        return ChangeCPDateDay(MakeCPDate(1, month, year), day);
    }
    // The first day of last month: what is dated before it has had its statement.
    CPDate StatementsEnd() const { return Day(10, 1); }
    // The n-th month (from 1) of the period that holds the date.
    int StatementNumber(CPDate date) const {
        // Counts across the change of year. With July 2024 as first month, March 2025 gives 12 + 3
        // - 7 + 1 = 9; with January 2025 as first month, October 2025 gives 10.
        return (GetCPDateYear(date) - mFirstYear) * 12 + GetCPDateMonth(date) - mFirstMonth + 1;
    }

private:
    CPDate mToday;
    std::uint16_t mFirstMonth = 1;
    std::uint16_t mFirstYear = 0;
};

// One entry of a list to create. The number is a category kind for AddCategories and a third-party
// type for AddTiers.
struct NamedKind {
    std::string_view name;
    std::uint8_t kind;
};

// `makeRecord` turns the number into the record to store. The record is stored as `sizeof record`
// raw bytes, so it must be a plain structure that owns nothing through pointers.
void AddNamedRecords(CPResourceSet* set, std::initializer_list<NamedKind> records, auto makeRecord) {
    for (const NamedKind& entry : records) {
        CPPString name = Mac(entry.name);
        // A name already in the set keeps its present record, which makes a repeated entry
        // harmless.
        if (set->ExistsNamed(name))
            continue;
        const auto record = makeRecord(entry.kind);
        set->Add(set->GetUniqueID(), name.GetPtr(), &record, sizeof record);
    }
    // Sorted once, after the last addition.
    set->SortIndex();
}

void AddCategories(QLRUserPreferences& group, std::initializer_list<NamedKind> categories) {
    AddNamedRecords(group.GetCategoriesSet(), categories, [](std::uint8_t kind) { return Categorie(kind); });
}

void AddTiers(QLRUserPreferences& group, std::initializer_list<NamedKind> tiers) {
    AddNamedRecords(group.GetTiersSet(), tiers, [](std::uint8_t type) {
        // Apart from the type, the record keeps the values its structure starts with.
        UserTiers record;
        record.type = type;
        return record;
    });
}

void SetGroupAddress(QLRUserPreferences& group, std::string_view company, std::string_view lastName,
                     std::string_view firstName, std::string_view street, std::string_view postCode,
                     std::string_view town) {
    // Empty strings are allowed: the household passes no company. The country is the same for both
    // groups.
    QLRUserAddress address;
    SetText(address.company, company);
    SetText(address.lastName, lastName);
    SetText(address.firstName, firstName);
    SetText(address.address1, street);
    SetText(address.cp, postCode);
    SetText(address.town, town);
    SetText(address.country, "France");
    group.SetUserAddress(address);
}

// One account of the group being written, and the operations it receives.
class CompteWriter {
public:
    // Keeps references to the account and the period, so both must outlive the writer. The name is
    // copied and appears in failure messages.
    CompteWriter(QLRCompte& compte, std::string_view name, const Period& period)
        : mCompte(compte), mName(name), mPeriod(period) {}

    QLRCompte& Compte() { return mCompte; }

    // An operation of the account, planned when it falls after today; its position.
    // With the account's VAT rate `tva`, its VAT is worked out from the amount, VAT included.
    std::uint32_t Add(CPDate date, std::string_view label, double amount, std::string_view categorie,
                      std::string_view tiers, std::string_view mode, std::uint16_t tva = 0) {
        // The VAT is worked out after Make because it is derived from the amount that Make sets.
        Operation operation = Make(date, label, amount, categorie, tiers, mode);
        SetTVA(operation, tva);
        std::uint32_t position = 0;
        mCompte.AddOperation(operation, position, false);
        return position;
    }

    // The same paid by the next cheque of the account's book.
    void AddCheque(CPDate date, std::string_view label, double amount, std::string_view categorie,
                   std::string_view tiers, std::uint16_t tva = 0) {
        // Same path as Add, with the mode fixed to the cheque one and a number taken from the
        // account's book.
        Operation operation = Make(date, label, amount, categorie, tiers, "Ch\xC3\xA8que");
        SetTVA(operation, tva);
        std::int16_t book = 0;
        Str255 number;
        // The book is found through the mode, then the number is marked as used. Both are done
        // before the operation is added, so a missing book ends the sample without leaving an
        // operation that has no number.
        if (!mCompte.GetNextChequeForMode(static_cast<std::int16_t>(operation.mode), book, number) ||
            !mCompte.UseChequeNumber(book, number, false))
            Fail("Pas de ch\xC3\xA8quier pour le compte " + mName + ".");
        CopyPString(operation.noCheque, number, sizeof operation.noCheque - 1);
        std::uint32_t position = 0;
        mCompte.AddOperation(operation, position, false);
    }

    // A transfer to another account of the group, which receives its mirror under its own mode.
    void Transfer(CPDate date, std::string_view label, double amount, CompteWriter& to, std::string_view categorie,
                  std::string_view mode, std::string_view mirrorMode) {
        // No third party is named, since the other side is an account of the group. The amount is
        // signed from this account's side: -600 takes 600 out of it.
        Operation operation = Make(date, label, amount, categorie, {}, mode);
        // The target has to be set before the operation is added and mirrored, as it tells which
        // account the transfer goes to.
        operation.virementId = static_cast<std::uint16_t>(TargetOf(to));
        std::uint32_t position = 0;
        mCompte.AddOperation(operation, position, false);
        if (!mCompte.SyncVirementMirror(0, operation, true, false, false, false))
            Fail("Virement impossible de " + mName + " vers " + to.mName + ".");
        // The record is stored again so that what the synchronization put into it reaches the
        // account. Its transfer key then serves to find the mirror in the other account.
        mCompte.ChangeOperation(position, operation);
        Operation mirror;
        std::uint32_t mirrorPosition = 0;
        if (!to.mCompte.FindOperationByVirementKey(operation.virementKey, mirrorPosition, mirror))
            Fail("Le virement vers " + to.mName + " n'a pas de contrepartie.");
        // Mode ids belong to one account's list, so the mode is looked up in the receiving
        // account: a cash withdrawal is "Retrait" on one side and "Dépôt" on the other.
        mirror.mode = to.Id(to.mCompte.GetModesSet(), mirrorMode, "Mode de paiement");
        to.mCompte.ChangeOperation(mirrorPosition, mirror);
    }

    // The bank's statements: each committed operation dated before last month is reconciled on
    // the last day of its month, under that month's statement number.
    void Reconcile() {
        // Changes are gathered during the walk and written after it, so that the iteration does
        // not run over records being modified.
        std::vector<std::pair<std::uint32_t, Operation>> reconciled;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = mCompte.FirstOperation(operation, position); more;
             more = mCompte.NextOperation(operation, position)) {
            // Operations already reconciled fail the first test, so the method can be called again
            // after later additions and handles the new ones alone.
            if (operation.status != operation_status::kCommitted ||
                CompareCPDates(operation.date, mPeriod.StatementsEnd(), false) >= 0)
                continue;
            operation.status = operation_status::kReconciled;
            // With December 2025 as today, an operation of 14 October is dated 31 October here and
            // gets statement number "10"; one of 3 November is left as it is.
            operation.datePointe = GetLastDayOfMonth(operation.date);
            SetText(operation.releve, std::to_string(mPeriod.StatementNumber(operation.date)));
            reconciled.emplace_back(position, operation);
        }
        for (const auto& [at, changed] : reconciled)
            mCompte.ChangeOperation(at, changed);
    }

private:
    // A rate of 0 is the default and stands for an operation without VAT. The account computes the
    // VAT amount from its own rate, so the id must be one that GroupRates::In returned for this
    // account.
    void SetTVA(Operation& operation, std::uint16_t tva) {
        operation.tva = tva;
        operation.montantTva = mCompte.ComputeTVA(static_cast<std::int16_t>(tva), false, operation.montant);
    }

    Operation Make(CPDate date, std::string_view label, double amount, std::string_view categorie,
                   std::string_view tiers, std::string_view mode) {
        Operation operation;
        // Comes first, so that the fields set below replace the defaults and the fields not
        // mentioned keep them.
        operation.InitFromDefaults(mCompte, false);
        operation.date = date;
        // The month is stored beside the date and must follow it.
        operation.mois = GetCPDateMonth(date);
        SetText(operation.libelle, label);
        operation.montant = amount;
        operation.categorie = Id(mCompte.GetCategoriesSet(), categorie, "Cat\xC3\xA9gorie");
        operation.tiers = Id(mCompte.GetTiersSet(), tiers, "Tiers");
        operation.mode = Id(mCompte.GetModesSet(), mode, "Mode de paiement");
        // An operation is planned when its date compares later than today; one that compares equal
        // is committed.
        operation.status = CompareCPDates(date, mPeriod.Today(), false) > 0 ? operation_status::kPlanned
                                                                             : operation_status::kCommitted;
        return operation;
    }

    // The record of that name in the account's list; a missing one is a fault of the samples or
    // of the installed lists.
    std::uint16_t Id(CPResourceSet* set, std::string_view name, std::string_view what) {
        // An empty name means no record, written as 0: transfers have no third party and cash
        // withdrawals no category.
        if (name.empty())
            return 0;
        const CPPString text = Mac(name);
        // Ends the sample instead of booking an operation under a missing record. The message
        // names the list, the record and the account.
        if (set == nullptr || !set->ExistsNamed(text))
            Fail(std::string(what) + " " + Quoted(name) + " absent du compte " + mName +
                 " (les listes par d\xC3\xA9" "faut de l'application sont-elles install\xC3\xA9" "es ?).");
        return static_cast<std::uint16_t>(set->GetIDByName(text));
    }

    std::int16_t TargetOf(CompteWriter& to) {
        // An account is registered as a target once and its id reused, so twelve monthly transfers
        // share one entry. The comparison is on the document's address, which stays valid while
        // the container holds the account.
        for (const auto& [compte, id] : mTargets)
            if (compte == &to.mCompte)
                return id;
        CPFileSpec file;
        to.mCompte.GetFileSpec(file);
        std::int16_t id = 0;
        CompteTarget target;
        // The target is recorded from the other account's file, under that file's name.
        if (!mCompte.AddTarget(file, GetFileSpecName(file, true), id, target))
            Fail("Destination " + to.mName + " impossible dans le compte " + mName + ".");
        mTargets.emplace_back(&to.mCompte, id);
        return id;
    }

    QLRCompte& mCompte;
    std::string mName;
    const Period& mPeriod;
    std::vector<std::pair<QLRCompte*, std::int16_t>> mTargets;
};

// The container the samples are made with: the application's documents, no windows.
class SampleContainer final : public QLR6Container {};

// The open group of the container, made as <folder>/<name>/<name>.soc.
QLRUserPreferences& NewGroup(SampleContainer& container, const CPFileSpec& work, std::string_view name) {
    // Both specifications start empty. If the folder cannot be made, `file` stays empty and its
    // zero length byte stops the test below before anything is opened.
    CPFileSpec folder;
    CPFileSpec file;
    if (CreateFolderInFolder(work, Mac(name), folder))
        MakeFileSpecInFolder(folder, CPPString::Concat(Mac(name), Mac(".soc")), file);
    if (file.path[0] == 0 || !container.OpenGroup(file, true) || container.GetUserPreferences() == nullptr)
        Fail("Impossible de cr\xC3\xA9" "er le groupe " + std::string(name) + ".");
    // The container keeps the group; the reference is good until CloseGroup.
    return *container.GetUserPreferences()->GetGroupDocument();
}

// The texts are views, so they must outlive the call; the callers pass literals. An empty `banque`
// leaves the bank details out.
struct CompteSettings {
    std::string_view name;
    std::uint8_t type;
    std::string_view banque;
    // The reconciled balance the account starts from.
    double report;
};

QLRCompte& NewCompte(SampleContainer& container, QLRUserPreferences& group, const CompteSettings& settings) {
    CPFileSpec groupFile;
    group.GetFileSpec(groupFile);
    // Starts from the group's own file and changes the name alone, so the account lands in the
    // same folder as the .soc file.
    CPFileSpec file = groupFile;
    QLRContainerCompte* made = nullptr;
    if (!SetFileSpecName(file, CPPString::Concat(Mac(settings.name), Mac(".cpt"))) ||
        !container.NewCompte(file, made, 0) || made == nullptr)
        Fail("Impossible de cr\xC3\xA9" "er le compte " + std::string(settings.name) + ".");
    QLRCompte& compte = *made->GetCompteDocument();
    // The type is set before the lists are handled, which depend on it.
    compte.SetType(settings.type);
    // A new account has the cheque account's modes; the others take their type's list.
    if (settings.type != kChequeType) {
        CPResourceSet& modes = *compte.GetModesSet();
        CPResourceSet& books = *compte.GetChequiersSet();
        // The first entry is removed until none is left, as removal moves the others up. The
        // cheque books are emptied with the modes because the descriptor for the import works on
        // both sets.
        for (CPResourceSet* set : {&modes, &books})
            while (set->CountResources() > 0)
                set->Remove(set->GetIDAt(1, false));
        QLRModeDataStructure descriptor(&modes, &books);
        const std::int16_t list = settings.type == kEpargneType ? kModesEpargne : kModesCaisse;
        // The list is chosen by its name, read from the application's string list, and imported
        // into the emptied set.
        compte.ImportDefaultList(kModesKind, CPPString::FromStringList(kDefaultListNames, list), modes, descriptor);
        modes.SortIndex();
    }
    // The other amounts of the set keep their initial values; the opening balance goes in as
    // reconciled.
    MontantSet report;
    report.pointe = settings.report;
    compte.SetReport(report);
    if (!settings.banque.empty()) {
        QLRCompteBanqueInfos infos;
        SetText(infos.banque, settings.banque);
        SetText(infos.ville, "Tours");
        compte.SetBanqueInfos(infos);
    }
    // The account joins the group once its type, modes and balance are set. A result of 0 is taken
    // as failure.
    if (group.AddCompte(file, 0) == 0)
        Fail("Le compte " + std::string(settings.name) + " n'a pas pu rejoindre son groupe.");
    return compte;
}

// Fills the group's lists, opens three accounts, then books the same pattern of operations month
// by month, with events that depend on the calendar month.
void WriteFamille(SampleContainer& container, const CPFileSpec& work, const Period& period) {
    QLRUserPreferences& group = NewGroup(container, work, kFamille);
    SetGroupAddress(group, "", "Martin", "Claire et Thomas", "12 rue des Tilleuls", "37000", "Tours");
    // Filled before an account is made: CompteWriter::Id later looks these names up through the
    // account and ends the sample on a missing one. The spelling must match the calls below to the
    // letter.
    AddCategories(group, {{"Salaires", Categorie::kIncome},
                          {"Prestations sociales", Categorie::kIncome},
                          {"Int\xC3\xA9r\xC3\xAAts", Categorie::kIncome},
                          {"Loyer", Categorie::kExpense},
                          {"Alimentation", Categorie::kExpense},
                          {"\xC3\x89nergie", Categorie::kExpense},
                          {"T\xC3\xA9l\xC3\xA9" "coms", Categorie::kExpense},
                          {"Assurances", Categorie::kExpense},
                          {"Transports", Categorie::kExpense},
                          {"Sant\xC3\xA9", Categorie::kExpense},
                          {"Enfants", Categorie::kExpense},
                          {"Loisirs et vacances", Categorie::kExpense},
                          {"Cadeaux", Categorie::kExpense},
                          {"Soins et beaut\xC3\xA9", Categorie::kExpense},
                          {"V\xC3\xAAtements", Categorie::kExpense},
                          {"\xC3\x89pargne", Categorie::kSavings}});
    AddTiers(group, {{"Clinique Saint-Roch", kAutre},
                     {"Banque du Val de Loire", kFournisseur},
                     {"Transports Lebrun", kAutre},
                     {"Caisse d'allocations familiales", kAutre},
                     {"Assurance maladie", kAutre},
                     {"SCI Les Tilleuls", kFournisseur},
                     {"\xC3\x89nergie Ouest", kFournisseur},
                     {"T\xC3\xA9l\xC3\xA9" "com Horizon", kFournisseur},
                     {"Mutuelle des Familles", kFournisseur},
                     {"Supermarch\xC3\xA9 du Centre", kFournisseur},
                     {"March\xC3\xA9 bio des Halles", kFournisseur},
                     {"Station du Lac", kFournisseur},
                     {"Pharmacie des Arcades", kFournisseur},
                     {"Restaurant scolaire", kFournisseur},
                     {"Boulangerie Dupain", kFournisseur},
                     {"G\xC3\xAEtes de l'Estuaire", kFournisseur},
                     {"Judo club de Tours", kFournisseur},
                     {"Librairie des Halles", kFournisseur}});

    // The current account is the centre: it receives the income, feeds the savings and cash
    // accounts by transfer, and is the one with cheques. The figure is its opening balance.
    CompteWriter courant(NewCompte(container, group, {"Compte courant", kChequeType, "Banque du Val de Loire", 3940.25}),
                         "Compte courant", period);
    CompteWriter livret(NewCompte(container, group, {"Livret A", kEpargneType, "Banque du Val de Loire", 6500.00}),
                        "Livret A", period);
    // A cash account has no bank, hence the empty name.
    CompteWriter especes(NewCompte(container, group, {"Esp\xC3\xA8" "ces", kCaisseType, "", 120.00}),
                         "Esp\xC3\xA8" "ces", period);

    // Shared by the three accounts, so a new draw for one of them shifts the later amounts of the
    // others as well.
    Dice dice(1789);
    const std::string_view card = "Carte bancaire";
    const std::string_view debit = "Pr\xC3\xA9l\xC3\xA8vement";
    const std::string_view virement = "Virement";
    // Goes from the oldest month to the current one. In the last month, the operations dated after
    // today come out as planned.
    for (int n = 0; n < 12; ++n) {
        const auto day = [&](std::uint16_t d) { return period.Day(n, d); };
        const std::uint16_t month = period.Month(n);
        // November to March, the months of the higher energy bill.
        const bool winter = month <= 3 || month >= 11;
        // The savings account is not written to directly here; its side of the transfer is the
        // mirror made by Transfer.
        courant.Transfer(day(2), "Virement mensuel vers le Livret A", -600.00, livret, "\xC3\x89pargne", virement,
                         virement);
        courant.Add(day(5), "Loyer", -1150.00, "Loyer", "SCI Les Tilleuls", debit);
        courant.Add(day(7), "Cr\xC3\xA9" "dit auto", -245.60, "Transports", "Banque du Val de Loire", debit);
        courant.Add(day(10), "Mutuelle sant\xC3\xA9", -92.10, "Sant\xC3\xA9", "Mutuelle des Familles", debit);
        courant.Add(day(16), "Abonnement vid\xC3\xA9o", -13.49, "Loisirs et vacances", "T\xC3\xA9l\xC3\xA9" "com Horizon",
                    card);
        courant.Add(day(13), "Restaurant et sorties", -dice.Euros(38, 124), "Loisirs et vacances", "", card);
        courant.Add(day(21), "V\xC3\xAAtements", -dice.Euros(30, 160), "V\xC3\xAAtements", "", card);
        courant.Add(day(6), "Allocations familiales", 148.52, "Prestations sociales",
                    "Caisse d'allocations familiales", virement);
        // Either branch makes one draw, so the season changes this amount without shifting the
        // later ones.
        courant.Add(day(8), "\xC3\x89lectricit\xC3\xA9 et gaz", winter ? -dice.Euros(128, 164) : -dice.Euros(58, 86),
                    "\xC3\x89nergie", "\xC3\x89nergie Ouest", debit);
        courant.Add(day(12), "Box internet et forfaits mobiles", -54.98, "T\xC3\xA9l\xC3\xA9" "coms",
                    "T\xC3\xA9l\xC3\xA9" "com Horizon", debit);
        courant.Add(day(15), "Assurances habitation et auto", -86.40, "Assurances", "Mutuelle des Familles", debit);
        // Four shopping trips a month, with the third at the market. The category is the same for
        // both shops.
        for (std::uint16_t d : {3, 10, 17, 24})
            courant.Add(day(d), "Courses", -dice.Euros(58, 142), "Alimentation",
                        d == 17 ? "March\xC3\xA9 bio des Halles" : "Supermarch\xC3\xA9 du Centre", card);
        for (std::uint16_t d : {9, 23})
            courant.Add(day(d), "Carburant", -dice.Euros(46, 74), "Transports", "Station du Lac", card);
        courant.Add(day(14), "Pharmacie", -dice.Euros(9, 38), "Sant\xC3\xA9", "Pharmacie des Arcades", card);
        courant.Add(day(19), "Remboursement de soins", dice.Euros(12, 45), "Sant\xC3\xA9", "Assurance maladie",
                    virement);
        // No canteen or childcare in July and August. These months make two draws fewer than the
        // others, which is part of the fixed sequence.
        if (month != 7 && month != 8) {
            courant.Add(day(11), "Cantine", -dice.Euros(62, 88), "Enfants", "Restaurant scolaire", debit);
            courant.Add(day(6), "Garde p\xC3\xA9riscolaire", -dice.Euros(170, 215), "Enfants", "Restaurant scolaire",
                        debit);
        }
        // The withdrawal moves money between two accounts and is no expense, so it has no
        // category; the purchases made from the cash account carry theirs.
        courant.Transfer(day(20), "Retrait d'esp\xC3\xA8" "ces", -100.00, especes, "", "Retrait", "D\xC3\xA9p\xC3\xB4t");
        courant.Add(day(28), "Salaire Claire", 1986.52, "Salaires", "Clinique Saint-Roch", virement);
        courant.Add(day(28), "Salaire Thomas", 1745.30, "Salaires", "Transports Lebrun", virement);
        // From here on, yearly events are tied to the calendar month and not to the place in the
        // period, so they fall in the right season whatever today is.
        if (month == 7)
            courant.AddCheque(day(4), "Location de vacances", -720.00, "Loisirs et vacances",
                              "G\xC3\xAEtes de l'Estuaire");
        if (month == 9)
            courant.AddCheque(day(13), "Inscription au judo", -185.00, "Enfants", "Judo club de Tours");
        if (month == 4)
            courant.Add(day(17), "R\xC3\xA9vision de la voiture", -386.90, "Transports", "Station du Lac", card);
        if (month == 12)
            courant.Add(day(18), "Cadeaux de No\xC3\xABl", -dice.Euros(220, 280), "Cadeaux", "Librairie des Halles",
                        card);
        // The one transfer that starts from the savings account. It makes the current account a
        // target there, separate from the target kept for the opposite direction.
        if (month == 6)
            livret.Transfer(day(25), "Virement pour les vacances", -600.00, courant, "\xC3\x89pargne", virement,
                            virement);
        // Dated the last day of the year; when today is earlier in December, the interest is
        // planned.
        if (month == 12)
            livret.Add(day(31), "Int\xC3\xA9r\xC3\xAAts de l'ann\xC3\xA9" "e", 196.40, "Int\xC3\xA9r\xC3\xAAts", "",
                       "Int\xC3\xA9r\xC3\xAAts");
        for (std::uint16_t d : {1, 8, 15, 22})
            especes.Add(day(d), "Boulangerie", -dice.Euros(6, 14), "Alimentation", "Boulangerie Dupain",
                        "Esp\xC3\xA8" "ces");
        for (std::uint16_t d : {12, 26})
            especes.Add(day(d), "March\xC3\xA9", -dice.Euros(14, 32), "Alimentation", "", "Esp\xC3\xA8" "ces");
        especes.Add(day(27), "Journaux et magazines", -dice.Euros(3, 9), "Loisirs et vacances", "",
                    "Esp\xC3\xA8" "ces");
        // True for n = 1, 4, 7 and 10, a visit every three months: February, May, August and
        // November when the period starts in January.
        if (n % 3 == 1)
            especes.Add(day(22), "Coiffeur", -25.00, "Soins et beaut\xC3\xA9", "", "Esp\xC3\xA8" "ces");
    }
    // Done once all months are booked, so that transfers received from the other accounts are
    // present too. The cash account has no statements and is left out.
    courant.Reconcile();
    livret.Reconcile();
}

// The group's VAT rates, each found by its kind (a sale kind for sales, a purchase kind for
// purchases) and its percentage.
class GroupRates {
public:
    explicit GroupRates(QLRUserPreferences& group) : mGroup(group) {}

    std::int16_t Of(std::uint8_t kind, double taux) const {
        // Walks the list by index, from 1, and returns the id of the first match. The percentages
        // are compared exactly, which suits stored values such as 20 and 10.
        CPResourceSet& rates = *mGroup.GetTauxTVASet();
        for (std::int32_t n = 1; n <= rates.CountResources(); ++n) {
            const std::int16_t id = rates.GetIDAt(n, true);
            TauxTVA rate;
            // A record that cannot be read is passed over, like one of another kind or percentage.
            if (rates.SafeGet(id, &rate, sizeof rate) && rate.GetKindCode() == kind && rate.taux == taux)
                return id;
        }
        // "%g" drops needless zeros and the comma is the French decimal sign: 5.5 is shown as
        // "5,5" and 20 as "20".
        char percent[16];
        std::snprintf(percent, sizeof percent, "%g", taux);
        std::string shown = percent;
        std::replace(shown.begin(), shown.end(), '.', ',');
        Fail("Pas de taux de TVA de " + shown + " % du type " + std::to_string(kind) + " dans " +
             Quoted(kTauxTVAFrance) +
             " (les listes par d\xC3\xA9" "faut de l'application sont-elles install\xC3\xA9" "es ?).");
    }
    // The same rate as the account knows it.
    std::uint16_t In(QLRCompte& compte, std::uint8_t kind, double taux) const {
        // The account has its own list of rates, so the group's rate is imported and the id it has
        // there is returned. Operations take this id; articles and invoice lines take the one from
        // Of.
        return static_cast<std::uint16_t>(compte.ImportTauxTVAFromGroup(mGroup, Of(kind, taux), nullptr, true, false));
    }

private:
    QLRUserPreferences& mGroup;
};

// The group's VAT regime: VAT charged on sales and deducted on purchases.
constexpr std::uint32_t kTvaApplicable = 1;

// The record of that name in one of the group's lists.
std::int16_t GroupId(CPResourceSet& set, std::string_view name) {
    // The counterpart of CompteWriter::Id for the group's own lists. An empty name is not accepted
    // here as "none".
    const CPPString text = Mac(name);
    if (!set.ExistsNamed(text))
        Fail(Quoted(name) + " absent du groupe.");
    return set.GetIDByName(text);
}

// The joinery's figures, by month of the year (January first), that its VAT returns read: the
// works billed excluding VAT on the 7th, 16th and 25th (the 16th's at the rate for works in a
// home), and its purchases excluding VAT at the normal rate. Whole multiples of 5 euros, so that
// every VAT amount is whole euros and each month's return reads its own operations.
constexpr double kTravaux[12][3] = {{2750, 1800, 3600}, {3150, 1450, 2500}, {3600, 1350, 4800}, {3950, 1200, 2850},
                                    {2600, 2250, 3450}, {4650, 1650, 2200}, {3300, 1900, 4100}, {1950, 1050, 2400},
                                    {3650, 2100, 4250}, {2900, 1600, 3750}, {3450, 1950, 2700}, {2400, 1350, 3200}};
// Indexed by month minus one. March is kBois[2], 1840 without VAT: the payment is 2208, of which
// 368 is VAT. Keep new figures multiples of 5, or the VAT is no longer in whole euros.
constexpr double kBois[12] = {1185, 1545, 1840, 985, 1360, 1705, 1260, 815, 1920, 1470, 1165, 935};
constexpr double kElectricite[12] = {205, 195, 175, 145, 130, 120, 120, 115, 125, 155, 185, 210};
constexpr double kFournitures[12] = {155, 80, 205, 110, 230, 130, 170, 75, 220, 100, 190, 120};
constexpr double kCarburant[12] = {95, 80, 105, 85, 110, 100, 80, 70, 100, 90, 105, 85};
// The same each month, 42 with VAT, and booked under the rate for services instead of the one for
// purchases.
constexpr double kTelecoms = 35;
// The panel saw bought in March, a fixed asset.
constexpr double kScie = 3250;

// The amount with VAT at 20 % of an amount excluding it.
double WithTVA20(double ht) {
    // Multiplies before it divides: 1840 gives 11040, then exactly 2208. The factor 1.2 has no
    // exact binary form and could leave a remainder.
    return ht * 6.0 / 5.0;
}

// Quotes in progress and accepted.
constexpr std::uint8_t kQuoteInProgress = 1;
// Given to the one quote that is later turned into an invoice.
constexpr std::uint8_t kQuoteAccepted = 2;

// Read with the same index as the client list in WriteMenuiserie, so each client has its own kind
// of work. Both lists must keep six entries, the divisor used there.
const std::string_view kJoineryWorks[] = {"Escalier en ch\xC3\xAA" "ne",  "Placards sur mesure",
                                          "Fen\xC3\xAAtres en bois",       "Porte d'entr\xC3\xA9" "e",
                                          "Biblioth\xC3\xA8que en noyer", "Parquet et plinthes"};

// The joinery's quotes and invoices, made and numbered as the document editor makes them, their
// receipts booked in the bank account by the invoices' own code.
class DocumentWriter {
public:
    // Requires that the account has joined the group and that the sales category and the VAT rates
    // exist, because all are looked up here and a missing one ends the sample.
    DocumentWriter(QLRUserPreferences& group, QLRCompte& compte, const GroupRates& rates)
        : mGroup(group) {
        // The module through which receipts are booked. It is held from here until Close.
        mModule.emplace(group, false);
        InstallInvoicingServices();
        std::int32_t position = 0;
        if (!group.GetCompteIndexOf(&compte, position))
            Fail("Le compte professionnel n'est pas dans son groupe.");
        // The group finds the account by position, while the booking request wants its id in the
        // accounts set.
        mCompte = static_cast<std::uint16_t>(group.GetComptesSet()->GetIDAt(position, true));
        CPResourceSet& articles = *group.GetArticlesSet();
        const std::int16_t ventes = GroupId(*group.GetCategoriesSet(), "Ventes de travaux");
        // A table of the two articles, each with the address of the member that receives its id.
        // The VAT rate is what sets them apart: 20 for made-to-measure work, 10 for renovation.
        const struct {
            std::string_view name;
            std::string_view reference;
            std::uint8_t kind;
            double taux;
            std::int16_t* id;
        } made[] = {{"Fabrication et pose sur mesure", "FAB", tva_kind::kSalesNormal, 20, &mSurMesure},
                    {"R\xC3\xA9novation dans l'habitat", "RENO", tva_kind::kSalesReduced, 10, &mRenovation}};
        for (const auto& entry : made) {
            Article article;
            SetText(article.reference, entry.reference);
            // The group's id for the rate, since articles and invoices belong to the group and not
            // to an account.
            article.tva = static_cast<std::uint16_t>(rates.Of(entry.kind, entry.taux));
            article.categorie = static_cast<std::uint16_t>(ventes);
            article.catalogue = 1;
            *entry.id = articles.GetUniqueID();
            articles.Add(*entry.id, Mac(entry.name).GetPtr(), &article, sizeof article);
        }
    }

    // A quote of works excluding VAT for the client, on that day; its position.
    std::uint32_t Quote(CPDate date, std::string_view client, std::string_view work, double ht, bool renovation,
                        std::uint8_t state) {
        // A quote takes a number of the quote series and books nothing in the account. The
        // position returned is what a later Invoice needs to find it.
        Facture facture = Facture::FromGroup(mGroup);
        FactureHeader& header = facture.header;
        header.etat = FactureHeader::kDevis;
        header.etatDevis = state;
        header.date_devis = date;
        header.mois = GetCPDateMonth(date);
        Number(FactureHeader::kDevis, date, header.no_devis);
        // Fill sets the client, the single line and the totals, which have to be in place before
        // the document is added.
        Fill(facture, client, work, ht, renovation);
        std::uint32_t position = 0;
        mGroup.AddFacture(facture, position, false);
        return position;
    }

    // An invoice of works excluding VAT, on that day, its receipt paid in full (`paid` with no
    // amount), in part, or planned at its due date.
    void Invoice(CPDate date, std::string_view client, std::string_view work, double ht, bool renovation,
                 std::optional<double> paid) {
        // An invoice with no quote before it. The order is fixed: content, summary, billing,
        // storage, then the receipt.
        Facture facture = Facture::FromGroup(mGroup);
        facture.header.etatDevis = 1;
        Fill(facture, client, work, ht, renovation);
        FactureSummary summary;
        // Taken before Bill, so that the summary describes the document as it stood before it
        // became an invoice.
        FillFactureSummary(facture, summary);
        Bill(facture, date);
        std::uint32_t position = 0;
        // The document has to be stored before Book, which writes it again at this position.
        mGroup.AddFacture(facture, position, false);
        Book(position, facture, summary, paid, true);
    }

    // The list the receipts were booked through goes, and the listing it saves with it: it is no
    // list a person saw, and the first opening lists every document.
    void Close() {
        // Must come before the removal, as the end of the module is what saves the listing. After
        // this no invoice may be made: Book uses the module without testing that it is there.
        mModule.reset();
        CPResourceSet& prefs = *mGroup.GetPreferencesSet();
        if (prefs.Exists(QLRUserFactures::kSavedListID))
            prefs.Remove(QLRUserFactures::kSavedListID);
    }

    // The quote at that position, accepted, becomes its invoice on that day.
    void Invoice(std::uint32_t quote, CPDate date, std::optional<double> paid) {
        // The stored quote is read, billed and written back at the same position, so the document
        // keeps its quote number beside its new invoice number. Its lines and totals are left as
        // quoted.
        Facture facture;
        mGroup.ReadFacture(quote, facture);
        FactureSummary summary;
        FillFactureSummary(facture, summary);
        Bill(facture, date);
        mGroup.ChangeFacture(quote, facture);
        // Passed as not new, in contrast with an invoice that was just added.
        Book(quote, facture, summary, paid, false);
    }

private:
    // Quotes and invoices draw from separate series, chosen by `kind`. The field is a length byte
    // and 12 characters.
    void Number(std::uint8_t kind, CPDate date, unsigned char (&number)[13]) {
        Str255 drawn;
        MakeFactureKindNumber(mGroup, kind, date, drawn, true);
        CopyPString(number, drawn, 12);
    }

    // One line of an article: the works, their VAT rate the article's.
    void Fill(Facture& facture, std::string_view client, std::string_view work, double ht, bool renovation) {
        FactureHeader& header = facture.header;
        // The header refers to the client by id, while the billing address below repeats the name
        // as text; both come from the same argument.
        header.client = static_cast<std::uint16_t>(GroupId(*mGroup.GetTiersSet(), client));
        header.prevu = 1;
        SetText(header.libelle, work);
        SetText(facture.facturation.societe, client);
        SetText(facture.facturation.ville, "Tours");
        LigneFacture ligne;
        // The flag picks the article, and through it the VAT rate; no rate is passed separately,
        // so line and article cannot disagree.
        const std::int16_t article = renovation ? mRenovation : mSurMesure;
        Article record;
        mGroup.GetArticlesSet()->Get(article, &record, sizeof record);
        ligne.article = static_cast<std::uint16_t>(article);
        CopyPString(ligne.reference, record.reference, 12);
        SetText(ligne.libelle, work);
        ligne.quantity = 1.0;
        ligne.pu = ht;
        ligne.tauxTVA = record.tva;
        // The line must be in the document before the totals are computed from its lines.
        facture.AddLigne(ligne);
        CPArray_T<FactureTVATotal> totaux(5);
        double ecoParticipation = 0.0;
        double achats = 0.0;
        ComputeFactureTotals(facture, mGroup, mGroup.GetArticlesSet(), mGroup.GetTauxTVASet(), totaux,
                             kFactureTotalsWithPrecompte, header.total_ht, header.total_tva, header.total_ttc,
                             ecoParticipation, achats, mGroup.GetDecimales());
        // Nothing has been paid yet, so the balance is the whole total: works of 1900 at 10 % come
        // to 2090.
        header.solde = header.total_ttc;
    }

    // The document becomes an invoice of that day, numbered, due in a month, paid by transfer.
    void Bill(Facture& facture, CPDate date) {
        // Changes the state, date and month, draws the invoice number and derives the due date
        // from the terms. The amounts are not touched.
        FactureHeader& header = facture.header;
        header.etat = FactureHeader::kFacture;
        header.date = date;
        header.mois = GetCPDateMonth(date);
        Number(FactureHeader::kFacture, date, header.numero);
        header.modalite = kTermsOneMonth;
        header.echeance = ComputeFactureDueDate(kTermsOneMonth, date, 0);
        header.mode = static_cast<std::uint16_t>(GroupId(*mGroup.GetModesSet(), "Virement"));
    }

    // Its receipt in the bank account, as the editor's payment choices ask for it.
    void Book(std::uint32_t position, Facture& facture, FactureSummary& summary, std::optional<double> paid,
              bool isNew) {
        // `paid` has three cases. Without a value, no payment is added and the receipt stays
        // planned; 0.0 asks for the whole balance; another amount is a part payment, so 600 on a
        // total of 2090 leaves 1490 due.
        FactureOperationRequest request;
        request.createOperation = 1;
        request.account = mCompte;
        request.planned = 1;
        request.addPayment = paid ? 1 : 0;
        request.paymentIsBalance = paid && *paid == 0.0 ? 1 : 0;
        request.paymentAmount = paid.value_or(0.0);
        SetFactureOperationRequest(summary, request);
        // Books the receipt and puts the operation's reference into the document, which is why the
        // document is stored again afterwards.
        SyncFactureOperation(*mModule, summary, facture, isNew);
        mGroup.ChangeFacture(position, facture);
        // A reference of 0 means that no operation was made, and an invoice without one would
        // leave the samples inconsistent.
        if (facture.header.operation == 0)
            Fail("La facture " + platform::PStringToUtf8(facture.header.numero) + " n'a pas d'op\xC3\xA9ration.");
    }

    static constexpr std::uint8_t kTermsOneMonth = 3;

    QLRUserPreferences& mGroup;
    // Optional so that Close can end it while the writer and the group live on.
    std::optional<QLRUserFactures> mModule;
    std::uint16_t mCompte = 0;
    std::int16_t mSurMesure = 0;
    std::int16_t mRenovation = 0;
};

// The statement's calculation, as the group's VAT display makes it, without its display.
class SampleTVA final : public QLRUserTVA {
public:
    using QLRUserTVA::QLRUserTVA;
    // There is no window, so there is no currency menu to hand out.
    CPControl* GetDeviseMenuControl() override { return nullptr; }
};

// The group's monthly VAT returns up to the last month whose statements came, each the return the
// statement proposes for it (as "Nouvelle déclaration" does, confirmed as proposed), each paid on
// the 20th of the month after.
void DeclareTVA(QLRUserPreferences& group, CompteWriter& banque, const Period& period) {
    // Covers the ten months before StatementsEnd. With December 2025 as today these are January to
    // October, and October's VAT is paid on 20 November.
    for (int n = 0; n < 10; ++n) {
        // Rebuilt for each month, so that a proposal takes account of the returns and payments
        // added in the turns before.
        SampleTVA statement(group);
        statement.BeginRebuild();
        statement.Rebuild();
        const std::uint16_t month = period.Month(n);
        // The period usually spans two calendar years, so an item is matched on its year as well
        // as its month.
        const std::uint16_t year = GetCPDateYear(period.Day(n, 1));
        std::optional<QLRCalculTVAItem> item;
        for (std::int16_t i = 1; i <= statement.CountItems(); ++i)
            if (statement.Item(i).annee == year && statement.Item(i).periode == month)
                item = statement.Item(i);
        // A month for which the statement has no item gets no return and no payment.
        if (!item)
            continue;
        DeclarationTVA declaration = statement.ProposeDeclaration(*item);
        declaration.Compute(true);
        Str255 title;
        // The item's title becomes the name of the return and also ends the label of the payment.
        item->GetTitle(title);
        CPResourceSet& returns = *group.GetDeclarationsTVASet();
        returns.Add(returns.GetUniqueID(), title, &declaration, sizeof declaration);
        // A payment is booked when VAT is owed; a month with a credit or nothing due has its
        // return alone. The payment is given no VAT rate of its own.
        if (declaration.tvaAReverser > 0.0)
            banque.Add(period.Day(n + 1, 20), "TVA de " + platform::PStringToUtf8(title), -declaration.tvaAReverser,
                       "TVA", "Service des imp\xC3\xB4ts des entreprises", "Pr\xC3\xA9l\xC3\xA8vement");
    }
}

void WriteMenuiserie(SampleContainer& container, const CPFileSpec& work, const Period& period) {
    // The steps depend on each other: settings and lists first, then the account, the invoicing
    // setup, the months, and the VAT returns last, since these are worked out from everything
    // booked before.
    QLRUserPreferences& group = NewGroup(container, work, kMenuiserie);
    SetGroupAddress(group, "Menuiserie Durand", "Durand", "Julien", "4 rue de l'Artisanat", "37300", "Jou\xC3\xA9-l\xC3\xA8s-Tours");
    // A trade that charges VAT on its sales and deducts it on its purchases.
    QLRUserAuteurActivitePrefs activite;
    // Read, changed in one field and written back, so the other activity settings are kept.
    group.GetAuteurActivitePrefs(activite);
    activite.regimeTva = kTvaApplicable;
    group.SetAuteurActivitePrefs(activite, false);
    AddCategories(group, {{"Ventes de travaux", Categorie::kIncome},
                          {"Achats de bois", Categorie::kExpense},
                          {"Fournitures", Categorie::kExpense},
                          {"Outillage", Categorie::kExpense},
                          {"Loyer et charges", Categorie::kExpense},
                          {"\xC3\x89nergie", Categorie::kExpense},
                          {"T\xC3\xA9l\xC3\xA9" "coms", Categorie::kExpense},
                          {"Assurances", Categorie::kExpense},
                          {"Carburant", Categorie::kExpense},
                          {"Salaires", Categorie::kExpense},
                          {"Cotisations sociales", Categorie::kExpense},
                          {"R\xC3\xA9mun\xC3\xA9ration du g\xC3\xA9rant", Categorie::kExpense},
                          {"TVA", Categorie::kExpense},
                          {"Frais bancaires", Categorie::kExpense}});
    // The rates must be in the group before DocumentWriter and GroupRates look them up. An import
    // that succeeds but leaves the list empty is a failure too.
    CPResourceSet& rateSet = *group.GetTauxTVASet();
    QLRTauxTVADataStructure ratesDescriptor(&rateSet);
    if (!group.ImportDefaultList(kTauxTVAKind, Mac(kTauxTVAFrance), rateSet, ratesDescriptor) || rateSet.CountResources() == 0)
        Fail("Taux de TVA " + Quoted(kTauxTVAFrance) + " absents (les listes par d\xC3\xA9" "faut de l'application sont-elles install\xC3\xA9" "es ?).");
    const GroupRates rates(group);
    // The six clients come first and must match the names in the client list below, as the
    // invoices look them up here.
    AddTiers(group, {{"M. et Mme Lef\xC3\xA8vre", kClient},
                     {"Cabinet Morel Architectes", kClient},
                     {"Mairie de Saint-Aubin", kClient},
                     {"SCI du Parc", kClient},
                     {"Boulangerie Renaud", kClient},
                     {"Mme Garnier", kClient},
                     {"Scierie du Morvan", kFournisseur},
                     {"Quincaillerie Martin", kFournisseur},
                     {"Outillage Pro Services", kFournisseur},
                     {"SCI Les Ateliers", kFournisseur},
                     {"\xC3\x89nergie Ouest", kFournisseur},
                     {"T\xC3\xA9l\xC3\xA9" "com Horizon", kFournisseur},
                     {"Mutuelle des Artisans", kFournisseur},
                     {"Station du Lac", kFournisseur},
                     {"Banque du Val de Loire", kFournisseur},
                     {"URSSAF", kAutre},
                     {"Service des imp\xC3\xB4ts des entreprises", kAutre},
                     {"Lucas Bernard", kSalarie},
                     {"Julien Durand", kAutre}});

    CompteWriter banque(
        NewCompte(container, group, {"Compte professionnel", kChequeType, "Banque du Val de Loire", 14250.00}),
        "Compte professionnel", period);
    QLRCompte& compte = banque.Compte();
    // Brings the account's lists into the group's own before invoices are made: Bill looks for the
    // mode "Virement" in the group, not in the account.
    group.MergeAllCompteLists();
    DocumentWriter documents(group, compte, rates);
    // Imported once before the loop, because the ids are the account's own and are the same for
    // every month.
    const std::uint16_t achats = rates.In(compte, tva_kind::kPurchases, 20);
    const std::uint16_t prestations = rates.In(compte, tva_kind::kServices, 20);

    // Used for the social contributions alone; the other amounts are constants or come from the
    // monthly tables, so that the VAT stays predictable.
    Dice dice(1901);
    const std::string_view clients[] = {"M. et Mme Lef\xC3\xA8vre", "Cabinet Morel Architectes",
                                        "Mairie de Saint-Aubin",       "SCI du Parc",
                                        "Boulangerie Renaud",          "Mme Garnier"};
    const std::string_view debit = "Pr\xC3\xA9l\xC3\xA8vement";
    // Counts the invoices made from the tables, to take the clients in turn.
    int invoices = 0;
    std::uint32_t accepted = 0;
    for (int n = 0; n < 12; ++n) {
        const auto day = [&](std::uint16_t d) { return period.Day(n, d); };
        const std::uint16_t month = period.Month(n);
        // The tables start with January whatever the first month of the period is.
        const int m = month - 1;
        // The tables exclude VAT and the account records what was paid, so the amount is raised by
        // 20 % and made negative. The rate passed last lets Add find the VAT inside it.
        banque.Add(day(3), "Panneaux et bois massif", -WithTVA20(kBois[m]), "Achats de bois", "Scierie du Morvan",
                   "Virement", achats);
        // No rate is passed, so no VAT is deducted on the rent; the same goes for insurance,
        // contributions, wages and bank charges.
        banque.Add(day(5), "Loyer de l'atelier", -1150.00, "Loyer et charges", "SCI Les Ateliers", debit);
        banque.Add(day(8), "\xC3\x89lectricit\xC3\xA9 de l'atelier", -WithTVA20(kElectricite[m]), "\xC3\x89nergie",
                   "\xC3\x89nergie Ouest", debit, achats);
        banque.Add(day(10), "T\xC3\xA9l\xC3\xA9phone et internet", -WithTVA20(kTelecoms), "T\xC3\xA9l\xC3\xA9" "coms",
                   "T\xC3\xA9l\xC3\xA9" "com Horizon", debit, prestations);
        banque.Add(day(12), "Assurance multirisque", -86.00, "Assurances", "Mutuelle des Artisans", debit);
        banque.Add(day(15), "Cotisations sociales", -dice.Euros(560, 680), "Cotisations sociales", "URSSAF", debit);
        banque.Add(day(18), "Quincaillerie et consommables", -WithTVA20(kFournitures[m]), "Fournitures",
                   "Quincaillerie Martin", "Carte bancaire", achats);
        banque.Add(day(22), "Carburant de l'utilitaire", -WithTVA20(kCarburant[m]), "Carburant", "Station du Lac",
                   "Carte bancaire", achats);
        banque.Add(day(27), "Salaire de l'apprenti", -1046.50, "Salaires", "Lucas Bernard", "Virement");
        banque.Add(day(30), "R\xC3\xA9mun\xC3\xA9ration du g\xC3\xA9rant", -2200.00,
                   "R\xC3\xA9mun\xC3\xA9ration du g\xC3\xA9rant", "Julien Durand", "Virement");
        // Day 31 falls back to the last day in shorter months, as day 30 does in February.
        banque.Add(day(31), "Frais de tenue de compte", -18.50, "Frais bancaires", "Banque du Val de Loire", debit);
        // Paid 3900, of which 650 is VAT, under the rate for fixed assets. That rate is imported
        // here because this is its one use.
        if (month == 3)
            banque.AddCheque(day(14), "Scie \xC3\xA0 format", -WithTVA20(kScie), "Outillage", "Outillage Pro Services",
                             rates.In(compte, tva_kind::kFixedAssets, 20));
        // Quotes: one accepted the month before last (for more than that month's works at the
        // same rate), billed last month; one of this month waits.
        if (n == 9)
            accepted = documents.Quote(day(20), "Mme Garnier", "Fen\xC3\xAAtres en bois", kTravaux[m][1] + 300, true,
                                       kQuoteAccepted);
        // Skipped when today is before the third, since a quote cannot be dated in the future.
        if (n == 11 && CompareCPDates(day(3), period.Today(), false) <= 0)
            documents.Quote(day(3), "SCI du Parc", "Escalier en ch\xC3\xAA" "ne", 5400, false, kQuoteInProgress);
        // Invoices until today: last month's partly paid and due, this month's due, the rest paid.
        const std::uint16_t days[] = {7, 16, 25};
        for (int slot = 0; slot < 3; ++slot) {
            const CPDate date = day(days[slot]);
            // Invoices are not made ahead of time, unlike operations, which are planned. When
            // today is 10 December, that month has the invoice of the 7th alone.
            if (CompareCPDates(date, period.Today(), false) > 0)
                continue;
            // Zero stands for payment in full, as Book reads it. The reset leaves no value, which
            // makes the receipt planned: for 10 December 2025 that applies to the invoices of 25
            // November and 7 December.
            std::optional<double> paid = 0.0;
            if (n == 11 || (n == 10 && slot == 2))
                paid.reset();
            // Takes the place of last month's middle invoice from the table: the accepted quote is
            // billed, with 600 received. The counter is not advanced, so the turn of clients is
            // not disturbed.
            if (n == 10 && slot == 1) {
                documents.Invoice(accepted, date, 600.00);
                continue;
            }
            // Incremented before use, so the first invoice goes to the second client of the list
            // and the sixth to the first.
            const int client = ++invoices % 6;
            documents.Invoice(date, clients[client], kJoineryWorks[client], kTravaux[m][slot], slot == 1, paid);
        }
    }
    documents.Close();
    // Called twice because the VAT payments are added in between. The first call settles the
    // ordinary operations before the returns are worked out; the second finds the new payments,
    // except those dated from last month on.
    banque.Reconcile();
    DeclareTVA(group, banque, period);
    banque.Reconcile();
}

// Neither sample declares artist-author income: their activity settings are made for no year, which
// every reading takes as the current one, so that no opening, whatever its year, finds the activity
// figures behind the scales and asks for them. Done last, once nothing reads the settings again
// before the closing stores them.
void ForNoAuteurYear(QLRUserPreferences& group) {
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    // The one field changed; the VAT regime set for the joinery is read and written back with the
    // rest.
    activite.annee_ref = 0;
    group.SetAuteurActivitePrefs(activite, false);
}

// The group folder, made in the working folder, takes the place of the one of its name.
void MoveIntoPlace(const CPFileSpec& work, const CPFileSpec& folder, std::string_view name) {
    // Called once the group is complete and closed, so a failure while it is being written leaves
    // the former sample in place.
    CPFileSpec made;
    CPFileSpec former;
    MakeFolderSpecInFolder(work, Mac(name), made);
    MakeFolderSpecInFolder(folder, Mac(name), former);
    // The name must be free before the move. It may be held by a folder or by a plain file, and
    // either is deleted; if that fails, the new group is not moved.
    if ((FolderSpecExists(former) && !DeleteFolderSpec(former)) || (FileSpecIsFile(former) && !DeleteFileSpec(former)))
        Fail("Impossible de remplacer " + FileSpecToPath(former) + ".");
    if (!MoveFileSpecToFolder(made, folder))
        Fail("Impossible de placer le groupe " + std::string(name) + " dans " + FileSpecToPath(folder) + ".");
}

// Rethrows the stored exception to sort it by type, which keeps the list of handled types in one
// place. The more specific types come before std::exception, and the last handler makes sure that
// there is a text in any case.
std::string Reason(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SampleFailure& e) {
        return e.reason;
    } catch (const CPException& e) {
        return "erreur " + std::to_string(e.GetCode());
    } catch (std::int16_t code) {
        return "erreur " + std::to_string(code);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "erreur inconnue";
    }
}

}  // namespace

// The same names, in the same order, as the table in WriteSampleGroups; a group added there has to
// be added here.
std::vector<std::string> SampleGroupNames() {
    return {std::string(kFamille), std::string(kMenuiserie)};
}

// Returns false with `error` filled at the first failure and leaves `error` alone on success. The
// two groups are independent: one already in place stays there when the next one fails.
bool WriteSampleGroups(const std::string& folderPath, std::string& error) {
    CPFileSpec folder;
    // The destination has to exist; it is not created.
    if (!PathToFileSpec(folderPath, folder) || !FolderSpecExists(folder)) {
        error = "Le dossier " + folderPath + " n'existe pas.";
        return false;
    }
    CPFileSpec work;
    // The working folder lies inside the destination, so a finished group moves within one folder
    // tree.
    MakeFolderSpecInFolder(folder, Mac(kWorkFolder), work);
    // Left behind by a run that was interrupted; its content must not mix with the new groups.
    if (FolderSpecExists(work) && !DeleteFolderSpec(work)) {
        error = "Impossible de vider " + FileSpecToPath(work) + ".";
        return false;
    }
    // Made once, so both groups cover the same twelve months and share the same today.
    const Period period;
    using Writer = void (*)(SampleContainer&, const CPFileSpec&, const Period&);
    // Each writer has the same signature: it makes its group in the working folder and leaves it
    // open in the container.
    const std::pair<std::string_view, Writer> groups[] = {{kFamille, WriteFamille}, {kMenuiserie, WriteMenuiserie}};
    bool written = true;
    for (const auto& [name, write] : groups) {
        // A fresh one for each group, so that a question is charged to the group that raised it.
        // It lives longer than the container below and therefore also hears what the closing asks.
        UnattendedPrompts prompts;
        try {
            // On the second turn the folder is still there, emptied by the move of the first
            // group, so an existing folder has to be accepted.
            if (!CreateFolder(work))
                Fail("Impossible de cr\xC3\xA9" "er " + FileSpecToPath(work) + ".");
            {
                // The inner block ends the container, and with it the documents, before the
                // group's folder is moved.
                SampleContainer container;
                write(container, work, period);
                // The group as an opening leaves it, so that the first one finds nothing to change:
                // the accounts' lists merged into its own, its payment modes in order of name.
                QLRUserPreferences& group = *container.GetUserPreferences()->GetGroupDocument();
                // Done after the writer, when the last account list has received its records.
                group.MergeAllCompteLists();
                group.GetModesSet()->SortIndex();
                ForNoAuteurYear(group);
                container.CloseGroup();
            }
            // Tested before the move, so a group made on cancelled answers does not replace a good
            // one.
            if (!prompts.FirstQuestion().empty())
                Fail("question inattendue : " + prompts.FirstQuestion());
            MoveIntoPlace(work, folder, name);
        } catch (...) {
            // The message is built inside the handler, where the current exception is still
            // available.
            error = "Impossible d'\xC3\xA9" "crire le groupe " + std::string(name) + " : " +
                    Reason(std::current_exception());
            written = false;
        }
        // Stops at the first failure, so `error` tells of that one and is not overwritten.
        if (!written)
            break;
    }
    // Runs after success and failure alike, which also removes a group that was left half made.
    // Its own outcome does not change the result.
    DeleteFolderSpec(work);
    return written;
}
