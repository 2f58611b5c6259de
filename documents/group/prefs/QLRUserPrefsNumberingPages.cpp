// The group's purchase numbering, sales documents and VAT pages.

#include "documents/group/prefs/QLRUserPrefsNumberingPages.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/dialogs/CPFormViewContainers.h"

#include <cstddef>
#include <string>

using qlr_prefs_form::Text;

namespace {

// A label's room (its text, no wider than 210 points), then its control; the second pair of a
// line starts at a fixed place so that the controls of every line stand under one another.
constexpr std::int16_t kCounterLeft = 220;
constexpr std::int16_t kCounterWidth = 100;
// The counter ends at 220 + 100 = 320, which leaves 20 points before the format's label.
constexpr std::int16_t kFormatLabelLeft = 340;
constexpr std::int16_t kFormatLeft = 470;
// The format field ends at 470 + 200 = 670, within the box width of 710.
constexpr std::int16_t kFormatWidth = 200;
constexpr std::int16_t kLibelleWidth = 150;
// After a label's field, which is wider than a counter.
constexpr std::int16_t kLibelleLabelLeft = 385;
// Shared by the three boxes of the sales page, so that their edges line up.
constexpr std::int16_t kBoxWidth = 710;
constexpr std::int16_t kBoxLeft = 20;
// What the records' formats and labels hold.
constexpr std::int16_t kTextLength = 31;
constexpr std::int16_t kFrequenceMenu = 44;
constexpr std::int16_t kHelpWidth = 400;
constexpr std::int16_t kHelpHeight = 80;

// One numbering line. labelID is the first of four consecutive ids (label, counter, format label,
// format field), so rows have to be at least four apart.
struct CounterRow {
    std::int32_t labelID;
    const char* label;
    const char* formatLabel;
};

// Creates a text field that accepts no more than kTextLength characters, the same limit that is
// used when these fields are shown and stored.
CPFormViewTextField* ShortTextField(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t id,
                                    std::int16_t left, std::int16_t width) {
    auto* field = new CPFormViewTextField(form, container, nullptr, id, left, -15, width, -10, 0);
    field->SetMaxLength(kTextLength);
    return field;
}

// The counter (positive) and its format on their line; the ids follow the row's label id.
QLRCounterFields AddCounterRow(CPFormView* form, CPFormViewItemsArranger* container, const CounterRow& row,
                               bool first) {
    // Only the two editable fields are returned; the labels are not needed again. For label id 505
    // the counter is 506, the format label 507 and the format field 508.
    QLRCounterFields fields;
    // The first line of a page or box takes a different top value from those that follow, so the
    // caller must say which row opens it.
    qlr_prefs_form::Label(form, container, Text(row.label), row.labelID, -10, first ? -13 : -14);
    fields.next = new CPFormViewPosLongField(form, container, 1, row.labelID + 1, kCounterLeft, -15, kCounterWidth, -10,
                                             0);
    qlr_prefs_form::Label(form, container, Text(row.formatLabel), row.labelID + 2, kFormatLabelLeft, -15);
    fields.format = ShortTextField(form, container, row.labelID + 3, kFormatLeft, kFormatWidth);
    return fields;
}

// Shown within what the record holds: the field takes no more.
void ShowShortField(CPFormViewTextField* field, ConstStringPtr text) {
    field->SetText(text, kTextLength, false);
}

// The record keeps counters unsigned while the field takes a signed number, hence the cast here
// and the opposite one in StoreCounter.
void ShowCounter(const QLRCounterFields& fields, std::uint32_t next, ConstStringPtr format) {
    fields.next->SetValue(static_cast<std::int32_t>(next));
    ShowShortField(fields.format, format);
}

// Writes straight into the record through the reference and the pointer. The format must point to
// a record text with room for kTextLength characters.
void StoreCounter(const QLRCounterFields& fields, std::uint32_t& next, unsigned char* format) {
    next = static_cast<std::uint32_t>(fields.next->GetValue());
    qlr_prefs_form::StoreField(fields.format, format, kTextLength);
}

// Row i belongs to next and format i + 1 of the record. The ids run to 512, just before the help
// text's 513.
constexpr CounterRow kAchatRows[] = {
    {501, "Compteur 1", "Format 1"},
    {505, "Compteur 2", "Format 2"},
    {509, "Compteur 3", "Format 3"},
};

// The order quote, delivery note, invoice is relied on by index when the page loads and saves.
// Reordering the rows alone would put numbers under the wrong labels. The ids end at 612, and 613
// is the next box.
constexpr CounterRow kFactureRows[] = {
    {601, "Prochain devis", "Format n° devis"},
    {605, "Prochain BL", "Format n° BL"},
    {609, "Prochaine facture", "Format n° facture"},
};

// The help under the purchase counters: the field and option names between straight quotes.
CPPString AchatHelp() {
    // The accented text is put together as one string and converted at the end by Text. The
    // carriage return inside it forces a line break at that point, besides the wrapping of the
    // help item.
    std::string text = "Les formats des compteurs doivent commencer par une lettre à saisir dans le champ ";
    text += "\"No de pièce\"";
    text += " pour afficher";
    text += '\r';
    text += "le prochain numéro. N'oubliez pas de cocher ";
    text += "\"Saisie no de pièce\"";
    text += " dans les préférences Compte du compte.";
    return Text(text);
}

}  // namespace

