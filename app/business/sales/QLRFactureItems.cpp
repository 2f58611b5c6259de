/*
 * Draws the column titles, the lines and the totals of the sales document being edited, and
 * supplies the reference, article, VAT rate, account and amount fields around them. The drawing
 * code takes the working document and the column positions from the dialog at each repaint, so
 * titles and rows stay aligned and no totals are stored here. In the reference field, a typed
 * prefix filters a subset of the articles; the completions are then counted, read and shown by
 * their position in that subset, so the filter must be set first. List rows count from 0 and
 * document lines from 1, hence the shifts by one between them.
 */
#include "app/business/sales/QLRFactureItems.h"

#include "app/business/invoices/FactureTotals.h"
#include "app/business/sales/QLRFactureDialog.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/RecordText.h"
#include "platform/views/DialogPort.h"

#include <algorithm>
#include <cmath>

namespace {

// The text list that holds the titles, separators and total labels drawn here; the code below
// picks its entries by number.
constexpr std::int16_t kFactureItemTexts = 616;
constexpr std::int16_t kGenevaFont = 3;
constexpr std::int16_t kBold = 1;
constexpr std::int16_t kItalic = 2;
constexpr std::int16_t kHeaderIndex = 43;
constexpr std::int16_t kLignesIndex = 44;
constexpr std::int16_t kTotauxIndex = 45;
constexpr std::int16_t kMontantIndex = 42;
constexpr std::int16_t kReferenceIndex = 35;
constexpr std::int16_t kReferenceLength = 31;
// Unit prices in the list show four decimals, whatever number of decimals the group uses for its
// amounts.
constexpr std::int16_t kArticlePriceDecimals = 4;
// Amounts smaller than this count as zero, because sums of doubles can leave a tiny remainder:
// 0.00004 is not shown, 0.01 is.
constexpr double kVisible = 0.0001;

// These values index the array filled by ComputeFactureColumns. They do not follow the screen
// order: kTVA is last here but its column lies between the unit price and the discount.
enum Column : std::size_t { kRef = 0, kDesignation = 1, kQte = 2, kPU = 3, kRemise = 4, kAmount = 5, kTVA = 6 };

CPPString Amount(std::int16_t decimals, bool grouping, double value) {
    Str255 text{};
    DoubleToPString(text, decimals, grouping, value);
    return CPPString::FromPString(text);
}

// Entry n of the editor's texts with ^1 (and ^2) replaced.
CPPString FactureText(std::int16_t entry, ConstStringPtr first = nullptr, ConstStringPtr second = nullptr) {
    CPPString text = CPPString::FromStringList(kFactureItemTexts, entry);
    // A null replacement leaves the text as stored, so entries without a marker, such as the
    // separator, go through the same function.
    if (first != nullptr)
        ReplaceParam(text.GetPtr(), 1, first);
    if (second != nullptr)
        ReplaceParam(text.GetPtr(), 2, second);
    return text;
}

// Appends ", " when the text already says something.
void AppendPart(CPPString& text, ConstStringPtr part) {
    if (text.Length() != 0)
        text.Append(FactureText(12));
    text.Append(part);
}

// Id 0 stands for a line without an article. The tests run from left to right, so the set is asked
// for the record only once it is known to be there, the id is not 0 and the key exists.
bool ReadArticleRecord(CPResourceSet* articles, std::uint16_t id, Article& article) {
    const auto key = static_cast<std::int16_t>(id);
    return articles != nullptr && id != 0 && articles->Exists(key) && articles->SafeGet(key, &article, sizeof article);
}

}  // namespace

