/*
 * Runs the editor of one third-party record and hands the result back only after the user
 * confirms. Tables pair dialog item numbers with byte offsets in the record; the same tables fill
 * the text items at construction and read them back in WriteRecord. While the dialog is open,
 * HandleItem reacts to hits and Refresh recomputes what depends on other fields: the delivery
 * address, the formatted bank identity and the action menu. The address-book link, its two
 * identifiers and the remembered delivery address are kept in the dialog object until Edit copies
 * out what the caller should get.
 */
#include "app/group/dialogs/QLRTiersDialog.h"

#include "app/account/editing/QLRColorRow.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "app/group/dialogs/QLRRecordDialog.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInvoicingServices.h"
#include "model/records/BankIdentity.h"
#include "model/records/CompanyRecords.h"
#include "platform/views/DialogPort.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

enum : std::int16_t {
    kTiersName = 4,
    kTiersTabs = 5,
    kTiersType = 7,
    kTiersObjectif = 9,
    kTiersColorBox = 10,
    kTiersColorName = 11,
    kTiersCompte = 13,
    kTiersHonoraires = 14,
    kTiersClientFirst = 15,
    kTiersRemise = 18,
    kTiersGenerique = 22,
    kTiersDirectory = 23,
    kTiersBillingFirst = 43,
    kTiersBillingLast = 57,
    kTiersBillingName = 47,
    kTiersDeliveryBox = 64,
    kTiersDeliveryFirst = 66,
    kTiersDeliveryLast = 80,
    kTiersBank = 88,
    kTiersKey = 94,
    kTiersBankShown = 97,
    kTiersMandatDate = 101,
    kTiersActions = 103,
};
enum : std::uint8_t { kKindClient = 1, kKindSupplier = 2 };
// Each entry gives a tab with its first and last dialog item: tab 2 owns items 25 to 41. The last
// items, 24, 41, 63, 81 and 102, get invisible markers in the constructor, so a renumbering must
// touch both lists. Item 103 and the items below 6 belong to no tab.
constexpr QLRTabItems kTiersTabRanges[] = {{1, 6, 24}, {2, 25, 41}, {3, 42, 63}, {4, 64, 81}, {5, 82, 102}};
constexpr std::array<std::int16_t, 5> kTabFirstFields = {9, 26, 43, 66, 83};
constexpr std::int16_t kKindsMenu = 60;
constexpr std::int16_t kActionsMenu = 68;
constexpr std::int16_t kDirectoriesMenu = 72;
constexpr std::int16_t kActionTexts = 612;
constexpr std::int16_t kBusinessTitles = 633;
// The index from CheckRib for which the key field, rather than the bank code, is selected for
// correction.
constexpr std::int16_t kRibKeyLength = 6;

// A text item and the record's Pascal string it shows, by byte offset.
struct TextBinding {
    std::int16_t item;
    std::size_t offset;
    // Counted in characters, without the Pascal length byte. The text item receives it, while
    // ReadText later writes into the field with no limit of its own, so it must not exceed what
    // the field can hold.
    std::int16_t length;
};

// RunAction looks up items 59, 60 and 62 in this table and relies on finding them, so those three
// rows must stay.
constexpr std::array<TextBinding, 14> kOwnTexts = {{
    {13, offsetof(UserTiers, noCompte), 14},
    {16, offsetof(UserTiers, code), 10},
    {21, offsetof(UserTiers, conditions), 255},
    {59, offsetof(UserTiers, siren), 9},
    {60, offsetof(UserTiers, etablissement), 5},
    {62, offsetof(UserTiers, nii), 31},
    {83, offsetof(UserTiers, banqueName), 50},
    {85, offsetof(UserTiers, banqueBIC), 11},
    {88, offsetof(UserTiers, banqueEtablissement), 5},
    {90, offsetof(UserTiers, banqueGuichet), 5},
    {92, offsetof(UserTiers, banqueNoCompte), 11},
    {94, offsetof(UserTiers, banqueCleRIB), 2},
    {96, offsetof(UserTiers, banquePrefixIBAN), 4},
    {99, offsetof(UserTiers, numeroMandat), 127},
}};

