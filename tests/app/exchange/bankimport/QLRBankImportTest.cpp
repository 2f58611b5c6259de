// Statement files into the downloaded lines: the extension test, zipped statements unpacked beside
// the archive within their bounds, the date filter, card lines without duplicates, the statement
// deleted only after success, the list importer and the bank balance question. A layout of the
// test's own stands in for the statement readers.

#include "app/exchange/bankimport/QLRBankImport.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileStream.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/ToolProcess.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_bankimport;

constexpr std::uint8_t kTestPosition = 3;

// "TESTRELEVE" and an optional balance, then one record per line: date, label, amount. A label
// "BOOM" fails the import; with a balance, the routine sets it after every line.
bool DetectTestLayout(QLRStatementSource& source) {
    // The first field alone decides whether the statement is of this layout, so a file that starts
    // with anything but TESTRELEVE is refused.
    Str255 field;
    bool endOfRecord = false;
    source.tab.ReadField(field, endOfRecord);
    // Reading the field moved the file's position; going back to the start hands the file on as it
    // was received.
    source.file.SetPosition(0, CPStream::kFromStart);
    return Bytes(field) == "TESTRELEVE";
}

// Reads the header, gives the records to a QLRImportFrame one by one and closes with Finish. The
// BOOM exception leaves before Finish, with the earlier lines already added to the frame; the
// tests on failed imports rely on that path.
void ImportTestLayout(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    QLRImportFrame frame(module, store);
    source.file.SetPosition(0, CPStream::kFromStart);
    Str255 field;
    bool endOfRecord = false;
    source.tab.ReadField(field, endOfRecord);
    double balance = 0.0;
    bool hasBalance = false;
    // A header that ends right after TESTRELEVE has no balance. Otherwise its second field is read
    // as one, and counts only if it parses as a number.
    if (!endOfRecord) {
        source.tab.ReadField(field, endOfRecord);
        hasBalance = PStringToDouble(field, balance);
    }
    // In card mode the card lines are begun before the first AddLine.
    if (frame.InCardMode())
        frame.BeginCardLines(nullptr);
    // Three fields are read per record without looking at endOfRecord, so a test's record must
    // have its date, label and amount. The loop ends when the position reaches the file's size,
    // after the last record's return character.
    while (source.file.GetPosition() < source.file.GetSize()) {
        Str255 date;
        Str255 label;
        Str255 amount;
        source.tab.ReadField(date, endOfRecord);
        source.tab.ReadField(label, endOfRecord);
        source.tab.ReadField(amount, endOfRecord);
        // Thrown before AddLine, so the BOOM record itself is never added, while those above it
        // have been.
        if (Bytes(label) == "BOOM")
            throw CPException::FromStringList(258, 18);
        CPDate when = 0;
        double value = 0.0;
        TextToCPDate(date, when, false);
        PStringToDouble(amount, value);
        frame.AddLine(when, label, value, nullptr, true);
        // The balance takes the date of the line just read, so after the loop the last line's date
        // stands, even if an earlier line was newer.
        if (hasBalance)
            module.SetBankBalance(when, balance);
    }
    frame.Finish();
    frame.AskBalanceIfWanted(source.interactive);
}

// Puts the test layout in place of the one at kTestPosition for the length of a test and creates
// the "dl" folder, where the statements are written. Tests build a text with Statement, save it
// with WriteStatement, run Import, then compare Held, ReadStore and Prefs.
class BankImportDispatchTest : public BankImportTest {
protected:
    BankImportDispatchTest() {
        SetStatementLayout(kTestPosition, DetectTestLayout, ImportTestLayout);
        std::filesystem::create_directories(Path("dl"));
    }
    // The layout is registered outside the fixture object, so it is cleared here; otherwise it
    // would outlast the test.
    ~BankImportDispatchTest() override { SetStatementLayout(kTestPosition, nullptr, nullptr); }

