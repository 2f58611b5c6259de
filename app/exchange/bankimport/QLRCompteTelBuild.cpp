// An operation filled from a downloaded line: the purchase date read in the label, the cheque book
// of a cheque number, the user's bank labels, the VAT part and the month; and a line's label kept
// as a new bank label.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLREditorServices.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// 365 days in seconds, compared with the unsigned gap between a line's date and the date read in
// its label. The test is strict, so a gap of exactly 365 days is already too old.
constexpr std::uint32_t kFoundDateMaxAge = 31536000;
// A stretch of date characters is given up at its eleventh character or its ninth digit, so the
// longest text tried has ten characters, enough for "12.03.2024".
constexpr int kLooseDateMaxLength = 11;
constexpr int kLooseDateMaxDigits = 8;
// Month rules of a bank label: the month after, the date's own, the month before.
constexpr std::uint16_t kMonthAfter = 0;
constexpr std::uint16_t kSameMonth = 0xFFFF;
constexpr std::uint16_t kMonthBefore = 0xFFFE;

// The masks a date is looked for with, longest first.
constexpr const char* kDateMasks[] = {"XX/XX/XXXX", "XX/XX/XX", "XX/XX"};

bool IsLabelDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Byte 0 holds the length and the text starts at byte 1, so the destination needs room for maximum
// + 1 bytes. With memmove the two strings may overlap.
void CopyLabelCut(StringPtr destination, ConstStringPtr source, int maximum) {
    const int length = std::min<int>(source[0], maximum);
    std::memmove(destination + 1, source + 1, static_cast<std::size_t>(length));
    destination[0] = static_cast<unsigned char>(length);
}

// Digits become 'X', date separators '/', anything else a blank.
CPPString MaskDateText(ConstStringPtr label) {
    // One character replaces one character in a copy, so a position found in the mask is also the
    // position in the label: "CB 12.03" becomes three blanks and "XX/XX".
    CPPString masked = CPPString::FromPString(label);
    StringPtr text = masked.GetPtr();
    for (int index = 1; index <= text[0]; ++index) {
        const unsigned char c = text[index];
        text[index] = IsLabelDigit(c) ? 'X' : (c == '-' || c == '.' || c == '/') ? '/' : ' ';
    }
    return masked;
}

// Months run from 1 to 12 and wrap at both ends: 12 is followed by 1, and 1 is preceded by 12. A
// rule other than the three named values is itself the month, so a rule of 5 gives 5 whatever the
// date.
std::uint16_t MonthByRule(std::uint16_t rule, std::uint16_t month) {
    switch (rule) {
        case kMonthAfter:
            return month == 12 ? 1 : static_cast<std::uint16_t>(month + 1);
        case kSameMonth:
            return month;
        case kMonthBefore:
            return month == 1 ? 12 : static_cast<std::uint16_t>(month - 1);
        default:
            return rule;
    }
}

// The number in the book's range, and the book's next cheque moved on when it was the next one.
bool TakeChequeFromBook(CPResourceSet& books, std::int16_t bookID, std::uint32_t number) {
    if (!books.Exists(bookID))
        return false;
    Chequier book;
    books.Get(bookID, &book, sizeof book);
    // With first at 1001 and number at 25, the cheques 1001 to 1025 belong to the book.
    if (number < book.first || number >= book.first + book.number)
        return false;
    // The next field counts from 1, hence the subtraction: with first at 1001 and next at 3,
    // cheque 1003 is the expected one and next becomes 4. Another number in the range is accepted
    // but leaves the book as it is. The change is stored at once, so filling an operation can
    // modify a cheque book.
    if (number == book.first + book.next - 1u) {
        ++book.next;
        books.Set(bookID, &book, sizeof book);
    }
    return true;
}

}  // namespace

