// The readers of the heading-line layouts (account name, customer number, bank title), the movement
// export's three column sets, the posted-and-effective tab text and the value-date account and card
// statement, each on a small statement in memory: dates, amounts, labels and where the lines end.

#include "app/exchange/bankimport/formats/ChequeLayouts.h"
#include "app/exchange/bankimport/formats/HeadingLineLayouts.h"
#include "app/exchange/bankimport/formats/MovementCsvStatement.h"
#include "app/exchange/bankimport/formats/ValueDateCsvStatement.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Use loads a statement, a detector and a header check run on one of the two field streams, and
// Lines or direct calls then read the rows. No file is opened.
class HeadingAndMovementLayoutsTest : public testing_locale::ParisTest {
protected:
    // The statement's bytes in memory, read through both field streams.
    void Use(const std::string& text) {
        // Both field streams are made again with the memory, so a test may call Use twice, but a
        // reader built before the second call must not be used after it.
        memory = std::make_unique<CPHandleStream>(true, true);
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        if (length != 0)
            memory->Write(text.data(), length);
        // Writing leaves the position at the end of the text; without this the field streams would
        // start there and find nothing.
        memory->SetPosition(0, CPStream::kFromStart);
        // The separator starts as a semicolon, so comma layouts need it changed before their cells
        // can be told apart.
        fields = std::make_unique<CPCSVStream>(*memory, ';', true);
        tabs = std::make_unique<CPTabCrStream>(*memory, true);
    }
    static CPDate Day(int day, int month, int year) {
        return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                          static_cast<std::uint32_t>(year));
    }
    // The lines a reader gives, "date|label|amount|balance" each.
    template <typename Read>
    std::vector<std::string> Lines(Read read) {
        // Reading stops at the first false; an exception from the reader passes through to the
        // test. One line object serves all the calls, so a field the reader fails to reset would
        // show the previous row's value.
        std::vector<std::string> lines;
        BankCsvLine line;
        while (read(line)) {
            char amounts[64];
            // Two decimals make the amounts comparable as text: a debit of 12.5 with a balance of
            // 1 gives "-12.50|1.00".
            std::snprintf(amounts, sizeof amounts, "%.2f|%.2f", line.amount, line.balance);
            Str255 date;
            DateToPString(line.date, date);
            lines.push_back(Bytes(date) + "|" + Bytes(line.libelle) + "|" + amounts);
        }
        return lines;
    }

    // Declared before the streams that read from it, so it is destroyed after them.
    std::unique_ptr<CPHandleStream> memory;
    std::unique_ptr<CPCSVStream> fields;
    std::unique_ptr<CPTabCrStream> tabs;
};

// The last "\r\n" is the empty line that the layout requires after its titles; rows are appended
// directly behind it.
const std::string kAccountNameHeading =
    "Account name:,DUPONT,\r\nAccount balance:,1\r\nAvailable balance:,1\r\nDate,Transactions,Debits,Credits,Balance\r\n\r\n";

TEST_F(HeadingAndMovementLayoutsTest, AccountNameDatesAndAmounts) {
    // The literal is split after \xa3 because a hex escape takes in following hex digits, and "12"
    // would become part of it. Row E is valid but follows the row that ends the reading, so it
    // must not appear.
    Use(kAccountNameHeading + "12 May 2010,A,\xa3" "12.50,,1.00\r\n" "3 foo 2010,B,,$1000.00,\xdb-20.00\r\n" +
        "7 Jun 2010,C,1.00,2.00,\r\n" + "12May 2010,D,1.00,,1.00\r\n" + "13 May 2010,E,,,\r\n");
    // The stream still has its semicolon here, and no separator is set by hand before the header
    // check, so detection has to leave the comma in place.
    ASSERT_TRUE(DetectAccountNameStatement(*fields));
    // Detection must go back to the start, because the header check reads the heading again from
    // its first line.
    EXPECT_EQ(memory->GetPosition(), 0u);
    BankCsvReader reader(*fields);
    ASSERT_TRUE(CheckAccountNameHeader(reader));
    // A month outside the table is December of the year before; the credit wins over the debit; a
    // date without its second blank ends the lines.
    const std::vector<std::string> expected = {"12/05/10|A|-12.50|1.00", "03/12/09|B|1000.00|-20.00",
                                               "07/06/10|C|2.00|0.00"};
    EXPECT_EQ(Lines([&](BankCsvLine& line) { return ReadAccountNameStatement(reader, line); }), expected);
}

