// A statement cut short, or broken, is refused whole: for each format its golden statement
// (GoldenStatements.h) is cut at chosen points, byte for byte, and imported into an account that
// already holds a line and a filter date. Each import shows the message that names the file and
// leaves the store, the lines shown, the bank balance and the filter date as they were; then the
// whole file imports every line its golden expects, none lost as already seen.

#include "tests/app/exchange/bankimport/formats/GoldenStatements.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_golden_statements;

// The damaged bytes made from the whole file's.
using Damage = std::function<std::string(const std::string& whole)>;

// One row of a test's table. The directory is a name under QLR_BANK_GOLDEN_DIR, and the damage
// must change that directory's input without emptying it, which the loop asserts before it
// imports.
struct CutPoint {
    const char* directory;
    // Text for the failure trace; nothing compares it with what the damage does, so keep the two
    // in step by hand.
    const char* where;
    Damage damage;
};

// Occurrences count from 1, and each further search starts one byte after the last hit, so
// overlapping matches count too. Too few matches give npos.
std::size_t Find(const std::string& whole, const std::string& marker, int occurrence) {
    std::size_t at = whole.find(marker);
    for (int seen = 1; seen < occurrence && at != std::string::npos; ++seen)
        at = whole.find(marker, at + 1);
    return at;
}

// The file up to `offset` bytes past the start of the marker's `occurrence`; empty when the file
// lacks the marker, which the test then reports.
Damage CutAt(std::string marker, std::size_t offset, int occurrence = 1) {
    // The marker, offset and occurrence are captured by copy, because the lambda sits in the table
    // and runs long after this call has returned.
    return [=](const std::string& whole) {
        const std::size_t at = Find(whole, marker, occurrence);
        // The offset may reach past the marker's own text. If it passes the end of the file,
        // substr returns the whole file and the test's ASSERT_NE reports it.
        return at == std::string::npos ? std::string() : whole.substr(0, at + offset);
    };
}

// The marker itself is kept: "<OFX>\r\n" has 7 bytes, so the cut falls 7 bytes past its start,
// after the line end.
Damage CutAfter(const std::string& marker, int occurrence = 1) { return CutAt(marker, marker.size(), occurrence); }

// With offset 0 the marker's first byte is the first one lost. A marker at the very start of a
// file would leave nothing, which reads as a missing marker.
Damage CutBefore(const std::string& marker, int occurrence = 1) { return CutAt(marker, 0, occurrence); }

// The file without the first `text`, else empty.
Damage Without(std::string text) {
    // What follows the removed text stays, so the file still ends as it should and the damage lies
    // in its middle.
    return [=](const std::string& whole) {
        const std::size_t at = whole.find(text);
        return at == std::string::npos ? std::string() : whole.substr(0, at) + whole.substr(at + text.size());
    };
}

// Nothing is taken away here; the unfinished part comes after an intact statement, so complete
// records precede the broken one.
Damage Adding(std::string text) {
    return [=](const std::string& whole) { return whole + text; };
}

// UTF-16 text, low byte first, as the cheque layout's statement is written.
std::string Wide(const std::string& text) {
    std::string wide;
    // The pair is built from a braced list because a literal "\0" would count as an empty string
    // and drop the high byte. Offsets into the result count bytes, two for a character.
    for (char c : text)
        wide += std::string{c, '\0'};
    return wide;
}

