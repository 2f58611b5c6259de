/*
 * Presents the group's accounts as one flat list in sections by type, currency, owner or bank, and
 * runs the commands on the selected rows. Rebuild reads the group's entries, sorts them, puts a
 * heading before each run of equal section texts and ends with an empty item that stands for the
 * total. The list view numbers lines from 0 while the items count from 1, and the selection
 * methods convert between the two. Commands go from an account's id to its position in the group
 * at the moment of use. Messages from open accounts and from the account set bring the list up to
 * date, with a rebuild when rows or sections change.
 */
#include "app/group/analyses/QLRUserComptes.h"

#include "app/account/detail/QLRListWithHeaderActions.h"
#include "app/exchange/bookimport/ZDVExportFile.h"
#include "app/exchange/bookimport/ZDVImport.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/analyses/views/QLRUserComptesViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <algorithm>
#include <cmath>

namespace {

namespace ccmd = qlr_comptes_command;

constexpr std::int16_t kSectionTexts = 427;
constexpr std::int16_t kComptesTexts = 425;
constexpr std::int16_t kImportDone = 70;
constexpr std::int16_t kImportFailed = 71;
constexpr std::int16_t kExportComptesQuestion = 67;
constexpr std::int16_t kExportDone = 68;
constexpr std::int16_t kFrameworkTexts = 258;
constexpr std::int16_t kCannotImport = 20;
constexpr std::int16_t kQuestions = 353;
constexpr std::int16_t kReferencesOnly = 10;
constexpr std::int16_t kFactureTexts = 603;
constexpr std::int16_t kFacturesUnlinked = 8;
constexpr std::uint16_t kOptionKey = 0x0800;
constexpr std::uint16_t kShiftKey = 0x0200;

// Type rank and section text (string list 427) of an account type: the cheque accounts take
// type 0, 8 and any type above 8.
struct TypeSection {
    std::uint8_t type;
    std::int16_t rank;
    std::int16_t text;
};
// In rank order, with the type first, then the rank, then the text. Type 5 has rank 2 and type 2
// has rank 3, so type 5 is listed before type 2. The first entry also serves the types that are
// not in the table and must stay the cheque one.
constexpr TypeSection kTypeSections[] = {
    {1, 1, 6}, {5, 2, 10}, {2, 3, 7}, {6, 4, 11}, {3, 5, 8}, {4, 6, 9}, {7, 7, 12},
};

// Returns a reference into the constant table, so the result stays valid, and an unlisted type
// such as 0 or 9 gets the first entry.
const TypeSection& SectionOfType(std::uint8_t type) {
    for (const TypeSection& section : kTypeSections)
        if (section.type == type)
            return section;
    return kTypeSections[0];
}

CPPString Text(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// -1, 0 or 1 for two names of which an empty one goes last.
int CompareNames(ConstStringPtr a, ConstStringPtr b) {
    // Equality comes first so that two empty names compare as 0. With the empty test ahead of it,
    // each would sort after the other and the order would contradict itself.
    if (EqualPStrings(a, b, true))
        return 0;
    if (a[0] == 0)
        return 1;
    if (b[0] == 0)
        return -1;
    return ComparePStrings(a, b);
}

}  // namespace

// Registers itself with the group as its accounts module; the preferences are read first, so the
// header is built on a module that already has them.
QLRUserComptes::QLRUserComptes(QLRUserPreferences& group) : QLRUserModule(group, kModuleNumber, kModuleID) {
    group.GetComptesPrefs(mPrefs);
    group.SetKindModule(QLRUserPreferences::ModuleKind::kComptes, this);
    mHeader = std::make_unique<QLRUserComptesHeader>(*this);
}

// Writes the sort order and currency back to the group, then takes the module apart. The list view
// lets go of its array before the header goes, and the header goes while the items and other
// members still exist.
QLRUserComptes::~QLRUserComptes() {
    QLRUserPreferences& group = GetUserPreferences();
    group.SetComptesPrefs(mPrefs);
    // Another module may have registered in the meantime; its entry must not be cleared.
    if (group.GetKindModule(QLRUserPreferences::ModuleKind::kComptes) == this)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kComptes, nullptr);
    if (mListView != nullptr)
        mListView->SetArray(nullptr);
    mHeader.reset();
}

void QLRUserComptes::OpenModule(CPWindow* window) {
    Open(window);
    // A host window keeps its own title and visibility; only a window of the module's own is named
    // after the group and shown.
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            Str255 name;
            GetUserGroupName(GetUserPreferences(), name);
            own->SetTitle(name);
            own->Show();
        }
    }
    mHeader->Refresh();
    if (CPResourceSet* comptes = GetComptesSet())
        comptes->AddListener(this, true);
    // Passing the stored order through the setter brings an out-of-range value back to the default
    // and builds the list for the first time.
    SetSortOrder(mPrefs.sortOrder);
}

