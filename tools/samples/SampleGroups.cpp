#include "tools/samples/SampleGroups.h"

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
#include "platform/dialogs/PromptService.h"
#include "platform/text/TextServices.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kFamille = "Famille Martin";
constexpr std::string_view kMenuiserie = "Menuiserie Durand";
// Hidden, so that nothing lists it while the groups are made in it.
constexpr std::string_view kWorkFolder = ".exemples-en-cours";

constexpr std::uint8_t kChequeType = 1;
constexpr std::uint8_t kEpargneType = 2;
constexpr std::uint8_t kCaisseType = 5;
// The payment-mode lists of the application's data, named by string list 422.
constexpr std::int16_t kModesKind = 5;
constexpr std::int16_t kDefaultListNames = 422;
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

struct SampleFailure {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) {
    throw SampleFailure{std::move(reason)};
}

CPPString Mac(std::string_view utf8) {
    CPPString text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text.GetPtr());
    return text;
}

template <std::size_t N>
void SetText(unsigned char (&field)[N], std::string_view utf8) {
    const CPPString text = Mac(utf8);
    CopyPString(field, text, static_cast<int>(N - 1));
}

std::string Quoted(std::string_view name) {
    return "\xC2\xAB\xC2\xA0" + std::string(name) + "\xC2\xA0\xC2\xBB";
}

// The samples are written with nobody to answer: whatever a document asks is a fault, kept to be
// told. Every question is answered as cancelled meanwhile.
class UnattendedPrompts final : public platform::PromptService {
public:
    UnattendedPrompts() : mFormer(platform::SetPromptService(this)) {}
    ~UnattendedPrompts() override { platform::SetPromptService(mFormer); }
    UnattendedPrompts(const UnattendedPrompts&) = delete;
    UnattendedPrompts& operator=(const UnattendedPrompts&) = delete;

    const std::string& FirstQuestion() const { return mFirst; }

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
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }

private:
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
    explicit Dice(std::uint32_t seed) : mState(seed) {}

    // A whole number of cents from `low` to `high` euros.
    double Euros(double low, double high) {
        mState = mState * 1664525u + 1013904223u;
        const auto cents = static_cast<std::uint32_t>(std::lround((high - low) * 100.0)) + 1;
        return std::round(low * 100.0 + static_cast<double>((mState >> 8) % cents)) / 100.0;
    }

private:
    std::uint32_t mState;
};

// The twelve months that end with today's.
class Period {
public:
    Period() : mToday(GetCurrentCPDate()) {
        mFirstMonth = GetCPDateMonth(mToday);
        mFirstYear = GetCPDateYear(mToday);
        AddMonths(mFirstMonth, mFirstYear, 1);
        --mFirstYear;
    }

    CPDate Today() const { return mToday; }
    // The month of the n-th month of the period (0 to 11), 1 to 12.
    std::uint16_t Month(int n) const {
        std::uint16_t month = mFirstMonth;
        std::uint16_t year = mFirstYear;
        AddMonths(month, year, static_cast<std::uint16_t>(n));
        return month;
    }
    // Noon of that day of the n-th month; a day the month lacks gives its last day.
    CPDate Day(int n, std::uint16_t day) const {
        std::uint16_t month = mFirstMonth;
        std::uint16_t year = mFirstYear;
        AddMonths(month, year, static_cast<std::uint16_t>(n));
        return ChangeCPDateDay(MakeCPDate(1, month, year), day);
    }
    // The first day of last month: what is dated before it has had its statement.
    CPDate StatementsEnd() const { return Day(10, 1); }
    // The n-th month (from 1) of the period that holds the date.
    int StatementNumber(CPDate date) const {
        return (GetCPDateYear(date) - mFirstYear) * 12 + GetCPDateMonth(date) - mFirstMonth + 1;
    }

private:
    CPDate mToday;
    std::uint16_t mFirstMonth = 1;
    std::uint16_t mFirstYear = 0;
};

struct NamedKind {
    std::string_view name;
    std::uint8_t kind;
};

void AddNamedRecords(CPResourceSet* set, std::initializer_list<NamedKind> records, auto makeRecord) {
    for (const NamedKind& entry : records) {
        CPPString name = Mac(entry.name);
        if (set->ExistsNamed(name))
            continue;
        const auto record = makeRecord(entry.kind);
        set->Add(set->GetUniqueID(), name.GetPtr(), &record, sizeof record);
    }
    set->SortIndex();
}

