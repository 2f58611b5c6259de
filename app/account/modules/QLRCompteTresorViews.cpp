#include "app/account/modules/QLRCompteTresorViews.h"

#include "app/account/modules/QLRCompteTresor.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/views/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

namespace resize = pane_resize;

constexpr std::uint32_t kHeaderID = 1;
constexpr std::uint32_t kDividerID = 2;
constexpr std::uint32_t kCurveAreaID = 1;
constexpr std::uint32_t kSimuAreaID = 2;
constexpr std::uint32_t kRuleID = 1;
constexpr std::uint32_t kScrollID = 2;
constexpr std::uint32_t kFillerID = 3;
constexpr std::uint32_t kCurveID = 1;
constexpr std::int16_t kScrollBarSize = 15;
constexpr std::int16_t kTresorTextSize = 12;
constexpr std::int16_t kHeaderTexts = 364;
constexpr std::int16_t kSuffixTexts = 438;
constexpr std::int16_t kCurveColors[] = {3, 4, 5, 6};  // final, real, bank, simulation
constexpr std::int32_t kDrawLimit = 32000;

std::int16_t Px(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -kDrawLimit, kDrawLimit));
}

RGBColor TresorGrey(std::uint16_t level) {
    return RGBColor{level, level, level};
}

void UseGroupColor(CPGraphicEnv& env, QLRCompte& compte, std::int16_t id) {
    RGBColor color{0, 0, 0};
    if (QLRUserPreferences* group = compte.GetGroupe(); group != nullptr && group->GetColor(id, color, nullptr))
        env.SetRGBColor(color);
}

std::int16_t TresorLineHeight(CPGraphicEnv& env) {
    env.SetTextAttributes(0, kTresorTextSize, 0, 0);
    return static_cast<std::int16_t>(env.GetFontAscent() + env.GetFontDescent() + 4);
}

void WholeAmountText(QLRCompte& compte, double amount, StringPtr text) {
    QLRUserPreferences* group = compte.GetGroupe();
    DoubleToPString(text, 0, group == nullptr || group->GetMilliers(), amount);
}

}  // namespace

// ---- Shared helpers ----

std::vector<TresorRuleMark> ComputeTresorRuleMarks(const QLRTresorScale& scale, std::int16_t lineHeight,
                                                   std::int32_t firstRow, std::int32_t lastRow) {
    std::vector<TresorRuleMark> marks;
    const double step = scale.step;
    const double stepPx = std::trunc(scale.pixelsPerUnit * step);
    // A step that is not a positive number has no steps to draw.
    if (!(step > 0.0) || !(stepPx > 0.0) || !std::isfinite(stepPx))
        return marks;
    const bool halves = 2.0 * lineHeight < stepPx;
    const bool quarters = 4.0 * lineHeight < stepPx;
    const auto stepsOf = [&](double bound) {
        const double count = std::trunc(std::fabs(bound / step));
        return static_cast<std::int64_t>(std::min(count, 100000.0));
    };
    static constexpr struct {
        double fraction;
        std::int16_t tick;
        int kind;  // 0 whole, 1 half, 2 quarter
    } kParts[] = {{0.25, 2, 2}, {0.5, 4, 1}, {0.75, 2, 2}, {1.0, 4, 0}};
    for (const int sign : {1, -1}) {
        const std::int64_t count = stepsOf(sign > 0 ? scale.top : scale.bottom);
        for (std::int64_t i = 1; i <= count; ++i) {
            bool beyond = false;
            for (const auto& part : kParts) {
                const double units = static_cast<double>(i - 1) + part.fraction;
                const auto row = static_cast<std::int32_t>(scale.zero - sign * units * stepPx);
                if ((sign > 0 && row < firstRow) || (sign < 0 && row > lastRow)) {
                    beyond = true;
                    break;
                }
                TresorRuleMark mark;
                mark.row = row;
                mark.tick = part.tick;
                mark.amount = sign * units * step;
                mark.labelled = part.kind == 0 || (part.kind == 1 && halves) || (part.kind == 2 && quarters);
                marks.push_back(mark);
            }
            if (beyond)
                break;
        }
    }
    return marks;
}

