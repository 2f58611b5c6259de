/*
 * Prints the statement of one third party, drawn from the group's open accounts, with a running
 * balance and letter codes that tie each settled line to its settlement. GetPageRange does all the
 * preparation: it collects the lines, works out their printed order, letters them, marks the page
 * starts and stores them in mLines in that order. DrawPage then consumes mLines from mNextLine and
 * adds to the totals as it goes, so pages have to be drawn in sequence after GetPageRange. The
 * client and supplier reports differ only in the title they pass.
 */
#include "app/business/thirdparties/QLRCompteTiersReport.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

constexpr std::int16_t kStatementTexts = 654;
constexpr std::int16_t kStatementBold = 1;
// The page's bands: the header above the lines, the footer below them, and the room they leave.
constexpr std::int32_t kStatementBands = 85;
// The height of one line. LinesPerPage divides by it and DrawPage steps down by it, so the page
// breaks and the drawing agree only while both use this value.
constexpr std::int32_t kStatementLine = 11;
// Amounts closer to zero than this count as nothing: sums of doubles seldom cancel out exactly.
constexpr double kStatementZero = 0.0001;

CPPString StatementText(std::int16_t item) {
    return CPPString::FromStringList(kStatementTexts, item);
}

CPPString StatementAmount(double value) {
    Str255 text{};
    DoubleToPString(text, 2, true, value);
    return CPPString::FromPString(text);
}

// Two status values count as settled. Such an operation produces two lines in the statement, any
// other just one.
bool IsSettled(const Operation& operation) {
    return operation.status == 1 || operation.status == 2;
}

}  // namespace

QLRCompteTiersReport::QLRCompteTiersReport(QLRUserPreferences& group, std::int16_t tiers, CPPrintFormat* format,
                                           std::int16_t titleItem, bool openComptes)
    : CPPrintHandler(this, format), mGroup(group), mTiers(tiers), mTitleItem(titleItem) {
    mFont = GetFontNumber(CPPString::FromCString("Arial").GetPtr());
    // BuildLines sees only accounts that are open, so a real statement opens them here, before any
    // line is collected. The previews pass false and do without.
    if (openComptes)
        mGroup.OpenModuleComptes(1, false);
}

std::int32_t QLRCompteTiersReport::LinesPerPage(const Rect& pageRect) {
    // Above the first line DrawPage uses 25 + 20 points, below the last 19 + 20, which makes 84 of
    // the 85 set aside. A page 700 high leaves 615, and 615 / 11 gives 55 lines.
    const std::int32_t room = (pageRect.bottom - pageRect.top) - kStatementBands;
    // At least one line even on a tiny page: MarkPages takes a remainder by this number, and zero
    // would be a division by zero.
    return std::max<std::int32_t>(1, room / kStatementLine);
}

// Writes `counter` in base 26 with A as the zero digit, padded on the left with A to a common
// width. With 30 pairs the width is 2, so 0 gives "AA", 25 gives "AZ" and 26 gives "BA".
CPPString QLRCompteTiersReport::LetterCode(std::uint32_t counter, std::uint32_t pairs) {
    std::string digits;
    // The body runs at least once, so that counter 0 yields "A" and not an empty code.
    do {
        digits.insert(digits.begin(), static_cast<char>('A' + counter % 26));
        counter /= 26;
    } while (counter != 0);
    std::size_t width = 0;
    // The width is the number of base-26 digits in the count of pairs itself, not in the highest
    // counter: 25 pairs need one letter, 26 already get two.
    for (std::uint32_t rest = pairs; rest != 0; rest /= 26)
        ++width;
    if (digits.size() < width)
        digits.insert(digits.begin(), width - digits.size(), 'A');
    return CPPString::FromCString(digits.c_str());
}

// ---- Lines ----

void QLRCompteTiersReport::AddLine(std::vector<QLRCompteTiersReportItem>& lines, QLRCompteTiersReportItem& line) {
    line.settled = IsSettled(line.operation) ? 1 : 0;
    // Numbers start at 1, which leaves 0 to mean a line without a pair. The number is set before
    // the line is copied, so that both lines of the pair carry it.
    if (line.settled != 0)
        line.pair = ++mPairs;
    lines.push_back(line);
    if (line.settled == 0)
        return;
    // The settlement starts as a full copy, keeping account, operation and pair number. Its amount
    // is the opposite, so the two cancel in the balance: a line of 120 is followed, on the day
    // given by GetPointageDate, by one of -120.
    QLRCompteTiersReportItem& settlement = lines.emplace_back(line);
    settlement.amount = -line.amount;
    settlement.settlement = 1;
    settlement.date = line.operation.GetPointageDate();
}

