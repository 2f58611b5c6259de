/*
 * Turns the command numbers sent to the invoice list into work on that list. ValidateCommand tells
 * whether a command is available, judging by the selection, the clipboard and the masks, and
 * ProcessCommand runs it. Changes to documents are posted as actions, the showing commands build a
 * mask and hand it to the list, and copy and export write through a field structure to the
 * clipboard or a file. Pop-up handlers translate item numbers into the same operations. The
 * selection is asked of the view link each time and never cached here.
 */
#include "app/business/sales/QLRUserFacturesCommands.h"

#include "app/business/invoices/QLRInvoiceMailing.h"
#include "app/business/invoices/QLRInvoiceReminders.h"
#include "app/business/sales/QLRFacturesCommandHooks.h"
#include "app/business/sales/QLRUserFacturesActions.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesImport.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/business/sales/ShopOrderImport.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/records/OperationRecords.h"
#include "model/records/QLRFacturesSelMask.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/objects/DocumentModelObjects.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

namespace cmd = qlr_factures_command;

// One type serves for the clipboard, for exported files and for the files offered for import, so
// what is copied or exported can also be pasted or imported as far as its type goes.
constexpr OSType kCommandsTextType = FourCC("TEXT");
// String list id. The two indexes below it, the delete question and the warning for documents that
// did not open, belong to this list; further down, each list id is likewise followed by its own
// indexes, so equal numbers such as the two 25s name different texts.
constexpr std::int16_t kCommandFactureTexts = 606;
constexpr std::int16_t kDeleteQuestion = 25;
constexpr std::int16_t kOpenFailed = 20;
constexpr std::int16_t kListTexts = 639;
constexpr std::int16_t kExportTitle = 4;
constexpr std::int16_t kCopyFormatTexts = 375;
constexpr std::int16_t kCopyTitle = 44;
constexpr std::int16_t kCopyButton = 45;
constexpr std::int16_t kExportMessages = 353;
constexpr std::int16_t kExportPrompt = 25;
constexpr std::int16_t kMaskTitles = 271;
constexpr std::int16_t kGoToTitle = 14;
constexpr std::int16_t kShowTitle = 16;
// In characters. It is compared with the length byte of a Pascal string, so it must stay below
// 256.
constexpr std::uint8_t kSearchLimit = 32;
// List 638: "Exporter vers DropBox".
constexpr std::int16_t kExportDropBoxTitle = 7;
// The reminders criterion of an overdue list: 2 equal to 0, 3 different from 0.
constexpr std::int16_t kWithoutReminder = 2;
constexpr std::int16_t kWithReminder = 3;
// Due date mode used with echeanceMin alone: the date placed there is the latest one accepted.
constexpr std::int16_t kUpTo = 7;
// The colouring modes of the pop-up's items 1 to 6.
constexpr std::uint8_t kColorModes[] = {0, 1, 5, 6, 7, 8};

// The menu texts of the commands, for menus shown where the menu bar carries none.
struct CommandText {
    std::int32_t command;
    const char* text;
};
// The texts are Mac Roman bytes: \x8E is an e with an acute accent and \xC9 the ellipsis. A hex
// escape swallows every hex digit after it, so a literal is split where the next letter is one of
// a to f, as in "\x8E" "es"; joining the two halves would change the character.
constexpr CommandText kCommandTexts[] = {
    {cmd::kCut, "Couper"},
    {cmd::kCopy, "Copier"},
    {cmd::kPaste, "Coller"},
    {cmd::kClear, "Effacer"},
    {cmd::kSelectAll, "Tout s\x8Electionner"},
    {cmd::kImport, "Importer\xC9"},
    {cmd::kExport, "Exporter\xC9"},
    {cmd::kNew, "Nouvelle facture\xC9"},
    {cmd::kEdit, "\x83" "diter\xC9"},
    {cmd::kDuplicate, "Dupliquer\xC9"},
    {cmd::kGoTo, "Atteindre\xC9"},
    {cmd::kFindNext, "Suivant"},
    {6105, "Ouvrir le document"},
    {6106, "Ouvrir le devis"},
    {6107, "Ouvrir le BL"},
    {6108, "Ouvrir la facture"},
    {6109, "Imprimer le document"},
    {6110, "Imprimer le devis"},
    {6111, "Imprimer le BL"},
    {6112, "Imprimer la facture"},
    {cmd::kShowAll, "Tout montrer"},
    {cmd::kShowMask, "Montrer\xC9"},
    {cmd::kHide, "Masquer"},
    {6116, "Dossier des documents"},
    {6117, "Dossier des devis"},
    {6118, "Dossier des BL"},
    {6119, "Dossier des factures"},
    {6120, "Dossier des relances"},
    {cmd::kUnsettled, "Factures non r\x8Egl\x8E" "es"},
    {cmd::kOverdue, "Factures non r\x8Egl\x8E" "es \x8E" "chues"},
    {cmd::kOverdueReminded, "Factures non r\x8Egl\x8E" "es \x8E" "chues avec relance"},
    {cmd::kOverdueNotReminded, "Factures non r\x8Egl\x8E" "es \x8E" "chues sans relance"},
    {cmd::kReminders, "G\x8En\x8Erer les relances\xC9"},
    {cmd::kSendByEmail, "Envoyer par email\xC9"},
    {cmd::kGenerateOperation, "G\x8En\x8Erer l'op\x8Eration"},
};

