/*
 * Collects the lines of a ledger report from the chosen accounts and draws the frame and amounts
 * of its pages. Gather empties the previous result, works out the result account, then takes the
 * opening balances from one of two sources: the opening file, or each account's initial balance
 * and earlier operations. GatherCompte makes the accounting entries of one account and passes them
 * on as opening or period lines. Problems met on the way are written to one report in memory,
 * which the user may save once all the accounts are done.
 */
#include "app/exchange/ledgers/QLRLedgerGathering.h"

#include "app/exchange/accounting/ComptaEcrituresBuilder.h"
#include "app/exchange/ledgers/QLRReportComptes.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/AmountRecords.h"
#include "model/records/GroupListRecords.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int16_t kLedgerReportQuestion = 26;
constexpr std::int16_t kLedgerReportPrompt = 27;
constexpr std::int16_t kLedgerReportName = 28;
// The opening label and the result account, the same in the three reports' texts; the trial
// balance's list holds others at those items.
constexpr std::int16_t kLedgerCommonTexts = 647;
constexpr std::int16_t kLedgerOpeningLabel = 32;
constexpr std::int16_t kLedgerResultNumber = 33;
constexpr std::int16_t kLedgerResultTitle = 34;
// "Opérations non bancaires": no bank lines.
constexpr std::uint8_t kNonBankType = 7;
constexpr CPDate kLedgerDay = 86400;

// The fields of one record, read to its end; missing ones stay empty.
std::vector<CPPString> ReadLedgerRecord(CPTabCrStream& stream, std::size_t wanted) {
    // Sized beforehand, so callers may index every wanted field without a check, even on a short
    // record.
    std::vector<CPPString> fields(wanted);
    // Fields beyond `wanted` are read and dropped, so that the next call starts on a new record.
    // With 4 wanted, a record of 6 fields loses its last two, and one of 2 leaves the other two
    // empty.
    for (std::size_t i = 0;; ++i) {
        Str255 field;
        field[0] = 0;
        bool end = false;
        const bool atEndOfData = stream.ReadField(field, end);
        // Stored before the end test, so the last field of a record is kept too.
        if (i < wanted)
            fields[i].Assign(field);
        if (end || atEndOfData)
            break;
    }
    return fields;
}

// Text that does not convert counts as 0.0, so an unreadable amount does not stop the reading of
// the file.
double LedgerAmount(ConstStringPtr text) {
    double value = 0.0;
    return PStringToDouble(text, value) ? value : 0.0;
}

// Charges and products go to the result account among the opening lines.
bool IsResultLine(ConstStringPtr number) {
    const std::int16_t kind = GetComptaAccountClass(number);
    return kind == 1 || kind == 2;
}

}  // namespace

QLRLedgerGathering::QLRLedgerGathering(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                                       std::int16_t texts)
    : mGroup(group), mSettings(settings), mTexts(texts) {
    // Read once here: Round and AmountText share this number of decimals, so computed and printed
    // amounts agree.
    if (group != nullptr)
        mDecimales = group->GetDecimales();
}

void QLRLedgerGathering::OpenComptes() {
    QLRReportComptes(mGroup, mSettings.whichComptes).Open();
}

std::int32_t QLRLedgerGathering::CountComptes() {
    return QLRReportComptes(mGroup, mSettings.whichComptes).Count();
}

// Indexes run from 1 to CountComptes. When there is no account at `index`, `compte` is set to null
// and the result is false, which lets Gather skip it.
bool QLRLedgerGathering::GetCompte(std::int32_t index, QLRCompte*& compte) {
    compte = QLRReportComptes(mGroup, mSettings.whichComptes).Get(index);
    return compte != nullptr;
}

double QLRLedgerGathering::Round(double value) const {
    return RoundDouble(mDecimales, value);
}

// Gives the result account a number about as long as those the group uses: the mean length of the
// categories' account numbers, 9 at most. Lengths 8, 6 and 6 make 20 / 3, rounded down to 6, so
// the number is cut to 6 characters.
void QLRLedgerGathering::ComputeResultAccount() {
    std::size_t sum = 0;
    std::size_t count = 0;
    if (CPResourceSet* set = mGroup != nullptr ? mGroup->GetCategoriesSet() : nullptr) {
        const std::int32_t records = set->CountResources();
        for (std::int32_t position = 1; position <= records; ++position) {
            Categorie categorie;
            ++count;
            // Byte 0 of a Pascal string is its length, so this adds up lengths, not account
            // numbers.
            if (set->SafeGet(set->GetIDAt(position, true), &categorie, sizeof categorie))
                sum += categorie.noCompte[0];
        }
    }
    const std::size_t mean = count == 0 ? 0 : sum / count;
    const std::size_t length = std::min<std::size_t>(9, mean < 15 ? mean : 14);
    CPPString number = CPPString::FromStringList(kLedgerCommonTexts, kLedgerResultNumber);
    // The number is only ever shortened; one that is already short enough stays as it is.
    if (number.Length() > length)
        number.SetLength(static_cast<unsigned char>(length));
    mResult = CPComptaCompte(number, CPPString::FromStringList(kLedgerCommonTexts, kLedgerResultTitle));
}

