/*
 * Lets the user edit one record at a time and writes the result back only after acceptance. A
 * dialog object is built on the stack with its items filled from the name and the record, then Run
 * drives Refresh, HandleItem, Validate and Accept. Edit reads the results once Run has answered
 * true, so a cancel does not touch the caller's data. The items are data members and are
 * constructed in declaration order, so whatever an item takes the address of has to be declared
 * before it. Dialogs with a colour hand their refresh and their hits on to a QLRColorRow.
 */
#include "app/group/dialogs/QLRRecordEditDialogs.h"

#include "app/account/editing/QLRColorRow.h"
#include "app/group/dialogs/QLRRecordDialog.h"
#include "app/group/dialogs/QLRVenteTauxTVASubResourceSet.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kRequired = 1;
constexpr std::int16_t kNameLength = 255;
constexpr std::int16_t kNoCompteLength = 14;

// ---- VAT rate ----------------------------------------------------------------------------------

class TauxTVADialog : public QLRRecordDialog {
public:
    // The record is copied whole into mWorking, so a field without an item here survives the edit.
    // The rate item takes 0 to 100, and static item 8 is a formatted zero that stands in for it.
    // focusCompte selects either the name or the account number, not both.
    TauxTVADialog(ConstStringPtr name, const TauxTVA& record, bool focusCompte, const QLRNumberFormat& format)
        : QLRRecordDialog(1500),
          mWorking(record),
          mName(this, 4, name, !focusCompte, kRequired, kNameLength),
          mKind(this, 5, 32, static_cast<std::int16_t>(record.GetKindCode())),
          mTaux(this, 7, format.decimales, format.milliers, false, record.taux, 0.0, 100.0),
          mZero(this, 8, ZeroText(format).GetPtr(), true),
          mCompte(this, 11, record.noCompte, focusCompte, kNoCompteLength) {}

    bool Edit(StringPtr name, TauxTVA& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        // Accept has gathered the answers in mWorking before Run can answer true, so one
        // assignment replaces the record.
        record = mWorking;
        return true;
    }

private:
    // Zero is formatted with the group's own decimals and thousands setting, so that it looks like
    // the rate field it replaces: with 2 decimals it has two digits after the separator.
    static CPPString ZeroText(const QLRNumberFormat& format) {
        Str255 text{};
        DoubleToPString(text, format.decimales, format.milliers, 0.0);
        return CPPString::FromPString(text);
    }

    // Asks the pop-up itself and not mWorking, so it follows the user's choice at once.
    bool Editable() const { return TauxTVAKindHasRate(static_cast<std::uint8_t>(mKind.GetValue())); }

    void Refresh() override {
        mWorking.SetKindCode(static_cast<std::uint8_t>(mKind.GetValue()));
        // Items 7 and 8 take turns: the field shows when the kind has a rate, the fixed zero
        // otherwise, never both.
        ShowItem(7, Editable());
        ShowItem(8, !Editable());
    }

    // The rate is checked only while its field is visible. A number left in the hidden field could
    // otherwise refuse OK with nothing on screen to correct.
    bool Validate() override { return ValidateItems(4, 4) && (!Editable() || ValidateItems(7, 7)); }

    bool Accept() override {
        mWorking.SetKindCode(static_cast<std::uint8_t>(mKind.GetValue()));
        // A kind without a rate stores 0, whatever number the hidden field still holds.
        mWorking.taux = Editable() ? mTaux.GetValue() : 0.0;
        Str255 compte{};
        mCompte.GetText(compte);
        // A Pascal string is a length byte plus that many characters, hence the + 1: six
        // characters copy 7 bytes. noCompte must have room for them, and the bytes behind them
        // keep their old content.
        std::memcpy(mWorking.noCompte, compte, static_cast<std::size_t>(compte[0]) + 1);
        return true;
    }

    TauxTVA mWorking;
    CPDialogTextItem mName;
    CPDialogPopUpItem mKind;
    CPDialogMinMaxNumTextItem mTaux;
    CPDialogStaticTextItem mZero;
    CPDialogTextItem mCompte;
};