// Commands that need at least one selected row. The numeric ranges take in the open and print
// commands, 6105 to 6112, and 6150 to 6157. Dividing is not among them because it needs exactly
// one row and has its own test in ValidateCommand.
bool IsSelectionCommand(std::int32_t command) {
    switch (command) {
    case cmd::kCopy: case cmd::kClear: case cmd::kEdit: case cmd::kDuplicate: case cmd::kHide:
    case cmd::kReminders: case cmd::kSendByEmail: case cmd::kGenerateOperation:
        return true;
    default:
        return (command >= 6105 && command <= 6112) || (command >= 6150 && command <= 6157);
    }
}

// Commands available whatever the selection. ValidateCommand asks IsSelectionCommand first, so a
// number added to both functions would still need a selection.
bool IsAlwaysCommand(std::int32_t command) {
    switch (command) {
    case cmd::kSelectAll: case cmd::kImport: case cmd::kExport: case cmd::kNew: case cmd::kGoTo:
    case cmd::kShowMask: case cmd::kShopOrders: case cmd::kDevisePopup: case cmd::kSearch: case cmd::kSearchEnd:
        return true;
    default:
        return (command >= 6116 && command <= 6124) || (command >= 6127 && command <= 6132) ||
               (command >= 6158 && command <= 6160);
    }
}

// Every field of the documents in their order, with the names line.
struct AllFactureFields {
    // The field structure is built on the address of the descriptor, and members are initialised
    // in the order of their declaration, so descriptor must stay declared before fields.
    explicit AllFactureFields(QLRUserPreferences& group) : descriptor(&group), fields(&descriptor, true) {}
    QLRFactureDataStructure descriptor;
    CPImExStructure fields;
};

// Reads the keyboard as it is at the moment of the call, not as it was when the command was
// chosen, so call it before anything that waits for the user.
bool OptionKeyDown() {
    return (platform::GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0;
}

// A fresh mask showing the kinds asked, handed to the list.
void ApplyMask(QLRUserFactures& module, QLRFacturesSelMask& mask) {
    // The mask is disposed of as soon as the list has been given it, so a caller must not use it
    // again after this call.
    module.SetMask(mask);
    QLRFacturesSelMask::Dispose(mask);
}

// Sets the three kinds only; the other criteria keep the defaults of a new mask. The caller may
// narrow it further and must end with ApplyMask, which disposes of it.
QLRFacturesSelMask KindMask(bool devis, bool bonsLivraison, bool factures) {
    QLRFacturesSelMask mask;
    mask.devis = devis ? 1 : 0;
    mask.bonsLivraison = bonsLivraison ? 1 : 0;
    mask.factures = factures ? 1 : 0;
    return mask;
}

std::unique_ptr<QLRUserFacturesCommandPart> MakeFacturesCommands(QLRUserFactures& module) {
    return std::make_unique<QLRUserFacturesCommands>(module);
}

}  // namespace

// ---- Installation -----------------------------------------------------------------------------

QLRUserFacturesCommands* GetFacturesCommands(QLRUserFactures& module) {
    // Null when the list has no command part, or has one of another class.
    return dynamic_cast<QLRUserFacturesCommands*>(module.GetCommandPart());
}

// Unlike GetFacturesCommands, this makes the part when it is not there yet. A part of another
// class counts as not there and is replaced.
QLRUserFacturesCommands& FacturesCommandsOf(QLRUserFactures& module) {
    if (QLRUserFacturesCommands* commands = GetFacturesCommands(module))
        return *commands;
    auto commands = std::make_unique<QLRUserFacturesCommands>(module);
    // The reference is taken before the move, since the local pointer is empty afterwards while
    // the object itself stays where it is, now owned by the list.
    QLRUserFacturesCommands& made = *commands;
    module.SetCommandPart(std::move(commands));
    return made;
}

// Registers the maker of this command part and the functions behind reminders, email and shop
// orders. Those three commands test their hook first and do nothing while it is empty. The lambda
// only adapts the list from a reference to the pointer ImportShopOrders takes.
void InstallFacturesCommands() {
    SetFacturesCommandPartMaker(&MakeFacturesCommands);
    QLRFacturesCommandHooks hooks;
    hooks.generateReminders = GenerateReminders;
    hooks.sendDocumentsByEmail = SendDocumentsByEmail;
    hooks.importShopOrders = [](QLRUserPreferences& group, QLRUserSiteMarchandPrefs& prefs, QLRUserFactures& module) {
        ImportShopOrders(group, prefs, &module);
    };
    SetFacturesCommandHooks(std::move(hooks));
}