void AddCategories(QLRUserPreferences& group, std::initializer_list<NamedKind> categories) {
    AddNamedRecords(group.GetCategoriesSet(), categories, [](std::uint8_t kind) { return Categorie(kind); });
}

void AddTiers(QLRUserPreferences& group, std::initializer_list<NamedKind> tiers) {
    AddNamedRecords(group.GetTiersSet(), tiers, [](std::uint8_t type) {
        UserTiers record;
        record.type = type;
        return record;
    });
}

void SetGroupAddress(QLRUserPreferences& group, std::string_view company, std::string_view lastName,
                     std::string_view firstName, std::string_view street, std::string_view postCode,
                     std::string_view town) {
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
    CompteWriter(QLRCompte& compte, std::string_view name, const Period& period)
        : mCompte(compte), mName(name), mPeriod(period) {}

    QLRCompte& Compte() { return mCompte; }

    // An operation of the account, planned when it falls after today; its position.
    std::uint32_t Add(CPDate date, std::string_view label, double amount, std::string_view categorie,
                      std::string_view tiers, std::string_view mode) {
        Operation operation = Make(date, label, amount, categorie, tiers, mode);
        std::uint32_t position = 0;
        mCompte.AddOperation(operation, position, false);
        return position;
    }

    // The same paid by the next cheque of the account's book.
    void AddCheque(CPDate date, std::string_view label, double amount, std::string_view categorie,
                   std::string_view tiers) {
        Operation operation = Make(date, label, amount, categorie, tiers, "Ch\xC3\xA8que");
        std::int16_t book = 0;
        Str255 number;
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
        Operation operation = Make(date, label, amount, categorie, {}, mode);
        operation.virementId = static_cast<std::uint16_t>(TargetOf(to));
        std::uint32_t position = 0;
        mCompte.AddOperation(operation, position, false);
        if (!mCompte.SyncVirementMirror(0, operation, true, false, false, false))
            Fail("Virement impossible de " + mName + " vers " + to.mName + ".");
        mCompte.ChangeOperation(position, operation);
        Operation mirror;
        std::uint32_t mirrorPosition = 0;
        if (!to.mCompte.FindOperationByVirementKey(operation.virementKey, mirrorPosition, mirror))
            Fail("Le virement vers " + to.mName + " n'a pas de contrepartie.");
        mirror.mode = to.Id(to.mCompte.GetModesSet(), mirrorMode, "Mode de paiement");
        to.mCompte.ChangeOperation(mirrorPosition, mirror);
    }

    // The bank's statements: each committed operation dated before last month is reconciled on
    // the last day of its month, under that month's statement number.
    void Reconcile() {
        std::vector<std::pair<std::uint32_t, Operation>> reconciled;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = mCompte.FirstOperation(operation, position); more;
             more = mCompte.NextOperation(operation, position)) {
            if (operation.status != operation_status::kCommitted ||
                CompareCPDates(operation.date, mPeriod.StatementsEnd(), false) >= 0)
                continue;
            operation.status = operation_status::kReconciled;
            operation.datePointe = GetLastDayOfMonth(operation.date);
            SetText(operation.releve, std::to_string(mPeriod.StatementNumber(operation.date)));
            reconciled.emplace_back(position, operation);
        }
        for (const auto& [at, changed] : reconciled)
            mCompte.ChangeOperation(at, changed);
    }

