/*
 * Scores how well each category fits a date, judging by past operations, and measures which
 * weights make that score guess best. Candidates gathers the evidence; Rank divides it by day of
 * the month, weekday, week or weekend, and month, has GroupTestItems merge similar labels, and
 * turns the counts into one weighted score per category. AnalyseCategories repeats this for each
 * combination of weights over the last year's categorised operations and writes a line of results
 * for each to a text file. The ranking functions accept a null report and then write nothing.
 */
#include "app/account/analyses/QLRCategoryStatistics.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Mac Roman texts.
const char* const kStudiedCategories[] = {"Alimentaire", "Cadeaux", "Essence",  "Loisirs",       "Maison",
                                          "Personnel",   "Restaurant", "Transport", "Vacances", "Voiture",
                                          "Vestimentaire", "Week-end"};
// The literals are split after the escape because a hexadecimal escape takes in all the hex digits
// that follow: the c and e of "ces" would otherwise become part of it.
const char* const kStudiedModes[] = {"CB", "Ch\x8Fque", "Retrait esp\x8F" "ces", "Esp\x8F" "ces"};
const char* const kDayHeading = "Cat\x8Egories du m\x90me jour du mois";
const char* const kWeekdayHeading = "Cat\x8Egories du m\x90me jour de la semaine";
const char* const kKindHeading = "Cat\x8Egories du m\x90me type semaine/week-end";
const char* const kMonthHeading = "Cat\x8Egories du m\x90me mois";
const char* const kTotalsHeading = "Totaux par cat\x8Egories";
const char* const kFileName = "Analyse des cat\x8Egories";
// Each of the five weights takes each of these values in AnalyseCategories, which makes 5 to the
// power 5, or 3125, combinations. One more value would raise that to 7776.
const double kWeightValues[] = {0.1, 0.5, 0.9, 1.3, 1.7};

// Cut at 255 characters, the most a Pascal string's length byte can express.
CPPString Text(const std::string& text) {
    return CPPString::FromCStringTruncated(text.c_str(), 255);
}

bool NamedAmong(ConstStringPtr name, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (EqualPStrings(name, Text(names[i]).GetPtr(), false))
            return true;
    return false;
}

void WriteLine(CPTabCrStream* report, std::initializer_list<std::string> fields) {
    if (report == nullptr)
        return;
    std::size_t n = 0;
    // The counter reaches the size at the last field, the one written with true.
    for (const std::string& field : fields)
        report->WriteField(Text(field).GetPtr(), ++n == fields.size());
}

std::string Decimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Byte 0 is the length and the characters follow it, hence the + 1. No terminating zero is needed.
std::string Name(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text) + 1, text[0]);
}

// An unknown id, or an account without categories, gives an empty name, because the buffer starts
// with length 0.
std::string CategoryName(QLRCompte& compte, std::int16_t id) {
    Str255 name = {0};
    if (CPResourceSet* categories = compte.GetCategoriesSet(); categories != nullptr && categories->Exists(id))
        categories->GetName(id, name);
    return Name(name);
}

bool IsWeekend(CPDate date) {
    // Relies on weekday numbers that put Saturday and Sunday last, from 6 up.
    return GetCPDateWeekday(date) >= 6;
}

// The account's operations that may stand as evidence: of the last year, in a studied category
// of the asked type, paid by a studied mode, within 150 either way.
std::vector<Operation> Candidates(QLRCompte& compte, bool expenses) {
    std::vector<Operation> found;
    CPResourceSet* categories = compte.GetCategoriesSet();
    CPResourceSet* modes = compte.GetModesSet();
    if (categories == nullptr || modes == nullptr)
        return found;
    const CPDate now = GetCurrentCPDate();
    const CPDate yearAgo = ChangeCPDateYear(now, static_cast<std::uint16_t>(GetCPDateYear(now) - 1));
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        const auto categorieID = static_cast<std::int16_t>(operation.categorie);
        const auto modeID = static_cast<std::int16_t>(operation.mode);
        // Both amount limits are inclusive, and so is the day a year ago. There is no upper limit
        // on the date, so operations dated after today pass as well. The existence tests stand
        // before the GetName calls, which therefore get ids the sets hold.
        if (CompareCPDates(operation.date, yearAgo, false) < 0 || operation.montant < -150.0 ||
            operation.montant > 150.0 || !categories->Exists(categorieID) || !modes->Exists(modeID))
            continue;
        Str255 name;
        categories->GetName(categorieID, name);
        if (!NamedAmong(name, kStudiedCategories, std::size(kStudiedCategories)))
            continue;
        modes->GetName(modeID, name);
        if (!NamedAmong(name, kStudiedModes, std::size(kStudiedModes)))
            continue;
        Categorie categorie;
        // The type comes from the category's record, not from the sign of the amount: a refund of
        // 20 in an expense category counts among the expenses.
        if (!categories->SafeGet(categorieID, &categorie, sizeof categorie) ||
            categorie.type != (expenses ? Categorie::kExpense : Categorie::kIncome))
            continue;
        found.push_back(operation);
    }
    return found;
}