QLRUserFacturesCommands::QLRUserFacturesCommands(QLRUserFactures& module)
    : mModule(module), mHeader(std::make_unique<QLRUserFacturesHeader>(module)) {}

QLRUserFacturesCommands::~QLRUserFacturesCommands() {
    // A pane that outlives the list shows nothing of it any more.
    if (mView != nullptr)
        mView->ModuleGoing();
}

// Row numbers in ascending order whatever order the view gives them in, so that front() is the
// topmost selected row and documents are handled in list order. Without a view the result is
// empty, which disables the selection commands.
std::vector<std::uint32_t> QLRUserFacturesCommands::SelectedRows() const {
    QLRUserFacturesViewLink* view = mModule.GetViewLink();
    std::vector<std::uint32_t> rows;
    if (view != nullptr)
        rows = view->GetSelectedRows();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Narrows the selected rows to those holding documents; rows of other types are skipped. The ids
// returned are the positions under which the group reads its documents.
std::vector<std::uint32_t> QLRUserFacturesCommands::SelectedDocumentIds() const {
    std::vector<std::uint32_t> ids;
    for (const std::uint32_t row : SelectedRows()) {
        // Rows are numbered from 1, and a row beyond the present count is passed over before the
        // list is asked for it.
        if (row < 1 || row > mModule.CountRows())
            continue;
        FacturesDataItem item;
        mModule.GetRow(row, item);
        if (item.type == FacturesDataItem::kDocument)
            ids.push_back(item.id);
    }
    return ids;
}

void QLRUserFacturesCommands::PostAction(CPAction* action) {
    mModule.PostAction(action);
}

// The menu bar's own title wins when there is one that is not empty. Otherwise the text comes from
// the table above, after being emptied again so that nothing the menu lookup left in it can show.
// A command known to neither gives an empty string.
void QLRUserFacturesCommands::GetCommandText(std::int32_t command, StringPtr text) {
    text[0] = 0;
    if (CPMenuCommandTexts* menus = GetMenuCommandTexts(); menus != nullptr && menus->GetCommandTitle(command, text) &&
                                                           text[0] != 0)
        return;
    text[0] = 0;
    for (const CommandText& entry : kCommandTexts)
        if (entry.command == command) {
            CPPString::FromCString(entry.text).CopyTo(text);
            return;
        }
}

// ---- Validation -------------------------------------------------------------------------------

bool QLRUserFacturesCommands::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Returns false for a command this part has no rule for, in which case enabled is left
    // untouched and must not be read. No command here is ever marked.
    marked = false;
    // Counts rows of every type, whereas SelectedDocumentIds keeps only the documents.
    const std::size_t selected = SelectedRows().size();
    if (command == cmd::kCut) {
        // Cut is recognised so that the answer is a definite no, not an unknown command.
        enabled = false;
    } else if (IsSelectionCommand(command)) {
        enabled = selected > 0;
    } else if (IsAlwaysCommand(command)) {
        enabled = true;
    } else if (command == cmd::kPaste) {
        enabled = ClipboardHasType(kCommandsTextType);
    } else if (command == cmd::kFindNext) {
        enabled = mModule.HasFindMask();
    } else if (command == cmd::kShowAll) {
        enabled = !mModule.IsShowingAll();
    } else if (command == cmd::kDivide) {
        enabled = selected == 1;
    } else {
        return false;
    }
    return true;
}

// ---- Processing -------------------------------------------------------------------------------

