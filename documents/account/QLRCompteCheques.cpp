// The account's cheque numbers: the next cheque of a book, whether a text is a cheque of a book,
// advancing a book past a used cheque (offering a new book once it is used up), restarting a
// book from a number, and the operation that carries a cheque number.

#include "documents/account/QLRCompte.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr int kChequeLength = 7;
// "Le chéquier ^1 est terminé, souhaitez-vous saisir un nouveau chéquier ?", "Choisissez un
// chéquier :"
constexpr std::int16_t kChequeQuestionList = 353;
constexpr std::int16_t kAskNewChequier = 5;
constexpr std::int16_t kChooseChequier = 30;
// "???????": the cheque of a book used up.
constexpr std::int16_t kTextsList = 430;
constexpr std::int16_t kUsedUp = 40;

// An id of 0 stands for no book. The book is filled in only on the way to a true result, so
// callers must not read it after false.
bool ReadChequier(CPResourceSet* set, std::int16_t id, Chequier& book) {
    return id != 0 && set != nullptr && set->Exists(id) && set->SafeGet(id, &book, sizeof book);
}

// The text after the prefix's characters.
CPPString NumberPart(const Chequier& book, ConstStringPtr text) {
    // The prefix is a Pascal string, its length in byte 0. With prefix "AB", the text "AB01002"
    // gives "01002"; a text no longer than the prefix gives an empty string.
    const int skipped = book.prefix[0];
    if (text[0] <= skipped)
        return CPPString();
    return CPPString::FromSubstring(text, skipped + 1, text[0] - skipped);
}

}  // namespace

// Proposes a number without advancing the book; UseChequeNumber does that. A book used up still
// returns true, with the used-up text in place of a number.
bool QLRCompte::GetNextChequeNumber(std::int16_t chequierID, StringPtr text) {
    Chequier book;
    if (!ReadChequier(GetChequiersSet(), chequierID, book))
        return false;
    Str255 number;
    // The next field is a position counted from 1, hence the minus 1 below: first 1000 and next 3
    // give cheque 1002. A position past the book's count means no cheque is left.
    if (book.next <= book.number) {
        Str255 digits;
        NumToPString(static_cast<std::int32_t>(book.first + static_cast<std::uint32_t>(book.next) - 1), digits);
        // Zeros fill the number up to seven characters: 1002 becomes "0001002". A longer number
        // gets no padding, as the difference would be negative.
        const int padding = digits[0] < kChequeLength ? kChequeLength - digits[0] : 0;
        number[0] = static_cast<unsigned char>(padding + digits[0]);
        for (int i = 1; i <= padding; ++i)
            number[i] = '0';
        for (int i = 1; i <= digits[0]; ++i)
            number[padding + i] = digits[i];
    } else {
        GetListString(kTextsList, kUsedUp, number);
    }
    // The prefix overwrites the leading characters instead of lengthening the text: "AB" over
    // "0001002" gives "AB01002", which NumberPart can split again. It is laid over the used-up
    // text too.
    const int prefix = book.prefix[0] < 7 ? book.prefix[0] : 7;
    for (int i = 1; i <= prefix && i <= number[0]; ++i)
        number[i] = book.prefix[i];
    CopyPString(text, number, kChequeLength);
    return true;
}

bool QLRCompte::GetNextChequeForMode(std::int16_t modeID, std::int16_t& chequierID, StringPtr text) {
    CPResourceSet* modes = GetModesSet();
    Mode mode;
    if (modeID == 0 || modes == nullptr || !modes->Exists(modeID) || !modes->SafeGet(modeID, &mode, sizeof mode))
        return false;
    // A fixed book wins over asking.
    std::int16_t chosen = static_cast<std::int16_t>(mode.chequierID);
    // Without a fixed book, the user is asked only if the mode says so; otherwise, or when the
    // dialog returns false, the caller's chequierID is left as it was.
    if (chosen == 0) {
        if (mode.askForChequier == 0)
            return false;
        const CPPString prompt = CPPString::FromStringList(kChequeQuestionList, kChooseChequier);
        if (!GetEditorServices().ChooseChequierDialog(this, prompt, chosen))
            return false;
    }
    chequierID = chosen;
    return GetNextChequeNumber(chosen, text);
}