void TresorPageCount(const QLRTresorScale& scale, const Rect& area, std::int16_t& across, std::int16_t& down) {
    const std::int32_t width = std::max(area.right - area.left, 1);
    const std::int32_t height = std::max(area.bottom - area.top, 1);
    across = static_cast<std::int16_t>(std::max<std::int32_t>((scale.width + width - 1) / width, 1));
    down = static_cast<std::int16_t>(std::max<std::int32_t>((scale.height + height - 1) / height, 1));
}

void BuildTresorViews(QLRCompteTresor& module, CPPaneContainer& host) {
    QLRCompte& compte = module.GetCompte();
    PaneRect bounds;
    host.GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    new QLRCompteTresorHeaderView(compte, module, &host, kHeaderID, 0, 0, width);
    const std::int32_t areaHeight = height - QLRCompteTresorHeaderView::kHeight;
    auto* divider =
        new QLRCompteTresorViewDivider(module, &host, kDividerID, QLRCompteTresorHeaderView::kHeight, width, areaHeight);
    auto* curveArea = new CPContainerView(nullptr, divider, kCurveAreaID, 0, 0, width, areaHeight, 0);
    auto* simuArea = new CPContainerView(nullptr, divider, kSimuAreaID, 0, areaHeight, width, 0, 0);
    module.AdoptPane(simuArea);
    module.AdoptPane(curveArea);
    module.SetSimuHost(simuArea);
    divider->CollapsePane(2, false);
    const std::int32_t rule = QLRCompteTresorRuleView::kWidth;
    new QLRCompteTresorRuleView(compte, module, curveArea, kRuleID, 0, 0, areaHeight - kScrollBarSize);
    new QLRCompteTresorFillerView(module, curveArea, kFillerID, 0, areaHeight - kScrollBarSize, rule, kScrollBarSize);
    auto* scroller =
        new QLRCompteTresorScrollView(compte, module, curveArea, kScrollID, rule, 0, width - rule, areaHeight);
    new QLRCompteTresorView(compte, module, scroller, kCurveID, width - rule, areaHeight);
}

void DeleteTresorViews(QLRCompteTresor& module) {
    const auto remove = [](CPPane* pane) {
        if (pane == nullptr)
            return;
        if (CPPaneContainer* parent = pane->GetParent())
            parent->RemovePane(pane);
        delete pane;
    };
    remove(module.GetView());
    remove(module.GetScrollView());
    remove(module.GetRuleView());
    remove(module.GetFillerView());
    remove(module.GetHeaderView());
    module.SetSimuHost(nullptr);
    for (CPPane* pane : module.TakeAdoptedPanes())
        remove(pane);
    remove(module.GetDivider());
}

void TresorScaleChanged(QLRCompteTresor& module) {
    const QLRTresorScale& scale = module.GetScale();
    if (QLRCompteTresorHeaderView* header = module.GetHeaderView())
        header->Update();
    if (QLRCompteTresorView* view = module.GetView()) {
        view->ScrollToOrigin(std::min(scale.width, kDrawLimit), std::min(scale.height, kDrawLimit), false);
        view->Invalidate();
    }
    if (QLRCompteTresorRuleView* rule = module.GetRuleView())
        rule->Invalidate();
}

void DrawTresorPage(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& area, std::int16_t across,
                    std::int16_t down) {
    QLRCompteTresorView* view = module.GetView();
    QLRCompteTresorRuleView* rule = module.GetRuleView();
    Rect curve = area;
    curve.left = static_cast<std::int16_t>(area.left + QLRCompteTresorRuleView::kWidth);
    const std::int32_t pageWidth = curve.right - curve.left;
    const std::int32_t pageHeight = curve.bottom - curve.top;
    const std::int32_t v = (down - 1) * pageHeight;
    if (rule != nullptr) {
        Rect strip = area;
        strip.right = curve.left;
        rule->DrawRule(env, strip, v);
    }
    if (view != nullptr)
        view->DrawImage(env, curve, (across - 1) * pageWidth, v, true);
}

// ---- Header ----

QLRCompteTresorHeaderView::QLRCompteTresorHeaderView(QLRCompte& compte, QLRCompteTresor& module,
                                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                     std::int32_t top, std::int32_t width)
    : CPWindowHeaderView(nullptr, parent, id, left, top, width, kHeight, resize::kWidth),
      mCompte(compte),
      mModule(module) {
    mModule.SetHeaderView(this);
    mModule.AddListener(this);
}

