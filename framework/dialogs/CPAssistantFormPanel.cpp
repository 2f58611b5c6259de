/*
 * Builds one step of an assistant: a panel of fixed size, its heading and the controls on it.
 * Every item joins CPAssistantFormItem, which takes an id and works out the frame from two
 * placement codes, to a form view control, which is created with that id and then moved by Place.
 * The assistant keeps the column frame and the last item's frame that the items read and rewrite,
 * so items have to be created in layout order. Clicks and commands go through Navigate first; a
 * navigation deletes the panel, so nothing may use it afterwards.
 */
#include "framework/dialogs/CPAssistantFormPanel.h"

#include "framework/dialogs/DialogTrace.h"

#include <cstddef>

namespace {

constexpr std::int32_t kPanelLeft = 150;
constexpr std::int32_t kPanelTop = 45;
constexpr std::int32_t kPanelWidth = 450;
constexpr std::int32_t kPanelHeight = 375;
constexpr std::uint32_t kPanelResizeFlags = 12;
constexpr std::uint32_t kItemResizeFlags = 12;
// Where the form's arranger puts an item before the codes place it.
constexpr std::int16_t kArrangedLeft = 0;
constexpr std::int16_t kArrangedTop = 0;
// Passed for both width and height. Place overrides these values in a direction with a known code;
// with an unknown one the item keeps what the form made of them.
constexpr std::int16_t kArrangedSize = -10;
constexpr std::uint32_t kTextSize = 13;

constexpr RGBColor kPanelBlack{0, 0, 0};

// Spans are computed in int and narrowed for Rect. The cast doesn't clamp, so frames and offsets
// must keep every coordinate within -32768 to 32767.
std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

// Placement along one direction: the reference frame, and how the item's span follows from it.
enum class Reference { kContent, kColumn, kLast };
enum class Mode {
    kCentred,      // centred on the reference, moved by the offset
    kSpan,         // from the reference's first edge + offset to its second edge
    kFirstEdge,    // the item's first edge at the reference's edge + signed offset
    kSecondEdge,   // the item's second edge there
};
// One placement code as data: sign times the offset is added to the chosen edge of the reference,
// and mode says which edge of the item lands there. kCentred and kSpan use neither fromSecond nor
// sign.
struct Rule {
    std::int16_t code;
    Reference reference;
    Mode mode;
    bool fromSecond;  // the reference's second edge (right, bottom) rather than its first
    int sign;
};

// Horizontal codes, where first and second mean left and right. Code 4 with a content frame of 20
// to 430, offset 10 and width 100 gives the edge 420 and the span 320 to 420. A code that is
// vertical only, such as 5, finds no rule here.
constexpr Rule kAcross[] = {
    {1, Reference::kContent, Mode::kCentred, false, 1},   {2, Reference::kContent, Mode::kSpan, false, 1},
    {3, Reference::kContent, Mode::kFirstEdge, false, 1}, {4, Reference::kContent, Mode::kSecondEdge, true, -1},
    {7, Reference::kColumn, Mode::kCentred, false, 1},    {8, Reference::kColumn, Mode::kFirstEdge, false, 1},
    {9, Reference::kColumn, Mode::kSecondEdge, true, -1}, {12, Reference::kLast, Mode::kCentred, false, 1},
    {13, Reference::kLast, Mode::kSecondEdge, false, -1}, {14, Reference::kLast, Mode::kFirstEdge, true, 1},
    {17, Reference::kLast, Mode::kFirstEdge, false, 1},   {18, Reference::kLast, Mode::kSecondEdge, true, 1},
};
// Vertical codes, where first and second mean top and bottom. Codes 1, 2, 7 and 12 stand in both
// tables with the same rule. Code 16 with a last item of 40 to 60, offset 8 and height 20 gives 68
// to 88.
constexpr Rule kDown[] = {
    {1, Reference::kContent, Mode::kCentred, false, 1},    {2, Reference::kContent, Mode::kSpan, false, 1},
    {5, Reference::kContent, Mode::kFirstEdge, false, 1},  {6, Reference::kContent, Mode::kSecondEdge, true, -1},
    {7, Reference::kColumn, Mode::kCentred, false, 1},     {10, Reference::kColumn, Mode::kFirstEdge, false, 1},
    {11, Reference::kColumn, Mode::kSecondEdge, true, -1}, {12, Reference::kLast, Mode::kCentred, false, 1},
    {15, Reference::kLast, Mode::kSecondEdge, false, -1},  {16, Reference::kLast, Mode::kFirstEdge, true, 1},
    {19, Reference::kLast, Mode::kFirstEdge, false, 1},    {20, Reference::kLast, Mode::kSecondEdge, true, 1},
};

struct Span {
    int first;
    int second;
};

// The item's span by the code's rule; false for a code without one. Centring halves toward zero.
template <std::size_t N>
bool PlaceAlong(const Rule (&rules)[N], std::int16_t code, int offset, int size, const Span& content,
                const Span& column, const Span& last, Span& placed) {
    for (const Rule& rule : rules) {
        if (rule.code != code)
            continue;
        const Span& reference = rule.reference == Reference::kContent  ? content
                                : rule.reference == Reference::kColumn ? column
                                                                       : last;
        const int edge = (rule.fromSecond ? reference.second : reference.first) + rule.sign * offset;
        switch (rule.mode) {
        case Mode::kCentred:
            // The offset is added after the halving, so it moves the item by its full amount. A
            // size of 50 in a reference of 0 to 101 gives 51 / 2 = 25 and the span 25 to 75; in 0
            // to 45 it gives -5 / 2 = -2 and the span -2 to 48.
            placed.first = offset + (reference.first + reference.second - size) / 2;
            placed.second = placed.first + size;
            break;
        case Mode::kSpan:
            // The size is ignored: 20 to 430 with offset 10 gives 30 to 430 whatever width was
            // asked for.
            placed = Span{reference.first + offset, reference.second};
            break;
        case Mode::kFirstEdge:
            placed = Span{edge, edge + size};
            break;
        case Mode::kSecondEdge:
            placed = Span{edge - size, edge};
            break;
        }
        return true;
    }
    // placed keeps the caller's value, so the caller has to remember that this direction is still
    // open.
    return false;
}

Span Across(const Rect& r) {
    return Span{r.left, r.right};
}

Span Down(const Rect& r) {
    return Span{r.top, r.bottom};
}

// Static texts, check boxes and radio buttons: the regular system font of 13.
void UseTextFont(CPControl& control) {
    control.SetFont(0, kTextSize, false);
}

// The navigation buttons' ids, as the commands they are: on, back, or out without success.
bool Navigate(CPAssistantForm* assistant, std::int32_t id) {
    // After true the calling panel may be gone, so the caller must return without touching its
    // members. Any other id, 0 included, does nothing and leaves the action to the caller.
    switch (id) {
    case assistant_form::kNextButton:
        assistant->GoNext();
        return true;
    case assistant_form::kBackButton:
        assistant->GoBack();
        return true;
    case assistant_form::kQuitButton:
        assistant->End(false);
        return true;
    default:
        return false;
    }
}

// Takes the common base of the text, date, number and long fields, so that their constructors can
// share it.
void SelectTextIf(bool select, CPTextField& field) {
    if (select)
        field.SelectAll();
}

}  // namespace