void QLRCompteTiersReport::BuildLines(std::vector<QLRCompteTiersReportItem>& lines) {
    // Restarted because the page range may be worked out more than once for the same report, and
    // Letter sizes its table from this count.
    mPairs = 0;
    CPResourceSet* groupTiers = mGroup.GetTiersSet();
    // Third party 0, as in the previews, or one no longer in the group's set leaves the list
    // empty.
    if (mTiers == 0 || groupTiers == nullptr || !groupTiers->Exists(mTiers))
        return;
    // The name is the link between the sets: each account has its own set of third parties, where
    // the same one may have another id.
    Str255 name{};
    groupTiers->GetName(mTiers, name);
    const std::int32_t count = mGroup.CountComptes();
    // Room for a line and its settlement per operation is only reserved: untouched, it costs nothing.
    std::size_t operations = 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (mGroup.FindOpenCompte(position, compte, false) && compte != nullptr)
            operations += compte->CountOperations();
    }
    // Two per operation is an estimate, not a limit. An operation with several splits for this
    // third party can give more lines, and the vector then grows as usual.
    lines.reserve(2 * operations);
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (!mGroup.FindOpenCompte(position, compte, false) || compte == nullptr)
            continue;
        CPResourceSet* compteTiers = compte->GetTiersSet();
        if (compteTiers == nullptr || !compteTiers->ExistsNamed(name))
            continue;
        // The id within this account, valid only for its own operations and splits; it is looked
        // up again for each account.
        const auto id = static_cast<std::uint16_t>(compteTiers->GetIDByName(name));
        Operation operation;
        std::uint32_t at = 0;
        // Advancing sits in the loop header, so the `continue` statements below still move on to
        // the next operation.
        for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at)) {
            QLRCompteTiersReportItem line;
            line.compte = compte;
            line.comptePosition = position;
            line.position = at;
            line.operation = operation;
            line.date = operation.date;
            SousOperation split;
            std::uint32_t splitAt = 0;
            if (operation.tiers == id) {
                // The third party's share: the splits of another third party (or none) are not its.
                double amount = -operation.montant;
                // The statement's sign is the reverse of the account's. For an operation of -100
                // with a split of -30 for somebody else, the amount starts at 100 and ends at 70.
                for (bool s = compte->FirstSousOperation(operation, split, splitAt); s;
                     s = compte->NextSousOperation(operation, split, splitAt))
                    if (split.tiers != id)
                        amount += split.montant;
                // Splits for others can use up the whole operation; no line is made then, and no
                // pair number is spent.
                if (amount > -kStatementZero && amount < kStatementZero)
                    continue;
                line.amount = amount;
                AddLine(lines, line);
                continue;
            }
            // The operation itself is for another third party, or none, but some of its splits may
            // be for this one. Each of those becomes a line of its own and, if the operation is
            // settled, a pair of its own.
            for (bool s = compte->FirstSousOperation(operation, split, splitAt); s;
                 s = compte->NextSousOperation(operation, split, splitAt)) {
                if (split.tiers != id)
                    continue;
                // A fresh copy for each split, because AddLine writes the settled mark and pair
                // number into the line it is given.
                QLRCompteTiersReportItem part = line;
                part.amount = -split.montant;
                part.splitPosition = at;
                CopyPString(part.splitLabel, split.libelle, 99);
                AddLine(lines, part);
            }
        }
    }
}