// Each test is a table of cut points handed to ExpectEachRefusedWhole. The golden fixture supplies
// the accounts and the expectations; the private helpers put the account in a known state before
// the damaged import.
class CutStatementTest : public GoldenStatementTest {
protected:
    // Each cut point, then the whole file, each into an account of its own.
    void ExpectEachRefusedWhole(const std::vector<CutPoint>& cuts) {
        // A failed ASSERT leaves this function and skips the remaining rows, while a failed EXPECT
        // lets the row go on.
        for (const CutPoint& cut : cuts) {
            SCOPED_TRACE(std::string(cut.directory) + ": " + cut.where);
            const fs::path directory = fs::path(QLR_BANK_GOLDEN_DIR) / cut.directory;
            const fs::path input = GoldenInput(directory);
            ASSERT_FALSE(input.empty());
            const std::string whole = ReadWholeFile(input);
            const std::string damaged = cut.damage(whole);
            ASSERT_FALSE(damaged.empty()) << "the golden statement lacks the cut's place";
            // A damage that changed nothing would send an intact file to an import that is
            // expected to fail.
            ASSERT_NE(damaged, whole);

            // This creates the account and its module, which HoldOneLine then uses, so the order
            // matters.
            OpenAccountFor(directory);
            HoldOneLine();
            // Taken once the held line is in the store: the refused import must leave this text
            // equal, and the whole file must append to it.
            const std::string before = StoreText();
            // The input's extension is kept, since detection can depend on it, as for the
            // value-date CSV statement. The same name goes into the expected alert.
            const std::string name = directory.filename().string() + input.extension().string();
            const CPFileSpec statement = Write(name, damaged);
            // Registered before the import that raises it, with the name exactly as the file was
            // written.
            prompts.ExpectAlert("Le fichier \u00ab\u00a0" + name +
                                "\u00a0\u00bb est incomplet ou endommag\u00e9 : aucune \u00e9criture n'a \u00e9t\u00e9 "
                                "import\u00e9e !");
            // Starts false, so a true afterwards can come only from the import.
            bool failed = false;
            CPFileSpec store;
            module->GetStoreFileSpec(store);
            ImportBankFile(*module, store, statement, false, true, &failed);
            EXPECT_TRUE(failed);
            EXPECT_EQ(StoreText(), before) << "nothing stored";
            EXPECT_EQ(Displayed(), "DEJA LA");
            // BalanceText gives "none" while the preferences hold no balance date, so a balance
            // stored by the refused import would show here.
            EXPECT_EQ(BalanceText(), "none");
            EXPECT_EQ(ImportDateText(), kHeldDate) << "the filter date stays";

            const GoldenExpectation expected = ReadExpectation(directory / "expected.txt");
            // The same name and account are used again, with the bytes replaced. Lines remembered
            // from the refused import would be skipped as duplicates now and be missing from the
            // store.
            ImportOnce(Write(name, whole), expected);
            EXPECT_EQ(StoreText(), before + expected.store) << "the whole file imports every line";
            EXPECT_EQ(BalanceText(), expected.balance);
            // "none" in the golden file means that its import sets no filter date; this account
            // already has one, so the held date is expected instead.
            EXPECT_EQ(ImportDateText(), expected.importDate == "none" ? kHeldDate : expected.importDate);
            module->Close();
        }
    }

private:
    // A line imported before, and the filter date before every line of the golden statements.
    void HoldOneLine() {
        // Date and amount go through the program's own formatters, so the record is written as the
        // current locale writes it.
        Str255 date;
        DateToPString(Day(1, 1, 2001), date);
        Str255 amount;
        DoubleToPString(amount, 2, false, -1.0);
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        // The record has six fields, the last two empty, and ends with a carriage return like the
        // lines ReadExpectation builds, so the two texts can be joined for comparison.
        testing_files::WriteFileText(Bytes(store.path), "OPER\t" + Bytes(date) + "\tDEJA LA\t" + Bytes(amount) + "\t\t\r");
        // This is the date that kHeldDate spells out; change both together.
        ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.importDate = Day(1, 1, 2001); });
        // The store was written directly to disk, so the module has to load it before its
        // displayed lines are rebuilt.
        module->LoadInternetFile(store);
        module->RebuildDisplayedLines();
    }

    CPFileSpec Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line ends and zero bytes as given. The temporary stream closes at the
        // end of this statement, so the file is complete before its spec is made.
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
        return Spec(Path(name));
    }

    static constexpr const char* kHeldDate = "01/01/01";
};

TEST_F(CutStatementTest, OfxCutAnywhereOrWithAnUnclosedTransactionIsRefused) {
    // Offsets count from the marker's start: 9 into "<MEMO>SALAIRE" leaves "<MEMO>SAL", and 4 into
    // "</OFX>" leaves "</OF". Removing the first </STMTTRN> keeps the file's end, so a check of
    // the closing tag alone would not catch it.
    ExpectEachRefusedWhole({
        {"12-ofx-sgml", "header only, up to <OFX>", CutAfter("<OFX>\r\n")},
        {"12-ofx-sgml", "after the sign-on", CutAfter("</SIGNONMSGSRSV1>\r\n")},
        {"12-ofx-sgml", "inside <STMTTRN>", CutBefore("<TRNAMT>1500.00")},
        {"12-ofx-sgml", "inside a value", CutAt("<MEMO>SALAIRE", 9)},
        {"12-ofx-sgml", "between two transactions", CutAfter("</STMTTRN>\r\n")},
        {"12-ofx-sgml", "before </BANKTRANLIST>", CutBefore("</BANKTRANLIST>")},
        {"12-ofx-sgml", "inside </OFX>", CutAt("</OFX>", 4)},
        {"12-ofx-sgml", "a transaction without </STMTTRN>", Without("</STMTTRN>")},
        {"12-ofx-xml-one-line", "inside <STMTTRN>", CutBefore("<TRNAMT>1500.00")},
        {"12-ofx-xml-one-line", "inside a value", CutAt("<NAME>VIR<", 8)},
        {"12-ofx-xml-one-line", "before </BANKTRANLIST>", CutBefore("</BANKTRANLIST>")},
        {"12-ofx-card-and-other-account", "inside a card's <STMTTRN>", CutBefore("<TRNAMT>-7.5")},
    });
}

