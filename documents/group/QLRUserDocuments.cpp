// The group's document folders beside its file: the templates by kind, filled from the
// application's data the first time, the choice of a template, and the documents of quotes,
// delivery notes and invoices found, renamed, deleted and made by their number.

#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRDocumentMakerServices.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// String list 602: the folders' names.
constexpr std::int16_t kFolderNames = 602;
// Positions in list 602. The text found there is the folder's name on disk, so changing a string
// makes the program look for another folder.
constexpr std::int16_t kDocumentsName = 18;
constexpr std::int16_t kModelesName = 19;
// The document folders' names follow from here in slot order: slot 0 is entry 20 and slot 4 is
// entry 24.
constexpr std::int16_t kFirstDocumentFolderName = 20;
// The invoice templates' folders by VAT regime: exempt from withholding, then not.
constexpr std::int16_t kRegimeNonApplicable = 8;
constexpr std::int16_t kRegimeRetenue = 9;
constexpr std::int16_t kRegimeTva = 10;
constexpr std::int16_t kPrecompteNonApplicable = 11;
constexpr std::int16_t kPrecompteRetenue = 12;
constexpr std::int16_t kPrecompteTva = 13;

// A template kind, unrelated to the folder name that has the same number in list 602.
constexpr std::int16_t kFactureKind = 20;

// The slots of the cached document folders.
constexpr std::size_t kDevisSlot = 0;
// A slot is both an index into the folder cache and an offset into the names, so the order of
// these values must follow the string list.
constexpr std::size_t kBonsLivraisonSlot = 1;
constexpr std::size_t kFacturesSlot = 2;
constexpr std::size_t kRelancesSlot = 3;
constexpr std::size_t kANouveauxSlot = 4;

// The template kinds and the replace questions (string list 606) of quotes, delivery notes
// and invoices, by slot.
constexpr std::int16_t kModeleKinds[] = {18, 19, 20};
constexpr std::int16_t kQuestions = 606;
// This table and the kinds have three entries, and OpenNumberDocument indexes them by slot without
// a check: slots 3 and 4 must not reach it.
constexpr std::int16_t kReplaceQuestions[] = {31, 32, 33};

// String list 353: "Sélectionnez un modèle...".
constexpr std::int16_t kMessages = 353;
constexpr std::int16_t kChooseModele = 59;

constexpr std::uint16_t kOptionKey = 0x0800;
// ChooseModele leaves out files with this creator.
constexpr OSType kAppletCreator = FourCC("aplt");
constexpr OSType kDocumentTextType = FourCC("TEXT");

struct DocumentExtension {
    const char* extension;
    OSType type;
};
// The order is the order of search: when a number has both a .doc and a .pdf, the .doc is found.
constexpr DocumentExtension kDocumentExtensions[] = {
    {".doc", FourCC("W8BN")},
    {".xls", FourCC("XLS8")},
    {".pdf", FourCC("PDF ")},
};

CPPString Text(const char* text) {
    return CPPString::FromCString(text);
}

bool NameEndsWithPages(ConstStringPtr name) {
    return PStringEndsWith(name, Text(".pages"), false);
}

// This system marks no folder as a package: a word processor's document folder is told by its
// name.
bool IsDocumentPackage(const CPFileSpec& spec) {
    return IsPackageFolder(spec) ||
           (FolderSpecExists(spec) && NameEndsWithPages(GetFileSpecName(spec, true)));
}

// The extension is given with its point; one missing from the table has type 0.
OSType ExtensionType(ConstStringPtr extension) {
    for (const DocumentExtension& known : kDocumentExtensions)
        if (EqualPStrings(extension, Text(known.extension), false))
            return known.type;
    return 0;
}

// A document can be a folder, when it is a package, and folders need their own deletion call.
bool DeleteItem(const CPFileSpec& item) {
    return FolderSpecExists(item) ? DeleteFolderSpec(item) : DeleteFileSpec(item);
}