QLRCompteTresorHeaderView::~QLRCompteTresorHeaderView() {
    mModule.SetHeaderView(nullptr);
}

double QLRCompteTresorHeaderView::Converted(double amount) {
    const OSType own = mModule.GetDevise();
    if (own == 0 || own == mCompte.GetDevise())
        return amount;
    return mModule.ConvertAmount(mCompte.GetDevise(), 0, amount, 0.0);
}

void QLRCompteTresorHeaderView::AmountText(double amount, StringPtr text) {
    GroupAmountText(mCompte.GetGroupe(), Converted(amount), text);
}

void QLRCompteTresorHeaderView::Update() {
    const bool range = mModule.GetSelectedDates(mCursorDate, mSelectionEnd);
    QLRCompteTotaux* totaux = mCompte.GetTotaux();
    if (range && totaux != nullptr) {
        totaux->GetTresorStats(mCursorDate, mSelectionEnd, mMinimum, mMaximum, mMean, mDeviation);
    } else if (totaux != nullptr) {
        mSelectionEnd = 0;
        totaux->GetTresorBalancesAt(mCursorDate, mBalances);
        if (mModule.GetShowSimulation())
            mSimulated = mModule.GetSimulatedCumul().GetBalanceAt(mCursorDate);
    }
    Invalidate();
}

std::vector<QLRCompteTresorHeaderView::Piece> QLRCompteTresorHeaderView::GetPieces() {
    std::vector<Piece> pieces;
    if (mCursorDate == 0)
        return pieces;
    const auto piece = [&](std::int16_t index, std::int16_t color, std::initializer_list<double> amounts,
                           std::initializer_list<CPDate> dates) {
        CPPString text = CPPString::FromStringList(kHeaderTexts, index);
        int param = 1;
        for (const CPDate date : dates) {
            Str255 value;
            DateToPString(date, value);
            ReplaceParam(text, param++, value);
        }
        for (const double amount : amounts) {
            Str255 value;
            AmountText(amount, value);
            ReplaceParam(text, param++, value);
        }
        pieces.push_back(Piece{text, color});
    };
    if (mSelectionEnd == 0) {
        piece(1, 0, {}, {mCursorDate});
        piece(2, 5, {mBalances.pointe}, {});
        piece(3, 4, {mBalances.engage}, {});
        piece(4, 3, {mBalances.prevu}, {});
        if (mModule.GetShowSimulation())
            piece(5, 6, {mSimulated}, {});
    } else {
        piece(6, 0, {}, {mCursorDate, mSelectionEnd});
        piece(7, 5, {mMinimum, mMaximum, mMean, mDeviation}, {});
    }
    const OSType own = mModule.GetDevise();
    if (own != 0 && own != mCompte.GetDevise()) {
        CPPString suffix = CPPString::FromStringList(kSuffixTexts, 1);
        Str255 symbol = {0};
        if (QLRUserPreferences* group = mCompte.GetGroupe())
            group->GetDeviseSymbol(own, symbol);
        suffix.Append(symbol);
        suffix.Append(CPPString::FromStringList(kSuffixTexts, 2).GetPtr());
        pieces.push_back(Piece{suffix, 0});
    }
    return pieces;
}

void QLRCompteTresorHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    CPWindowHeaderView::Draw(env, area, update);
    if (env == nullptr)
        return;
    const std::vector<Piece> pieces = GetPieces();
    env->SetTextAttributes(0, kTresorTextSize, 0, 0);
    const bool colored = CanDrawRelief(env);
    std::int16_t h = static_cast<std::int16_t>(area.left + 14);
    const std::int16_t v = static_cast<std::int16_t>(area.top + 23);
    for (const Piece& piece : pieces) {
        env->SetRGBColor(RGBColor{0, 0, 0});
        if (colored && piece.color != 0)
            UseGroupColor(*env, mCompte, piece.color);
        env->DrawText(h, v, piece.text.GetPtr());
        h = static_cast<std::int16_t>(h + env->TextWidth(piece.text.GetPtr()));
    }
    env->SetRGBColor(RGBColor{0, 0, 0});
}

void QLRCompteTresorHeaderView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if ((kind == qlr_tresor_message::kKind &&
         (number == qlr_tresor_message::kPeriodChanged || number == qlr_tresor_message::kCursorMoved)) ||
        (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged))
        Update();
}