// An order beyond kSortBank, the last one, falls back to the default. The order goes into the
// preferences, which the destructor saves.
void QLRUserComptes::SetSortOrder(std::uint8_t order) {
    mPrefs.sortOrder = order <= kSortBank ? order : kSortDefault;
    BeginRebuild();
    Rebuild();
}

// Kept in the preferences as well, because GetDevise answers from there and the destructor saves
// them.
void QLRUserComptes::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
}

// A stored code of 0 means no choice was made, and the list then follows the group's main
// currency, even if that changes later.
OSType QLRUserComptes::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetUserPreferences().GetMainDevise();
}

void QLRUserComptes::BeginRebuild() {
    mItems.RemoveAll();
    QLRUserModule::BeginRebuild();
}

// Goes from id to position to entry, since the group's entries are read by position. Items hold
// the id unsigned and the group takes it signed, hence the cast. The position is written only when
// both steps succeed, so callers must test the result before using it.
bool QLRUserComptes::ReadRecord(std::uint16_t compteID, UserCompte& record, std::int32_t* position) {
    std::int32_t at = 0;
    QLRUserPreferences& group = GetUserPreferences();
    if (!group.GetCompteIndex(static_cast<std::int16_t>(compteID), at) || !group.GetUserCompteAt(at, record))
        return false;
    if (position != nullptr)
        *position = at;
    return true;
}

// This text is both the heading shown and the key that groups the rows: Rebuild opens a section
// where it changes and LeftItsSection compares it with the stored one. Each order here needs a
// matching case in CompareItems, or accounts of one section would be scattered under repeated
// headings.
void QLRUserComptes::GetSectionText(const UserCompte& record, StringPtr text) {
    QLRUserPreferences& group = GetUserPreferences();
    CPPString section;
    switch (mPrefs.sortOrder) {
    case kSortType:
        section = Text(kSectionTexts, SectionOfType(record.type).text);
        break;
    case kSortDevise: {
        Str255 monnaie;
        group.GetDeviseMonnaie(static_cast<std::int16_t>(record.devise), monnaie);
        section = CPPString::Concat(Text(kSectionTexts, 1).GetPtr(), monnaie);
        break;
    }
    case kSortOwner:
        section = record.ownerName[0] != 0
                      ? CPPString::Concat(Text(kSectionTexts, 2).GetPtr(), record.ownerName)
                      : Text(kSectionTexts, 3);
        break;
    case kSortBank:
        section = record.bankName[0] != 0 ? CPPString::Concat(Text(kSectionTexts, 4).GetPtr(), record.bankName)
                                          : Text(kSectionTexts, 5);
        break;
    default:
        GetUserGroupName(group, section.GetPtr());
        break;
    }
    section.CopyTo(text);
}

// Compares by the key of the current order, then by position in the group, so accounts of one
// section keep the group's own order. If either entry can't be read, the ids decide.
int QLRUserComptes::CompareItems(std::uint16_t a, std::uint16_t b) {
    UserCompte first;
    UserCompte second;
    std::int32_t positionA = 0;
    std::int32_t positionB = 0;
    if (!ReadRecord(a, first, &positionA) || !ReadRecord(b, second, &positionB))
        return a < b ? -1 : (a > b ? 1 : 0);
    QLRUserPreferences& group = GetUserPreferences();
    int key = 0;
    switch (mPrefs.sortOrder) {
    case kSortType: {
        const std::int16_t rankA = SectionOfType(first.type).rank;
        const std::int16_t rankB = SectionOfType(second.type).rank;
        key = rankA == rankB ? 0 : (rankA < rankB ? -1 : 1);
        break;
    }
    case kSortDevise:
        // Accounts without a currency go last. The others follow the place of their currency in
        // the group's list, not the value of the currency id.
        if (first.devise != second.devise) {
            if (first.devise == 0 || second.devise == 0) {
                key = first.devise == 0 ? 1 : -1;
            } else {
                const std::int32_t at = group.GetDeviseIndex(group.GetDeviseCode(static_cast<std::int16_t>(first.devise)));
                const std::int32_t bt = group.GetDeviseIndex(group.GetDeviseCode(static_cast<std::int16_t>(second.devise)));
                key = at == bt ? 0 : (at < bt ? -1 : 1);
            }
        }
        break;
    case kSortOwner:
        key = CompareNames(first.ownerName, second.ownerName);
        break;
    case kSortBank:
        key = CompareNames(first.bankName, second.bankName);
        break;
    default:
        break;
    }
    if (key != 0)
        return key;
    return positionA == positionB ? 0 : (positionA < positionB ? -1 : 1);
}