// The panel.

CPAssistantFormPanel::CPAssistantFormPanel(CPAssistantForm* assistant, std::int16_t headingHeight)
    : CPFormView(assistant->GetWindow(), assistant->GetPanelParent(), assistant->GetPanelReference(), kPanelLeft,
                 kPanelTop, kPanelWidth, kPanelHeight, kPanelResizeFlags, assistant->GetPanelParentForm()),
      mAssistant(assistant) {
    // The heading's constructor calls back into this panel for the assistant, which must be stored
    // by then. Those calls are virtual but reach this class's versions during construction, so a
    // subclass's IsDarkMode or HasBackground has no say in the heading's colour. Code 2 ignores
    // the width of 0. Code 10 with offset 10 puts a heading of 18 in a column starting at 0 at 10
    // to 28, and the step's first stacked item then starts from 28.
    mHeading = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, headingHeight);
}

bool CPAssistantFormPanel::IsDarkMode() {
    return mAssistant->IsDarkMode();
}

// Navigation buttons and the step's own items both arrive here and are told apart by id. A null
// item counts as id 0, which is no navigation id, and goes on to the form.
void CPAssistantFormPanel::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    // A navigation deletes this panel: it is the last thing done here.
    if (Navigate(mAssistant, item != nullptr ? item->GetItemID() : 0))
        return;
    CPFormView::HandleItemAction(sender, item, event);
    // The step may have changed its button states while handling the action, so they are applied
    // last.
    UpdateButtons();
}