// Tries the label by shape, then falls back on the looser digit search. On false the caller's date
// is unchanged, which lets callers chain two labels with one variable.
bool QLRCompteTel::FindDateInLabel(ConstStringPtr label, CPDate& date) {
    const CPPString masked = MaskDateText(label);
    const int length = label[0];
    for (const char* mask : kDateMasks) {
        const CPPString pattern = CPPString::FromCString(mask);
        const int at = FindPString(masked.GetPtr(), pattern.GetPtr(), true);
        if (at == 0)
            continue;
        const int end = at + pattern.GetPtr()[0] - 1;
        // The neighbours are read in the label, because letters are already blanks in the mask:
        // "A12/03" masks as if the date stood alone, and only the A in the label shows that it
        // does not.
        if (at > 1 && label[at - 1] != ' ')
            continue;
        if (end < length && label[end + 1] != ' ')
            continue;
        const CPPString text = CPPString::FromSubstring(label, at, pattern.GetPtr()[0]);
        CPDate found = 0;
        // The shape alone proves nothing, as "45/67" also fits "XX/XX", so the parsed result
        // decides and a zero date counts as none.
        if (TextToCPDate(text.GetPtr(), found, false) && found != 0) {
            date = found;
            return true;
        }
    }
    return FindLooseDateInLabel(label, date);
}

bool QLRCompteTel::FindLooseDateInLabel(ConstStringPtr label, CPDate& date) {
    const int length = label[0];
    if (length < 4)
        return false;
    const CPDate now = GetCurrentCPDate();
    int index = 1;
    while (index <= length) {
        if (!IsLabelDigit(label[index])) {
            ++index;
            continue;
        }
        int run = 0;
        while (index + run <= length && IsLabelDigit(label[index + run]))
            ++run;
        // Runs of other lengths go on to the date test, such as the six digits of "120324" or the
        // eight of "12032024".
        if (run == 7) {
            // A cheque number.
            index += run;
            continue;
        }
        // Extends the stretch over digits, blanks, dots and slashes. On a normal exit, end is one
        // past its last character.
        int end = index;
        int digits = 0;
        bool abandoned = false;
        while (end <= length) {
            const unsigned char c = label[end];
            if (!(IsLabelDigit(c) || c == ' ' || c == '.' || c == '/'))
                break;
            if (IsLabelDigit(c) && ++digits > kLooseDateMaxDigits) {
                abandoned = true;
                break;
            }
            if (end - index + 1 >= kLooseDateMaxLength) {
                abandoned = true;
                break;
            }
            ++end;
        }
        if (abandoned) {
            // Restarts after the character that broke the limit; later digit groups before that
            // point are not tried on their own.
            index = end + 1;
        } else {
            if (digits >= 4) {
                const CPPString text = CPPString::FromSubstring(label, index, end - index);
                CPDate found = 0;
                // With no separators to vouch for it, the date must also be plausible: not after
                // today, and in this calendar year or the one before.
                if (TextToCPDate(text.GetPtr(), found, false) && found != 0 &&
                    GetCPDateYear(found) + 1 >= GetCPDateYear(now) && CompareCPDates(found, now, false) <= 0) {
                    date = found;
                    return true;
                }
            }
            // Passes the first digit group only, so that when "99 120324" is refused as a whole,
            // "120324" still gets its own try.
            index += run;
        }
        if (length - index + 1 < 4)
            return false;
    }
    return false;
}

