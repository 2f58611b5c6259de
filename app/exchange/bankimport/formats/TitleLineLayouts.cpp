/*
 * Builds a table of statement layouts as plain data and serves it three ways: whole, one row by
 * its position, or row by row to the dispatcher. No statement is read here. InstallTitleRowLayout
 * takes a row, and the detector and import routine it registers later read a file by what that row
 * says. The table is made on first use and then keeps its address, which matters because the
 * registered functions hold pointers to its rows. Supporting another export of this kind means
 * adding a row whose column numbers agree with its titles.
 */
#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

namespace {

using Stream = TitleRowStream;
using End = TitleRowEnd;
using Next = TitleRowNext;
using Line = StatementLineEnd;
using Date = StatementDateForm;
using Label = StatementLabelForm;
using Amount = StatementAmountForm;
using Taking = StatementTaking;
using Match = BankTitleMatch;

// Column numbers count the cells of an operation line from 0, so they must be checked against the
// titles whenever either changes. At position 4 the sixteen titles put "montant" at 4, "solde
// compte" at 5, "description du type d'opération" at 6 and "nom" at 9. Hence the amount is 4, the
// balance 5 and the label {6, 9}. Its count of 10 stops at "nom", and kRestSkipped drops the six
// cells after it. At position 20 the date is column 5, the operation's date, and not column 0, the
// value date.
std::vector<TitleRowLayout> MakeTitleLineLayouts() {
    // The designated initializers must follow the order in which the structs declare their fields.
    // A field left out takes its default there: a layout without .taking is kPlain, a title row
    // without an end or a next is kEndsLine and kMoreLines, and a balance, credit or currency of
    // -1 means no such column. Fixed date places count from 1, unlike columns: at position 32
    // "12/31/2023" has its month at 1, day at 4 and year at 7, while at position 37 "2023-12-31"
    // has its year at 1, month at 6 and day at 9.
    return {
        // Operation date and time, the account's balance on each line.
        {.position = 4,
         .stream = Stream::kAsItIs,
         .match = Match::kWindowsCellExact,
         .titles = {"date de l'opération;heure de l'opération;date de valeur;date d'écriture;montant;solde compte;"
                    "description du type d'opération;compte bénéficiaire;BIC Bénéficiaire;nom;rue;code postal;"
                    "domicile;Pays;communication1;communication2",
                    End::kGoesOn, Next::kMoreAfterRow},
         .columns = {.count = 10,
                     .end = Line::kRestSkipped,
                     .date = 0,
                     .label = {6, 9},
                     .labelForm = Label::kWindows,
                     .amount = 4,
                     .amountForm = Amount::kThousandsCommas,
                     .balance = 5},
         .taking = Taking::kLineBalance},
        // The statement number, the account's balance on each line.
        {.position = 5,
         .stream = Stream::kAsItIs,
         .match = Match::kWindowsCellExact,
         .titles = {"Numéro de compte;Nom rubrique;Nom;Devise;Numéro extrait;Date;Description;Date valeur;Montant;"
                    "Solde;*",
                    End::kEndsLine, Next::kMoreAfterRow},
         .columns = {.count = 11,
                     .end = Line::kEndsLine,
                     .date = 5,
                     .label = {6},
                     .labelForm = Label::kWindows,
                     .amount = 8,
                     .amountForm = Amount::kTrimmed,
                     .balance = 9},
         .taking = Taking::kLineBalance},
        // Operation and value dates with the account's balance.
        {.position = 7,
         .stream = Stream::kSemicolonWhenDetecting,
         .match = Match::kWindowsCellExact,
         .titles = {"dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance"},
         .columns = {.count = 8,
                     .end = Line::kEndsLineAfterValues,
                     .date = 0,
                     .label = {2},
                     .labelForm = Label::kWindows,
                     .amount = 4,
                     .amountForm = Amount::kTrimmed,
                     .balance = 7},
         .taking = Taking::kLineBalance},
        // "Date;Texte comptable" (or "Informations") in a ".csv" file, "1'234.50" amounts; the
        // balance of the last line taken is the bank's today.
        {.position = 8,
         .stream = Stream::kSemicolonWhenDetecting,
         .extension = ".csv",
         .match = Match::kWindowsCellExact,
         .titles = {"*;*;*;*;*;*", End::kEndsLine, Next::kAnything},
         .detected = {"Date;Texte comptable|Informations", End::kGoesOn, Next::kAnything},
         .columns = {.count = 6,
                     .end = Line::kEndsLine,
                     .date = 0,
                     .dateForm = Date::kFixed,
                     .dayAt = 1,
                     .monthAt = 4,
                     .yearAt = 7,
                     .label = {1},
                     .amount = 3,
                     .amountForm = Amount::kApostropheGrouped,
                     .balance = 5},
         .taking = Taking::kCardLinesLastBalance},
        // Two labels and a comment.
        {.position = 18,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedLoose,
         .titles = {"Num_ro de compte;Date;Date de valeur;Libell_ 1;Libell_ 2;Commentaire;Montant;Monnaie"},
         .columns = {.count = 8,
                     .end = Line::kEndsLine,
                     .date = 1,
                     .dateForm = Date::kBankDots,
                     .label = {3, 4, 5},
                     .amount = 6,
                     .amountForm = Amount::kTrimmed},
         .taking = Taking::kAskingBalance},
        // An account row, then counterparty columns.
        {.position = 20,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedLooseWindowsTitle,
         .startRows = {{"Numéro du compte :;*;*", End::kGoesOn, Next::kAnything}},
         .titles = {"Date valeur;Référence de l'opération;Description;Montant de l'opération;Devise;Date d'opération;"
                    "Compte de contrepartie;Nom de la contrepartie :;Communication 1 :;Communication 2 :"},
         .columns = {.count = 10,
                     .end = Line::kEndsLine,
                     .date = 5,
                     .label = {2, 1, 7, 6},
                     .join = StatementLabelJoin::kSlash,
                     .amount = 3,
                     .amountForm = Amount::kTrimmedDotsDropped},
         .taking = Taking::kAskingBalance},
        // Position 5's titles read loosely.
        {.position = 21,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedLooseWindowsTitle,
         .titles = {"Numéro de compte;Nom rubrique;Nom;Devise;Numéro extrait;Date;Description;Date valeur;Montant;"
                    "Solde",
                    End::kMayGoOn, Next::kAnything},
         .columns = {.count = 10,
                     .end = Line::kRestSkipped,
                     .date = 5,
                     .label = {6},
                     .amount = 8,
                     .amountForm = Amount::kTrimmed,
                     .balance = 9},
         .taking = Taking::kLineBalance},
        // Account, counterpart and movement columns, read from a copy whose runs of blanks are
        // cut to one; the fields after the label join it.
        {.position = 23,
         .stream = Stream::kSqueezedSemicolon,
         .match = Match::kWindowsCellLoose,
         .titles = {"Numéro de compte;Nom du compte;Compte partie adverse;Numéro de mouvement;Date comptable;"
                    "Date valeur;Montant;Devise;Libellés;Détails du mouvement;Message"},
         .detected = {"Numéro de compte", End::kGoesOn, Next::kAnything},
         .columns = {.count = 9,
                     .end = Line::kRestInLabel,
                     .date = 4,
                     .label = {8},
                     .labelForm = Label::kWindowsTrimmed,
                     .amount = 6,
                     .amountForm = Amount::kDotsDropped},
         .taking = Taking::kCardLines},
        // A payment card's statement.
        {.position = 31,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedWindowsCellLoose,
         .titles = {"Date;Libellé;Montant;Mode;N° carte"},
         .columns = {.count = 5,
                     .end = Line::kEndsLine,
                     .date = 0,
                     .label = {1},
                     .labelForm = Label::kWindows,
                     .amount = 2,
                     .amountForm = Amount::kDigitsOnly}},
        // A comma export under a title line and a line passed over, month-first dates.
        {.position = 32,
         .stream = Stream::kGuardedComma,
         .match = Match::kWindowsCellExact,
         .startRows = {{"HSBC Bank - HSBC PREMIER - Transactions", End::kMayGoOn, Next::kMoreLines},
                       {"*", End::kMayGoOn, Next::kMoreLines}},
         .titles = {"Status;Date;Original Description;Split Type;Category;Currency;Amount;User Description;Memo;"
                    "Classification"},
         .columns = {.count = 10,
                     .end = Line::kEndsLineAfterValues,
                     .date = 1,
                     .dateForm = Date::kFixed,
                     .dayAt = 4,
                     .monthAt = 1,
                     .yearAt = 7,
                     .label = {2},
                     .amount = 6,
                     .amountForm = Amount::kEnglishPoint}},
        // Seven columns, the description between quotes.
        {.position = 33,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedLoose,
         .titles = {"Extrait;Date;Date valeur;Compte;Description;Montant;Devise"},
         .columns = {.count = 7,
                     .end = Line::kEndsLine,
                     .date = 1,
                     .dateForm = Date::kBankDots,
                     .label = {4},
                     .labelForm = Label::kQuotesOff,
                     .amount = 5,
                     .amountForm = Amount::kTrimmed,
                     .currency = 6}},
        // The statement number first; the bank's own misspelt amount title is taken too.
        {.position = 34,
         .stream = Stream::kSemicolon,
         .match = Match::kTrimmedLoose,
         .titles = {"Extrait;Date;Date Valeur;Compte;Description;Mopntant|Montant;*;Devise", End::kMayGoOn,
                    Next::kMoreLines},
         .columns = {.count = 8,
                     .end = Line::kRestSkipped,
                     .date = 1,
                     .label = {4},
                     .labelForm = Label::kAeAsBlank,
                     .amount = 5}},
        // A spreadsheet conversion marked "HSBC2XLS", debit and credit in the English style.
        {.position = 35,
         .stream = Stream::kGuardedSemicolon,
         .match = Match::kWindowsCellExact,
         .titles = {"HSBC2XLS", End::kMayGoOn, Next::kAnything},
         .columns = {.count = 4,
                     .end = Line::kEndsLine,
                     .date = 0,
                     .label = {1},
                     .amount = 2,
                     .credit = 3,
                     .sides = StatementAmountSides::kCreditLessDebit,
                     .amountForm = Amount::kSpreadsheet}},
        // Debit and credit in euros, the titles as the bank writes them in Windows text.
        {.position = 36,
         .stream = Stream::kSemicolon,
         .match = Match::kExactWindowsTitle,
         .titles = {"Date d'opération;Libellé de l'opération;Date de valeur;Débit (EUR);Crédit (EUR)"},
         .columns = {.count = 6,
                     .end = Line::kEndsLineAfterValues,
                     .date = 0,
                     .label = {1},
                     .amount = 3,
                     .credit = 4,
                     .sides = StatementAmountSides::kDebitOrCredit,
                     .amountForm = Amount::kTrimmed}},
        // Tab text with booking dates and categories, year-first dates.
        {.position = 37,
         .stream = Stream::kTab,
         .match = Match::kLooseAsRead,
         .titles = {"Date operation;Date de comptabilisation;Categorie operation;Libelle operation;Libelle simplifie;"
                    "Montant operation;Pointage operation"},
         .detected = {"Date operation", End::kGoesOn, Next::kAnything},
         .columns = {.count = 7,
                     .end = Line::kEndsLineAfterValues,
                     .date = 0,
                     .dateForm = Date::kFixedFrom2000,
                     .dayAt = 9,
                     .monthAt = 6,
                     .yearAt = 1,
                     .label = {3},
                     .amount = 5},
         .taking = Taking::kCardLines},
    };
}

}  // namespace