// Builds the list in two passes: rows with their section text are sorted first, then copied to the
// items with headings between them. Sections A, A, B give heading A, two accounts, heading B, one
// account and the closing item, six in all. The base class rebuilds last, when the items are
// complete.
void QLRUserComptes::Rebuild() {
    mItems.RemoveAll();
    QLRUserPreferences& group = GetUserPreferences();
    std::vector<QLRUserComptesItem> rows;
    const std::int32_t count = group.CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        UserCompte record;
        // An entry that can't be read gets no row, so the list may hold fewer accounts than the
        // group counts.
        if (!group.GetCompteIdAt(position, id) || !group.GetUserCompteAt(position, record))
            continue;
        QLRUserComptesItem item;
        GetSectionText(record, item.text);
        item.compteID = static_cast<std::uint16_t>(id);
        rows.push_back(item);
    }
    std::stable_sort(rows.begin(), rows.end(), [this](const QLRUserComptesItem& a, const QLRUserComptesItem& b) {
        return CompareItems(a.compteID, b.compteID) < 0;
    });
    // A heading opens every section; in the default order the group's name heads even an empty
    // group.
    Str255 previous = {0};
    // Needed beside the text comparison: a first row with an empty section text would equal the
    // empty previous text and get no heading.
    bool first = true;
    if (rows.empty() && mPrefs.sortOrder == kSortDefault) {
        QLRUserComptesItem heading;
        GetUserGroupName(group, heading.text);
        mItems.AddItem(heading);
    }
    for (const QLRUserComptesItem& row : rows) {
        if (first || !EqualPStrings(row.text, previous, true)) {
            // The heading copies only the text and keeps the default account id; that is what sets
            // it apart from the account rows below it.
            QLRUserComptesItem heading;
            CopyPString(heading.text, row.text, 255);
            mItems.AddItem(heading);
            CopyPString(previous, row.text, 255);
            first = false;
        }
        mItems.AddItem(row);
    }
    // Added for an empty group too: the default order then gives two items, the group's name and
    // this one, and the other orders give this one alone.
    mItems.AddItem(QLRUserComptesItem());
    QLRUserModule::Rebuild();
}

// From here on, changes of the account's currency, bank, address or type reach ListenToMessage.
void QLRUserComptes::AttachCompte(QLRCompte& compte) {
    compte.AddListener(this, true);
}

void QLRUserComptes::CompteOpened(QLRCompte& compte) {
    compte.AddListener(this, true);
}

void QLRUserComptes::CompteClosing(QLRCompte& compte) {
    compte.RemoveListener(this);
}

void QLRUserComptes::ClearAndRebuild() {
    BeginRebuild();
    Rebuild();
}

// Tells whether an account's current section text differs from the one its row was built with.
// After a rebuild the two agree, so asking again answers false and spares a second rebuild. An
// account that is not in the list, or whose entry can't be read, also answers false.
bool QLRUserComptes::LeftItsSection(std::int16_t compteID) {
    for (std::uint32_t index = 1; index <= mItems.GetCount(); ++index) {
        QLRUserComptesItem item;
        mItems.GetItem(index, item);
        if (item.compteID != static_cast<std::uint16_t>(compteID) || !item.IsCompte())
            continue;
        UserCompte record;
        if (!ReadRecord(item.compteID, record))
            return false;
        Str255 section;
        GetSectionText(record, section);
        return !EqualPStrings(section, item.text, true);
    }
    return false;
}

// Index from 1. Outside the list it returns a default item like the one that closes the list, so
// callers can run past the end without a test of their own.
QLRUserComptesItem QLRUserComptes::GetItem(std::uint32_t index) {
    QLRUserComptesItem item;
    if (index >= 1 && index <= mItems.GetCount())
        mItems.GetItem(index, item);
    return item;
}

// Returns copies of the selected rows, headings and total included. Commands can therefore change
// the group, and with it the list, while they go through the result.
std::vector<QLRUserComptesItem> QLRUserComptes::GetSelectedItems() {
    std::vector<QLRUserComptesItem> selected;
    if (mListView == nullptr)
        return selected;
    CPLineArray lines;
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        if (line >= 0 && static_cast<std::uint32_t>(line) < mItems.GetCount())
            selected.push_back(GetItem(static_cast<std::uint32_t>(line + 1)));
    }
    return selected;
}

