/*
 * Imports bank statements into an account's store file and the lines its module holds.
 * ImportBankFile saves the held lines to the store, finds the layout of the statement by asking
 * registered detectors in table order, and runs that layout's routine. QLRImportFrame appends each
 * accepted line to the store and inserts it in the module, and its destructor undoes the whole
 * import when an exception passes through it. Operations are filtered by the date of the last
 * import, card lines by comparison with the lines already held. Once the streams are closed, the
 * module is reloaded from the store, after a success or a failure alike.
 */
#include "app/exchange/bankimport/QLRBankImport.h"

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr OSType kStoreCreator = FourCC("ttxt");
constexpr OSType kStoreType = FourCC("TEXT");
// Amounts are doubles that may have been through text, so they are compared within this margin
// instead of with ==.
constexpr double kSameAmount = 0.0001;

using StatementIn = QLRStatementInput;

// A local static is built at its first use, so layouts can be registered during static
// initialisation whatever the order of the source files. Positions run from 1 to 37 and index the
// array directly, hence 38 entries with entry 0 unused here.
std::array<std::pair<QLRStatementDetector, QLRStatementRoutine>, 38>& StatementLayouts() {
    static std::array<std::pair<QLRStatementDetector, QLRStatementRoutine>, 38> layouts;
    return layouts;
}

// An existing store is left untouched; only a missing one is created, so that it can then be
// opened for reading and writing.
void CreateStoreWhenMissing(const CPFileSpec& store) {
    CPFileStream stream = CPFileStream::FromFileSpec(store);
    if (!stream.Exists())
        stream.Create(kStoreCreator, kStoreType, false, false);
}

CPPString CutText(ConstStringPtr text, int maximum) {
    return CPPString::FromPStringTruncated(text != nullptr ? text : reinterpret_cast<ConstStringPtr>(""), maximum);
}

// Cuts the source to `maximum` characters before copying, so a long bank label is shortened rather
// than overflowing. The destination needs `maximum` + 1 bytes, the first being the length.
void CopyImportField(StringPtr destination, ConstStringPtr source, int maximum) {
    CopyPString(destination, CutText(source, maximum), maximum);
}

// The import's own messages, in the words of the list of its failures.
constexpr char kUnrecognisedStatement[] =
    "Le format du fichier internet \xC7\xCA^1\xCA\xC8 n'est pas reconnu : aucune \x8E" "criture bancaire n'a "
    "\x8Et\x8E import\x8E" "e !";
constexpr char kSkippedLines[] =
    "^1 \x8E" "criture(s) bancaire(s) ignor\x8E" "e(s) lors de l'importation du fichier internet : date ou "
    "montant absent ou illisible !";
constexpr char kDamagedStatement[] =
    "Le fichier \xC7\xCA^1\xCA\xC8 est incomplet ou endommag\x8E : aucune \x8E" "criture n'a \x8Et\x8E "
    "import\x8E" "e !";

// After a failed import the held lines are those of the store, which the failure left as it was.
void ReloadHeldLines(QLRCompteTel& module, const CPFileSpec& store) {
    // Called once the failure is known, so an exception here must not escape and take the place of
    // the one being reported.
    try {
        module.LoadInternetFile(store);
        module.RebuildDisplayedLines();
    } catch (...) {
        // The failure itself is told; the lines are shown again at the next reading.
    }
}

// The downloaded statements imported in turn, without a question; a statement whose import failed
// stays in the download folder, so that its lines are not lost with it, and the others go.
void ImportDownloadedStatements(QLRCompteTel& module, QLRUserPreferences& group, const CPArray_T<CPFileSpec>& files) {
    QLRCompteInternetPrefs prefs;
    module.GetPrefs(prefs);
    CPFileSpec store;
    module.GetStoreFileSpec(store);
    CPArray_T<CPFileSpec> imported;
    // Items are numbered from 1. The files are deleted together after the loop, and only those
    // whose import reported no failure.
    for (std::uint32_t index = 1; index <= files.GetCount(); ++index) {
        CPFileSpec file;
        files.GetItem(index, file);
        bool failed = false;
        ImportBankFile(module, store, file, prefs.americanDates != 0, false, &failed);
        if (!failed)
            imported.AddItem(file);
    }
    group.DeleteStatementFiles(imported);
}

