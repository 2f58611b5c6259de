#pragma once
// The frame of the artist-author editions (rights received, income, expenses): the operations of
// the chosen accounts dated in the period become rows, which are sorted, then cut into groups by
// the sort's key with a header and a total each and a grand total at the end, then into pages by
// fixed heights. A page draws its heading and footer, then its rows up to the next page break,
// the running totals (rounded at every addition) going on from one page to the next. What sets
// the three apart (the row record, what qualifies, the keys, the order, the texts and the
// drawing of each kind of row) comes from a traits type.

#include "app/business/reports/QLRReportFrame.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <map>
#include <utility>

class CPPlatformPrintPreview;
class QLRCompte;
class QLRUserPreferences;

namespace qlr_edition {
// Kinds of rows.
constexpr std::uint32_t kPageBreak = 1;
constexpr std::uint32_t kDetail = 2;
constexpr std::uint32_t kHeader = 3;
constexpr std::uint32_t kTotal = 4;
constexpr std::uint32_t kGrandTotal = 5;
// What a row takes of a page when the pages are counted.
constexpr std::int32_t kDetailHeight = 13;
constexpr std::int32_t kFirstHeaderHeight = 32;
constexpr std::int32_t kHeaderHeight = 42;
constexpr std::int32_t kTotalHeight = 20;
constexpr std::int32_t kGrandTotalHeight = 30;
// What a row takes when it is drawn; a group total leaves a gap after it.
constexpr std::int16_t kDrawnHeader = 32;
constexpr std::int16_t kDrawnTotal = 20;
constexpr std::int16_t kTotalGap = 10;
constexpr std::int16_t kFontSize = 8;
constexpr std::int16_t kTitleSize = 9;
}  // namespace qlr_edition

// The fields every row of an edition starts with. Header and total rows carry the key of their
// group and no amounts.
struct QLREditionRow {
    std::uint32_t typeLigne = qlr_edition::kDetail;
    // The open account the entry comes from; not owned.
    QLRCompte* compte = nullptr;
    // Positions of the operation and of the split line (0: the operation itself) in the account.
    std::uint32_t operation = 0;
    std::uint32_t sousOperation = 0;
    std::uint16_t mois = 0;
    std::uint16_t annee = 0;
    // The reconciliation date when set, else the operation's.
    CPDate date = 0;
    // The group's ids (0: none).
    std::uint16_t tiers = 0;
    std::uint16_t categorie = 0;
};

// The height a row takes when the pages are counted; the header that opens the edition is lower.
std::int32_t EditionRowHeight(std::uint32_t typeLigne, bool first);

// Page breaks inserted before each row that would make a page's rows taller than `height`; the
// row that opens a page is not counted on it. The number of pages, 1 at least.
template <typename Row>
std::uint16_t PaginateEditionRows(CPArray_T<Row>& rows, std::int32_t height) {
    const std::uint32_t count = rows.GetCount();
    CPArray_T<Row> paged(rows.GetGrowBy());
    std::uint16_t pages = 1;
    std::int32_t used = 0;
    for (std::uint32_t index = 1; index <= count; ++index) {
        Row row;
        rows.GetItem(index, row);
        used += EditionRowHeight(row.typeLigne, index == 1);
        if (used > height) {
            ++pages;
            Row pageBreak;
            pageBreak.typeLigne = qlr_edition::kPageBreak;
            paged.AddItem(pageBreak);
            used = 0;
        }
        paged.AddItem(row);
    }
    rows.RemoveAll();
    rows.AppendArray(paged);
    return pages;
}

// The group's ids of the account's lists, the account's categories read once per layout.
class QLREditionLists {
public:
    explicit QLREditionLists(QLRUserPreferences* group) : mGroup(group) {}

    // The account's category of that id; false when the id is 0 or the account lacks it.
    bool ReadCategorie(QLRCompte& compte, std::uint16_t id, Categorie& record);
    // Mapped by name, added to the group when it lacks it; 0 for 0 or an id the account lacks.
    std::uint16_t GroupCategorie(QLRCompte& compte, std::uint16_t id);
    std::uint16_t GroupTiers(QLRCompte& compte, std::uint16_t id);
    // The names in the group's lists (empty for 0), which the sort asks for again and again.
    const CPPString& CategorieName(std::uint16_t id);
    const CPPString& TiersName(std::uint16_t id);
    void Clear();

private:
    struct Known {
        bool exists = false;
        Categorie record;
        std::int32_t group = -1;
    };
    using Key = std::pair<const QLRCompte*, std::uint16_t>;
    Known& Find(QLRCompte& compte, std::uint16_t id);

    QLRUserPreferences* mGroup;
    std::map<Key, Known> mCategories;
    std::map<Key, std::uint16_t> mTiers;
    std::map<std::uint16_t, CPPString> mCategorieNames;
    std::map<std::uint16_t, CPPString> mTiersNames;
};

