// Documents as tab-separated text: copied and pasted with their lines, dropped, read field by
// field (a line count without lines, a short record, a month by name or number, a refused field,
// a refused line count with its lines), exported with the names line and read back the same, and
// a paid invoice's copy that leaves the invoice's receipt and printed document alone.

#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/business/sales/QLRUserFacturesImport.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/context/QLRInvoicingServices.h"
#include "model/descriptors/GroupDescriptors.h"
#include "platform/memory/Handles.h"
#include "platform/views/DialogPort.h"
#include "tests/app/business/sales/SalesListTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace cmd = qlr_factures_command;
using testing_pstring::Bytes;

// The expected prompts are written in UTF-8, two bytes for an accented letter, while the document
// fields further down hold one byte for it ("\x8E" in "Livr\x8E"); the two kinds of literal cannot
// be compared with each other.
const std::string kPasteQuestion = "Ajouter les op\xC3\xA9rations \xC3\xA0 partir du presse-papiers ?";

// Drop brings documents in as text through the list's commands, while StoreWithLines puts them
// straight into the group, so a test can set up its originals without relying on the import it
// checks.
class FacturesTextTest : public testing_sales_list::SalesListTest {
protected:
    // A record of the document fields in their order: those given (1-based), the others empty.
    static std::string Record(std::initializer_list<std::pair<int, const char*>> fields, int count = 61) {
        // Field n goes to index n - 1 without a check, so a given number must lie between 1 and
        // count.
        std::vector<std::string> texts(static_cast<std::size_t>(count));
        for (const auto& [n, text] : fields)
            texts[static_cast<std::size_t>(n - 1)] = text;
        // Tabs go between the fields and a CR after the last, so 61 fields give 60 tabs. {3,
        // "Mois"} and {43, "3"} come out as 2 tabs, "Mois", 40 tabs, "3", 18 tabs and the CR; the
        // empty fields have to be written for the others to stay in their columns.
        std::string record;
        for (std::size_t n = 0; n < texts.size(); ++n)
            record += texts[n] + (n + 1 == texts.size() ? "\r" : "\t");
        return record;
    }

    std::uint32_t Drop(QLRUserFactures& module, const std::string& text) {
        // The result is the growth of the group's count, so it tells of documents: a document
        // record followed by its two line records counts for 1.
        const std::uint32_t before = group.CountFactures();
        Commands(module).PostDropText(text.data(), static_cast<std::uint32_t>(text.size()));
        return group.CountFactures() - before;
    }

    // Returns the position the group gave the document, which the callers hand to Read, Select or
    // DeleteFacture.
    std::uint32_t StoreWithLines(const char* libelle, std::uint8_t etat, int lines, const char* numero = "F-9") {
        Facture facture;
        SetText(facture.header.libelle, libelle);
        facture.header.etat = etat;
        SetText(facture.header.numero, numero);
        facture.header.date = Day(2, 3);
        facture.header.client = static_cast<std::uint16_t>(client);
        // Line n has the quantity n and the price 10 n, so no two lines of a document are alike
        // and a lost or swapped line can be told.
        for (int n = 1; n <= lines; ++n)
            facture.AddLigne(Ligne(articleLivre, n, 10.0 * n, taux20));
        // The totals are fixed and do not follow the lines. The tests that use them check that
        // stored values are carried over, not that they add up.
        facture.header.total_ht = 10.0;
        facture.header.total_ttc = 12.0;
        facture.header.solde = 12.0;
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }
};

TEST_F(FacturesTextTest, CopiedDocumentsPasteBackWithTheirLinesAsOftenAsPasted) {
    auto module = OpenList();
    const std::uint32_t first = StoreWithLines("Cuisine", FactureHeader::kFacture, 2);
    const std::uint32_t second = StoreWithLines("Salon", FactureHeader::kDevis, 3);
    Select(*module, {first, second});
    ASSERT_TRUE(Enabled(*module, cmd::kCopy));
    ASSERT_TRUE(module->ProcessCommand(cmd::kCopy));
    const std::string copied = Clipboard();
    // Two document records, two lines of "Cuisine" and three of "Salon" make 7 records, each
    // closed by one CR.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\r'), 2 + 2 + 3) << "a record per document and per line";
    EXPECT_EQ(copied.find('\n'), std::string::npos) << "records end with CR alone";
    // What comes before the first CR is the first record. An export starts there with the column
    // names, "Date" first; a copy must start with a document.
    EXPECT_EQ(copied.substr(0, copied.find('\r')).find("Date\t"), std::string::npos) << "no names line";

    ASSERT_TRUE(Enabled(*module, cmd::kPaste));
    // The second round shows that a paste leaves the clipboard as it was. The last id is taken
    // anew in each round, so that AddedAfter gives the two documents of that round alone.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::uint32_t last = LastID();
        // The answer has to be queued before the command that asks the question. Button 1 accepts;
        // the end of this test answers with 2, Cancel.
        prompts.ExpectAlert(kPasteQuestion, 1);
        ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
        const std::vector<Facture> pasted = AddedAfter(last);
        ASSERT_EQ(pasted.size(), 2u);
        // The pasted document is compared with AsCopied of the original and not with the original
        // itself, as a copy does not take everything over: an invoice's number, for one, stays
        // with the invoice.
        EXPECT_EQ(Fields(pasted[0]), Fields(AsCopied(Read(first))));
        EXPECT_EQ(Fields(pasted[1]), Fields(AsCopied(Read(second))));
        EXPECT_EQ(pasted[1].CountLignes(), 3u);
    }
    // Two stored documents and two pastes of two make 6. One undo gives 4: a paste is a single
    // action however many documents it brings, and the earlier paste stays.
    EXPECT_EQ(group.CountFactures(), 6u);
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 4u) << "undo takes the last paste away";

    // Answering Cancel to the question pastes nothing.
    prompts.ExpectAlert(kPasteQuestion, 2);
    // The command still counts as handled when the question is refused, so the unchanged document
    // count is what shows the refusal.
    ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
    EXPECT_EQ(group.CountFactures(), 4u);
}