// Builds a line dated on the first day of the period, whatever the date of the operation behind
// it. Amounts are taken as given, so callers that need rounding do it first.
CPComptaEcriture QLRLedgerGathering::OpeningLine(const CPComptaCompte& account, double debit, double credit) const {
    CPComptaEcriture line;
    line.mouvement = 0;
    line.date = mSettings.exportFrom;
    CopyPString(line.journal, mSettings.journalANBanque, 4);
    line.compte = account;
    CPPString label = CPPString::FromStringList(kLedgerCommonTexts, kLedgerOpeningLabel);
    CopyPString(line.libelle, label, 255);
    line.debit = debit;
    line.credit = credit;
    line.piece[0] = 0;
    return line;
}

// Expects a file already open for reading at its start. Each record holds number, title, debit and
// credit. Fields 512, Banque, 100 and an empty one give a line on account 512 with debit 100 and
// credit 0.
void QLRLedgerGathering::ReadOpeningFile(CPStream& file) {
    CPTabCrStream stream(file, false);
    // Skips the header record, which PrepareANouveauxFile writes into new files.
    ReadLedgerRecord(stream, 4);
    while (file.GetPosition() < file.GetSize()) {
        const std::uint32_t before = file.GetPosition();
        const std::vector<CPPString> fields = ReadLedgerRecord(stream, 4);
        // A read that does not advance would repeat for ever, so it ends the loop.
        if (file.GetPosition() == before)
            break;
        CPComptaEcriture line = OpeningLine(CPComptaCompte(fields[0], fields[1]), LedgerAmount(fields[2]),
                                            LedgerAmount(fields[3]));
        // Replaces the common opening label set by OpeningLine with the title given in the file.
        CopyPString(line.libelle, fields[1], 255);
        AddFileOpening(line);
    }
}

void QLRLedgerGathering::Gather() {
    // Must outlive `report`, which writes into it, and is still needed when the text is saved at
    // the end.
    CPHandleStream reportData(true, true);
    CPTabCrStream report(reportData, true);
    // Without this, gathering again would add to the lines of the previous run.
    ClearItems();
    // Must precede the accounts, whose opening lines are posted to `mResult`.
    ComputeResultAccount();
    // GatherCompte computes openings only when `aNouveaux` is 0, so the two sources are not mixed.
    // A missing file adds no opening lines and raises no question.
    if (mSettings.aNouveaux == 1 && mGroup != nullptr) {
        CPFileSpec spec;
        if (mGroup->GetANouveauxFileSpec(mSettings.exportFrom, spec)) {
            CPFileStream file = CPFileStream::FromFileSpec(spec);
            if (file.Exists()) {
                file.Open(CPFileStream::kRead);
                ReadOpeningFile(file);
                file.Close();
            }
        }
    }
    bool problems = false;
    const std::int32_t count = CountComptes();
    for (std::int32_t index = 1; index <= count; ++index) {
        QLRCompte* compte = nullptr;
        if (GetCompte(index, compte))
            GatherCompte(*compte, report, problems);
    }
    // Asked once for all the accounts, and only if at least one reported a problem. The lines
    // already gathered stay, whatever the answer.
    if (problems && AskYesNoRes(mTexts, kLedgerReportQuestion)) {
        CPPString name;
        mGroup->GetFileName(name);
        CPPString proposed = CPPString::FromStringList(mTexts, kLedgerReportName);
        ReplaceParam(proposed, 1, name);
        SaveEcrituresReport(reportData.GetHandle(), CPPString::FromStringList(mTexts, kLedgerReportPrompt), proposed);
    }
}