// Why a document could not be made or opened, ^1 and ^2 replaced by the texts given.
constexpr const char* kNoModele = "Aucun mod\x8Fle dans le dossier \xD2^1\xD3 : ajoutez-y celui du document.";
// The literal is split because the hex escape would otherwise take in the letter e that follows
// it.
constexpr const char* kNoDocumentsFolder = "Impossible de cr\x8E" "er le dossier des documents du groupe !";
constexpr const char* kNumberNamesNoFile = "Le num\x8E" "ro \xD2^1\xD3 ne peut pas nommer un fichier !";
constexpr const char* kModeleNoDocument = "Le mod\x8Fle \xD2^1\xD3 n'est pas un document !";
constexpr const char* kNotMade = "Le document ^1 n'a pu \x90tre fait \x88 partir du mod\x8Fle \xD2^2\xD3 !";
constexpr const char* kNotOpened = "Le document \xD2^1\xD3 n'a pu \x90tre ouvert !";

// A message holding ^2 needs the second text; without it the mark stays in what the person reads.
void Tell(const char* message, ConstStringPtr first, ConstStringPtr second = nullptr) {
    Str255 text;
    Text(message).CopyTo(text);
    ReplaceParam(text, 1, first);
    if (second != nullptr)
        ReplaceParam(text, 2, second);
    ShowWarningAlert(text);
}

// The document opened; false, said, when the desktop cannot.
bool OpenDocumentTelling(const CPFileSpec& document) {
    if (OpenFileSpec(document))
        return true;
    Tell(kNotOpened, CPPString::FromFileSpecPath(document));
    return false;
}

}  // namespace

// ---- Folders ----------------------------------------------------------------------------------

bool QLRUserPreferences::GetDocumentsFolder(CPFileSpec& folder) {
    // Everything here hangs from the folder that contains the group's file: the documents folder
    // lies beside that file, and the templates and document folders lie inside it.
    CPFileSpec groupFile;
    GetFileSpec(groupFile);
    CPFileSpec parent;
    if (!GetParentFolderSpec(groupFile, parent))
        return false;
    return CreateFolderInFolder(parent, CPPString::FromStringList(kFolderNames, kDocumentsName), folder);
}

bool QLRUserPreferences::GetModelesFolder(CPFileSpec& folder) {
    CPFileSpec documents;
    return GetDocumentsFolder(documents) &&
           CreateFolderInFolder(documents, CPPString::FromStringList(kFolderNames, kModelesName), folder);
}

// Most kinds have one folder under the templates folder. Invoices have one more level, a folder
// for the VAT regime in force, so changing the regime changes which templates are offered. The
// folder is made when missing and filled at that moment only.
bool QLRUserPreferences::GetModelesKindFolder(std::int16_t kind, CPFileSpec& folder) {
    Str255 kindName;
    CPFileSpec modeles;
    if (!GetModelesKindFolderName(kind, kindName) || !GetModelesFolder(modeles))
        return false;
    CPFileSpec parent = modeles;
    CPPString name = CPPString::FromPString(kindName);
    if (kind == kFactureKind) {
        // The kind's folder must exist first, since the regime's folder is made inside it.
        if (!CreateFolderInFolder(modeles, kindName, parent))
            return false;
        QLRUserAuteurActivitePrefs activite;
        GetAuteurActivitePrefs(activite);
        const bool exempt = !HasPrecompte();
        // Regime 2 selects name 8 or 11, regime 3 selects 9 or 12, and any other value falls back
        // to 10 or 13; the second of each pair applies when HasPrecompte is true.
        std::int16_t regime = exempt ? kRegimeTva : kPrecompteTva;
        if (activite.regimeTva == 2)
            regime = exempt ? kRegimeNonApplicable : kPrecompteNonApplicable;
        else if (activite.regimeTva == 3)
            regime = exempt ? kRegimeRetenue : kPrecompteRetenue;
        name = CPPString::FromStringList(kFolderNames, regime);
    }
    CPFileSpec found{};
    // A folder already there is returned as it stands, so templates a person has removed from it
    // do not come back.
    if (MakeFolderSpecInFolder(parent, name, found)) {
        folder = found;
        return true;
    }
    if (!CreateFolderInFolder(parent, name, found))
        return false;
    folder = found;

    // A new folder starts with the application's templates of the kind.
    CPFileSpec data;
    CPFileSpec source;
    QLRContainerServices* application = GetApplication();
    // Without application templates the new folder is still a success; it is merely empty, and
    // ChooseModele then says that a template must be added.
    if (application == nullptr || !application->GetDataFolder(kind, data))
        return true;
    // The application's invoice templates are sorted into folders named like the group's regime
    // folders; those of other kinds lie directly in the data folder.
    if (kind != kFactureKind)
        source = data;
    else if (!MakeFolderSpecInFolder(data, name, source))
        return true;
    CPArray_T<CPFileSpec> items;
    ListFolderItems(source, items, false, false);
    // These arrays count from 1, hence the start and the inclusive end.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        if (IsVisibleFileSpec(item))
            application->CopyFileToFolder(item, folder, GetFileSpecName(item, true));
    }
    return true;
}