// ---- Business case -----------------------------------------------------------------------------

class AffaireDialog : public QLRRecordDialog {
public:
    // mObjectif is shown with 0 decimals whatever the group's format says; only the thousands
    // setting comes from it. The colour row works on items 7 and 8 and receives position.
    AffaireDialog(ConstStringPtr name, const UserAffaire& record, const QLRNumberFormat& format, Point* position)
        : QLRRecordDialog(1503),
          mName(this, 4, name, true, kRequired, kNameLength),
          mObjectif(this, 6, 0, format.milliers, false, record.objectif),
          mColor(*this, 7, 8, record.colorID, position) {}

    // No step after Run can refuse, so the items are written back either all together or not at
    // all. Record fields without an item here are left as they are.
    bool Edit(StringPtr name, UserAffaire& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        record.objectif = mObjectif.GetValue();
        record.colorID = mColor.GetColorID();
        return true;
    }

private:
    void Refresh() override { mColor.Refresh(); }
    // Hit answers whether the item belonged to the colour row; other items go on to the framework.
    bool HandleItem(std::int16_t item) override { return mColor.Hit(item); }
    bool Accept() override { return true; }

    CPDialogTextItem mName;
    CPDialogNumTextItem mObjectif;
    QLRColorRow mColor;
};

// ---- Category family ---------------------------------------------------------------------------

class CatFamilyDialog : public QLRRecordDialog {
public:
    CatFamilyDialog(ConstStringPtr name, const UserCatFamily& record, bool focusCompte, Point* position)
        : QLRRecordDialog(1103),
          mName(this, 4, name, !focusCompte, kRequired, kNameLength),
          mColor(*this, 5, 6, record.colorID, position),
          mCompte(this, 8, record.noCompte, focusCompte, kNoCompteLength) {}

    bool Edit(StringPtr name, UserCatFamily& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        Str255 compte{};
        mCompte.GetText(compte);
        // Copies the length byte and the counted characters only. This goes straight into the
        // caller's record, which is right here because the user has already accepted.
        std::memcpy(record.noCompte, compte, static_cast<std::size_t>(compte[0]) + 1);
        record.colorID = mColor.GetColorID();
        return true;
    }

private:
    // Item 8 is the account number field; it is made visible together with item 7 before the
    // window appears.
    void Layout() override { ShowItems(7, 8, true); }
    void Refresh() override { mColor.Refresh(); }
    bool HandleItem(std::int16_t item) override { return mColor.Hit(item); }
    bool Accept() override { return true; }

    CPDialogTextItem mName;
    QLRColorRow mColor;
    CPDialogTextItem mCompte;
};

// ---- Article -----------------------------------------------------------------------------------

constexpr std::int16_t kArticleDecimals = 4;
constexpr std::int16_t kTVAMenu = 13;
constexpr std::int16_t kCategoriesMenu = 16;

class ArticleDialog : public QLRRecordDialog {
public:
    // The three prices use 4 decimals instead of the group's number. groupe has to outlive the
    // dialog, since the sets behind both combos come from it.
    ArticleDialog(QLRUserPreferences& groupe, ConstStringPtr name, const Article& record,
                  const QLRNumberFormat& format, Point* position)
        : QLRRecordDialog(1505),
          mVentes(groupe.GetTauxTVASet()),
          mName(this, 4, name, true, kRequired, kNameLength),
          mReference(this, 6, record.reference, false, kRequired, 12),
          mCodeBarre(this, 8, record.codeBarre, false, 31),
          mPU(this, 10, kArticleDecimals, format.milliers, false, record.pu),
          mTVA(this, 12, 13, kTVAMenu, &mVentes, static_cast<std::int16_t>(record.tva), false, false, false, false,
               &mChoosePosition),
          mPrixAchat(this, 15, kArticleDecimals, format.milliers, false, record.prixAchat),
          mCategorie(this, 17, 18, kCategoriesMenu, groupe.GetCategoriesSet(),
                     static_cast<std::int16_t>(record.categorie), false, false, false, false, &mChoosePosition),
          mEcoPart(this, 20, kArticleDecimals, format.milliers, false, record.ecoParticipation),
          mDecimalesQte(this, 22, std::max<std::int32_t>(record.decimalesQte, 0), 0, 6, false),
          mColor(*this, 23, 24, record.colorID, position),
          mCatalogue(this, 25, record.catalogue != 0) {
        // A negative decimalesQte means that no number is given. The item's range is 0 to 6, so it
        // is created with 0 and then emptied: -1 appears as a blank field, while a real 0 appears
        // as 0.
        if (record.decimalesQte < 0)
            mDecimalesQte.SetText(CPPString());
    }