// ---- Purchases ----------------------------------------------------------------------------------

QLRUserPrefsAchatFormView::QLRUserPrefsAchatFormView(QLRUserPreferences* group, CPWindow* window,
                                                     CPPaneContainer* parent, std::uint32_t paneID,
                                                     std::int32_t left, std::int32_t top, std::int32_t width,
                                                     std::int32_t height, std::uint32_t resizeFlags,
                                                     CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAchatsPrefs>(group, window, parent, paneID, left, top,
                                                                        width, height, resizeFlags, parentForm) {
    // The row index is also the index in mCounters, and only row 0 is laid out as the opening
    // line.
    for (std::size_t i = 0; i < std::size(kAchatRows); ++i)
        mCounters[i] = AddCounterRow(this, this, kAchatRows[i], i == 0);
    AdvanceLines(1.0);
    // Four lines of 400 points at most.
    auto* help = new CPFormViewStaticText(this, this, AchatHelp(), 513, -10, -14, kHelpWidth, kHelpHeight, 0);
    // The help is longer than one line of its 400-point width, so it has to wrap.
    help->SetWraps(true);
    // Loads the record only; RecordToItems puts its values into the counters.
    group->GetAchatsPrefs(mRecord);
    FitToItems(true);
}

// Pairs counter i with the record's next and format i + 1. The record has separate members instead
// of arrays, so the pairs are written out, and ItemsToRecord must keep the same ones.
void QLRUserPrefsAchatFormView::RecordToItems(const QLRUserAchatsPrefs& prefs) {
    ShowCounter(mCounters[0], prefs.next1, prefs.format1);
    ShowCounter(mCounters[1], prefs.next2, prefs.format2);
    ShowCounter(mCounters[2], prefs.next3, prefs.format3);
}

// Stores the three counters first and then passes the finished record to the group.
void QLRUserPrefsAchatFormView::ItemsToRecord(QLRUserAchatsPrefs& prefs) {
    StoreCounter(mCounters[0], prefs.next1, prefs.format1);
    StoreCounter(mCounters[1], prefs.next2, prefs.format2);
    StoreCounter(mCounters[2], prefs.next3, prefs.format3);
    mOwner->SetAchatsPrefs(prefs);
}

// ---- Sales documents ----------------------------------------------------------------------------

QLRUserPrefsFacturesFormView::QLRUserPrefsFacturesFormView(QLRUserPreferences* group, CPWindow* window,
                                                           CPPaneContainer* parent, std::uint32_t paneID,
                                                           std::int32_t left, std::int32_t top, std::int32_t width,
                                                           std::int32_t height, std::uint32_t resizeFlags,
                                                           CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserFacturesPrefs>(group, window, parent, paneID, left, top,
                                                                          width, height, resizeFlags, parentForm) {
    // The height of 100 is provisional: FitHeight sets the real one after the rows have been
    // added. The rows take the box as their container but this page as their form.
    auto* numbering = new CPFormViewBox(this, this, Text("Numérotation"), 600, kBoxLeft, -13, kBoxWidth, 100, 0);
    for (std::size_t i = 0; i < std::size(kFactureRows); ++i)
        mCounters[i] = AddCounterRow(this, numbering, kFactureRows[i], i == 0);
    numbering->FitHeight(true);

    auto* libelles = new CPFormViewBox(this, this, Text("Libellés"), 613, kBoxLeft, -12, kBoxWidth, 100, 0);
    // Position and ids of one label and its field; the field's id is the label's plus one.
    struct LibelleItem {
        std::int32_t labelID;
        const char* label;
        std::int16_t labelLeft;
        std::int16_t top;
        std::int16_t fieldLeft;
    };
    // Two pairs share a line: 1 and 2 on the first, 3 and 4 on the second. The pairs on the right
    // start at 385 because the field before them ends at 220 + 150 = 370. Ids run from 614 to 621,
    // and the next box has 622.
    static constexpr LibelleItem kLibelles[] = {
        {614, "Libellé 1", -10, -13, kCounterLeft},
        {616, "Libellé 2", kLibelleLabelLeft, -15, kFormatLeft},
        {618, "Libellé 3", -10, -14, kCounterLeft},
        {620, "Libellé 4", kLibelleLabelLeft, -15, kFormatLeft},
    };
    // The loop index is the position in mLibelles, and RecordToItems and ItemsToRecord rely on the
    // same order.
    for (std::size_t i = 0; i < std::size(kLibelles); ++i) {
        const LibelleItem& item = kLibelles[i];
        qlr_prefs_form::Label(this, libelles, Text(item.label), item.labelID, item.labelLeft, item.top);
        mLibelles[i] = ShortTextField(this, libelles, item.labelID + 1, item.fieldLeft, kLibelleWidth);
    }
    // Called once the box has all its items, and before the next box is placed under it.
    libelles->FitHeight(true);

    auto* operations =
        new CPFormViewBox(this, this, Text("Création des opérations"), 622, kBoxLeft, -12, kBoxWidth, 100, 0);
    mCreateOpPrevu =
        new CPFormViewCheckBox(this, operations, Text("Opération prévue sur BL"), 0, 623, -10, -13, 200, -10, 0);
    operations->FitHeight(true);
    group->GetFacturesPrefs(mRecord);
    FitToItems(true);
}

// Shows the counters in the order of kFactureRows, then the four free labels and the option.
void QLRUserPrefsFacturesFormView::RecordToItems(const QLRUserFacturesPrefs& prefs) {
    ShowCounter(mCounters[0], prefs.nextNoDevis, prefs.formatNoDevis);
    ShowCounter(mCounters[1], prefs.nextNoBL, prefs.formatNoBL);
    ShowCounter(mCounters[2], prefs.nextNoFacture, prefs.formatNoFacture);
    // Gathers the four separate members in an array of pointers so that one loop can match them
    // with mLibelles.
    const unsigned char* libelles[] = {prefs.libelle1, prefs.libelle2, prefs.libelle3, prefs.libelle4};
    for (std::size_t i = 0; i < std::size(libelles); ++i)
        ShowShortField(mLibelles[i], libelles[i]);
    mCreateOpPrevu->SetValue(prefs.createOpPrevuSiBL != 0 ? 1 : 0);
}

// The reverse of RecordToItems, with the same index pairs. The group receives the record only
// after all its texts, counters and the option have been written.
void QLRUserPrefsFacturesFormView::ItemsToRecord(QLRUserFacturesPrefs& prefs) {
    StoreCounter(mCounters[0], prefs.nextNoDevis, prefs.formatNoDevis);
    StoreCounter(mCounters[1], prefs.nextNoBL, prefs.formatNoBL);
    StoreCounter(mCounters[2], prefs.nextNoFacture, prefs.formatNoFacture);
    // These pointers lead into the record itself, so StoreField fills its members directly.
    unsigned char* libelles[] = {prefs.libelle1, prefs.libelle2, prefs.libelle3, prefs.libelle4};
    for (std::size_t i = 0; i < std::size(libelles); ++i)
        qlr_prefs_form::StoreField(mLibelles[i], libelles[i], kTextLength);
    // Stored as exactly 0 or 1, whatever non-zero value the box returns.
    prefs.createOpPrevuSiBL = mCreateOpPrevu->GetValue() != 0 ? 1 : 0;
    mOwner->SetFacturesPrefs(prefs);
}

// ---- VAT ----------------------------------------------------------------------------------------

QLRUserPrefsTVAFormView::QLRUserPrefsTVAFormView(QLRUserPreferences* group, CPWindow* window,
                                                 CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserCalculTVAPrefs>(group, window, parent, paneID, left, top,
                                                                           width, height, resizeFlags, parentForm) {
    qlr_prefs_form::Label(this, this, Text("Fréquence des déclarations"), 700, -10, -13);
    // The menu starts on item 1, which corresponds to a stored frequency of 0.
    mFrequence = new CPFormViewPopUpButton(this, this, kFrequenceMenu, 1, 701, kCounterLeft, -15, 150, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Encours de TVA"), 702, -10, -14);
    // The amount follows the group's own number settings, read once while the page is built.
    mEncours = new CPFormViewNumField(this, this, group->GetDecimales(), group->GetMilliers() ? 1 : 0, 0.0, 703,
                                      kCounterLeft, -15, kCounterWidth, -10, 0);
    group->GetCalculTVAPrefs(mRecord);
    FitToItems(true);
}

void QLRUserPrefsTVAFormView::RecordToItems(const QLRUserCalculTVAPrefs& prefs) {
    // The record counts from 0 and the menu from 1, so a stored 2 selects the third item.
    mFrequence->SetValue(prefs.frequence + 1);
    mEncours->SetValue(prefs.encours);
}

void QLRUserPrefsTVAFormView::ItemsToRecord(QLRUserCalculTVAPrefs& prefs) {
    // Undoes the shift made on loading: item 3 is stored as 2. An item must be selected, because a
    // menu value of 0 would become 255 in the unsigned byte.
    prefs.frequence = static_cast<std::uint8_t>(mFrequence->GetValue() - 1);
    prefs.encours = mEncours->GetDoubleValue();
    // These two members have no item on the page, and each save sets them to 0 whatever the loaded
    // record held.
    prefs.tvaSurDebits = 0;
    prefs.dom = 0;
    // Hands over the record after the two resets, so the group gets the zeros as well.
    mOwner->SetCalculTVAPrefs(prefs);
}