TEST_F(FacturesTextTest, DroppedRecordsFillTheFieldsTheyHold) {
    auto module = OpenList();
    // A line count without line records: the lines are there, empty.
    ASSERT_EQ(Drop(*module, Record({{3, "Trois lignes"}, {61, "3"}})), 1u);
    // The list was empty before this drop, so asking for what was added after id 0 gives this
    // document.
    Facture dropped = AddedAfter(0).back();
    EXPECT_EQ(Bytes(dropped.header.libelle), "Trois lignes");
    EXPECT_EQ(dropped.CountLignes(), 3u);
    EXPECT_EQ(Bytes(dropped.GetLigne(1).libelle), "");

    // A record shorter than the columns fills its first fields only.
    std::uint32_t last = LastID();
    // Three fields and a CR, without the 58 empty fields that Record would write after them. The
    // end of the record must not shift what was read, nor make it refused.
    ASSERT_EQ(Drop(*module, "01/03/24\tF-77\tCourt\r"), 1u);
    dropped = AddedAfter(last).back();
    EXPECT_EQ(Bytes(dropped.header.numero), "F-77");
    EXPECT_EQ(Bytes(dropped.header.libelle), "Court");
    EXPECT_EQ(Bytes(dropped.header.reference), "");

    // Line records follow their document and take the line columns.
    last = LastID();
    // A line record uses the same 61 columns as a document, with its own fields from column 54 on:
    // reference, label, quantity. The count of 2 in the document's column 61 ties the next two
    // records to it, so the three records give one document.
    const std::string withLines = Record({{3, "Deux lignes"}, {61, "2"}}) + Record({{54, "LIV-01"}, {55, "Livre"}, {56, "4"}}) +
                                  Record({{55, "Commentaire"}});
    ASSERT_EQ(Drop(*module, withLines), 1u);
    dropped = AddedAfter(last).back();
    ASSERT_EQ(dropped.CountLignes(), 2u);
    EXPECT_EQ(Bytes(dropped.GetLigne(1).reference), "LIV-01");
    EXPECT_DOUBLE_EQ(dropped.GetLigne(1).quantity, 4.0);
    EXPECT_EQ(Bytes(dropped.GetLigne(2).libelle), "Commentaire");
    // Each of the three drops added one document; undo takes back the last, lines included, and
    // leaves 2.
    EXPECT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 2u);
}

TEST_F(FacturesTextTest, AMonthIsReadByNameInAnyCaseOrByNumber) {
    auto module = OpenList();
    // A month that is none leaves the fresh document's.
    const std::uint16_t fresh = Facture::FromGroup(group).header.mois;
    // Were the fresh month already 3, the three cases that expect March would pass even if the
    // text were not read at all.
    ASSERT_NE(fresh, 3);
    const struct {
        const char* text;
        std::uint16_t month;
    } cases[] = {{"MARS", 3}, {"mars", 3}, {"3", 3}, {"13", fresh}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint32_t last = LastID();
        ASSERT_EQ(Drop(*module, Record({{3, "Mois"}, {43, c.text}})), 1u);
        EXPECT_EQ(AddedAfter(last).back().header.mois, c.month);
    }
}

TEST_F(FacturesTextTest, AnExportOfAnEmptyListIsTheNamesLineAlone) {
    auto module = OpenList();
    // The descriptor gives the fields, the structure built on it says which are exchanged, and the
    // tab and CR stream writes them into the memory stream. Each is built on the one before, so
    // they are declared in this order and live together to the end of the test.
    QLRFactureDataStructure descriptor(&group);
    CPImExStructure fields(&descriptor, true);
    CPHandleStream memory(true, true);
    CPTabCrStream text(memory, true);
    Commands(*module).WriteExport(fields, text);
    // The length is taken from the stream, as the bytes in the handle are plain data and not a C
    // string.
    const std::string written(reinterpret_cast<const char*>(platform::HandleData(memory.GetHandle())), memory.GetSize());
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 1);
    // 61 column names have 60 tabs between them, the same layout that Record builds for the drops.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\t'), 60);
    // 12 bytes: "Date" and its tab are 5, "Num\x8Ero" is 6 with its accented letter in one byte,
    // and the last tab is 1.
    EXPECT_EQ(written.substr(0, 12), "Date\tNum\x8Ero\t");
    // "Nombre lignes" is 13 bytes and the CR one more, hence the 14 taken from the end: the line
    // count is the last column and no tab follows it.
    EXPECT_EQ(written.substr(written.size() - 14), "Nombre lignes\r");
    // The progress display has to be closed even when there was no document to go through.
    EXPECT_EQ(prompts.Progress().back(), "end");
}