// Lists what can serve as a template in the kind's folder, sorts it by name and lets the person
// pick. Returns false when the folder cannot be had, when it holds no template, which is said, or
// when the person cancels, which is not.
bool QLRUserPreferences::ChooseModele(std::int16_t kind, CPFileSpec& modele, bool, bool takeOnlyOne) {
    CPFileSpec folder;
    if (!GetModelesKindFolder(kind, folder))
        return false;
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, true, false);
    std::vector<CPFileSpec> modeles;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        const CPPString name = GetFileSpecName(item, true);
        // A folder qualifies only as a document package. A file must be visible, must not start
        // with a point or an underscore, and must not be an applet.
        const bool qualifies = FolderSpecExists(item)
                                   ? IsDocumentPackage(item)
                                   : IsVisibleFileSpec(item) && name.Length() > 0 && name.CharAt(1) != '.' &&
                                         name.CharAt(1) != '_' && GetFileSpecCreator(item) != kAppletCreator;
        if (qualifies)
            modeles.push_back(item);
    }
    // The sort has to come before the dialog is filled: the row chosen there is used as an index
    // into this same list.
    std::stable_sort(modeles.begin(), modeles.end(), [](const CPFileSpec& a, const CPFileSpec& b) {
        return ComparePStrings(GetFileSpecName(a, true), GetFileSpecName(b, true)) < 0;
    });
    if (modeles.empty()) {
        Tell(kNoModele, CPPString::FromFileSpecPath(folder));
        return false;
    }
    // A single template leaves nothing to choose, so a caller that allows it is spared the dialog.
    if (takeOnlyOne && modeles.size() == 1) {
        modele = modeles.front();
        return true;
    }
    CPChooseItemListDialog dialog(CPPString::FromStringList(kMessages, kChooseModele));
    for (const CPFileSpec& item : modeles)
        dialog.GetListItem()->AddRowText(GetFileSpecName(item, true), false);
    // The dialog's position is taken before it runs and kept after it, on a cancel too, since it
    // is stored before the answer is tested.
    std::uint32_t position = TakeEnumDialogPosition();
    std::int16_t row = -1;
    const bool chosen = dialog.RunDefault(row, &position);
    KeepEnumDialogPosition(position);
    // Rows count from 0, and -1 means that none was chosen.
    if (!chosen || row < 0 || static_cast<std::size_t>(row) >= modeles.size())
        return false;
    modele = modeles[static_cast<std::size_t>(row)];
    return true;
}