// Returns positions in `lines` in printing order and leaves the vector itself untouched; Letter,
// MarkPages and the final copy all go through these positions.
std::vector<std::uint32_t> QLRCompteTiersReport::SortLines(const std::vector<QLRCompteTiersReportItem>& lines) {
    // By day, the lines before the settlements; then, so that a statement prints the same each
    // time, the account's place and the operation's; lines equal in all of these keep their order.
    // Each line's day is worked out once, and small keys are sorted, not the lines themselves.
    struct Key {
        std::int64_t day;
        std::uint8_t settlement;
        std::int32_t comptePosition;
        std::uint32_t position;
        // Both the way back to the line and the last tie-breaker. std::sort does not preserve the
        // order of equal elements, so the index makes every key distinct.
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const QLRCompteTiersReportItem& line = lines[n];
        keys.push_back(Key{CPDateSortKey(line.date, false), line.settlement, line.comptePosition, line.position,
                           static_cast<std::uint32_t>(n)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        // std::tie compares field by field, from left to right. For an operation settled on its
        // own day, settlement 0 sorts before 1, so the balance rises or falls first and then
        // returns.
        return std::tie(a.day, a.settlement, a.comptePosition, a.position, a.index) <
               std::tie(b.day, b.settlement, b.comptePosition, b.position, b.index);
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.index);
    return order;
}

// Has to follow the sort: codes are handed out as pairs first appear in printing order, so they
// run upwards down the statement whatever account the lines came from. The second line of a pair
// finds its code already there and reuses it.
void QLRCompteTiersReport::Letter(std::vector<QLRCompteTiersReportItem>& lines,
                                  const std::vector<std::uint32_t>& order) const {
    // Each pair's code, given in the order of the pairs' first lines.
    // A code is a few letters: kept short, not as a full string per pair.
    std::vector<std::array<unsigned char, sizeof QLRCompteTiersReportItem::letters>> codes(mPairs + 1);
    // The table is indexed by pair number, hence its extra entry for the unused 0. Its bytes start
    // at zero, and a length byte of 0 means that no code has been given yet.
    std::uint32_t counter = 0;
    for (const std::uint32_t index : order) {
        QLRCompteTiersReportItem& line = lines[index];
        if (line.pair == 0 || line.pair > mPairs)
            continue;
        unsigned char* code = codes[line.pair].data();
        // Seven letters are enough for any 32-bit count, as 26 to the power 7 is about 8 billion.
        if (code[0] == 0)
            CopyPString(code, LetterCode(counter++, mPairs).GetPtr(), 7);
        CopyPString(line.letters, code, 7);
    }
}

// Marks the first line of each page by its place in printing order. With 55 lines per page and 120
// lines, places 0, 55 and 110 are marked and the answer is 3; without lines it is 0.
std::uint16_t QLRCompteTiersReport::MarkPages(std::vector<QLRCompteTiersReportItem>& lines,
                                              const std::vector<std::uint32_t>& order, const Rect& pageRect) {
    const auto perPage = static_cast<std::uint32_t>(LinesPerPage(pageRect));
    std::uint16_t pages = 0;
    for (std::size_t n = 0; n < order.size(); ++n) {
        QLRCompteTiersReportItem& line = lines[order[n]];
        line.newPage = n % perPage == 0 ? 1 : 0;
        if (line.newPage != 0)
            ++pages;
    }
    return pages;
}

// Does all the work that precedes drawing. The order of the steps matters: sorting needs every
// line, while the letters and page marks depend on the sorted order and must be in the lines
// before they are copied to mLines.
void QLRCompteTiersReport::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                        bool& acrossFirst) {
    // The lines are made in plain memory, ordered through their keys and written to the list once
    // in their order: a statement's lines run to tens of megabytes, which the list, grown a few
    // lines at a time, would copy again and again.
    std::vector<QLRCompteTiersReportItem> lines;
    BuildLines(lines);
    const std::vector<std::uint32_t> order = SortLines(lines);
    Letter(lines, order);
    across = 1;
    down = MarkPages(lines, order, pageRect);
    acrossFirst = true;
    mLines.RemoveAll();
    mLines.SetCount(static_cast<std::uint32_t>(order.size()));
    // The list counts from 1 and the vector from 0. After this copy the printing order is the
    // list's own order, and the positions are no longer needed.
    for (std::size_t n = 0; n < order.size(); ++n)
        mLines.SetItem(static_cast<std::uint32_t>(n + 1), lines[order[n]]);
    // DrawPage adds to these from page to page, so a new run has to start from zero and from the
    // first line.
    mDebit = mCredit = mBalance = 0.0;
    mNextLine = 1;
}

// ---- Drawing ----

void QLRCompteTiersReport::SetFont(CPGraphicEnv& env, std::int16_t size, bool bold) {
    env.SetTextAttributes(mFont, size, bold ? kStatementBold : 0, 0);
}

CPPString QLRCompteTiersReport::LineLabel(const QLRCompteTiersReportItem& line) const {
    CPPString label = CPPString::FromPString(line.operation.libelle);
    // For a split the label reads "operation/split", so that the line can be traced to its parent
    // operation.
    if (line.splitPosition != 0) {
        label += CPPString::FromCString("/").GetPtr();
        label += line.splitLabel;
    }
    if (line.settlement == 0)
        return label;
    // A settlement wraps the label in a text of its own, then adds the payment mode and the cheque
    // number where there are any.
    CPPString text = StatementText(13);
    ReplaceParam(text.GetPtr(), 1, label.GetPtr());
    CPResourceSet* modes = line.compte != nullptr ? line.compte->GetModesSet() : nullptr;
    // Mode ids belong to the operation's own account, hence the set taken from line.compte. A mode
    // of 0, or one missing from that set, is left out.
    if (modes != nullptr && line.operation.mode != 0 && modes->Exists(static_cast<std::int16_t>(line.operation.mode))) {
        Str255 mode{};
        modes->GetName(static_cast<std::int16_t>(line.operation.mode), mode);
        text += StatementText(12).GetPtr();
        text += mode;
    }
    if (line.operation.noCheque[0] != 0) {
        text += CPPString::FromCString(" ").GetPtr();
        text += line.operation.noCheque;
    }
    return text;
}

void QLRCompteTiersReport::DrawHeader(CPGraphicEnv& env, const Rect& page, std::int16_t pageNumber) {
    const auto top = static_cast<std::int16_t>(page.top + 15);
    QLRUserAddress address;
    mGroup.GetUserAddress(address);
    CPPString company = CPPString::FromPString(address.company);
    // A group without a company name is headed by its file name instead.
    if (company.Length() == 0)
        mGroup.GetFileName(company.GetPtr());
    SetFont(env, 10, true);
    env.DrawText(page.left, top, company.GetPtr());
    CPPString title = StatementText(mTitleItem);
    Str255 name{};
    // If the third party does not exist, the name stays empty and the title is still printed, with
    // nothing in place of its parameter.
    if (mGroup.GetTiersSet() != nullptr && mGroup.GetTiersSet()->Exists(mTiers))
        mGroup.GetTiersSet()->GetName(mTiers, name);
    ReplaceParam(title.GetPtr(), 1, name);
    SetFont(env, 9, false);
    env.DrawTextCentered(page.left, page.right, top, title.GetPtr());
    Str255 today{};
    DateToPString(GetCurrentCPDate(), today);
    SetFont(env, 10, false);
    env.DrawTextRight(page.right, top, today);
    CPPString footer = StatementText(14);
    ReplaceParam(footer.GetPtr(), 1, CPPString::FromCString(std::to_string(pageNumber).c_str()).GetPtr());
    SetFont(env, 11, false);
    env.DrawTextCentered(page.left, page.right, static_cast<std::int16_t>(page.bottom - 5), footer.GetPtr());
}

void QLRCompteTiersReport::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr)
        return;
    const std::int16_t pageNumber = page != nullptr ? static_cast<std::int16_t>(page->GetPageNumber()) : 1;
    DrawHeader(*env, pageRect, pageNumber);
    // Rect lists top, left, bottom, right. The frame leaves 25 points above for the header and 20
    // below for the page number, which DrawHeader places 5 points from the bottom.
    const Rect area{static_cast<std::int16_t>(pageRect.top + 25), pageRect.left,
                    static_cast<std::int16_t>(pageRect.bottom - 20), pageRect.right};
    env->FrameRect(area);
    const std::int16_t left = area.left;
    const std::int16_t right = area.right;
    SetFont(*env, 8, true);
    const auto titles = static_cast<std::int16_t>(area.top + 12);
    env->DrawText(static_cast<std::int16_t>(left + 5), titles, StatementText(4).GetPtr());
    env->DrawText(static_cast<std::int16_t>(left + 55), titles, StatementText(5).GetPtr());
    env->DrawText(static_cast<std::int16_t>(left + 115), titles, StatementText(6).GetPtr());
    // The right-aligned columns sit at fixed distances from the right edge: balance 10, credit 70,
    // debit 130 and letters 190. The line loop and the totals repeat these offsets, so a column
    // has to be moved in all three places.
    env->DrawTextRight(static_cast<std::int16_t>(right - 10), titles, StatementText(10).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 70), titles, StatementText(9).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 130), titles, StatementText(8).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 190), titles, StatementText(7).GetPtr());
    env->MoveTo(left, static_cast<std::int16_t>(area.top + 19));
    env->LineTo(static_cast<std::int16_t>(right - 1), static_cast<std::int16_t>(area.top + 19));

    SetFont(*env, 8, false);
    const std::int16_t decimals = mGroup.GetDecimales();
    auto y = static_cast<std::int16_t>(area.top + 20);
    // A page's first line is itself marked newPage. This flag lets it through; without it, the
    // loop would stop at once on every page and never advance.
    bool first = true;
    while (mNextLine <= mLines.GetCount()) {
        QLRCompteTiersReportItem line;
        mLines.GetItem(mNextLine, line);
        if (line.newPage != 0 && !first)
            break;
        first = false;
        const auto text = static_cast<std::int16_t>(y + 10);
        // Rounded at each step, so that tiny binary errors do not pile up over a long statement.
        mBalance = RoundDouble(decimals, mBalance + line.amount);
        Str255 date{};
        DateToPString(line.date, date);
        env->DrawText(static_cast<std::int16_t>(left + 5), text, date);
        env->DrawText(static_cast<std::int16_t>(left + 55), text, line.operation.noPiece);
        CPPString label = LineLabel(line);
        // The label starts at left + 115, so this width ends it at right - 215, 5 points short of
        // the letters.
        env->TruncateTextToWidth(label.GetPtr(), static_cast<std::int16_t>(right - left - 330), 0, true);
        env->DrawText(static_cast<std::int16_t>(left + 115), text, label.GetPtr());
        env->DrawTextRight(static_cast<std::int16_t>(right - 10), text, StatementAmount(mBalance).GetPtr());
        // A positive amount goes to the credit column, a negative one to the debit column without
        // its sign. A zero amount fills neither.
        if (line.amount > 0)
            env->DrawTextRight(static_cast<std::int16_t>(right - 70), text, StatementAmount(line.amount).GetPtr());
        else if (line.amount < 0)
            env->DrawTextRight(static_cast<std::int16_t>(right - 130), text, StatementAmount(-line.amount).GetPtr());
        env->DrawText(static_cast<std::int16_t>(right - 210), text, line.letters);
        // Debits are summed as positive numbers: an amount of -40 adds 40 to mDebit.
        if (line.amount < 0)
            mDebit -= line.amount;
        else
            mCredit += line.amount;
        // Kept in the object between calls, so the next page resumes at the line that stopped this
        // one.
        ++mNextLine;
        y = static_cast<std::int16_t>(y + kStatementLine);
    }

    SetFont(*env, 8, true);
    // The totals cover every line drawn since GetPageRange, not just this page's: earlier pages
    // show the sums so far, the last one those of the whole statement.
    const auto totals = static_cast<std::int16_t>(area.bottom - 8);
    env->MoveTo(left, static_cast<std::int16_t>(area.bottom - 19));
    env->LineTo(static_cast<std::int16_t>(right - 1), static_cast<std::int16_t>(area.bottom - 19));
    env->DrawText(static_cast<std::int16_t>(left + 5), totals, StatementText(11).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 10), totals, StatementAmount(mBalance).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 70), totals, StatementAmount(mCredit).GetPtr());
    env->DrawTextRight(static_cast<std::int16_t>(right - 130), totals, StatementAmount(mDebit).GetPtr());
}