TEST_F(FacturesTextTest, FortyExportedDocumentsReadBackTheSame) {
    auto module = OpenList();
    std::vector<std::uint32_t> originals;
    for (int n = 0; n < 40; ++n) {
        const std::string label = "Document " + std::to_string(n);
        const std::string numero = "F-" + std::to_string(n);
        // The state goes through 1 to 3 and the line count through 0 to 3. As these periods meet
        // again after 12 documents, 40 documents hold every pairing of the two, including
        // documents without lines.
        originals.push_back(StoreWithLines(label.c_str(), static_cast<std::uint8_t>(n % 3 + 1), n % 4, numero.c_str()));
    }
    // The documents went straight into the group, not through the list, so the list is told to
    // show them all before it is exported.
    module->ShowAll();
    QLRFactureDataStructure descriptor(&group);
    CPImExStructure fields(&descriptor, true);
    CPHandleStream memory(true, true);
    CPTabCrStream text(memory, true);
    Commands(*module).WriteExport(fields, text);
    // Writing left the stream at its end; without going back to the start the reader would find
    // nothing to read.
    memory.SetPosition(0, CPStream::kFromStart);
    // Read back where the documents are no more, they keep their numbers.
    std::vector<std::string> before;
    // The contents are kept as text before the originals are deleted, since their positions cannot
    // be read afterwards.
    for (const std::uint32_t position : originals)
        before.push_back(Fields(Read(position)));
    const std::uint32_t last = LastID();
    // The positions were all taken before the first deletion, so this loop relies on a deletion
    // leaving the positions of the other documents as they are.
    for (const std::uint32_t position : originals)
        group.DeleteFacture(position);

    // The drop action is used here as a reader on a stream instead of on a dropped text. The
    // stream holds 101 records: the names line, 40 documents and 60 lines. Finding 40 documents
    // also shows that the names line was not taken for one.
    QLRUserFacturesDropAction reader(*module, std::string());
    ASSERT_TRUE(reader.ImportFromStream(memory, true));
    std::vector<Facture> read = AddedAfter(last);
    ASSERT_EQ(read.size(), 40u);
    std::vector<std::string> after;
    for (const Facture& facture : read)
        after.push_back(Fields(facture));
    // The export follows the order of the list, which need not be the order of storing, so both
    // sides are sorted before they are compared. The labels differ, so sorting cannot hide a
    // missing document.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

}  // namespace

namespace {

TEST_F(FacturesTextTest, AnExportedFileIsImportedThroughTheColumnsDialog) {
    auto module = OpenList();
    const std::uint32_t first = StoreWithLines("Cuisine", FactureHeader::kFacture, 2);
    StoreWithLines("Salon", FactureHeader::kDevis, 1);
    module->ShowAll();
    QLRFactureDataStructure descriptor(&group);
    CPImExStructure fields(&descriptor, true);
    const CPFileSpec file = Spec("Factures.txt");
    ASSERT_TRUE(Commands(*module).ExportToFile(fields, file));

    const std::uint32_t last = LastID();
    // The file panel and then the columns dialog are queued in the order the import opens them;
    // item 1 of dialog 961 accepts it.
    prompts.ExpectOpenFile(FileSpecToPath(file)).ExpectDialog(961).Click(1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kImport));
    const std::vector<Facture> read = AddedAfter(last);
    ASSERT_EQ(read.size(), 2u);
    // The file's order is the list's, so the invoice is looked for by its label and not by its
    // place.
    const Facture& cuisine = Bytes(read[0].header.libelle) == "Cuisine" ? read[0] : read[1];
    // The original is still in the group here, so the import is held to what a copy gives. In the
    // test of forty documents the originals were deleted first, and there the full contents are
    // expected back.
    EXPECT_EQ(Fields(cuisine), Fields(AsCopied(Read(first))));
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 2u);

    // Cancelled, the dialog imports nothing.
    prompts.ExpectOpenFile(FileSpecToPath(file)).ExpectDialog(961).PressEscape();
    ASSERT_TRUE(module->ProcessCommand(cmd::kImport));
    EXPECT_EQ(group.CountFactures(), 2u);
}

}  // namespace