// The first line with a match, strict first, selected with its candidates.
void SelectFirstLineWithAnyMatch(QLRCompteTel& module) {
    // The whole list is tried with strict matching before any loose match is accepted, so a strict
    // match further down wins over a loose one on an earlier line.
    for (bool strict : {true, false}) {
        std::uint32_t line = 0;
        std::uint32_t row = 0;
        std::vector<std::uint32_t> selection;
        if (module.FindNextLineWithMatch(line, strict, row, selection)) {
            module.SelectLineAndRows(line, selection);
            return;
        }
    }
}

// One of the import's messages that name the statement, with its extension.
CPPString NamingStatement(const char* message, const CPFileSpec& statement) {
    CPPString text = CPPString::FromCString(message);
    ReplaceParam(text.GetPtr(), 1, GetFileSpecName(statement, true).GetPtr());
    return text;
}

}  // namespace

// The order of the rows is the order of detection, and the first detector to say yes takes the
// file. Moving a row can therefore change the layout chosen for a statement that two detectors
// accept. The first value of each row is the index in StatementLayouts.
const std::array<QLRStatementPosition, 37> kStatementPositions = {{
    {1, StatementIn::kSeparated, false},         {2, StatementIn::kFileAndSeparated, false}, {3, StatementIn::kTab, false},
    {4, StatementIn::kSeparated, false},         {5, StatementIn::kSeparated, false},        {6, StatementIn::kSeparated, true},
    {7, StatementIn::kSeparated, false},         {8, StatementIn::kFileAndSeparated, false}, {9, StatementIn::kFileAndSeparated, false},
    {10, StatementIn::kFileAndSeparated, false}, {11, StatementIn::kTab, true},              {12, StatementIn::kTab, true},
    {13, StatementIn::kTab, false},              {14, StatementIn::kSeparated, false},       {15, StatementIn::kTab, false},
    {16, StatementIn::kTab, false},              {17, StatementIn::kSeparated, false},       {18, StatementIn::kSeparated, true},
    {19, StatementIn::kSeparated, false},        {20, StatementIn::kSeparated, true},        {21, StatementIn::kSeparated, false},
    {22, StatementIn::kSeparated, false},        {23, StatementIn::kSeparated, false},       {24, StatementIn::kTab, false},
    {25, StatementIn::kTab, true},               {26, StatementIn::kTab, true},              {27, StatementIn::kTab, true},
    {28, StatementIn::kSeparated, false},        {29, StatementIn::kRaw, false},             {30, StatementIn::kSeparated, false},
    {31, StatementIn::kSeparated, false},        {32, StatementIn::kSeparated, false},       {33, StatementIn::kSeparated, false},
    {34, StatementIn::kSeparated, false},        {35, StatementIn::kSeparated, false},       {36, StatementIn::kSeparated, false},
    {37, StatementIn::kTab, false},
}};

void SetStatementLayout(std::uint8_t position, QLRStatementDetector detector, QLRStatementRoutine routine) {
    // A position outside 1 to 37 is ignored; registering a position again replaces its previous
    // pair.
    if (position >= 1 && position <= 37)
        StatementLayouts()[position] = {std::move(detector), std::move(routine)};
}

// Gives an empty function for a position out of range or not registered, so test the result before
// calling it.
QLRStatementRoutine GetStatementRoutine(std::uint8_t position) {
    if (position < 1 || position > 37)
        return {};
    return StatementLayouts()[position].second;
}

std::uint8_t DetectStatementLayout(QLRStatementSource& source) {
    for (const QLRStatementPosition& position : kStatementPositions) {
        const auto& [detector, routine] = StatementLayouts()[position.position];
        // A layout takes part only when both its detector and its routine are registered;
        // otherwise detection could choose a position that has nothing to run.
        if (!detector || !routine)
            continue;
        bool yes = false;
        try {
            yes = detector(source);
        } catch (...) {
            yes = false;
        }
        // Detectors consume the shared input, so it is rewound after each of them, even one that
        // threw. The next detector, or the chosen routine, thus starts at the beginning.
        source.file.SetPosition(0, CPStream::kFromStart);
        if (yes)
            return position.position;
    }
    return 0;
}

