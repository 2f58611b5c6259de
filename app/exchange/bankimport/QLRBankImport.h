#pragma once
// Statement files into an account's downloaded lines: the dispatcher that unpacks a zip, asks the
// layouts' detectors in their fixed order and runs the first one's import routine; the frame every
// routine follows; the importer of ready-made line lists; the card-line rules; the bank balance
// question; and the callers that feed the dispatcher.

#include "app/exchange/bankimport/DamagedStatement.h"
#include "app/exchange/bankimport/QLRInternetData.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/GroupListRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <array>
#include <cstdint>
#include <functional>

class CPFileStream;
class QLRCompteTel;

// ---- The dispatcher ----

// The words that tell a refused statement (QLRDamagedStatement), naming the file with its
// extension.
CPPString DamagedStatementMessage(const CPFileSpec& statement);

// The name, extension included, is longer than the extension and ends with "." and it, case and
// accents aside.
bool HasFileExtension(const CPFileSpec& file, ConstStringPtr extension);

// True when a detected layout's routine ran to its end; false after the QIF fallback or when a
// failure (shown) ended the import before. `failed`, when given, tells the latter: the store is
// then as it was.
bool ImportBankFile(QLRCompteTel& module, const CPFileSpec& store, const CPFileSpec& statement, bool americanDates,
                    bool interactive, bool* failed = nullptr);

// What a detector reads: S the semicolon reader, T the tab reader, F also the file's location, R the
// location and the raw file stream.
enum class QLRStatementInput : std::uint8_t { kSeparated, kTab, kFileAndSeparated, kRaw };

// The readers of one statement, over one file stream.
struct QLRStatementSource {
    CPFileStream& file;
    CPTabCrStream& tab;
    CPCSVStream& separated;
    const CPFileSpec& spec;
    bool interactive;
    // The QIF detector's four flags, the fourth or-ed with the account's month-first dates.
    std::array<std::uint8_t, 4> qifFlags{0, 1, 1, 0};
    // No detector took the statement: the QIF routine reads it as the last resort, and sets
    // `unrecognised` when it is no QIF either (nothing read, nothing asked; the dispatcher tells).
    bool fallback = false;
    bool unrecognised = false;
};

// A layout: its detector (never throws, leaves the stream at its start) and its import routine,
// which appends to the store through QLRImportFrame.
using QLRStatementDetector = std::function<bool(QLRStatementSource& source)>;
using QLRStatementRoutine = std::function<void(QLRCompteTel& module, CPStream& store, QLRStatementSource& source)>;

struct QLRStatementPosition {
    std::uint8_t position;
    QLRStatementInput input;
    // The routine is handed the interactive flag.
    bool interactive;
};
// The 37 positions in the order they are asked.
extern const std::array<QLRStatementPosition, 37> kStatementPositions;
// The reader of a position (1 to 37); a position without one is passed over. Null functions
// take it away again. The QIF fallback is position 11's routine.
void SetStatementLayout(std::uint8_t position, QLRStatementDetector detector, QLRStatementRoutine routine);
// The import routine set at a position (1 to 37); an empty function when there is none.
QLRStatementRoutine GetStatementRoutine(std::uint8_t position);
// The first position, in the table's order, whose detector takes the statement; 0 when none does.
// The file is back at its start.
std::uint8_t DetectStatementLayout(QLRStatementSource& source);

// The frame of an import routine over the store. It reads the preferences, sets the store to its
// end, takes the lines the routine reads (operation lines under the date filter, card lines with
// the duplicate test), holds the bank balance to write and broadcast it once, and at the end
// moves `importDate` forward and tells the lines left out. A routine that ends normally has its
// held balance written; one left by an exception changes nothing: the store is cut back to its
// length before the import, the balance and the lines to settle are dropped and `importDate`
// keeps its value, so that the corrected statement imports its lines once.
class QLRImportFrame {
public:
    QLRImportFrame(QLRCompteTel& module, CPStream& store);
    ~QLRImportFrame();
    QLRImportFrame(const QLRImportFrame&) = delete;
    QLRImportFrame& operator=(const QLRImportFrame&) = delete;

    // Card-outstanding consultation or pointing is on.
    bool InCardMode();
    // Card-aware routines in a card mode call it once before their first line: the card lines
    // of that card (none: the current card) that are to be settled.
    void BeginCardLines(ConstStringPtr cardNumber);
    // An operation line: skipped when not after the last import's date; otherwise written and held.
    // The reference is cut to `referenceLength` characters. True when it was taken.
    bool AddOperationLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference,
                          int referenceLength = 7);
    // A card line of that card (null: the current card), unless the module already holds it. True
    // when it was taken.
    bool AddCardLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr cardNumber = nullptr);
    // The line as a card-aware routine takes it: a card line in a card mode, else an operation line.
    bool AddLine(CPDate date, ConstStringPtr label, double amount, ConstStringPtr reference, bool cardAware,
                 int referenceLength = 7);
    // A "SOLD" record and the balance (list imports only).
    void AddBalance(CPDate date, double amount);
    // A line of the statement without a readable date or amount: left out and counted.
    void SkipUnreadableLine() { ++mSkipped; }
    // `importDate` becomes the newest date taken; the lines left out are told.
    void Finish();
    // The bank balance question, when the preferences ask for it, no card mode is on and the
    // caller may ask.
    void AskBalanceIfWanted(bool interactive);

    CPDate GetNewestDate() const { return mNewestDate; }

private:
    void WriteLine(const char (&tag)[5], QLRInternetDataItem& item);
    void RollBack();

    QLRCompteTel& mModule;
    CPStream& mStore;
    CPTabCrStream mWriter;
    CPDate mLastDate = 0;
    CPDate mNewestDate = 0;
    std::uint32_t mStoreSize = 0;
    std::uint32_t mSettleCount = 0;
    std::uint32_t mSkipped = 0;
    int mUncaught = 0;
};

// ---- Lists of lines ----

void ImportStatementItemsToFile(QLRCompteTel& module, const CPFileSpec& store,
                                const CPArray_T<CPComptaReleveItem>& items);
void ImportStatementItems(QLRCompteTel& module, CPStream& store, const CPArray_T<CPComptaReleveItem>& items);

// ---- Card lines ----

bool IsNewCardLine(QLRCompteTel& module, const QLRInternetDataItem& candidate);
// `cardNumber` null: no number.
void MarkCardLinesToSettle(QLRCompteTel& module, ConstStringPtr cardNumber);
// Blanks aside, every non-digit a wildcard on either side; two empty numbers match.
bool CardNumbersMatch(ConstStringPtr a, ConstStringPtr b);
bool GetCurrentCardNumber(QLRCompteTel& module, StringPtr number);
bool FindCardModeByNumber(QLRCompteTel& module, ConstStringPtr number, Mode* mode, std::int16_t* id);
bool GetCurrentCardMode(QLRCompteTel& module, Mode& mode);

// Asks for the balance read at the bank, until it reads as a number or is cancelled.
void AskBankBalance(QLRCompteTel& module);

// ---- Callers ----

// The open panel, then the chosen file imported, asking; then the first line with a match.
void OpenStatementFile(QLRCompteTel& module);
// After the statement assistant: the chosen file by the account's download settings.
void ImportAfterStatementAssistant(QLRCompteTel& module, const CPFileSpec& statement);