    bool Edit(StringPtr name, Article& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        mReference.GetText(record.reference);
        // Hidden fields are read back like the others; they still hold what the constructor took
        // from the record.
        mCodeBarre.GetText(record.codeBarre);
        record.pu = mPU.GetValue();
        record.ecoParticipation = mEcoPart.GetValue();
        record.prixAchat = mPrixAchat.GetValue();
        Str255 decimals{};
        mDecimalesQte.GetText(decimals);
        // The text decides before the value does: a blank field gives -1 and a typed 0 gives 0. A
        // record that came in with -3 therefore leaves with -1.
        record.decimalesQte = decimals[0] == 0 ? static_cast<std::int16_t>(-1)
                                               : static_cast<std::int16_t>(mDecimalesQte.GetValue());
        record.tva = static_cast<std::uint16_t>(mTVA.GetValue());
        record.categorie = static_cast<std::uint16_t>(mCategorie.GetValue());
        record.catalogue = mCatalogue.GetValue() ? 1 : 0;
        record.colorID = mColor.GetColorID();
        return true;
    }

private:
    // The bar code, the purchase price and the eco-participation stay hidden: the rows below
    // them close up by one row.
    void Layout() override {
        ShowItems(7, 8, false);
        ShowItems(14, 15, false);
        ShowItems(19, 20, false);
        // Measured before anything moves, because item 12 is itself among the moved items. With an
        // offset of 24, each range goes up by 24 and the window loses 24 of its height, so the
        // buttons keep their distance from the bottom edge. Items 9 and 10 stay in place.
        const std::int16_t row = GetItemVOffset(8, 12);
        for (const auto& [first, last] : {std::pair{11, 13}, {16, 18}, {21, 22}, {23, 24}, {25, 25}, {1, 2}})
            MoveItemsBy(static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), 0,
                        static_cast<std::int16_t>(-row));
        ResizeBy(0, static_cast<std::int16_t>(-row));
    }
    void Refresh() override {
        mColor.Refresh();
        // OK needs a category, and the button follows the combo on each pass.
        EnableItem(1, mCategorie.GetValue() != 0);
    }
    bool HandleItem(std::int16_t item) override { return mColor.Hit(item); }
    // Repeats the test made in Refresh, so that OK without a category keeps the dialog open
    // however it was given.
    bool Accept() override { return mCategorie.GetValue() != 0; }

    // One value shared by both combos, which receive its address; it has to be declared, and so
    // initialised, before them.
    std::uint32_t mChoosePosition = 0xFFFFFFFFu;
    // Has to stand before mTVA, which is given its address; this also makes it outlive the combo
    // on destruction.
    QLRVenteTauxTVASubResourceSet mVentes;
    CPDialogTextItem mName;
    CPDialogTextItem mReference;
    CPDialogTextItem mCodeBarre;
    CPDialogNumTextItem mPU;
    CPResourceSetComboItem mTVA;
    CPDialogNumTextItem mPrixAchat;
    CPResourceSetComboItem mCategorie;
    CPDialogNumTextItem mEcoPart;
    CPDialogMinMaxLongTextItem mDecimalesQte;
    QLRColorRow mColor;
    CPDialogCheckBox mCatalogue;
};