bool QLRUserFacturesCommands::ProcessCommand(std::int32_t command) {
    // Read once before any dialog opens. With the key down, copy lets the user choose the fields
    // and hide takes the rows that are not selected; the paste action receives it too.
    const bool option = OptionKeyDown();
    switch (command) {
    case cmd::kCopy:
        CopyDocuments(option);
        return true;
    case cmd::kPaste:
        PostAction(new QLRUserFacturesPasteAction(mModule, option));
        return true;
    case cmd::kClear:
        // The question comes before the action is built, so cancelling leaves nothing posted.
        if (AskOkCancelRes(kCommandFactureTexts, kDeleteQuestion))
            PostAction(new QLRUserFacturesDeleteAction(mModule));
        return true;
    case cmd::kSelectAll: {
        // Rows count from 1 up to and including CountRows. The list is told of the change even
        // when there is no view to show it.
        std::vector<std::uint32_t> rows;
        for (std::uint32_t row = 1; row <= mModule.CountRows(); ++row)
            rows.push_back(row);
        if (QLRUserFacturesViewLink* view = mModule.GetViewLink())
            view->SetSelectedRows(rows);
        mModule.SelectionChanged();
        return true;
    }
    case cmd::kImport:
        Import();
        return true;
    case cmd::kExport:
        Export();
        return true;
    case cmd::kNew:
        PostAction(new QLRUserFacturesAddFactureAction(mModule));
        return true;
    case cmd::kEdit:
        PostAction(new QLRUserFacturesEditFactureAction(mModule));
        return true;
    case cmd::kDuplicate:
        PostAction(new QLRUserFacturesDuplicateAction(mModule));
        return true;
    case cmd::kGoTo:
        GoTo();
        return true;
    case cmd::kFindNext: {
        // The search starts from the topmost selected row. With nothing selected the command does
        // nothing, though it still counts as handled.
        const std::vector<std::uint32_t> rows = SelectedRows();
        if (!rows.empty())
            mModule.FindNext(static_cast<std::int32_t>(rows.front()));
        return true;
    }
    case cmd::kShowAll:
        mModule.ShowAll();
        return true;
    case cmd::kShowMask:
        ShowMaskDialog();
        return true;
    case cmd::kHide:
        PostAction(new QLRUserFacturesHideAction(mModule, option));
        return true;
    case cmd::kUnsettled:
        ShowUnsettledInvoices();
        return true;
    case cmd::kOverdue:
        ShowOverdueInvoices(false, false);
        return true;
    case cmd::kOverdueReminded:
        ShowOverdueInvoices(true, true);
        return true;
    case cmd::kOverdueNotReminded:
        ShowOverdueInvoices(true, false);
        return true;
    case cmd::kReminders:
        if (const auto& hook = GetFacturesCommandHooks().generateReminders)
            hook(mModule);
        return true;
    case cmd::kSendByEmail:
        if (const auto& hook = GetFacturesCommandHooks().sendDocumentsByEmail)
            hook(mModule);
        return true;
    case cmd::kShowQuotes:
        ShowKind(FactureHeader::kDevis);
        return true;
    case cmd::kShowDeliveryNotes:
        ShowKind(FactureHeader::kBonLivraison);
        return true;
    case cmd::kShowInvoices:
        ShowKind(FactureHeader::kFacture);
        return true;
    case cmd::kDivide:
        PostAction(new QLRUserFacturesDivideAction(mModule));
        return true;
    case cmd::kShopOrders:
        ImportShopOrdersCommand();
        return true;
    case cmd::kGenerateOperation:
        PostAction(new QLRUserFacturesGenerateOperationAction(mModule));
        return true;
    case cmd::kSetEnclosure:
        PostAction(new QLRUserFacturesSetEnclosureAction(mModule));
        return true;
    case cmd::kShowEnclosure:
        PostAction(new QLRUserFacturesShowEnclosureAction(mModule));
        return true;
    case cmd::kOpenEnclosure:
        PostAction(new QLRUserFacturesOpenEnclosureAction(mModule));
        return true;
    case cmd::kRemoveEnclosure:
        PostAction(new QLRUserFacturesRemoveEnclosureAction(mModule));
        return true;
    case cmd::kShowNote:
        PostAction(new QLRUserFacturesShowNoteAction(mModule));
        return true;
    case cmd::kRemoveNote:
        PostAction(new QLRUserFacturesRemoveNoteAction(mModule));
        return true;
    case cmd::kEnclosurePopup:
    case cmd::kNotePopup:
    case cmd::kShowPopup:
    case cmd::kColorModePopup:
    case cmd::kClientPopup: {
        // Without controls the item is 0, which every one of the five handlers ignores.
        const std::int16_t item = mControls != nullptr ? mControls->ReadPopupItem(command) : 0;
        if (command == cmd::kEnclosurePopup)
            HandleEnclosurePopup(item);
        else if (command == cmd::kNotePopup)
            HandleNotePopup(item);
        else if (command == cmd::kShowPopup)
            HandleShowPopup(item);
        else if (command == cmd::kColorModePopup)
            HandleColorModePopup(item);
        else
            HandleClientPopup(item);
        return true;
    }
    case cmd::kDevisePopup:
        if (mControls != nullptr)
            mModule.SetDevise(mControls->ReadCurrency());
        return true;
    case cmd::kSearch:
    case cmd::kSearchEnd: {
        Str255 text = {0};
        if (mControls != nullptr)
            mControls->GetSearchText(text);
        // The first byte of a Pascal string is its length, so lowering it cuts the text: 40 typed
        // characters become the first 32. The end of a search goes through the same path as each
        // step of it.
        if (text[0] > kSearchLimit)
            text[0] = kSearchLimit;
        mModule.SetSearchText(text);
        return true;
    }
    default:
        break;
    }
    // Four consecutive commands each: offset 0 stands for the kind each document is now, and
    // offsets 1 to 3 are passed on as the FactureHeader kind itself. The command numbers must
    // therefore stay consecutive and in the order of those constants.
    if (command >= cmd::kOpenDocument && command < cmd::kOpenDocument + 4) {
        OpenOrPrintDocuments(static_cast<std::int16_t>(command - cmd::kOpenDocument), false);
        return true;
    }
    if (command >= cmd::kPrintDocument && command < cmd::kPrintDocument + 4) {
        OpenOrPrintDocuments(static_cast<std::int16_t>(command - cmd::kPrintDocument), true);
        return true;
    }
    // Five consecutive commands whose offsets 0 to 4 choose the folder in OpenDocumentsFolder.
    if (command >= cmd::kDocumentsFolder && command < cmd::kDocumentsFolder + 5) {
        OpenDocumentsFolder(static_cast<std::int16_t>(command - cmd::kDocumentsFolder));
        return true;
    }
    return false;
}

