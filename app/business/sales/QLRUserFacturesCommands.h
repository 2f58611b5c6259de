#pragma once
// The invoice list's commands as the module carries them out: the menus "Factures" and
// "Édition" of the invoice display, the controls of the list's top bar and the keys typed in the
// list. Installed on every list at start-up (InstallFacturesCommands); it also keeps the list's
// column header and knows the panes built around the list.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserFacturesActions.h"
#include "framework/foundation/io/CPFileSpec.h"

#include <cstdint>
#include <functional>
#include <memory>

class CPFormattedStream;
class CPImExStructure;
class CPModelObject;
class QLRUserFacturesHeader;
class QLRUserFacturesView;
class QLRUserFacturesBottomView;

namespace qlr_factures_command {
constexpr std::int32_t kCut = 12;
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kPaste = 14;
constexpr std::int32_t kClear = 15;
constexpr std::int32_t kSelectAll = 16;
constexpr std::int32_t kImport = 500;
constexpr std::int32_t kExport = 501;
constexpr std::int32_t kNew = 6100;
constexpr std::int32_t kEdit = 6101;
constexpr std::int32_t kDuplicate = 6102;
constexpr std::int32_t kGoTo = 6103;
constexpr std::int32_t kFindNext = 6104;
constexpr std::int32_t kOpenDocument = 6105;   // to 6108: own kind, quote, delivery note, invoice
constexpr std::int32_t kPrintDocument = 6109;  // to 6112
constexpr std::int32_t kShowAll = 6113;
constexpr std::int32_t kShowMask = 6114;
constexpr std::int32_t kHide = 6115;
constexpr std::int32_t kDocumentsFolder = 6116;  // to 6120
constexpr std::int32_t kUnsettled = 6121;
constexpr std::int32_t kOverdue = 6122;
constexpr std::int32_t kOverdueReminded = 6123;
constexpr std::int32_t kOverdueNotReminded = 6124;
constexpr std::int32_t kReminders = 6125;
constexpr std::int32_t kSendByEmail = 6126;
constexpr std::int32_t kShowQuotes = 6127;
constexpr std::int32_t kShowQuotesInState = 6128;  // to 6130
constexpr std::int32_t kShowDeliveryNotes = 6131;
constexpr std::int32_t kShowInvoices = 6132;
constexpr std::int32_t kDivide = 6133;
constexpr std::int32_t kShopOrders = 6134;
constexpr std::int32_t kGenerateOperation = 6135;
constexpr std::int32_t kEnclosurePopup = 6150;
constexpr std::int32_t kSetEnclosure = 6151;
constexpr std::int32_t kShowEnclosure = 6152;
constexpr std::int32_t kOpenEnclosure = 6153;
constexpr std::int32_t kRemoveEnclosure = 6154;
constexpr std::int32_t kNotePopup = 6155;
constexpr std::int32_t kShowNote = 6156;
constexpr std::int32_t kRemoveNote = 6157;
constexpr std::int32_t kShowPopup = 6158;
constexpr std::int32_t kColorModePopup = 6159;
constexpr std::int32_t kClientPopup = 6160;
constexpr std::int32_t kDevisePopup = 9200;
constexpr std::int32_t kSearch = 9201;
constexpr std::int32_t kSearchEnd = 9203;
}  // namespace qlr_factures_command

// The controls of the list's top bar as the commands read them; the display that shows them
// gives them.
class QLRUserFacturesControls {
public:
    virtual ~QLRUserFacturesControls() = default;
    // The item chosen in the pop-up that sent the command (6150, 6155, 6158 to 6160); a pop-up
    // used as a menu loses its selection.
    virtual std::int16_t ReadPopupItem(std::int32_t command) = 0;
    virtual OSType ReadCurrency() = 0;
    virtual void GetSearchText(StringPtr text) = 0;
};

class QLRUserFacturesCommands : public QLRUserFacturesCommandPart {
public:
    explicit QLRUserFacturesCommands(QLRUserFactures& module);
    // Stores the header's columns in the group.
    ~QLRUserFacturesCommands() override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // Return or Enter edits (with the command key: a new document); Delete erases.
    bool HandleListEvent(unsigned char character, std::uint16_t modifiers) override;
    // The menu bar's title of the command, else the list's own.
    static void GetCommandText(std::int32_t command, StringPtr text);