// ---- Fixed asset -------------------------------------------------------------------------------

constexpr std::int16_t kAmortissementMenu = 66;

class ImmobilisationDialog : public QLRRecordDialog {
public:
    // The duration is kept in months and shown as years and months: 45 gives 3 and 9. The radio
    // buttons form the group 19 to 20 and start from opposite tests of calcul360, so exactly one
    // of them is on.
    ImmobilisationDialog(ConstStringPtr name, const Immobilisation& record, const QLRNumberFormat& format,
                         Point* position)
        : QLRRecordDialog(1507),
          mName(this, 4, name, true, kRequired, kNameLength),
          mDateAchat(this, 6, record.dateAchat, false, false),
          mMontantAchat(this, 8, format.decimales, format.milliers, false, record.montantAchat),
          mType(this, 10, kAmortissementMenu, static_cast<std::int16_t>(record.type)),
          mAnnees(this, 12, record.duree / 12, 0, 99, false),
          mMois(this, 14, record.duree % 12, 0, 11, false),
          mPro(this, 17, format.decimales, format.milliers, false, record.pourcentagePro, 0.0, 100.0),
          m360(this, 19, 19, 20, record.calcul360 != 0),
          m365(this, 20, 19, 20, record.calcul360 == 0),
          mSortie(this, 21, record.sortie != 0),
          mDateSortie(this, 22, record.dateSortie, false, false),
          mCession(this, 24, format.decimales, format.milliers, false, record.montantCession),
          mColor(*this, 25, 26, record.colorID, position),
          mSeparator(this, 27, true) {}

    bool Edit(StringPtr name, Immobilisation& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        record.dateAchat = mDateAchat.GetDate(false);
        record.montantAchat = mMontantAchat.GetValue();
        record.type = static_cast<std::uint8_t>(mType.GetValue());
        // Back to months: 3 * 12 + 9 = 45. The ranges of the two items put the longest duration at
        // 99 * 12 + 11 = 1199.
        record.duree = mAnnees.GetValue() * 12 + mMois.GetValue();
        record.pourcentagePro = mPro.GetValue();
        // Asked by item index, because each radio object keeps a value of its own and m360 need
        // not reflect a click on item 20.
        record.calcul360 = IsRadioOn(19) ? 1 : 0;
        record.sortie = mSortie.GetValue() ? 1 : 0;
        // The date and the amount are stored whatever the check box says, so clearing it does not
        // erase them.
        record.dateSortie = mDateSortie.GetDate(false);
        record.montantCession = mCession.GetValue();
        record.colorID = mColor.GetColorID();
        return true;
    }

private:
    void Refresh() override { mColor.Refresh(); }
    bool HandleItem(std::int16_t item) override { return mColor.Hit(item); }
    bool Accept() override { return true; }

    CPDialogTextItem mName;
    CPDialogDateTextItem mDateAchat;
    CPDialogNumTextItem mMontantAchat;
    CPDialogPopUpItem mType;
    CPDialogMinMaxLongTextItem mAnnees;
    CPDialogMinMaxLongTextItem mMois;
    CPDialogMinMaxNumTextItem mPro;
    CPDialogRadioButton m360;
    CPDialogRadioButton m365;
    CPDialogCheckBox mSortie;
    CPDialogDateTextItem mDateSortie;
    CPDialogNumTextItem mCession;
    QLRColorRow mColor;
    CPDialogLineItem mSeparator;
};

// ---- Directory ---------------------------------------------------------------------------------

constexpr std::int16_t kRepertoireMenu = 67;
// Entry 1 goes to the password question, 2 and 4 are labels, and 3, 5 and 7 are texts for
// parameters still empty.
constexpr std::int16_t kRemoteList = 613;
constexpr std::int16_t kHeightStep = 4;

// Types 2 and 3 reach a server: two parameter rows and a password.
bool IsRemoteType(std::int16_t type) {
    return type == 2 || type == 3;
}