namespace {

// With the option key, the copy and the paste go through their columns dialogs; cancelled, they
// change neither the clipboard nor the group.
TEST_F(FacturesTextTest, TheOptionKeyCopiesAndPastesThroughTheColumnsDialogs) {
    AddForty();
    auto module = OpenList();
    Select(*module, {forty[5], forty[20]});
    ASSERT_TRUE(module->ProcessCommand(cmd::kCopy));
    // This copy is made without the key and serves as the reference for the copy through the
    // dialog, so it has to come before the modifier is set.
    const std::string plain = Clipboard();

    std::string title;
    std::string button;
    // Runs while the dialog is open and writes into the two strings above by reference. Item 1 is
    // the button that Click(1) presses, so the text read is that of the accepting button.
    auto look = [&](platform::DialogPort& panel) {
        Str255 text;
        panel.DialogPanel()->GetTitle(text);
        title = Bytes(text);
        panel.GetDialogItemAtIndex(1)->GetTitle(text);
        button = Bytes(text);
    };
    // The key stays down for the rest of the test, so each copy and paste from here on goes
    // through its dialog.
    modifiers = platform::key_modifier::kOption;
    // A known text of 5 bytes is put in place of the first copy; otherwise a cancelled dialog that
    // copied all the same would leave the expected text and go unseen.
    CopyTextToClipboard(FourCC("TEXT"), "avant", 5);
    prompts.ExpectDialog(960).Look(look).PressEscape();
    ASSERT_TRUE(module->ProcessCommand(cmd::kCopy));
    EXPECT_EQ(title, "Format de copie");
    EXPECT_EQ(button, "Copier");
    EXPECT_EQ(Clipboard(), "avant") << "cancelled: the clipboard stays";
    prompts.ExpectDialog(960).Click(1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kCopy));
    EXPECT_EQ(Clipboard(), plain) << "every field offered, every field copied";

    const std::vector<std::string> before = Snapshot();
    // Cleared so that the title checked below can come only from the paste dialog and not from the
    // copy dialog before it.
    title.clear();
    prompts.ExpectDialog(961).Look(look).PressEscape();
    ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
    EXPECT_EQ(title, "Format de collage");
    EXPECT_EQ(button, "Coller");
    EXPECT_EQ(Snapshot(), before) << "cancelled: nothing pasted";
    // Shown keeps the prompts since the start of the test, so the loop covers the copies as well
    // as the paste.
    for (const testing_prompts::ShownPrompt& shown : prompts.Shown())
        EXPECT_NE(shown.kind, testing_prompts::PromptKind::Alert) << "no question with the option key";

    const std::uint32_t last = LastID();
    prompts.ExpectDialog(961).Click(1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
    const std::vector<Facture> pasted = AddedAfter(last);
    ASSERT_EQ(pasted.size(), 2u);
    // The two texts are joined in order, so the documents must also come back in the order in
    // which they were copied.
    EXPECT_EQ(Fields(pasted[0]) + Fields(pasted[1]), Fields(AsCopied(Read(forty[5]))) + Fields(AsCopied(Read(forty[20]))));
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(Snapshot(), before);
}

// A field that cannot be read is told with its text and its column, and the import goes on with
// the next fields and records.
TEST_F(FacturesTextTest, ARefusedFieldIsToldAndTheImportGoesOn) {
    auto module = OpenList();
    // The first record holds two fields that cannot be read, a date with day 32 and month 13 and a
    // word in the amount column, between fields that can. The second record is sound and shows
    // that the refusals do not spill over.
    const std::string text =
        Record({{1, "32/13/24"}, {2, "F-1"}, {3, "Premier"}, {31, "cent"}}) + Record({{2, "F-2"}, {3, "Second"}});
    const std::string refusedDate = "Impossible d'importer 32/13/24 dans Date\xC2\xA0!";
    const std::string refusedAmount = "Impossible d'importer cent dans Total HT\xC2\xA0!";
    // Any text is accepted at this point and compared later with the messages shown, so that a
    // wrong message fails with its text printed. Two refused fields need two answers.
    prompts.ExpectAlert(std::nullopt, 1).ExpectAlert(std::nullopt, 1);
    ASSERT_EQ(Drop(*module, text), 2u);
    ASSERT_EQ(prompts.Shown().size(), 2u);
    // The sentence is looked for inside the message, which may hold more. The date comes first
    // because its column, 1, is read before column 31.
    EXPECT_NE(prompts.Shown()[0].message.find(refusedDate), std::string::npos) << prompts.Shown()[0].message;
    EXPECT_NE(prompts.Shown()[1].message.find(refusedAmount), std::string::npos) << prompts.Shown()[1].message;
    const std::vector<Facture> read = AddedAfter(0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(Bytes(read[0].header.numero), "F-1");
    EXPECT_EQ(Bytes(read[0].header.libelle), "Premier");
    EXPECT_EQ(Bytes(read[1].header.libelle), "Second");
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 0u);
}

}  // namespace

