// The statement files of the group's accounts: their folders beside each account file, new
// statement names, the lists of statements, the balance file and the choice of the account (or
// card) a statement belongs to.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRStatementBalance.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/GroupListRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// String list 425: the statements' folder and file names.
constexpr std::int16_t kStatementNames = 425;
// Positions in string list 425, read through Text. kInternetFolder and kPdfFolder are also the
// values that GetStatementsSubFolder takes as its subFolder argument.
constexpr std::int16_t kStatementsSuffix = 86;
constexpr std::int16_t kInternetFolder = 87;
constexpr std::int16_t kPdfFolder = 88;
constexpr std::int16_t kMainPrefix = 89;
constexpr std::int16_t kCardPrefix = 90;
constexpr std::int16_t kBalanceName = 91;

// The lengths names are cut to before a fixed text is joined: an account file's name keeps up to
// 21 characters in front of the statements' suffix, a card's name up to 12 behind the card prefix.
// Folders and files already on disk are found again by these cut names, so another length would
// lose sight of those with longer names.
constexpr int kCompteNameLength = 21;
constexpr int kCardNameLength = 12;

const char kChooseCompte[] = "Indiquez le compte";
const char kChooseComptes[] = "Indiquez le(s) compte(s)";
const char kChoosePdfCompte[] = "Indiquez le compte pour ce relev\x8E PDF";

// In bytes. A longer balance file is cut at this length by ReadInternetBalance, not refused.
constexpr std::uint32_t kBalanceReadLimit = 65536;
constexpr OSType kTextType = FourCC("TEXT");
constexpr OSType kTextCreator = FourCC("ttxt");

CPPString Text(std::int16_t index) {
    return CPPString::FromStringList(kStatementNames, index);
}

// The extension of a downloaded name: from its last "." on, none when the only "." is first or
// when it holds a "/", which no extension of a file name does.
CPPString NameExtension(ConstStringPtr name) {
    // The scan runs backwards over a Pascal string, whose length is in name[0], and stops above
    // position 1 so that a leading "." starts no extension. For "releve.1.qif", 12 characters
    // long, it stops at i = 9 and takes 12 - 9 + 1 = 4 characters, ".qif".
    for (int i = name[0]; i > 1; --i) {
        if (name[i] != '.')
            continue;
        const CPPString extension = CPPString::FromSubstring(name, i, name[0] - i + 1);
        // The search starts past the length byte, which would itself read as "/" for a length of
        // 47. A "/" after the last "." ends the matter: no earlier "." is tried, so "a.b/c" has no
        // extension.
        return std::memchr(extension.GetPtr() + 1, '/', extension.Length()) == nullptr ? extension : CPPString();
    }
    return CPPString();
}

// Whether an item of the folder is statement `numbered` under any extension (or none), so
// that a number names one statement whatever was downloaded.
bool NumberTaken(const CPArray_T<CPFileSpec>& items, ConstStringPtr numbered) {
    // The character after the number decides. With `numbered` "X1", the items "X1" and "X1.qif"
    // take the number, while "X12.qif" begins the same way but goes on with "2" and leaves it
    // free.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        const CPPString name = GetFileSpecName(item, true);
        if (PStringBeginsWith(name, numbered, false) &&
            (name.Length() == numbered[0] || name.CharAt(numbered[0] + 1) == '.'))
            return true;
    }
    return false;
}

// "<prefix><N><extension>" with the first N from 1 on that no item of the folder bears; false
// when the name can no longer be placed in the folder.
bool NumberedFileSpec(const CPFileSpec& folder, ConstStringPtr prefix, ConstStringPtr extension, StringPtr name,
                      CPFileSpec& file) {
    // One listing, made before the search, serves for each number tried.
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, true, false);
    // Numbers are tried upwards without a limit, and a gap is filled again. With "X1.qif" and
    // "X2.csv" in the folder, a new ".qif" becomes "X3.qif", since 2 is taken under another
    // extension; with "X1.qif" and "X3.qif" it becomes "X2.qif".
    for (std::int32_t n = 1;; ++n) {
        Str255 number;
        NumToPString(n, number);
        const CPPString numbered = CPPString::Concat(prefix, number);
        CPPString candidate = numbered;
        candidate.Append(extension);
        CPFileSpec spec{};
        if (!MakeSpecFromOutsideName(folder, candidate, spec))
            return false;
        // The first two tests ask the disk about this exact name, as a file and as a folder;
        // NumberTaken then looks for the same number under other extensions.
        if (!FileSpecIsFile(spec) && !FolderSpecExists(spec) && !NumberTaken(items, numbered)) {
            // The caller's name and file are written here only, so a failure leaves both as they
            // were.
            candidate.CopyTo(name);
            file = spec;
            return true;
        }
    }
}