// Return (13) and Enter (3) edit the selection, or start a new document with the command key;
// Backspace (8) deletes. All go through ProcessCommandIfEnabled, so a key does no more than the
// menu would allow. False leaves any other key to the caller.
bool QLRUserFacturesCommands::HandleListEvent(unsigned char character, std::uint16_t modifiers) {
    if (character == 13 || character == 3)
        return mModule.ProcessCommandIfEnabled((modifiers & platform::key_modifier::kCommand) != 0 ? cmd::kNew
                                                                                                   : cmd::kEdit);
    if (character == 8)
        return mModule.ProcessCommandIfEnabled(cmd::kClear);
    return false;
}

// ---- Copy, export and import ------------------------------------------------------------------

void QLRUserFacturesCommands::CopyDocuments(bool chooseFields) {
    // The descriptor and the dialog are declared before the field structure because it points to
    // one or the other; being destroyed in reverse order, the structure goes first.
    QLRFactureDataStructure descriptor(&mModule.GetUserPreferences());
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExStructure> fields;
    if (chooseFields) {
        dialog = std::make_unique<CPExportDialog>(CPPString::FromStringList(kCopyFormatTexts, kCopyTitle));
        dialog->UseEveryField(descriptor);
        dialog->SetOkButtonTitle(CPPString::FromStringList(kCopyFormatTexts, kCopyButton));
        // Cancelling returns before anything is written, so the clipboard keeps what it had.
        if (!dialog->Run())
            return;
        fields = std::make_unique<CPImExDlgStructure>(dialog.get());
    } else {
        fields = std::make_unique<CPImExStructure>(&descriptor, false);
    }
    // The text is gathered whole in memory and reaches the clipboard in one piece at the end.
    CPHandleStream stream(true, true);
    CPQuotedTabCrStream text(stream);
    mModule.WriteSelectedDocuments(*fields, text);
    CopyHandleToClipboard(kCommandsTextType, stream.GetHandle());
}

// Writes one line of field names, then for each listed document its own fields followed by its
// lines. The rows come from the list, so documents hidden by the current mask are not exported,
// even by the functions named for exporting everything: there, "all" concerns the fields.
void QLRUserFacturesCommands::WriteExport(CPImExStructure& fields, CPFormattedStream& writer) {
    QLRUserPreferences& group = mModule.GetUserPreferences();
    QLRFactureDataStructure descriptor(&group);
    const std::int16_t count = fields.CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool inUse = false;
        std::int16_t n = 0;
        // A column whose name cannot be found still gets an empty cell, so that the later names
        // stay above their own data. The last cell is flagged so that the writer can end the line.
        if (!fields.GetFieldName(column, name, inUse) || !descriptor.FindFieldByName(name, n))
            name[0] = 0;
        writer.WriteField(name, column == count);
    }
    CPDialDialog progress(kListTexts, kExportTitle, 0, 0);
    const std::uint32_t rows = mModule.CountRows();
    FactureHeader header;
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    // The list steps from document to document by itself, updating position, which reads the full
    // record from the group, and row, which serves the progress only.
    for (bool more = mModule.FirstListedDocument(header, position, row); more;
         more = mModule.NextListedDocument(header, position, row)) {
        Facture facture;
        group.ReadFacture(position, facture);
        // The lines follow only when the document's own fields were exported; a false result skips
        // them all. Lines are numbered from 1.
        if (group.ExportFactureFields(facture, fields, writer))
            for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n)
                group.ExportLigneFactureFields(facture.GetLigne(n), fields, writer);
        // Progress goes by rows, not documents: row 50 of 200 shows 25. The maximum with 1 keeps
        // the divisor from being zero.
        progress.SetProgress(static_cast<std::int32_t>(row * 100 / std::max<std::uint32_t>(rows, 1)));
    }
    progress.SetProgress(100);
}

// Creates the file, opens it for writing and closes it once the export is complete. Export,
// ExportAllToFile and the shared folder action all end here.
bool QLRUserFacturesCommands::ExportToFile(CPImExStructure& fields, const CPFileSpec& file) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Create(FourCC("ttxt"), kCommandsTextType, true, false);
    stream.Open(CPFileStream::kWrite);
    CPQuotedTabCrStream text(stream);
    WriteExport(fields, text);
    stream.Close();
    return true;
}

// The same content as ExportAllToFile, for a caller that has its own writer.
void QLRUserFacturesCommands::WriteAllFields(CPFormattedStream& writer) {
    AllFactureFields all(mModule.GetUserPreferences());
    WriteExport(all.fields, writer);
}

bool QLRUserFacturesCommands::ExportAllToFile(const CPFileSpec& file) {
    AllFactureFields all(mModule.GetUserPreferences());
    return ExportToFile(all.fields, file);
}