void RefuseDamagedStatement() {
    throw QLRDamagedStatement{};
}

CPPString DamagedStatementMessage(const CPFileSpec& statement) {
    return NamingStatement(kDamagedStatement, statement);
}

// The case of the extension does not matter, and `extension` is given without its dot. For
// "ab.zip" and "zip" the length is 6 and the tail 4: the dot is looked for at 6 - 4 + 1 = 3 and
// the extension starts at 6 - 3 + 1 = 4. A name too short to hold the dot as well, such as "zip",
// is refused.
bool HasFileExtension(const CPFileSpec& file, ConstStringPtr extension) {
    const CPPString name = GetFileSpecName(file, true);
    const int length = name.GetPtr()[0];
    const int tail = extension[0] + 1;
    if (length <= extension[0] || tail > length)
        return false;
    if (name.GetPtr()[length - tail + 1] != '.')
        return false;
    const CPPString end = CPPString::FromSubstring(name.GetPtr(), length - extension[0] + 1, extension[0]);
    return EqualPStrings(end.GetPtr(), extension, false);
}

// Returns whether a layout was detected, which is not the same as success: a statement read
// through the fallback returns false without being a failure. Callers that need to know about
// failures pass `failed`. Exceptions from the import are told to the user here and do not reach
// the caller.
bool ImportBankFile(QLRCompteTel& module, const CPFileSpec& store, const CPFileSpec& statement, bool americanDates,
                    bool interactive, bool* failed) {
    // `file` becomes the extracted file when a zip is unpacked, while `statement` keeps the file
    // the user knows, which is the one the messages name.
    CPFileSpec file = statement;
    bool unpacked = false;
    bool result = false;
    bool failure = false;
    try {
        QLRCompteInternetPrefs prefs;
        module.GetPrefs(prefs);
        static const unsigned char kZip[] = "\x03zip";
        if (HasFileExtension(file, kZip)) {
            CPFileSpec out;
            if (UnzipStatementFile(file, out)) {
                file = out;
                unpacked = true;
            }
        }
        CreateStoreWhenMissing(store);
        // The held lines are written to the store before it is opened for appending, so the reload
        // further down finds both the old lines and the new ones.
        module.SaveInternetFile(store);
        {
            CPFileStream storeStream = CPFileStream::FromFileSpec(store);
            storeStream.Open(CPFileStream::kReadWrite);
            // Read whole once: the detectors and the readers go through it field by field.
            CPFileReadStream input(file);
            input.Open(CPFileStream::kRead);
            CPTabCrStream tab(input, true);
            CPCSVStream separated(input, ';', true);
            QLRStatementSource source{input, tab, separated, file, interactive};
            const std::uint8_t position = DetectStatementLayout(source);
            const bool detected = position != 0;
            if (detected) {
                // Position 11 is also the fallback's routine. When it was detected, the preference
                // can switch American dates on, but the |= never clears a flag already set.
                if (position == 11)
                    source.qifFlags[3] |= prefs.americanDates;
                StatementLayouts()[position].second(module, storeStream, source);
            } else {
                // With no layout detected, the routine of position 11 is tried with its flags
                // imposed; the date order then comes from the caller's argument instead of the
                // preferences.
                source.qifFlags = {1, 1, 1, static_cast<std::uint8_t>(americanDates ? 1 : 0)};
                source.fallback = true;
                const QLRStatementRoutine& qif = StatementLayouts()[11].second;
                if (qif)
                    qif(module, storeStream, source);
                else
                    source.unrecognised = true;
                // The flag is set just above when there is no routine to try, and is read after
                // the call so that a routine given `source` can set it too.
                if (source.unrecognised)
                    ShowWarningAlert(NamingStatement(kUnrecognisedStatement, statement).GetPtr());
            }
            result = detected;
            storeStream.Close();
            if (prefs.deleteImportFile) {
                // The input is closed first, because its file is deleted next.
                input.Close();
                DeleteFileSpec(file);
            }
        }
        // Replaces the held lines by what the store now contains, so that the module and the file
        // agree.
        module.LoadInternetFile(store);
        module.RebuildDisplayedLines();
        if (unpacked)
            DeleteFileSpec(file);
    } catch (const QLRDamagedStatement&) {
        ShowWarningAlert(DamagedStatementMessage(statement).GetPtr());
        failure = true;
    } catch (const CPException& exception) {
        if (exception.GetCode() != 0)
            ShowErrorAlert(exception.GetCode(), exception.GetMessage());
        failure = true;
    } catch (std::int16_t code) {
        if (code != 0)
            ShowErrorAlertRes(code, 351, 13);
        failure = true;
    } catch (...) {
        ShowWarningAlertRes(351, 13);
        failure = true;
    }
    if (failure)
        ReloadHeldLines(module, store);
    if (failed != nullptr)
        *failed = failure;
    return result;
}