namespace {

using testing_pstring::P;

// A document as the group stores it, but for what the store gives each record of its own (the
// data headers, and the lines' tie to their document's id).
std::string StoredRecords(const Facture& facture) {
    // Works on a copy whose data header is emptied: that header holds the id, which differs
    // between a document and its copy.
    FactureHeader header = facture.header;
    header.header = UserDataHeader();
    // The struct is taken byte for byte, so the comparison also covers fields that no test names,
    // and bytes of a text field beyond the text's length.
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
        // Each line loses its own data header and the id of its document for the same reason. The
        // lines are added in order, so two documents with the same lines in another order differ.
        LigneFacture ligne = facture.GetLigne(n);
        ligne.header = UserDataHeader();
        ligne.facture = 0;
        bytes.append(reinterpret_cast<const char*>(&ligne), sizeof ligne);
    }
    return bytes;
}

// Copied and pasted, a document comes back record for record: its subtotal lines keep their
// kind, texts holding a tab, a line end or double quotes keep them, and the catalogue gains no
// article.
TEST_F(FacturesTextTest, ACopiedDocumentPastesBackRecordForRecord) {
    auto module = OpenList();
    Mode cheque;
    const std::int16_t mode = AddNamed(group.GetModesSet(), "Ch\x8Fque", cheque);
    Facture facture = Facture::FromGroup(group);
    // A tab or a CR inside a text would split a field or end the record if it were written as it
    // stands. These texts come back whole only if the copy marks them and the paste undoes the
    // marks, and the quotes of the reference have to survive that too.
    SetText(facture.header.libelle, "Cuisine\tsalon");
    SetText(facture.header.numero, "F-12");
    SetText(facture.header.reference, "\"CDE\" 7");
    SetText(facture.extra.commentaire1, "Livr\x8E le matin\rau 2e \x8Etage");
    facture.header.etat = FactureHeader::kFacture;
    facture.header.date = Day(2, 3);
    facture.header.echeance = Day(2, 4);
    facture.header.client = static_cast<std::uint16_t>(client);
    facture.header.mode = static_cast<std::uint16_t>(mode);
    facture.header.total_ht = 74.5;
    facture.header.total_ttc = 89.4;
    facture.header.solde = 89.4;
    // The references beginning with "=" mark lines that compute or structure the document instead
    // of selling an article; "=SSTOT" is the one checked below as a subtotal line. A paste must
    // keep them without looking for articles of those names.
    facture.AddLigne(Texte("=ZERO", "Premier lot"));
    LigneFacture livre = Ligne(articleLivre, 3, 12.5, taux20, 10, 0, "LIV-01");
    SetText(livre.libelle, "Livre");
    facture.AddLigne(livre);
    facture.AddLigne(Texte("", "Livraison\tsous huit jours"));
    facture.AddLigne(Texte("=SSTOT", "Sous-total"));
    LigneFacture droits = Ligne(articleDroits, 1, 40.75, taux55, 0, 0, "DA-01");
    SetText(droits.libelle, "Droits de texte");
    facture.AddLigne(droits);
    facture.AddLigne(Texte("=TOTAL", "Total"));
    std::uint32_t position = 0;
    group.AddFacture(facture, position, false);
    // Counted once the document is stored and before the copy, so that a paste which made a second
    // "Livre" or a second payment mode instead of finding the existing one by name would show.
    const std::int32_t articles = group.GetArticlesSet()->CountResources();
    const std::int32_t modes = group.GetModesSet()->CountResources();

    Select(*module, {position});
    ASSERT_TRUE(module->ProcessCommand(cmd::kCopy));
    const std::uint32_t last = LastID();
    prompts.ExpectAlert(kPasteQuestion, 1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
    const std::vector<Facture> pasted = AddedAfter(last);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(Bytes(pasted[0].header.libelle), "Cuisine\tsalon");
    ASSERT_EQ(pasted[0].CountLignes(), 6u);
    EXPECT_EQ(pasted[0].GetLigne(4).article, 0u);
    EXPECT_EQ(pasted[0].GetLigne(4).GetLineKind(), LigneFacture::kSubtotalLine);
    EXPECT_EQ(StoredRecords(pasted[0]), StoredRecords(AsCopied(Read(position))));
    EXPECT_EQ(group.GetArticlesSet()->CountResources(), articles) << "no article made";
    EXPECT_EQ(group.GetModesSet()->CountResources(), modes) << "no payment mode made";
}

// The articles, clients and other records a pasted text names and the group lacks come with
// the documents: undo takes them away, redo gives them back under their ids.
TEST_F(FacturesTextTest, UndoingAPasteTakesAwayTheRecordsItMade) {
    auto module = OpenList();
    // The client (column 11), the payment mode (column 40) and the lamp are unknown to the group,
    // so the paste has to make one record in each of three lists. The subtotal line must make
    // none.
    const std::string text = Record({{3, "Lampes"}, {11, "Atelier Durand"}, {40, "Virement"}, {61, "2"}}) +
                             Record({{54, "LMP-1"}, {55, "Lampe de bureau"}, {56, "2"}}) +
                             Record({{54, "=SSTOT"}, {55, "Sous-total"}});
    CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
    const std::vector<CPResourceSet*> lists = {group.GetArticlesSet(), group.GetTiersSet(), group.GetModesSet()};
    std::vector<std::int32_t> before;
    for (CPResourceSet* list : lists)
        before.push_back(list->CountResources());

    prompts.ExpectAlert(kPasteQuestion, 1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kPaste));
    const Facture pasted = AddedAfter(0).back();
    const std::int16_t lampe = group.GetArticlesSet()->GetIDByName(P("Lampe de bureau"));
    // An id of 0 means that the name was not found, so the lamp has to be there before its id is
    // compared with the line's.
    ASSERT_NE(lampe, 0);
    EXPECT_EQ(pasted.GetLigne(1).article, static_cast<std::uint16_t>(lampe));
    EXPECT_EQ(pasted.GetLigne(2).article, 0u);
    // One more in each list, articles included, although the document has two lines: only the
    // lamp's line makes an article.
    for (std::size_t n = 0; n < lists.size(); ++n)
        EXPECT_EQ(lists[n]->CountResources(), before[n] + 1) << n;

    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(group.CountFactures(), 0u);
    for (std::size_t n = 0; n < lists.size(); ++n)
        EXPECT_EQ(lists[n]->CountResources(), before[n]) << n;

    ASSERT_TRUE(module->GetActionHandler().Redo());
    ASSERT_EQ(group.CountFactures(), 1u);
    // The id must be the same as before the undo, because the document's line refers to the
    // article by that id; a new id would leave the line without its article.
    EXPECT_EQ(group.GetArticlesSet()->GetIDByName(P("Lampe de bureau")), lampe);
    EXPECT_EQ(AddedAfter(0).back().GetLigne(1).article, static_cast<std::uint16_t>(lampe));
    EXPECT_EQ(AddedAfter(0).back().header.client,
              static_cast<std::uint16_t>(group.GetTiersSet()->GetIDByName(P("Atelier Durand"))));
    for (std::size_t n = 0; n < lists.size(); ++n)
        EXPECT_EQ(lists[n]->CountResources(), before[n] + 1) << n;
}