// Gives the left edge of each column. The designation starts at a fixed 63 and the columns after
// it are measured from the right edge, so extra width goes to the designation. For a width of 500
// without VAT, quantity starts at 308, unit price at 344, discount at 407 and amount at 425. With
// VAT, quantity and price move left by 32 + kFactureRateRoom, which is exactly the width of the
// rate column.
void ComputeFactureColumns(std::int16_t width, bool withVAT, std::int16_t (&columns)[7]) {
    const auto at = [width](int offset) { return static_cast<std::int16_t>(width - offset); };
    columns[kRef] = 0;
    columns[kDesignation] = 63;
    columns[kQte] = withVAT ? at(224 + kFactureRateRoom) : at(192);
    columns[kPU] = withVAT ? at(188 + kFactureRateRoom) : at(156);
    // Without VAT there is no rate column and this 0 is only a filler; code that draws must test
    // for VAT before using it.
    columns[kTVA] = withVAT ? at(125 + kFactureRateRoom) : 0;
    columns[kRemise] = at(93);
    columns[kAmount] = at(75);
}

// ---- Column titles ------------------------------------------------------------------------------

QLRFactureHeaderItem::QLRFactureHeaderItem(QLRFactureDialogClass* dialog)
    : CPDialogCustomItem(dialog, kHeaderIndex), mEditor(dialog) {}

void QLRFactureHeaderItem::Draw(CPGraphicEnv* env, const Rect&) {
    Rect local;
    GetLocalRect(local);
    const bool vat = mEditor->IsVATApplicable();
    const auto column = [this](std::size_t n) { return mEditor->GetColumn(static_cast<std::int16_t>(n)); };
    struct Title {
        std::int16_t entry;
        std::int16_t from;
        std::int16_t to;
    };
    const std::int16_t right = local.right;
    // Each title is centred between its own column and the next one. The unit price therefore ends
    // at the rate column when VAT applies and at the discount column otherwise, and the last title
    // ends at the item's right edge.
    const Title titles[] = {
        {5, column(kRef), column(kDesignation)},
        {6, static_cast<std::int16_t>(column(kDesignation) - 1), column(kQte)},
        {7, static_cast<std::int16_t>(column(kQte) - 1), column(kPU)},
        {8, static_cast<std::int16_t>(column(kPU) - 1), vat ? column(kTVA) : column(kRemise)},
        {9, static_cast<std::int16_t>(column(kTVA) - 1), column(kRemise)},
        {10, static_cast<std::int16_t>(column(kRemise) - 1), column(kAmount)},
        {11, static_cast<std::int16_t>(column(kAmount) - 1), right},
    };
    env->SetRGBColor(graphic_colors::kBlack);
    env->SetTextFont(kGenevaFont);
    env->SetTextSize(9);
    env->SetTextStyle(0);
    for (const Title& title : titles) {
        // Without VAT the rate column's position is 0, so this title would be spread from -1
        // across the columns before the discount.
        if (title.entry == 9 && !vat)
            continue;
        env->DrawTextCentered(title.from, title.to, static_cast<std::int16_t>(local.bottom - 6),
                              CPPString::FromStringList(kFactureItemTexts, title.entry));
    }
}

// ---- Lines ---------------------------------------------------------------------------------------

QLRFactureLignesListItem::QLRFactureLignesListItem(QLRFactureDialogClass* dialog)
    : CPDialogListItem(dialog, kLignesIndex), mEditor(dialog) {
    // The entry row edits one line at a time, so two rows must not be selected together.
    SetSingleSelection(true);
    // Rows are dragged to reorder the lines.
    SetUserFlag(true);
}

// Rebuilds the rows from the working document. Drawing, moving and double-clicking all take row n
// to be line n + 1, so this has to follow a change in the number of lines.
void QLRFactureLignesListItem::ResetRows() {
    DeleteAllRows();
    const auto count = static_cast<std::int32_t>(mEditor->GetFacture().lignes.GetCount());
    if (count > 0)
        AddRows(count);
    RefreshList();
}

// A double-click acts on the row already selected, not on one worked out from the mouse position.
// With no port or no selection, nothing happens.
bool QLRFactureLignesListItem::HandleMouseDown() {
    platform::DialogPort* port = GetDialog()->GetController();
    std::int32_t row = -1;
    if (port != nullptr && port->GetDoubleClick() && GetSelectedRow(row))
        DoubleClickRow(row);
    return false;
}

