// The group's document folders: templates by kind filled from the application's data, the
// choice of a template, and the documents of quotes, delivery notes and invoices by number.

#include "framework/graphics/CPPrinting.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "platform/files/DesktopServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/documents/group/ChooserTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_documents_test {

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// The item number of the template list in dialog 907, through which a test picks a row.
constexpr std::int16_t kDocumentsList = 3;
// Paths are UTF-8, so the è of this folder is the two bytes C3 A8. Texts of the dialogs are in Mac
// Roman instead, where è is the single byte 8F.
const std::string kModeles = "Documents/Mod\xC3\xA8les";

// The application's data folders of the kinds the test gives.
class DocumentsApplication : public testing_group::TestApplication {
public:
    // A kind missing from the map answers false, as does a path that cannot be turned into a file
    // spec. The map starts empty, so a test that gives no data folder gets template folders with
    // nothing copied into them.
    bool GetDataFolder(std::int16_t kind, CPFileSpec& folder) override {
        const auto found = dataFolders.find(kind);
        return found != dataFolders.end() && PathToFileSpec(found->second, folder);
    }

    // Full paths by document kind; a test fills this before it asks the group for the template
    // folder, since the copying happens when that folder is made.
    std::map<std::int16_t, std::string> dataFolders;
};

// The caller's document: records the copies asked and makes the destination.
class DocumentDouble : public QLRDocumentObject {
public:
    // The request is recorded before the answer is looked at, so a refused copy is listed too. The
    // file is written at the destination plus the extension: the group gives a name without one,
    // and has to find the document again by its number afterwards.
    bool CopyModele(const CPFileSpec& modele, const CPFileSpec& destination) override {
        copies.push_back(FileSpecToPath(modele) + " -> " + FileSpecToPath(destination));
        if (accept)
            testing_files::WriteFileText(FileSpecToPath(destination) + extension, "copy");
        return accept;
    }

    // One entry for each request, as "template -> destination", the destination still without its
    // extension.
    std::vector<std::string> copies;
    std::string extension;
    // When false, no file is written and the copy is reported as failed.
    bool accept = true;
};

// The document maker: the page layout answers as told, the made PDF is a file.
class MakerDouble : public QLRDocumentMakerServices {
public:
    // The services are one global pointer, so a test keeps a single maker alive at a time, and the
    // destructor takes the pointer back before the object goes.
    MakerDouble() { SetDocumentMakerServices(this); }
    ~MakerDouble() override { SetDocumentMakerServices(nullptr); }

    // Refused layouts are counted as well, which lets a test tell a cancelled layout from one that
    // was not asked.
    bool RunPageLayout(CPPrintFormat&) override {
        ++layouts;
        return acceptLayout;
    }
    // Writes a small file at the PDF's path, because the group then opens that document and later
    // calls must find it under its number. Template, includes folder and PDF go into one text, so
    // a single comparison checks all three.
    bool MakeTextDocument(const CPFileSpec& modele, const CPFileSpec& includes, CPCommandHandler* handler,
                          CPPrintFormat* settings, QLRDocumentObject&, const CPFileSpec& pdf) override {
        made.push_back(FileSpecToPath(modele) + " | " + FileSpecToPath(includes) + " | " + FileSpecToPath(pdf));
        handlerGiven = handler;
        settingsGiven = settings;
        testing_files::WriteFileText(FileSpecToPath(pdf), "%PDF-1.4");
        return true;
    }

    int layouts = 0;
    bool acceptLayout = true;
    std::vector<std::string> made;
    // The two pointers are kept as received, so that a test can check identity and not just equal
    // contents.
    CPCommandHandler* handlerGiven = nullptr;
    CPPrintFormat* settingsGiven = nullptr;
};

