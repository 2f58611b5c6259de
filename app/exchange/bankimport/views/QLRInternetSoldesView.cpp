/*
 * Shows two panels of three cells, the third cell holding the first amount less the second.
 * Amounts are worked out afresh from the account and the module for each drawing, so a change of
 * balance needs only a refresh. The card mode belongs to the module: choosing a panel asks the
 * module to change mode, and the module's card-mode message is what slides the strip here. During
 * that slide the target panel is remembered, so the strip answers with it and sends no mode change
 * back.
 */
#include "app/exchange/bankimport/views/QLRInternetSoldesView.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/exchange/bankimport/QLRBankImport.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "model/records/AmountRecords.h"

#include <algorithm>

namespace {

constexpr std::int16_t kSoldesTitles = 375;
// Each title constant is the first of three consecutive entries, one per cell: the bank panel uses
// 62, 63 and 64.
constexpr std::int16_t kBankTitle = 62;
constexpr std::int16_t kConsultationTitle = 65;
constexpr std::int16_t kPointingTitle = 68;
constexpr std::int16_t kUnavailableList = 441;
constexpr std::int16_t kUnavailableEntry = 3;
constexpr std::int16_t kNeutralColor = 5;
constexpr std::int16_t kNegativeColor = 1;
constexpr std::int16_t kPositiveColor = 2;
constexpr std::int16_t kSoldesGap = 10;
constexpr std::int16_t kSoldesFont = 0;
constexpr std::int16_t kSoldesFontSize = 12;
constexpr std::int16_t kTitleLine = 14;
constexpr std::int16_t kAmountLine = 31;
constexpr std::int16_t kArrowCursor = 0;
// The cells touch the panel's edges: their frames stay inside.
constexpr std::int16_t kFrameInset = 2;
// The detail's status mask: the reconciled operations only.
constexpr std::uint16_t kReconciledMask = 4;
constexpr std::uint8_t kBothSides = 2;
constexpr RGBColor kSoldesBlack{0, 0, 0};

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and put
// the edge on the wrong side.
std::int16_t SoldesShort(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

QLRInternetSoldesView::QLRInternetSoldesView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags)
    : QLRSlidingPanels(window, parent, id, left, top, width, height, resizeFlags), mCompte(compte), mModule(module) {
    mCompte.AddListener(this);
    static_cast<QLRModule&>(mModule).AddListener(this);
    mModule.SetSoldesView(this);
    RefreshPanels();
}

QLRInternetSoldesView::~QLRInternetSoldesView() {
    // Another strip may have registered with the module since; its registration must survive this
    // one's end.
    if (mModule.GetSoldesView() == this)
        mModule.SetSoldesView(nullptr);
}

std::int16_t QLRInternetSoldesView::GetCurrentPanel() {
    // During a slide the target panel counts, whatever the module's mode says at that moment.
    if (mFollowedPanel != 0)
        return mFollowedPanel;
    return mModule.IsCardMode() ? 2 : 1;
}

void QLRInternetSoldesView::SetCurrentPanel(std::int16_t panel) {
    // The module is changing its mode already.
    if (mFollowedPanel != 0)
        return;
    // A card mode already on is kept as it is, so choosing panel 2 while pointing does not fall
    // back to consultation.
    if (panel == 2) {
        if (!mModule.IsCardMode())
            mModule.EnterCardConsultation();
    } else if (mModule.IsCardMode()) {
        mModule.LeaveCardMode();
    }
}

QLRInternetSoldesView::Cell QLRInternetSoldesView::GetPanelCell(std::int16_t panel, std::int16_t cell) {
    Cell result;
    if (panel == 1) {
        result.firstTitle = kBankTitle;
        MontantSet soldes;
        mCompte.GetSoldes(soldes);
        QLRCompteInternetPrefs prefs;
        mModule.GetPrefs(prefs);
        // With 1000 reconciled and a bank balance of 1050, the cells give 1000, 1050 and -50.
        result.amount = cell == 1 ? soldes.pointe : cell == 2 ? prefs.solde : soldes.pointe - prefs.solde;
    } else {
        const bool pointing = mModule.IsCardPointing();
        result.firstTitle = pointing ? kPointingTitle : kConsultationTitle;
        const double remaining = mModule.GetRemaining();
        const double pointed = mModule.GetPointed();
        result.amount = cell == 1 ? remaining : cell == 2 ? pointed : remaining - pointed;
        // Outside pointing, only the remaining amount is shown; the pointed amount and the
        // difference are marked unavailable, though their values are still filled in.
        result.available = cell == 1 || pointing;
    }
    // Only the difference is coloured by sign, and zero takes the positive colour.
    if (cell == 3)
        result.colorKind = result.amount < 0 ? kNegativeColor : kPositiveColor;
    else
        result.colorKind = kNeutralColor;
    return result;
}

void QLRInternetSoldesView::GetCellTexts(std::int16_t panel, std::int16_t cell, StringPtr title, StringPtr amount) {
    const Cell values = GetPanelCell(panel, cell);
    // Cells count from 1, hence the -1: cell 3 of the pointing panel reads entry 70.
    CPPString::FromStringList(kSoldesTitles, static_cast<std::int16_t>(values.firstTitle + cell - 1)).CopyTo(title);
    if (!values.available) {
        CPPString::FromStringList(kUnavailableList, kUnavailableEntry).CopyTo(amount);
        return;
    }
    GroupAmountText(mModule.GetGroup(), values.amount, amount);
}

Rect QLRInternetSoldesView::GetCellRect(const Rect& panel, std::int16_t cell) {
    // Two gaps separate three cells. A panel 320 wide gives (320 - 20) / 3 = 100, with cells
    // starting at 0, 110 and 220; a remainder of the division stays unused at the right edge.
    const int width = (panel.right - panel.left - 2 * kSoldesGap) / 3;
    const int left = panel.left + (width + kSoldesGap) * (cell - 1);
    return Rect{panel.top, SoldesShort(left), panel.bottom, SoldesShort(left + width)};
}

void QLRInternetSoldesView::DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) {
    // In black mode the frames are left out and the group's colours are not consulted.
    const bool black = mPrinting || !CanDrawRelief(env);
    QLRUserPreferences* group = mModule.GetGroup();
    for (std::int16_t cell = 1; cell <= 3; ++cell) {
        const Rect frame = GetCellRect(rect, cell);
        if (!black)
            DrawCellFrame(env, Rect{SoldesShort(frame.top + kFrameInset), SoldesShort(frame.left + kFrameInset),
                                    SoldesShort(frame.bottom - kFrameInset), SoldesShort(frame.right - kFrameInset)});
        Str255 title{};
        Str255 amount{};
        GetCellTexts(panel, cell, title, amount);
        RGBColor color = kSoldesBlack;
        // Black is set again on failure because the call may already have written to the colour.
        if (!black && group != nullptr && !group->GetColor(GetPanelCell(panel, cell).colorKind, color, nullptr))
            color = kSoldesBlack;
        env->SetTextAttributes(kSoldesFont, kSoldesFontSize, 0, 1);
        env->SetRGBColor(color);
        // Only the title is shortened to the cell's width; the amount is drawn whole.
        env->TruncateTextEllipsis(title, SoldesShort(frame.right - frame.left - 8), 0, true);
        env->DrawTextCentered(frame.left, frame.right, SoldesShort(rect.top + kTitleLine), title);
        env->DrawTextCentered(frame.left, frame.right, SoldesShort(rect.top + kAmountLine), amount);
    }
}