// Opens the article of the line for editing. A row out of range, a line without an article and an
// article that the set no longer holds all end in a beep.
std::int16_t QLRFactureLignesListItem::DoubleClickRow(std::int32_t row) {
    Facture& facture = mEditor->GetFacture();
    CPResourceSet* articles = mEditor->GetGroup().GetArticlesSet();
    if (row >= 0 && static_cast<std::uint32_t>(row) < facture.lignes.GetCount()) {
        const LigneFacture ligne = facture.GetLigne(static_cast<std::uint32_t>(row + 1));
        const auto id = static_cast<std::int16_t>(ligne.article);
        if (ligne.article != 0 && articles != nullptr && articles->Exists(id)) {
            Str255 name{};
            articles->GetName(id, name);
            articles->EditRecord(id, name, nullptr);
            // The quantity's decimals are read from the article's record at drawing time, so an
            // edit there can change how the rows look. Reference, text and price come from the
            // line itself.
            Refresh();
            return 0;
        }
    }
    Beep();
    return 0;
}

// Moves a line within the working document, so the new order is the document's own and not just
// the list's.
bool QLRFactureLignesListItem::MoveRow(std::int32_t from, std::int32_t to) {
    CPArray_T<LigneFacture>& lignes = mEditor->GetFacture().lignes;
    const auto count = static_cast<std::int32_t>(lignes.GetCount());
    if (from < 0 || to < 0 || from >= count)
        return false;
    // A drop below the last row lands on the last line. With 5 lines, `to` = 5 gives min(6, 5) =
    // 5, and row 4 is then selected.
    const std::int32_t target = std::min(to + 1, count);
    lignes.MoveItem(static_cast<std::uint32_t>(from + 1), static_cast<std::uint32_t>(target));
    // The entry row shows the line moved, so that it never writes into the line that took its place.
    mEditor->SelectLine(static_cast<std::int16_t>(target - 1));
    Refresh();
    return true;
}

void QLRFactureLignesListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool selected) {
    QLRUserPreferences& group = mEditor->GetGroup();
    const Facture& facture = mEditor->GetFacture();
    if (row < 0 || static_cast<std::uint32_t>(row) >= facture.lignes.GetCount())
        return;
    const std::int16_t decimals = group.GetDecimales();
    const bool grouping = group.GetMilliers();
    CPResourceSet* taux = group.GetTauxTVASet();
    const bool vat = mEditor->IsVATApplicable();
    const LigneFacture ligne = facture.GetLigne(static_cast<std::uint32_t>(row + 1));
    const bool isArticle = ligne.article != 0;
    // An article makes the line an article line, whatever kind is stored in it.
    const std::uint8_t kind = isArticle ? LigneFacture::kArticleLine : ligne.GetLineKind();
    const auto at = [this, &rect](std::size_t column, int delta) {
        // Column positions are shifted left by 12 against the row's rectangle. The reference, with
        // a delta of 15, thus starts 3 points inside the row.
        return static_cast<std::int16_t>(rect.left - 12 + mEditor->GetColumn(static_cast<std::int16_t>(column)) + delta);
    };
    // The room between two columns less a margin, used to cut texts before they run into the next
    // column. For the reference this is 63 - 0 - 15 = 48.
    const auto width = [this](std::size_t to, std::size_t from, int delta) {
        return static_cast<std::int16_t>(mEditor->GetColumn(static_cast<std::int16_t>(to)) -
                                         mEditor->GetColumn(static_cast<std::int16_t>(from)) - delta);
    };
    const auto y = static_cast<std::int16_t>(rect.bottom - 6);

    env.PenNormal();
    env.SetRGBColor(graphic_colors::kWhite);
    env.FillRect(rect);
    env.SetRGBColor(graphic_colors::kBlack);
    env.SetTextFont(kGenevaFont);
    env.SetTextSize(9);
    Str255 text{};
    // The kind less kZeroLine indexes the labels, so the kinds from kZeroLine to kTotalLine must
    // stay consecutive and in the order of the three labels.
    if (kind >= LigneFacture::kZeroLine && kind <= LigneFacture::kTotalLine) {
        static const char* const kLabels[] = {"-ZERO-", "-SSTOT-", "-TOTAL-"};
        env.SetTextStyle(kBold);
        env.DrawText(at(kRef, 15), y, CPPString::FromCString(kLabels[kind - LigneFacture::kZeroLine]));
    } else if (kind == LigneFacture::kTextLine) {
        env.SetTextStyle(kItalic);
    } else {
        env.SetTextStyle(0);
        if (isArticle) {
            RecordText(ligne.reference).CopyTo(text);
            env.TruncateTextEllipsis(text, width(kDesignation, kRef, 15), 0, true);
            env.DrawText(at(kRef, 15), y, text);
        }
    }
    // The designation is drawn for all kinds of line, in the style chosen just above: bold for
    // subtotal marks and totals, italic for comments, plain otherwise.
    RecordText(ligne.libelle).CopyTo(text);
    env.TruncateTextEllipsis(text, width(kQte, kDesignation, 2), 0, true);
    env.DrawText(at(kDesignation, 2), y, text);

    if (isArticle) {
        Article article;
        // The record is needed for the number of decimals. When the article cannot be found, the
        // quantity stays blank while the price and the amount are still drawn from the line.
        if (mEditor->GetArticleIndex().Exists(static_cast<std::int16_t>(ligne.article)) &&
            ReadArticleRecord(group.GetArticlesSet(), ligne.article, article))
            env.DrawTextRight(at(kPU, -3), y, Amount(article.decimalesQte, grouping, ligne.quantity));
        // Right-aligned 3 points before the next column, which is the rate with VAT and the
        // discount without it.
        env.DrawTextRight(at(vat ? kTVA : kRemise, -3), y, Amount(kArticlePriceDecimals, grouping, ligne.pu));
        const auto rate = static_cast<std::int16_t>(ligne.tauxTVA);
        // The line holds the id of a rate, and its name is what is shown. An id of 0 or a rate no
        // longer in the set leaves the column empty.
        if (vat && taux != nullptr && ligne.tauxTVA != 0 && taux->Exists(rate)) {
            taux->GetName(rate, text);
            env.TruncateText(text, width(kRemise, kTVA, 2), 0, false);
            env.DrawText(at(kTVA, 2), y, text);
        }
        env.DrawTextRight(at(kAmount, -3), y, Amount(0, false, ligne.remise));
        env.DrawTextRight(static_cast<std::int16_t>(rect.right - 3), y,
                          Amount(decimals, grouping, ligne.GetTotalHT(decimals)));
    } else if (kind == LigneFacture::kSubtotalLine || kind == LigneFacture::kTotalLine) {
        // Computed from the lines up to this one, so moving or editing a line above changes the
        // figure.
        const double running = ComputeLineRunningTotal(facture.lignes, static_cast<std::uint32_t>(row + 1), decimals);
        env.DrawTextRight(static_cast<std::int16_t>(rect.right - 3), y, Amount(decimals, grouping, running));
    }
    // The highlight comes last because the white fill at the start would wipe it out.
    if (selected)
        HighlightRow(env, rect);
    env.PenNormal();
}

// ---- Totals ----------------------------------------------------------------------------------------

QLRFactureTotauxItem::QLRFactureTotauxItem(QLRFactureDialogClass* dialog)
    : CPDialogCustomItem(dialog, kTotauxIndex), mEditor(dialog) {}