private:
    Operation Make(CPDate date, std::string_view label, double amount, std::string_view categorie,
                   std::string_view tiers, std::string_view mode) {
        Operation operation;
        operation.InitFromDefaults(mCompte, false);
        operation.date = date;
        operation.mois = GetCPDateMonth(date);
        SetText(operation.libelle, label);
        operation.montant = amount;
        operation.categorie = Id(mCompte.GetCategoriesSet(), categorie, "Cat\xC3\xA9gorie");
        operation.tiers = Id(mCompte.GetTiersSet(), tiers, "Tiers");
        operation.mode = Id(mCompte.GetModesSet(), mode, "Mode de paiement");
        operation.status = CompareCPDates(date, mPeriod.Today(), false) > 0 ? operation_status::kPlanned
                                                                             : operation_status::kCommitted;
        return operation;
    }

    // The record of that name in the account's list; a missing one is a fault of the samples or
    // of the installed lists.
    std::uint16_t Id(CPResourceSet* set, std::string_view name, std::string_view what) {
        if (name.empty())
            return 0;
        const CPPString text = Mac(name);
        if (set == nullptr || !set->ExistsNamed(text))
            Fail(std::string(what) + " " + Quoted(name) + " absent du compte " + mName +
                 " (les listes par d\xC3\xA9" "faut de l'application sont-elles install\xC3\xA9" "es ?).");
        return static_cast<std::uint16_t>(set->GetIDByName(text));
    }

    std::int16_t TargetOf(CompteWriter& to) {
        for (const auto& [compte, id] : mTargets)
            if (compte == &to.mCompte)
                return id;
        CPFileSpec file;
        to.mCompte.GetFileSpec(file);
        std::int16_t id = 0;
        CompteTarget target;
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
    CPFileSpec folder;
    CPFileSpec file;
    if (CreateFolderInFolder(work, Mac(name), folder))
        MakeFileSpecInFolder(folder, CPPString::Concat(Mac(name), Mac(".soc")), file);
    if (file.path[0] == 0 || !container.OpenGroup(file, true) || container.GetUserPreferences() == nullptr)
        Fail("Impossible de cr\xC3\xA9" "er le groupe " + std::string(name) + ".");
    return *container.GetUserPreferences()->GetGroupDocument();
}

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
    CPFileSpec file = groupFile;
    QLRContainerCompte* made = nullptr;
    if (!SetFileSpecName(file, CPPString::Concat(Mac(settings.name), Mac(".cpt"))) ||
        !container.NewCompte(file, made, 0) || made == nullptr)
        Fail("Impossible de cr\xC3\xA9" "er le compte " + std::string(settings.name) + ".");
    QLRCompte& compte = *made->GetCompteDocument();
    compte.SetType(settings.type);
    // A new account has the cheque account's modes; the others take their type's list.
    if (settings.type != kChequeType) {
        CPResourceSet& modes = *compte.GetModesSet();
        CPResourceSet& books = *compte.GetChequiersSet();
        for (CPResourceSet* set : {&modes, &books})
            while (set->CountResources() > 0)
                set->Remove(set->GetIDAt(1, false));
        QLRModeDataStructure descriptor(&modes, &books);
        const std::int16_t list = settings.type == kEpargneType ? kModesEpargne : kModesCaisse;
        compte.ImportDefaultList(kModesKind, CPPString::FromStringList(kDefaultListNames, list), modes, descriptor);
        modes.SortIndex();
    }
    MontantSet report;
    report.pointe = settings.report;
    compte.SetReport(report);
    if (!settings.banque.empty()) {
        QLRCompteBanqueInfos infos;
        SetText(infos.banque, settings.banque);
        SetText(infos.ville, "Tours");
        compte.SetBanqueInfos(infos);
    }
    if (group.AddCompte(file, 0) == 0)
        Fail("Le compte " + std::string(settings.name) + " n'a pas pu rejoindre son groupe.");
    return compte;
}

void WriteFamille(SampleContainer& container, const CPFileSpec& work, const Period& period) {
    QLRUserPreferences& group = NewGroup(container, work, kFamille);
    SetGroupAddress(group, "", "Martin", "Claire et Thomas", "12 rue des Tilleuls", "37000", "Tours");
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

    CompteWriter courant(NewCompte(container, group, {"Compte courant", kChequeType, "Banque du Val de Loire", 3940.25}),
                         "Compte courant", period);
    CompteWriter livret(NewCompte(container, group, {"Livret A", kEpargneType, "Banque du Val de Loire", 6500.00}),
                        "Livret A", period);
    CompteWriter especes(NewCompte(container, group, {"Esp\xC3\xA8" "ces", kCaisseType, "", 120.00}),
                         "Esp\xC3\xA8" "ces", period);

    Dice dice(1789);
    const std::string_view card = "Carte bancaire";
    const std::string_view debit = "Pr\xC3\xA9l\xC3\xA8vement";
    const std::string_view virement = "Virement";
    for (int n = 0; n < 12; ++n) {
        const auto day = [&](std::uint16_t d) { return period.Day(n, d); };
        const std::uint16_t month = period.Month(n);
        const bool winter = month <= 3 || month >= 11;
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
        courant.Add(day(8), "\xC3\x89lectricit\xC3\xA9 et gaz", winter ? -dice.Euros(128, 164) : -dice.Euros(58, 86),
                    "\xC3\x89nergie", "\xC3\x89nergie Ouest", debit);
        courant.Add(day(12), "Box internet et forfaits mobiles", -54.98, "T\xC3\xA9l\xC3\xA9" "coms",
                    "T\xC3\xA9l\xC3\xA9" "com Horizon", debit);
        courant.Add(day(15), "Assurances habitation et auto", -86.40, "Assurances", "Mutuelle des Familles", debit);
        for (std::uint16_t d : {3, 10, 17, 24})
            courant.Add(day(d), "Courses", -dice.Euros(58, 142), "Alimentation",
                        d == 17 ? "March\xC3\xA9 bio des Halles" : "Supermarch\xC3\xA9 du Centre", card);
        for (std::uint16_t d : {9, 23})
            courant.Add(day(d), "Carburant", -dice.Euros(46, 74), "Transports", "Station du Lac", card);
        courant.Add(day(14), "Pharmacie", -dice.Euros(9, 38), "Sant\xC3\xA9", "Pharmacie des Arcades", card);
        courant.Add(day(19), "Remboursement de soins", dice.Euros(12, 45), "Sant\xC3\xA9", "Assurance maladie",
                    virement);
        if (month != 7 && month != 8) {
            courant.Add(day(11), "Cantine", -dice.Euros(62, 88), "Enfants", "Restaurant scolaire", debit);
            courant.Add(day(6), "Garde p\xC3\xA9riscolaire", -dice.Euros(170, 215), "Enfants", "Restaurant scolaire",
                        debit);
        }
        courant.Transfer(day(20), "Retrait d'esp\xC3\xA8" "ces", -100.00, especes, "", "Retrait", "D\xC3\xA9p\xC3\xB4t");
        courant.Add(day(28), "Salaire Claire", 1986.52, "Salaires", "Clinique Saint-Roch", virement);
        courant.Add(day(28), "Salaire Thomas", 1745.30, "Salaires", "Transports Lebrun", virement);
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
        if (month == 6)
            livret.Transfer(day(25), "Virement pour les vacances", -600.00, courant, "\xC3\x89pargne", virement,
                            virement);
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
        if (n % 3 == 1)
            especes.Add(day(22), "Coiffeur", -25.00, "Soins et beaut\xC3\xA9", "", "Esp\xC3\xA8" "ces");
    }
    courant.Reconcile();
    livret.Reconcile();
}