void QLRUserFacturesCommands::PostExportDropBoxAction() {
    PostAction(new QLRUserFacturesExportDropBoxAction(mModule, *this));
}

void QLRUserFacturesCommands::Export() {
    QLRFactureDataStructure descriptor(&mModule.GetUserPreferences());
    CPExportDialog dialog(CPPString::FromStringList(kListTexts, kExportTitle));
    dialog.UseEveryField(descriptor);
    if (!dialog.Run())
        return;
    CPFileSpec file;
    bool replace = false;
    // The title of the export dialog also serves as the file name proposed.
    const CPPString name = CPPString::FromStringList(kListTexts, kExportTitle);
    if (!ChooseSaveFile(CPPString::FromStringList(kExportMessages, kExportPrompt), name, nullptr, kCommandsTextType,
                        file, replace, 0))
        return;
    // Reads the choices out of the dialog, which must therefore still exist while the file is
    // being written.
    CPImExDlgStructure fields(&dialog);
    ExportToFile(fields, file);
}

void QLRUserFacturesCommands::Import() {
    CPFileSpec file;
    const OSType types[] = {kCommandsTextType};
    if (ChooseFileToOpen(CPPString().GetPtr(), nullptr, types, 1, file))
        PostImportFile(file);
}

// Kept apart from Import so that a file already known can be imported without the open dialog.
void QLRUserFacturesCommands::PostImportFile(const CPFileSpec& file) {
    PostAction(new QLRUserFacturesImportFileAction(mModule, file));
}

void QLRUserFacturesCommands::PostDropText(const void* bytes, std::uint32_t length) {
    // The bytes are copied into a string of the given length, so the caller may release its buffer
    // on return, and the text needs no terminating zero.
    PostAction(new QLRUserFacturesDropAction(mModule, std::string(static_cast<const char*>(bytes), length)));
}

// ---- Masks ------------------------------------------------------------------------------------

void QLRUserFacturesCommands::GoTo() {
    QLRFacturesSelMask mask;
    // The dialog starts from the present find mask, and only a confirmed edit replaces it. This is
    // the mask that Find Next needs to be enabled; it is separate from the one that decides which
    // documents are listed. The local mask is disposed of in both cases.
    mModule.GetFindMask(mask);
    CPPString title = CPPString::FromStringList(kMaskTitles, kGoToTitle);
    Str255 name;
    title.CopyTo(name);
    if (GetEditorServices().EditFacturesSelectionMask(&mModule.GetUserPreferences(), name, mask, 0))
        mModule.SetFindMask(mask);
    QLRFacturesSelMask::Dispose(mask);
}

void QLRUserFacturesCommands::ShowMaskDialog() {
    QLRFacturesSelMask mask;
    // The same course as GoTo, but on the mask that filters the list.
    mModule.GetMask(mask);
    CPPString title = CPPString::FromStringList(kMaskTitles, kShowTitle);
    Str255 name;
    title.CopyTo(name);
    if (GetEditorServices().EditFacturesSelectionMask(&mModule.GetUserPreferences(), name, mask, 0))
        mModule.SetMask(mask);
    QLRFacturesSelMask::Dispose(mask);
}

void QLRUserFacturesCommands::ShowKind(std::uint8_t kind) {
    QLRFacturesSelMask mask = KindMask(kind == FactureHeader::kDevis, kind == FactureHeader::kBonLivraison,
                                       kind == FactureHeader::kFacture);
    ApplyMask(mModule, mask);
}

// States 1, 2 and 3 are in progress, accepted and refused. Exactly one flag is set for these; any
// other state clears all three.
void QLRUserFacturesCommands::ShowQuotesInState(std::uint8_t state) {
    QLRFacturesSelMask mask = KindMask(true, false, false);
    mask.devisEnCours = state == 1 ? 1 : 0;
    mask.devisAcceptes = state == 2 ? 1 : 0;
    mask.devisRefuses = state == 3 ? 1 : 0;
    ApplyMask(mModule, mask);
}

void QLRUserFacturesCommands::ShowUnsettledInvoices() {
    QLRFacturesSelMask mask = KindMask(false, false, true);
    mask.soldees = 0;
    ApplyMask(mModule, mask);
}

// Unsettled invoices whose due date is past. withReminder counts only when reminderCriterion is
// true; it then asks for a number of reminders different from 0, or equal to 0.
void QLRUserFacturesCommands::ShowOverdueInvoices(bool reminderCriterion, bool withReminder) {
    QLRFacturesSelMask mask = KindMask(false, false, true);
    mask.soldees = 0;
    mask.echeanceMode = kUpTo;
    Str255 yesterday;
    // The bound is yesterday because it is itself included: on 15 March it is 14 March, so an
    // invoice due on the 15th is not yet overdue.
    DateToPString(AddPeriodToDate(GetCurrentCPDate(), -1, period_unit::kDays), yesterday);
    // One byte of the field is set aside for the length, so the limit on characters is its size
    // less one.
    CopyPString(mask.echeanceMin, yesterday, sizeof mask.echeanceMin - 1);
    if (reminderCriterion) {
        mask.relancesMode = withReminder ? kWithReminder : kWithoutReminder;
        mask.relancesMin = 0;
    }
    ApplyMask(mModule, mask);
}