// Runs a group in a temporary folder and replaces the desktop by a list of paths: a document
// counts as opened when its path arrives in that list. Tests lay out files with Made, set the tax
// preferences with SetRegime, then call the group and compare the disk, the list and the doubles.
class DocumentsTest : public testing_group_comptes::GroupComptesTest<DocumentsApplication> {
protected:
    // The opener captures this fixture, so it must be removed before the fixture goes. It answers
    // true, as if the desktop had opened each path.
    DocumentsTest() : group(NewGroup()) {
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    // Both hooks are global. The key source is cleared here because the test that holds the option
    // key down does not release it, and later tests would run with the key held.
    ~DocumentsTest() override {
        platform::SetDesktopOpener(nullptr);
        platform::SetKeyModifierSource(nullptr);
    }

    // An artist-author is told by a membership number.
    void SetRegime(std::uint32_t regime, bool exempt, bool auteur = true) {
        // The stored preferences are read first, so the fields not set here keep their values.
        QLRUserAuteurActivitePrefs prefs;
        group.GetAuteurActivitePrefs(prefs);
        prefs.regimeTva = regime;
        prefs.dispensePrecompte_N = exempt ? 1 : 0;
        // An empty number is what makes the user no artist-author; the exemption is then of no
        // effect on the folder chosen.
        CopyPString(prefs.numero, P(auteur ? "12345" : ""), 255);
        group.SetAuteurActivitePrefs(prefs, false);
    }

    // Gives a full path under the temporary folder. Parents are made as needed and a folder
    // already there is accepted, so it can be called again for the same path.
    std::string Made(const std::string& relative) {
        const std::string path = temp / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    // Directory iteration has no promised order, hence the sort. Hidden files and subfolders are
    // listed as well, and a missing folder throws, so a successful listing also proves that the
    // folder exists.
    static std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reduces the file found to its last path component, or gives "none", so that a whole table of
    // cases can be compared as plain texts.
    std::string Found(const std::string& folder, const std::string& base, OSType* type = nullptr) {
        CPFileSpec file;
        if (!QLRUserPreferences::FindDocumentFile(Spec(folder), P(base), file, type))
            return "none";
        return FileSpecToPath(file).substr(FileSpecToPath(file).rfind('/') + 1);
    }

    QLRUserPreferences& group;
    std::vector<std::string> opened;
};

// The invoice templates have one folder for each pairing of VAT regime and withholding. The same
// group is used throughout, so the folder has to be worked out again after each change of
// preferences.
TEST_F(DocumentsTest, InvoiceTemplatesLieInTheFolderOfTheVatRegime) {
    struct Case {
        std::uint32_t regime;
        bool exempt;
        const char* folder;
        bool auteur = true;
    };
    // Regime 2 with the exemption gives "TVA non applicable"; without it, an artist-author gets
    // "Précompte - TVA non app". The withholding names are shortened, not just prefixed, so they
    // cannot be built from the others. The literals are split after \xA9 because the c that
    // follows is a hexadecimal digit and would be read into the escape.
    const Case cases[] = {
        {3, true, "TVA retenue \xC3\xA0 la source"},
        {2, true, "TVA non applicable"},
        {1, true, "TVA"},
        {3, false, "Pr\xC3\xA9" "compte - TVA retenue"},
        {2, false, "Pr\xC3\xA9" "compte - TVA non app"},
        {1, false, "Pr\xC3\xA9" "compte - TVA"},
        // No artist-author: nothing withheld, whatever the exemption says.
        {1, false, "TVA", false},
        {2, false, "TVA non applicable", false},
        {3, false, "TVA retenue \xC3\xA0 la source", false},
    };
    for (const Case& c : cases) {
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the folder's name begins with "Précompte". HasPrecompte must agree with the folder, or a
        // new invoice would contradict its template.
        SetRegime(c.regime, c.exempt, c.auteur);
        // A new invoice withholds as its templates do.
        EXPECT_EQ(group.HasPrecompte(), std::string(c.folder).rfind("Pr\xC3\xA9" "compte", 0) == 0) << c.folder;
        CPFileSpec folder;
        ASSERT_TRUE(group.GetModelesKindFolder(20, folder)) << c.folder;
        EXPECT_EQ(FileSpecToPath(folder), temp / (kModeles + "/Factures/" + c.folder));
    }
    CPFileSpec folder;
    // Kind 9 has its folder directly under the templates, with no level for the regime.
    ASSERT_TRUE(group.GetModelesKindFolder(9, folder));
    EXPECT_EQ(FileSpecToPath(folder), temp / (kModeles + "/Comptes"));
    // These kinds have no template folder: the answer is false instead of some default folder.
    for (std::int16_t kind : {0, 4, 10, 11, 25})
        EXPECT_FALSE(group.GetModelesKindFolder(kind, folder)) << kind;
}

TEST_F(DocumentsTest, ANewTemplateFolderTakesTheApplicationsVisibleFilesOnce) {
    const std::string data = Made("data/Factures");
    // The application's data has the same regime level as the user's templates, and the files are
    // taken from that level.
    const std::string regime = Made("data/Factures/TVA retenue \xC3\xA0 la source");
    app.dataFolders[20] = data;
    // Lies one level too high and must not be copied. The hidden file and the subfolder below are
    // the other two things the copy leaves out.
    testing_files::WriteFileText(data + "/Autre regime.txt", "x");
    testing_files::WriteFileText(regime + "/Facture.txt", "facture");
    testing_files::WriteFileText(regime + "/.brouillon.txt", "x");
    std::filesystem::create_directories(regime + "/Anciens");
    // Must come before the first request, since the regime decides which folder is made and
    // filled.
    SetRegime(3, true);

    CPFileSpec folder;
    ASSERT_TRUE(group.GetModelesKindFolder(20, folder));
    const std::string made = temp / (kModeles + "/Factures/TVA retenue \xC3\xA0 la source");
    EXPECT_EQ(FileSpecToPath(folder), made);
    EXPECT_EQ(Listing(made), (std::vector<std::string>{"Facture.txt"}));
    EXPECT_EQ(testing_files::ReadFileText(made + "/Facture.txt"), "facture");

    // The folder is there now: nothing more is copied.
    testing_files::WriteFileText(regime + "/Nouvelle.txt", "x");
    // Were the copy repeated, Nouvelle.txt would turn up here. Copying once means that the user's
    // own choice of templates is not added to later.
    ASSERT_TRUE(group.GetModelesKindFolder(20, folder));
    EXPECT_EQ(Listing(made), (std::vector<std::string>{"Facture.txt"}));

    // Without a data folder of the kind the folder is made empty.
    ASSERT_TRUE(group.GetModelesKindFolder(18, folder));
    // Listing throws on a missing folder, so an empty result shows that the quotes' folder was
    // made.
    EXPECT_TRUE(Listing(temp / (kModeles + "/Devis")).empty());
}

TEST_F(DocumentsTest, TheTemplateListKeepsVisibleFilesAndWordProcessorFolders) {
    const std::string devis = Made(kModeles + "/Devis");
    testing_files::WriteFileText(devis + "/Devis.txt", "x");
    // A leading dot, a leading underscore and an ordinary folder each keep an entry off the list.
    // That leaves Devis.txt alone, and a single candidate is taken without a dialog; if one of the
    // others counted, the dialog would appear.
    testing_files::WriteFileText(devis + "/.cache.txt", "x");
    testing_files::WriteFileText(devis + "/_brouillon.txt", "x");
    std::filesystem::create_directories(devis + "/Anciens");
    CPFileSpec modele;
    ASSERT_TRUE(group.ChooseModele(18, modele, false, true)) << "the only one, without a question";
    EXPECT_EQ(FileSpecToPath(modele), devis + "/Devis.txt");

    testing_files::WriteFileText(devis + "/Bon.odt", "x");
    // A folder, but its .pages extension makes it a word processor document, so it is offered like
    // a file.
    std::filesystem::create_directories(devis + "/Lettre.pages");
    testing_chooser::Shown shown;
    // The expectation must be set before the call that opens the dialog. The contents are noted
    // before the row is selected; rows count from 0, so row 2 of the three is Lettre.pages.
    prompts.ExpectDialog(907).Look(testing_chooser::LookAt(shown)).SelectRow(kDocumentsList, 2).Click(1);
    ASSERT_TRUE(group.ChooseModele(18, modele, false, true));
    // Mac Roman bytes: 8E is é and 8F is è, unlike the UTF-8 of the paths.
    EXPECT_EQ(shown.title, "S\x8Electionnez un mod\x8Fle...");
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"Bon.odt", "Devis.txt", "Lettre.pages"}));
    EXPECT_EQ(FileSpecToPath(modele), devis + "/Lettre.pages");

    // Leaving the dialog by Escape is a false answer, so the caller has no template to go on with.
    prompts.ExpectDialog(907).PressEscape();
    EXPECT_FALSE(group.ChooseModele(18, modele, false, false));
}