void QLRInternetSoldesView::DrawForPrint(CPGraphicEnv* env, const Rect& rect) {
    // The flag must be cleared on both ways out, or later screen drawing would stay black and
    // frameless.
    mPrinting = true;
    try {
        env->Reset();
        DrawPanel(env, GetCurrentPanel(), rect);
    } catch (...) {
        mPrinting = false;
        throw;
    }
    mPrinting = false;
}

void QLRInternetSoldesView::AdjustPanelCursor(std::int16_t panel, PanePoint point) {
    PaneRect bounds;
    GetBounds(bounds);
    // The rectangle starts at 0 rather than at the pane's left edge, so the point's horizontal
    // position is taken as relative to the strip.
    const Rect first = GetCellRect(Rect{bounds.top, 0, bounds.bottom, SoldesShort(bounds.right - bounds.left)}, 1);
    if (panel == 1 && point.h >= first.left && point.h < first.right)
        SetCursorKind(kArrowCursor);
}

bool QLRInternetSoldesView::ClickPanel(CPGraphicEnv*, std::int16_t panel, PanePoint point, std::int16_t,
                                       std::int16_t clickCount, std::uint16_t) {
    // Returning false leaves single clicks and the whole card panel unhandled here.
    if (panel != 1 || clickCount != 2)
        return false;
    PaneRect bounds;
    GetBounds(bounds);
    const Rect whole{bounds.top, 0, bounds.bottom, SoldesShort(bounds.right - bounds.left)};
    std::int16_t cell = 0;
    // Uses the same cell rectangles as the drawing, so hits match what is seen. In a strip 320
    // wide, a point at 105 lies in the gap between cells 1 and 2, leaves the cell at 0 and is
    // reported as unhandled.
    for (std::int16_t n = 1; n <= 3 && cell == 0; ++n) {
        const Rect rect = GetCellRect(whole, n);
        if (point.h >= rect.left && point.h < rect.right)
            cell = n;
    }
    switch (cell) {
    case 1:
        OpenPanelDetail(panel, cell);
        break;
    case 2:
        AskBankBalance(mModule);
        RefreshPanels();
        break;
    // The difference has nothing to open, yet the click counts as handled.
    case 3:
        ::Beep();
        break;
    default:
        return false;
    }
    return true;
}