// What every edition shares with its traits: the group, the settings, the font and texts.
class QLREditionBase : public CPPrintable, public CPPrintHandler {
public:
    QLREditionBase(QLRUserPreferences* group, std::int16_t texts, CPPrintFormat* format);

    QLRUserPreferences* GetGroup() const { return mGroup; }
    const QLRLivreComptesInfos& GetInfos() const { return mInfos; }
    // The owner changes the settings, then lays the pages out again.
    void SetInfos(const QLRLivreComptesInfos& infos) { mInfos = infos; }
    CPPString Text(std::int16_t index) const { return CPPString::FromStringList(mTexts, index); }
    // With the group's decimals and thousands setting.
    CPPString Amount(double value) const;
    double Round(double value) const;
    void SetFont(CPGraphicEnv& env, std::int16_t size, std::int16_t style) const;
    QLREditionLists& Lists() { return mLists; }
    // The month's name, a space and the year.
    static CPPString MonthTitle(std::uint16_t mois, std::uint16_t annee);
    // The preview of the edition, titled with item 1 of its list ("^1": the group's name); it
    // goes with its window.
    CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override;
    CPPlatformPrintPreview* MakePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
        return CreatePrintPreview(printable, format);
    }

protected:
    // Every chosen open account, then every operation of it dated in the period, committed or
    // reconciled.
    template <typename Visit>
    void ForEachOperation(Visit&& visit);
    // The page's heading (the period's title, item `title` of the list) and footer.
    void DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t title, std::int16_t footer,
                       std::int16_t number);

    QLRUserPreferences* mGroup;
    QLRLivreComptesInfos mInfos;
    std::int16_t mTexts;
    std::int16_t mFont;
    QLREditionLists mLists;
};

// The drawing of the detail rows shared by the editions: the date, the operation's piece number,
// the payer (the operation's third party in the account; `noPayer` without one) and the label.
void DrawEditionRowTexts(const QLREditionBase& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                         const QLREditionRow& row, bool withPayer, ConstStringPtr noPayer);

template <typename Traits>
class QLREdition_T : public QLREditionBase {
public:
    using Item = typename Traits::Item;
    using Totals = typename Traits::Totals;

    // Default settings, nothing opened: the display hands the settings later.
    QLREdition_T(QLRUserPreferences* group, CPPrintFormat* format)
        : QLREditionBase(group, Traits::kTexts, format) {}
    // With its settings; the group opens all its accounts.
    QLREdition_T(QLRUserPreferences* group, const QLRLivreComptesInfos& infos, CPPrintFormat* format);

    const CPArray_T<Item>& GetItems() const { return mItems; }

    // Gathers, sorts, groups and paginates: down is the number of pages, 1 at least.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    // Pages are drawn in order; a page asked out of order (a printed range) first passes over the
    // pages before it without drawing, so that it is the page the preview shows.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Appended by the traits while gathering.
    std::uint32_t Append(const Item& item) {
        std::uint32_t index = 0;
        mItems.AddItem(item, &index);
        return index;
    }
    CPArray_T<Item>& Items() { return mItems; }

private:
    static int CompareThunk(const Item& a, const Item& b, std::uint32_t, void* context) {
        auto* self = static_cast<QLREdition_T*>(context);
        return Traits::Compare(*self, self->mInfos.type, a, b);
    }
    void Group();
    void Restart();
    // Draws the rows of one page at most; without an environment only the totals run.
    void DrawRows(CPGraphicEnv* env, const Rect& page);

    CPArray_T<Item> mItems{5};
    Totals mGroupTotals{};
    Totals mGrandTotals{};
    std::uint32_t mNextItem = 1;
    std::int32_t mDrawnPage = 0;
};

// ---- Implementation ----

template <typename Visit>
void QLREditionBase::ForEachOperation(Visit&& visit) {
    QLRReportComptes(mGroup, mInfos.whichComptes).ForEachOpen([&](QLRCompte& compte) {
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position)) {
            const CPDate date = operation.GetPointageDate();
            if (CompareCPDates(date, mInfos.debut, false) < 0 || CompareCPDates(date, mInfos.fin, false) > 0)
                continue;
            if (operation.status != 1 && operation.status != 2)
                continue;
            visit(compte, operation, position, date);
        }
    });
}

template <typename Traits>
QLREdition_T<Traits>::QLREdition_T(QLRUserPreferences* group, const QLRLivreComptesInfos& infos,
                                   CPPrintFormat* format)
    : QLREditionBase(group, Traits::kTexts, format) {
    mInfos = infos;
    QLRReportComptes(group, 2).Open();
}