// Finds the category's total or adds one. The reference points into the vector, and a later call
// may add an element and move the others, so it must be used before the next call, as Rank does.
TestCategoriesTotal& TotalOf(std::vector<TestCategoriesTotal>& totals, std::int16_t categorie) {
    for (TestCategoriesTotal& total : totals)
        if (total.categorie == categorie)
            return total;
    totals.push_back(TestCategoriesTotal{categorie});
    return totals.back();
}

// Compares each candidate with the date in four independent ways, so one operation can count in up
// to four groups. The totals are cleared first and come back sorted, best score first; categories
// found in no group are absent.
void Rank(QLRCompte& compte, const std::vector<Operation>& candidates, CPDate date,
          std::vector<TestCategoriesTotal>& totals, CPTabCrStream* report, const double weights[5]) {
    totals.clear();
    const bool weekend = IsWeekend(date);
    std::vector<TestCategoriesItem> sameDay, sameWeekday, sameKind, sameMonth;
    for (const Operation& candidate : candidates) {
        const TestCategoriesItem item{candidate, 1};
        if (GetCPDateDay(candidate.date) == GetCPDateDay(date))
            sameDay.push_back(item);
        if (GetCPDateWeekday(candidate.date) == GetCPDateWeekday(date))
            sameWeekday.push_back(item);
        if (IsWeekend(candidate.date) == weekend)
            sameKind.push_back(item);
        if (GetCPDateMonth(candidate.date) == GetCPDateMonth(date))
            sameMonth.push_back(item);
    }
    const struct {
        const char* heading;
        std::vector<TestCategoriesItem>* items;
        // A pointer to member tells the loop below which counter of the total belongs to the
        // group, so one loop serves all four.
        std::uint32_t TestCategoriesTotal::*count;
    } groups[] = {{kDayHeading, &sameDay, &TestCategoriesTotal::sameDayOfMonth},
                  {kWeekdayHeading, &sameWeekday, &TestCategoriesTotal::sameWeekday},
                  {kKindHeading, &sameKind, &TestCategoriesTotal::sameDayKind},
                  {kMonthHeading, &sameMonth, &TestCategoriesTotal::sameMonth}};
    for (const auto& group : groups) {
        WriteLine(report, {""});
        WriteLine(report, {group.heading});
        // This rewrites the group in place, leaving fewer items with higher counts. The sum of the
        // counts stays the same, so merging does not alter the totals added next.
        GroupTestItems(compte, *group.items, report);
        for (const TestCategoriesItem& item : *group.items)
            TotalOf(totals, static_cast<std::int16_t>(item.operation.categorie)).*group.count += item.count;
    }
    WriteLine(report, {kTotalsHeading});
    const std::uint16_t month = GetCPDateMonth(date);
    // In December, July and August the month criterion uses the fifth weight and is full at 10
    // operations; in other months it uses the fourth and is full at 15.
    const bool special = month == 12 || month == 7 || month == 8;
    for (TestCategoriesTotal& total : totals) {
        // Each count is capped and scaled, so a criterion adds at most its weight. With all
        // weights at 0.5, counts of 6, 20, 5 and 3 in March give 0.25 + 0.5 + 0.25 + 0.1 = 1.1.
        // The weight is multiplied in before the division on purpose of type: the counts are
        // integers, and 6 / 12 by itself would be 0.
        total.score = std::min(total.sameDayOfMonth, 12u) * weights[0] / 12 +
                      std::min(total.sameWeekday, 10u) * weights[1] / 10 +
                      std::min(total.sameDayKind, 10u) * weights[2] / 10 +
                      (special ? std::min(total.sameMonth, 10u) * weights[4] / 10
                               : std::min(total.sameMonth, 15u) * weights[3] / 15);
    }
    // Stable, so equal scores keep the order in which the categories were first met in the groups.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const TestCategoriesTotal& a, const TestCategoriesTotal& b) { return a.score > b.score; });
    for (const TestCategoriesTotal& total : totals) {
        WriteLine(report, {"", CategoryName(compte, total.categorie)});
        WriteLine(report, {"", "", "M\x90me jour du mois", std::to_string(total.sameDayOfMonth)});
        WriteLine(report, {"", "", "M\x90me jour de la semaine", std::to_string(total.sameWeekday)});
        WriteLine(report, {"", "", "M\x90me semaine/week-end", std::to_string(total.sameDayKind)});
        WriteLine(report, {"", "", "M\x90me mois", std::to_string(total.sameMonth)});
        WriteLine(report, {"", "", "R\x8Esultat", Decimals(total.score)});
    }
}