void WriteMenuiserie(SampleContainer& container, const CPFileSpec& work, const Period& period) {
    QLRUserPreferences& group = NewGroup(container, work, kMenuiserie);
    SetGroupAddress(group, "Menuiserie Durand", "Durand", "Julien", "4 rue de l'Artisanat", "37300", "Jou\xC3\xA9-l\xC3\xA8s-Tours");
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
    // A joinery bills VAT: the group holds France's rates, ready for the day VAT is made applicable.
    CPResourceSet& rates = *group.GetTauxTVASet();
    QLRTauxTVADataStructure ratesDescriptor(&rates);
    if (!group.ImportDefaultList(kTauxTVAKind, Mac(kTauxTVAFrance), rates, ratesDescriptor) || rates.CountResources() == 0)
        Fail("Taux de TVA " + Quoted(kTauxTVAFrance) + " absents (les listes par d\xC3\xA9" "faut de l'application sont-elles install\xC3\xA9" "es ?).");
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

    Dice dice(1901);
    const std::string_view clients[] = {"M. et Mme Lef\xC3\xA8vre", "Cabinet Morel Architectes",
                                        "Mairie de Saint-Aubin",       "SCI du Parc",
                                        "Boulangerie Renaud",          "Mme Garnier"};
    const std::string_view debit = "Pr\xC3\xA9l\xC3\xA8vement";
    int facture = 0;
    for (int n = 0; n < 12; ++n) {
        const auto day = [&](std::uint16_t d) { return period.Day(n, d); };
        const std::uint16_t month = period.Month(n);
        banque.Add(day(3), "Panneaux et bois massif", -dice.Euros(880, 2400), "Achats de bois", "Scierie du Morvan",
                   "Virement");
        banque.Add(day(5), "Loyer de l'atelier", -1150.00, "Loyer et charges", "SCI Les Ateliers", debit);
        banque.Add(day(8), "\xC3\x89lectricit\xC3\xA9 de l'atelier", -dice.Euros(140, 260), "\xC3\x89nergie",
                   "\xC3\x89nergie Ouest", debit);
        banque.Add(day(10), "T\xC3\xA9l\xC3\xA9phone et internet", -39.99, "T\xC3\xA9l\xC3\xA9" "coms",
                   "T\xC3\xA9l\xC3\xA9" "com Horizon", debit);
        banque.Add(day(12), "Assurance multirisque", -86.00, "Assurances", "Mutuelle des Artisans", debit);
        banque.Add(day(15), "Cotisations sociales", -dice.Euros(560, 680), "Cotisations sociales", "URSSAF", debit);
        banque.Add(day(18), "Quincaillerie et consommables", -dice.Euros(80, 320), "Fournitures",
                   "Quincaillerie Martin", "Carte bancaire");
        banque.Add(day(22), "Carburant de l'utilitaire", -dice.Euros(90, 140), "Carburant", "Station du Lac",
                   "Carte bancaire");
        banque.Add(day(27), "Salaire de l'apprenti", -1046.50, "Salaires", "Lucas Bernard", "Virement");
        banque.Add(day(30), "R\xC3\xA9mun\xC3\xA9ration du g\xC3\xA9rant", -2200.00,
                   "R\xC3\xA9mun\xC3\xA9ration du g\xC3\xA9rant", "Julien Durand", "Virement");
        banque.Add(day(31), "Frais de tenue de compte", -18.50, "Frais bancaires", "Banque du Val de Loire", debit);
        for (std::uint16_t d : {7, 16, 25}) {
            const CPDate date = day(d);
            ++facture;
            const std::string label = "R\xC3\xA8glement facture F-" + std::to_string(GetCPDateYear(date)) + "-" +
                                      (facture < 10 ? "00" : "0") + std::to_string(facture);
            banque.Add(date, label, dice.Euros(1200, 4800), "Ventes de travaux", clients[facture % 6],
                       d == 16 ? "D\xC3\xA9p\xC3\xB4t" : "Virement");
        }
        if (month % 3 == 1)
            banque.Add(day(20), "TVA du trimestre", -dice.Euros(1800, 2600), "TVA",
                       "Service des imp\xC3\xB4ts des entreprises", debit);
        if (month == 3)
            banque.AddCheque(day(14), "Scie \xC3\xA0 format", -3890.00, "Outillage", "Outillage Pro Services");
    }
    banque.Reconcile();
}