// ---- Rule ----

QLRCompteTresorRuleView::QLRCompteTresorRuleView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent,
                                                 std::uint32_t id, std::int32_t left, std::int32_t top,
                                                 std::int32_t height)
    : CPView(nullptr, parent, id, left, top, kWidth, height, resize::kHeight), mCompte(compte), mModule(module) {
    mModule.SetRuleView(this);
    mModule.AddListener(this);
}

QLRCompteTresorRuleView::~QLRCompteTresorRuleView() {
    mModule.SetRuleView(nullptr);
}

void QLRCompteTresorRuleView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env == nullptr)
        return;
    std::int64_t h = 0;
    std::int64_t v = 0;
    if (QLRCompteTresorView* view = mModule.GetView())
        view->GetScrollPosition(h, v);
    DrawRule(*env, Rect{area.top, area.left, area.bottom, area.right}, static_cast<std::int32_t>(v));
}

void DrawTresorRule(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow) {
    QLRCompte& compte = module.GetCompte();
    const QLRTresorScale& scale = module.GetScale();
    if (env.IsDarkMode())
        env.SetRGBColor(env.GetBackgroundColor());
    else
        env.SetRGBColor(RGBColor{0xF4F4, 0xF4F4, 0xF4F4});
    env.FillRect(rect);
    env.SetRGBColor(RGBColor{0, 0, 0});
    const std::int16_t lineHeight = TresorLineHeight(env);
    const std::int32_t rows = rect.bottom - rect.top;
    const auto rowOf = [&](std::int32_t imageRow) { return Px(std::int64_t{rect.top} + imageRow - firstRow); };
    const std::int16_t right = rect.right;
    // The currency's symbol on the zero line.
    Str255 symbol = {0};
    if (QLRUserPreferences* group = compte.GetGroupe())
        group->GetDeviseSymbol(module.GetDevise() != 0 ? module.GetDevise() : compte.GetDevise(), symbol);
    const std::int16_t zero = rowOf(scale.zero);
    if (zero >= rect.top && zero <= rect.bottom) {
        env.DrawTextRight(static_cast<std::int16_t>(right - 7), static_cast<std::int16_t>(zero + 4), symbol);
        env.MoveTo(right, zero);
        env.LineTo(static_cast<std::int16_t>(right - 4), zero);
    }
    for (const TresorRuleMark& mark : ComputeTresorRuleMarks(scale, lineHeight, firstRow, firstRow + rows)) {
        const std::int16_t row = rowOf(mark.row);
        env.MoveTo(right, row);
        env.LineTo(static_cast<std::int16_t>(right - mark.tick), row);
        if (mark.labelled) {
            Str255 text;
            WholeAmountText(compte, mark.amount, text);
            env.DrawTextRight(static_cast<std::int16_t>(right - 7), static_cast<std::int16_t>(row + 4), text);
        }
    }
}

void QLRCompteTresorRuleView::DrawRule(CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow) {
    DrawTresorRule(mModule, env, rect, firstRow);
}

void QLRCompteTresorRuleView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged)
        Invalidate();
}

// ---- Curve ----

QLRCompteTresorView::QLRCompteTresorView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t width, std::int32_t height)
    : CPScrollingView(nullptr, parent, id, 0, 0, width, height, 0), mCompte(compte), mModule(module) {
    mModule.SetView(this);
    mModule.AddListener(this);
    if (QLRCompteTotaux* totaux = compte.GetTotaux())
        totaux->AddListener(this);
    mLastChange = TickCount();
    StartTimer();
}

QLRCompteTresorView::~QLRCompteTresorView() {
    StopTimer();
    mModule.SetView(nullptr);
}

CPDate QLRCompteTresorView::GetCursorDate() const {
    return mModule.PixelToDate(mCursor);
}

void QLRCompteTresorView::SetCursorDate(CPDate date) {
    SetCursorPixel(mModule.DateToPixel(date));
}

void QLRCompteTresorView::SetCursorPixel(std::int32_t pixel) {
    mCursor = pixel;
    mSelectionEnd = 0;
    SetCursorVisible(true);
    Invalidate();
}

void QLRCompteTresorView::SetPixels(std::int32_t cursor, std::int32_t selectionEnd) {
    mCursor = cursor;
    mSelectionEnd = selectionEnd;
    Invalidate();
}