template <typename Traits>
void QLREdition_T<Traits>::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                        bool& acrossFirst) {
    across = 1;
    acrossFirst = false;
    mItems.RemoveAll();
    mLists.Clear();
    ForEachOperation([this](QLRCompte& compte, const Operation& operation, std::uint32_t position, CPDate date) {
        Traits::Gather(*this, compte, operation, position, date);
    });
    mItems.Sort(this, &CompareThunk);
    Group();
    // The page's heading and footer bands are not the rows'.
    const std::int32_t height =
        (pageRect.bottom - pageRect.top) - (qlr_report::kHeaderHeight + qlr_report::kFooterHeight);
    down = PaginateEditionRows(mItems, height);
    Restart();
    mDrawnPage = 0;
}

template <typename Traits>
void QLREdition_T<Traits>::Group() {
    const std::uint32_t count = mItems.GetCount();
    if (count == 0)
        return;
    const std::uint8_t type = mInfos.type;
    CPArray_T<Item> grouped(mItems.GetGrowBy());
    auto keyed = [](const Item& row, std::uint32_t kind) {
        Item made;
        made.typeLigne = kind;
        made.mois = row.mois;
        made.annee = row.annee;
        made.tiers = row.tiers;
        made.categorie = row.categorie;
        return made;
    };
    bool inGroup = false;
    bool all = false;
    std::uint32_t header = 0;
    Item previous;
    auto close = [&]() {
        Item total = keyed(previous, qlr_edition::kTotal);
        Traits::SetWithholding(total, inGroup);
        grouped.AddItem(total);
        Item opened;
        grouped.GetItem(header, opened);
        Traits::SetWithholding(opened, inGroup);
        grouped.SetItem(header, opened);
    };
    for (std::uint32_t index = 1; index <= count; ++index) {
        Item row;
        mItems.GetItem(index, row);
        if (index == 1 || !Traits::SameKey(type, row, previous)) {
            if (index != 1)
                close();
            grouped.AddItem(keyed(row, qlr_edition::kHeader), &header);
            inGroup = false;
        }
        const bool withholding = Traits::HasWithholding(row);
        inGroup = inGroup || withholding;
        all = all || withholding;
        grouped.AddItem(row);
        previous = row;
    }
    close();
    Item grand = keyed(previous, qlr_edition::kGrandTotal);
    Traits::SetWithholding(grand, all);
    grouped.AddItem(grand);
    mItems.RemoveAll();
    mItems.AppendArray(grouped);
}

template <typename Traits>
void QLREdition_T<Traits>::Restart() {
    mNextItem = 1;
    mGroupTotals = Totals{};
    mGrandTotals = Totals{};
}

template <typename Traits>
void QLREdition_T<Traits>::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    const std::int16_t number = page->GetPageNumber();
    if (number <= 1 || number != mDrawnPage + 1) {
        Restart();
        for (std::int16_t earlier = 1; earlier < number; ++earlier)
            DrawRows(nullptr, pageRect);
    }
    DrawPageFrame(*env, pageRect, Traits::kTitle, Traits::kFooter, number);
    DrawRows(env, pageRect);
    mDrawnPage = number;
}

template <typename Traits>
void QLREdition_T<Traits>::DrawRows(CPGraphicEnv* env, const Rect& page) {
    auto y = static_cast<std::int16_t>(page.top + qlr_report::kHeaderHeight);
    std::int16_t boxTop = y;
    const std::uint8_t type = mInfos.type;
    const std::uint32_t count = mItems.GetCount();
    while (mNextItem <= count) {
        Item row;
        mItems.GetItem(mNextItem++, row);
        switch (row.typeLigne) {
        case qlr_edition::kPageBreak: return;
        case qlr_edition::kDetail:
            if (env != nullptr)
                Traits::DrawDetail(*this, *env, page, y, type, row);
            y = static_cast<std::int16_t>(y + qlr_edition::kDetailHeight);
            Traits::AddRow(*this, mGroupTotals, row);
            break;
        case qlr_edition::kHeader:
            boxTop = y;
            if (env != nullptr)
                Traits::DrawHeader(*this, *env, page, y, type, row);
            y = static_cast<std::int16_t>(y + qlr_edition::kDrawnHeader);
            break;
        case qlr_edition::kTotal:
            if (env != nullptr) {
                env->FrameRect(Rect{boxTop, page.left, static_cast<std::int16_t>(y + 1), page.right});
                Traits::DrawTotal(*this, *env, page, y, type, row, mGroupTotals);
            }
            y = static_cast<std::int16_t>(y + qlr_edition::kDrawnTotal + qlr_edition::kTotalGap);
            Traits::AddTotals(*this, mGrandTotals, mGroupTotals);
            mGroupTotals = Totals{};
            break;
        case qlr_edition::kGrandTotal:
            if (env != nullptr)
                Traits::DrawGrandTotal(*this, *env, page, y, type, row, mGrandTotals);
            y = static_cast<std::int16_t>(y + qlr_edition::kDrawnTotal);
            break;
        default: break;
        }
    }
}