TEST_F(DocumentsTest, TheDocumentOfANumberIsFoundByItsNameAndExtension) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* found;
        OSType type;
    };
    // The rules the search keeps: the part before the extension must be the whole number, letter
    // case aside, so "F1 anciens" and ".F1" do not match. With F1.pdf and F1.doc together the Word
    // file is taken, as an Excel file would be, since it can still be edited, unlike the PDF. A
    // name with no extension comes before F1.doc. A folder counts when it is a .pages document.
    // Types other than the three named come back as 0.
    const Case cases[] = {
        {{"F1.pdf", "F1.doc"}, {}, "F1.doc", FourCC("W8BN")},
        {{"F1.pdf", "F1.xls"}, {}, "F1.xls", FourCC("XLS8")},
        {{"F1.pdf", "F2.doc"}, {}, "F1.pdf", FourCC("PDF ")},
        {{"F1", "F1.doc"}, {}, "F1", 0},
        {{"F1.odt"}, {}, "F1.odt", 0},
        {{"A0.odt", "F1.odt"}, {}, "F1.odt", 0},
        {{"f1.PDF"}, {}, "f1.PDF", 0},
        {{".F1.doc", "F1.rtf"}, {}, "F1.rtf", 0},
        {{".F1"}, {}, "none", 0},
        {{}, {"F1.pages"}, "F1.pages", 0},
        {{}, {"F1 anciens"}, "none", 0},
        {{"F2.doc"}, {}, "none", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own folder, or the files of an earlier one would be found too. The
        // first, cas1, is used again after the loop.
        const std::string folder = Made("cas" + std::to_string(++n));
        for (const std::string& file : c.files)
            testing_files::WriteFileText(folder + "/" + file, "x");
        for (const std::string& sub : c.folders)
            std::filesystem::create_directories(folder + "/" + sub);
        // Starts at a value no case expects, so a 0 afterwards proves that the search wrote it.
        OSType type = 1;
        EXPECT_EQ(Found(folder, "F1", &type), c.found) << "case " << n;
        // The type has a meaning just when a document was found, so it is not compared otherwise.
        if (std::string(c.found) != "none") {
            EXPECT_EQ(type, c.type) << "case " << n;
        }
    }
    // The folder still holds F1.pdf and F1.doc, so an empty number must not match whatever comes
    // first.
    EXPECT_EQ(Found(temp / "cas1", ""), "none") << "no base name";
}