// The conditions repeat those of UpdateButtons. A change to one must be made in the other, or a
// command and its button would disagree. For the three navigation commands marked is left as it
// came.
bool CPAssistantFormPanel::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    switch (command) {
    case assistant_form::kNextButton:
        enabled = mAssistant->HasNextStep() && mNextState != 0;
        return true;
    case assistant_form::kBackButton:
        enabled = mAssistant->HasPreviousStep() && mBackState != 0;
        return true;
    case assistant_form::kQuitButton:
        enabled = mQuitState != 0;
        return true;
    default:
        return CPFormView::ValidateCommand(command, enabled, marked);
    }
}

// Inside another form every command is declined, even one CPFormView would know. Otherwise the ||
// stops at a navigation, so that CPFormView::ProcessCommand never runs on a deleted panel.
bool CPAssistantFormPanel::ProcessCommand(std::int32_t command) {
    if (GetParentForm() != nullptr)
        return false;
    // As for the buttons, a navigation deletes this panel.
    return Navigate(mAssistant, command) || CPFormView::ProcessCommand(command);
}

CPAssistantForm* CPAssistantFormPanel::GetAssistant() {
    return mAssistant;
}

// Static texts ask this together with IsDarkMode once, in their constructor, to choose their
// colour.
bool CPAssistantFormPanel::HasBackground() {
    return mAssistant->HasPanel();
}

void CPAssistantFormPanel::SetAssistantTitle(ConstStringPtr text) {
    mAssistant->SetTitleText(text);
}

void CPAssistantFormPanel::SetHeading(ConstStringPtr text) {
    if (mHeading != nullptr)
        mHeading->SetText(text, false);
}

// Only records the state; no button changes here. Any nonzero state allows the button, and a kind
// other than these three is ignored.
void CPAssistantFormPanel::SetButtonState(std::int16_t kind, std::uint8_t state) {
    switch (kind) {
    case assistant_form::kNextButton:
        mNextState = state;
        break;
    case assistant_form::kQuitButton:
        mQuitState = state;
        break;
    case assistant_form::kBackButton:
        mBackState = state;
        break;
    default:
        break;
    }
}

void CPAssistantFormPanel::UpdateButtons() {
    // The buttons are the assistant's only while this panel is the one shown.
    if (mAssistant->GetCurrentPanel() != this)
        return;
    // Each button may be missing. Next and back need both a step to go to and the panel's consent,
    // so a state of 0 holds the user on this step even when another follows; quit depends on the
    // panel's state alone.
    if (CPFormViewButton* next = mAssistant->GetNextButton())
        next->SetEnabled(mAssistant->HasNextStep() && mNextState != 0);
    if (CPFormViewButton* back = mAssistant->GetBackButton())
        back->SetEnabled(mAssistant->HasPreviousStep() && mBackState != 0);
    if (CPFormViewButton* quit = mAssistant->GetQuitButton())
        quit->SetEnabled(mQuitState != 0);
}

// The items.