// The folder's items whose name begins with the prefix, capitals and accents aside, by
// creation day (by name within a day).
void ListStatementsIn(const CPFileSpec& folder, ConstStringPtr prefix, CPArray_T<CPFileSpec>& files) {
    CPArray_T<CPFileSpec> items;
    ListFolderItems(folder, items, true, true);
    std::vector<CPFileSpec> found;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec item;
        items.GetItem(i, item);
        if (PStringBeginsWith(GetFileSpecName(item, true), prefix, false))
            found.push_back(item);
    }
    // The sort has to be stable: files that compare as equal keep the order in which the folder
    // was listed, and that order is what places the names within a day.
    std::stable_sort(found.begin(), found.end(), [](const CPFileSpec& a, const CPFileSpec& b) {
        return QLRUserPreferences::CompareStatementDates(a, b) < 0;
    });
    // Files are added behind what the caller's array already holds, so ListMainStatements and
    // ListCardStatements empty it first.
    for (const CPFileSpec& item : found)
        files.AddItem(item);
}

// The card's name is the payment mode's, typed by the user: a "/" in it names no folder.
CPPString CardPrefix(ConstStringPtr carteName) {
    // The name is cut first and then turned into a valid file name. Creating and listing card
    // statements both take their prefix from here; if they built it separately, a card's files
    // could be written under one prefix and looked for under another.
    CPPString prefix = Text(kCardPrefix);
    prefix.Append(CPPString::FromPStringTruncated(carteName, kCardNameLength));
    Str255 fileName;
    FileNameFromOutsideName(prefix, fileName);
    return CPPString::FromPString(fileName);
}

}  // namespace

// ---- Choosing the account ---------------------------------------------------------------------

void QLRUserPreferences::CollectStatementTargets(const CPFileSpec& current, bool withCards,
                                                 CPArray_T<QLRReleveInternetCompte>& targets,
                                                 CPArray_T<std::int16_t>& preselected) {
    // The rows follow the group's order: an account comes first, then at once its cards that have
    // a statement of their own. Both output arrays start empty, whatever the caller left in them.
    targets.RemoveAll();
    preselected.RemoveAll();
    auto add = [&](const QLRReleveInternetCompte& target, bool isCurrent) {
        // The count before the target is added is its row counted from 0, as the dialog wants it.
        // The third target gets row 2, which the choosers later turn back into item 3 of the
        // array.
        if (isCurrent)
            preselected.AddItem(static_cast<std::int16_t>(targets.GetCount()));
        targets.AddItem(target);
    };
    const std::int32_t count = CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRReleveInternetCompte target;
        // An account without a file spec gets no row, so a row number is not a position in the
        // group. A chosen row must be looked up in targets.
        if (!GetCompteFileSpec(position, target.compteFile, 0))
            continue;
        const bool isCurrent = EqualFileSpecs(target.compteFile, current);
        add(target, isCurrent);
        QLRCompte* compte = nullptr;
        // The cards are read from the account's document. When FindOpenCompte gives none, the
        // account keeps its main row alone.
        if (!withCards || !FindOpenCompte(position, compte, false) || compte == nullptr)
            continue;
        CPResourceSet* modes = compte->GetModesSet();
        if (modes == nullptr)
            continue;
        const std::int32_t modeCount = modes->CountResources();
        for (std::int32_t n = 1; n <= modeCount; ++n) {
            const std::int16_t id = modes->GetIDAt(n, true);
            Mode mode;
            // A payment mode that cannot be read, or has no separate statement, is passed over:
            // its operations have no statement file of their own to choose.
            if (!modes->SafeGet(id, &mode, sizeof mode) || mode.releveSepare == 0)
                continue;
            // The card starts as a copy of its account's target, so both carry the same file and
            // only carte and carteName tell them apart.
            QLRReleveInternetCompte card = target;
            card.carte = 1;
            modes->GetName(id, card.carteName);
            // Cards of the current account are preselected along with it. The multiple choice
            // opens with all of these rows selected.
            add(card, isCurrent);
        }
    }
}