TEST_F(DocumentsTest, ADocumentIsRenamedAndDeletedByItsNumber) {
    CPFileSpec factures;
    ASSERT_TRUE(group.GetFacturesFolder(factures));
    const std::string folder = temp / "Documents/Factures";
    EXPECT_EQ(FileSpecToPath(factures), folder);
    testing_files::WriteFileText(folder + "/2024-0007.pdf", "7");
    testing_files::WriteFileText(folder + "/2024-0009.doc", "9");

    CPFileSpec renamed;
    // The caller gives numbers alone; the extension comes from the document found, so
    // 2024-0007.pdf becomes 2024-0008.pdf.
    ASSERT_TRUE(QLRUserPreferences::RenameDocumentFile(factures, P("2024-0007"), P("2024-0008"), renamed));
    EXPECT_EQ(FileSpecToPath(renamed), folder + "/2024-0008.pdf");
    EXPECT_EQ(testing_files::ReadFileText(folder + "/2024-0008.pdf"), "7");
    // The two files would not collide, being a .pdf and a .doc. The rename is refused all the
    // same, because a number may have one document, whatever its extension.
    EXPECT_FALSE(QLRUserPreferences::RenameDocumentFile(factures, P("2024-0008"), P("2024-0009"), renamed))
        << "the new number has a document";
    EXPECT_FALSE(QLRUserPreferences::RenameDocumentFile(factures, P("2024-0001"), P("2024-0002"), renamed))
        << "nothing to rename";
    // Neither refused rename touched the folder.
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"2024-0008.pdf", "2024-0009.doc"}));

    CPFileSpec file;
    ASSERT_TRUE(group.FindFactureDocument(P("2024-0009"), file));
    EXPECT_FALSE(group.FindFactureDocument(P(""), file));
    EXPECT_TRUE(QLRUserPreferences::DeleteDocumentFile(factures, P("2024-0009")));
    // The second deletion finds nothing and says so, so true means that a document really went.
    EXPECT_FALSE(QLRUserPreferences::DeleteDocumentFile(factures, P("2024-0009")));
    // A .pages document can be a folder with contents, which a plain file removal would refuse.
    std::filesystem::create_directories(folder + "/2024-0010.pages/Contents");
    EXPECT_TRUE(QLRUserPreferences::DeleteDocumentFile(factures, P("2024-0010"))) << "a document folder, whole";
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"2024-0008.pdf"}));

    // The document folders are kept once found.
    std::filesystem::rename(folder, temp / "Documents/Ailleurs");
    ASSERT_TRUE(group.GetFacturesFolder(factures));
    // The answer is the former path, not the place the folder was moved to.
    EXPECT_EQ(FileSpecToPath(factures), folder);
}