// A record whose line count no document can hold is refused whole, with the line records that
// follow it: the documents around it come in with their own lines, one message tells of the
// refused count, and nothing the refused records name is added to the group's lists.
TEST_F(FacturesTextTest, ARefusedLineCountRefusesItsRecordWithItsLines) {
    auto module = OpenList();
    // The counts pass the two ends of the range. Cut down to 16 bits, 70000 would read as 4464 and
    // -2 as 65534, so the value has to be judged before it is narrowed.
    for (const char* count : {"70000", "-2"}) {
        SCOPED_TRACE(count);
        // Nine records: "Avant" with one line, the refused document with three, and the last
        // document with two. The refused count cannot tell how many lines to skip. In the text,
        // those three records fill line columns alone, while the record of F-3 fills its number
        // and label.
        const std::string text = Record({{2, "F-1"}, {3, "Avant"}, {61, "1"}}) +
                                 Record({{54, "LIV-01"}, {55, "Livre"}, {56, "1"}}) +
                                 Record({{2, "F-2"}, {3, "Trop de lignes"}, {11, "Atelier Durand"}, {61, count}}) +
                                 Record({{54, "LMP-1"}, {55, "Lampe de bureau"}, {56, "2"}}) +
                                 Record({{55, "Commentaire"}}) + Record({{54, "=SSTOT"}, {55, "Sous-total"}}) +
                                 Record({{2, "F-3"}, {3, "Apr\x8Fs"}, {61, "2"}}) +
                                 Record({{54, "LIV-01"}, {55, "Livre"}, {56, "3"}}) + Record({{55, "Fin"}});
        // Taken anew in each round, like the count of prompts and the last id, since the documents
        // and prompts of the first round are still there in the second.
        const std::int32_t articles = group.GetArticlesSet()->CountResources();
        const std::int32_t tiers = group.GetTiersSet()->CountResources();
        const std::size_t shown = prompts.Shown().size();
        const std::uint32_t last = LastID();
        prompts.ExpectAlert(std::nullopt, 1);
        ASSERT_EQ(Drop(*module, text), 2u);
        ASSERT_EQ(prompts.Shown().size(), shown + 1);
        const std::string refused = std::string("Impossible d'importer ") + count + " dans Nombre lignes\xC2\xA0!";
        EXPECT_NE(prompts.Shown().back().message.find(refused), std::string::npos) << prompts.Shown().back().message;
        const std::vector<Facture> read = AddedAfter(last);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(Bytes(read[0].header.libelle), "Avant");
        ASSERT_EQ(read[0].CountLignes(), 1u);
        EXPECT_EQ(Bytes(read[0].GetLigne(1).libelle), "Livre");
        EXPECT_EQ(Bytes(read[1].header.libelle), "Apr\x8Fs");
        ASSERT_EQ(read[1].CountLignes(), 2u);
        // The quantity 3 belongs to F-3's own line, where that of F-1 has 1, so the skipped
        // records have not shifted the lines of the document after them.
        EXPECT_DOUBLE_EQ(read[1].GetLigne(1).quantity, 3.0);
        EXPECT_EQ(Bytes(read[1].GetLigne(2).libelle), "Fin");
        EXPECT_EQ(group.GetArticlesSet()->CountResources(), articles) << "no article of the refused lines";
        EXPECT_EQ(group.GetTiersSet()->CountResources(), tiers) << "no client of the refused record";
    }
}

}  // namespace