// The item numbers also act as a threshold: PutTexts called with 32 skips rows 26, 28 and 30, so
// those three must stay below the rows for the contact details.
constexpr std::array<TextBinding, 8> kContactTexts = {{
    {26, offsetof(UserTiers, genre), 15},
    {28, offsetof(UserTiers, prenom), 31},
    {30, offsetof(UserTiers, nom), 31},
    {32, offsetof(UserTiers, telephone), 30},
    {34, offsetof(UserTiers, portable), 30},
    {36, offsetof(UserTiers, fax), 30},
    {38, offsetof(UserTiers, email), 100},
    {40, offsetof(UserTiers, web), 100},
}};

// The eight texts of an address, in item order (company, first name, name, address, ...).
constexpr std::array<TextBinding, 8> kAddressTexts = {{
    {0, offsetof(FactureAddress, societe), 31},
    {2, offsetof(FactureAddress, prenom), 31},
    {4, offsetof(FactureAddress, nom), 31},
    {6, offsetof(FactureAddress, adresse1), 70},
    {8, offsetof(FactureAddress, adresse2), 70},
    {10, offsetof(FactureAddress, cp), 8},
    {12, offsetof(FactureAddress, ville), 30},
    {14, offsetof(FactureAddress, pays), 30},
}};

// Gives the address of the length byte of the Pascal string at that offset. The offset must be
// relative to the type actually passed: those of kAddressTexts count from a FactureAddress, not
// from the start of UserTiers.
unsigned char* FieldAt(void* record, std::size_t offset) {
    return static_cast<unsigned char*>(record) + offset;
}

// The dialog uses entries 1 to 5 of the list: search, add, change, update and unlink. The book's
// name takes the place of parameter 1.
CPPString WithLinkName(std::int16_t entry, ConstStringPtr linkName) {
    CPPString text = CPPString::FromStringList(kActionTexts, entry);
    ReplaceParam(text.GetPtr(), 1, linkName);
    return text;
}

class TiersDialog : public QLRRecordDialog {
public:
    // Either the name or the account number starts selected, not both: focusCompte is negated for
    // mName and passed on for item 13. The remembered delivery state starts from the record
    // itself, so the first RefreshDelivery sees no switch and leaves the stored address alone.
    TiersDialog(QLRUserPreferences& groupe, ConstStringPtr name, const UserTiers& record, bool addressBook,
                ConstStringPtr personID, ConstStringPtr companyID, bool focusCompte, const QLRNumberFormat& format,
                Point* position)
        : QLRRecordDialog(1502),
          mGroupe(groupe),
          mLinks(groupe.GetExternLinksSet()),
          mAddressBook(addressBook),
          mLinkID(static_cast<std::int16_t>(record.externLinkID)),
          mRememberedDelivery(record.livraison),
          mRememberedBox(record.hasLivraison != 0),
          mName(this, kTiersName, name, !focusCompte, 1, 255),
          mTabs(this, kTiersTabs),
          mType(this, kTiersType, kKindsMenu, record.type),
          mObjectif(this, kTiersObjectif, 0, format.milliers, false, record.objectif),
          mColor(*this, kTiersColorBox, kTiersColorName, record.colorID, position),
          mHonoraires(this, kTiersHonoraires, record.honoraires != 0),
          mRemise(this, kTiersRemise, record.remise, false),
          mGenerique(this, kTiersGenerique, record.generique != 0),
          mDelivery(this, kTiersDeliveryBox, record.hasLivraison != 0),
          mBankShown(this, kTiersBankShown, true),
          mMandatDate(this, kTiersMandatDate, record.dateMandat, false, false),
          mActions(this, kTiersActions, kActionsMenu, 1) {
        CopyPString(mPersonID, personID, 255);
        CopyPString(mCompanyID, companyID, 255);
        // Both branches create a pop-up, so mDirectory is non-null for as long as the dialog runs;
        // WriteRecord and HandleItem use it without asking whether a link set exists.
        if (mLinks != nullptr)
            mDirectory = std::make_unique<CPResourceSetPopUpItem>(this, kTiersDirectory, mLinks, kDirectoriesMenu,
                                                                  static_cast<std::int16_t>(record.directoryID),
                                                                  false, false, false, false, false);
        else
            mDirectory = std::make_unique<CPDialogPopUpItem>(this, kTiersDirectory, kDirectoriesMenu, 1);
        for (const std::int16_t marker : {24, 41, 63, 81, 102})
            mMarkers.push_back(std::make_unique<CPDialogInvisibleItem>(this, marker));
        // FieldAt takes a mutable pointer, so the items are filled from a working copy of the
        // const record.
        UserTiers copy = record;
        for (const TextBinding& text : kOwnTexts)
            MakeText(text.item, FieldAt(&copy, text.offset), text.item == kTiersCompte && focusCompte, text.length);
        for (const TextBinding& text : kContactTexts)
            MakeText(text.item, FieldAt(&copy, text.offset), false, text.length);
        for (const TextBinding& text : kAddressTexts) {
            // One table serves both address blocks: its last row, 14, becomes item 43 + 14 = 57
            // for billing and 66 + 14 = 80 for delivery. The two blocks must therefore keep the
            // same layout.
            MakeText(static_cast<std::int16_t>(kTiersBillingFirst + text.item), FieldAt(&copy.facturation, text.offset),
                     false, text.length);
            MakeText(static_cast<std::int16_t>(kTiersDeliveryFirst + text.item), FieldAt(&copy.livraison, text.offset),
                     false, text.length);
        }
        SetTabsItems(mTabs, kTiersTabRanges);
        mTabs.SelectTab(1);
        // Counted before a refresh has added entries. RefreshActions trims the menu back to this
        // count, and the numbering in RunAction fits a count of 1.
        mInitialActions = mActions.CountItems();
        // Kept as the bare title, because RefreshActions appends the linked book's name to it in
        // parentheses.
        GetTitle(mTitle);
    }