// Gives the cheque's place in the book, counted from 1. With first 1000 and 25 cheques, "0001000"
// is position 1, "0001024" is 25, and "0001025" is refused. The position is written only on
// success and may be null when just the answer matters.
bool QLRCompte::ParseChequeNumber(std::int16_t chequierID, ConstStringPtr text, std::int32_t* position) {
    Chequier book;
    if (!ReadChequier(GetChequiersSet(), chequierID, book))
        return false;
    const CPPString number = NumberPart(book, text);
    for (int i = 1; i <= number.Length(); ++i)
        if (number.CharAt(i) < '0' || number.CharAt(i) > '9')
            return false;
    const std::int64_t value = PStringToLong(number);
    // The upper bound is summed in 64 bits so that a high first number plus the count cannot wrap.
    if (value < book.first || value >= static_cast<std::int64_t>(book.first) + book.number)
        return false;
    if (position != nullptr)
        *position = static_cast<std::int32_t>(value - book.first + 1);
    return true;
}

bool QLRCompte::IsChequeOfChequier(std::int16_t chequierID, ConstStringPtr text) {
    return ParseChequeNumber(chequierID, text, nullptr);
}

bool QLRCompte::UseChequeNumber(std::int16_t chequierID, ConstStringPtr text, bool keep) {
    CPResourceSet* books = GetChequiersSet();
    Chequier book;
    std::int32_t position = 0;
    if (!ReadChequier(books, chequierID, book) || !ParseChequeNumber(chequierID, text, &position))
        return false;
    // The new position comes from the text, not from the stored one, so using an earlier cheque
    // moves the book back. For position 5, next becomes 6, or stays on 5 with keep.
    book.next = static_cast<std::uint16_t>(keep ? position : position + 1);
    // Reached only by the last cheque without keep: position 25 of 25 gives next 26. With keep,
    // the position is already known to lie within the book.
    if (book.number < book.next) {
        Str255 name;
        books->GetName(chequierID, name);
        CPPString question = CPPString::FromStringList(kChequeQuestionList, kAskNewChequier);
        ReplaceParam(question, 1, name);
        // The edit dialog opens only after a yes, and the name is stored only if the edit
        // succeeds. After a no, the Set below still records the book as used up.
        if (AskYesNo(question) && books->Edit(name, &book, sizeof book))
            books->SetName(chequierID, name);
    }
    books->Set(chequierID, &book, sizeof book);
    return true;
}

bool QLRCompte::NewChequierFromNumber(std::int16_t chequierID, ConstStringPtr text) {
    CPResourceSet* books = GetChequiersSet();
    Chequier book;
    if (!ReadChequier(books, chequierID, book))
        return false;
    // No range test here, since the number may lie outside the present book. "0002000" gives first
    // 2000, and the next cheque proposed is then 2001.
    book.first = static_cast<std::uint32_t>(PStringToLong(NumberPart(book, text)));
    // The cheque of the text counts as used.
    book.next = 2;
    Str255 name;
    books->GetName(chequierID, name);
    // The restarted book is shown for editing first; a false result leaves before Set and SetName.
    if (!books->Edit(name, &book, sizeof book))
        return false;
    books->Set(chequierID, &book, sizeof book);
    books->SetName(chequierID, name);
    return true;
}

// Walks the operations in order and stops at the first match. An excludedPosition of 0 excludes
// none; another value lets a caller skip the operation it already holds. The position is written
// only when a match is found.
bool QLRCompte::FindOperationByCheque(ConstStringPtr text, std::uint32_t* position, std::uint32_t excludedPosition) {
    Operation operation;
    std::uint32_t at = 0;
    for (bool more = FirstOperation(operation, at); more; more = NextOperation(operation, at)) {
        if (excludedPosition != 0 && at == excludedPosition)
            continue;
        if (EqualPStrings(operation.noCheque, text, true)) {
            if (position != nullptr)
                *position = at;
            return true;
        }
    }
    return false;
}