void QLRCompteTresorView::SetCursorVisible(bool on) {
    if (on == mCursorVisible)
        return;
    mCursorVisible = on;
    mLastChange = TickCount();
    Invalidate();
}

std::int32_t QLRCompteTresorView::ColumnOf(PanePoint point) const {
    const std::int32_t width = mModule.GetScale().width;
    return std::clamp<std::int32_t>(point.h, 0, std::max(width - 1, 0));
}

bool QLRCompteTresorView::Click(CPGraphicEnv*, PanePoint point, std::int16_t button, std::int16_t,
                                std::uint16_t modifiers) {
    if (button != 1)
        return false;
    SetCursorVisible(false);
    const bool extend = (modifiers & 0x0200) != 0;
    if (!extend)
        mSelectionEnd = 0;
    PanePoint at = point;
    for (;;) {
        const std::int32_t column = ColumnOf(at);
        if (extend) {
            if (column != mSelectionEnd) {
                mSelectionEnd = column;
                Invalidate();
                mModule.CursorChanged();
            }
        } else if (column != mCursor) {
            mCursor = column;
            Invalidate();
            mModule.CursorChanged();
        }
        if (!StillDown())
            break;
        GetMousePosition(at);
    }
    if (!extend)
        SetCursorVisible(true);
    mModule.CursorChanged();
    return true;
}

void QLRCompteTresorView::Idle() {
    if (mSelectionEnd != 0)
        return;
    const std::uint32_t now = TickCount();
    if (now - mLastChange > kBlinkTicks) {
        mCursorVisible = !mCursorVisible;
        mLastChange = now;
        Invalidate();
    }
}

bool QLRCompteTresorView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    return mModule.HandleKey(key, modifiers);
}

void QLRCompteTresorView::ScrolledTo(std::int16_t, std::int16_t, bool) {
    if (QLRCompteTresorRuleView* rule = mModule.GetRuleView())
        rule->Invalidate();
}

void QLRCompteTresorView::ScrolledBy(std::int32_t, std::int32_t, bool) {
    if (QLRCompteTresorRuleView* rule = mModule.GetRuleView())
        rule->Invalidate();
}

void QLRCompteTresorView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env != nullptr)
        DrawImage(*env, Rect{area.top, area.left, area.bottom, area.right}, 0, 0, false);
}

namespace {

// One cumul as a step line from the period's start to the image's right end.
void DrawTresorCumul(QLRCompteTresor& module, CPGraphicEnv& env, const TresorCumul& cumul, std::int32_t left,
                     std::int32_t top, std::int32_t right) {
    const QLRTresorScale& scale = module.GetScale();
    const auto rowOf = [&](double balance) {
        return Px(std::llround(top + scale.zero - balance * scale.pixelsPerUnit));
    };
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    double balance = cumul.GetStart();
    const bool any = cumul.FindDateIndex(scale.period.GetStartDate(), first);
    if (any)
        cumul.GetCumulAt(first, balance);
    cumul.FindDateIndex(scale.period.GetEndDate(), last);
    std::int16_t row = rowOf(balance);
    env.MoveTo(Px(left), row);
    for (std::uint32_t index = first + 1; index <= last; ++index) {
        CPDate date = 0;
        double value = 0.0;
        if (!cumul.GetDateAt(index, date) || !cumul.GetCumulAt(index, value))
            break;
        const std::int16_t column = Px(std::int64_t{left} + module.DateToPixel(date));
        env.LineTo(column, row);
        row = rowOf(value);
        env.LineTo(column, row);
    }
    env.LineTo(Px(right), row);
}

}  // namespace