    // Releases the separately allocated items while the member items and the base dialog still
    // exist. The groups go in the opposite order of their creation: texts, markers, then the
    // directory pop-up.
    ~TiersDialog() override {
        for (auto text = mTexts.rbegin(); text != mTexts.rend(); ++text)
            text->reset();
        while (!mMarkers.empty())
            mMarkers.pop_back();
        mDirectory.reset();
    }

    // When Run returns false, none of the four arguments is touched. Outside address-book mode the
    // record keeps the link it came with, since WriteRecord does not set externLinkID.
    bool Edit(StringPtr name, UserTiers& record, StringPtr personID, StringPtr companyID) {
        if (!Run())
            return false;
        GetName(mName, name);
        WriteRecord(record);
        if (mAddressBook) {
            record.externLinkID = static_cast<std::uint16_t>(mLinkID);
            CopyPString(personID, mPersonID, 255);
            CopyPString(companyID, mCompanyID, 255);
        }
        return true;
    }

private:
    // The item number doubles as the index in mTexts, so an item numbered 104 or higher would need
    // a larger array.
    void MakeText(std::int16_t item, ConstStringPtr value, bool select, std::int16_t length) {
        mTexts[static_cast<std::size_t>(item)] = std::make_unique<CPDialogTextItem>(this, item, value, select, length);
    }
    CPDialogTextItem& Text(std::int16_t item) { return *mTexts[static_cast<std::size_t>(item)]; }
    void ReadText(std::int16_t item, StringPtr text) { Text(item).GetText(text); }
    bool IsEmptyText(std::int16_t item) {
        Str255 text{};
        ReadText(item, text);
        return text[0] == 0;
    }

    // A missing set counts as zero, so a positive count also proves that mLinks is non-null.
    // RefreshActions and LinkAt dereference it on that basis.
    std::int32_t LinkCount() const { return mLinks != nullptr ? mLinks->CountResources() : 0; }