namespace {

// "file" or "file (mode)".
CPPString TargetRow(const QLRReleveInternetCompte& target) {
    // For example "Livret" for the account's main statements and "Livret (Carte)" for a payment
    // mode named "Carte".
    CPPString row = GetFileSpecName(target.compteFile, true);
    if (target.carte != 0) {
        row.Append(CPPString::FromCString(" ("));
        row.Append(target.carteName);
        row.Append(CPPString::FromCString(")"));
    }
    return row;
}

// Rows must be added in the order of targets, with none left out: the choosers take row r of the
// dialog for item r + 1 of the array.
void FillRows(CPChooseItemListDialog& dialog, const CPArray_T<QLRReleveInternetCompte>& targets) {
    for (std::uint32_t i = 1; i <= targets.GetCount(); ++i) {
        QLRReleveInternetCompte target;
        targets.GetItem(i, target);
        dialog.GetListItem()->AddRowText(TargetRow(target), false);
    }
}

}  // namespace

// Packs the kept point into one number, h in the upper 16 bits and v in the lower: h = 100 and v =
// 50 give 100 * 65536 + 50 = 6553650. Going through an unsigned 16-bit value keeps a negative v
// from filling the upper half with ones and spoiling h.
std::uint32_t QLRUserPreferences::TakeEnumDialogPosition() {
    const Point* kept = GetEnumDialogPosition();
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(kept->h)) << 16) |
           static_cast<std::uint16_t>(kept->v);
}

// Undoes TakeEnumDialogPosition. The casts to a signed 16-bit value bring negative coordinates
// back, 0xFFFF becoming -1.
void QLRUserPreferences::KeepEnumDialogPosition(std::uint32_t position) {
    Point* kept = GetEnumDialogPosition();
    kept->h = static_cast<std::int16_t>(position >> 16);
    kept->v = static_cast<std::int16_t>(position & 0xFFFF);
}

// Shared by the choice of an account or card and the choice for a PDF; they differ in the title
// and in whether cards are offered.
bool QLRUserPreferences::ChooseOneStatementTarget(ConstStringPtr title, const CPFileSpec& current, bool withCards,
                                                  QLRReleveInternetCompte& target) {
    CPArray_T<QLRReleveInternetCompte> targets;
    CPArray_T<std::int16_t> preselected;
    CollectStatementTargets(current, withCards, targets, preselected);
    CPChooseItemListDialog dialog(title);
    FillRows(dialog, targets);
    // -1 stands for no row. It stays when the current account is not among the targets, and the
    // range check below refuses it if the dialog leaves it so.
    std::int16_t row = -1;
    // The first preselected row is the current account itself, since its cards come after it.
    if (preselected.GetCount() > 0)
        preselected.GetItem(1, row);
    std::uint32_t position = TakeEnumDialogPosition();
    const bool chosen = dialog.RunDefault(row, &position);
    // The position is stored before the answer is looked at, so a window moved and then cancelled
    // reopens where it was left.
    KeepEnumDialogPosition(position);
    if (!chosen || row < 0 || static_cast<std::uint32_t>(row) >= targets.GetCount())
        return false;
    // Rows count from 0 and array items from 1. The caller's target is written only for a valid
    // choice.
    targets.GetItem(static_cast<std::uint32_t>(row) + 1, target);
    return true;
}

bool QLRUserPreferences::ChooseStatementTarget(const CPFileSpec& current, bool withCards,
                                               QLRReleveInternetCompte& target) {
    return ChooseOneStatementTarget(CPPString::FromCString(kChooseCompte), current, withCards, target);
}

bool QLRUserPreferences::ChooseStatementTargets(const CPFileSpec& current, bool withCards,
                                                CPArray_T<QLRReleveInternetCompte>& chosenTargets) {
    CPArray_T<QLRReleveInternetCompte> targets;
    CPArray_T<std::int16_t> rows;
    CollectStatementTargets(current, withCards, targets, rows);
    CPChooseItemListDialog dialog(CPPString::FromCString(kChooseComptes));
    FillRows(dialog, targets);
    std::uint32_t position = TakeEnumDialogPosition();
    // The same array carries the preselected rows in and the chosen rows out.
    const bool chosen = dialog.RunMultipleDefault(rows, false, false, &position);
    KeepEnumDialogPosition(position);
    if (!chosen)
        return false;
    // The caller's array is emptied only once the dialog is accepted; after a cancel it still
    // holds what it held before.
    chosenTargets.RemoveAll();
    for (std::uint32_t i = 1; i <= rows.GetCount(); ++i) {
        std::int16_t row = 0;
        rows.GetItem(i, row);
        QLRReleveInternetCompte target;
        // A row outside the targets is dropped without failing the whole choice.
        if (row >= 0 && static_cast<std::uint32_t>(row) < targets.GetCount()) {
            targets.GetItem(static_cast<std::uint32_t>(row) + 1, target);
            chosenTargets.AddItem(target);
        }
    }
    // True means that the dialog was accepted, not that something was chosen: with no valid row
    // the array is empty.
    return true;
}