// ---- The frame ----

QLRImportFrame::QLRImportFrame(QLRCompteTel& module, CPStream& store)
    : mModule(module), mStore(store), mWriter(store, true), mUncaught(std::uncaught_exceptions()) {
    // Takes down what RollBack needs: the last import date, the size of the store and the number
    // of positions to settle. It must be built before the first line is written. The bank balance
    // is held from here until the destructor releases or drops it.
    QLRCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    mLastDate = prefs.importDate;
    mNewestDate = prefs.importDate;
    mStore.SetPosition(0, CPStream::kFromEnd);
    mStoreSize = mStore.GetSize();
    mSettleCount = mModule.GetPositionsToSettle().GetCount();
    mModule.HoldBankBalance();
}

QLRImportFrame::~QLRImportFrame() {
    // More exceptions in flight than at construction means that this import is being unwound.
    // Comparing counts, rather than testing for any exception, stays right when the frame itself
    // is built while another exception is being handled.
    if (std::uncaught_exceptions() > mUncaught) {
        RollBack();
        return;
    }
    // An exception must not leave a destructor, as it would end the program.
    try {
        mModule.ReleaseBankBalance();
    } catch (...) {
        // The balance could not be written; the import's own failure, if any, is reported.
    }
}

// Drops the held balance, removes the positions added since construction and cuts the store back
// to its former size. That is enough because the import only ever appends to both. The module's
// held lines are not restored here; the caller reloads them from the store.
void QLRImportFrame::RollBack() {
    mModule.DropBankBalance();
    CPArray_T<std::int32_t>& positions = mModule.GetPositionsToSettle();
    if (positions.GetCount() > mSettleCount)
        positions.SetCount(mSettleCount);
    try {
        mStore.SetSize(mStoreSize);
        QLRCompteInternetPrefs prefs;
        mModule.GetPrefs(prefs);
        // Finish may already have moved the import date forward. Left there, it would make the
        // next attempt refuse the very lines that have just been taken back.
        if (prefs.importDate != mLastDate) {
            prefs.importDate = mLastDate;
            mModule.SetPrefs(prefs);
        }
    } catch (...) {
        // The failure that ends the import is the one told.
    }
}

bool QLRImportFrame::InCardMode() {
    return mModule.IsCardConsultation() || mModule.IsCardPointing();
}

// Call this before adding the card lines of a statement: it marks the lines held from earlier
// imports, and the new ones must not be among them. Outside card mode it does nothing.
void QLRImportFrame::BeginCardLines(ConstStringPtr cardNumber) {
    if (InCardMode())
        MarkCardLinesToSettle(mModule, cardNumber);
}