// The group folder, made in the working folder, takes the place of the one of its name.
void MoveIntoPlace(const CPFileSpec& work, const CPFileSpec& folder, std::string_view name) {
    CPFileSpec made;
    CPFileSpec former;
    MakeFolderSpecInFolder(work, Mac(name), made);
    MakeFolderSpecInFolder(folder, Mac(name), former);
    if ((FolderSpecExists(former) && !DeleteFolderSpec(former)) || (FileSpecIsFile(former) && !DeleteFileSpec(former)))
        Fail("Impossible de remplacer " + FileSpecToPath(former) + ".");
    if (!MoveFileSpecToFolder(made, folder))
        Fail("Impossible de placer le groupe " + std::string(name) + " dans " + FileSpecToPath(folder) + ".");
}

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

std::vector<std::string> SampleGroupNames() {
    return {std::string(kFamille), std::string(kMenuiserie)};
}

bool WriteSampleGroups(const std::string& folderPath, std::string& error) {
    CPFileSpec folder;
    if (!PathToFileSpec(folderPath, folder) || !FolderSpecExists(folder)) {
        error = "Le dossier " + folderPath + " n'existe pas.";
        return false;
    }
    CPFileSpec work;
    MakeFolderSpecInFolder(folder, Mac(kWorkFolder), work);
    if (FolderSpecExists(work) && !DeleteFolderSpec(work)) {
        error = "Impossible de vider " + FileSpecToPath(work) + ".";
        return false;
    }
    const Period period;
    using Writer = void (*)(SampleContainer&, const CPFileSpec&, const Period&);
    const std::pair<std::string_view, Writer> groups[] = {{kFamille, WriteFamille}, {kMenuiserie, WriteMenuiserie}};
    bool written = true;
    for (const auto& [name, write] : groups) {
        UnattendedPrompts prompts;
        try {
            if (!CreateFolder(work))
                Fail("Impossible de cr\xC3\xA9" "er " + FileSpecToPath(work) + ".");
            {
                SampleContainer container;
                write(container, work, period);
                // The group as an opening leaves it, so that the first one finds nothing to change:
                // the accounts' lists merged into its own, its payment modes in order of name.
                QLRUserPreferences& group = *container.GetUserPreferences()->GetGroupDocument();
                group.MergeAllCompteLists();
                group.GetModesSet()->SortIndex();
                container.CloseGroup();
            }
            if (!prompts.FirstQuestion().empty())
                Fail("question inattendue : " + prompts.FirstQuestion());
            MoveIntoPlace(work, folder, name);
        } catch (...) {
            error = "Impossible d'\xC3\xA9" "crire le groupe " + std::string(name) + " : " +
                    Reason(std::current_exception());
            written = false;
        }
        if (!written)
            break;
    }
    DeleteFolderSpec(work);
    return written;
}