// The first success is remembered for the slot, and later calls answer from the cache without
// looking at the disk. A failure is not remembered, so the next call tries again.
bool QLRUserPreferences::GetDocumentFolder(std::size_t slot, CPFileSpec& folder) {
    DocumentFolderCache& cache = mDocumentFolderCache[slot];
    if (cache.cached != 0) {
        folder = cache.folder;
        return true;
    }
    CPFileSpec documents;
    CPFileSpec made;
    const auto index = static_cast<std::int16_t>(kFirstDocumentFolderName + static_cast<std::int16_t>(slot));
    if (!GetDocumentsFolder(documents) ||
        !CreateFolderInFolder(documents, CPPString::FromStringList(kFolderNames, index), made))
        return false;
    // The folder is stored before the flag that declares it valid.
    cache.folder = made;
    cache.cached = 1;
    folder = made;
    return true;
}

bool QLRUserPreferences::GetDevisFolder(CPFileSpec& folder) {
    return GetDocumentFolder(kDevisSlot, folder);
}

bool QLRUserPreferences::GetBonsLivraisonFolder(CPFileSpec& folder) {
    return GetDocumentFolder(kBonsLivraisonSlot, folder);
}

bool QLRUserPreferences::GetFacturesFolder(CPFileSpec& folder) {
    return GetDocumentFolder(kFacturesSlot, folder);
}

bool QLRUserPreferences::GetRelancesFolder(CPFileSpec& folder) {
    return GetDocumentFolder(kRelancesSlot, folder);
}

bool QLRUserPreferences::GetANouveauxFolder(CPFileSpec& folder) {
    return GetDocumentFolder(kANouveauxSlot, folder);
}

bool QLRUserPreferences::GetANouveauxFileSpec(CPDate date, CPFileSpec& file) {
    CPFileSpec folder;
    if (!GetANouveauxFolder(folder))
        return false;
    char name[32];
    // Year first, with padded months and days, makes the names sort in date order.
    std::snprintf(name, sizeof name, "AN %04u-%02u-%02u.txt", static_cast<unsigned>(GetCPDateYear(date)),
                  static_cast<unsigned>(GetCPDateMonth(date)), static_cast<unsigned>(GetCPDateDay(date)));
    MakeFileSpecInFolder(folder, Text(name), file);
    return true;
}

// ---- Documents by number ----------------------------------------------------------------------

bool QLRUserPreferences::FindDocumentFile(const CPFileSpec& folder, ConstStringPtr number, CPFileSpec& file,
                                          OSType* type) {
    // The number names a file of the folder, never one elsewhere: "F/2024/001" is "F-2024-001".
    Str255 base;
    // A number that cannot become a file name has no document.
    if (!FileNameFromOutsideName(number, base))
        return false;
    // Tries one name in the folder. The caller's file and type are written only on success, so a
    // failed search leaves them as they were.
    auto accept = [&](ConstStringPtr name, OSType nameType) {
        CPFileSpec spec;
        if (!MakeSpecFromOutsideName(folder, name, spec) || !FileSpecIsFile(spec) || !IsVisibleFileSpec(spec))
            return false;
        file = spec;
        if (type != nullptr)
            *type = nameType;
        return true;
    };
    // The bare name comes first, then the known extensions, and the folder is listed only when
    // these fail.
    if (accept(base, 0))
        return true;
    for (const DocumentExtension& known : kDocumentExtensions)
        if (accept(CPPString::Concat(base, Text(known.extension)), known.type))
            return true;

    // The listing serves two cases: extensions missing from the table, and packages, which are
    // folders and which accept refuses because it wants a file.
    const int baseLength = base[0];
    CPPString lastTried;
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, true, false);
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        const CPPString name = GetFileSpecName(item, true);
        // Names shorter than the number are passed over, so the length computed for the rest
        // cannot be negative.
        if (name.Length() == 0 || name.CharAt(1) == '.' || name.Length() < baseLength)
            continue;
        const CPPString rest = CPPString::FromSubstring(name, baseLength + 1, name.Length() - baseLength);
        // Extensions are borrowed from whatever the folder holds: with base "F12", an item
        // "F99.odt" yields ".odt", and "F12.odt" is then tried. Remembering the last one avoids
        // testing the same extension again for each neighbour in the list.
        if (rest.Length() > 0 && rest.CharAt(1) == '.' && !EqualPStrings(rest, lastTried, false)) {
            if (accept(CPPString::Concat(base, rest), ExtensionType(rest)))
                return true;
            lastTried = rest;
        }
        if (EqualPStrings(CPPString::FromPStringTruncated(name, baseLength), base, false) &&
            ((IsVisibleFileSpec(item) && !FolderSpecExists(item)) || IsDocumentPackage(item))) {
            file = item;
            if (type != nullptr)
                *type = 0;
            return true;
        }
    }
    return false;
}