TEST_F(DocumentsTest, ANumberNamesAFileOfItsFolderAndNeverOneOutside) {
    CPFileSpec factures;
    ASSERT_TRUE(group.GetFacturesFolder(factures));
    const std::string folder = temp / "Documents/Factures";
    // Two levels up from Documents/Factures is the temporary folder itself, so "../../decoy.txt"
    // taken as a path would reach this file.
    testing_files::WriteFileText(temp / "decoy.txt", "user's");
    CPFileSpec file;
    EXPECT_FALSE(group.FindFactureDocument(P("../../Societe.soc"), file)) << "the group file";
    EXPECT_FALSE(QLRUserPreferences::DeleteDocumentFile(factures, P("../../decoy.txt")));
    EXPECT_EQ(testing_files::ReadFileText(temp / "decoy.txt"), "user's");
    // The first two name folders in any path. The third has its slash replaced, which leaves "-",
    // and no document has that name.
    for (const char* none : {".", "..", "/"})
        EXPECT_FALSE(group.FindFactureDocument(P(none), file)) << none;

    // "/" in a number is "-" in its file's name; the number itself is what is asked.
    testing_files::WriteFileText(folder + "/F-2024-001.pdf", "1");
    ASSERT_TRUE(group.FindFactureDocument(P("F/2024/001"), file));
    EXPECT_EQ(FileSpecToPath(file), folder + "/F-2024-001.pdf");
    CPFileSpec renamed;
    // Both numbers go through the same replacement: F/2024/001 finds F-2024-001.pdf, and
    // A/../../moved becomes A-..-..-moved, a single name inside the folder, with .pdf kept.
    ASSERT_TRUE(QLRUserPreferences::RenameDocumentFile(factures, P("F/2024/001"), P("A/../../moved"), renamed));
    EXPECT_EQ(FileSpecToPath(renamed), folder + "/A-..-..-moved.pdf");
    // A name the folder cannot hold: false, nothing thrown, nothing moved.
    EXPECT_FALSE(
        QLRUserPreferences::RenameDocumentFile(factures, P("A/../../moved"), P(std::string(250, 'x')), renamed));
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"A-..-..-moved.pdf"}));

    // A new document goes into the folder whatever its number says.
    SetRegime(1, true);
    // The one template of this regime, so the calls below need no dialog to choose it.
    testing_files::WriteFileText(Made(kModeles + "/Factures/TVA") + "/Facture.odt", "x");
    DocumentDouble document;
    // Without page settings the caller's document does the copying. Its extension is empty here,
    // so the files it makes are named by the number alone.
    ASSERT_TRUE(group.OpenFactureDocument(P("../../../new"), 0, true, nullptr, document));
    ASSERT_TRUE(group.OpenFactureDocument(P("F/2024/002"), 0, true, nullptr, document));
    // ".." has no slash to replace and would still mean the parent folder, so it is refused with
    // an alert before a copy is asked: the list below has two entries, not three.
    prompts.ExpectAlert("Le num\xC3\xA9ro \xE2\x80\x9C..\xE2\x80\x9D ne peut pas nommer un fichier !");
    EXPECT_FALSE(group.OpenFactureDocument(P(".."), 0, true, nullptr, document));
    const std::string modele = temp / (kModeles + "/Factures/TVA/Facture.odt");
    EXPECT_EQ(document.copies, (std::vector<std::string>{modele + " -> " + folder + "/..-..-..-new",
                                                         modele + " -> " + folder + "/F-2024-002"}));
    // From Documents/Factures, three levels up is the parent of the temporary folder, where an
    // unreplaced "../../../new" would have landed.
    EXPECT_FALSE(std::filesystem::exists(temp.Path().parent_path() / "new"));
}