    // Records end with a return character, without a line feed. One line "10/06/24\tA\t-1,00" with
    // balance "99,50" gives "TESTRELEVE\t99,50\r10/06/24\tA\t-1,00\r".
    std::string Statement(const std::vector<std::string>& lines, const std::string& balance = "") {
        std::string text = "TESTRELEVE" + (balance.empty() ? "" : "\t" + balance) + "\r";
        for (const std::string& line : lines)
            text += line + "\r";
        return text;
    }
    CPFileSpec WriteStatement(const std::string& name, const std::string& text) {
        testing_files::WriteFileText(Path("dl/" + name), text);
        return Spec("dl/" + name);
    }
    // The store's location is asked of the module, so the import writes to the module's own store.
    // With interactive left false, the test layout passes false to AskBalanceIfWanted.
    bool Import(const CPFileSpec& statement, bool interactive = false) {
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        return ImportBankFile(*module, store, statement, false, interactive);
    }
    std::vector<std::string> Folder(const std::string& name) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(name)))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no specified order, so they are sorted before being
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The held lines: kind and label.
    std::string Held() {
        std::string text;
        // Line numbers start at 1, hence the inclusive upper bound.
        for (std::uint32_t index = 1; index <= module->GetHeldLines().GetCount(); ++index) {
            QLRInternetDataItem item;
            module->GetHeldLines().GetItem(index, item);
            // The kind is four characters taken by explicit length, so no terminator is needed:
            // "OPER" and "LOYER" give "OPER LOYER".
            text += (text.empty() ? "" : "|") + std::string(item.kind, 4) + " " + Bytes(item.libelle);
        }
        return text;
    }
    void Zip(const std::string& archive, const std::vector<std::string>& files) {
        // With -j the archive stores bare names: "e/0.txt" goes in as "0.txt".
        std::vector<std::string> arguments{"-q", "-j", Path(archive)};
        for (const std::string& file : files)
            arguments.push_back(Path(file));
        const platform::ToolResult run = platform::RunTool("/usr/bin/zip", arguments, {});
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
        // is reported as failed.
        ASSERT_TRUE(run.ended && run.exitCode == 0);
    }
};

TEST(BankFileExtensionTest, ADotAndTheExtensionEndTheName) {
    // A Pascal string: the length byte 3, then the letters. An extension starting with a
    // hexadecimal digit, a to f included, would need the literal split after \x03, since the
    // escape would swallow it.
    static const unsigned char kZip[] = "\x03zip";
    struct Case {
        const char* name;
        bool zip;
    };
    // Case is ignored and a bare ".zip" counts. "relevezip" lacks the dot, and "releve.zip.txt"
    // has the extension elsewhere than at the end.
    const Case cases[] = {{"RELEVE.ZIP", true}, {".zip", true}, {"releve.Zip", true},
                          {"relevezip", false}, {"zip", false},  {"releve.zip.txt", false}};
    for (const Case& c : cases) {
        CPFileSpec spec;
        ASSERT_TRUE(PathToFileSpec(std::string("/tmp/") + c.name, spec));
        EXPECT_EQ(HasFileExtension(spec, kZip), c.zip) << c.name;
    }
}

TEST_F(BankImportDispatchTest, AZippedStatementIsImportedAndNothingIsLeftBehind) {
    OpenModule();
    // Written outside "dl", so the file zipped here and the user's file of the same name remain
    // two separate files.
    testing_files::WriteFileText(Path("releve.txt"), Statement({"10/06/24\tLOYER\t-500,00", "11/06/24\tEDF\t-80,00"}));
    Zip("dl/releve.zip", {"releve.txt"});
    // The user's own file of the same name beside the archive is neither replaced nor deleted.
    testing_files::WriteFileText(Path("dl/releve.txt"), "le mien");
    EXPECT_TRUE(Import(Spec("dl/releve.zip")));
    EXPECT_EQ(Held(), "OPER LOYER|OPER EDF");
    EXPECT_EQ(Folder("dl"), (std::vector<std::string>{"releve.txt", "releve.zip"}));
    EXPECT_EQ(testing_files::ReadFileText(Path("dl/releve.txt")), "le mien");
    EXPECT_EQ(ReadStore(), "OPER\t10/06/24\tLOYER\t-500,00\t\t\rOPER\t11/06/24\tEDF\t-80,00\t\t\r");
    // The import date is that of the newest line, 11 June, not the 15 June of the test's clock.
    EXPECT_EQ(Prefs().importDate, Day(11, 6));
}