void QLRUserFacturesCommands::ShowClientDocuments(std::int16_t client) {
    QLRFacturesSelMask mask;
    // The mask holds its clients as a list in a handle, so a single client is passed as a list of
    // one. ApplyMask disposes of the mask afterwards.
    CPArray_T<std::int16_t> ids(1);
    ids.AddItem(client);
    ids.ToHandle(mask.clients, CPArray::kTwoByteCount);
    ApplyMask(mModule, mask);
}

// ---- Documents and folders --------------------------------------------------------------------

ConstStringPtr QLRUserFacturesCommands::NumberOfKind(const FactureHeader& header, std::int16_t kind) {
    switch (kind) {
    case FactureHeader::kDevis:
        return header.no_devis;
    case FactureHeader::kBonLivraison:
        return header.no_bl;
    case FactureHeader::kFacture:
        return header.numero;
    default:
        return nullptr;
    }
}

// Looks at the kind the document is now. Without check, having a number is enough and the disk is
// not searched; with it, the file must be found.
bool QLRUserFacturesCommands::HasDocumentFile(QLRUserPreferences& group, const FactureHeader& header, bool check) {
    ConstStringPtr number = NumberOfKind(header, header.etat);
    if (number == nullptr || number[0] == 0)
        return false;
    if (!check)
        return true;
    CPFileSpec file;
    // NumberOfKind has already turned away unknown kinds, so the default branch is reached by
    // invoices only.
    switch (header.etat) {
    case FactureHeader::kDevis:
        return group.FindDevisDocument(number, file);
    case FactureHeader::kBonLivraison:
        return group.FindBonLivraisonDocument(number, file);
    default:
        return group.FindFactureDocument(number, file);
    }
}

bool QLRUserFacturesCommands::OpenOrPrintFile(const CPFileSpec& file, bool print) {
    // Only a PDF file prints here; the others are the desktop's to open.
    return print ? PrintPdfFile(file) : OpenFileSpec(file);
}

void QLRUserFacturesCommands::OpenOrPrintDocuments(std::int16_t kind, bool print) {
    QLRUserPreferences& group = mModule.GetUserPreferences();
    bool failed = false;
    for (const std::uint32_t id : SelectedDocumentIds()) {
        FactureHeader header;
        group.ReadFactureHeader(id, header);
        // Kind 0 lets each document choose its own, so one command can open a quote and an invoice
        // selected together.
        const std::int16_t which = kind == 0 ? header.etat : kind;
        ConstStringPtr number = NumberOfKind(header, which);
        // A document without a number of that kind is skipped and does not count as a failure.
        if (number == nullptr || number[0] == 0)
            continue;
        CPFileSpec file;
        const bool found = which == FactureHeader::kDevis          ? group.FindDevisDocument(number, file)
                           : which == FactureHeader::kBonLivraison ? group.FindBonLivraisonDocument(number, file)
                                                                   : group.FindFactureDocument(number, file);
        // A file that is missing or does not open does not stop the others; the user gets one
        // warning after the loop, however many failed.
        if (!found || !OpenOrPrintFile(file, print))
            failed = true;
    }
    if (failed)
        ShowWarningAlertRes(kCommandFactureTexts, kOpenFailed);
}

void QLRUserFacturesCommands::OpenDocumentsFolder(std::int16_t which) {
    QLRUserPreferences& group = mModule.GetUserPreferences();
    CPFileSpec folder;
    bool found = false;
    switch (which) {
    case 0: found = group.GetDocumentsFolder(folder); break;
    case 1: found = group.GetDevisFolder(folder); break;
    case 2: found = group.GetBonsLivraisonFolder(folder); break;
    case 3: found = group.GetFacturesFolder(folder); break;
    // Reached by 4, the reminders folder. A folder that is not found is silently not opened.
    default: found = group.GetRelancesFolder(folder); break;
    }
    if (found)
        OpenFileSpec(folder);
}

void QLRUserFacturesCommands::ImportShopOrdersCommand() {
    const auto& hook = GetFacturesCommandHooks().importShopOrders;
    if (!hook)
        return;
    QLRUserPreferences& group = mModule.GetUserPreferences();
    // The import works on this copy of the shop settings, by reference, and the copy is stored
    // back afterwards so that what the import changes in them is kept.
    QLRUserSiteMarchandPrefs prefs;
    group.GetSiteMarchandPrefs(prefs);
    hook(group, prefs, mModule);
    group.SetSiteMarchandPrefs(prefs);
}

void QLRUserFacturesCommands::ForEachSelectedDocument(
    const std::function<void(CPModelObject& document, std::uint32_t position)>& visitor) {
    QLRUserPreferences& group = mModule.GetUserPreferences();
    // The ids are collected before the first visit, so a visitor that changes the selection does
    // not alter which documents are visited. The model object lives for one call only; a visitor
    // must not keep a reference to it.
    for (const std::uint32_t id : SelectedDocumentIds()) {
        QLRFactureModelObject document(&mModule, &group, id);
        visitor(document, id);
    }
}