// Sets the payment mode from the cheque number. Modes tied to an existing book are tried first;
// failing that, a mode that asks for a book is tried with the first book in index order. The first
// success returns, so at most one book is moved on.
void QLRCompteTel::CheckBooks(Operation& operation) {
    CPResourceSet* modes = GetCompte().GetModesSet();
    CPResourceSet* books = GetCompte().GetChequiersSet();
    if (modes == nullptr || books == nullptr)
        return;
    const auto number = static_cast<std::uint32_t>(PStringToNum(operation.noCheque));
    const std::int32_t count = modes->CountResources();
    for (std::int32_t index = 1; index <= count; ++index) {
        const std::int16_t id = modes->GetIDAt(index, true);
        Mode mode;
        modes->Get(id, &mode, sizeof mode);
        if (mode.chequierID == 0 || !books->Exists(static_cast<std::int16_t>(mode.chequierID)))
            continue;
        if (TakeChequeFromBook(*books, static_cast<std::int16_t>(mode.chequierID), number)) {
            operation.mode = static_cast<std::uint16_t>(id);
            return;
        }
    }
    if (books->CountResources() == 0)
        return;
    const std::int16_t firstBook = books->GetIDAt(1, true);
    for (std::int32_t index = 1; index <= count; ++index) {
        const std::int16_t id = modes->GetIDAt(index, true);
        Mode mode;
        modes->Get(id, &mode, sizeof mode);
        if (mode.askForChequier && TakeChequeFromBook(*books, firstBook, number)) {
            operation.mode = static_cast<std::uint16_t>(id);
            return;
        }
    }
}

// Applies the first bank label that fits, in index order, and ignores the rest. With no fit the
// operation keeps what it already holds.
void QLRCompteTel::ApplyBankLabel(const QLRInternetDataItem& line, Operation& operation) {
    CPResourceSet* labels = GetCompte().GetLibellesSet();
    if (labels == nullptr)
        return;
    const std::int32_t count = labels->CountResources();
    for (std::int32_t index = 1; index <= count; ++index) {
        const std::int16_t id = labels->GetIDAt(index, true);
        Str255 pattern;
        labels->GetName(id, pattern);
        const CPPString separator = CPPString::FromCString("\\");
        // A name may have two halves around a backslash: in "CHEQUE\PARIS" the slash is at 7, the
        // line's label must start with "CHEQUE", and "PARIS" may be anywhere in either of the
        // line's labels.
        const int slash = FindPString(pattern, separator.GetPtr(), true);
        const CPPString first = slash > 0 ? CPPString::FromSubstring(pattern, 1, slash - 1) : CPPString::FromPString(pattern);
        const CPPString second =
            slash > 0 ? CPPString::FromSubstring(pattern, slash + 1, pattern[0] - slash) : CPPString();
        if (first.GetPtr()[0] > line.libelle[0])
            continue;
        const CPPString start = CPPString::FromSubstring(line.libelle, 1, first.GetPtr()[0]);
        if (!EqualPStrings(start.GetPtr(), first.GetPtr(), false))
            continue;
        if (second.GetPtr()[0] > 0 && FindPString(line.libelle, second.GetPtr(), true) == 0 &&
            FindPString(line.libelle2, second.GetPtr(), true) == 0)
            continue;

        LibelleTelematique rule;
        labels->Get(id, &rule, sizeof rule);
        if (rule.libelle[0] != 0)
            CopyLabelCut(operation.libelle, rule.libelle, 99);
        operation.montant = line.amount;
        operation.mode = rule.mode;
        operation.categorie = rule.categorie;
        operation.tiers = rule.tiers;
        operation.affaire = rule.affaire;
        operation.affectation = rule.affectation;
        operation.tva = rule.tva;
        CPResourceSet* rates = GetCompte().GetTauxTVASet();
        if (operation.tva != 0 && rates != nullptr && rates->Exists(static_cast<std::int16_t>(operation.tva))) {
            TauxTVA rate;
            rates->Get(static_cast<std::int16_t>(operation.tva), &rate, sizeof rate);
            // The amount includes the tax, so the tax is what remains once the net part is
            // removed: 120 at a rate of 20 gives 120 - 12000 / 120 = 20.
            operation.montantTva = RoundDouble(
                InternetStoreDecimals(), operation.montant - (operation.montant * 100.0 / (rate.taux + 100.0)));
        }
        CPDate found = 0;
        // The unsigned gap tests both limits at once: a found date later than the line's wraps to
        // a very large number and fails too.
        const bool inLabel = FindDateInLabel(line.libelle, found) || FindDateInLabel(line.libelle2, found);
        // A date found after the line's own date, or more than a year before it, is not taken.
        operation.date = inLabel && static_cast<std::uint32_t>(line.date - found) < kFoundDateMaxAge ? found : line.date;
        operation.mois = MonthByRule(rule.mois, GetCPDateMonth(operation.date));
        return;
    }
}