void DrawTresorImage(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v,
                     const TresorCursor* cursor) {
    QLRCompte& compte = module.GetCompte();
    const bool printing = cursor == nullptr;
    const QLRTresorScale& scale = module.GetScale();
    // Image coordinates shifted so that (h, v) falls on the rectangle's corner.
    const std::int32_t left = rect.left - h;
    const std::int32_t top = rect.top - v;
    const std::int32_t right = left + scale.width;
    const std::int32_t bottom = top + scale.height;
    env.SetLineWidth(1.0f);
    if (!printing) {
        env.SetRGBColor(TresorGrey(tresor_grey::kBackground));
        if (right < rect.right)
            env.FillRect(Rect{rect.top, Px(right), rect.bottom, rect.right});
        if (bottom < rect.bottom)
            env.FillRect(Rect{Px(bottom), rect.left, rect.bottom, rect.right});
        env.SetRGBColor(env.GetBackgroundColor());
        env.FillRect(Rect{Px(std::max<std::int32_t>(top, rect.top)), Px(std::max<std::int32_t>(left, rect.left)),
                          Px(std::min<std::int32_t>(bottom, rect.bottom)), Px(std::min<std::int32_t>(right, rect.right))});
        env.SetRGBColor(RGBColor{0, 0, 0});
        env.MoveTo(Px(left), Px(bottom));
        env.LineTo(Px(right), Px(bottom));
        env.LineTo(Px(right), Px(top));
    }
    const std::int16_t lineHeight = TresorLineHeight(env);
    const std::int32_t zero = top + scale.zero;
    // Grid: whole steps in the main grey, halves and quarters in the lighter one as the rule labels them.
    if (module.GetShowGrid()) {
        for (const TresorRuleMark& mark : ComputeTresorRuleMarks(scale, lineHeight, 0, scale.height)) {
            const bool whole = mark.tick == 4 && std::fmod(std::fabs(mark.amount), scale.step) == 0.0;
            if (!whole && !mark.labelled)
                continue;
            env.SetRGBColor(TresorGrey(whole ? tresor_grey::kMainLine : tresor_grey::kMinorLine));
            const std::int16_t row = Px(std::int64_t{top} + mark.row);
            env.MoveTo(Px(left), row);
            env.LineTo(Px(right), row);
        }
    }
    env.SetRGBColor(RGBColor{0, 0, 0});
    env.MoveTo(Px(left), Px(zero));
    env.LineTo(Px(right), Px(zero));

    // Month axis: from the first of the month before the period's start.
    const CPDate start = scale.period.GetStartDate();
    CPDate month = ChangeCPDateDay(AddPeriodToDate(start, -1, period_unit::kMonths), 1);
    env.SetTextAttributes(0, kTresorTextSize, 0, 0);
    for (int guard = 0; guard < 1200; ++guard) {
        const std::int32_t column = left + module.DateToPixel(month);
        if (column > right)
            break;
        const CPDate nextMonth = AddPeriodToDate(month, 1, period_unit::kMonths);
        const std::int32_t nextColumn = left + module.DateToPixel(nextMonth);
        if (column >= left) {
            if (module.GetShowGrid()) {
                env.SetRGBColor(TresorGrey(tresor_grey::kMainLine));
                env.MoveTo(Px(column), Px(top + 1));
                env.LineTo(Px(column), Px(bottom - 2));
            }
            env.SetRGBColor(RGBColor{0, 0, 0});
            env.MoveTo(Px(column), Px(zero - 2));
            env.LineTo(Px(column), Px(zero + 2));
        }
        Str255 name;
        GetMonthName(GetCPDateMonth(month), name);
        const std::int32_t span = nextColumn - column - 4;
        while (name[0] > 1 && env.TextWidth(name) > span)
            --name[0];
        const std::int16_t middleLeft = Px(std::max(column, left));
        const std::int16_t middleRight = Px(std::min(nextColumn, right));
        if (middleRight > middleLeft) {
            env.DrawTextCentered(middleLeft, middleRight, Px(zero + 12), name);
            if (GetCPDateMonth(month) == 1) {
                const std::string year = std::to_string(GetCPDateYear(month));
                const CPPString yearText = CPPString::FromCString(year.c_str());
                env.DrawTextCentered(middleLeft, middleRight, Px(zero + 24), yearText.GetPtr());
            }
        }
        if (nextMonth <= month)
            break;
        month = nextMonth;
    }

    const CPDate today = MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
    if (scale.period.ContainsDate(today)) {
        env.SetRGBColor(TresorGrey(tresor_grey::kBackground));
        const std::int16_t column = Px(std::int64_t{left} + module.DateToPixel(today));
        env.MoveTo(column, Px(top));
        env.LineTo(column, Px(bottom));
    }

    if (QLRCompteTotaux* totaux = compte.GetTotaux()) {
        const struct {
            bool shown;
            const TresorCumul* cumul;
            std::int16_t color;
        } curves[] = {
            {module.GetShowSimulation() && module.AreItemsBuilt(), &module.GetSimulatedCumul(), kCurveColors[3]},
            {module.GetShowPrevu(), &totaux->GetTresorCumulFinal(), kCurveColors[0]},
            {module.GetShowEngage(), &totaux->GetTresorCumulReel(), kCurveColors[1]},
            {module.GetShowPointe(), &totaux->GetTresorCumulPointe(), kCurveColors[2]},
        };
        env.SetLineWidth(1.5f);
        for (const auto& curve : curves) {
            if (!curve.shown)
                continue;
            env.SetRGBColor(RGBColor{0, 0, 0});
            UseGroupColor(env, compte, curve.color);
            DrawTresorCumul(module, env, *curve.cumul, left, top, right);
        }
        env.SetLineWidth(1.0f);
    }

    if (!printing && cursor->visible) {
        const std::int32_t anchor = cursor->pixel;
        const std::int32_t end = cursor->selectionEnd;
        if (end != 0) {
            env.SetRGBColor(RGBColor{0x3333, 0x6666, 0xCCCC});
            const std::int32_t from = std::min(anchor, end);
            const std::int32_t to = std::max(anchor, end);
            env.FillRectAlpha(Rect{Px(top), Px(left + from), Px(bottom), Px(left + to + 1)});
        } else {
            env.SetRGBColor(RGBColor{0, 0, 0});
            env.MoveTo(Px(left + anchor), Px(top));
            env.LineTo(Px(left + anchor), Px(bottom));
        }
    }
    env.SetRGBColor(RGBColor{0, 0, 0});
}