class ExternLinkDialog : public QLRRecordDialog {
public:
    // Parameter fields exist at items 8, 10, 12 and 14, but Refresh shows at most the first two.
    // The order in the braces ties param1 to param4 to their items.
    ExternLinkDialog(ConstStringPtr name, const QLRExternLink& record)
        : QLRRecordDialog(1508),
          mName(this, 4, name, true, kRequired, kNameLength),
          mType(this, 6, kRepertoireMenu, static_cast<std::int16_t>(record.type)),
          mParams{CPDialogTextItem(this, 8, record.param1, false),
                  CPDialogTextItem(this, 10, record.param2, false),
                  CPDialogTextItem(this, 12, record.param3, false),
                  CPDialogTextItem(this, 14, record.param4, false)} {}

    bool Edit(StringPtr name, QLRExternLink& record) {
        if (!Run())
            return false;
        GetName(mName, name);
        record.type = static_cast<std::uint8_t>(mType.GetValue());
        // All four are written whatever the type shows; a hidden field returns the text it holds.
        mParams[0].GetText(record.param1);
        mParams[1].GetText(record.param2);
        mParams[2].GetText(record.param3);
        mParams[3].GetText(record.param4);
        // The password is asked anew at each acceptance, so the stored one is replaced every time,
        // with one of length 0 when the type is not remote. The plain text may be overwritten only
        // after ScrambleString has used it.
        record.crypt = 1;
        ScrambleString(mPassword, 1, record.password);
        std::fill(std::begin(mPassword), std::end(mPassword), 0);
        return true;
    }

private:
    std::int16_t RowsOfType() const { return IsRemoteType(mType.GetValue()) ? 2 : 0; }

    // Takes the measures Refresh computes with, so it has to run before any row is hidden or
    // moved: the pitch of the rows, the top of the first one, and the distance from the top of OK
    // to the bottom of the window.
    void Layout() override {
        std::int16_t width = 0;
        GetSize(width, mHeight);
        mPitch = GetItemVOffset(7, 9);
        Rect label{};
        GetItemRect(7, label);
        mRowsTop = label.top;
        Rect ok{};
        GetItemRect(1, ok);
        mButtonDistance = static_cast<std::int16_t>(mHeight - ok.top);
    }

    void Refresh() override {
        const std::int16_t type = mType.GetValue();
        if (IsRemoteType(type)) {
            SetStaticText(7, CPPString::FromStringList(kRemoteList, 2));
            // Done on each pass while the type is remote, so a field the user empties gets this
            // text back. Text already present stays, also on a switch between types 2 and 3.
            FillWhenEmpty(mParams[0], CPPString::FromStringList(kRemoteList, 3));
            SetStaticText(9, CPPString::FromStringList(kRemoteList, 4));
            FillWhenEmpty(mParams[1], CPPString::FromStringList(kRemoteList, type == 2 ? 5 : 7));
        }
        const std::int16_t rows = RowsOfType();
        if (rows != mRows) {
            // With rows starting at 100, a pitch of 26 and a button distance of 40, two rows give
            // a height of 100 + 52 + 40 = 192, and no rows give 140.
            const std::int16_t target = static_cast<std::int16_t>(mRowsTop + mPitch * rows + mButtonDistance);
            // Growing comes before the rows are shown and shrinking after they are hidden, so that
            // no row is visible beyond the window's edge in between.
            if (rows > mRows)
                StepHeightTo(target);
            ShowItems(7, 8, rows >= 1);
            ShowItems(9, 10, rows >= 2);
            ShowItems(11, 14, false);
            if (rows < mRows)
                StepHeightTo(target);
            for (const std::int16_t button : {std::int16_t{1}, std::int16_t{2}}) {
                Rect rect{};
                GetItemRect(button, rect);
                // Placed from the target height and not by a relative shift, so both buttons end
                // on the same top: 192 - 40 = 152 for two rows.
                MoveItemBy(button, 0, static_cast<std::int16_t>(target - mButtonDistance - rect.top));
            }
            mRows = rows;
        }
        Str255 login{};
        mParams[1].GetText(login);
        // Read after the fill above, so a text supplied there counts too. Only a remote type needs
        // this parameter before OK can be pressed.
        EnableItem(1, !IsRemoteType(type) || login[0] != 0);
    }