// Turns the selection into account ids without duplicates, in the order met. With headings
// allowed, a heading stands for the accounts of its section and the total for every account. An
// account selected together with its heading is still returned once, so it isn't opened or closed
// twice.
std::vector<std::uint16_t> QLRUserComptes::GetSelectedComptes(bool withHeadings) {
    std::vector<std::uint16_t> comptes;
    const auto add = [&comptes](std::uint16_t id) {
        if (std::find(comptes.begin(), comptes.end(), id) == comptes.end())
            comptes.push_back(id);
    };
    if (mListView == nullptr)
        return comptes;
    CPLineArray lines;
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        const QLRUserComptesItem item = GetItem(static_cast<std::uint32_t>(line + 1));
        if (item.IsCompte()) {
            add(item.compteID);
        } else if (withHeadings && item.IsTotal()) {
            for (std::uint32_t n = 1; n <= mItems.GetCount(); ++n)
                if (const QLRUserComptesItem row = GetItem(n); row.IsCompte())
                    add(row.compteID);
        } else if (withHeadings && item.IsHeading()) {
            for (std::uint32_t n = static_cast<std::uint32_t>(line + 2); n <= mItems.GetCount(); ++n) {
                const QLRUserComptesItem row = GetItem(n);
                if (!row.IsCompte())
                    break;
                add(row.compteID);
            }
        }
    }
    return comptes;
}

bool QLRUserComptes::SelectionHasCompte() {
    for (const QLRUserComptesItem& item : GetSelectedItems())
        if (item.IsCompte())
            return true;
    return false;
}

// Picks the importer from the file type and the name's ending, and the order of the tests matters.
// A TEXT file named .xmd goes to the XMD import, and a TEXT file that IsZDVFile accepts goes to
// that importer even when it is named .qif. Of the rest, .qif files go to ImportQif, other TEXT
// files become a new account, and anything else brings a warning.
void QLRUserComptes::Import() {
    static const OSType kTypes[] = {FourCC("XMDF"), FourCC("TEXT")};
    CPFileSpec file;
    Str255 none = {0};
    if (!ChooseFileToOpen(none, nullptr, kTypes, 2, file))
        return;
    QLRUserPreferences& group = GetUserPreferences();
    const OSType type = GetFileSpecType(file);
    if (type == FourCC("XMDF") || FileSpecNameEndsWith(file, CPPString::FromCString(".xmd").GetPtr(), false)) {
        const bool done = group.ImportXmd(file);
        ShowInfoAlertRes(kComptesTexts, done ? kImportDone : kImportFailed);
        return;
    }
    if (type == FourCC("TEXT") && IsZDVFile(file)) {
        ImportZDVFile(group, file);
        return;
    }
    if (!FileSpecNameEndsWith(file, CPPString::FromCString(".qif").GetPtr(), false)) {
        if (type != FourCC("TEXT"))
            ShowWarningAlertRes(kFrameworkTexts, kCannotImport);
        else
            group.CreateCompteFromText(file);
        return;
    }
    ImportQif(file);
}

// Offers to import every QIF file of the folder along with the chosen one. If the folder can't be
// found or listed, the count stays below two and only the chosen file is imported.
void QLRUserComptes::ImportQif(const CPFileSpec& file) {
    CPArray_T<CPFileSpec> found;
    CPFileSpec folder;
    if (GetParentFolderSpec(file, folder))
        ListFolderItems(folder, found, false, true);
    CPArray_T<CPFileSpec> qifs;
    for (std::uint32_t i = 1; i <= found.GetCount(); ++i) {
        CPFileSpec spec;
        found.GetItem(i, spec);
        if (FileSpecNameEndsWith(spec, CPPString::FromCString(".qif").GetPtr(), false))
            qifs.AddItem(spec);
    }
    // Refusing here stops the whole import. The literal is cut after \x8E, the Mac Roman "é",
    // because a hexadecimal escape would otherwise take in the "e" that follows.
    if (!AskOkCancel(CPPString::FromCString("Cr\x8E" "er un nouveau compte et importer le fichier QIF ?").GetPtr()))
        return;
    QLRUserPreferences& group = GetUserPreferences();
    // The listing includes the chosen file, so two files mean at least one other. On yes the
    // collected list is imported as a whole; on no, the chosen file alone.
    if (qifs.GetCount() >= 2 &&
        AskYesNo(CPPString::FromCString("Le dossier contient d'autres fichiers QIF, les importer aussi dans de "
                                        "nouveaux comptes ?")
                     .GetPtr())) {
        group.CreateComptesFromQifFiles(qifs);
        return;
    }
    group.CreateCompteFromQif(file, nullptr);
}