void QLRImportFrame::WriteLine(const char (&tag)[5], QLRInternetDataItem& item) {
    mStore.SetPosition(0, CPStream::kFromEnd);
    // The size before writing is the offset at which this record will start. It identifies the
    // line in the store and is what MarkCardLinesToSettle later collects.
    item.filePosition = mStore.GetSize();
    Str255 date;
    DateToPString(item.date, date);
    Str255 amount;
    DoubleToPString(amount, InternetStoreDecimals(), false, item.amount);
    static const unsigned char kEmpty[] = "";
    // The fields are tag, date, label, amount, number and a last one that ends the record; only
    // that last call passes true.
    mWriter.WriteField(CPPString::FromCString(tag), false);
    mWriter.WriteField(date, false);
    mWriter.WriteField(item.libelle, false);
    mWriter.WriteField(amount, false);
    mWriter.WriteField(item.numero, false);
    mWriter.WriteField(kEmpty, true);
}

bool QLRImportFrame::AddOperationLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference,
                                      int referenceLength) {
    // Refuses operations dated on or before the last import. The limit is the date read at
    // construction, not the newest date seen: after an import up to 10 March, a line of the 10th
    // is refused, while two lines of the 11th are both accepted. A last date of 0 means no limit.
    if (mLastDate != 0 && CompareCPDates(date, mLastDate, false) <= 0)
        return false;
    QLRInternetDataItem item;
    item.SetKind(qlr_internet_tag::kOperation);
    item.date = date;
    item.amount = amount;
    CopyImportField(item.libelle, label, 128);
    // At most 20 characters are kept, whatever length the caller asks for.
    if (reference != nullptr)
        CopyImportField(item.numero, reference, std::min(referenceLength, 20));
    WriteLine(qlr_internet_tag::kOperation, item);
    // Done after the line is written, so the store keeps the reference as the bank gave it, here
    // none, and only the held line receives a cheque number drawn from the label.
    if (item.numero[0] == 0)
        mModule.ExtractChequeNumber(item.libelle, item.numero);
    mModule.InsertHeldLine(item);
    // The date never goes back, even if the lines come in descending order, and an undated line
    // does not count.
    if (date != 0 && (mNewestDate == 0 || date > mNewestDate))
        mNewestDate = date;
    return true;
}

// Card lines have no date limit and do not move the newest date. They are accepted or refused by
// comparison with the held lines, so importing the same card statement again adds nothing. Returns
// false for a duplicate.
bool QLRImportFrame::AddCardLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr cardNumber) {
    QLRInternetDataItem item;
    item.SetKind(qlr_internet_tag::kCard);
    item.date = date;
    item.amount = amount;
    CopyImportField(item.libelle, label, 128);
    // Starts as an empty string because GetCurrentCardNumber leaves it untouched when there is no
    // current card.
    Str255 number = {0};
    if (cardNumber != nullptr)
        CopyPString(number, cardNumber, 255);
    else
        GetCurrentCardNumber(mModule, number);
    CopyImportField(item.numero, number, 20);
    if (!IsNewCardLine(mModule, item))
        return false;
    WriteLine(qlr_internet_tag::kCard, item);
    mModule.InsertHeldLine(item);
    return true;
}

// Entry point for layouts that do not tell cards from accounts themselves: in card mode a
// `cardAware` line goes in as a card line, and its reference is then not used.
bool QLRImportFrame::AddLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference,
                             bool cardAware, int referenceLength) {
    if (cardAware && InCardMode())
        return AddCardLine(date, label, amount);
    return AddOperationLine(date, label, amount, reference, referenceLength);
}

// Writes a balance record to the store and passes the balance to the module. It too is undone by
// RollBack, which shortens the store and drops the held balance.
void QLRImportFrame::AddBalance(CPDate date, double amount) {
    mStore.SetPosition(0, CPStream::kFromEnd);
    Str255 dateText;
    DateToPString(date, dateText);
    Str255 amountText;
    DoubleToPString(amountText, InternetStoreDecimals(), false, amount);
    mWriter.WriteField(CPPString::FromCString(qlr_internet_tag::kBalance), false);
    mWriter.WriteField(dateText, false);
    mWriter.WriteField(amountText, true);
    mModule.SetBankBalance(date, amount);
}