    // Also called while the dialog is still open: RunAction fills a temporary record with it to
    // pass unsaved entries to the address book. It needs no prior validation step, and members
    // without an item here keep the value they had.
    void WriteRecord(UserTiers& record) {
        record.type = static_cast<std::uint8_t>(mType.GetValue());
        record.objectif = mObjectif.GetValue();
        record.colorID = mColor.GetColorID();
        record.remise = static_cast<std::uint16_t>(mRemise.GetValue());
        record.honoraires = mHonoraires.GetValue() ? 1 : 0;
        record.generique = mGenerique.GetValue() ? 1 : 0;
        // A directory is stored only with mGenerique checked; otherwise 0 is stored, whatever the
        // pop-up shows.
        record.directoryID = mGenerique.GetValue() ? static_cast<std::uint16_t>(mDirectory->GetValue()) : 0;
        for (const TextBinding& text : kOwnTexts)
            ReadText(text.item, FieldAt(&record, text.offset));
        for (const TextBinding& text : kContactTexts)
            ReadText(text.item, FieldAt(&record, text.offset));
        record.hasLivraison = mDelivery.GetValue() ? 1 : 0;
        for (const TextBinding& text : kAddressTexts) {
            ReadText(static_cast<std::int16_t>(kTiersBillingFirst + text.item), FieldAt(&record.facturation, text.offset));
            // Switching the box off has blanked these items, so blanks are stored in that case.
            // The remembered address lasts only as long as the dialog.
            ReadText(static_cast<std::int16_t>(kTiersDeliveryFirst + text.item), FieldAt(&record.livraison, text.offset));
        }
        record.dateMandat = mMandatDate.GetDate(false);
    }

    void ReadDeliveryTexts(FactureAddress& address) {
        for (const TextBinding& text : kAddressTexts)
            ReadText(static_cast<std::int16_t>(kTiersDeliveryFirst + text.item), FieldAt(&address, text.offset));
    }

    void PutDeliveryTexts(const FactureAddress& address) {
        FactureAddress copy = address;
        for (const TextBinding& text : kAddressTexts)
            Text(static_cast<std::int16_t>(kTiersDeliveryFirst + text.item)).SetText(FieldAt(&copy, text.offset));
    }

    void CopyBillingToDelivery() {
        for (const TextBinding& text : kAddressTexts) {
            Str255 value{};
            ReadText(static_cast<std::int16_t>(kTiersBillingFirst + text.item), value);
            Text(static_cast<std::int16_t>(kTiersDeliveryFirst + text.item)).SetText(value);
        }
    }

    // Texts are exchanged only when the box differs from the state last seen; without that test a
    // refresh would overwrite what is being typed. For example, an address is entered and the box
    // is cleared: the items go blank. When the box is checked again, the same address comes back.
    void RefreshDelivery() {
        const bool box = mDelivery.GetValue();
        if (box != mRememberedBox) {
            mRememberedBox = box;
            if (!box) {
                // This has to come before the blanking, or the empty texts would be remembered
                // instead of the address.
                ReadDeliveryTexts(mRememberedDelivery);
                PutDeliveryTexts(FactureAddress());
                // The delivery fields are disabled further down, so the selection moves to a field
                // that can still be edited.
                mName.SelectText();
            } else {
                // With nothing remembered, the billing address serves as a starting point. It is
                // copied once, so later changes to billing do not follow.
                if (mRememberedDelivery.IsEmpty())
                    CopyBillingToDelivery();
                else
                    PutDeliveryTexts(mRememberedDelivery);
                Text(kTiersDeliveryFirst).SelectText();
            }
        }
        // Text fields take their enabled state on their platform items.
        for (std::int16_t item = kTiersDeliveryFirst; item <= kTiersDeliveryLast; item += 2)
            if (platform::CocoaDialogItem* field = GetPlatformItem(item))
                field->SetEnabled(box);
    }

    void RefreshBankIdentity() {
        Str255 parts[4] = {};
        // The four parts are items 88, 90, 92 and 94, hence the step of two.
        for (int part = 0; part < 4; ++part)
            ReadText(static_cast<std::int16_t>(kTiersBank + 2 * part), parts[part]);
        Str255 shown{};
        FormatBankIdentity(parts[0], parts[1], parts[2], parts[3], shown);
        mBankShown.SetText(shown);
    }