TEST_F(BankImportDispatchTest, AnArchiveOverTheBoundIsNotUnpacked) {
    OpenModule();
    std::vector<std::string> files;
    // Each entry is a valid statement, so unpacking even one of the 257 could show up as a LOYER
    // line in Held.
    for (int n = 0; n < 257; ++n) {
        const std::string name = "e/" + std::to_string(n) + ".txt";
        std::filesystem::create_directories(Path("e"));
        testing_files::WriteFileText(Path(name), Statement({"10/06/24\tLOYER\t-500,00"}));
        files.push_back(name);
    }
    Zip("dl/gros.zip", files);
    // The archive itself is then the statement, which no layout reads.
    prompts.ExpectAlert("Le format du fichier internet \u00ab\u00a0gros.zip\u00a0\u00bb n'est pas reconnu : aucune "
                        "\u00e9criture bancaire n'a \u00e9t\u00e9 import\u00e9e !");
    EXPECT_FALSE(Import(Spec("dl/gros.zip")));
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Folder("dl"), std::vector<std::string>{"gros.zip"});
}

TEST_F(BankImportDispatchTest, TheSameStatementTwiceAddsNothing) {
    OpenModule();
    const CPFileSpec statement = WriteStatement("r.txt", Statement({"10/06/24\tA\t-1,00", "12/06/24\tB\t-2,00"}));
    // The first import moves the import date to 12 June. The second finds nothing new and still
    // counts as a success.
    EXPECT_TRUE(Import(statement));
    EXPECT_TRUE(Import(statement));
    EXPECT_EQ(Held(), "OPER A|OPER B");
    // Older lines than the last import add nothing either; a newer one does.
    EXPECT_TRUE(Import(WriteStatement("s.txt", Statement({"11/06/24\tC\t-3,00", "13/06/24\tD\t-4,00"}))));
    EXPECT_EQ(Held(), "OPER A|OPER B|OPER D");
    EXPECT_EQ(Prefs().importDate, Day(13, 6));
}

TEST_F(BankImportDispatchTest, TheBalanceSetAfterEveryLineIsWrittenOnce) {
    OpenModule();
    struct Inte : CPListener {
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            // The comparison adds 1 for a balance message and 0 for any other.
            count += kind == qlr_inte_message::kKind && number == qlr_inte_message::kBalance;
        }
        int count = 0;
    } inte;
    static_cast<QLRModule&>(*module).AddListener(&inte);
    EXPECT_TRUE(Import(WriteStatement("r.txt", Statement({"10/06/24\tA\t-1,00", "12/06/24\tB\t-2,00"}, "99,50"))));
    // The layout sets the balance twice, once per line, yet listeners hear of it once.
    EXPECT_EQ(inte.count, 1);
    EXPECT_DOUBLE_EQ(Prefs().solde, 99.5);
    EXPECT_EQ(Prefs().date, Day(12, 6));
}

TEST_F(BankImportDispatchTest, CardPointingRecordsCardLinesWithoutDuplicates) {
    const std::int16_t card = AddMode("Visa", 2, "4970 XXXX XXXX 1234", true);
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) {
        prefs.encoursMode = static_cast<std::uint16_t>(card);
        prefs.importDate = Day(1, 6);
    });
    WriteStore("OPER\t05/06/24\tDEBIT CARTE\t-100,00\t\t\r");
    OpenModule();
    module->SelectLineAndRows(1, {});
    module->ToggleCardPointing();
    ASSERT_TRUE(module->IsCardPointing());
    // The two CARREFOUR records differ only in sign and leave one held line. ANCIEN is dated
    // before the import date of 1 June and is still taken: that date does not filter card lines.
    const std::string lines = Statement({"12/06/24\tCARREFOUR\t-20,00", "12/06/24\tCARREFOUR\t20,00",
                                         "13/06/24\tAMAZON\t-15,00", "20/05/24\tANCIEN\t-5,00"});
    EXPECT_TRUE(Import(WriteStatement("c.txt", lines)));
    EXPECT_TRUE(Import(WriteStatement("c.txt", lines)));
    EXPECT_EQ(Held(), "ECCB ANCIEN|OPER DEBIT CARTE|ECCB CARREFOUR|ECCB AMAZON");
    // Card lines leave the import date alone, although the newest is of 13 June.
    EXPECT_EQ(Prefs().importDate, Day(1, 6));
    QLRInternetDataItem item;
    // Held lines are in date order, 20 May, 5 June, 12 June, 13 June, so the third is CARREFOUR.
    // It carries the number of the card.
    module->GetHeldLines().GetItem(3, item);
    EXPECT_EQ(Bytes(item.numero), "4970 XXXX XXXX 1234");
}