namespace {

const std::string kDeleteQuestion = "Supprimer les factures, BL ou devis s\xC3\xA9lectionn\xC3\xA9s ?";

// A paid invoice, booked in the group's first account and printed, and a copy of it made by the
// list's text exchange.
class CopiedInvoiceTest : public FacturesTextTest {
protected:
    // The services are installed before any test body runs, and the account's id is needed by the
    // edit that makes the invoice. A constructor cannot use ASSERT, which returns, hence EXPECT.
    CopiedInvoiceTest() {
        InstallInvoicingServices();
        EXPECT_TRUE(group.GetCompteIdAt(1, courant));
    }
    // The services are taken away again so that they do not outlast the fixture and reach the
    // tests that run after it.
    ~CopiedInvoiceTest() override { SetInvoicingServices(nullptr); }

    // The totals the editor shows, all of them due.
    static void SetTotals(Facture& facture, double ht, double tva) {
        // The amount due is set equal to the total with tax: 419.39 and 83.88 give 503.27 for
        // both.
        FactureHeader& header = facture.header;
        header.total_ht = ht;
        header.total_tva = tva;
        header.total_ttc = header.solde = ht + tva;
    }

    // What the document editor asks of the document it opened: an operation while it is linked,
    // in its account, planned.
    static void AskAsTheEditorOpensIt(const Facture& facture, FactureSummary& summary) {
        // An operation is asked for only if the document already has one. This is what tells an
        // invoice from its copy: the copy's operation is 0, so editing it asks for nothing to be
        // booked.
        FactureOperationRequest request;
        request.createOperation = facture.header.operation != 0 ? 1 : 0;
        request.account = facture.header.compte;
        request.planned = 1;
        SetFactureOperationRequest(summary, request);
    }

    // "F-1", 419,39 HT at 20 %: 503,27 paid at once into the account; its document in the
    // invoices' folder.
    std::uint32_t MakePaidInvoice(QLRUserFactures& module) {
        // The callback takes the editor's place when the command for a new document runs, so it
        // has to be set before that command. It fills the document and the request, and returning
        // 1 accepts them.
        editor.edit = [this](Facture& facture, FactureSummary& summary, bool, double) {
            FactureHeader& header = facture.header;
            SetText(header.libelle, "Reliure");
            SetText(header.numero, "F-1");
            header.etat = FactureHeader::kFacture;
            header.date = Day(2, 3);
            LigneFacture livre = Ligne(articleLivre, 1.0, 419.39, taux20, 0.0, 0.0, "LIV-01");
            SetText(livre.libelle, "Livre");
            facture.AddLigne(livre);
            SetTotals(facture, 419.39, 83.88);
            // Asks for an operation in the account together with a payment of the whole balance,
            // so that the invoice is paid as soon as it is made and has a receipt the copy could
            // disturb.
            FactureOperationRequest request;
            request.createOperation = 1;
            request.account = static_cast<std::uint16_t>(courant);
            request.addPayment = 1;
            request.paymentIsBalance = 1;
            SetFactureOperationRequest(summary, request);
            return std::int16_t{1};
        };
        const std::uint32_t last = LastID();
        EXPECT_TRUE(module.ProcessCommand(cmd::kNew));
        const std::vector<Facture> made = AddedAfter(last);
        EXPECT_EQ(made.size(), 1u);
        std::uint32_t row = 0;
        EXPECT_TRUE(module.FindDocumentRow(PositionOf(made.back()), row));
        CPFileSpec folder;
        EXPECT_TRUE(group.GetFacturesFolder(folder));
        // The document is a short text under the invoice's number in the invoices' folder. Its
        // name and contents are what matter here, as the test later checks that the file is still
        // there, unchanged.
        pdf = std::filesystem::path(FileSpecToPath(folder)) / "F-1.pdf";
        std::ofstream(pdf) << "%PDF facture F-1";
        return PositionOf(made.back());
    }

    std::uint32_t PositionOf(const Facture& facture) {
        // A Facture does not carry its position, so it is looked up by id. Positions are what Read
        // and Select take.
        FactureHeader header;
        std::uint32_t position = 0;
        EXPECT_TRUE(group.FindFactureById(facture.header.header.dataID, header, position));
        return position;
    }

    QLRCompte& Compte(QLRUserFactures& module) {
        // The account has to open, as the pointer is dereferenced right after the check.
        QLRCompte* compte = nullptr;
        EXPECT_TRUE(module.OpenDocumentAccount(courant, true, compte));
        return *compte;
    }