// Recomputes the totals from the working document at each repaint, so a refresh is enough after a
// change. VAT details go at the left, deductions at the upper right and the totals in bold below
// them.
void QLRFactureTotauxItem::Draw(CPGraphicEnv* env, const Rect&) {
    QLRUserPreferences& group = mEditor->GetGroup();
    const Facture& facture = mEditor->GetFacture();
    const std::int16_t d = group.GetDecimales();
    const bool g = group.GetMilliers();
    CPArray_T<FactureTVATotal> totaux(5);
    double totalHT = 0.0;
    double totalTVA = 0.0;
    double totalTTC = 0.0;
    double totalEP = 0.0;
    double totalPA = 0.0;
    ComputeFactureTotals(facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), totaux,
                         kFactureTotalsWithPrecompte, totalHT, totalTVA, totalTTC, totalEP, totalPA, d);
    FacturePrecompte precompte;
    ComputeInvoiceTotals(facture, group, precompte, d);
    FactureTVARetenue retenue;
    ComputeFactureTVATotals(facture, group, retenue, d);
    const std::uint16_t regime = facture.header.regimeTva;
    const bool withheld = facture.header.precompte != 0;

    Rect local;
    GetLocalRect(local);
    const std::int16_t right = local.right;
    env->SetRGBColor(graphic_colors::kLightGrey);
    env->FrameRect(local);
    env->SetRGBColor(graphic_colors::kBlack);
    env->SetTextFont(kGenevaFont);
    env->SetTextSize(10);
    env->SetTextStyle(0);

    CPPString vatText;
    if (regime == 2)
        vatText = CPPString::FromCString("Franchise de TVA");
    else if (regime == 3)
        vatText = CPPString::FromCString("TVA retenue \x88 la source");
    // The regime's wording, if any, comes first, then one part for each rate whose VAT is not
    // negligible. These parts keep one decimal for the rate and two for the amount, whatever the
    // group's settings.
    if (mEditor->IsVATApplicable()) {
        for (std::uint32_t n = 1; n <= totaux.GetCount(); ++n) {
            FactureTVATotal entry;
            totaux.GetItem(n, entry);
            if (std::abs(entry.totalTVA) < kVisible)
                continue;
            AppendPart(vatText, FactureText(13, Amount(1, false, entry.taux), Amount(2, false, entry.totalTVA)));
        }
    }
    env->DrawText(5, 12, vatText);
    if (regime == 3)
        env->DrawText(5, 25, FactureText(23, Amount(d, g, RoundDouble(d, retenue.kept))));

    CPPString precompteText;
    // An actual amount takes precedence over the flag on the document, and the flag over the
    // group's own setting. The text gets the total with the amount added, then the amount with its
    // sign turned: 1000 and -11 give 989 and 11.
    if (std::abs(precompte.total) >= kVisible)
        precompteText = FactureText(22, Amount(d, g, totalHT + precompte.total), Amount(d, g, -precompte.total));
    else if (withheld)
        precompteText = FactureText(20);
    else if (group.DeclaresAuteurIncome())
        precompteText = FactureText(21);
    if (std::abs(totalEP) >= kVisible)
        AppendPart(precompteText, FactureText(19, Amount(d, g, totalEP)));
    if (precompteText.Length() > 0)
        env->DrawTextRight(static_cast<std::int16_t>(right - 5), 12, precompteText);

    // Bold is set before the widths are measured below, so that they match the text as drawn.
    env->SetTextStyle(kBold);
    // In these cases a single total is shown, without the split into amounts before tax and VAT.
    if (regime == 3 || withheld || !mEditor->IsVATApplicable()) {
        env->DrawTextRight(static_cast<std::int16_t>(right - 5), 25, FactureText(17, Amount(d, g, totalTTC)));
        return;
    }
    // The three totals are placed from right to left, each ending 5 points before the one drawn
    // before it. With right = 400, a first width of 80 and a second of 70, they end at 395, 310
    // and 235.
    const CPPString ttc = FactureText(14, Amount(d, g, totalTTC));
    env->DrawTextRight(static_cast<std::int16_t>(right - 5), 25, ttc);
    const std::int16_t w1 = env->TextWidth(ttc);
    CPPString tva = FactureText(15, Amount(d, g, totalTVA));
    tva.Append(FactureText(12));
    env->DrawTextRight(static_cast<std::int16_t>(right - 10 - w1), 25, tva);
    const std::int16_t w2 = env->TextWidth(tva);
    CPPString ht = FactureText(16, Amount(d, g, totalHT));
    ht.Append(FactureText(12));
    env->DrawTextRight(static_cast<std::int16_t>(right - 10 - w1 - w2 - 5), 25, ht);
}