void QLRInternetSoldesView::OpenPanelDetail(std::int16_t, std::int16_t) {
    // The filter is handed over to the detail and not freed here. Both arguments are ignored: the
    // detail lists the reconciled operations whatever the cell.
    auto* filter = new QLRCompteSoldeDetailFilter(mCompte, false, false, kReconciledMask, kBothSides);
    QLRCompteDetail::NewForBalances(mCompte, &mModule, filter, mCompte.GetDevise(), mModule.GetDevise(), 0,
                                    mModule.GetWindowPositions(), mModule.GetDisplayPrefsSet(), true);
}

void QLRInternetSoldesView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    // Both sides are compared as the same base class, since the module's address may differ from
    // that of its broadcaster part.
    if (&broadcaster == static_cast<CPBroadcaster*>(&static_cast<QLRModule&>(mModule))) {
        if (kind != qlr_inte_message::kKind)
            return;
        if (number == qlr_inte_message::kBalance) {
            RefreshPanels();
        } else if (number == qlr_inte_message::kCardMode && parameter != nullptr) {
            // The message carries the panel number through a pointer to a 32-bit integer; without
            // one it is ignored.
            const auto panel = static_cast<std::int16_t>(*static_cast<std::int32_t*>(parameter));
            mFollowedPanel = panel;
            try {
                SlideToPanel(panel, kSlideSpeed);
            } catch (...) {
                // Left set, the target would make the strip ignore later panel choices and report
                // a stale panel.
                mFollowedPanel = 0;
                throw;
            }
            mFollowedPanel = 0;
        }
        return;
    }
    // Messages from the module have returned above, so this test sees only other broadcasters,
    // such as the account.
    if (kind == FourCC("CPTE") && (number == 6 || number == 7 || number == 8 || number == 12 || number == 14))
        RefreshPanels();
}
