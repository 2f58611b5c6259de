// The rules a title-row layout's data gives its one reading routine, where the golden statements
// show only one side of them: the file's name, the forms of dates and amounts, the rest of a line
// joining the label, and a line that does not end where it should.

#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Runs small bank files through title-row layouts chosen by position and compares the result as
// one text. Load replaces the content of the shared memory stream, Detect asks whether the layout
// accepts that content under a given file name, and Read collects the lines until the end or an
// exception. A test must load its text before it detects or reads.
class TitleRowLayoutTest : public testing_locale::ParisTest {
protected:
    // The stream is emptied first, as a shorter text would otherwise leave the tail of the longer
    // one before it. The last step goes back to the start for the reader.
    void Load(const std::string& bytes) {
        memory.SetSize(0);
        memory.SetPosition(0, CPStream::kFromStart);
        std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
        memory.Write(bytes.data(), length);
        memory.SetPosition(0, CPStream::kFromStart);
    }
    // Only the name matters here: the test creates no file at that path, and the content comes
    // from the memory stream.
    bool Detect(std::uint8_t position, const char* name) {
        CPFileSpec file;
        PathToFileSpec(std::string("/tmp/") + name, file);
        return DetectTitleRowLayout(*FindTitleLineLayout(position), lines, fields, file);
    }
    // "date|label|amount" a line, then "end", or "throw" and the message.
    std::string Read(std::uint8_t position) {
        const TitleRowLayout& layout = *FindTitleLineLayout(position);
        // Declared outside the try block so that the lines read before an exception are kept and
        // the message is added after them.
        std::ostringstream read;
        try {
            ReadWithTitleRowLayout(layout, lines, fields, [&](BankCsvReader& reader) {
                if (!ReadTitleRowHeader(layout, reader)) {
                    read << "no titles";
                    return;
                }
                BankCsvLine line;
                while (ReadTitleRowLine(layout, reader, line)) {
                    Str255 date;
                    DateToPString(line.date, date);
                    // A Pascal string has its length in byte 0 and its characters from byte 1, so
                    // it is copied by length and not up to a zero.
                    read << std::string(reinterpret_cast<const char*>(date + 1), date[0]) << "|"
                         << std::string(reinterpret_cast<const char*>(line.libelle + 1), line.libelle[0]) << "|"
                         << line.amount << "\n";
                }
                read << "end";
            });
        } catch (const CPException& failure) {
            const ConstStringPtr message = failure.GetMessage();
            read << "throw " << std::string(reinterpret_cast<const char*>(message + 1), message[0]);
        }
        return read.str();
    }

    CPHandleStream memory{true, true};
    CPCSVStream fields{memory, ';', true};
    CPTabCrStream lines{memory, true};
};

// The ending counts in either case, and the same content is refused under another ending. The
// apostrophe groups digits in this layout: -1'234.50 reads as -1234.5.
TEST_F(TitleRowLayoutTest, OnlyACsvFileNameIsTakenForAccountingTexts) {
    Load("Date;Texte comptable;x;x;x;Solde\r\n15.01.2024;CAFE;;-1'234.50;;9'000.00\r\n");
    EXPECT_TRUE(Detect(8, "releve.csv"));
    EXPECT_TRUE(Detect(8, "RELEVE.CSV"));
    EXPECT_FALSE(Detect(8, "releve.txt"));
    EXPECT_EQ(Read(8), "15/01/24|CAFE|-1234.5\nend");
}