CPAssistantFormItem::CPAssistantFormItem(CPAssistantFormPanel* panel, CPAssistantFormInitializer::IdKind kind,
                                         std::int16_t hCode, std::int16_t hOffset, std::int16_t width,
                                         std::int16_t vCode, std::int16_t vOffset, std::int16_t height)
    : mAssistant(panel->GetAssistant()), mAssistantItemID(mAssistant->TakeItemID(kind)) {
    // Copies of the assistant's frames. The last frame is still that of the item created before
    // this one, which codes 12 to 20 measure from, so it must be read before it is replaced below.
    Rect content;
    Rect column;
    Rect last;
    mAssistant->GetContentFrame(content);
    mAssistant->GetColumnFrame(column);
    mAssistant->GetLastItemFrame(last);
    Span across{0, 0};
    Span down{0, 0};
    // The directions are resolved independently, so one unknown code doesn't spoil the other. The
    // failed one stays 0 to 0 until Place fills it from the pane.
    mHorizontalKnown = PlaceAlong(kAcross, hCode, hOffset, width, Across(content), Across(column), Across(last), across);
    mVerticalKnown = PlaceAlong(kDown, vCode, vOffset, height, Down(content), Down(column), Down(last), down);
    if (!mHorizontalKnown)
        DialogTrace("assistant item %d: no horizontal placement of code %d", mAssistantItemID, hCode);
    if (!mVerticalKnown)
        DialogTrace("assistant item %d: no vertical placement of code %d", mAssistantItemID, vCode);
    // The next item stacks below (10) or above (11) this one.
    if (mVerticalKnown && vCode == 10)
        column.top = Short(down.second);
    // In a column of 30 to 330, code 10 with offset 8 and height 20 takes 38 to 58 and the next
    // such item 66 to 86; code 11 with offset 0 and height 20 then takes 310 to 330, leaving 86 to
    // 310. Other codes don't move the column.
    if (mVerticalKnown && vCode == 11)
        column.bottom = Short(down.first);
    mFrame = Rect{Short(down.first), Short(across.first), Short(down.second), Short(across.second)};
    // Stored before the control exists. In an unknown direction this records zeros, which Place
    // corrects.
    mAssistant->SetLastItemFrame(mFrame);
    mAssistant->SetColumnFrame(column);
}

// Second half of the placement, called from the body of each control's constructor because the
// pane exists only once the view base is built.
void CPAssistantFormItem::Place(CPPane& pane) {
    if (!mHorizontalKnown || !mVerticalKnown) {
        PaneRect arranged;
        pane.GetFrame(arranged);
        if (!mHorizontalKnown) {
            mFrame.left = arranged.left;
            mFrame.right = arranged.right;
        }
        if (!mVerticalKnown) {
            mFrame.top = arranged.top;
            mFrame.bottom = arranged.bottom;
        }
        // Without this the next item's codes 12 to 20 would measure from the zeros recorded by the
        // constructor. The column needs no correction, as only the known codes 10 and 11 move it.
        mAssistant->SetLastItemFrame(mFrame);
    }
    // The pane takes left before top, and a size instead of far edges: top 38, left 20, bottom 58,
    // right 430 becomes a move to 20, 38 and a size of 410 by 20.
    pane.MoveTo(mFrame.left, mFrame.top, true);
    pane.ResizeTo(mFrame.right - mFrame.left, mFrame.bottom - mFrame.top, true);
}

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                     std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                     std::int16_t vOffset, std::int16_t height, ConstStringPtr text)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kStaticText, hCode, hOffset, width, vCode,
                          vOffset, height),
      CPFormViewStaticText(panel, panel, nullptr, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                           kArrangedSize, kItemResizeFlags) {
    // Bases are built in the order the class declares them, CPAssistantFormItem first, so
    // mAssistantItemID is set when the control's constructor takes it. Every control class below
    // depends on that order.
    Place(*GetPane());
    UseTextFont(*this);
    SetWraps(true);
    // With a null text the control waits for a later SetText, as the heading does for SetHeading.
    if (text != nullptr)
        SetText(text, false);
    // The picture is light whatever the appearance.
    if (panel->IsDarkMode() && panel->HasBackground())
        SetTextColor(kPanelBlack);
}

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                     std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                     std::int16_t vOffset, std::int16_t height)
    : CPAssistantFormStaticText(panel, hCode, hOffset, width, vCode, vOffset, height, nullptr) {}

// Text, secure, date, number and long fields all take their ids as kField, so the ids follow the
// order of creation across these kinds. Inserting a field in a step changes the ids of those after
// it.
CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                 std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                 std::int16_t vOffset, std::int16_t height, ConstStringPtr text,
                                                 bool select)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kField, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewTextField(panel, panel, text, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                          kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    SelectTextIf(select, *this);
}

CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                 std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                 std::int16_t vOffset, std::int16_t height)
    : CPAssistantFormEditText(panel, hCode, hOffset, width, vCode, vOffset, height, nullptr, false) {}