    static std::string FileText(const std::filesystem::path& path) {
        // A file that is missing reads as an empty text, so a deleted document fails the
        // comparison just as a changed one does.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::int16_t courant = 0;
    std::filesystem::path pdf;
};

// The copy, exported to a file and imported or copied and pasted, starts without the invoice's
// account, operation and number: edited to twice the quantity it books nothing (no operation is
// asked for it), deleted it asks nothing of the invoice's document; the invoice, its receipt of
// 503,27 committed in the account and its document stay as they were.
TEST_F(CopiedInvoiceTest, ACopyTakesNeitherTheInvoicesReceiptNorItsDocument) {
    // Both roads must give the same copy, so the checks after them are written once. Each receives
    // the list and the invoice's position; the export goes by the whole list and has no use for
    // the position.
    const struct {
        const char* road;
        std::function<void(QLRUserFactures&, std::uint32_t)> copy;
    } roads[] = {
        {"exported and imported",
         [this](QLRUserFactures& module, std::uint32_t) {
             const std::string file = FileSpecToPath(Spec("Factures.txt"));
             // The export opens its columns dialog first and the save panel second; the import
             // below asks for the file first and shows its dialog after.
             prompts.ExpectDialog(960).Click(1).ExpectSaveFile(file);
             ASSERT_TRUE(module.ProcessCommand(cmd::kExport));
             prompts.ExpectOpenFile(file).ExpectDialog(961).Click(1);
             ASSERT_TRUE(module.ProcessCommand(cmd::kImport));
         }},
        {"copied and pasted",
         [this](QLRUserFactures& module, std::uint32_t invoice) {
             Select(module, {invoice});
             ASSERT_TRUE(module.ProcessCommand(cmd::kCopy));
             prompts.ExpectAlert(kPasteQuestion, 1);
             ASSERT_TRUE(module.ProcessCommand(cmd::kPaste));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        auto module = OpenList();
        const std::uint32_t invoice = MakePaidInvoice(*module);
        const Facture paid = Read(invoice);
        // These two make sure that the invoice really has a receipt and is settled; otherwise the
        // checks on the copy would hold without proving anything.
        ASSERT_NE(paid.header.operation, 0u);
        ASSERT_EQ(paid.header.soldee, 1);
        QLRCompte& compte = Compte(*module);
        // Counted with the invoice's receipt already booked, so the number must stay the same
        // through the copy, its edit and its deletion.
        const std::uint16_t operations = compte.CountOperations();

        const std::uint32_t last = LastID();
        road.copy(*module, invoice);
        const std::vector<Facture> copies = AddedAfter(last);
        ASSERT_EQ(copies.size(), 1u);
        const Facture& copy = copies.back();
        EXPECT_EQ(copy.header.compte, 0u);
        EXPECT_EQ(copy.header.operation, 0u);
        EXPECT_EQ(Bytes(copy.header.numero), "") << "the number is the invoice's";
        EXPECT_EQ(Bytes(copy.header.libelle), "Reliure");
        EXPECT_EQ(copy.CountLignes(), 1u);

        const std::uint32_t copied = PositionOf(copy);
        Select(*module, {copied});
        // Replaces the callback that made the invoice, and is itself replaced when the next road
        // makes its own. The line is changed on a copy and then put back with SetLigne.
        editor.edit = [this](Facture& facture, FactureSummary& summary, bool, double) {
            AskAsTheEditorOpensIt(facture, summary);
            LigneFacture ligne = facture.GetLigne(1);
            ligne.quantity = 2.0;
            facture.SetLigne(1, ligne);
            // Twice the invoice's amounts, 2 x 419.39 and 2 x 83.88. They are set by hand because
            // the callback does no computing of its own.
            SetTotals(facture, 838.78, 167.76);
            return std::int16_t{1};
        };
        ASSERT_TRUE(module->ProcessCommand(cmd::kEdit));
        EXPECT_DOUBLE_EQ(Read(copied).header.total_ht, 838.78);
        EXPECT_EQ(compte.CountOperations(), operations) << "nothing booked for the copy";

        Select(*module, {copied});
        // One answer is queued, for the deletion itself. The copy must not raise the second
        // question that deleting the invoice raises at the end of the loop.
        prompts.ExpectAlert(kDeleteQuestion, 1);
        ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
        EXPECT_EQ(group.CountFactures(), 1u);

        // Compared as whole records, so a change to the invoice in any stored field of its header
        // or lines would show, not just in its totals.
        EXPECT_EQ(StoredRecords(Read(invoice)), StoredRecords(paid));
        Operation receipt;
        std::uint32_t at = 0;
        ASSERT_TRUE(compte.FindOperationById(paid.header.operation, receipt, at)) << "the receipt stays";
        EXPECT_DOUBLE_EQ(receipt.montant, 503.27);
        EXPECT_EQ(receipt.status, 1) << "committed";
        EXPECT_EQ(compte.CountOperations(), operations);
        EXPECT_EQ(FileText(pdf), "%PDF facture F-1");

        // The next road starts from an empty list.
        Select(*module, {invoice});
        // The invoice has a receipt and a document, so its deletion asks a second question, whose
        // text is left open here. This is the contrast with the copy, deleted above with a single
        // answer.
        prompts.ExpectAlert(kDeleteQuestion, 1).ExpectAlert(std::nullopt, 1);
        ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
        ASSERT_EQ(group.CountFactures(), 0u);
    }
}

}  // namespace