    // The searches, the additions or changes, then the update and the unlinking of the linked book.
    void RefreshActions() {
        if (!mAddressBook || LinkCount() == 0) {
            SetTitle(mTitle);
            return;
        }
        // Entries added by an earlier refresh go first, or they would pile up. Removing from the
        // end leaves the numbers of the remaining entries unchanged.
        while (mActions.CountItems() > mInitialActions)
            mActions.RemoveItem(mActions.CountItems());
        const std::int32_t count = LinkCount();
        // The order of appending fixes the numbers that RunAction decodes. With one initial entry
        // and two books, 2 and 3 search, 4 is the null entry, 5 and 6 add or change, 7 is null
        // again, 8 updates and 9 unlinks.
        for (std::int32_t position = 1; position <= count; ++position) {
            Str255 linkName{};
            mLinks->GetNameAt(position, linkName);
            mActions.AppendItem(WithLinkName(1, linkName));
        }
        mActions.AppendItem(nullptr);
        for (std::int32_t position = 1; position <= count; ++position) {
            Str255 linkName{};
            mLinks->GetNameAt(position, linkName);
            const bool linked = mLinks->GetIDAt(position, false) == mLinkID;
            mActions.AppendItem(WithLinkName(linked ? 3 : 2, linkName));
        }
        // The linked book may no longer be in the set. The link is then dropped, so the update and
        // unlink entries are not offered, and OK in address-book mode stores the record without a
        // link.
        if (mLinkID != 0 && !mLinks->Exists(mLinkID))
            mLinkID = 0;
        if (mLinkID == 0) {
            SetTitle(mTitle);
            return;
        }
        Str255 linkName{};
        mLinks->GetNameAt(mLinks->IndexOf(mLinkID), linkName);
        mActions.AppendItem(nullptr);
        mActions.AppendItem(WithLinkName(4, linkName));
        mActions.AppendItem(WithLinkName(5, linkName));
        CPPString title = CPPString::FromPString(mTitle);
        title.Append(CPPString::FromCString(" (").GetPtr());
        title.Append(linkName);
        title.Append(CPPString::FromCString(")").GetPtr());
        SetTitle(title);
    }

    void Layout() override {
        if (!mAddressBook)
            ShowItem(kTiersActions, false);
    }

    void Refresh() override {
        mColor.Refresh();
        const bool tierTab = mTabs.GetSelectedTab() == 1;
        const std::int16_t type = mType.GetValue();
        // Both the kind and the tab must match: these items belong to tab 1, and showing them by
        // kind alone would bring them up on another tab.
        ShowItem(kTiersHonoraires, type == kKindSupplier && tierTab);
        ShowItems(kTiersClientFirst, kTiersDirectory, type == kKindClient && tierTab);
        EnableItem(kTiersDirectory, mGenerique.GetValue());
        EnableItem(kTiersActions, !mGenerique.GetValue());
        RefreshDelivery();
        RefreshBankIdentity();
        RefreshActions();
    }

    // False when the user chose to correct the bank identity.
    bool CheckBankIdentity() {
        Str255 parts[4] = {};
        bool any = false;
        for (int part = 0; part < 4; ++part) {
            ReadText(static_cast<std::int16_t>(kTiersBank + 2 * part), parts[part]);
            any = any || parts[part][0] != 0;
        }
        std::int16_t list = 0;
        std::int16_t index = 0;
        // The order of the tests matters. Four blank parts pass without a check, and the question
        // is asked only after CheckRib has refused the identity, with the list and index it was
        // given to fill. Confirming the question keeps the identity as typed.
        if (!any || CheckRib(parts[0], parts[1], parts[2], parts[3], list, index) || AskOkCancelRes(list, index))
            return true;
        // The tab is changed first, so that the field selected next is on display.
        mTabs.SelectTab(5);
        Text(index == kRibKeyLength ? kTiersKey : kTiersBank).SelectText();
        return false;
    }

    // The name lies outside the tab ranges and is therefore checked separately. It comes first,
    // and the tabs are examined only if it passes.
    bool Validate() override { return ValidateItems(kTiersName, kTiersName) && ValidateTabsItems(*this, mTabs, kTiersTabRanges, 5); }