// ---- Clients and suppliers ----

QLRCompteClientReport::QLRCompteClientReport(QLRUserPreferences& group, std::int16_t tiers, CPPrintFormat* format)
    : QLRCompteTiersReport(group, tiers, format, 2, true) {}

// The preview form passes third party 0 and opens no accounts, so BuildLines finds nothing and the
// report has no lines.
QLRCompteClientReport::QLRCompteClientReport(QLRUserPreferences& group, CPPrintFormat* format)
    : QLRCompteTiersReport(group, 0, format, 2, false) {}

// The caller owns the report. It keeps a reference to the group, which therefore has to outlive
// it.
std::unique_ptr<QLRCompteClientReport> QLRCompteClientReport::ForPreview(QLRUserPreferences& group,
                                                                         CPPrintFormat* format) {
    return std::unique_ptr<QLRCompteClientReport>(new QLRCompteClientReport(group, format));
}

// Title item 3 instead of the clients' 2; collecting, lettering and drawing are the same, with
// amounts signed the same way.
QLRCompteFournisseurReport::QLRCompteFournisseurReport(QLRUserPreferences& group, std::int16_t tiers,
                                                       CPPrintFormat* format)
    : QLRCompteTiersReport(group, tiers, format, 3, true) {}

// As for clients, the preview form does without a third party and leaves the accounts as they are.
QLRCompteFournisseurReport::QLRCompteFournisseurReport(QLRUserPreferences& group, CPPrintFormat* format)
    : QLRCompteTiersReport(group, 0, format, 3, false) {}

std::unique_ptr<QLRCompteFournisseurReport> QLRCompteFournisseurReport::ForPreview(QLRUserPreferences& group,
                                                                                   CPPrintFormat* format) {
    return std::unique_ptr<QLRCompteFournisseurReport>(new QLRCompteFournisseurReport(group, format));
}