CPAssistantFormSecureEditText::CPAssistantFormSecureEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                             std::int16_t hOffset, std::int16_t width,
                                                             std::int16_t vCode, std::int16_t vOffset,
                                                             std::int16_t height, ConstStringPtr text, bool select)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kField, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewSecureTextField(panel, panel, text, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                                kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    if (select)
        SelectAll();
}

CPAssistantFormSecureEditText::CPAssistantFormSecureEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                             std::int16_t hOffset, std::int16_t width,
                                                             std::int16_t vCode, std::int16_t vOffset,
                                                             std::int16_t height)
    : CPAssistantFormSecureEditText(panel, hCode, hOffset, width, vCode, vOffset, height, nullptr, false) {}

CPAssistantFormDateEditText::CPAssistantFormDateEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                         std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                         std::int16_t vOffset, std::int16_t height, CPDate date,
                                                         std::uint8_t required, std::uint8_t select)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kField, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewDateField(panel, panel, date, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                          kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    SetMandatory(required);
    SelectTextIf(select != 0, *this);
}

// The field's constructor takes decimals and grouping before the value, the reverse of the order
// here. A mix-up would still compile, because the numbers convert implicitly.
CPAssistantFormNumEditText::CPAssistantFormNumEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                       std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                       std::int16_t vOffset, std::int16_t height, double value,
                                                       std::int16_t decimals, std::uint8_t grouping,
                                                       std::uint8_t select)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kField, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewNumField(panel, panel, decimals, grouping, value, mAssistantItemID, kArrangedLeft, kArrangedTop,
                         kArrangedSize, kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    SelectTextIf(select != 0, *this);
}

CPAssistantFormLongEditText::CPAssistantFormLongEditText(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                         std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                         std::int16_t vOffset, std::int16_t height,
                                                         std::int32_t value, bool select)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kField, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewLongField(panel, panel, value, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                          kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    SelectTextIf(select, *this);
}

// A click comes back to the panel's HandleItemAction with this id. Navigate looks at it first, so
// an id of 2, 3 or 4 would navigate instead of reaching the step.
CPAssistantFormButton::CPAssistantFormButton(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                             std::int16_t width, std::int16_t vCode, std::int16_t vOffset,
                                             std::int16_t height, ConstStringPtr title)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kButton, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewButton(panel, panel, 0, title, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                       kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
}

CPAssistantFormCheckBox::CPAssistantFormCheckBox(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                 std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                 std::int16_t vOffset, std::int16_t height, ConstStringPtr title,
                                                 std::uint8_t value)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kCheckBox, hCode, hOffset, width, vCode,
                          vOffset, height),
      CPFormViewCheckBox(panel, panel, title, value, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                         kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    UseTextFont(*this);
}

CPAssistantFormRadioBtn::CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, std::int16_t hCode,
                                                 std::int16_t hOffset, std::int16_t width, std::int16_t vCode,
                                                 std::int16_t vOffset, std::int16_t height, ConstStringPtr title,
                                                 std::int16_t group, std::uint8_t value)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kRadio, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewRadioButton(panel, panel, group, title, value, mAssistantItemID, kArrangedLeft, kArrangedTop,
                            kArrangedSize, kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
    UseTextFont(*this);
}

CPAssistantFormPopUp::CPAssistantFormPopUp(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                           std::int16_t width, std::int16_t vCode, std::int16_t vOffset,
                                           std::int16_t height)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kPopUp, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewPopUpButton(panel, panel, 0, 0, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                            kArrangedSize, kItemResizeFlags) {
    Place(*GetPane());
}

CPAssistantFormList::CPAssistantFormList(CPAssistantFormPanel* panel, std::int16_t hCode, std::int16_t hOffset,
                                         std::int16_t width, std::int16_t vCode, std::int16_t vOffset,
                                         std::int16_t height, ConstStringPtr title)
    : CPAssistantFormItem(panel, CPAssistantFormInitializer::IdKind::kList, hCode, hOffset, width, vCode, vOffset,
                          height),
      CPFormViewSimpleTextList(panel, panel, title, mAssistantItemID, kArrangedLeft, kArrangedTop, kArrangedSize,
                               kArrangedSize, kItemResizeFlags) {
    // The pane of a list is its scrolling container, so the codes place the container and not the
    // rows inside it.
    Place(*GetPane());
}