TEST_F(BankImportDispatchTest, TheStatementIsDeletedOnlyAfterASuccess) {
    OpenModule();
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.deleteImportFile = 1; });
    EXPECT_TRUE(Import(WriteStatement("ok.txt", Statement({"10/06/24\tA\t-1,00"}))));
    prompts.ExpectAlert(std::nullopt);
    EXPECT_FALSE(Import(WriteStatement("ko.txt", Statement({"11/06/24\tBOOM\t-1,00"}))));
    EXPECT_EQ(Folder("dl"), std::vector<std::string>{"ko.txt"});
}

// A statement that fails part way changes nothing, so that neither a retry nor the corrected
// statement takes the lines before the failure twice.
TEST_F(BankImportDispatchTest, AFailedImportLeavesNoLineBehindAndTheCorrectedFileImportsEachOnce) {
    WriteStore("OPER\t01/06/24\tANCIENNE\t-9,00\t\t\r");
    ChangePrefs([](QLRCompteInternetPrefs& prefs) {
        prefs.solde = 10.0;
        prefs.date = Day(1, 6);
    });
    OpenModule();
    const std::string before = ReadStore();
    const CPFileSpec failing =
        WriteStatement("r.txt", Statement({"10/06/24\tA\t-1,00", "11/06/24\tB\t-2,00", "12/06/24\tBOOM\t-3,00"}, "99,50"));
    // The second attempt must start from the same state as the first: an import date moved by the
    // failure would show here, as would stored lines.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        prompts.ExpectAlert(std::nullopt);
        EXPECT_FALSE(Import(failing)) << attempt;
        EXPECT_EQ(ReadStore(), before) << attempt;
        EXPECT_EQ(Held(), "OPER ANCIENNE") << attempt;
        EXPECT_EQ(Prefs().importDate, 0u) << attempt;
        EXPECT_DOUBLE_EQ(Prefs().solde, 10.0) << "the balance set before the failure is dropped";
    }
    // Had the failure left an import date of 11 June, A would now be dropped as too old.
    EXPECT_TRUE(Import(WriteStatement("r.txt", Statement({"10/06/24\tA\t-1,00", "11/06/24\tB\t-2,00",
                                                           "12/06/24\tC\t-3,00"}, "99,50"))));
    EXPECT_EQ(Held(), "OPER ANCIENNE|OPER A|OPER B|OPER C");
    EXPECT_EQ(ReadStore(), before + "OPER\t10/06/24\tA\t-1,00\t\t\rOPER\t11/06/24\tB\t-2,00\t\t\r"
                                    "OPER\t12/06/24\tC\t-3,00\t\t\r");
    EXPECT_EQ(Prefs().importDate, Day(12, 6));
    EXPECT_DOUBLE_EQ(Prefs().solde, 99.5);
}

// The statements downloaded for the account go once imported; one whose import failed stays, since
// its lines are in no store.
TEST_F(BankImportDispatchTest, ADownloadedStatementWhoseImportFailedStaysInTheDownloadFolder) {
    CPFileSpec compteFile;
    compte->GetFileSpec(compteFile);
    const auto download = [&](const std::string& text) {
        Str255 name;
        CopyPString(name, P("releve.txt"), 255);
        CPFileSpec file;
        EXPECT_TRUE(group.NewMainStatementFileSpec(compteFile, name, file));
        testing_files::WriteFileText(FileSpecToPath(file), text);
        return file;
    };
    const CPFileSpec good = download(Statement({"10/06/24\tA\t-1,00"}));
    // The first file exists by the time the second is requested, so the same name "releve.txt" has
    // to give two distinct files.
    const CPFileSpec bad = download(Statement({"11/06/24\tB\t-2,00", "12/06/24\tBOOM\t-3,00"}));
    prompts.ExpectAlert(std::nullopt);
    module->ImportFiles();
    EXPECT_FALSE(FileSpecIsFile(good));
    EXPECT_TRUE(FileSpecIsFile(bad));
    // B precedes BOOM in the failing file and is not held, while the other file's A is kept.
    EXPECT_EQ(Held(), "OPER A");
}