// Replaces the first occurrence of the month's name, found without regard to case.
void ReplaceMonthName(StringPtr label, std::uint16_t month, const char* replacement) {
    Str255 name;
    GetMonthName(month, name);
    // The position counts from 1, with 0 for not found, hence the at - 1 further down.
    const int at = FindPString(label, name, false);
    if (at == 0)
        return;
    std::string text = Name(label);
    // The replacement can be longer than the month's name, so the label may grow; it is cut to 255
    // characters before it is copied back.
    text.replace(static_cast<std::size_t>(at - 1), name[0], replacement);
    CopyPString(label, Text(text.substr(0, 255)).GetPtr(), 255);
}

// Upper case first, so that labels differing only in case get the same key and sort next to each
// other.
std::u16string LabelKey(const Operation& operation) {
    Str255 label;
    CopyPString(label, operation.libelle, 99);
    UppercasePString(label);
    return PStringSortKey(label);
}

}  // namespace

// Gathers the evidence anew at each call. AnalyseCategories calls Rank directly with lists it has
// already read, which spares it a pass over the account for each ranking.
void RankCategories(QLRCompte& compte, bool expenses, CPDate date, std::vector<TestCategoriesTotal>& totals,
                    CPTabCrStream* report, const double weights[5]) {
    Rank(compte, Candidates(compte, expenses), date, totals, report, weights);
}

// Sorts by category and label, replaces month names by placeholders, then joins equal neighbours
// and replaces the caller's list with the result. The items come back with altered labels, so they
// are fit for counting and reporting but not for writing back to the account.
void GroupTestItems(QLRCompte& compte, std::vector<TestCategoriesItem>& items, CPTabCrStream* report) {
    std::stable_sort(items.begin(), items.end(), [](const TestCategoriesItem& a, const TestCategoriesItem& b) {
        if (a.operation.categorie != b.operation.categorie)
            return static_cast<std::int16_t>(a.operation.categorie) < static_cast<std::int16_t>(b.operation.categorie);
        return LabelKey(a.operation) < LabelKey(b.operation);
    });
    for (TestCategoriesItem& item : items) {
        const std::uint16_t month = GetCPDateMonth(item.operation.date);
        Str255 label;
        CopyPString(label, item.operation.libelle, 99);
        // Makes labels that follow the calendar comparable: "Loyer mars" dated in March and "Loyer
        // avril" dated in April both become "Loyer MOIS". The names of the next and previous
        // months get marks of their own, wrapping from December to January and back.
        ReplaceMonthName(label, month, "MOIS");
        ReplaceMonthName(label, static_cast<std::uint16_t>(month % 12 + 1), "MOIS+");
        ReplaceMonthName(label, static_cast<std::uint16_t>(month == 1 ? 12 : month - 1), "MOIS-");
        CopyPString(item.operation.libelle, label, 99);
    }
    std::vector<TestCategoriesItem> merged;
    for (const TestCategoriesItem& item : items) {
        if (!merged.empty() && merged.back().operation.categorie == item.operation.categorie &&
            EqualPStrings(merged.back().operation.libelle, item.operation.libelle, false))
            merged.back().count += 1;
        else
            merged.push_back(item);
    }
    items = std::move(merged);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The category's name is written once, ahead of its first label; this relies on the sort
        // keeping a category's items together.
        if (i == 0 || items[i].operation.categorie != items[i - 1].operation.categorie)
            WriteLine(report, {"", CategoryName(compte, static_cast<std::int16_t>(items[i].operation.categorie))});
        WriteLine(report, {"", "", std::to_string(items[i].count), Name(items[i].operation.libelle)});
    }
}