// Must be called after the last line: it makes the newest date the limit for the next import. An
// import that added no operation stores the same date again.
void QLRImportFrame::Finish() {
    QLRCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    prefs.importDate = mNewestDate;
    mModule.SetPrefs(prefs);
    if (mSkipped == 0)
        return;
    CPPString text = CPPString::FromCString(kSkippedLines);
    Str255 count;
    NumToPString(static_cast<std::int32_t>(mSkipped), count);
    ReplaceParam(text.GetPtr(), 1, count);
    // Reset before the alert, so a second call would not report the same lines again.
    mSkipped = 0;
    ShowWarningAlert(text.GetPtr());
}

void QLRImportFrame::AskBalanceIfWanted(bool interactive) {
    QLRCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    // The question is asked only if the preference wants it, outside card mode, and when a user is
    // present; downloaded statements are imported with `interactive` false.
    if (prefs.askImportSolde && !InCardMode() && interactive)
        AskBankBalance(mModule);
}

// ---- Lists of lines ----

void ImportStatementItems(QLRCompteTel& module, CPStream& store, const CPArray_T<CPComptaReleveItem>& items) {
    // Built before the loop, so an exception on any item takes back all the items before it.
    QLRImportFrame frame(module, store);
    bool cardLinesBegun = false;
    for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
        CPComptaReleveItem element;
        items.GetItem(index, element);
        switch (element.type) {
            case CPComptaReleveItem::kBalance:
                frame.AddBalance(element.date, element.montant);
                break;
            case CPComptaReleveItem::kPendingCard:
                // Done once, just before the first pending card line. A list without such lines
                // leaves the held card lines alone, and the new lines are not marked along with
                // the old.
                if (!cardLinesBegun) {
                    MarkCardLinesToSettle(module, nullptr);
                    cardLinesBegun = true;
                }
                frame.AddCardLine(element.date, element.libelle, element.montant);
                break;
            case CPComptaReleveItem::kOperation:
                if (frame.InCardMode())
                    frame.AddCardLine(element.date, element.libelle, element.montant);
                else
                    frame.AddOperationLine(element.date, element.libelle, element.montant,
                                           CutText(element.numero, 7).GetPtr());
                break;
            // Items of any other type are skipped without being counted or reported.
            default:
                break;
        }
    }
    frame.Finish();
}

void ImportStatementItemsToFile(QLRCompteTel& module, const CPFileSpec& store,
                                const CPArray_T<CPComptaReleveItem>& items) {
    try {
        CreateStoreWhenMissing(store);
        module.SaveInternetFile(store);
        CPFileStream stream = CPFileStream::FromFileSpec(store);
        stream.Open(CPFileStream::kReadWrite);
        ImportStatementItems(module, stream, items);
        stream.Close();
    } catch (const CPException& failure) {
        if (failure.GetCode() != 0)
            ShowErrorAlert(failure.GetCode(), failure.GetMessage());
    } catch (std::int16_t code) {
        if (code != 0)
            ShowErrorAlertRes(code, 258, 1);
    } catch (...) {
        ShowWarningAlertRes(258, 1);
    }
    // Runs after a failure as well, so the held lines again match the store that the frame has cut
    // back. It is outside the try, so an error while reloading reaches the caller.
    module.LoadInternetFile(store);
    module.RebuildDisplayedLines();
}

// ---- Card lines ----

bool CardNumbersMatch(ConstStringPtr a, ConstStringPtr b) {
    // Drops spaces and turns every character that is not a digit into x, so the different masking
    // signs used by banks all become the same.
    const auto mask = [](ConstStringPtr number) {
        std::string text;
        for (int index = 1; index <= number[0]; ++index) {
            const unsigned char c = number[index];
            if (c == ' ')
                continue;
            text.push_back(c >= '0' && c <= '9' ? static_cast<char>(c) : 'x');
        }
        return text;
    };
    std::string left = mask(a);
    std::string right = mask(b);
    if (left.size() != right.size())
        return false;
    // A hidden digit on either side matches whatever faces it: "1234 **** 5678" and
    // "1234000000005678" differ in length and do not match, while "1234 ****" and "12345678" both
    // become "1234xxxx" and do.
    for (std::size_t index = 0; index < left.size(); ++index)
        if (left[index] == 'x' || right[index] == 'x')
            left[index] = right[index] = 'x';
    return left == right;
}