// Fills general values first and applies the bank label last, so that a fitting label overrides
// the mode, date, month and VAT set here.
void QLRCompteTel::BuildOperationFromLine(const QLRInternetDataItem& line, Operation& operation) {
    QLRCompteInternetPrefs prefs;
    GetPrefs(prefs);
    CopyLabelCut(operation.libelle, line.libelle, 99);
    const int numberLength = line.numero[0];
    // In card mode a number of eight characters or more keeps its last seven: "1234567890" gives
    // "4567890". Elsewhere the first seven are kept.
    if (!mCardMode || numberLength < 8)
        CopyLabelCut(operation.noCheque, line.numero, 7);
    else
        CopyPString(operation.noCheque, CPPString::FromSubstring(line.numero, numberLength - 6, 7), 7);
    if (line.libelle2[0] != 0) {
        CPPString bullet = CPPString::FromStringList(441, 2);
        if (bullet.GetPtr()[0] == 0)
            bullet = CPPString::FromCString(" \xA5 ");
        const CPPString whole = CPPString::Concat(CPPString::Concat(operation.libelle, bullet), line.libelle2);
        CopyLabelCut(operation.libelle, whole.GetPtr(), 99);
    }
    operation.montant = line.amount;
    if (mCardMode)
        operation.status = mCardPointing ? 2 : 1;
    else
        operation.status = prefs.defaultActionPointer ? 2 : 1;
    CPDate found = 0;
    operation.date =
        FindDateInLabel(line.libelle, found) || FindDateInLabel(line.libelle2, found) ? found : line.date;
    operation.mois = GetCPDateMonth(operation.date);
    operation.mode = mCardMode ? prefs.encoursMode : 0;
    if (!mCardMode && operation.noCheque[0] != 0)
        CheckBooks(operation);
    // The VAT code is not set in this method before this point, so it is the one the operation
    // came with.
    if (operation.tva != 0)
        operation.montantTva = GetCompte().ComputeTVA(static_cast<std::int16_t>(operation.tva), false, operation.montant);
    if (operation.status == 2) {
        operation.releve[0] = 1;
        operation.releve[1] = '@';
    }
    if (!mCardMode) {
        operation.datePointe = line.date;
    } else if (mCardPointing) {
        operation.datePointe = mPointedLineDate;
    } else {
        // When consulting the card, the pointing date is the debit date that the outstanding mode
        // gives for the line; if none is given, the line's own date is put back.
        CPDate debit = line.date;
        if (!GetCompte().GetModeDate(line.date, static_cast<std::int16_t>(prefs.encoursMode),
                                     line.amount > 0.0 ? 1 : 0, debit))
            debit = line.date;
        operation.datePointe = debit;
    }
    ApplyBankLabel(line, operation);
}

// Proposes the line's full label as both the name to match and the text to write. Nothing is
// stored if the dialog is refused.
void QLRCompteTel::MemorizeLineLabel(std::uint32_t lineIndex) {
    QLRInternetDataItem line;
    CPResourceSet* labels = GetCompte().GetLibellesSet();
    if (labels == nullptr || !GetDisplayedLine(lineIndex, line))
        return;
    LibelleTelematique rule;
    CopyLabelCut(rule.libelle, line.libelle, 255);
    rule.pointe = 1;
    Str255 name;
    CopyLabelCut(name, line.libelle, 255);
    if (!GetEditorServices().EditLibelleTelematiqueDialog(&GetCompte(), name, rule))
        return;
    // Made unique after the dialog, since the name to store is known only then.
    labels->MakeUniqueName(name);
    labels->Add(labels->GetUniqueID(), name, &rule, sizeof rule);
}