TEST_F(DocumentsTest, TheCarriedForwardBalancesFileIsNamedByItsDay) {
    CPFileSpec file;
    // The date is given as day, month, year and written year first with two-digit months, so 31,
    // 1, 2024 becomes "AN 2024-01-31.txt", and names sort by day.
    ASSERT_TRUE(group.GetANouveauxFileSpec(MakeCPDate(31, 1, 2024), file));
    EXPECT_EQ(FileSpecToPath(file), temp / "Documents/A Nouveaux/AN 2024-01-31.txt");
    // The folder is there once the file has been asked for, so a caller can write it straight
    // away.
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Documents/A Nouveaux"));
}

TEST_F(DocumentsTest, AnExistingDocumentOpensAndAMissingOneIsMadeOnlyWhenAsked) {
    const std::string factures = Made("Documents/Factures");
    testing_files::WriteFileText(factures + "/2024-0007.pdf", "7");
    DocumentDouble document;
    // The third argument says whether a missing document may be made. Here it exists, so it is
    // opened and the template is not needed.
    EXPECT_TRUE(group.OpenFactureDocument(P("2024-0007"), 0, false, nullptr, document));
    EXPECT_EQ(opened, (std::vector<std::string>{factures + "/2024-0007.pdf"}));
    EXPECT_FALSE(group.OpenFactureDocument(P("2024-0008"), 0, false, nullptr, document)) << "not made";
    // An empty number makes nothing even when making is allowed, as no file could be named by it.
    EXPECT_FALSE(group.OpenFactureDocument(P(""), 0, true, nullptr, document));

    // An ordinary folder named ".pages" is an invoice's template, not a quote's.
    SetRegime(1, true);
    Made(kModeles + "/Factures/TVA/Facture.pages");
    Made(kModeles + "/Devis/Devis.pages");
    // The double adds this to the destination, so the group must look for the document again by
    // its number to learn the name to open.
    document.extension = ".pages";
    ASSERT_TRUE(group.OpenFactureDocument(P("2024-0008"), 0, true, nullptr, document));
    EXPECT_EQ(document.copies, (std::vector<std::string>{temp / (kModeles + "/Factures/TVA/Facture.pages") + " -> " +
                                                         factures + "/2024-0008"}));
    EXPECT_EQ(opened.back(), factures + "/2024-0008.pages") << "the copy, found with the extension it took";
    document.copies.clear();
    // The folder is accepted as a template in the choice, then refused for a quote before a copy
    // is asked. The literal is split after \x9C since the D of Devis is a hexadecimal digit.
    prompts.ExpectAlert("Le mod\xC3\xA8le \xE2\x80\x9C" "Devis.pages\xE2\x80\x9D n'est pas un document !");
    EXPECT_FALSE(group.OpenDevisDocument(P("D-0001"), 0, true, nullptr, document));
    EXPECT_TRUE(document.copies.empty());

    // A copy that fails opens nothing.
    testing_files::WriteFileText(Made(kModeles + "/Bons de livraison") + "/BL.odt", "x");
    // The template is an ordinary file this time, so the request gets as far as the document,
    // which records it and fails.
    document.accept = false;
    document.extension = ".odt";
    const std::size_t openings = opened.size();
    prompts.ExpectAlert("Le document BL-1 n'a pu \xC3\xAAtre fait \xC3\xA0 partir du mod\xC3\xA8le \xE2\x80\x9C"
                        "BL.odt\xE2\x80\x9D !");
    EXPECT_FALSE(group.OpenBonLivraisonDocument(P("BL-1"), 0, true, nullptr, document));
    // The alert is the sole outcome: the desktop receives no path for a document that was not
    // made.
    EXPECT_EQ(opened.size(), openings);
}