bool GetCurrentCardMode(QLRCompteTel& module, Mode& mode) {
    // Without a current card this returns false and leaves `mode` as it was.
    std::uint16_t id = 0;
    if (!module.GetCurrentCardId(id))
        return false;
    module.GetCardSet().Get(static_cast<std::int16_t>(id), mode);
    return true;
}

bool GetCurrentCardNumber(QLRCompteTel& module, StringPtr number) {
    Mode mode;
    if (!GetCurrentCardMode(module, mode))
        return false;
    // The caller's buffer must hold 21 bytes, the length and up to 20 characters.
    CopyPString(number, mode.noCarte, 20);
    return true;
}

bool FindCardModeByNumber(QLRCompteTel& module, ConstStringPtr number, Mode* mode, std::int16_t* id) {
    QLRCartesResourceSet& cards = module.GetCardSet();
    const std::int32_t count = cards.CountResources();
    for (std::int32_t index = 1; index <= count; ++index) {
        const std::int16_t cardID = cards.GetIDAt(index, true);
        Mode card;
        cards.Get(cardID, card);
        // The first matching card in the set wins; with masked numbers several could match. Either
        // output may be null when the caller does not need it.
        if (CardNumbersMatch(card.noCarte, number)) {
            if (mode != nullptr)
                *mode = card;
            if (id != nullptr)
                *id = cardID;
            return true;
        }
    }
    return false;
}

// A candidate is a duplicate when a held card line has the same card, date, label and amount.
// Lines still pending are left out of the comparison.
bool IsNewCardLine(QLRCompteTel& module, const QLRInternetDataItem& candidate) {
    // With a single card in the set, its lines are compared whatever number they carry, so a
    // missing or oddly written number does not let duplicates in.
    const bool oneCard = module.GetCardSet().CountResources() == 1;
    CPBroadcastArray_T<QLRInternetDataItem>& held = module.GetHeldLines();
    for (std::uint32_t index = 1; index <= held.GetCount(); ++index) {
        QLRInternetDataItem line;
        held.GetItem(index, line);
        if (!line.IsCardLine() || line.pending)
            continue;
        if (!oneCard && !CardNumbersMatch(line.numero, candidate.numero))
            continue;
        if (line.date != candidate.date)
            continue;
        // The sign is ignored, since the same purchase may be given as a debit or as a positive
        // amount: for -25.00 and 25.00 the difference is 50 but the sum is 0, so they count as
        // equal.
        const bool sameAmount = std::fabs(line.amount - candidate.amount) < kSameAmount ||
                                std::fabs(line.amount + candidate.amount) < kSameAmount;
        if (sameAmount && EqualPStrings(line.libelle, candidate.libelle, true) &&
            line.libelle[0] == candidate.libelle[0])
            return false;
    }
    return true;
}

// Prepares the held card lines for a new card statement. The card is the one with the given number
// or, failing that, the current one; without either, nothing is done. A given number also
// restricts the lines concerned, while null considers all the card lines.
void MarkCardLinesToSettle(QLRCompteTel& module, ConstStringPtr cardNumber) {
    Mode card;
    bool found = false;
    if (cardNumber != nullptr)
        found = FindCardModeByNumber(module, cardNumber, &card, nullptr);
    if (!found)
        found = GetCurrentCardMode(module, card);
    if (!found)
        return;
    const bool oneCard = module.GetCardSet().CountResources() == 1;
    CPBroadcastArray_T<QLRInternetDataItem>& held = module.GetHeldLines();
    for (std::uint32_t index = 1; index <= held.GetCount(); ++index) {
        QLRInternetDataItem line;
        held.GetItem(index, line);
        if (!line.IsCardLine() || (cardNumber != nullptr && !CardNumbersMatch(line.numero, cardNumber)))
            continue;
        // For a card with separate statements, `pending` is cleared, which makes these lines count
        // in IsNewCardLine. For other cards, the store offsets of this card's lines that are not
        // done yet are queued; a frame already open removes them again if the import fails.
        if (card.releveSepare) {
            line.pending = 0;
            // GetItem filled a copy, so the change has to be put back in the array.
            held.SetItem(index, line);
        } else if (!line.done && (oneCard || (card.noCarte[0] != 0 && CardNumbersMatch(card.noCarte, line.numero)))) {
            module.GetPositionsToSettle().AddItem(static_cast<std::int32_t>(line.filePosition));
        }
    }
}