TEST_F(BankImportDispatchTest, AListLeavesItsBalanceAndTheNewestDate) {
    OpenModule();
    CPArray_T<CPComptaReleveItem> items;
    const auto element = [&](std::uint8_t type, CPDate date, const std::string& label, double amount) {
        CPComptaReleveItem item;
        item.type = type;
        item.date = date;
        CopyPString(item.libelle, P(label), 255);
        item.montant = amount;
        items.AddItem(item);
    };
    // The balance is dated 14 June, later than both operations, yet the import date becomes 12
    // June: only operations count for it.
    element(CPComptaReleveItem::kBalance, Day(14, 6), "", 1234.56);
    element(CPComptaReleveItem::kOperation, Day(12, 6), "B", -2.0);
    element(CPComptaReleveItem::kOperation, Day(10, 6), "A", -1.0);
    CPFileSpec store;
    module->GetStoreFileSpec(store);
    ImportStatementItemsToFile(*module, store, items);
    EXPECT_DOUBLE_EQ(Prefs().solde, 1234.56);
    EXPECT_EQ(Prefs().importDate, Day(12, 6));
    // The list comes newest first. The held lines are sorted by date, whereas the store keeps the
    // list's order.
    EXPECT_EQ(Held(), "OPER A|OPER B");
    // The balance record is in the store until the next rewrite.
    EXPECT_EQ(ReadStore(), "SOLD\t14/06/24\t1234,56\rOPER\t12/06/24\tB\t-2,00\t\t\rOPER\t10/06/24\tA\t-1,00\t\t\r");
}

TEST_F(BankImportDispatchTest, TheBalanceQuestionKeepsAskingUntilANumber) {
    int beeps = 0;
    platform::SetAlertSoundSink([&] { ++beeps; });
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.solde = 10.0; });
    // "abc" is refused with one beep and the question returns; "1 234,56" is accepted, its space
    // ignored, as 1234.56.
    prompts.ExpectText("Veuillez entrer le solde lu sur Internet :", "abc")
        .ExpectText("Veuillez entrer le solde lu sur Internet :", "1 234,56");
    AskBankBalance(*module);
    EXPECT_EQ(beeps, 1);
    EXPECT_DOUBLE_EQ(Prefs().solde, 1234.56);
    // A typed balance is dated from the clock, 15 June, having no statement line to take a date
    // from.
    EXPECT_EQ(Prefs().date, Day(15, 6));
    // With no answer given, the balance stays as it was.
    prompts.ExpectText(std::nullopt, std::nullopt);
    AskBankBalance(*module);
    EXPECT_DOUBLE_EQ(Prefs().solde, 1234.56);
    // The sink refers to the local counter, so it must be removed before the test returns.
    platform::SetAlertSoundSink(nullptr);
}

TEST(CardNumbersTest, BlanksAsideEveryOtherCharacterIsAWildcard) {
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    // Without blanks, "12*4" faces "1234" and the star stands for the 3. A wildcard replaces
    // exactly one character, so lengths must agree: "1234" does not match "12345", and an empty
    // number matches only another empty one.
    const Case cases[] = {
        {"4970 XXXX XXXX 1234", "4970123456781234", true}, {"4970 XXXX XXXX 1234", "4970123456781235", false},
        {"", "", true},                                    {"", "1234", false},
        {"12*4", "1 2 3 4", true},                         {"1234", "12345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardNumbersMatch(P(c.a), P(c.b)), c.match) << c.a << " / " << c.b;
}

}  // namespace