// ---- Entry row ------------------------------------------------------------------------------------

QLRFactureReferenceItem::QLRFactureReferenceItem(QLRFactureDialogClass* dialog, QLRUserPreferences& group)
    : CPDialogAutoTextItem(dialog, kReferenceIndex, CPPString(), false, kReferenceLength),
      mEditor(dialog),
      mSubset(group.GetArticlesSet(), true, 1, true) {}

// The base handles the key first, so the completion tested here is the one that results from it.
// When the base returns false and a completion is shown, the port's run is stopped with this
// item's index.
bool QLRFactureReferenceItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    const bool passes = CPDialogAutoTextItem::KeyPressed(modifiers, key);
    if (!passes && GetShownCompletion() > 0)
        if (platform::DialogPort* port = GetDialog()->GetController())
            port->StopRun(GetIndex());
    return passes;
}

// Sets the filter that CountCompletions, ArticleOf and GetCompletion then rely on: their positions
// refer to the subset left by the last call. With completion turned off, both the filter and the
// remembered prefix stay as they were.
bool QLRFactureReferenceItem::FindCompletions(ConstStringPtr prefix) {
    if (!IsAutoComplete())
        return false;
    // Kept because GetCompletion compares it with each article to decide which code to offer.
    CopyPString(mLookedUp, prefix, 255);
    mSubset.SetFilterText(prefix);
    return mSubset.CountResources() > 0;
}

std::int16_t QLRFactureReferenceItem::CountCompletions() {
    return static_cast<std::int16_t>(mSubset.CountResources());
}

// Positions start at 1. One out of range gives 0, which ReadArticleRecord refuses, so
// GetCompletion then returns an empty text.
std::int16_t QLRFactureReferenceItem::ArticleOf(std::int16_t n) {
    if (n < 1 || n > mSubset.CountResources())
        return 0;
    return mSubset.GetIDAt(n, true);
}

void QLRFactureReferenceItem::GetCompletion(std::int16_t n, StringPtr text) {
    Article article;
    text[0] = 0;
    if (!ReadArticleRecord(mEditor->GetGroup().GetArticlesSet(), static_cast<std::uint16_t>(ArticleOf(n)), article))
        return;
    const CPPString reference = RecordText(article.reference);
    const CPPString code = RecordText(article.codeBarre);
    // The bar code is offered only when it begins with the typed text and the reference does not.
    // Typing "301" for reference "AB12" and bar code "3012345" gives the bar code; when both
    // match, the reference wins.
    if (!PStringBeginsWith(reference, mLookedUp, false) && PStringBeginsWith(code, mLookedUp, false))
        code.CopyTo(text);
    else
        reference.CopyTo(text);
}

// The entry row is cleared before the base shows the typed text, so this field ends up with what
// the base puts in it.
void QLRFactureReferenceItem::ShowPrefix() {
    mEditor->ClearLineEntry();
    CPDialogAutoTextItem::ShowPrefix();
}

// The row is filled from the same position n that the base then displays, so the article and the
// completed text belong together.
void QLRFactureReferenceItem::ShowCompletion(std::int16_t n) {
    mEditor->FillLineEntryFromReference(ArticleOf(n));
    CPDialogAutoTextItem::ShowCompletion(n);
}

void QLRFactureReferenceItem::GetLookedUp(StringPtr text) const {
    CopyPString(text, mLookedUp, 255);
}

QLRFactureDesignationPopUpItem::QLRFactureDesignationPopUpItem(CPDialog* dialog, std::int16_t index,
                                                               CPResourceSet* subset, std::int16_t menuID,
                                                               std::int16_t initialID)
    : CPResourceSetPopUpItem(dialog, index, subset, menuID, 0, false, false, false, false, true) {
    // A base constructor cannot reach this class's Fill, so the added entries appear only with
    // this call. The value is set afterwards, once the entries are in place.
    Fill();
    SetValue(initialID);
}