TEST_F(DocumentsTest, ATextTemplateIsMadeIntoAPdfAfterThePageLayout) {
    MakerDouble maker;
    SetRegime(1, true);
    const std::string modeles = Made(kModeles + "/Factures/TVA");
    testing_files::WriteFileText(modeles + "/Facture.txt", "script");
    const std::string factures = temp / "Documents/Factures";
    DocumentDouble document;
    // Passing page settings is what leads a text template to the page layout and the PDF; a null
    // pointer leads to a copy.
    CPPrintFormat settings;

    // The layout is asked before the document is made, so cancelling leaves no PDF behind.
    maker.acceptLayout = false;
    EXPECT_FALSE(group.OpenFactureDocument(P("2024-0007"), 0, true, &settings, document)) << "layout cancelled";
    EXPECT_TRUE(maker.made.empty());

    maker.acceptLayout = true;
    ASSERT_TRUE(group.OpenFactureDocument(P("2024-0007"), 0, true, &settings, document));
    // One layout was cancelled and one accepted.
    EXPECT_EQ(maker.layouts, 2);
    // The includes are looked for in the template's own folder, and the PDF takes the invoice's
    // number.
    EXPECT_EQ(maker.made, (std::vector<std::string>{modeles + "/Facture.txt | " + modeles + " | " + factures +
                                                     "/2024-0007.pdf"}));
    // The cast gives the address of the group's handler part, which need not be that of the whole
    // object.
    EXPECT_EQ(maker.handlerGiven, static_cast<CPCommandHandler*>(&group));
    EXPECT_EQ(maker.settingsGiven, &settings);
    EXPECT_EQ(opened, (std::vector<std::string>{factures + "/2024-0007.pdf"}));
    EXPECT_TRUE(document.copies.empty());

    // Without page settings the caller's document copies the text template.
    document.extension = ".txt";
    ASSERT_TRUE(group.OpenFactureDocument(P("2024-0008"), 0, true, nullptr, document));
    EXPECT_EQ(document.copies.size(), 1u);
    // Still the first PDF: the copy did not go through the maker.
    EXPECT_EQ(maker.made.size(), 1u);

    // With the option key, and the user's agreement, the former document goes first.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    // Button 2 refuses the replacement. The PDF written earlier by the double is what makes the
    // question arise.
    prompts.ExpectAlert("Remplacer le document de facture pr\xC3\xA9" "c\xC3\xA9" "dent ?", 2);
    ASSERT_TRUE(group.OpenFactureDocument(P("2024-0007"), 0, true, &settings, document));
    EXPECT_EQ(maker.made.size(), 1u) << "refused: the former one opens";
    prompts.ExpectAlert("Remplacer le document de facture pr\xC3\xA9" "c\xC3\xA9" "dent ?", 1);
    ASSERT_TRUE(group.OpenFactureDocument(P("2024-0007"), 0, true, &settings, document));
    // Agreement removes the former document, so the number has none and a second PDF is made from
    // the template.
    EXPECT_EQ(maker.made.size(), 2u);
}

}  // namespace

}  // namespace user_documents_test