// Plain export writes the list itself, Option the XMD file and Option with Shift the XML file. The
// two file exports work without a display; the list export needs the view. Success brings up a
// message, while a false result ends the command without one here.
void QLRUserComptes::Export() {
    QLRUserPreferences& group = GetUserPreferences();
    const std::uint16_t modifiers = GetCurrentKeyModifiers();
    const bool option = (modifiers & kOptionKey) != 0;
    // Tested before Option alone, which would also match when both keys are down.
    if (option && (modifiers & kShiftKey) != 0) {
        if (group.ExportXml())
            ShowInfoAlertRes(kComptesTexts, kExportDone);
        return;
    }
    if (option) {
        const bool withComptes = AskYesNoRes(kComptesTexts, kExportComptesQuestion);
        const bool older = AskYesNo(CPPString::FromCString("Cr\x8E" "er un fichier compatible QLR PC 2.0.5 ?").GetPtr());
        if (group.ExportXmd(withComptes, older))
            ShowInfoAlertRes(kComptesTexts, kExportDone);
        return;
    }
    if (mListView == nullptr)
        return;
    Str255 name;
    GetUserGroupName(group, name);
    PostAction(new QLRListWithHeaderExportAction(*mListView, name));
}

void QLRUserComptes::CopySelection() {
    if (mListView != nullptr)
        PostAction(new QLRListWithHeaderCopyAction(*mListView));
}

void QLRUserComptes::AddExistingCompte() {
    static const OSType kTypes[] = {FourCC("CPT3")};
    CPFileSpec file;
    Str255 none = {0};
    if (ChooseFileToSelect(none, nullptr, kTypes, 1, file))
        GetUserPreferences().AddCompte(file, 0);
}

// A set `confirmed` skips the general question only; an account the group says it can't simply
// remove still brings its own question. Refusing that one leaves the account in place and goes on
// to the next. Headings and the total are passed over, so selecting a heading does not remove its
// section.
void QLRUserComptes::RemoveSelected(bool confirmed) {
    if (!confirmed && !AskOkCancelRes(kQuestions, kReferencesOnly))
        return;
    QLRUserPreferences& group = GetUserPreferences();
    for (const QLRUserComptesItem& item : GetSelectedItems()) {
        // Looked up afresh for each account, because a removal can shift the positions of those
        // that follow. The ids come from copies taken before the first removal.
        std::int32_t position = 0;
        if (!item.IsCompte() || !group.GetCompteIndex(static_cast<std::int16_t>(item.compteID), position))
            continue;
        const bool linked = !group.CanRemoveCompte(static_cast<std::int16_t>(item.compteID));
        if (linked && !AskOkCancelRes(kFactureTexts, kFacturesUnlinked))
            continue;
        group.RemoveCompte(position, linked);
    }
}

// Edits the entry of each selected account in turn. The entry is read before the dialog so that
// ApplyUserCompte gets the state from before the edit; if EditRecord answers false, nothing is
// applied.
void QLRUserComptes::ShowSelectedInfo() {
    CPResourceSet* comptes = GetComptesSet();
    if (comptes == nullptr)
        return;
    QLRUserPreferences& group = GetUserPreferences();
    for (const QLRUserComptesItem& item : GetSelectedItems()) {
        const auto id = static_cast<std::int16_t>(item.compteID);
        std::int32_t position = 0;
        UserCompte former;
        if (!item.IsCompte() || !comptes->Exists(id) || !group.GetCompteIndex(id, position) ||
            !group.GetUserCompteAt(position, former))
            continue;
        Str255 name;
        comptes->GetName(id, name);
        if (comptes->EditRecord(id, name, nullptr))
            group.ApplyUserCompte(position, former);
    }
}

// Opens the selected accounts, those of selected headings and, for the total, all of them.
// Accounts already open are left as they are, so repair has no effect on them, and an account
// whose file can't be located is skipped.
void QLRUserComptes::OpenSelected(bool repair) {
    QLRUserPreferences& group = GetUserPreferences();
    std::vector<std::uint16_t> comptes = GetSelectedComptes(true);
    // The total row first selected: every account, without repair.
    const std::vector<QLRUserComptesItem> selected = GetSelectedItems();
    // Looks at the first selected row that is not an account. If it is the total, repair is turned
    // off; if it is a heading, the search ends and repair stands.
    for (const QLRUserComptesItem& item : selected)
        if (!item.IsCompte()) {
            if (item.IsTotal())
                repair = false;
            break;
        }
    for (const std::uint16_t id : comptes) {
        std::int32_t position = 0;
        CPFileSpec file;
        if (!group.GetCompteIndex(static_cast<std::int16_t>(id), position) ||
            !group.GetCompteFileSpec(position, file, 1))
            continue;
        QLRCompte* open = nullptr;
        if (group.FindOpenCompte(position, open, false) && open != nullptr)
            continue;
        group.OpenCompteFile(file, true, repair);
    }
}