    // True means that the hit has been dealt with here. For item 1 the check is inverted: a user
    // who wants to correct the bank identity makes this return true, which keeps OK from going
    // through, while an accepted identity returns false and lets the hit continue.
    bool HandleItem(std::int16_t item) override {
        if (mColor.Hit(item))
            return true;
        switch (item) {
        case 1:
            return !CheckBankIdentity();
        case kTiersTabs: {
            HandleAction(item);
            const std::int16_t tab = mTabs.GetSelectedTab();
            if (tab >= 1 && tab <= 5)
                Text(kTabFirstFields[static_cast<std::size_t>(tab - 1)]).SelectText();
            return true;
        }
        case kTiersDirectory:
            HandleAction(item);
            // Picking a directory checks mGenerique, because WriteRecord would otherwise store 0
            // for it. The plain pop-up used without a link set has no directories to pick, so it
            // is left out.
            if (mDirectory->GetValue() != 0 && mLinks != nullptr)
                mGenerique.SetValue(true);
            return true;
        case kTiersActions:
            HandleAction(item);
            RunAction(mActions.GetValue());
            // Returning to the first entry makes the pop-up work as a list of commands rather than
            // a stored choice.
            mActions.SetValue(1);
            return true;
        default:
            return false;
        }
    }

    bool Accept() override { return true; }

    // The link at a position of the group's set, with its name.
    bool LinkAt(std::int32_t position, std::int16_t& id, QLRExternLink& link, StringPtr linkName) {
        // Positions count from 1. This test also covers a missing set, whose count is 0, and on
        // false the output arguments are unchanged.
        if (position < 1 || position > LinkCount())
            return false;
        id = mLinks->GetIDAt(position, false);
        mLinks->Get(id, &link, sizeof link);
        mLinks->GetNameAt(position, linkName);
        return true;
    }

    // A blank name, or one equal to entry 2 or 5 of the list, may be replaced by automatic naming;
    // other names are left alone.
    bool NameStillDefault() {
        Str255 current{};
        mName.GetText(current);
        return current[0] == 0 || EqualPStrings(current, CPPString::FromStringList(kBusinessTitles, 2), true) ||
               EqualPStrings(current, CPPString::FromStringList(kBusinessTitles, 5), true);
    }

    // The billing company, or for a person without one the billing name.
    void NameFromBilling(bool companyOnly) {
        Str255 text{};
        ReadText(kTiersBillingFirst, text);
        // With companyOnly set, an empty company gives an empty name. Otherwise the billing name
        // is tried, at item 43 + 4 = 47.
        if (!companyOnly && text[0] == 0)
            ReadText(kTiersBillingName, text);
        mName.SetText(text);
        mName.SelectText();
    }

    // firstContact is an item number: 26 replaces all the contact texts, while 32 keeps the first
    // three. The billing address is replaced either way, and the delivery address is not touched.
    void PutTexts(const UserTiers& source, std::int16_t firstContact) {
        UserTiers copy = source;
        for (const TextBinding& text : kContactTexts)
            if (text.item >= firstContact)
                Text(text.item).SetText(FieldAt(&copy, text.offset));
        for (const TextBinding& text : kAddressTexts)
            Text(static_cast<std::int16_t>(kTiersBillingFirst + text.item)).SetText(FieldAt(&copy.facturation, text.offset));
    }