// Asks again, with a beep, until the text reads as a number. Cancelling leaves the bank balance
// unchanged; an accepted amount is dated today.
void AskBankBalance(QLRCompteTel& module) {
    QLRCompteInternetPrefs prefs;
    module.GetPrefs(prefs);
    Str255 text;
    QLRUserPreferences* group = GetCurrentGroup();
    DoubleToPString(text, InternetStoreDecimals(), group != nullptr && group->GetMilliers(), prefs.solde);
    double amount = 0.0;
    for (;;) {
        if (!AskTextRes(353, 54, text))
            return;
        if (PStringToDouble(text, amount))
            break;
        Beep();
    }
    module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), amount);
}

// ---- Callers ----

void QLRCompteTel::ImportFiles() {
    QLRUserPreferences* group = GetCurrentGroup();
    if (group == nullptr)
        return;
    CPFileSpec compteFile;
    GetCompte().GetFileSpec(compteFile);
    CPArray_T<CPFileSpec> files;
    group->ListMainStatements(compteFile, files);
    // The statements come first, so that a downloaded balance, when there is one, is set after any
    // balance they contain and takes its place.
    ImportDownloadedStatements(*this, *group, files);
    CPDate date = 0;
    double amount = 0.0;
    if (group->ReadInternetBalance(compteFile, date, amount, true))
        SetBankBalance(date, amount);
}

void QLRCompteTel::ImportCardFiles() {
    QLRUserPreferences* group = GetCurrentGroup();
    std::uint16_t card = 0;
    // Card statements are listed by the current card's name, so without a current card there is
    // nothing to look for.
    if (group == nullptr || !GetCurrentCardId(card))
        return;
    Str255 name;
    GetCardSet().GetName(static_cast<std::int16_t>(card), name);
    CPFileSpec compteFile;
    GetCompte().GetFileSpec(compteFile);
    CPArray_T<CPFileSpec> files;
    group->ListCardStatements(compteFile, name, files);
    ImportDownloadedStatements(*this, *group, files);
}

void OpenStatementFile(QLRCompteTel& module) {
    CPFileSpec chosen;
    static const unsigned char kNoMessage[] = "";
    if (!ChooseFileToOpen(kNoMessage, nullptr, nullptr, 0, chosen))
        return;
    QLRCompteInternetPrefs prefs;
    module.GetPrefs(prefs);
    CPFileSpec store;
    module.GetStoreFileSpec(store);
    // The user chose this file, so questions are allowed; a failure has already been told, and the
    // selection that follows works on the lines as reloaded.
    ImportBankFile(module, store, chosen, prefs.americanDates != 0, true);
    SelectFirstLineWithAnyMatch(module);
}

void ImportAfterStatementAssistant(QLRCompteTel& module, const CPFileSpec& statement) {
    QLRComptePointagePrefs settings;
    module.GetCompte().GetInternetPrefs(settings);
    CPFileSpec store;
    module.GetStoreFileSpec(store);
    // Types 0 and 2 both import the file and differ only in the date order, American for 2. A type
    // not listed imports nothing, but a matching line is still selected.
    switch (settings.type) {
        case 0:
            ImportBankFile(module, store, statement, false, true);
            break;
        case 2:
            ImportBankFile(module, store, statement, true, true);
            break;
        case 1:
            // The list is empty, so no line is added: the store is created if missing, saved from
            // the held lines and loaded again.
            ImportStatementItemsToFile(module, store, CPArray_T<CPComptaReleveItem>());
            break;
        default:
            break;
    }
    SelectFirstLineWithAnyMatch(module);
}