void QLRUserComptes::CloseSelected() {
    QLRUserPreferences& group = GetUserPreferences();
    // The ids are collected once, before the first account goes, so changes to the list during the
    // loop don't affect it. Accounts that are not open are skipped.
    for (const std::uint16_t id : GetSelectedComptes(true)) {
        QLRCompte* compte = nullptr;
        if (group.GetOpenCompteById(static_cast<std::int16_t>(id), compte, false) && compte != nullptr)
            delete compte;
    }
}

// Handles the rows one by one: two selected accounts in the same folder ask for that folder twice.
void QLRUserComptes::RevealSelected() {
    QLRUserPreferences& group = GetUserPreferences();
    for (const QLRUserComptesItem& item : GetSelectedItems()) {
        std::int32_t position = 0;
        CPFileSpec file;
        CPFileSpec folder;
        if (item.IsCompte() && group.GetCompteIndex(static_cast<std::int16_t>(item.compteID), position) &&
            group.GetCompteFileSpec(position, file, 0) && GetParentFolderSpec(file, folder))
            OpenFolderSpec(folder);
    }
}

// Option sends at once with the stored preferences; otherwise the assistant runs.
void QLRUserComptes::SendSoldes() {
    QLRUserPreferences& group = GetUserPreferences();
    QLRUserSendSoldesPrefs prefs;
    group.GetSendSoldesPrefs(prefs);
    if ((GetCurrentKeyModifiers() & kOptionKey) != 0)
        GetGroupAccountsServices().SendSoldes(group, prefs);
    else
        GetGroupAccountsServices().RunSendSoldesAssistant(group);
}

void QLRUserComptes::ImportShopOrders() {
    QLRUserPreferences& group = GetUserPreferences();
    QLRUserSiteMarchandPrefs prefs;
    group.GetSiteMarchandPrefs(prefs);
    // Whatever the outcome: the start index has moved past the orders taken.
    GetGroupAccountsServices().ImportShopOrders(group, prefs, false, false);
    group.SetSiteMarchandPrefs(prefs);
}

// Return (13) and Enter (3) open the selection, and Backspace (8) removes it. Going through
// ProcessCommand keeps the removal question.
bool QLRUserComptes::HandleKey(unsigned char character) {
    if (character == 13 || character == 3)
        return ProcessCommand(ccmd::kOpen);
    if (character == 8)
        return ProcessCommand(ccmd::kClear);
    return false;
}

bool QLRUserComptes::HandleKeyCommand(std::uint16_t character, std::uint16_t) {
    // The test comes before the narrowing: 0x010D would otherwise be cut to 0x0D and taken for
    // Return.
    return character <= 0xFF && HandleKey(static_cast<unsigned char>(character));
}

namespace {

// The full width of the page between header and footer. GetPageRange and PrintPage both use it, so
// the pages counted are the pages drawn.
Rect ComptesPrintBody(const Rect& page) {
    return Rect{QLRModule::GetPrintHeaderRect(page).bottom, page.left, QLRModule::GetPrintFooterRect(page).top,
                page.right};
}

}  // namespace

void QLRUserComptes::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                  bool& acrossFirst) {
    across = 1;
    down = 1;
    acrossFirst = false;
    if (mListView == nullptr)
        return;
    // Receives the view's count of pages across, which is dropped: the list is reported as one
    // page wide. Only the count down is passed on.
    std::uint16_t first = 1;
    bool flag = false;
    mListView->GetPageRange(ComptesPrintBody(pageRect), first, down, flag);
}

void QLRUserComptes::PrintPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || mListView == nullptr)
        return;
    Str255 title = {0};
    if (CPWindow* window = GetWindow())
        window->GetTitle(title);
    DrawPrintHeader(*env, GetPrintHeaderRect(pageRect), title);
    // Without a page object the first page is drawn.
    const std::int32_t number = page != nullptr ? page->GetPageNumber() : 1;
    mListView->PrintPage(env, ComptesPrintBody(pageRect), number);
    std::uint16_t across = 1;
    std::uint16_t down = 1;
    bool acrossFirst = false;
    // The count is worked out again for each page, to give the footer its total beside the page
    // number.
    GetPageRange(pageRect, across, down, acrossFirst);
    DrawPrintFooter(*env, GetPrintFooterRect(pageRect), number, down);
}