// Cards are not offered, so the target is an account and its file is all the caller needs.
bool QLRUserPreferences::ChoosePdfStatementCompte(const CPFileSpec& current, CPFileSpec& compteFile) {
    QLRReleveInternetCompte target;
    if (!ChooseOneStatementTarget(CPPString::FromCString(kChoosePdfCompte), current, false, target))
        return false;
    compteFile = target.compteFile;
    return true;
}

// ---- Folders and files ------------------------------------------------------------------------

bool QLRUserPreferences::GetStatementsSubFolder(const CPFileSpec& compteFile, std::int16_t subFolder,
                                                CPFileSpec& folder, bool create) {
    // The folders lie beside the account file: first one named after the account with the
    // statements' suffix, then the wanted subfolder inside it. An account file name of 25
    // characters gives its first 21 to the outer folder.
    CPFileSpec parent;
    if (!GetParentFolderSpec(compteFile, parent))
        return false;
    CPPString name = CPPString::FromPStringTruncated(GetFileSpecName(compteFile, true), kCompteNameLength);
    name.Append(Text(kStatementsSuffix));
    CPFileSpec statements{};
    // An existing folder is used as it is, and one is created only if it cannot be found and
    // create is set. Without create, a missing folder simply gives false and the disk is left
    // unchanged.
    if (!MakeFolderSpecInFolder(parent, name, statements) &&
        (!create || !CreateFolderInFolder(parent, name, statements)))
        return false;
    CPFileSpec sub{};
    if (!MakeFolderSpecInFolder(statements, Text(subFolder), sub) &&
        (!create || !CreateFolderInFolder(statements, Text(subFolder), sub)))
        return false;
    // Set last, so the caller's folder is untouched if either level fails.
    folder = sub;
    return true;
}

bool QLRUserPreferences::GetInternetStatementsFolder(const CPFileSpec& compteFile, CPFileSpec& folder, bool create) {
    return GetStatementsSubFolder(compteFile, kInternetFolder, folder, create);
}

bool QLRUserPreferences::GetPdfStatementsFolder(const CPFileSpec& compteFile, CPFileSpec& folder, bool create) {
    return GetStatementsSubFolder(compteFile, kPdfFolder, folder, create);
}

// fileName works both ways: it brings the downloaded name, of which only the extension is kept,
// and takes back the numbered name. The folders are created if needed, but the file itself is not.
bool QLRUserPreferences::NewMainStatementFileSpec(const CPFileSpec& compteFile, StringPtr fileName,
                                                  CPFileSpec& file) {
    CPFileSpec folder;
    if (!GetInternetStatementsFolder(compteFile, folder, true))
        return false;
    // NameExtension returns its own string, so the extension survives when fileName is
    // overwritten.
    return NumberedFileSpec(folder, Text(kMainPrefix), NameExtension(fileName), fileName, file);
}

bool QLRUserPreferences::NewCardStatementFileSpec(const CPFileSpec& compteFile, ConstStringPtr carteName,
                                                  StringPtr fileName, CPFileSpec& file) {
    CPFileSpec folder;
    // Unlike a main statement, a card's creates no folder: it gets a name only if the folder is
    // already there. An empty card name is refused, as its prefix would single out no card.
    if (carteName[0] == 0 || !GetInternetStatementsFolder(compteFile, folder, false))
        return false;
    return NumberedFileSpec(folder, CardPrefix(carteName), NameExtension(fileName), fileName, file);
}

// False means there is no folder, while true with an empty array means a folder without main
// statements.
bool QLRUserPreferences::ListMainStatements(const CPFileSpec& compteFile, CPArray_T<CPFileSpec>& files) {
    files.RemoveAll();
    CPFileSpec folder;
    if (!GetInternetStatementsFolder(compteFile, folder, false))
        return false;
    ListStatementsIn(folder, Text(kMainPrefix), files);
    return true;
}

// An empty card name and a missing folder both end in an empty array, with no way to tell them
// apart.
void QLRUserPreferences::ListCardStatements(const CPFileSpec& compteFile, ConstStringPtr carteName,
                                            CPArray_T<CPFileSpec>& files) {
    files.RemoveAll();
    CPFileSpec folder;
    if (carteName[0] == 0 || !GetInternetStatementsFolder(compteFile, folder, false))
        return;
    ListStatementsIn(folder, CardPrefix(carteName), files);
}