TEST_F(HeadingAndMovementLayoutsTest, AccountNameRefusesABadAmountAndAHeadingWithoutItsEmptyLine) {
    Use(kAccountNameHeading + "12 May 2010,A,12 pounds,,1.00\r\n");
    BankCsvReader reader(*fields);
    // No detection has run on this stream, so the test sets the comma itself.
    fields->SetSeparator(',');
    ASSERT_TRUE(CheckAccountNameHeader(reader));
    BankCsvLine line;
    // An unreadable amount throws instead of returning false, which would look like the normal end
    // of the lines.
    EXPECT_THROW(ReadAccountNameStatement(reader, line), CPException);
    // The same titles without the empty line: the first row stands where that line should be, and
    // detection refuses the file.
    Use("Account name:,DUPONT,\r\nAccount balance:,1\r\nAvailable balance:,1\r\nDate,Transactions,Debits,Credits,Balance\r\n"
        "12 May 2010,A,1.00,,1.00\r\n");
    EXPECT_FALSE(DetectAccountNameStatement(*fields));
}

TEST_F(HeadingAndMovementLayoutsTest, CustomerNumberAmountsDatesAndClosingLine) {
    const std::string heading = "Kundennummer:;1;2;3\r\nx\r\nx\r\nx\r\nx\r\n";
    // Thousands and decimal marks are told apart in both styles: "1.234,56" and "1,234.56" both
    // give 1234.56. The amount comes from the fourth or the fifth cell. The double quotes of
    // "Lohn" are already gone when the label loses its ends, which leaves "oh", whereas 'Miete'
    // loses just its single quotes.
    const std::string lines = "03/05/2010;x;'Miete';1.234,56;;\r\n"
                              "03/06/2010;x;\"Lohn\";;1,234.56;\r\n"
                              "03/07/2010;x;x;;;\r\n"
                              "03/08/2010;x;'A';12;;\r\n";
    Use(heading + lines + "Kontostand;;;;-1,234.50;\r\n");
    ASSERT_TRUE(DetectCustomerNumberStatement(*fields));
    BankCsvReader reader(*fields);
    CustomerNumberHeading closing;
    ASSERT_TRUE(CheckCustomerNumberHeader(reader, closing));
    // The closing line stands after the rows, yet its balance is known once the header is checked,
    // and the rows can still be read from the first one.
    EXPECT_DOUBLE_EQ(closing.closingBalance, -1234.5);
    // Month first in the file; the label loses its first and last characters.
    const std::vector<std::string> expected = {"05/03/10|Miete|1234.56|0.00", "06/03/10|oh|1234.56|0.00",
                                               "07/03/10||0.00|0.00", "08/03/10|A|12.00|0.00"};
    EXPECT_EQ(Lines([&](BankCsvLine& line) { return ReadCustomerNumberStatement(reader, line); }), expected);

    // The closing balance line must be the last.
    Use(heading + lines + "Kontostand;;;;1,00;\r\n03/09/2010;x;'B';1;;\r\n");
    EXPECT_FALSE(DetectCustomerNumberStatement(*fields));
    // Without a closing line the file is refused as well.
    Use(heading + lines);
    EXPECT_FALSE(DetectCustomerNumberStatement(*fields));
}

TEST_F(HeadingAndMovementLayoutsTest, CustomerNumberBadDateStopsTheLines) {
    // The English titles are accepted like the German ones of the previous test. The word "hier"
    // stands where the date belongs.
    Use("Customer number:;1;2;3\r\nx\r\nx\r\nx\r\nx\r\nhier;x;'A';1;;\r\nAccount balance;;;;1,00;\r\n");
    BankCsvReader reader(*fields);
    CustomerNumberHeading closing;
    ASSERT_TRUE(CheckCustomerNumberHeader(reader, closing));
    BankCsvLine line;
    // Here a bad date is an error, whereas in the account name layout a date without its second
    // blank quietly ends the lines.
    EXPECT_THROW(ReadCustomerNumberStatement(reader, line), CPException);
}

TEST_F(HeadingAndMovementLayoutsTest, BankTitleLinesWithDebitMarksEmptyLinesAndATotal) {
    // A "D" makes the amount negative, blanks around the label go, and the two empty lines are
    // passed over. An unreadable balance becomes 0.00 without an error. "Total" ends the lines, so
    // the row of 5 May is not returned.
    Use("Transaction Details of People's Bank Account\r\nAccount No 1\r\nAccount Name X\r\nPeriod 2010\r\na\r\nb\r\n"
        "Date\tDC\tAmount\tBalance\tRef\tText\tX\r\n"
        "2010-05-03\tD\t1,234.56\t1,000.00\tR\t A \t\r\n\r\n\r\n"
        "2010-05-04\tC\t12.5\tbad\tR\tB\t\r\n"
        "Total\r\n2010-05-05\tC\t1.00\t1.00\tR\tC\t\r\n");
    ASSERT_TRUE(IsPeoplesBankStatement(*tabs));
    BankCsvReader reader(*tabs);
    ASSERT_TRUE(CheckBankStatementLayout(reader));
    const std::vector<std::string> expected = {"03/05/10|A|-1234.56|1000.00", "04/05/10|B|12.50|0.00"};
    EXPECT_EQ(Lines([&](BankCsvLine& line) { return ReadPeoplesBankStatement(reader, line); }), expected);
}