// The font is kept by number but set on the list by name, so SetFontSize has to look the name up
// again. Listeners are told after the list has changed.
void QLRUserComptes::SetFont(std::int16_t font) {
    mFont = font;
    Str255 name;
    GetFontName(font, name);
    mHeader->SetListFont(name, mFontSize);
    BroadcastMessage(qlr_cpts_message::kKind, qlr_cpts_message::kFontChanged, nullptr);
}

void QLRUserComptes::SetFontByName(ConstStringPtr name) {
    mFont = GetFontNumber(name);
    mHeader->SetListFont(name, mFontSize);
    BroadcastMessage(qlr_cpts_message::kKind, qlr_cpts_message::kFontChanged, nullptr);
}

void QLRUserComptes::SetFontSize(std::int16_t size) {
    mFontSize = size;
    Str255 name;
    GetFontName(mFont, name);
    mHeader->SetListFont(name, size);
    // Lines are 7 higher than the font size: size 9 gives a height of 16.
    if (mListView != nullptr)
        mListView->SetLineHeight(static_cast<std::int16_t>(size + 7));
    BroadcastMessage(qlr_cpts_message::kKind, qlr_cpts_message::kFontChanged, nullptr);
}

bool QLRUserComptes::ValidateCommand(std::int32_t cmd, bool& enabled, bool& marked) {
    switch (cmd) {
    case ccmd::kSave:
    case ccmd::kSaveAs:
        enabled = false;
        // The base class is still asked and may set the flags, but the result is true whatever it
        // answers.
        return QLRUserModule::ValidateCommand(cmd, enabled, marked) || true;
    case ccmd::kCopy:
    case ccmd::kOpen:
    case ccmd::kClose:
        // Any selected row will do, because a heading or the total stands for its accounts in both
        // commands.
        enabled = mListView != nullptr && mListView->HasSelection();
        return true;
    case ccmd::kImport:
    case ccmd::kExport:
    case ccmd::kAddExisting:
    case ccmd::kSendSoldes:
    case ccmd::kShopOrders:
    case ccmd::kSortPopup:
    case ccmd::kInfoControl:
    case ccmd::kDevisePopup:
        enabled = true;
        return true;
    case ccmd::kInfo:
    case ccmd::kReveal: {
        const std::vector<QLRUserComptesItem> selected = GetSelectedItems();
        // These two need exactly one row and it must be an account. The actions menu is wider:
        // ListSelectionChanged enables its items as soon as one account is among the selected
        // rows.
        enabled = selected.size() == 1 && selected.front().IsCompte();
        return true;
    }
    case ccmd::kRemove:
        enabled = SelectionHasCompte();
        return true;
    case ccmd::kComptesList:
        enabled = true;
        marked = true;
        return true;
    case ccmd::kGroupName: {
        // The item takes the group's name; later handlers may still answer.
        enabled = !GetUserPreferences().IsClosed();
        Str255 name;
        GetUserGroupName(GetUserPreferences(), name);
        SetCommandText(cmd, name);
        return false;
    }
    default:
        break;
    }
    // The sort commands follow each other in the order of the sort values, so the distance from
    // kFirstSort is the order itself. ProcessCommand uses the same distance.
    if (cmd >= ccmd::kFirstSort && cmd <= ccmd::kLastSort) {
        enabled = true;
        marked = cmd - ccmd::kFirstSort == mPrefs.sortOrder;
        return true;
    }
    return QLRUserModule::ValidateCommand(cmd, enabled, marked);
}

bool QLRUserComptes::ProcessCommand(std::int32_t cmd) {
    switch (cmd) {
    case ccmd::kCopy:
        CopySelection();
        return true;
    case ccmd::kImport:
        Import();
        return true;
    case ccmd::kExport:
        Export();
        return true;
    case ccmd::kAddExisting:
        AddExistingCompte();
        return true;
    case ccmd::kInfo:
        ShowSelectedInfo();
        return true;
    case ccmd::kReveal:
        RevealSelected();
        return true;
    case ccmd::kOpen:
        OpenSelected(false);
        return true;
    case ccmd::kClose:
        CloseSelected();
        return true;
    case ccmd::kClear:
    case ccmd::kRemove:
        RemoveSelected(false);
        return true;
    case ccmd::kSendSoldes:
        SendSoldes();
        return true;
    case ccmd::kShopOrders:
        ImportShopOrders();
        return true;
    case ccmd::kRepair:
        OpenSelected(true);
        return true;
    case ccmd::kSortPopup:
    case ccmd::kInfoControl:
    case ccmd::kDevisePopup:
        // The three controls send the same command whatever item was chosen, so the choice is read
        // from the control itself.
        TakeControlChoice(cmd);
        return true;
    default:
        break;
    }
    if (cmd >= ccmd::kFirstSort && cmd <= ccmd::kLastSort) {
        SetSortOrder(static_cast<std::uint8_t>(cmd - ccmd::kFirstSort));
        return true;
    }
    return QLRUserModule::ProcessCommand(cmd);
}