TEST_F(CutStatementTest, QifRecordsAndHeadersCutBeforeTheirEndAreRefused) {
    // Several cuts fall exactly on a line end, where no field is broken and just the closing "^"
    // is missing. "PVIREMENT" cut at 4 leaves "PVIR", a field that still looks well formed.
    ExpectEachRefusedWhole({
        {"11-qif-month-first", "between two fields of a record", CutAfter("T1,234\r\n")},
        {"11-qif-month-first", "inside a field", CutAt("PVIREMENT", 4)},
        {"11-qif-month-first", "after a field, without \"^\"", CutAfter("PVIREMENT\r\n")},
        {"11-qif-month-first", "after a split, without \"^\"", CutAfter("$-234,56\r\n")},
        {"11-qif-month-first", "a last record without \"^\"", Adding("D01/06/2006\r\nT-9.99\r\nPSANS FIN")},
        {"11-qif-accounts", "inside an account header", CutAt("!Account", 4)},
        {"11-qif-accounts", "an account block without \"^\"", CutAfter("$1 500,00\r\n")},
    });
}

TEST_F(CutStatementTest, CfonbRecordsCutOrOfAnotherLengthAndStatementsWithoutTheirNewBalanceAreRefused) {
    // Taking out "PRLV EDF " removes 9 characters, so a record of 120 is left with 111 while the
    // records after it stay whole.
    ExpectEachRefusedWhole({
        {"29-cfonb-statement", "header only", CutBefore("0430004")},
        {"29-cfonb-statement", "inside a movement", CutAt("PRLV EDF", 4)},
        {"29-cfonb-statement", "before the new balance", CutBefore("0730004")},
        {"29-cfonb-statement", "inside the second statement", CutAt("SECOND RELEVE", 3)},
        {"29-cfonb-statement", "a record shorter than 120 characters", Without("PRLV EDF ")},
    });
}

TEST_F(CutStatementTest, CmiHeadersBlocksAndRecordsCutShortAreRefused) {
    // The marker ending in "|\r\n" stops on a complete line, so what is missing is the record
    // announced by the bar. "LCB FNAC" cut at 4 ends on the blank after "LCB".
    ExpectEachRefusedWhole({
        {"15-cmi-two-current-blocks", "inside the header", CutAt("Releve du", 5)},
        {"15-cmi-two-current-blocks", "after a \"|\" that promised a record", CutAfter("I1000,00\r\n|\r\n")},
        {"15-cmi-two-current-blocks", "inside a line", CutAt("LCHEQUE", 4)},
        {"15-cmi-two-current-blocks", "inside a record, between lines", CutAfter("M-100,00\r\n")},
        {"15-cmi-two-current-blocks", "inside a card block", CutAt("LCB FNAC", 4)},
    });
}

