#pragma once
// The frame of the printed reports whose lines come in blocks: an outer group (a family, a type of
// third party, a VAT line) that always opens a page, cut into inner groups (a category, a third
// party, a month) with a total each, then the outer group's total and, at the end, the grand
// total. A report collects one item per operation part of the accounts it reads, sorts them and
// counts its pages; the pages are then drawn strictly in order, the running totals (rounded at
// every addition) going on from one page to the next.

#include "app/business/reports/QLRReportFrame.h"
#include "app/exchange/ledgers/QLRLedgerPages.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;

// HT, VAT and TTC.
struct QLRReportTotals {
    double ht = 0;
    double tva = 0;
    double ttc = 0;
};

// What every item of the block reports holds: where its operation part lies, its amounts and
// whether it opens a page.
struct QLRReportPart {
    QLRCompte* compte = nullptr;
    // The account's place among those the report reads, in the group's order: lines alike in
    // every key but their account come in that order, the same at every printing.
    std::int32_t compteRank = 0;
    // Positions of the operation and of the split line (0 for the operation's own part) in the
    // account's storage.
    std::uint32_t operation = 0;
    std::uint32_t sousOperation = 0;
    std::uint16_t tauxTva = 0;
    double montantHT = 0;
    double montantTVA = 0;
    double montantTTC = 0;
    // Set by pagination on the first item of every page after the first.
    std::uint8_t newPage = 0;
};

template <typename Item, typename Infos>
class QLRBlockReport_T : public CPPrintable, public CPPrintHandler {
public:
    // The accounts the settings name are opened.
    QLRBlockReport_T(QLRUserPreferences* group, const Infos& infos, CPPrintFormat* format)
        : CPPrintHandler(this, format), mGroup(group), mInfos(infos), mFont(ReportFont()) {
        QLRReportComptes(group, infos.whichComptes).Open();
    }
    // Default settings, nothing opened: its display hands it the settings later.
    QLRBlockReport_T(QLRUserPreferences* group, CPPrintFormat* format)
        : CPPrintHandler(this, format), mGroup(group), mFont(ReportFont()) {}

    const Infos& GetInfos() const { return mInfos; }
    void SetInfos(const Infos& infos) { mInfos = infos; }
    const CPArray_T<Item>& GetItems() const { return mItems; }
    const QLRReportTotals& GetGrandTotals() const { return mGrand; }

    // Collects, sorts and counts: down is the page count (0 without items).
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        mItems.RemoveAll();
        QLRReportComptes(mGroup, mInfos.whichComptes).ForEachOpenRanked([this](QLRCompte& compte, std::int32_t rank) {
            mCompteRank = rank;
            Collect(compte);
        });
        mItems.Sort(this, &CompareThunk);
        const QLRLedgerRunHeights heights{36, 15, 21, true, PageMargin()};
        down = CountLedgerPages(
            mItems, pageRect, heights, [this](const Item& a, const Item& b) { return SameOuter(a, b); },
            [this](const Item& a, const Item& b) { return SameInner(a, b); },
            static_cast<std::uint8_t Item::*>(&Item::newPage));
        across = 1;
        acrossFirst = false;
        ResetDrawState();
    }

    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        if (env == nullptr || page == nullptr)
            return;
        DrawPageFrame(*env, pageRect, page->GetPageNumber());
        DrawBody(*env, pageRect);
    }

    // The order of the items.
    virtual int Compare(const Item& a, const Item& b) = 0;

protected:
    static constexpr std::int16_t kLine = 11;
    static constexpr std::int16_t kInnerTotal = 15;
    static constexpr std::int16_t kOuterTotal = 21;
    static constexpr std::int16_t kGap = 10;

    // The items of one account, appended.
    virtual void Collect(QLRCompte& compte) = 0;
    virtual bool SameOuter(const Item& a, const Item& b) = 0;
    virtual bool SameInner(const Item& a, const Item& b) = 0;
    // Room kept at the foot of a page its block opens.
    virtual std::int32_t PageMargin() { return 0; }
    virtual void DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t number) = 0;
    // Each draws at y; `current` holds the keys of the groups drawn.
    virtual void DrawOuterHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current) = 0;
    virtual void DrawInnerHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current) = 0;
    virtual void DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& item) = 0;
    virtual void DrawInnerTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current,
                                const QLRReportTotals& totals) = 0;
    virtual void DrawOuterTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current,
                                const QLRReportTotals& totals) = 0;
    virtual void DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                const QLRReportTotals& totals) = 0;
    // The heights of the two headers.
    virtual std::int16_t OuterHeaderHeight() { return 21; }
    virtual std::int16_t InnerHeaderHeight() { return 15; }

    void Append(Item item) {
        item.compteRank = mCompteRank;
        if (qlr_report::Counts(item.montantHT) || qlr_report::Counts(item.montantTVA) ||
            qlr_report::Counts(item.montantTTC))
            mItems.AddItem(item);
    }
    void SetFont(CPGraphicEnv& env, std::int16_t size, std::int16_t style) {
        env.SetTextAttributes(mFont, size, style, 0);
    }
    void DrawAmount(CPGraphicEnv& env, std::int16_t right, std::int16_t y, double value) {
        env.DrawTextRight(right, y, ReportAmount(mGroup, value));
    }
    void Frame(CPGraphicEnv& env, const Rect& page, std::int16_t top, std::int16_t bottom) {
        env.FrameRect(Rect{top, page.left, bottom, page.right});
    }

    QLRUserPreferences* mGroup;
    Infos mInfos;
    CPArray_T<Item> mItems;
    std::int16_t mFont;