TEST_F(TitleRowLayoutTest, LinesReadAsTheirLayoutSays) {
    // The literals are cut after some accented letters because the next letter, such as the b of
    // "bit" or the d of "dit", is a hex digit and would be taken into the escape.
    const std::string kDebitCredit = "Date d'op\xe9ration;Libell\xe9 de l'op\xe9ration;Date de valeur;D\xe9" "bit (EUR);"
                                     "Cr\xe9" "dit (EUR)\r\n";
    const std::string kMovement = "Num\xe9ro de compte;Nom du compte;Compte partie adverse;Num\xe9ro de mouvement;"
                                  "Date comptable;Date valeur;Montant;Devise;Libell\xe9s;D\xe9tails du mouvement;"
                                  "Message\r\n";
    // Layouts 18 and 7 get the same kind of bad line, with words for a date and one field too
    // many. Layout 18 looks at the line's end first and stops quietly; layout 7 reads the date
    // first and throws. Layout 36 turns a debit of 700,00 into -700 and gives 0 when both columns
    // are empty. Layout 23 trims its last three fields and joins them with single blanks.
    const struct Case {
        const char* what;
        std::uint8_t position;
        std::string bytes;
        // Holds the good lines as well as the ending, so a case that throws also shows that the
        // lines before the bad one were delivered.
        const char* read;
    } cases[] = {
        {"debit, else credit, else nothing", 36,
         kDebitCredit + "15/01/2024;LOYER;15/01/2024; 700,00 ;;\r\n16/01/2024;PAIE;16/01/2024;;2 000,50;\r\n"
                        "17/01/2024;RIEN;17/01/2024;;;\r\n",
         "15/01/24|LOYER|-700\n16/01/24|PAIE|2000.5\n17/01/24|RIEN|0\nend"},
        {"credit less debit, English amounts", 35,
         "HSBC2XLS\r\n01/02/2024;CARTE;$1,234.50;\r\n02/02/2024;VIR;;10.00\r\n",
         "01/02/24|CARTE|-1234.5\n02/02/24|VIR|10\nend"},
        {"the fields past the label join it, trimmed", 23,
         kMovement + "BE1;Moi;BE2;7;15/01/2024;15/01/2024;1.234,50;EUR;  LOYER ; janvier ;ref\r\n",
         "15/01/24|LOYER janvier ref|1234.5\nend"},
        {"year first, none before 2000", 37,
         "Date operation\tDate de comptabilisation\tCategorie operation\tLibelle operation\tLibelle simplifie\t"
         "Montant operation\tPointage operation\r\n2024-01-15\t2024-01-16\tx\tLOYER\tl\t-700,00\tx\r\n"
         "1999-12-31\t2000-01-01\tx\tANCIEN\tl\t1,00\tx\r\n",
         "15/01/24|LOYER|-700\nthrow Date incorrecte !"},
        {"a line that goes on past its columns stops the reading, unread", 18,
         "Num_ro de compte;Date;Date de valeur;Libell_ 1;Libell_ 2;Commentaire;Montant;Monnaie\r\n"
         "BE1;15.01.2024;15.01.2024;LOYER;janvier;;-700,00;EUR\r\n"
         "BE1;pas une date;15.01.2024;X;;;1,00;EUR;de trop\r\n",
         "15/01/24|LOYER janvier|-700\nend"},
        {"a line read before its end is checked", 7,
         "dateOp;dateVal;label;category;amount;accountNum;accountLabel;accountBalance\r\n"
         "15/01/2024;15/01/2024;LOYER;x;-700,00;1;C;300,00\r\n"
         "pas une date;15/01/2024;X;x;1,00;1;C;301,00;de trop\r\n",
         "15/01/24|LOYER|-700\nthrow Date incorrecte !"},
        {"the bank's misspelt amount title, a quoteless label's blanks", 34,
         "Extrait;Date;Date Valeur;Compte;Description;Mopntant;x;Devise\r\n"
         "1;15/01/2024;15/01/2024;BE1;PRLV\xe6" "EDF;-12,50;x;EUR;z\r\n",
         "15/01/24|PRLV EDF|-12.5\nend"},
    };
    // All cases share one fixture and its streams. Their separators differ, with tabs in one case
    // and semicolons in the others, so each layout has to set its own.
    for (const Case& c : cases) {
        Load(c.bytes);
        EXPECT_TRUE(Detect(c.position, "releve.csv")) << c.what;
        EXPECT_EQ(Read(c.position), c.read) << c.what;
    }
}

}  // namespace