    static void FillWhenEmpty(CPDialogTextItem& item, ConstStringPtr text) {
        Str255 current{};
        item.GetText(current);
        if (current[0] == 0)
            item.SetText(text);
    }

    // The height moves in steps, the last one not passing the target.
    void StepHeightTo(std::int16_t target) {
        // The height is read from the window once and then counted along in mHeight, so the loop
        // is sure to end: from 140 to 150 it steps 4, 4 and 2.
        std::int16_t width = 0;
        GetSize(width, mHeight);
        while (mHeight != target) {
            const std::int16_t step = static_cast<std::int16_t>(
                std::min<int>(kHeightStep, std::abs(target - mHeight)) * (target > mHeight ? 1 : -1));
            ResizeBy(0, step);
            mHeight = static_cast<std::int16_t>(mHeight + step);
        }
    }

    bool Accept() override {
        // Emptied first, so that a type without a server ends with length 0 even after an earlier
        // question that did not close the dialog. When AskPasswordRes answers false, the dialog
        // stays open.
        mPassword[0] = 0;
        if (IsRemoteType(mType.GetValue()))
            return AskPasswordRes(kRemoteList, 1, mPassword);
        return true;
    }

    CPDialogTextItem mName;
    CPDialogPopUpItem mType;
    // Built in place from the braces, so no item is copied or moved after it was given the dialog.
    CPDialogTextItem mParams[4];
    Str255 mPassword{};
    // More than any type uses: the first Refresh finds 0 or 2 and therefore always lays the window
    // out.
    std::int16_t mRows = 4;
    std::int16_t mHeight = 0;
    std::int16_t mPitch = 0;
    std::int16_t mRowsTop = 0;
    std::int16_t mButtonDistance = 0;
};

}  // namespace

// The code is decoded by a temporary TauxTVA, so the rule stays with the record type. A kind whose
// affectation becomes 5 counts as well, even if HasApplicableTaux denies it.
bool TauxTVAKindHasRate(std::uint8_t kindCode) {
    TauxTVA kind;
    kind.SetKindCode(kindCode);
    return kind.HasApplicableTaux() || kind.affectation == 5;
}

// name and record are both the starting values and the destination: the constructor reads them,
// and Edit overwrites them only after OK.
bool EditTauxTVADialog(StringPtr name, TauxTVA& record, bool focusCompte, const QLRNumberFormat& format, Point*) {
    TauxTVADialog dialog(name, record, focusCompte, format);
    return dialog.Edit(name, record);
}

bool EditAffaireDialog(StringPtr name, UserAffaire& record, const QLRNumberFormat& format, Point* position) {
    AffaireDialog dialog(name, record, format, position);
    return dialog.Edit(name, record);
}

bool EditCatFamilyDialog(StringPtr name, UserCatFamily& record, bool focusCompte, Point* position) {
    CatFamilyDialog dialog(name, record, focusCompte, position);
    return dialog.Edit(name, record);
}

bool EditArticleDialog(QLRUserPreferences& groupe, StringPtr name, Article& record, const QLRNumberFormat& format,
                       Point* position) {
    ArticleDialog dialog(groupe, name, record, format, position);
    return dialog.Edit(name, record);
}

bool EditImmobilisationDialog(StringPtr name, Immobilisation& record, const QLRNumberFormat& format, Point* position) {
    ImmobilisationDialog dialog(name, record, format, position);
    return dialog.Edit(name, record);
}

bool EditExternLinkDialog(StringPtr name, QLRExternLink& record) {
    ExternLinkDialog dialog(name, record);
    return dialog.Edit(name, record);
}