// Callers get a reference to the one shared table, so the address of a row taken from it may be
// kept until the program's static objects are destroyed. It is const because the registered
// detectors and routines read the same rows: a change to one would alter how later statements are
// read.
const std::vector<TitleRowLayout>& GetTitleLineLayouts() {
    // A static inside the function is built at the first call, so even a caller running during
    // static initialization finds a finished table, and the language lets only one thread build
    // it. The vector is const and never grows, so its rows never move. Returning a fresh vector
    // instead would leave the pointers kept by InstallTitleRowLayout and returned by
    // FindTitleLineLayout dangling.
    static const std::vector<TitleRowLayout> layouts = MakeTitleLineLayouts();
    return layouts;
}

// Positions are not indexes into the table, since they have gaps, so the rows are searched one by
// one for an equal position. Asking for 20 gives the sixth row; asking for 6 gives null, which the
// caller must test before using the result. The first match wins, so a position should appear in
// one row only.
const TitleRowLayout* FindTitleLineLayout(std::uint8_t position) {
    // The loop variable must stay a reference: the address returned is then that of the table's
    // row, while the address of a copy would be invalid as soon as the loop moved on.
    for (const TitleRowLayout& layout : GetTitleLineLayouts())
        if (layout.position == position)
            return &layout;
    // Reached once the whole table has been passed without a match; no default layout is put in
    // its place.
    return nullptr;
}

// Nothing has to be prepared before this call, as asking for the table builds it. Rows are handed
// over in table order, but each carries its own position, so moving a row within the table does
// not change the position it is registered at.
void InstallTitleLineLayouts() {
    // Here too the reference is essential. InstallTitleRowLayout stores the address it is given in
    // two functions that run long after this loop, and a row taken by value would be gone by then.
    for (const TitleRowLayout& layout : GetTitleLineLayouts())
        InstallTitleRowLayout(layout);
}