    // Decodes the numbering built by RefreshActions, so the two must change together. With three
    // books, entry 3 searches book 3 - 1 = 2, entry 7 adds to or changes book 7 - 3 - 2 = 2, entry
    // 10 updates and entry 11 unlinks. The null entries, 5 and 9, match no branch.
    void RunAction(std::int16_t entry) {
        const std::int32_t count = LinkCount();
        std::int16_t id = 0;
        QLRExternLink link;
        Str255 linkName{};
        QLRInvoicingServices& services = GetInvoicingServices();
        if (entry >= 2 && entry <= count + 1) {
            if (!LinkAt(entry - 1, id, link, linkName))
                return;
            UserTiers found;
            bool company = false;
            Str255 person{};
            Str255 companyID{};
            // No item has changed up to this point, so a search that returns false keeps both the
            // texts and the former link.
            if (!services.ReadTiersFromAddressBook(mGroupe, link, linkName, CPPString(), company, person, companyID,
                                                   found))
                return;
            PutTexts(found, 26);
            for (const std::int16_t item : {59, 60, 62}) {
                const TextBinding* binding = nullptr;
                for (const TextBinding& text : kOwnTexts)
                    if (text.item == item)
                        binding = &text;
                Text(item).SetText(FieldAt(&found, binding->offset));
            }
            // This must follow PutTexts, because the name is taken from the billing items just
            // filled.
            if (NameStillDefault())
                NameFromBilling(company);
            mLinkID = id;
            mGenerique.SetValue(false);
            CopyPString(mPersonID, person, 255);
            CopyPString(mCompanyID, companyID, 255);
        } else if (entry >= count + 3 && entry <= 2 * count + 2) {
            if (!LinkAt(entry - count - 2, id, link, linkName))
                return;
            UserTiers current;
            WriteRecord(current);
            // A book already linked gets the full write. Another book becomes the link only if its
            // write succeeds, so a failure leaves the earlier link in place. The call is made
            // while the dialog is open, and cancelling later does not take it back.
            if (id == mLinkID) {
                services.WriteTiersEntriesFull(current, link, linkName, mPersonID, mCompanyID);
            } else if (services.WriteTiersEntries(current, link, linkName, mPersonID, mCompanyID)) {
                mLinkID = id;
                if (NameStillDefault())
                    NameFromBilling(false);
            }
        } else if (entry == 2 * count + 4 && mLinkID != 0) {
            if (!LinkAt(mLinks->IndexOf(mLinkID), id, link, linkName))
                return;
            UserTiers details;
            // The details start from the current texts, so whatever the service does not fill goes
            // back into the items unchanged.
            WriteRecord(details);
            if (services.ReadContactDetailsFromAddressBook(link, linkName, mPersonID, mCompanyID, details))
                PutTexts(details, 32);
        } else if (entry == 2 * count + 5) {
            // Unlinking only forgets the reference held here; the address book is not called. The
            // caller sees the change after OK.
            mPersonID[0] = 0;
            mCompanyID[0] = 0;
            mLinkID = 0;
            SetTitle(mTitle);
        }
    }

    QLRUserPreferences& mGroupe;
    // Borrowed from the group and possibly null; the dialog does not delete it.
    CPResourceSet* mLinks;
    bool mAddressBook;
    // Zero means that no book is linked.
    std::int16_t mLinkID;
    Str255 mPersonID{};
    Str255 mCompanyID{};
    FactureAddress mRememberedDelivery;
    bool mRememberedBox;
    Str255 mTitle{};
    std::int16_t mInitialActions = 1;
    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogPopUpItem mType;
    CPDialogNumTextItem mObjectif;
    QLRColorRow mColor;
    CPDialogCheckBox mHonoraires;
    CPDialogLongTextItem mRemise;
    CPDialogCheckBox mGenerique;
    CPDialogCheckBox mDelivery;
    CPDialogStaticTextItem mBankShown;
    CPDialogDateTextItem mMandatDate;
    CPDialogPopUpItem mActions;
    std::unique_ptr<CPDialogPopUpItem> mDirectory;
    std::vector<std::unique_ptr<CPDialogInvisibleItem>> mMarkers;
    std::array<std::unique_ptr<CPDialogTextItem>, 104> mTexts;
};

}  // namespace

// Each part is a Pascal string, so its text starts after the length byte. Parts of 5, 5, 11 and 2
// characters give 23 in all: 12345, 67890, 12345678901 and 23 come out as 1234 5678 9012 3456 7890
// 123.
void FormatBankIdentity(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
                        StringPtr text) {
    std::string joined;
    for (ConstStringPtr part : {bank, branch, account, key})
        joined.append(reinterpret_cast<const char*>(part + 1), part[0]);
    // The positions allow for the spaces already inserted, so they must be taken in ascending
    // order. The size test avoids a trailing space: four characters stay as they are, and eight
    // become 1234 5678.
    for (const std::size_t position : {5u, 10u, 15u, 20u, 25u})
        if (joined.size() >= position)
            joined.insert(position - 1, 1, ' ');
    CPPString::FromCStringTruncated(joined.c_str(), 255).CopyTo(text);
}

bool EditTiersDialog(QLRUserPreferences& groupe, StringPtr name, UserTiers& record, bool addressBook,
                     StringPtr personID, StringPtr companyID, bool focusCompte, const QLRNumberFormat& format,
                     Point* position) {
    TiersDialog dialog(groupe, name, record, addressBook, personID, companyID, focusCompte, format, position);
    return dialog.Edit(name, record, personID, companyID);
}