void QLRUserPreferences::DeleteStatementFiles(const CPArray_T<CPFileSpec>& files) {
    for (std::uint32_t i = 1; i <= files.GetCount(); ++i) {
        CPFileSpec file;
        files.GetItem(i, file);
        DeleteFileSpec(file);
    }
}

namespace {

// Writing and reading both take the name from here, so that they meet at the same file.
CPPString BalanceFileName() {
    CPPString name = Text(kBalanceName);
    name.Append(CPPString::FromCString(".txt"));
    return name;
}

}  // namespace

bool QLRUserPreferences::WriteInternetBalance(const CPFileSpec& compteFile, CPDate date, double amount) {
    CPFileSpec folder;
    if (!GetInternetStatementsFolder(compteFile, folder, true))
        return false;
    // The amount is written with the group's own decimal and thousands settings.
    const std::string text = MakeInternetBalanceText(date, amount, GetDecimales(), GetMilliers());
    CPFileStream stream = CPFileStream::FromFolderAndName(folder, BalanceFileName());
    stream.Create(kTextCreator, kTextType, true, false);
    stream.Open(CPFileStream::kWrite);
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    stream.Write(text.data(), length);
    stream.Close();
    return true;
}

bool QLRUserPreferences::ReadInternetBalance(const CPFileSpec& compteFile, CPDate& date, double& amount,
                                             bool deleteAfter) {
    CPFileSpec folder;
    if (!GetInternetStatementsFolder(compteFile, folder, false))
        return false;
    CPFileSpec file;
    if (!MakeFileSpecInFolder(folder, BalanceFileName(), file))
        return false;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    // Two short lines: whatever lies far beyond them is never read.
    std::uint32_t length = std::min<std::uint32_t>(stream.GetSize(), kBalanceReadLimit);
    // The buffer has the size of the file or the limit, whichever is smaller. An empty file skips
    // the read and hands the parser no bytes.
    std::vector<std::uint8_t> bytes(length);
    if (length > 0)
        stream.Read(bytes.data(), length);
    // Cut to the length as Read leaves it, so that the parser does not take the buffer's initial
    // zeros for text.
    bytes.resize(length);
    // Closed before the parsing and the possible deletion, so the stream no longer holds the file
    // then.
    stream.Close();
    // A text that cannot be parsed leaves the file in place even when deleteAfter is set.
    if (!ReadInternetBalanceText(bytes.data(), bytes.size(), date, amount))
        return false;
    if (deleteAfter)
        DeleteFileSpec(file);
    return true;
}

// Gives the place of the PDF without asking whether it exists, and creates the folders on the way.
// The number "12/03" leads to "12:03.pdf".
bool QLRUserPreferences::GetPdfStatementFileSpec(const CPFileSpec& compteFile, ConstStringPtr name,
                                                 CPFileSpec& file) {
    // A statement without a number has no file.
    if (name[0] == 0)
        return false;
    CPFileSpec folder;
    if (!GetPdfStatementsFolder(compteFile, folder, true))
        return false;
    // A number such as "12/03" keeps its characters: ":" stands for "/" in the file's name.
    CPPString number = CPPString::FromPString(name);
    StringPtr bytes = number.GetPtr();
    for (int i = 1; i <= bytes[0]; ++i) {
        if (bytes[i] == '/')
            bytes[i] = ':';
    }
    // A name that would lead out of the folder is made a name of the folder.
    const CPPString pdfName = CPPString::ConcatTruncated(number.GetPtr(), CPPString::FromCString(".pdf"), 255);
    return MakeSpecFromOutsideName(folder, pdfName, file);
}

// Brings the comparison down to -1, 0 or 1. ListStatementsIn sorts by it, so it must stay a
// consistent order.
std::int32_t QLRUserPreferences::CompareStatementDates(const CPFileSpec& a, const CPFileSpec& b) {
    const std::int32_t order = CompareFileCreationDates(a, b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// ---- The account's PDF statements -------------------------------------------------------------

bool QLRCompte::GetPdfStatementsFolder(CPFileSpec& folder, bool create) {
    // The folder rules belong to the group, so an account outside a group has no PDF folder.
    if (GetGroupe() == nullptr)
        return false;
    CPFileSpec file;
    GetFileSpec(file);
    return GetGroupe()->GetPdfStatementsFolder(file, folder, create);
}

bool QLRCompte::GetPdfStatementFileSpec(ConstStringPtr name, CPFileSpec& file) {
    // As for the folder, no group means no file, and the caller's spec is left alone.
    if (GetGroupe() == nullptr)
        return false;
    CPFileSpec compteFile;
    GetFileSpec(compteFile);
    return GetGroupe()->GetPdfStatementFileSpec(compteFile, name, file);
}