// Accents are single bytes, as in the exported file. The letters after \xe9 are not hex digits, so
// these literals need no split.
const std::string kMovementSetOne =
    "Num\xe9ro de mouvement;Date comptable;Date valeur;D\xe9tail du mouvement;"
    "Montant total du mouvement dans la devise du compte\r\n";

TEST_F(HeadingAndMovementLayoutsTest, MovementColumnSetsAreTakenFromTheTitles) {
    // The set and the account flag are what the reader must work out from the titles alone.
    struct Case {
        const char* name;
        std::string text;
        std::uint16_t set;
        bool account;
    };
    const Case cases[] = {
        {"set 1", kMovementSetOne, 1, false},
        {"set 3 without the account titles",
         "Num\xe9ro de mouvement;Date comptable;Date valeur;Montant dans la devise du compte;Devise du compte;"
         "Montant dans la devise de contre-valeur;Devise de contre-valeur;Rubriques;Libell\xe9;D\xe9tail du mouvement;"
         "Remarque;Date de comptabilisation en budget\r\n",
         3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra line puts something after the titles, so the header is not also the end of the
        // file.
        Use(c.text + "x\r\n");
        ASSERT_TRUE(IsMovementCsvFile(*fields));
        // A new reader for each case, so a column set found earlier cannot carry over.
        MovementCsvReader reader(*fields);
        ASSERT_TRUE(ReadMovementCsvHeader(reader));
        EXPECT_EQ(reader.columnSet, c.set);
        EXPECT_EQ(reader.accountColumns, c.account);
    }
    // The account-and-counterpart export begins with the same title; it is left to its own position.
    Use("Num\xe9ro de compte;Nom du compte;Compte partie adverse;Num\xe9ro de mouvement\r\nx\r\n");
    EXPECT_FALSE(IsMovementCsvFile(*fields));
    // A refusal rewinds too, so another detector can start from the first byte.
    EXPECT_EQ(memory->GetPosition(), 0u);
}

TEST_F(HeadingAndMovementLayoutsTest, MovementSetOneLinesDropThePointsOfTheirAmounts) {
    // In "-1.234,56" the point is dropped and the comma taken as the decimal mark, giving
    // -1234.56. Runs of blanks in the label shrink to one. The second row has text for its amount
    // and throws.
    Use(kMovementSetOne + "1;15/01/2024;15/01/2024;Achat   en    ligne;-1.234,56\r\n2;16/01/2024;x;Y;pas un montant\r\n");
    MovementCsvReader reader(*fields);
    ASSERT_TRUE(ReadMovementCsvHeader(reader));
    BankCsvLine line;
    ASSERT_TRUE(ReadMovementCsvLine(reader, line));
    EXPECT_EQ(Bytes(line.libelle), "Achat en ligne");
    EXPECT_DOUBLE_EQ(line.amount, -1234.56);
    EXPECT_EQ(line.date, Day(15, 1, 2024));
    EXPECT_THROW(ReadMovementCsvLine(reader, line), CPException);
}

TEST_F(HeadingAndMovementLayoutsTest, PostedEffectiveLinesReadWhatTheyCan) {
    // The posted date is month first and the effective date day first; the line takes the
    // effective one. Rows need at least six cells, although the heading has eight titles.
    Use("Account#\tDate-Posted\tEffective-Date\tAmount\tT\tCheque#\tDescription\tM\r\n"
        "1\t01/14/2024\tdemain\t1,234.56\t12345678\t  A  \r\n"
        "1\t01/14/2024\t16/01/2024\tmille\t\tB\r\n"
        "1\t01/14/2024\t17/01/2024\t1.00\t\r\n");
    ASSERT_TRUE(IsPostedEffectiveTabFile(*tabs));
    BankCsvReader reader(*tabs);
    ASSERT_TRUE(ReadPostedEffectiveTabHeader(reader));
    BankCsvLine line;
    ASSERT_TRUE(ReadPostedEffectiveTabLine(reader, line));
    EXPECT_DOUBLE_EQ(line.amount, 1234.56);
    // The number is cut to seven characters, so "12345678" loses its last digit.
    EXPECT_EQ(Bytes(line.numero), "1234567");
    EXPECT_EQ(Bytes(line.libelle), "A");
    ASSERT_TRUE(ReadPostedEffectiveTabLine(reader, line));
    EXPECT_EQ(line.date, Day(16, 1, 2024));
    // The same line object held 1234.56 before, so the zero shows that the reader resets an amount
    // it cannot read.
    EXPECT_DOUBLE_EQ(line.amount, 0.0);
    // Five cells: no line.
    EXPECT_FALSE(ReadPostedEffectiveTabLine(reader, line));
}

std::string PortefeuilleAccountLine(const std::string& date, const std::string& debit, const std::string& credit) {
    std::string text = "x";
    // Columns count from 1 and the first is the "x", so the loop adds 19 separators and fills
    // columns 10, 15, 18, 19 and 20. The balance has an apostrophe between thousands, which must
    // read as 1000.00.
    for (int column = 2; column <= 20; ++column) {
        text += ";";
        text += column == 10 ? date : column == 15 ? "LIBELLE" : column == 18 ? debit : column == 19 ? credit
                                                                 : column == 20 ? "1'000.00" : "";
    }
    return text + "\r\n";
}

TEST_F(HeadingAndMovementLayoutsTest, PortefeuilleAccountFormWithoutSubAmount) {
    std::string titles = "Date d'\xe9valuation;Portefeuille";
    for (int column = 3; column <= 20; ++column)
        titles += ";T";
    Use(titles + "\r\n" + PortefeuilleAccountLine("15.01.2024", "1'250.00", "") +
        PortefeuilleAccountLine("16.01.2024", "", "-80.50") + PortefeuilleAccountLine("17.01.2024", "oops", ""));
    CPFileSpec csv;
    // The spec supplies a name and the bytes come from memory. The upper-case extension is
    // accepted, while the same content named .txt is refused.
    PathToFileSpec("/tmp/RELEVE.CSV", csv);
    CPFileSpec text;
    PathToFileSpec("/tmp/releve.txt", text);
    EXPECT_TRUE(DetectCsvPortefeuilleStatement(csv, *fields));
    EXPECT_FALSE(DetectCsvPortefeuilleStatement(text, *fields));
    CsvPortefeuilleReader reader(*fields);
    // A starting value that the header check has to replace.
    std::uint8_t form = 9;
    ASSERT_TRUE(CheckCsvPortefeuilleHeader(reader, form));
    EXPECT_EQ(form, kPortefeuilleAccountForm);
    EXPECT_EQ(reader.hasSubAmount, 0);
    // A credit written negative is made positive; an amount that does not read stays 0.
    const std::vector<std::string> expected = {"15/01/24|LIBELLE|-1250.00|1000.00", "16/01/24|LIBELLE|80.50|1000.00",
                                               "17/01/24|LIBELLE|0.00|1000.00"};
    // The reader fills its own wider line type; the assignment hands Lines the common fields that
    // it prints.
    EXPECT_EQ(Lines([&](BankCsvLine& line) {
                  CsvPortefeuilleLine read;
                  const bool yes = ReadCsvPortefeuilleStatement(reader, form, read);
                  line = read;
                  return yes;
              }),
              expected);
}

TEST_F(HeadingAndMovementLayoutsTest, PortefeuilleCardLinesEndAtALineOfOneField) {
    // Empty lines before the titles and before the first row are skipped, but "FIN", a line of one
    // field, ends the reading, so row B is not returned.
    Use("\r\nCompte/numero de carte;Date d'achat;Texte comptable;a;b;c;d;e;f;g\r\n"
        "\r\n4970;14.01.2024;A;;;;;45.00;;15/01/2024\r\nFIN\r\n4970;14.01.2024;B;;;;;1.00;;15/01/2024\r\n");
    CPFileSpec csv;
    PathToFileSpec("/tmp/carte.csv", csv);
    ASSERT_TRUE(DetectCsvPortefeuilleStatement(csv, *fields));
    CsvPortefeuilleReader reader(*fields);
    std::uint8_t form = 9;
    ASSERT_TRUE(CheckCsvPortefeuilleHeader(reader, form));
    EXPECT_EQ(form, kPortefeuilleCardForm);
    CsvPortefeuilleLine line;
    ASSERT_TRUE(ReadCsvPortefeuilleStatement(reader, form, line));
    EXPECT_EQ(Bytes(line.numeroCarte), "4970");
    // The eighth cell holds the charge as a positive 45.00, and the reader turns it negative.
    EXPECT_DOUBLE_EQ(line.amount, -45.0);
    // The date comes from the tenth cell, 15 January, not from the purchase date of 14 January in
    // the second.
    EXPECT_EQ(line.date, Day(15, 1, 2024));
    EXPECT_FALSE(ReadCsvPortefeuilleStatement(reader, form, line));
}

}  // namespace