void QLRUserComptes::TakeControlChoice(std::int32_t command) {
    // Without a display the controls are none and the command does nothing.
    switch (command) {
    case ccmd::kSortPopup:
        if (CPPopUpButton* sort = GetSortMenuControl()) {
            // The value is read before the menu is put back to 0. Items count from 1 and orders
            // from 0, so item 1 is order 0 and item kSortBank + 1 the last order; a value of 0
            // changes nothing.
            const std::int32_t item = sort->GetValue();
            sort->SetValue(0);
            if (item >= 1 && item <= kSortBank + 1)
                SetSortOrder(static_cast<std::uint8_t>(item - 1));
        }
        break;
    case ccmd::kInfoControl:
        if (CPPopUpButton* actions = GetActionsMenuControl()) {
            const std::int32_t item = actions->GetValue();
            // The pull-down goes back to its title before the action, which may take a while.
            actions->SetValue(0);
            if (item == 1 || item == 2)
                ProcessCommand(item == 1 ? ccmd::kInfo : ccmd::kReveal);
        }
        break;
    case ccmd::kDevisePopup:
        // This menu keeps its value, unlike the other two. A code of 0 is ignored, since storing
        // it would mean going back to the main currency.
        if (CPPopUpButton* devises = GetDevisesMenuControl())
            if (const OSType code = GetUserPreferences().GetDeviseCodeAt(devises->GetValue()); code != 0)
                SetDevise(code);
        break;
    default:
        break;
    }
}

// Items 1 and 2 are the information and reveal actions, numbered as in TakeControlChoice.
void QLRUserComptes::ListSelectionChanged() {
    CPPopUpButton* actions = GetActionsMenuControl();
    if (actions == nullptr)
        return;
    const bool compte = SelectionHasCompte();
    actions->EnableItem(1, compte);
    actions->EnableItem(2, compte);
}

// Handles two sources: an open account whose details changed, and the account set whose entries
// changed. Either way the base class gets the message at the end.
void QLRUserComptes::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    QLRUserPreferences& group = GetUserPreferences();
    if (kind == qlr_compte_message::kKind) {
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        std::int32_t position = 0;
        const bool key = number == qlr_compte_message::kDeviseSet || number == qlr_compte_message::kBanqueInfosSet ||
                         number == qlr_compte_message::kAddressSet || number == qlr_compte_message::kTypeSet;
        if (compte != nullptr && key && group.GetCompteIndexOf(compte, position)) {
            // The entry must be brought up to date before LeftItsSection reads it, or the section
            // would be worked out from the old details. This is done in every sort order; only the
            // rebuild depends on whether the change concerns the current one.
            group.UpdateCompteEntry(compte, position);
            const bool touches = (number == qlr_compte_message::kDeviseSet && mPrefs.sortOrder == kSortDevise) ||
                                 (number == qlr_compte_message::kBanqueInfosSet && mPrefs.sortOrder == kSortBank) ||
                                 (number == qlr_compte_message::kAddressSet && mPrefs.sortOrder == kSortOwner) ||
                                 (number == qlr_compte_message::kTypeSet && mPrefs.sortOrder == kSortType);
            // The entry's writing has rebuilt the list already when it heard of the change
            // first.
            std::int16_t id = 0;
            if (touches && group.GetCompteIdAt(position, id) && LeftItsSection(id))
                ClearAndRebuild();
        }
    } else if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(GetComptesSet())) {
        // These change which rows exist, their order or their names, so the list is made again
        // without looking at sections.
        if (number == cp_rsrc_message::kAdded || number == cp_rsrc_message::kRenamed ||
            number == cp_rsrc_message::kRemoved || number == cp_rsrc_message::kMoved ||
            number == cp_rsrc_message::kSorted)
            ClearAndRebuild();
        // An entry that takes its account's figures (one just made, one closing) may change
        // the row's heading without a message of the account.
        else if (number == cp_rsrc_message::kWritten && parameter != nullptr &&
                 LeftItsSection(*static_cast<const std::int16_t*>(parameter)))
            ClearAndRebuild();
    }
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}