// False when the user cancels the file choice, before any file is touched. The work grows quickly:
// each combination of weights ranks each recent operation again, and each ranking goes through all
// the evidence and sorts it.
bool AnalyseCategories(QLRCompte& compte) {
    const CPPString name = Text(kFileName);
    CPFileSpec chosen;
    bool replace = true;
    if (!ChooseSaveFile(name.GetPtr(), name.GetPtr(), nullptr, FourCC("TEXT"), chosen, replace, 0))
        return false;
    CPFileStream file = CPFileStream::FromFileSpec(chosen);
    if (file.Exists())
        file.Delete();
    // TEXT with creator ttxt is the classic Mac OS pair for a plain text document.
    file.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    file.Open(CPFileStream::kReadWrite);
    CPTabCrStream text(file, true);

    const CPDate now = GetCurrentCPDate();
    const CPDate yearAgo = ChangeCPDateYear(now, static_cast<std::uint16_t>(GetCPDateYear(now) - 1));
    std::vector<Operation> recent;
    Operation operation;
    std::uint32_t position = 0;
    // The operations to test are chosen more widely than the evidence: a category and a recent
    // date are enough, whatever the amount or the mode of payment. Some may therefore belong to
    // categories that the evidence never contains.
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position))
        if (operation.categorie != 0 && CompareCPDates(operation.date, yearAgo, false) >= 0)
            recent.push_back(operation);
    // The evidence is read once for the whole run.
    const std::vector<Operation> expenses = Candidates(compte, true);
    const std::vector<Operation> income = Candidates(compte, false);

    std::vector<TestCategoriesStat> stats;
    double weights[5] = {};
    for (const double w1 : kWeightValues)
        for (const double w2 : kWeightValues)
            for (const double w3 : kWeightValues)
                for (const double w4 : kWeightValues)
                    for (const double w5 : kWeightValues) {
                        TestCategoriesStat stat;
                        const double chosenWeights[5] = {w1, w2, w3, w4, w5};
                        std::copy(std::begin(chosenWeights), std::end(chosenWeights), weights);
                        std::copy(std::begin(chosenWeights), std::end(chosenWeights), stat.weights);
                        double positions = 0.0;
                        double squares = 0.0;
                        std::vector<TestCategoriesTotal> totals;
                        for (const Operation& tested : recent) {
                            // The sign of the amount chooses the evidence, an amount of 0 going
                            // with the income. The null report keeps these many rankings out of
                            // the file.
                            Rank(compte, tested.montant < 0.0 ? expenses : income, tested.date, totals, nullptr,
                                 weights);
                            const auto at = std::find_if(totals.begin(), totals.end(), [&](const auto& total) {
                                return total.categorie == static_cast<std::int16_t>(tested.categorie);
                            });
                            // An operation whose category was not ranked counts neither as an
                            // answer nor as a mistake, so the means below cover ranked ones alone.
                            if (at == totals.end())
                                continue;
                            const auto p = static_cast<std::uint32_t>(at - totals.begin()) + 1;
                            ++stat.answers;
                            positions += p;
                            if (p == 1)
                                ++stat.goodAnswers;
                            if (p <= 3)
                                ++stat.goodThreeAnswers;
                            if (p >= 2) {
                                // How far the right category's score lies behind the leader's. A
                                // first place has no gap but still counts in the divisor: one
                                // first place and one gap of 0.3 give the square root of 0.09 / 2,
                                // about 0.21.
                                const double gap = at->score - totals.front().score;
                                squares += gap * gap;
                                stat.highestPosition = std::max(stat.highestPosition, p);
                            }
                        }
                        // Prevents a division by zero when no operation could be ranked, as in an
                        // account without recent evidence.
                        if (stat.answers > 0) {
                            stat.meanPosition = positions / stat.answers;
                            stat.spread = std::sqrt(squares / stat.answers);
                        }
                        stats.push_back(stat);
                    }

    // The headings stand in the order of the fields written below, eleven in each line, so a
    // column must be added or moved in both places.
    WriteLine(&text, {"sameDayOfMonth", "sameDayOfWeek", "sameDayKindOfWeek", "sameMonth", "sameSpecialMonth",
                      "ecart type", "pos moyenne", "pos maximum", "good answers", "good 3 answers", "answers"});
    for (const TestCategoriesStat& stat : stats)
        WriteLine(&text, {Decimals(stat.weights[0]), Decimals(stat.weights[1]), Decimals(stat.weights[2]),
                          Decimals(stat.weights[3]), Decimals(stat.weights[4]), Decimals(stat.spread),
                          Decimals(stat.meanPosition), Decimals(stat.highestPosition), Decimals(stat.goodAnswers),
                          Decimals(stat.goodThreeAnswers), std::to_string(stat.answers)});
    file.Close();
    return true;
}