// Moves a document to another number and keeps whatever follows the number in its name. It refuses
// when the new number already has a document, so nothing is overwritten, and that includes
// renaming to the same number.
bool QLRUserPreferences::RenameDocumentFile(const CPFileSpec& folder, ConstStringPtr oldBase, ConstStringPtr newBase,
                                            CPFileSpec& file) {
    CPFileSpec found;
    CPFileSpec taken;
    Str255 oldName;
    Str255 newName;
    if (!FileNameFromOutsideName(oldBase, oldName) || !FileNameFromOutsideName(newBase, newName) ||
        !FindDocumentFile(folder, oldBase, found) || FindDocumentFile(folder, newBase, taken))
        return false;
    const CPPString name = GetFileSpecName(found, true);
    // The length is that of the file name form, not of the number as typed, because that form is
    // what the disk holds. "F12.pdf" renamed from F12 to F13 has the tail ".pdf" and becomes
    // "F13.pdf".
    const CPPString tail = CPPString::FromSubstring(name, oldName[0] + 1, name.Length() - oldName[0]);
    CPFileSpec renamed;
    if (!MakeSpecFromOutsideName(folder, CPPString::Concat(newName, tail), renamed) ||
        !RenameFileSpec(found, GetFileSpecName(renamed, true)))
        return false;
    // Looking the document up again gives the caller the item as it now stands in the folder.
    return FindDocumentFile(folder, newBase, file);
}

// False means either that no document was found or that it could not be deleted.
bool QLRUserPreferences::DeleteDocumentFile(const CPFileSpec& folder, ConstStringPtr base) {
    CPFileSpec found;
    return FindDocumentFile(folder, base, found) && DeleteItem(found);
}

bool QLRUserPreferences::FindNumberDocument(std::size_t slot, ConstStringPtr number, CPFileSpec& file) {
    CPFileSpec folder;
    // An empty number is refused first, before the folder is looked for and possibly made.
    return number[0] != 0 && GetDocumentFolder(slot, folder) && FindDocumentFile(folder, number, file);
}

bool QLRUserPreferences::FindDevisDocument(ConstStringPtr number, CPFileSpec& file) {
    return FindNumberDocument(kDevisSlot, number, file);
}

bool QLRUserPreferences::FindBonLivraisonDocument(ConstStringPtr number, CPFileSpec& file) {
    return FindNumberDocument(kBonsLivraisonSlot, number, file);
}

bool QLRUserPreferences::FindFactureDocument(ConstStringPtr number, CPFileSpec& file) {
    return FindNumberDocument(kFacturesSlot, number, file);
}