// The layouts of one operation a line under a row of titles, read from the same table.
TEST_F(CutStatementTest, TitleRowLinesCutInsideACellOrAfterASeparatorAreRefused) {
    // A date has 10 characters, so 4 leaves "16/0" and 11 keeps the separator too. The rest of a
    // marker just picks the right line. In "\"PRLV; EDF\"" the sixth byte is a semicolon inside
    // the quotes, which must not pass for the end of a cell.
    ExpectEachRefusedWhole({
        {"04-operation-time", "inside a cell", CutAt("16/01/2024;11:00", 4)},
        {"04-operation-time", "after a separator", CutAt("16/01/2024;11:00", 11)},
        {"05-statement-number", "inside a cell", CutAt("BE12;Compte;DUPONT;EUR;1;15/01/2024", 2)},
        {"05-statement-number", "after a separator", CutAt("BE12;Compte;DUPONT;EUR;1;15/01/2024", 5)},
        {"07-operation-value-dates", "inside a cell", CutAt("16/01/2024;16/01/2024;Relev", 4)},
        {"08-texte-comptable", "after a separator", CutAt("04.05.2010;VIREMENT", 11)},
        {"18-two-labels", "inside a cell", CutAt("12345;04.04.2012", 3)},
        {"20-counterparty", "after a separator", CutAt("16/01/2024;;PRLV", 11)},
        {"21-statement-number-loose", "inside a cell", CutAt("BE12;Compte;DUPONT;EUR;1;16/01/2024", 2)},
        {"23-movement-columns", "after a separator", CutAt("BE12;DUPONT;BE99;2;", 5)},
        {"31-card-statement", "inside a cell", CutAt("16/01/2024;CB GARE", 4)},
        {"32-premier-export", "inside a quoted field", CutAt("\"-1,234.56\"", 3)},
        {"32-premier-export", "after a separator", CutAt("Cleared,05/04/2010", 8)},
        {"33-statement-seven-columns", "inside a quoted field, after its separator", CutAt("\"PRLV; EDF\"", 6)},
        {"33-statement-seven-columns", "after a separator", CutAt("1;16.01.2024", 2)},
        {"34-extract-number", "inside a cell", CutAt("2;16/01/2024", 4)},
        {"35-spreadsheet-converted", "after a separator", CutAt("16/01/2024;VIREMENT", 11)},
        {"36-debit-credit-euros", "inside a cell", CutAt("16/01/2024;VIR;", 4)},
        {"37-booking-dates-tab", "after a tab", CutAt("2010-05-04\t", 11)},
    });
}

TEST_F(CutStatementTest, CsvAndTabLinesCutInsideACellOrAfterASeparatorAreRefused) {
    // The offset 30 skips "x;" and eight cells of three bytes, 26 in all, then keeps "16.0". In
    // the UTF-16 file 6 bytes are three characters and 7 split the fourth. The fixed-width offset
    // of 45 runs beyond its marker into the text that follows it.
    ExpectEachRefusedWhole({
        {"01-labelled-header", "inside a cell", CutAt("16/01/2024;16/01/2024;VIREMENT", 4)},
        {"01-labelled-header", "after a separator", CutAt("16/01/2024;16/01/2024;VIREMENT", 11)},
        {"02-account-kind", "inside a cell", CutAt("16/01/2024;VIR SALAIRE", 4)},
        {"02-account-kind", "after a separator", CutAt("16/01/2024;VIR SALAIRE", 11)},
        {"03-balance-preamble", "after a tab", CutAt("16/01/2024\t16/01/2024\tVIREMENT", 11)},
        {"06-operation-info", "inside a quoted field over two lines", CutAt("\"ECHEANCE", 5)},
        {"06-operation-info", "inside a cell", CutAt("16/01/2024;100,00", 4)},
        {"09-value-date-account", "inside a cell", CutAt("x;f2;f3;f4;f5;f6;f7;f8;f9;16.01.2024", 30)},
        {"09-value-date-card", "inside the card number", CutAt("4970123456789012345678901;14.01.2024;REMB", 4)},
        {"10-record-codes", "inside a record", CutAt("4;;;;EUR;;;;;16/01/2024", 12)},
        {"13-key-value-tabs", "after a tab", CutAt("16/01/2024\tVIR SALAIRE", 11)},
        {"14-key-value-semicolons", "inside a quoted field", CutAt("\"PRLV", 3)},
        {"14-key-value-semicolons", "inside a cell", CutAt("16/01/2024;VIR SALAIRE", 4)},
        {"16-balance-lines", "inside a line", CutAt("16/01/2024;16/01/2024;VIREMENT", 11)},
        {"17-account-name", "after a separator", CutAt("13 MAY 2010,SALARY", 12)},
        {"22-movement-set-three", "inside a cell", CutAt("BE12;DUPONT;2;16/01/2024", 2)},
        {"24-account-headings", "after a tab", CutAt("2010-05-04\t C \t100.00", 11)},
        {"25-posted-effective", "inside a cell", CutAt("12345\t01/15/2024", 3)},
        {"26-cheque-utf16", "inside a cell", CutAt(Wide("12345\t01/15/2024"), 6)},
        {"26-cheque-utf16", "inside a character", CutAt(Wide("12345\t01/15/2024"), 7)},
        {"27-cheque-fixed-width", "before the amount's end", CutAt("12345         01/15/2024", 45)},
        {"28-untitled-comma", "after a separator", CutAt("id1,ID2,x,4/4/09", 4)},
        {"30-payment-activity-long", "inside a quoted amount", CutAt("\"10,00\"", 3)},
        {"30-payment-activity-short", "after a separator", CutAt("16/01/2024,10:00,CET,Bob", 11)},
    });
}

}  // namespace