void QLRUserFacturesCommands::OpenGroupPreferences() {
    GetWindowServices().OpenGroupPrefsDialog(&mModule.GetUserPreferences(), 0);
}

// ---- Pop-ups ----------------------------------------------------------------------------------

void QLRUserFacturesCommands::HandleShowPopup(std::int16_t item) {
    // Items without a case, such as 3, 8, 10 and 12, do nothing. Items 5 to 7 become the quote
    // states 1 to 3.
    switch (item) {
    case 1: mModule.ShowAll(); return;
    case 2: ShowMaskDialog(); return;
    case 4: ShowKind(FactureHeader::kDevis); return;
    case 5: case 6: case 7: ShowQuotesInState(static_cast<std::uint8_t>(item - 4)); return;
    case 9: ShowKind(FactureHeader::kBonLivraison); return;
    case 11: ShowKind(FactureHeader::kFacture); return;
    default: break;
    }
    CPResourceSet* masks = mModule.GetUserPreferences().GetFacturesSelSet();
    // Saved masks start at item 13: item 15 is the third one, applied only if the set has at least
    // three.
    if (item >= 13 && masks != nullptr && item - 12 <= masks->CountResources())
        mModule.ApplySavedMask(masks->GetIDAt(item - 12, true));
}

void QLRUserFacturesCommands::HandleColorModePopup(std::int16_t item) {
    if (item < 1)
        return;
    // Item 4 gives kColorModes[3], which is 6. An item past the sixth gives mode 5, the same as
    // item 3.
    mModule.SetColorMode(item <= 6 ? kColorModes[item - 1] : 5);
}

// The way back from a mode to its pop-up item: mode 7 gives item 5. A mode that is not in the
// table shows as item 1.
std::int16_t QLRUserFacturesCommands::ColorModeItem(std::uint8_t mode) {
    for (std::int16_t item = 1; item <= 6; ++item)
        if (kColorModes[item - 1] == mode)
            return item;
    return 1;
}

void QLRUserFacturesCommands::HandleClientPopup(std::int16_t item) {
    if (item == 1) {
        mModule.ShowAll();
        return;
    }
    CPResourceSet* tiers = mModule.GetUserPreferences().GetTiersSet();
    if (item < 3 || tiers == nullptr)
        return;
    QLRUserClientsSet clients(tiers);
    // Clients start at item 3, so item 5 is the third client; item 2 does nothing. The numbering
    // is that of the clients set, not of the whole tiers set it is built on.
    if (item - 2 <= clients.CountResources())
        ShowClientDocuments(clients.GetIDAt(item - 2, true));
}

// Sends the ordinary commands through ProcessCommandIfEnabled, so the pop-up obeys the same rules
// as the menus.
void QLRUserFacturesCommands::HandleNotePopup(std::int16_t item) {
    if (item == 1)
        mModule.ProcessCommandIfEnabled(cmd::kShowNote);
    else if (item == 2)
        mModule.ProcessCommandIfEnabled(cmd::kRemoveNote);
}

void QLRUserFacturesCommands::HandleEnclosurePopup(std::int16_t item) {
    // Items 1 to 4 are added to kSetEnclosure, so the four enclosure commands must keep
    // consecutive numbers in the order of the pop-up's items.
    if (item >= 1 && item <= 4)
        mModule.ProcessCommandIfEnabled(cmd::kSetEnclosure + item - 1);
}

// ---- Export to the shared folder --------------------------------------------------------------

QLRUserFacturesExportDropBoxAction::QLRUserFacturesExportDropBoxAction(QLRUserFactures& module,
                                                                       QLRUserFacturesCommands& commands)
    : QLRUserFacturesAction(module, 0, 0, 0, 0), mCommands(commands) {}

// False when there is no shared folder or the file cannot be specified in it; file is meaningful
// only on true. The first byte of the name is its length, 12 for "Factures.txt", and must change
// with the name.
bool QLRUserFacturesExportDropBoxAction::GetExportFile(CPFileSpec& file) {
    static const unsigned char kExportName[] = "\x0C" "Factures.txt";
    CPFileSpec folder;
    return FindCloudSyncFolder(folder) && MakeFileSpecInFolder(folder, kExportName, file);
}

// Exports the listed documents with every field under a fixed name, without any dialog. The action
// holds the command part by reference, so the part must still exist when this runs.
bool QLRUserFacturesExportDropBoxAction::Do() {
    CPFileSpec file;
    // Without the shared folder the user is told which command failed.
    if (!GetExportFile(file))
        throw CPException::FromCodeAndStringList(cp_error::kNoParentFolder, qlr_factures_texts::kInvoiceActions,
                                                 kExportDropBoxTitle);
    mCommands.ExportAllToFile(file);
    return false;
}