// Opens the number's document, or makes it from a template and then opens it. A text template is
// run through the document maker and becomes a PDF; other templates are copied under the number's
// name. The slot selects the folder, the template kind and the replace question.
bool QLRUserPreferences::OpenNumberDocument(std::size_t slot, ConstStringPtr number, bool create,
                                            CPPrintFormat* pageSettings, QLRDocumentObject& document) {
    CPFileSpec folder;
    if (number[0] == 0)
        return false;
    if (!GetDocumentFolder(slot, folder)) {
        ShowWarningAlert(Text(kNoDocumentsFolder));
        return false;
    }
    CPFileSpec existing;
    bool found = FindDocumentFile(folder, number, existing);
    if (found && (GetCurrentKeyModifiers() & kOptionKey) != 0 && AskYesNoRes(kQuestions, kReplaceQuestions[slot])) {
        DeleteItem(existing);
        found = false;
    }
    if (!found) {
        // A caller that only wants to open gets false without a message when there is no document.
        if (!create)
            return false;
        CPFileSpec modele;
        // No message is needed here: ChooseModele has already said when there is no template, and
        // a cancel is the person's own decision.
        if (!ChooseModele(kModeleKinds[slot], modele, false, true))
            return false;
        const CPPString modeleName = GetFileSpecName(modele, true);
        CPFileSpec destination{};
        if (!MakeSpecFromOutsideName(folder, number, destination)) {
            Tell(kNumberNamesNoFile, number);
            return false;
        }
        if (!FolderSpecExists(modele)) {
            CPFileSpec includes;
            // Either sign is enough: the file's type or its .txt ending.
            const bool isText = GetFileSpecType(modele) == kDocumentTextType || PStringEndsWith(modeleName, Text(".txt"), false);
            // Without page settings, a text template is not run but copied like the others,
            // further down.
            if (isText && GetParentFolderSpec(modele, includes) && pageSettings != nullptr) {
                QLRDocumentMakerServices& maker = GetDocumentMakerServices();
                // A cancelled page layout is the person's own choice: nothing to tell.
                if (!maker.RunPageLayout(*pageSettings))
                    return false;
                // Files are told by their extension here: the PDF made carries its own.
                CPFileSpec pdf{};
                bool made = false;
                try {
                    // The extension is added to the number's file name, "F12" giving "F12.pdf",
                    // which FindDocumentFile will recognise by its table of extensions the next
                    // time.
                    made = MakeSpecFromOutsideName(folder, CPPString::Concat(GetFileSpecName(destination, true),
                                                                            Text(".pdf")), pdf) &&
                           maker.MakeTextDocument(modele, includes, this, pageSettings, document, pdf);
                } catch (...) {
                    // A template the maker cannot run: said below, as any other failure to make it.
                }
                if (!made) {
                    Tell(kNotMade, number, modeleName);
                    return false;
                }
                // The PDF's exact name is known, so it is opened directly without another search.
                return OpenDocumentTelling(pdf);
            }
        } else if (!IsPackageFolder(modele) && !(slot == kFacturesSlot && NameEndsWithPages(modeleName))) {
            Tell(kModeleNoDocument, modeleName);
            return false;
        }
        if (!document.CopyModele(modele, destination)) {
            Tell(kNotMade, number, modeleName);
            return false;
        }
        // The copy may have taken an extension: what is found is opened.
        existing = destination;
        // When the search finds nothing, the file keeps the value just assigned, the destination
        // itself.
        FindDocumentFile(folder, number, existing);
    }
    // Reached both by a document that already existed and by a fresh copy.
    return OpenDocumentTelling(existing);
}

bool QLRUserPreferences::OpenDevisDocument(ConstStringPtr number, std::int32_t, bool create,
                                           CPPrintFormat* pageSettings, QLRDocumentObject& document) {
    // The public methods for quotes, delivery notes and invoices differ in their slot alone.
    return OpenNumberDocument(kDevisSlot, number, create, pageSettings, document);
}

bool QLRUserPreferences::OpenBonLivraisonDocument(ConstStringPtr number, std::int32_t, bool create,
                                                  CPPrintFormat* pageSettings, QLRDocumentObject& document) {
    return OpenNumberDocument(kBonsLivraisonSlot, number, create, pageSettings, document);
}

bool QLRUserPreferences::OpenFactureDocument(ConstStringPtr number, std::int32_t, bool create,
                                             CPPrintFormat* pageSettings, QLRDocumentObject& document) {
    return OpenNumberDocument(kFacturesSlot, number, create, pageSettings, document);
}