void QLRCompteTresorView::DrawImage(CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v,
                                    bool printing) {
    const TresorCursor cursor{mCursor, mSelectionEnd, mCursorVisible};
    DrawTresorImage(mModule, env, rect, h, v, printing ? nullptr : &cursor);
}

void QLRCompteTresorView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_toto_message::kKind &&
        (number == qlr_toto_message::kReset || number == qlr_toto_message::kRecomputed ||
         number == qlr_toto_message::kTresorChanged)) {
        mModule.UpdateScale();
        return;
    }
    if ((kind == qlr_tresor_message::kKind && number == qlr_tresor_message::kDrawingChanged) ||
        (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged))
        Invalidate();
}

// ---- Scroller, filler, divider ----

QLRCompteTresorScrollView::QLRCompteTresorScrollView(QLRCompte&, QLRCompteTresor& module, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width, std::int32_t height)
    : CPScrollerView(nullptr, parent, id, left, top, width, height, resize::kWidth | resize::kHeight),
      mModule(module),
      mHeight(height) {
    mModule.SetScrollView(this);
    SetBackgroundColor(TresorGrey(tresor_grey::kBackground));
}

QLRCompteTresorScrollView::~QLRCompteTresorScrollView() {
    mModule.SetScrollView(nullptr);
}

void QLRCompteTresorScrollView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPScrollerView::FrameChanged(width, height);
    if (height == mHeight)
        return;
    mHeight = height;
    mModule.UpdateScale();
}

QLRCompteTresorFillerView::QLRCompteTresorFillerView(QLRCompteTresor& module, CPPaneContainer* parent,
                                                     std::uint32_t id, std::int32_t left, std::int32_t top,
                                                     std::int32_t width, std::int32_t height)
    : CPPlacardView(nullptr, parent, id, left, top, width, height, resize::kTopMargin), mModule(module) {
    mModule.SetFillerView(this);
}

QLRCompteTresorFillerView::~QLRCompteTresorFillerView() {
    mModule.SetFillerView(nullptr);
}

QLRCompteTresorViewDivider::QLRCompteTresorViewDivider(QLRCompteTresor& module, CPPaneContainer* parent,
                                                       std::uint32_t id, std::int32_t top, std::int32_t width,
                                                       std::int32_t height)
    : CPOldSplitView(nullptr, parent, id, 0, top, width, height, resize::kWidth | resize::kHeight, 1),
      mModule(module) {
    mModule.SetDivider(this);
}

QLRCompteTresorViewDivider::~QLRCompteTresorViewDivider() {
    mModule.SetDivider(nullptr);
}

std::int32_t QLRCompteTresorViewDivider::GetPaneMinimumSize(std::int16_t) {
    return kLeastSize;
}