    QLRUserFactures& GetModule() const { return mModule; }
    QLRUserFacturesHeader& GetHeader() const { return *mHeader; }
    void SetControls(QLRUserFacturesControls* controls) { mControls = controls; }
    void SetView(QLRUserFacturesView* view) { mView = view; }
    QLRUserFacturesView* GetView() const { return mView; }

    // ---- What the commands do.
    void CopyDocuments(bool chooseFields);
    // The header line of the names, then each listed document and its lines, with the progress.
    void WriteExport(CPImExStructure& fields, CPFormattedStream& writer);
    bool ExportToFile(CPImExStructure& fields, const CPFileSpec& file);
    // The same with every field of the documents, without a dialog.
    void WriteAllFields(CPFormattedStream& writer);
    bool ExportAllToFile(const CPFileSpec& file);
    // The listed documents written whole into the user's shared folder.
    void PostExportDropBoxAction();
    void Export();
    void Import();
    void PostImportFile(const CPFileSpec& file);
    // Dropped text (Mac Roman, CR record ends).
    void PostDropText(const void* bytes, std::uint32_t length);
    void GoTo();
    void ShowMaskDialog();
    void ShowKind(std::uint8_t kind);
    void ShowQuotesInState(std::uint8_t state);
    void ShowUnsettledInvoices();
    void ShowOverdueInvoices(bool reminderCriterion, bool withReminder);
    void ShowClientDocuments(std::int16_t client);
    // Kind 0 the document's own, 1 quote, 2 delivery note, 3 invoice; one warning at the end
    // when any failed.
    void OpenOrPrintDocuments(std::int16_t kind, bool print);
    void OpenDocumentsFolder(std::int16_t which);
    void ImportShopOrdersCommand();
    // Each selected document, as the list's model object of it, with its position.
    void ForEachSelectedDocument(const std::function<void(CPModelObject& document, std::uint32_t position)>& visitor);
    void OpenGroupPreferences();
    void HandleShowPopup(std::int16_t item);
    void HandleColorModePopup(std::int16_t item);
    void HandleClientPopup(std::int16_t item);
    void HandleNotePopup(std::int16_t item);
    void HandleEnclosurePopup(std::int16_t item);
    // The colouring pop-up's item of a colouring mode.
    static std::int16_t ColorModeItem(std::uint8_t mode);

    // Whether the document's number of its own kind is set, and with `check` whether the group
    // holds the printed file of that number.
    static bool HasDocumentFile(QLRUserPreferences& group, const FactureHeader& header, bool check);
    // The document's number of a kind (1 quote, 2 delivery note, 3 invoice); null for another.
    static ConstStringPtr NumberOfKind(const FactureHeader& header, std::int16_t kind);

    // Opens a document file, or prints a PDF one through the print panel; false when it could
    // not, or when the panel was cancelled, which `cancelled` tells.
    static bool OpenOrPrintFile(const CPFileSpec& file, bool print, bool& cancelled);

private:
    std::vector<std::uint32_t> SelectedRows() const;
    // The ids of the selected rows that are documents (not their lines nor totals).
    std::vector<std::uint32_t> SelectedDocumentIds() const;
    void PostAction(CPAction* action);

    QLRUserFactures& mModule;
    std::unique_ptr<QLRUserFacturesHeader> mHeader;
    QLRUserFacturesControls* mControls = nullptr;
    QLRUserFacturesView* mView = nullptr;
};

// The listed documents with every field, as "Factures.txt" in the user's shared folder, where it
// replaces the former export; never kept for undo.
class QLRUserFacturesExportDropBoxAction : public QLRUserFacturesAction {
public:
    QLRUserFacturesExportDropBoxAction(QLRUserFactures& module, QLRUserFacturesCommands& commands);
    bool Do() override;
    // The file the export writes; false without the shared folder.
    static bool GetExportFile(CPFileSpec& file);

private:
    QLRUserFacturesCommands& mCommands;
};

// The command part of a list; null when the list has none of this kind.
QLRUserFacturesCommands* GetFacturesCommands(QLRUserFactures& module);
// The same, given to the list first when it has none (a list made before the installation).
QLRUserFacturesCommands& FacturesCommandsOf(QLRUserFactures& module);
// Every invoice list made from now on gets its command part, whose reminders, e-mailing and shop
// import run the invoicing's own.
void InstallFacturesCommands();