void QLRFactureDesignationPopUpItem::Fill() {
    // While the base rebuilds its entries, the stored positions are out of date; with the flag
    // off, the action and kind queries answer 0.
    mExtended = false;
    CPResourceSetPopUpItem::Fill();
    // The actions follow however many entries the base made, so their place is noted at each fill.
    // After 10 entries they take positions 11 to 13.
    mFirstAction = static_cast<std::int16_t>(CountItems() + 1);
    for (const char* action : {"Ajouter une ligne", "Ins\x8Erer une ligne", "Supprimer une ligne"})
        AppendItem(CPPString::FromCString(action));
    AppendItem(nullptr);
    mFirstKind = static_cast<std::int16_t>(CountItems() + 1);
    // The literal is split after \x8E because a hexadecimal escape takes in all the hex digits
    // that follow, and the "b" of "but" is one.
    for (const char* kind : {"Commentaire", "D\x8E" "but sous-total", "Sous-total", "Total"})
        AppendItem(CPPString::FromCString(kind));
    AppendItem(nullptr);
    mExtended = true;
}

bool QLRFactureDesignationPopUpItem::IsLineActionChosen() const {
    return GetLineAction() != 0;
}

// Gives 1 to add a line, 2 to insert one, 3 to delete one and 0 for anything else. With the first
// action at 11, a value of 12 gives 2.
std::int16_t QLRFactureDesignationPopUpItem::GetLineAction() const {
    if (!mExtended || mValue < mFirstAction || mValue > mFirstAction + 2)
        return 0;
    return static_cast<std::int16_t>(mValue - mFirstAction + 1);
}

// The reverse of GetLineAction; a number outside 1 to 3 leaves the selection alone.
void QLRFactureDesignationPopUpItem::SelectLineAction(std::int16_t action) {
    if (mExtended && action >= 1 && action <= 3)
        Select(static_cast<std::int16_t>(mFirstAction + action - 1));
}

bool QLRFactureDesignationPopUpItem::IsLineKindChosen() const {
    return GetLineKind() != 0;
}

// Gives 1 for a comment, 2 for the start of a subtotal, 3 for a subtotal, 4 for a total and 0 for
// any other entry. The order is that of the titles appended in Fill, so the two must change
// together.
std::int16_t QLRFactureDesignationPopUpItem::GetLineKind() const {
    if (!mExtended || mValue < mFirstKind || mValue > mFirstKind + 3)
        return 0;
    return static_cast<std::int16_t>(mValue - mFirstKind + 1);
}

void QLRFactureDesignationPopUpItem::SelectLineKind(std::int16_t kind) {
    if (mExtended && kind >= 1 && kind <= 4)
        Select(static_cast<std::int16_t>(mFirstKind + kind - 1));
}

QLRFactureTauxTVAPopUpItem::QLRFactureTauxTVAPopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* ventes)
    : CPResourceSetPopUpItem(dialog, index, ventes, 13, 0, false, false, false, false, true) {}

QLRFactureComptePopUpItem::QLRFactureComptePopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* comptes)
    : CPResourceSetPopUpItem(dialog, index, comptes, 65, 0, false, false, false, false, false) {
    // The base filled the entries before this item's own appending was in place.
    Fill();
}

// Account names are shown without their file extension. A null title has no text to shorten and
// goes to the base unchanged.
void QLRFactureComptePopUpItem::AppendItem(ConstStringPtr title) {
    if (title == nullptr)
        CPResourceSetPopUpItem::AppendItem(title);
    else
        CPResourceSetPopUpItem::AppendItem(WithoutCptExtension(title).GetPtr());
}

QLRFactureMontantTextItem::QLRFactureMontantTextItem(QLRFactureDialogClass* dialog, std::int16_t decimals,
                                                     bool grouping)
    : CPDialogNumTextItem(dialog, kMontantIndex, decimals, grouping, false, 0.0), mEditor(dialog) {}