void QLRLedgerGathering::GatherCompte(QLRCompte& compte, CPTabCrStream& report, bool& problems) {
    QLRExportComptableInfos own;
    compte.GetExportComptableInfos(own);
    CPPString name;
    static_cast<QLRCompteServices&>(compte).GetName(name);
    // The report's settings apply to every account, except that the bank journal and bank account
    // are the account's own. The work is done on a copy, so one account's values do not reach the
    // next.
    QLRExportComptableInfos working = mSettings;
    CopyPString(working.journalANBanque, own.journalANBanque, 4);
    working.compteBanque = own.compteBanque;
    CopyPString(working.compteBanque.libelle, name, 255);
    working.exportAchatVente = 1;
    working.exportBanque = compte.GetType() == kNonBankType ? 0 : 1;

    if (mSettings.aNouveaux == 0) {
        MontantSet initial;
        compte.GetReport(initial);
        // Balances closer to zero than the limit make no lines.
        if (initial.pointe <= -qlr_ledger::kZeroLimit || initial.pointe >= qlr_ledger::kZeroLimit) {
            const double amount = Round(initial.pointe < 0 ? -initial.pointe : initial.pointe);
            // The opening balance gives two lines of equal amount on opposite sides, so the
            // openings stay balanced. For -150.25 the bank account gets a credit of 150.25 and the
            // result account a debit of 150.25.
            const bool positive = initial.pointe > 0;
            AddOpening(OpeningLine(CPComptaCompte(working.compteBanque.noCompte, name), positive ? amount : 0.0,
                                   positive ? 0.0 : amount));
            AddOpening(OpeningLine(mResult, positive ? 0.0 : amount, positive ? amount : 0.0));
        }
        // Without a start date there is no earlier period.
        if (mSettings.exportFrom > kLedgerDay) {
            QLRExportComptableInfos earlier = working;
            earlier.exportFrom = 0;
            // Ends the day before the period starts, so no day is counted twice: a start on 1
            // January gives earlier operations up to 31 December.
            earlier.exportUpto = AddDaysToCPDate(mSettings.exportFrom, -1);
            // Earlier entries keep their side and rounded amount but take the opening date and
            // label. A debit of 80 on a charge account becomes a debit of 80 on the result
            // account, while other accounts keep their number.
            CPComptaEcritureCall openings([this](const CPComptaEcriture& line) {
                const CPComptaCompte account = IsResultLine(line.compte.numero) ? mResult : line.compte;
                AddOpening(OpeningLine(account, Round(line.debit), Round(line.credit)));
            });
            // A failure is only noted: the period is still gathered, and the lines already passed
            // on remain.
            if (!MakeEcrituresComptables(compte, earlier, openings, report))
                problems = true;
        }
    }
    // Period lines are passed on unchanged; charges and products keep their own accounts here,
    // unlike in the openings.
    CPComptaEcritureCall period([this](const CPComptaEcriture& line) { AddPeriodLine(line); });
    if (!MakeEcrituresComptables(compte, working, period, report))
        problems = true;
}

// Draws what is common to the pages: company, period and today's date on one line at the top, page
// number at the bottom.
void QLRLedgerGathering::DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t font,
                                       std::int16_t pageNumber) {
    env.SetTextAttributes(font, 9, 0, 0);
    CPPString company;
    if (mGroup != nullptr) {
        QLRUserAddress address;
        mGroup->GetUserAddress(address);
        company.Assign(address.company);
        // A group without a company name is identified by its file name instead.
        if (company.Length() == 0)
            mGroup->GetFileName(company);
    }
    // The three top texts share this height and the footer sits 5 above the bottom. A page from 20
    // to 800 has them at 35 and 795, so the body must stay between.
    const std::int16_t y = static_cast<std::int16_t>(page.top + 15);
    env.DrawText(page.left, y, company);
    CPPString title = ReportText(29);
    CPPString from;
    CPPString upto;
    DateToPString(mSettings.exportFrom, from);
    DateToPString(mSettings.exportUpto, upto);
    // The title's text must hold parameters 1 and 2, the first and last day of the period.
    ReplaceParam(title, 1, from);
    ReplaceParam(title, 2, upto);
    env.DrawTextCentered(page.left, page.right, y, title);
    CPPString today;
    DateToPString(GetCurrentCPDate(), today);
    env.DrawTextRight(page.right, y, today);
    CPPString footer = ReportText(30);
    Str255 number;
    NumToPString(pageNumber, number);
    ReplaceParam(footer, 1, number);
    env.DrawTextCentered(page.left, page.right, static_cast<std::int16_t>(page.bottom - 5), footer);
}

// Formats with the same decimals as Round. The group's GetMilliers setting is passed on, or false
// when there is no group.
CPPString QLRLedgerGathering::AmountText(double value) const {
    CPPString text;
    DoubleToPString(text, mDecimales, mGroup != nullptr && mGroup->GetMilliers(), value);
    return text;
}