private:
    // The place of the account being collected.
    std::int32_t mCompteRank = 0;

    static int CompareThunk(const Item& a, const Item& b, std::uint32_t, void* context) {
        return static_cast<QLRBlockReport_T*>(context)->Compare(a, b);
    }

    void ResetDrawState() {
        mCurrentItem = 1;
        mCurrent = Item();
        mHasCurrent = false;
        mInner = mOuter = mGrand = QLRReportTotals();
    }

    void AddInto(QLRReportTotals& into, QLRReportTotals& from) {
        into.ht = RoundReportAmount(mGroup, into.ht + from.ht);
        into.tva = RoundReportAmount(mGroup, into.tva + from.tva);
        into.ttc = RoundReportAmount(mGroup, into.ttc + from.ttc);
        from = QLRReportTotals();
    }

    void DrawBody(CPGraphicEnv& env, const Rect& page) {
        const std::int16_t limit = static_cast<std::int16_t>(page.bottom - qlr_report::kFooterHeight);
        std::int16_t y = static_cast<std::int16_t>(page.top + qlr_report::kHeaderHeight);
        std::int16_t blockTop = y;
        bool firstOnPage = true;
        const std::uint32_t count = mItems.GetCount();
        while (mCurrentItem <= count) {
            Item item;
            mItems.GetItem(mCurrentItem, item);
            const bool otherOuter = !mHasCurrent || !SameOuter(item, mCurrent);
            const bool otherInner = otherOuter || !SameInner(item, mCurrent);
            if (!firstOnPage) {
                bool outerClosed = false;
                std::int16_t closedBottom = 0;
                if (otherInner) {
                    DrawInnerTotal(env, page, y, mCurrent, mInner);
                    y = static_cast<std::int16_t>(y + kInnerTotal + kGap);
                    AddInto(mOuter, mInner);
                    if (otherOuter) {
                        closedBottom = static_cast<std::int16_t>(y + 1);
                        Frame(env, page, blockTop, closedBottom);
                        outerClosed = true;
                        DrawOuterTotal(env, page, y, mCurrent, mOuter);
                        y = static_cast<std::int16_t>(y + kOuterTotal + kGap);
                        AddInto(mGrand, mOuter);
                    }
                }
                if (item.newPage != 0) {
                    Frame(env, page, blockTop, outerClosed ? closedBottom : limit);
                    return;
                }
            }
            if (otherOuter) {
                mCurrent = item;
                mHasCurrent = true;
                blockTop = y;
                DrawOuterHeader(env, page, y, mCurrent);
                y = static_cast<std::int16_t>(y + OuterHeaderHeight());
                DrawInnerHeader(env, page, y, mCurrent);
                y = static_cast<std::int16_t>(y + InnerHeaderHeight());
            } else if (otherInner) {
                mCurrent = item;
                DrawInnerHeader(env, page, y, mCurrent);
                y = static_cast<std::int16_t>(y + InnerHeaderHeight());
            }
            if (y + kLine > limit) {
                Frame(env, page, blockTop, limit);
                return;
            }
            mInner.ht = RoundReportAmount(mGroup, mInner.ht + item.montantHT);
            mInner.tva = RoundReportAmount(mGroup, mInner.tva + item.montantTVA);
            mInner.ttc = RoundReportAmount(mGroup, mInner.ttc + item.montantTTC);
            DrawLine(env, page, y, item);
            y = static_cast<std::int16_t>(y + kLine);
            mCurrent = item;
            mHasCurrent = true;
            ++mCurrentItem;
            firstOnPage = false;
        }
        if (firstOnPage)
            return;
        DrawInnerTotal(env, page, y, mCurrent, mInner);
        AddInto(mOuter, mInner);
        const std::int16_t innerBottom = static_cast<std::int16_t>(y + kInnerTotal);
        Frame(env, page, blockTop, static_cast<std::int16_t>(innerBottom + 11));
        y = static_cast<std::int16_t>(innerBottom + kGap);
        DrawOuterTotal(env, page, y, mCurrent, mOuter);
        AddInto(mGrand, mOuter);
        DrawGrandTotal(env, page, static_cast<std::int16_t>(y + kOuterTotal), mGrand);
    }

    Item mCurrent;
    bool mHasCurrent = false;
    std::uint32_t mCurrentItem = 1;
    QLRReportTotals mInner;
    QLRReportTotals mOuter;
    QLRReportTotals mGrand;
};
