// The group's transfer file: what it writes, line by line, and what it reads back into a group.

#include "tests/documents/group/GroupComptesTesting.h"

#include "documents/group/QLRUserSets.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/OperationDescriptors.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace user_xmd_test {

namespace {

using namespace testing_group_comptes;
using preference_testing::SetText;
using testing_pstring::Bytes;
using testing_pstring::P;

// Kind of the notes on budget lines. The key is the line's id and the subkey packs month and year
// as month + 128 * year, so March 2024 is 3 + 128 * 2024 = 259075 and April is 259076. The tests
// build the same number by hand, so a change of packing must be made in each of them.
constexpr OSType kBudgetNote = FourCC("budg");
// Kind of the notes on invoices. The key is the position AddFacture gives back, and the subkey is
// 0.
constexpr OSType kFactureNote = FourCC("fact");

// Leaves the XMD element open: Import adds the body and the closing tag. The refusal test cuts
// this text between CONTENT_TYPE and DATE, so those two must stay in this order, with the same CR
// and tabs in front of DATE.
const std::string kHeader =
    "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLR3</CREATOR>\r"
    "\t\t<CONTENT_TYPE>GROUPE</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/05/2024</DATE>\r"
    "\t</HEADER>\r";
// The literal is cut after the accent because a hex escape takes every hex digit that follows it,
// and the "a" of "ation" is one. Alerts are compared in UTF-8, while the texts inside the transfer
// file are in the Mac character set, where the same letter is the single byte 8E.
const std::string kAlreadyThere = "Cr\xC3\xA9" "ation du compte impossible, un fichier avec le nom ";

// The application, recording the displays the group asks for.
class DisplaysApplication : public testing_group::TestApplication {
public:
    // Keeps the order as well as the numbers, so a test can tell the displays asked for during the
    // accounts from the one asked for once the settings are stored.
    void ShowDisplay(std::int16_t display) override { displays.push_back(display); }
    std::vector<std::int16_t> displays;
};

// Puts a CR after each line, the last one included, so that Import can append its closing tag
// directly. An empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r";
    return text;
}

// The length comes from the string, not from a terminating zero, so tabs and CRs go into the note
// as they are and no zero byte is added at its end.
CPText Text(const std::string& text) {
    CPText note;
    note.SetTextHandle(NewHandleFromData(text.data(), static_cast<std::uint32_t>(text.size())));
    return note;
}

// A missing note and a note without a text handle both give the same marker, while a note that
// exists but is empty gives an empty string. Tests can thus tell "no note" from "a note with
// nothing in it".
std::string NoteOf(QLRUserPreferences& group, OSType kind, std::uint32_t key, std::uint32_t subkey) {
    CPText note;
    QLRSmallNoteInfos window;
    if (!group.GetNote(kind, key, subkey, note, window) || note.GetTextHandle() == nullptr)
        return "<none>";
    // The lock keeps the handle's block in place while its bytes are copied. The returned string
    // is built before the lock goes out of scope, so the pointer is still good during the copy.
    CPStackHandleLock lock(note.GetTextHandle());
    return std::string(reinterpret_cast<const char*>(lock.GetPtr()), GetHandleSize(note.GetTextHandle()));
}

// The helpers act on whatever `group` points to at that moment. It starts as the base fixture's
// new group and moves when OtherGroup is called, so the same call to Postes() or Import means
// another document afterwards.
class GroupXmdTest : public GroupComptesTest<DisplaysApplication> {
protected:
    GroupXmdTest() : group(&NewGroup()) {}

    // The file the group writes, with or without its accounts, in the newer or older form.
    std::string Export(bool withComptes, bool older = false) {
        // The answer to the save dialog has to be queued before ExportXmd asks for it. Every
        // export goes to this one path, so a second call replaces the first file; callers work on
        // the returned bytes, not on the file.
        prompts.ExpectSaveFile(temp / "Societe.soc.xmd");
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a string.
        EXPECT_TRUE(group->ExportXmd(withComptes, older));
        return testing_files::ReadFileText(temp / "Societe.soc.xmd");
    }

    // A new empty group in a folder of its own, which becomes the test's group.
    QLRUserPreferences& OtherGroup(const std::string& folder = "Autre") {
        // The folder must exist before a document can be made in it. The call does no harm when
        // the folder is already there.
        std::filesystem::create_directories(temp / folder);
        EXPECT_TRUE(app.OpenGroup(Spec(folder + "/Neuf.soc"), true));
        // From here on Export, Import and Postes() work on the new group. Tests that compare two
        // groups must export the first one and collect its values before they call OtherGroup.
        group = app.GetUserPreferences()->GetGroupDocument();
        return *group;
    }

    // The file's bytes after the header, read into the group.
    bool Import(const std::string& content) {
        // The closing tag is added whatever the content holds, so a test may leave GROUPE or an
        // inner block open and the reader then meets the end of XMD in its place.
        testing_files::WriteFileText(temp / "in.xmd", kHeader + content + "</XMD>\r");
        return group->ImportXmd(Spec("in.xmd"));
    }

    // The cast is to a reference, so a set of another type throws std::bad_cast instead of being
    // used wrongly. It is made again at each call because `group` may have moved to another
    // document.
    QLRUserPostesSet& Postes() { return dynamic_cast<QLRUserPostesSet&>(*group->GetPostesSet()); }

    // The group under test. The fixture does not delete it: after OtherGroup it is a pointer
    // obtained from the application's preferences.
    QLRUserPreferences* group;
};

// ---- Writing ------------------------------------------------------------------------------------

// The file of a small group, whole: its settings (mostly defaults), a budget line with a note, its
// one currency and its palette, no invoice and no account.
std::vector<std::string> GoldenLines() {
    // The order is part of what is tested, since the whole vector is compared with the file.
    // Accented letters are single Mac Roman bytes (8E for e acute, C7 and C8 for the guillemets),
    // and literals are cut where a letter from A to F follows an escape. The currency line is
    // built with an explicit count because a plain literal would end at its first zero byte.
    std::vector<std::string> lines = {
        "<XMD>",
        "\t<HEADER>",
        "\t\t<VERSION>1</VERSION>",
        "\t\t<CHARSET>MAC</CHARSET>",
        "\t\t<CREATOR>QLR3</CREATOR>",
        "\t\t<CONTENT_TYPE>GROUPE</CONTENT_TYPE>",
        "\t\t<CONTENT_VERS>2</CONTENT_VERS>",
        "\t\t<DATE>15/05/2024</DATE>",
        "\t</HEADER>",
        "\t<GROUPE>",
        "\t\t<NOM>Societe.soc</NOM>",
        "\t\t<MOTDEPASSE>NO</MOTDEPASSE>",
        std::string("\t\t<COMPTES_DEVISE>") + std::string(4, '\0') + "</COMPTES_DEVISE>",
        "\t\t<COMPTES_SORTBY>1</COMPTES_SORTBY>",
        "\t\t<ADRESSE_SOCIETE>Atelier</ADRESSE_SOCIETE>",
        "\t\t<ADRESSE_NOM></ADRESSE_NOM>",
        "\t\t<ADRESSE_PRENOM></ADRESSE_PRENOM>",
        "\t\t<ADRESSE_ADRESSE1></ADRESSE_ADRESSE1>",
        "\t\t<ADRESSE_ADRESSE2></ADRESSE_ADRESSE2>",
        "\t\t<ADRESSE_CP></ADRESSE_CP>",
        "\t\t<ADRESSE_VILLE></ADRESSE_VILLE>",
        "\t\t<ADRESSE_PAYS></ADRESSE_PAYS>",
        "\t\t<ADRESSE_TEL></ADRESSE_TEL>",
        "\t\t<ADRESSE_FAX></ADRESSE_FAX>",
        "\t\t<ADRESSE_EMAIL></ADRESSE_EMAIL>",
        "\t\t<ADRESSE_SIREN>123456789</ADRESSE_SIREN>",
        "\t\t<ADRESSE_ETABLISSEMENT></ADRESSE_ETABLISSEMENT>",
        "\t\t<ADRESSE_CODEAPE></ADRESSE_CODEAPE>",
        "\t\t<BACKUP_ACTIF>YES</BACKUP_ACTIF>",
        "\t\t<BACKUP_DATE>15/05/24</BACKUP_DATE>",
        "\t\t<BACKUP_INTERVAL>7</BACKUP_INTERVAL>",
        "\t\t<ENVOISOLDES_METHODE>4</ENVOISOLDES_METHODE>",
        "\t\t<ENVOISOLDES_EMAIL_EMAIL></ENVOISOLDES_EMAIL_EMAIL>",
        "\t\t<ENVOISOLDES_EMAIL_SMTP></ENVOISOLDES_EMAIL_SMTP>",
        "\t\t<ENVOISOLDES_EMAIL_AUTO>NO</ENVOISOLDES_EMAIL_AUTO>",
        "\t\t<ENVOISOLDES_EMAIL_DATE></ENVOISOLDES_EMAIL_DATE>",
        "\t\t<ENVOISOLDES_EMAIL_INTERVAL>8</ENVOISOLDES_EMAIL_INTERVAL>",
        "\t\t<ENVOISOLDES_ADDRESS_ID></ENVOISOLDES_ADDRESS_ID>",
        "\t\t<ENVOISOLDES_ADDRESS_AUTO>NO</ENVOISOLDES_ADDRESS_AUTO>",
        "\t\t<ENVOISOLDES_CAL_ID></ENVOISOLDES_CAL_ID>",
        "\t\t<ENVOISOLDES_CAL_AUTO>NO</ENVOISOLDES_CAL_AUTO>",
        "\t\t<ENVOISOLDES_IPHONE_KEY></ENVOISOLDES_IPHONE_KEY>",
        "\t\t<ENVOISOLDES_IPHONE_AUTO>NO</ENVOISOLDES_IPHONE_AUTO>",
        "\t\t<ECHEANCIER_AUTO>NO</ECHEANCIER_AUTO>",
        "\t\t<ACHATS_COMPTEUR_1>1</ACHATS_COMPTEUR_1>",
        "\t\t<ACHATS_FORMAT_1>A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8</ACHATS_FORMAT_1>",
        "\t\t<ACHATS_COMPTEUR_2>1</ACHATS_COMPTEUR_2>",
        "\t\t<ACHATS_FORMAT_2></ACHATS_FORMAT_2>",
        "\t\t<ACHATS_COMPTEUR_3>1</ACHATS_COMPTEUR_3>",
        "\t\t<ACHATS_FORMAT_3></ACHATS_FORMAT_3>",
        "\t\t<FACTURE_NO_DEVIS>1</FACTURE_NO_DEVIS>",
        "\t\t<FACTURE_FORMAT_DEVIS>D\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8</FACTURE_FORMAT_DEVIS>",
        "\t\t<FACTURE_NO_BL>1</FACTURE_NO_BL>",
        "\t\t<FACTURE_FORMAT_BL>BL\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8</FACTURE_FORMAT_BL>",
        "\t\t<FACTURE_NO_FACTURE>1</FACTURE_NO_FACTURE>",
        "\t\t<FACTURE_FORMAT_FACTURE>F\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8</FACTURE_FORMAT_FACTURE>",
        "\t\t<FACTURE_LIBELLE1>Libell\x8E 1</FACTURE_LIBELLE1>",
        "\t\t<FACTURE_LIBELLE2>Libell\x8E 2</FACTURE_LIBELLE2>",
        "\t\t<FACTURE_LIBELLE3>Libell\x8E 3</FACTURE_LIBELLE3>",
        "\t\t<FACTURE_LIBELLE4>Libell\x8E 4</FACTURE_LIBELLE4>",
        "\t\t<FACTURE_PREVU_SI_BL>NO</FACTURE_PREVU_SI_BL>",
        "\t\t<QUOBI>NO</QUOBI>",
        "\t\t<QUOBI_WEBSITE>http://boutique.example.com</QUOBI_WEBSITE>",
        "\t\t<QUOBI_KEY></QUOBI_KEY>",
        "\t\t<QUOBI_INDEX>0</QUOBI_INDEX>",
        "\t\t<QUOBI_FACTURES>YES</QUOBI_FACTURES>",
        "\t\t<QUOBI_CPT_PAYPAL>0</QUOBI_CPT_PAYPAL>",
        "\t\t<QUOBI_CPT_OTHER>0</QUOBI_CPT_OTHER>",
    };
    // Six activities with four lines each, so 24 lines. The loop must keep the order in which the
    // writer goes through the activities.
    for (const char* activity :
         {"ECRIVAIN", "ILLUSTRATEUR", "AUDIOVISUEL", "MUSIQUE", "PHOTOGRAPHIE", "ARTSGRAPHIQUES"}) {
        const std::string key = std::string("AUTEUR_ACTIVITE_") + activity;
        lines.push_back("\t\t<" + key + ">NO</" + key + ">");
        lines.push_back("\t\t<" + key + "_BNC>NO</" + key + "_BNC>");
        // Amounts have a decimal comma and two decimals, so a zero reads 0,00.
        lines.push_back("\t\t<" + key + "_N_1>0,00</" + key + "_N_1>");
        lines.push_back("\t\t<" + key + "_N_2>0,00</" + key + "_N_2>");
    }
    // The budget block answers to the line the test adds under id 130: 1250.5 is written 1250,50
    // and -80.0 is written -80,00, and the tab in March's note becomes a TAB marker inside the
    // text. April has no note, yet its NOTE block is there with a count of 0. Currency rates have
    // five decimals where amounts have two.
    const std::vector<std::string> middle = {
        "\t\t<AUTEUR_ACTIVITE_ORGANISME>1</AUTEUR_ACTIVITE_ORGANISME>",
        "\t\t<AUTEUR_ACTIVITE_NUMERO></AUTEUR_ACTIVITE_NUMERO>",
        "\t\t<AUTEUR_ACTIVITE_ANNEE_REF>2024</AUTEUR_ACTIVITE_ANNEE_REF>",
        "\t\t<AUTEUR_ACTIVITE_TVA>3</AUTEUR_ACTIVITE_TVA>",
        "\t\t<PBDG>",
        "\t\t\t<COUNT>1</COUNT>",
        "\t\t\t<POSTE>",
        "\t\t\t\t<ID>130</ID>",
        "\t\t\t\t<DATA>",
        "\t\t\t\t\t<Nom>Loyer</Nom>",
        "\t\t\t\t\t<Couleur>2</Couleur>",
        "\t\t\t\t</DATA>",
        "\t\t\t\t<BUDGET>",
        "\t\t\t\t\t<COUNT>2</COUNT>",
        "\t\t\t\t\t<DATA>",
        "\t\t\t\t\t\t<MOIS>3</MOIS>",
        "\t\t\t\t\t\t<ANNEE>2024</ANNEE>",
        "\t\t\t\t\t\t<MONTANT>1250,50</MONTANT>",
        "\t\t\t\t\t\t<NOTE>",
        "\t\t\t\t\t\t\t<COUNT>1</COUNT>",
        "\t\t\t\t\t\t\t<TEXT>Bail<TAB>sign\x8E</TEXT>",
        "\t\t\t\t\t\t</NOTE>",
        "\t\t\t\t\t</DATA>",
        "\t\t\t\t\t<DATA>",
        "\t\t\t\t\t\t<MOIS>4</MOIS>",
        "\t\t\t\t\t\t<ANNEE>2024</ANNEE>",
        "\t\t\t\t\t\t<MONTANT>-80,00</MONTANT>",
        "\t\t\t\t\t\t<NOTE>",
        "\t\t\t\t\t\t\t<COUNT>0</COUNT>",
        "\t\t\t\t\t\t</NOTE>",
        "\t\t\t\t\t</DATA>",
        "\t\t\t\t</BUDGET>",
        "\t\t\t</POSTE>",
        "\t\t</PBDG>",
        "\t\t<DEVI>",
        "\t\t\t<COUNT>1</COUNT>",
        "\t\t\t<RESOURCE>",
        "\t\t\t\t<ID>1</ID>",
        "\t\t\t\t<DATA>",
        "\t\t\t\t\t<Nom>EUR</Nom>",
        "\t\t\t\t\t<Taux>1,00000</Taux>",
        "\t\t\t\t\t<Base>1,00000</Base>",
        "\t\t\t\t\t<Monnaie>Euro</Monnaie>",
        "\t\t\t\t\t<Symbol>\xDB</Symbol>",
        "\t\t\t\t</DATA>",
        "\t\t\t</RESOURCE>",
        "\t\t</DEVI>",
    };
    lines.insert(lines.end(), middle.begin(), middle.end());
    // Captures `lines` by reference, so each call appends three lines to the list being built:
    // opening tag, a count of 0, closing tag. A list without records is still written in full.
    const auto empty = [&lines](const std::string& tag) {
        lines.push_back("\t\t<" + tag + ">");
        lines.push_back("\t\t\t<COUNT>0</COUNT>");
        lines.push_back("\t\t</" + tag + ">");
    };
    // CATE is empty only because the test removes the record a new group starts with. The order of
    // the tags is the order of the file, here and in the second run of empty lists after the
    // palette.
    for (const char* tag : {"FCAT", "CATE", "AFFE", "MODE", "TITR"})
        empty(tag);
    // The palette of a new group.
    const char* const names[] = {"Uni",          "D\x8Epense",     "Recette",       "Pr\x8Evu",
                                 "Engag\x8E",    "Point\x8E",      "Budg\x8Et\x8E", "R\x8E" "alis\x8E",
                                 "P\x8Eriode N", "P\x8Eriode N-1", "P\x8Eriode N-2"};
    // Components are printed as signed 16-bit numbers, so one with its top bit set comes out
    // negative: 39321 - 65536 = -26215. There is one row for each of the eleven names above, in
    // the same order.
    const int rgb[][3] = {{0, 0, 0},      {-26215, 0, 0}, {0, 0, 30583},      {-26215, 0, -26215},
                          {0, 21845, 0},  {0, 0, 30583},  {0, 0, 30583},      {-26215, 0, 0},
                          {-26215, 0, -26215}, {0, 21845, 0}, {0, 0, 30583}};
    lines.push_back("\t\t<COLO>");
    lines.push_back("\t\t\t<COUNT>32</COUNT>");
    // The ids run from 0 to 31, so the palette starts at 0. With nine lines for each colour, plus
    // the opening tag, the count and the closing tag, the block takes 32 * 9 + 3 = 291 lines.
    for (int i = 0; i < 32; ++i) {
        // Past the eleven named colours the name is the index plus one: index 11 gives "Couleur
        // 12" and index 31 gives "Couleur 32". The color below falls back to the first row, black,
        // for the same entries.
        const std::string name = i < 11 ? names[i] : "Couleur " + std::to_string(i + 1);
        const int* color = i < 11 ? rgb[i] : rgb[0];
        // A braced list needs all its elements of one type to be looped over, which is why the
        // fixed lines are wrapped in std::string next to the concatenated ones.
        for (const std::string& line :
             {std::string("\t\t\t<RESOURCE>"), "\t\t\t\t<ID>" + std::to_string(i) + "</ID>",
              std::string("\t\t\t\t<DATA>"), "\t\t\t\t\t<Nom>" + name + "</Nom>",
              "\t\t\t\t\t<Rouge>" + std::to_string(color[0]) + "</Rouge>",
              "\t\t\t\t\t<Vert>" + std::to_string(color[1]) + "</Vert>",
              "\t\t\t\t\t<Bleu>" + std::to_string(color[2]) + "</Bleu>", std::string("\t\t\t\t</DATA>"),
              std::string("\t\t\t</RESOURCE>")})
            lines.push_back(line);
    }
    lines.push_back("\t\t</COLO>");
    // Tags are four characters long, FACTURES apart, and padded with a space: the space in "TVA "
    // and "SEL " is part of the tag and is written in the file. TIER is not the list of
    // GetTiersSet(), which travels as CLFO; records under TIER are found in GetDicoSet().
    for (const char* tag : {"TIER", "EXTL", "CLFO", "AFFA", "TVA ", "DTVA", "ARTI", "IMMO", "SEL ", "FLTS", "FLTR",
                            "FACTURES"})
        empty(tag);
    lines.push_back("\t</GROUPE>");
    lines.push_back("</XMD>");
    return lines;
}

TEST_F(GroupXmdTest, TheFileOfASmallGroupLineByLine) {
    // The group's default category and address book go: the lists then hold what the test says.
    group->GetCategoriesSet()->Remove(128);
    group->GetExternLinksSet()->Remove(128);
    QLRUserAddress address;
    SetText(address.company, "Atelier");
    SetText(address.siren, "123456789");
    group->SetUserAddress(address);
    QLRUserBackupPrefs backup;
    backup.enabled = 1;
    backup.delay = 7;
    // The backup date comes from the tests' fixed clock, so the expected line can be a constant.
    // It is printed with a two-digit year, 15/05/24, where the header's date has four digits.
    backup.nextDate = testing_group_file::kNow;
    group->SetBackupPrefs(backup);
    Poste poste;
    poste.colorID = 2;
    // Two months, one with a note and one without, so that both forms of the NOTE block appear in
    // the file. The April amount is negative to show the sign.
    CPArray_T<BudgetItem> months;
    BudgetItem mars(3, 2024);
    mars.montant = 1250.5;
    months.AddItem(mars);
    BudgetItem avril(4, 2024);
    avril.montant = -80.0;
    months.AddItem(avril);
    Postes().Add(130, P("Loyer").GetPtr(), poste, months);
    // The subkey ties the note to March 2024 alone (259075). April's would be 259076, and nothing
    // is stored there.
    group->SetNote(kBudgetNote, 130, 3 + 128 * 2024, Text("Bail\tsign\x8E"), QLRSmallNoteInfos());

    const std::string file = Export(false);
    EXPECT_EQ(testing_stream::CrLines(file), GoldenLines());
    // These two checks are made on the raw bytes, because the list of lines compared above no
    // longer holds the separators.
    EXPECT_EQ(file.back(), '\r') << "every line ends in CR";
    EXPECT_EQ(file.find('\n'), std::string::npos);
}


// Goes through the newer file and keeps the lines that are nowhere in the older one. That alone
// would miss a dropped line whose text also stands elsewhere in the older file; the comparison of
// sizes at the end covers that case.
TEST_F(GroupXmdTest, TheOlderFormLeavesOutExactlyTheIdentityCodesAndThePhoneKeys) {
    const std::vector<std::string> newer = testing_stream::CrLines(Export(false));
    const std::vector<std::string> older = testing_stream::CrLines(Export(false, true));
    std::vector<std::string> left;
    for (const std::string& line : newer)
        if (std::find(older.begin(), older.end(), line) == older.end())
            left.push_back(line.substr(0, line.find('>') + 1));
    // The lines were cut just after their first closing bracket, so only indentation and tag are
    // compared and the values do not matter.
    EXPECT_EQ(left, (std::vector<std::string>{"\t\t<ADRESSE_SIREN>", "\t\t<ADRESSE_ETABLISSEMENT>",
                                              "\t\t<ADRESSE_CODEAPE>", "\t\t<ENVOISOLDES_IPHONE_KEY>",
                                              "\t\t<ENVOISOLDES_IPHONE_AUTO>"}));
    // Exactly five lines fewer, so the older form drops nothing beyond the list above and adds no
    // line of its own.
    EXPECT_EQ(newer.size(), older.size() + 5);
}

TEST_F(GroupXmdTest, TheAccountsComeAfterTheInvoicesOnlyWhenAsked) {
    // The same group is written both ways, so the presence of the accounts is the only difference
    // between the two rounds.
    for (const bool withComptes : {false, true}) {
        SCOPED_TRACE(withComptes);
        const std::vector<std::string> lines = testing_stream::CrLines(Export(withComptes));
        // No budget line: the block holds its count alone.
        const auto budget = std::find(lines.begin(), lines.end(), "\t\t<PBDG>");
        ASSERT_NE(budget, lines.end());
        EXPECT_EQ(std::vector<std::string>(budget + 1, budget + 3),
                  (std::vector<std::string>{"\t\t\t<COUNT>0</COUNT>", "\t\t</PBDG>"}));
        const auto factures = std::find(lines.begin(), lines.end(), "\t\t</FACTURES>");
        ASSERT_NE(factures, lines.end());
        // Without the accounts, the invoices' closing tag is directly followed by the end of the
        // group and of the file: no empty COMPTES block is written.
        if (!withComptes) {
            EXPECT_EQ(std::vector<std::string>(factures + 1, lines.end()),
                      (std::vector<std::string>{"\t</GROUPE>", "</XMD>"}));
            continue;
        }
        EXPECT_EQ(*(factures + 1), "\t\t<COMPTES>");
        EXPECT_EQ(*(factures + 2), "\t\t\t<COUNT>2</COUNT>");
        // Each entry, then the account's own block at the same level.
        for (const char* name : {"Courant.cpt", "Livret.cpt"}) {
            // The name line serves as anchor: COMPTE stands two lines above it and DATA one line
            // below it.
            const auto entry = std::find(lines.begin(), lines.end(), "\t\t\t\t<NAME>" + std::string(name) + "</NAME>");
            ASSERT_NE(entry, lines.end()) << name;
            EXPECT_EQ(*(entry - 2), "\t\t\t<COMPTE>");
            EXPECT_EQ(*(entry + 1), "\t\t\t\t<DATA>");
            // The same tag serves twice and only the depth tells them apart: three tabs for the
            // entry in the group's list, four for the account's own block. Searching from the
            // entry makes sure that the block found is not that of an account written earlier.
            const auto own = std::find(entry, lines.end(), "\t\t\t\t<COMPTE>");
            ASSERT_NE(own, lines.end());
            // The account's own name is the file's name up to the first dot: Courant.cpt gives
            // Courant.
            const std::string shown(name, std::string(name).find('.'));
            EXPECT_EQ(*(own + 1), "\t\t\t\t\t<NOM>" + shown + "</NOM>");
        }
        // Third from the end, because the closing tags of GROUPE and XMD follow it: the accounts
        // are the last block of the group.
        EXPECT_EQ(lines[lines.size() - 3], "\t\t</COMPTES>");
        EXPECT_EQ(app.CountOpenComptes(), 0) << "the accounts opened for the file are closed again";
    }
}

// The bytes of the documents' files in the folder (the transfer file and the settings left out).
std::map<std::string, std::string> DocumentFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    // Only the folder itself is gone through, not its subfolders. The transfer file has to be left
    // out because each export writes it again and it would count as a change.
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && name.find(".xmd") == std::string::npos && name != "prefs.ini")
            files[name] = testing_files::ReadFileText(item.path().string());
    }
    return files;
}

// The names of the files that differ, or are in one only.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& now) {
    // New or different files come first, in the maps' alphabetical order, then those that are
    // gone. With A and B before, and a changed B and a new C now, the result is B, C, A. Expected
    // lists must be written in that order.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : now)
        if (const auto was = before.find(name); was == before.end() || was->second != bytes)
            names.push_back(name);
    for (const auto& [name, bytes] : before)
        if (now.count(name) == 0)
            names.push_back(name);
    return names;
}

// The documents' files changed since `before`, as each account opened for the file joins the group
// and leaves it.
class FilesAtEachAccount : public CPListener {
public:
    // Registers itself with the group in the body, once both members are set, so a message can
    // never find them empty. It does not unregister itself: the caller must call RemoveListener
    // before this object goes away.
    FilesAtEachAccount(CPBroadcaster& group, std::filesystem::path folder, std::map<std::string, std::string> before)
        : mFolder(std::move(folder)), mBefore(std::move(before)) {
        group.AddListener(this);
    }
    // Reads the folder while the message is being sent, so each entry shows what is on the disk at
    // that very moment. Other messages are ignored, or the number of entries would no longer be
    // one for each arrival and each departure.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_user_message::kKind &&
            (number == qlr_user_message::kCompteAttached || number == qlr_user_message::kCompteDetached))
            changed.push_back(Changed(mBefore, DocumentFiles(mFolder)));
    }
    // One list of changed files for each account that joins or leaves, in the order of the
    // messages; an empty list means that the disk was still as before.
    std::vector<std::vector<std::string>> changed;

private:
    std::filesystem::path mFolder;
    std::map<std::string, std::string> mBefore;
};

// The accounts opened for the file change as they open (the group's third party joins them) and as
// they close (the group's entries): each account's files take its changes as it closes, the group's
// once the last one is closed, so that nothing is on the disk while one is open.
TEST_F(GroupXmdTest, TheAccountsOpenedForTheFileWriteAsTheyCloseAndTheGroupAtTheEnd) {
    // Added before the snapshot is taken, so the group's own write of the new record is not
    // counted among the changes caused by the export.
    AddNamed<UserTiers>(group->GetTiersSet(), "Dupont");
    const std::map<std::string, std::string> before = DocumentFiles(temp.Path());
    // Checked first because at() throws on a missing name. The next line makes sure that the
    // account does not hold the third party yet, without which finding it afterwards would prove
    // nothing.
    ASSERT_EQ(before.count("Courant.cpt.rsrc"), 1u);
    ASSERT_EQ(before.at("Courant.cpt.rsrc").find("Dupont"), std::string::npos);
    FilesAtEachAccount files(*group, temp.Path(), before);
    Export(true);
    // The listener is a local object that is declared after the group, so it has to be taken off
    // the group before the test ends.
    group->RemoveListener(&files);
    const std::vector<std::string> none;
    // The list is still empty when the first account leaves, so the message goes out before that
    // account's file is written. The change is seen when the second account joins. The second
    // account's own file is not yet changed when it leaves in its turn.
    const std::vector<std::string> first = {"Courant.cpt.rsrc"};
    // The first account joining and leaving, then the second.
    EXPECT_EQ(files.changed, (std::vector<std::vector<std::string>>{none, none, first, first}));
    const std::map<std::string, std::string> after = DocumentFiles(temp.Path());
    // Once the export is over all three have changed, and only their resource files: the .cpt and
    // .soc files keep their bytes.
    EXPECT_EQ(Changed(before, after),
              (std::vector<std::string>{"Courant.cpt.rsrc", "Livret.cpt.rsrc", "Societe.soc.rsrc"}));
    for (const char* name : {"Courant.cpt.rsrc", "Livret.cpt.rsrc"})
        EXPECT_NE(after.at(name).find("Dupont"), std::string::npos) << name;
}

// The header's four big-endian numbers: data offset, map offset, data length, map length.
std::uint32_t HeaderNumber(const std::string& file, int n) {
    std::uint32_t value = 0;
    // Takes the most significant byte first, so the bytes 00 00 01 00 give 256. The cast to an
    // unsigned byte matters: a char above 7F could be negative, and its sign bits would then
    // overwrite the bytes already read. A file shorter than the header makes at() throw.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(file.at(static_cast<std::size_t>(n * 4 + i)));
    return value;
}

// An account that takes megabytes of the group's third parties as it opens for the file sends them
// to the disk as they come, past what its file names: until it closes, its file reads as it was
// (same header, same map), and then holds them all.
TEST_F(GroupXmdTest, AnAccountTakingALongListSendsItToTheDiskButReadsAsItWasUntilItCloses) {
    CPResourceSet* tiers = group->GetTiersSet();
    // The number has to be large enough for the growth checked below: to pass 1 MiB, 800 records
    // must take some 1,311 bytes each on average. Lowering it could leave everything in memory and
    // make the test fail.
    for (int n = 1; n <= 800; ++n)
        AddNamed<UserTiers>(tiers, "Client " + std::to_string(n));
    const std::filesystem::path courant = temp.Path() / "Courant.cpt.rsrc";
    const std::string before = testing_files::ReadFileText(courant.string());
    // Keeps the file as it is at the first departure only: the test on `bytes` stops the second
    // account from replacing it. The optional also tells "never called" from "the file was empty".
    struct AtFirstDetach : CPListener {
        std::filesystem::path file;
        std::optional<std::string> bytes;
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_user_message::kKind && number == qlr_user_message::kCompteDetached && !bytes)
                bytes = testing_files::ReadFileText(file.string());
        }
    } open;
    // The path is set before the listener is registered, since the callback reads it.
    open.file = courant;
    group->AddListener(&open);
    Export(true);
    group->RemoveListener(&open);
    ASSERT_TRUE(open.bytes.has_value());
    // The file has grown by more than 1 MiB while its account is still open. The checks that
    // follow show that this growth is out of reach for anyone who reads through the header.
    EXPECT_GT(open.bytes->size(), before.size() + (1u << 20)) << "the records were sent ahead";
    // Sixteen bytes are the whole of the header's four numbers, so the offsets and lengths still
    // describe the old content.
    EXPECT_EQ(open.bytes->substr(0, 16), before.substr(0, 16));
    // Number 1 is the map's offset and number 3 its length, both taken from the earlier file.
    // Comparing that stretch shows that the new data was not written over the old map.
    const std::uint32_t map = HeaderNumber(before, 1);
    EXPECT_EQ(open.bytes->substr(map, HeaderNumber(before, 3)), before.substr(map, HeaderNumber(before, 3)));
    // The names of resources are kept in the map, not with the data, so the last client cannot be
    // found until a new map is written, although its record may already be on the disk.
    EXPECT_EQ(open.bytes->find("Client 800"), std::string::npos);

    const std::string after = testing_files::ReadFileText(courant.string());
    // A changed header is what makes the new records count: it now gives the offsets and lengths
    // of the larger file. The first and the last client are then both found.
    EXPECT_NE(after.substr(0, 16), before.substr(0, 16));
    for (const char* name : {"Client 1", "Client 800"})
        EXPECT_NE(after.find(name), std::string::npos) << name;
}

// Accounts that took the group's third parties at one file take, at the next, those added or
// renamed in the group since; those they hold by name keep their own bytes, and one removed from the
// group stays in them.
TEST_F(GroupXmdTest, ThirdPartiesAddedOrRenamedInTheGroupReachTheAccountsAtTheNextFile) {
    CPResourceSet* tiers = group->GetTiersSet();
    UserTiers dupont;
    // The town is a mark to follow Dupont's record by: it must still be in the accounts after the
    // group has renamed its own copy.
    SetText(dupont.facturation.ville, "Lyon");
    const std::int16_t dupontID = AddNamed<UserTiers>(tiers, "Dupont", dupont);
    const std::int16_t durandID = AddNamed<UserTiers>(tiers, "Durand");
    AddNamed<UserTiers>(tiers, "Bernard");
    // This first export gives both accounts Dupont, Durand and Bernard. The bytes are read at
    // once, since the second export changes the same files.
    Export(true);
    const std::map<std::string, std::string> first = DocumentFiles(temp.Path());

    AddNamed<UserTiers>(tiers, "Martin");
    CPPString renamed = P("Dupond");
    // Accounts look third parties up by name, so the renamed record is an unknown one to them:
    // Dupond is added and the Dupont they already hold stays beside it.
    tiers->SetName(dupontID, renamed.GetPtr());
    // Removing a record from the group sends nothing to the accounts, so Durand is still expected
    // in them below.
    tiers->Remove(durandID);
    UserTiers bernard;
    tiers->Get(tiers->GetIDByName(P("Bernard").GetPtr()), &bernard, sizeof bernard);
    // Changes the content but not the name. The accounts already have a Bernard, so this town must
    // not reach them.
    SetText(bernard.facturation.ville, "Brest");
    tiers->Set(tiers->GetIDByName(P("Bernard").GetPtr()), &bernard, sizeof bernard);
    Export(true);
    const std::map<std::string, std::string> after = DocumentFiles(temp.Path());
    for (const char* name : {"Courant.cpt.rsrc", "Livret.cpt.rsrc"}) {
        SCOPED_TRACE(name);
        const std::string& bytes = after.at(name);
        // Martin was absent after the first export, so finding it now shows that the second one
        // brought it.
        EXPECT_EQ(first.at(name).find("Martin"), std::string::npos);
        for (const char* held : {"Martin", "Dupond", "Dupont", "Durand", "Bernard", "Lyon"})
            EXPECT_NE(bytes.find(held), std::string::npos) << held;
        // Bernard's change in the group stays out of the account that holds its own Bernard.
        EXPECT_EQ(bytes.find("Brest"), std::string::npos);
    }
}

TEST_F(GroupXmdTest, AnInvoiceIsWrittenWithItsLinesAndItsNote) {
    Facture facture;
    SetText(facture.header.libelle, "Conseil");
    LigneFacture ligne;
    SetText(ligne.libelle, "Journ\x8E" "e");
    ligne.quantity = 2;
    facture.AddLigne(ligne);
    facture.AddLigne(ligne);
    std::uint32_t position = 0;
    // Fills in `position`, which is then both the key of the invoice's note and the ID written in
    // the file. The note can therefore only be set after this call.
    group->AddFacture(facture, position, false);
    // The CR inside the note would end the line if it were written as it is; the file has a CR
    // marker instead, and the text stays on one line.
    group->SetNote(kFactureNote, position, 0, Text("Pay\x8E\rmerci"), QLRSmallNoteInfos());

    const std::vector<std::string> lines = testing_stream::CrLines(Export(false));
    const auto begin = std::find(lines.begin(), lines.end(), "\t\t<FACTURES>");
    ASSERT_NE(begin, lines.end());
    EXPECT_EQ(*(begin + 1), "\t\t\t<COUNT>1</COUNT>");
    EXPECT_EQ(*(begin + 2), "\t\t\t<FACTURE>");
    EXPECT_EQ(*(begin + 3), "\t\t\t\t<ID>" + std::to_string(position) + "</ID>");
    EXPECT_EQ(*(begin + 4), "\t\t\t\t<DATA>");
    // The header's 61 fields.
    EXPECT_EQ(*(begin + 66), "\t\t\t\t</DATA>");
    // The offsets follow from the fields: DATA is at 4, its 61 fields take 5 to 65 and the closing
    // tag is at 66. The first invoice line has its DATA at 71 and its closing tag at 133, so it
    // has 61 fields as well. A field added to either descriptor moves every offset after it.
    EXPECT_EQ(*(begin + 67), "\t\t\t\t<LIGNES>");
    EXPECT_EQ(*(begin + 68), "\t\t\t\t\t<COUNT>2</COUNT>");
    EXPECT_EQ(*(begin + 69), "\t\t\t\t\t<LIGNE>");
    Facture stored;
    // The line's id is taken from the invoice as stored, because that is the one the file must
    // show, and not from the object built above.
    group->ReadFacture(position, stored);
    EXPECT_EQ(*(begin + 70), "\t\t\t\t\t\t<ID>" + std::to_string(stored.GetLigne(1).header.dataID) + "</ID>");
    EXPECT_EQ(*(begin + 71), "\t\t\t\t\t\t<DATA>");
    EXPECT_EQ(*(begin + 133), "\t\t\t\t\t\t</DATA>");
    EXPECT_EQ(*(begin + 134), "\t\t\t\t\t</LIGNE>");
    const auto note = std::find(begin, lines.end(), "\t\t\t\t<NOTE>");
    ASSERT_NE(note, lines.end());
    // Six lines from the note to the end of the list: the note is the last thing in an invoice,
    // and this invoice is the last one.
    EXPECT_EQ(std::vector<std::string>(note, note + 6),
              (std::vector<std::string>{"\t\t\t\t<NOTE>", "\t\t\t\t\t<COUNT>1</COUNT>",
                                        "\t\t\t\t\t<TEXT>Pay\x8E<CR>merci</TEXT>", "\t\t\t\t</NOTE>",
                                        "\t\t\t</FACTURE>", "\t\t</FACTURES>"}));
}

// The invoices of one file share their fields' descriptions and tags: each invoice's blocks must
// still be the ones its own fields give, whatever the invoice before it held.
TEST_F(GroupXmdTest, EachInvoiceOfAFileHasItsOwnFieldTexts) {
    // The values are chosen so that a leftover would show: the second invoice has zero amounts and
    // an empty line label where the first has values, and its own label holds angle brackets. The
    // third brings back a negative amount and one with many decimals.
    const struct {
        const char* libelle;
        std::uint16_t mois;
        double totalHT;
        const char* ligne;
        double pu;
    } cases[] = {{"Conseil", 1, 1250.5, "Journ\x8E" "e", 625.25}, {"Formation <2>", 8, 0, "", 0},
                 {"Vente", 12, -3.125, "Chaise", 49.912345}};
    std::vector<std::uint32_t> positions;
    for (const auto& c : cases) {
        Facture facture;
        SetText(facture.header.libelle, c.libelle);
        facture.header.mois = c.mois;
        facture.header.total_ht = c.totalHT;
        LigneFacture ligne;
        SetText(ligne.libelle, c.ligne);
        ligne.pu = c.pu;
        facture.AddLigne(ligne);
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        positions.push_back(position);
    }

    const std::string file = Export(false);
    // These descriptors are made here, apart from those the export used, so they cannot hand on
    // anything kept from an earlier invoice.
    QLRFactureDataStructure fields(group);
    QLRLigneFactureDataStructure lineFields(group);
    for (const std::uint32_t position : positions) {
        SCOPED_TRACE(position);
        Facture stored;
        group->ReadFacture(position, stored);
        // A new stream for each invoice: it receives the header's block and then the line's, and
        // nothing from the invoice before.
        CPHandleStream alone(true, true);
        // The level is the number of tabs before DATA: 4 in an invoice and 6 in one of its lines.
        // It must match the depth in the real file, since the lines are compared with their tabs.
        std::int16_t level = 4;
        WriteXmdData(alone, level, &stored, fields, kXmdMac, false);
        level = 6;
        const LigneFacture ligne = stored.GetLigne(1);
        WriteXmdData(alone, level, &ligne, lineFields, kXmdMac, false);
        const std::vector<std::string> blocks = testing_stream::CrLines(testing_stream::Content(alone));
        const std::vector<std::string> lines = testing_stream::CrLines(file);
        const auto id = std::find(lines.begin(), lines.end(), "\t\t\t\t<ID>" + std::to_string(position) + "</ID>");
        ASSERT_NE(id, lines.end());
        // Two blocks of 61 fields, each with its opening and closing tag: 2 * 63 = 126. The sizes
        // are asserted before the iterators are moved, or the ranges below could run past the end.
        ASSERT_EQ(blocks.size(), 126u);
        ASSERT_GE(lines.end() - id, 131);
        // The header's block, then its line's, after "LIGNES", "COUNT", "LIGNE" and the line's id.
        EXPECT_EQ(std::vector<std::string>(id + 1, id + 64), std::vector<std::string>(blocks.begin(), blocks.begin() + 63));
        // Counting from the ID line, the header's block takes 1 to 63, the four lines between take
        // 64 to 67, and the line's block takes 68 to 130.
        EXPECT_EQ(std::vector<std::string>(id + 68, id + 131), std::vector<std::string>(blocks.begin() + 63, blocks.end()));
    }
}

// ---- Reading ------------------------------------------------------------------------------------

TEST_F(GroupXmdTest, AFileOfAnotherKindOrVersionIsRefusedWithItsMessage) {
    // One wrong thing at a time: the version, then the type, then only the case of the type. The
    // last one shows that the type is compared exactly.
    for (const char* header : {"<CONTENT_TYPE>GROUPE</CONTENT_TYPE>\r\t\t<CONTENT_VERS>3</CONTENT_VERS>",
                               "<CONTENT_TYPE>COMPTE</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>",
                               "<CONTENT_TYPE>groupe</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>"}) {
        SCOPED_TRACE(header);
        std::string file = kHeader;
        // Replaces both content lines in one go: the stretch runs from CONTENT_TYPE up to, but not
        // including, the CR in front of DATE.
        file.replace(file.find("<CONTENT_TYPE>"), file.find("\r\t\t<DATE>") - file.find("<CONTENT_TYPE>"), header);
        // The body holds a valid last name on purpose: if the reader went on after a wrong header,
        // the name would be found in the address below.
        testing_files::WriteFileText(temp / "in.xmd", file + "\t<GROUPE>\r\t\t<ADRESSE_NOM>Durand</ADRESSE_NOM>\r");
        prompts.ExpectAlert(
            "Le contenu ou la version de ce fichier ne correspondent pas \xC3\xA0 ce qui est attendu.");
        EXPECT_FALSE(group->ImportXmd(Spec("in.xmd")));
        QLRUserAddress address;
        group->GetUserAddress(address);
        EXPECT_EQ(Bytes(address.lastName), "");
    }
    // Broken headers and bodies fail without a word.
    for (const std::string& file : {std::string("<XMD>\r"), kHeader, kHeader + "\t<COMPTE>\r"}) {
        testing_files::WriteFileText(temp / "in.xmd", file);
        EXPECT_FALSE(group->ImportXmd(Spec("in.xmd")));
    }
}

TEST_F(GroupXmdTest, SettingsAreReadKeyByKeyAndStoredFreshAtTheEnd) {
    // Values already there that the file does not give go back to their defaults.
    QLRUserAddress address;
    // The file gives neither the siren nor the town, so both must be empty afterwards: records
    // start from their defaults and are not merged with what the group holds.
    SetText(address.siren, "123456789");
    SetText(address.town, "Lyon");
    group->SetUserAddress(address);
    QLRUserBackupPrefs backup;
    backup.enabled = 1;
    backup.delay = 30;
    group->SetBackupPrefs(backup);
    QLRUserEcheancierPrefs echeancier;
    echeancier.synchronize = 1;
    group->SetEcheancierPrefs(echeancier);

    // Longer than the field, which keeps 31 characters: the text is cut and the import goes on.
    const std::string forty(40, 'D');
    // Keys from different records are mixed, and one is unknown, to show that neither the order
    // nor an unknown key stops the reading. The backup switch is "yes" in small letters while the
    // e-mail one is YES, so the two results below differ by case alone.
    ASSERT_TRUE(Import(Lines({"\t<GROUPE>",
                              "\t\t<UNE_CLE>inconnue</UNE_CLE>",
                              "\t\t<BACKUP_INTERVAL>7</BACKUP_INTERVAL>",
                              "\t\t<ADRESSE_NOM>" + forty + "</ADRESSE_NOM>",
                              "\t\t<BACKUP_ACTIF>yes</BACKUP_ACTIF>",
                              "\t\t<ENVOISOLDES_EMAIL_AUTO>YES</ENVOISOLDES_EMAIL_AUTO>",
                              "\t\t<BACKUP_DATE>01/02/24</BACKUP_DATE>",
                              "\t\t<COMPTES_DEVISE>EUR </COMPTES_DEVISE>",
                              "\t\t<COMPTES_SORTBY>3</COMPTES_SORTBY>",
                              "\t\t<QUOBI_CPT_PAYPAL>70000</QUOBI_CPT_PAYPAL>",
                              "\t\t<AUTEUR_ACTIVITE_ECRIVAIN_N_1>1234,56</AUTEUR_ACTIVITE_ECRIVAIN_N_1>",
                              "\t\t<AUTEUR_ACTIVITE_TVA>1</AUTEUR_ACTIVITE_TVA>",
                              "\t</GROUPE>",
                              // Lines after the group's end are read all the same.
                              "\t<FACTURE_FORMAT_FACTURE>F-%</FACTURE_FORMAT_FACTURE>"})));
    group->GetUserAddress(address);
    EXPECT_EQ(Bytes(address.lastName), std::string(31, 'D'));
    EXPECT_EQ(Bytes(address.siren), "");
    EXPECT_EQ(Bytes(address.town), "");
    group->GetBackupPrefs(backup);
    EXPECT_EQ(backup.enabled, 0) << "only YES is true";
    EXPECT_EQ(backup.delay, 7u);
    Str255 date;
    DateToPString(backup.nextDate, date);
    EXPECT_EQ(Bytes(date), "01/02/24");
    QLRUserSendSoldesPrefs soldes;
    group->GetSendSoldesPrefs(soldes);
    EXPECT_EQ(soldes.emailAuto, 1);
    group->GetEcheancierPrefs(echeancier);
    EXPECT_EQ(echeancier.synchronize, 0);
    QLRUserComptesPrefs comptes;
    group->GetComptesPrefs(comptes);
    // The file has the code padded to four characters, and it must give the same code as the
    // three-letter text.
    EXPECT_EQ(comptes.devise, QLRUserPreferences::DeviseCodeFromText(P("EUR")));
    EXPECT_EQ(comptes.sortOrder, 3);
    QLRUserSiteMarchandPrefs site;
    group->GetSiteMarchandPrefs(site);
    // The field has 16 bits, so the number wraps instead of being refused: 70000 - 65536 = 4464.
    EXPECT_EQ(site.quobiComptePaypal, static_cast<std::uint16_t>(70000));
    QLRUserAuteurActivitePrefs auteur;
    group->GetAuteurActivitePrefs(auteur);
    EXPECT_DOUBLE_EQ(auteur.ecrivain_N_1, 1234.56);
    EXPECT_EQ(auteur.regimeTva, 1u);
    QLRUserFacturesPrefs factures;
    group->GetFacturesPrefs(factures);
    EXPECT_EQ(Bytes(factures.formatNoFacture), "F-%");
    // A single display, number 1, for the whole import: the file has no account, and so nothing
    // asks for display 6.
    EXPECT_EQ(app.displays, (std::vector<std::int16_t>{1}));
    EXPECT_FALSE(group->IsImporting());
}

TEST_F(GroupXmdTest, AnEmptyGroupBlockStoresEveryRecordWithItsDefaults) {
    QLRUserAddress address;
    SetText(address.company, "Atelier");
    group->SetUserAddress(address);
    QLRUserAchatsPrefs achats;
    // Any value that differs from the default will do: the check below is that it has gone.
    achats.next2 = 99;
    group->SetAchatsPrefs(achats);
    // GROUPE is never closed here. The reader meets the end of XMD and still succeeds, so the
    // closing tag of the group is not required.
    ASSERT_TRUE(Import("\t<GROUPE>\r"));
    group->GetUserAddress(address);
    EXPECT_TRUE(address.IsEmpty());
    QLRUserAchatsPrefs stored;
    group->GetAchatsPrefs(stored);
    // Compared with a freshly made record instead of a literal, so the test still holds if the
    // defaults change.
    EXPECT_EQ(stored.next2, QLRUserAchatsPrefs().next2);
    QLRUserFacturesPrefs factures;
    group->GetFacturesPrefs(factures);
    EXPECT_EQ(Bytes(factures.formatNoFacture), Bytes(QLRUserFacturesPrefs().formatNoFacture));
}

TEST_F(GroupXmdTest, APasswordIsAskedForOnAYesWhateverItsCase) {
    struct Case {
        std::string value;
        std::optional<std::string> answer;  // none: not asked
        std::string password;               // the group's afterwards
    };
    // "YES" expects the question as well: it passes no answer at all to the prompt, where "Yes"
    // passes an empty one, and the password stays empty in both cases. Only "NO" expects no
    // question.
    const Case cases[] = {
        {"yes", "Secret", "Secret"},
        {"YES", std::nullopt, ""},
        {"Yes", "", ""},
        {"NO", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cases share one group, so the password of the case before has to be cleared or it
        // would be found again here.
        group->SetPassword(false, P(""));
        const bool asked = c.value != "NO";
        // The name in the question is the one the file gives in NOM, not that of the group being
        // filled.
        if (asked)
            prompts.ExpectPassword("Mot de passe pour Pro.soc\xC2\xA0:", c.answer);
        ASSERT_TRUE(Import(Lines({"\t<GROUPE>", "\t\t<NOM>Pro.soc</NOM>",
                                  "\t\t<MOTDEPASSE>" + c.value + "</MOTDEPASSE>"})));
        // A zero length byte makes it an empty Pascal string, so the comparison is sound even if
        // nothing is written into it.
        Str255 password = {0};
        group->GetPassword(password);
        EXPECT_EQ(Bytes(password), c.password);
    }
}

TEST_F(GroupXmdTest, OnlyTheFrancIsRemovedFromTheCurrencies) {
    Devise devise;
    CPResourceSet* devises = group->GetDevisesSet();
    const std::int16_t frf = AddNamed(devises, "FRF", devise);
    const std::int16_t usd = AddNamed(devises, "USD", devise);
    // Counted once both currencies are in, so that the check at the end allows exactly one
    // removal. The file itself lists no currency: the franc goes because of the import alone.
    const std::int32_t count = devises->CountResources();
    ASSERT_TRUE(Import("\t<GROUPE>\r"));
    EXPECT_FALSE(devises->Exists(frf));
    EXPECT_TRUE(devises->Exists(usd));
    EXPECT_EQ(devises->CountResources(), count - 1);
}

TEST_F(GroupXmdTest, BudgetLinesAreAddedOrKeptByIdWithTheFilesMonthsAndNotes) {
    Poste poste;
    poste.colorID = 4;
    CPArray_T<BudgetItem> items;
    items.AddItem(BudgetItem(1, 2023));
    // The line already there has its own name, colour and month, all different from the file's, so
    // each value read back later shows which side it came from.
    Postes().Add(200, P("Ancien").GetPtr(), poste, items);
    ASSERT_TRUE(Import(Lines({"\t<GROUPE>",
                              "\t\t<PBDG>",
                              "\t\t\t<COUNT>2</COUNT>",
                              "\t\t\t<POSTE>",
                              "\t\t\t\t<ID>200</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t\t<Nom>Renomm\x8E</Nom>",
                              "\t\t\t\t\t<Couleur>9</Couleur>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t\t<BUDGET>",
                              "\t\t\t\t\t<COUNT>1</COUNT>",
                              "\t\t\t\t\t<DATA>",
                              "\t\t\t\t\t\t<MOIS>3</MOIS>",
                              "\t\t\t\t\t\t<ANNEE>2024</ANNEE>",
                              "\t\t\t\t\t\t<MONTANT>-12,50</MONTANT>",
                              "\t\t\t\t\t\t<NOTE>",
                              "\t\t\t\t\t\t\t<COUNT>2</COUNT>",
                              "\t\t\t\t\t\t\t<TEXT>Loyer<TAB>mars</TEXT>",
                              "\t\t\t\t\t\t\t<TEXT><CR>fin</TEXT>",
                              "\t\t\t\t\t\t</NOTE>",
                              "\t\t\t\t\t</DATA>",
                              "\t\t\t\t</BUDGET>",
                              "\t\t\t</POSTE>",
                              "\t\t\t<POSTE>",
                              "\t\t\t\t<ID>201</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t\t<Nom>Bureau</Nom>",
                              "\t\t\t\t\t<Couleur>7</Couleur>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t\t<BUDGET>",
                              "\t\t\t\t\t<COUNT>0</COUNT>",
                              "\t\t\t\t</BUDGET>",
                              "\t\t\t</POSTE>",
                              "\t\t</PBDG>"})));
    Str255 name;
    Postes().GetName(200, name);
    EXPECT_EQ(Bytes(name), "Ancien") << "an existing line keeps its name";
    Postes().Get(200, poste, items);
    // Still 4 and not the 9 of the file: an existing line keeps its colour as well as its name.
    // Only its months are replaced, so January 2023 is gone.
    EXPECT_EQ(poste.colorID, 4);
    ASSERT_EQ(items.GetCount(), 1u) << "only the file's months";
    BudgetItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.month, 3);
    EXPECT_EQ(item.year, 2024);
    EXPECT_DOUBLE_EQ(item.montant, -12.5);
    EXPECT_EQ(NoteOf(*group, kBudgetNote, 200, 3 + 128 * 2024), "Loyer\tmars\rfin");
    Postes().GetName(201, name);
    EXPECT_EQ(Bytes(name), "Bureau");
    Postes().Get(201, poste, items);
    EXPECT_EQ(poste.colorID, 7);
    // `items` still held March from the line before, so a count of 0 also shows that Get empties
    // the array it is given.
    EXPECT_EQ(items.GetCount(), 0u);
}

TEST_F(GroupXmdTest, RecordsUnderIdZeroOrBelowAreLeftOutAndCounted) {
    const std::int32_t categories = group->GetCategoriesSet()->CountResources();
    prompts.ExpectAlert("3 fiche(s) non import\xC3\xA9" "e(s)\xC2\xA0: leur identifiant est nul ou n\xC3\xA9gatif.");
    // The good record comes after the two bad ones. It can only be read if the lines of the
    // records left out are consumed all the same. The import as a whole succeeds.
    ASSERT_TRUE(Import(Lines({"\t<GROUPE>",
                              "\t\t<CATE>",
                              "\t\t\t<COUNT>3</COUNT>",
                              "\t\t\t<RESOURCE>",
                              "\t\t\t\t<ID>0</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t\t<Nom>Z\x8Ero</Nom>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t</RESOURCE>",
                              "\t\t\t<RESOURCE>",
                              "\t\t\t\t<ID>-4</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t</RESOURCE>",
                              "\t\t\t<RESOURCE>",
                              "\t\t\t\t<ID>300</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t\t<Nom>Gardee</Nom>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t</RESOURCE>",
                              "\t\t</CATE>",
                              "\t\t<PBDG>",
                              "\t\t\t<COUNT>1</COUNT>",
                              "\t\t\t<POSTE>",
                              "\t\t\t\t<ID>0</ID>",
                              "\t\t\t\t<DATA>",
                              "\t\t\t\t\t<Nom>Nulle part</Nom>",
                              "\t\t\t\t\t<Couleur>9</Couleur>",
                              "\t\t\t\t</DATA>",
                              "\t\t\t\t<BUDGET>",
                              "\t\t\t\t\t<COUNT>0</COUNT>",
                              "\t\t\t\t</BUDGET>",
                              "\t\t\t</POSTE>",
                              "\t\t</PBDG>",
                              "\t</GROUPE>"})));
    EXPECT_EQ(group->GetCategoriesSet()->CountResources(), categories + 1);
    EXPECT_TRUE(group->GetCategoriesSet()->Exists(300));
    EXPECT_FALSE(group->GetCategoriesSet()->Exists(0));
    EXPECT_FALSE(Postes().Exists(0));
}

// The rate is a word where a number is expected. The failure carries the import's own message,
// whose accents are Mac Roman bytes, unlike those of the alerts.
TEST_F(GroupXmdTest, AFieldTextTheDescriptorRefusesEndsTheImportWithItsOwnError) {
    EXPECT_EQ(testing_group_file::Failure([&] {
                  Import(Lines({"\t<GROUPE>", "\t\t<DEVI>", "\t\t\t<COUNT>1</COUNT>", "\t\t\t<RESOURCE>",
                                "\t\t\t\t<ID>1</ID>", "\t\t\t\t<DATA>", "\t\t\t\t\t<Taux>beaucoup</Taux>",
                                "\t\t\t\t</DATA>", "\t\t\t</RESOURCE>", "\t\t</DEVI>", "\t</GROUPE>"}));
              }),
              "1 Probl\x8Fme rencontr\x8E lors de l'import du groupe de comptes.");
}

TEST_F(GroupXmdTest, ABrokenBlockFailsAndKeepsWhatWasReadButNotTheSettings) {
    // This part is valid: one setting and one complete list. Each broken ending is put after it,
    // so the test can see what remains of a good beginning.
    const std::string before = Lines({"\t<GROUPE>", "\t\t<ADRESSE_NOM>Durand</ADRESSE_NOM>", "\t\t<TIER>",
                                      "\t\t\t<COUNT>1</COUNT>", "\t\t\t<RESOURCE>", "\t\t\t\t<ID>300</ID>",
                                      "\t\t\t\t<DATA>", "\t\t\t\t\t<Nom>Garage</Nom>", "\t\t\t\t</DATA>",
                                      "\t\t\t</RESOURCE>", "\t\t</TIER>"});
    // Four ways to break a block: a budget line without its ID, an invoice that stops after its
    // ID, a count that announces a record that is not there, and a closing tag that belongs to
    // another list.
    for (const std::string& broken :
         {Lines({"\t\t<PBDG>", "\t\t\t<COUNT>1</COUNT>", "\t\t\t<POSTE>", "\t\t\t\t<DATA>"}),
          Lines({"\t\t<FACTURES>", "\t\t\t<COUNT>2</COUNT>", "\t\t\t<FACTURE>", "\t\t\t\t<ID>1</ID>"}),
          Lines({"\t\t<CATE>", "\t\t\t<COUNT>1</COUNT>", "\t\t</CATE>"}),
          Lines({"\t\t<TIER>", "\t\t\t<COUNT>0</COUNT>", "\t\t</AFFE>"})}) {
        SCOPED_TRACE(broken);
        // The record stays in the group from one round to the next, so it is removed first;
        // otherwise the check below could pass on what the earlier round left.
        if (group->GetDicoSet()->Exists(300))
            group->GetDicoSet()->Remove(300);
        EXPECT_FALSE(Import(before + broken));
        EXPECT_TRUE(group->GetDicoSet()->Exists(300)) << "the list read before stays";
        QLRUserAddress address;
        group->GetUserAddress(address);
        // The last name was read without trouble, yet it is not in the group: settings are
        // gathered during the reading and stored at its end, which a broken file never reaches.
        EXPECT_EQ(Bytes(address.lastName), "");
        // The importing state must be cleared on the failing path too, not just after a successful
        // import.
        EXPECT_FALSE(group->IsImporting());
    }
}

// ---- Accounts ---------------------------------------------------------------------------------

TEST_F(GroupXmdTest, ATruncatedAccountBlockKeepsTheAccountsReadBeforeIt) {
    std::string file = Export(true);
    // Cut inside the second account's own block.
    const std::size_t second = file.find("<NAME>Livret.cpt</NAME>");
    ASSERT_NE(second, std::string::npos);
    // The search starts at the second account's name, so the first account's operations are left
    // whole. Everything from the cut on is gone, closing tags included.
    file.resize(file.find("<OPERATIONS>", second));
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "cut.xmd", file);
    // Drops the displays recorded while the groups were being made, so that only those of the
    // import are compared.
    app.displays.clear();
    EXPECT_FALSE(other.ImportXmd(Spec("cut.xmd")));
    ASSERT_EQ(other.CountComptes(), 2) << "the second entry was made before its content failed";
    EXPECT_TRUE(std::filesystem::exists(temp / "Autre/Courant.cpt"));
    // A full import of two accounts gives 6, 6, 1. Here one account was read to its end, which
    // gives one 6.
    EXPECT_EQ(app.displays, (std::vector<std::int16_t>{6})) << "no display 1: the settings were not stored";
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

TEST_F(GroupXmdTest, AnAccountWhoseFileOrIdIsTakenIsRefused) {
    const std::string file = Export(true);
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", file);
    // Its file already in the group's folder.
    testing_files::WriteFileText(temp / "Autre/Livret.cpt", "d\xC3\xA9j\xC3\xA0 l\xC3\xA0");
    prompts.ExpectAlert(kAlreadyThere + "Livret.cpt existe d\xC3\xA9j\xC3\xA0.");
    EXPECT_FALSE(other.ImportXmd(Spec("all.xmd")));
    EXPECT_EQ(testing_files::ReadFileText(temp / "Autre/Livret.cpt"), "d\xC3\xA9j\xC3\xA0 l\xC3\xA0");
    // Courant comes first in the file and was taken in before Livret was refused; the refusal does
    // not undo it.
    EXPECT_EQ(other.CountComptes(), 1);

    // A second run: Courant's id is listed now.
    prompts.ExpectAlert(kAlreadyThere + "Courant.cpt existe d\xC3\xA9j\xC3\xA0.");
    // The second run stops at its first account, so the alert names Courant this time and Livret
    // is not reached.
    EXPECT_FALSE(other.ImportXmd(Spec("all.xmd")));
    EXPECT_EQ(other.CountComptes(), 1);
}

TEST_F(GroupXmdTest, AnAccountNameNeverLeadsOutOfTheGroupsFolder) {
    std::string file = Export(true);
    // The name steps up one folder. The reader must refuse it, since the path would lead out of
    // Autre, where the new group lives.
    file.replace(file.find("<NAME>Courant.cpt</NAME>"), std::string("<NAME>Courant.cpt</NAME>").size(),
                 "<NAME>../Evasion</NAME>");
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", file);
    EXPECT_FALSE(other.ImportXmd(Spec("all.xmd")));
    // Looked for beside Autre, where the step up would lead, and with the extension that the
    // reader adds to a name without one.
    EXPECT_FALSE(std::filesystem::exists(temp / "Evasion.cpt"));
    // No entry for Livret either: the import ends at the account with the refused name.
    EXPECT_EQ(other.CountComptes(), 0);
}

TEST_F(GroupXmdTest, ANameWithoutTheAccountExtensionGetsIt) {
    const std::string file = Export(true);
    std::string renamed = file;
    for (const std::string name : {"Courant", "Livret"}) {
        const std::string from = "<NAME>" + name + ".cpt</NAME>";
        // The extension stands in the middle of the name and in capitals. Only the end of the name
        // counts, so .cpt is still added and Courant.CPT.bak becomes Courant.CPT.bak.cpt.
        renamed.replace(renamed.find(from), from.size(), "<NAME>" + name + ".CPT.bak</NAME>");
    }
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", renamed);
    ASSERT_TRUE(other.ImportXmd(Spec("all.xmd")));
    Str255 name;
    std::int16_t id = 0;
    ASSERT_TRUE(other.GetCompteIdAt(1, id));
    other.GetComptesSet()->GetName(id, name);
    EXPECT_EQ(Bytes(name), "Courant.CPT.bak.cpt");
    EXPECT_TRUE(std::filesystem::exists(temp / "Autre/Livret.CPT.bak.cpt"));
}

// ---- Both ways --------------------------------------------------------------------------------

// Each field of a record as its descriptor gives it, tagged with its key.
std::vector<std::string> FieldTexts(CPDataStructure& structure, const void* record) {
    std::vector<std::string> texts;
    // Fields are numbered from 1, hence the inclusive upper bound. For the group's lists `record`
    // points to a record's id; for invoices, lines and operations it points to the structure
    // itself.
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        OSType key = 0, type = 0;
        std::int32_t offset = 0, size = 0;
        structure.GetFieldInfo(n, key, type, offset, size);
        Str255 text;
        structure.GetFieldText(record, n, text, false);
        // With the key in front, two fields that swap their values no longer compare equal, and a
        // failure shows which field is concerned.
        texts.push_back(Bytes(CPPString::FromFourCharCode(key)) + "=" + Bytes(text));
    }
    return texts;
}

// Every field whose kind a text sets given a value of its own, from the field's number: a field
// that the trip drops or sends elsewhere shows. Links stay: they are compared by name as they are.
void FillFields(CPDataStructure& structure, void* record) {
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        OSType key = 0, type = 0;
        std::int32_t offset = 0, size = 0;
        structure.GetFieldInfo(n, key, type, offset, size);
        std::string text;
        // The text must be one that the kind of field accepts. The field's number is worked into
        // texts and amounts, so field 5 gets T5 or 5,25 and two such fields never hold the same
        // value.
        switch (type) {
        case cp_field_type::kPString:
            text = key == FourCC("name") ? "Fiche " + std::to_string(n) : "T" + std::to_string(n);
            break;
        case cp_field_type::kShort:
        case cp_field_type::kLong:
        case cp_field_type::kEnum:
            // Gives 2 for odd field numbers and 1 for even ones: small enough for an enumeration,
            // and never 0, which could pass for a field that was not set.
            text = std::to_string(1 + n % 2);
            break;
        case cp_field_type::kNumber:
            text = std::to_string(n) + ",25";
            break;
        case cp_field_type::kBoolean:
            text = "Oui";
            break;
        case cp_field_type::kDate:
            text = "12/03/2024";
            break;
        case cp_field_type::kChar:
            text = "c";
            break;
        case cp_field_type::kCode:
            text = "USD ";
            break;
        default:
            // Kinds without a case, links among them, skip the call to SetFieldText and keep what
            // the record already holds.
            continue;
        }
        CPPString value = P(text);
        structure.SetFieldText(record, n, value);
    }
}

// The group's lists as the transfer file carries them, each with its descriptor.
struct ListOfGroup {
    const char* tag;
    // A function rather than a ready descriptor, because a descriptor is bound to the sets of one
    // group. The test below makes each one for the source group and again for the group that was
    // read.
    std::function<std::unique_ptr<CPResourceStructure>(QLRUserPreferences&)> make;
};
const ListOfGroup kListsOfGroup[] = {
    {"DEVI", [](QLRUserPreferences& g) { return std::make_unique<QLRDeviseDataStructure>(g.GetDevisesSet()); }},
    {"FCAT", [](QLRUserPreferences& g) { return std::make_unique<QLRCatFamilyDataStructure>(g.GetFamiliesSet()); }},
    {"CATE", [](QLRUserPreferences& g) { return std::make_unique<QLRCategorieDataStructure>(g.GetCategoriesSet()); }},
    {"AFFE",
     [](QLRUserPreferences& g) { return std::make_unique<QLRAffectationDataStructure>(g.GetAffectationsSet()); }},
    {"MODE", [](QLRUserPreferences& g) { return std::make_unique<QLRUserModeDataStructure>(g.GetModesSet()); }},
    {"CLFO", [](QLRUserPreferences& g) { return std::make_unique<QLRTiersDataStructure>(g.GetTiersSet()); }},
    {"AFFA", [](QLRUserPreferences& g) { return std::make_unique<QLRAffaireDataStructure>(g.GetAffairesSet()); }},
    {"TVA ", [](QLRUserPreferences& g) { return std::make_unique<QLRTauxTVADataStructure>(g.GetTauxTVASet()); }},
    {"DTVA",
     [](QLRUserPreferences& g) {
         return std::make_unique<QLRDeclarationTVADataStructure>(g.GetDeclarationsTVASet());
     }},
    {"ARTI",
     [](QLRUserPreferences& g) {
         // This descriptor is given two more sets than the others, the categories and the VAT
         // rates, so all three must come from the same group.
         return std::make_unique<QLRArticleDataStructure>(g.GetArticlesSet(), g.GetCategoriesSet(),
                                                          g.GetTauxTVASet());
     }},
    {"IMMO",
     [](QLRUserPreferences& g) {
         return std::make_unique<QLRImmobilisationDataStructure>(g.GetImmobilisationsSet());
     }},
};

// Every record of every list, every field of an invoice and its line, every field of an account's
// operation: each comes back as its descriptor gave it.
TEST_F(GroupXmdTest, EveryFieldTheDescriptorsCarryComesBack) {
    constexpr std::int16_t kAdded = 300;
    for (const ListOfGroup& list : kListsOfGroup) {
        std::unique_ptr<CPResourceStructure> structure = list.make(*group);
        CPResourceSet& set = *structure->GetResourceSet();
        // At least one byte, because data() of an empty vector may be null when a set has no fixed
        // record size.
        std::vector<std::uint8_t> cleared(std::max<std::uint32_t>(set.GetFixedDataSize(), 1));
        set.Add(kAdded, P(std::string("Ajout ") + list.tag), cleared.data(), CPResourceSet::kRecordSize);
        // The descriptor of a list takes a pointer to the record's id and works on the stored
        // record, so the fields go straight into the set with no write-back here.
        std::int16_t id = kAdded;
        FillFields(*structure, &id);
    }
    QLRFactureDataStructure invoiceFields(group);
    QLRLigneFactureDataStructure lineFields(group);
    Facture facture;
    FillFields(invoiceFields, &facture);
    LigneFacture ligne;
    FillFields(lineFields, &ligne);
    facture.AddLigne(ligne);
    std::uint32_t position = 0;
    group->AddFacture(facture, position, false);
    QLRCompte* courant = group->OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    QLROpDataStructure operationFields(courant);
    Operation operation = testing_account::MakeOperation("", 0.0);
    FillFields(operationFields, &operation);
    std::uint32_t operationAt = 0;
    courant->AddOperation(operation, operationAt, false);
    // Read back before its texts are taken, so the comparison is with the operation as the account
    // holds it, not with the one built here.
    courant->GetOperation(operationAt, operation);
    const std::vector<std::string> operationTexts = FieldTexts(operationFields, &operation);
    Close(courant);
    // `group` moves to the new document further down, so the source gets a name of its own while
    // its values are collected.
    QLRUserPreferences& source = *group;
    std::vector<std::vector<std::vector<std::string>>> lists;
    for (const ListOfGroup& list : kListsOfGroup) {
        std::unique_ptr<CPResourceStructure> structure = list.make(source);
        CPResourceSet& set = *structure->GetResourceSet();
        std::vector<std::vector<std::string>> records;
        for (std::int32_t n = 1; n <= set.CountResources(); ++n) {
            std::int16_t id = set.GetIDAt(n, true);
            records.push_back(FieldTexts(*structure, &id));
            // The id goes in front of the field texts, so each record carries what is needed to
            // find its counterpart in the other group.
            records.back().insert(records.back().begin(), "id=" + std::to_string(id));
        }
        lists.push_back(records);
    }
    FactureHeader header;
    ASSERT_TRUE(source.FirstFacture(header, position));
    Facture stored;
    source.ReadFacture(position, stored);
    const std::vector<std::string> invoiceTexts = FieldTexts(invoiceFields, &stored);
    std::vector<std::vector<std::string>> lineTexts;
    for (std::uint32_t n = 1; n <= stored.CountLignes(); ++n) {
        LigneFacture storedLine = stored.GetLigne(n);
        lineTexts.push_back(FieldTexts(lineFields, &storedLine));
    }

    // Everything to compare has been turned into text by now, so nothing has to be read from the
    // source group after the switch.
    const std::string file = Export(true);
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", file);
    ASSERT_TRUE(other.ImportXmd(Spec("all.xmd")));
    for (std::size_t l = 0; l < std::size(kListsOfGroup); ++l) {
        SCOPED_TRACE(kListsOfGroup[l].tag);
        std::unique_ptr<CPResourceStructure> structure = kListsOfGroup[l].make(other);
        for (const std::vector<std::string>& record : lists[l]) {
            // Skips the three characters of "id=": "id=300" gives 300. Records are matched by id,
            // not by their place in the list.
            std::int16_t id = static_cast<std::int16_t>(std::stoi(record.front().substr(3)));
            ASSERT_TRUE(structure->GetResourceSet()->Exists(id)) << id;
            std::vector<std::string> read = FieldTexts(*structure, &id);
            read.insert(read.begin(), record.front());
            EXPECT_EQ(read, record);
        }
    }
    ASSERT_TRUE(other.FirstFacture(header, position));
    Facture read;
    other.ReadFacture(position, read);
    // New descriptors for the group that was read: a link is shown by the name it has in its own
    // group, so the source's descriptors would look it up in the wrong lists.
    QLRFactureDataStructure otherInvoiceFields(&other);
    QLRLigneFactureDataStructure otherLineFields(&other);
    EXPECT_EQ(FieldTexts(otherInvoiceFields, &read), invoiceTexts);
    std::vector<std::vector<std::string>> readLines;
    for (std::uint32_t n = 1; n <= read.CountLignes(); ++n) {
        LigneFacture readLine = read.GetLigne(n);
        readLines.push_back(FieldTexts(otherLineFields, &readLine));
    }
    EXPECT_EQ(readLines, lineTexts);
    QLRCompte* imported = other.OpenCompte(1, false);
    ASSERT_NE(imported, nullptr);
    QLROpDataStructure importedFields(imported);
    Operation first;
    std::uint32_t at = 0;
    ASSERT_TRUE(imported->FirstOperation(first, at));
    EXPECT_EQ(FieldTexts(importedFields, &first), operationTexts);
    Close(imported);
}


TEST_F(GroupXmdTest, AGroupWrittenAndReadIntoANewGroupComesBack) {
    QLRUserAddress address;
    SetText(address.company, "Atelier & fils");
    SetText(address.siren, "123456789");
    group->SetUserAddress(address);
    QLRUserBackupPrefs backup;
    backup.enabled = 1;
    backup.delay = 14;
    backup.nextDate = testing_group_file::kNow;
    group->SetBackupPrefs(backup);
    QLRUserSendSoldesPrefs soldes;
    SetText(soldes.iPhoneKey, "cl\x8E" "-42");
    soldes.iPhoneAuto = 1;
    group->SetSendSoldesPrefs(soldes);
    QLRUserAuteurActivitePrefs auteur;
    // Read first and then changed, so the fields that are not set here keep the group's values
    // when the record is stored.
    group->GetAuteurActivitePrefs(auteur);
    auteur.musique = 1;
    auteur.musique_N_2 = -300.25;
    auteur.regimeTva = 1;
    group->SetAuteurActivitePrefs(auteur, false);
    QLRUserComptesPrefs comptes;
    comptes.sortOrder = 2;
    group->SetComptesPrefs(comptes);

    Categorie categorie;
    const std::int16_t loyer = AddNamed(group->GetCategoriesSet(), "Loyer", categorie);
    UserTiers tiers;
    SetText(tiers.code, "C042");
    const std::int16_t client = AddNamed(group->GetTiersSet(), "Dupont", tiers);
    Immobilisation immo;
    immo.montantAchat = 1500.0;
    const std::int16_t machine = AddNamed(group->GetImmobilisationsSet(), "Machine", immo);

    Poste poste;
    poste.colorID = 3;
    CPArray_T<BudgetItem> months;
    BudgetItem mars(3, 2024);
    mars.montant = 100.0;
    months.AddItem(mars);
    BudgetItem avril(4, 2024);
    avril.montant = 50.5;
    months.AddItem(avril);
    Postes().Add(150, P("Bureau").GetPtr(), poste, months);
    group->SetNote(kBudgetNote, 150, 3 + 128 * 2024, Text("Achats\tmars"), QLRSmallNoteInfos());

    Facture facture;
    SetText(facture.header.libelle, "Conseil");
    facture.header.client = static_cast<std::uint16_t>(client);
    LigneFacture ligne;
    SetText(ligne.libelle, "Journ\x8E" "e");
    ligne.quantity = 3;
    facture.AddLigne(ligne);
    std::uint32_t position = 0;
    group->AddFacture(facture, position, false);
    // 450 characters are more than the 255 a Pascal string can hold, so the note cannot come back
    // whole through a single one.
    group->SetNote(kFactureNote, position, 0, Text(std::string(450, 'n')), QLRSmallNoteInfos());

    QLRCompte* courant = group->OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    // The operation points to its category by id. The account has to be closed again before the
    // export opens it for itself.
    AddOperation(*courant, &Operation::categorie, loyer);
    Close(courant);
    std::int16_t courantID = 0, livretID = 0;
    group->GetCompteIdAt(1, courantID);
    group->GetCompteIdAt(2, livretID);

    const std::string file = Export(true);
    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", file);
    app.displays.clear();
    ASSERT_TRUE(other.ImportXmd(Spec("all.xmd")));
    // One display 6 for each of the two accounts, then display 1 when the settings are stored: the
    // accounts come first.
    EXPECT_EQ(app.displays, (std::vector<std::int16_t>{6, 6, 1}));
    EXPECT_NE(testing_files::ReadFileText(temp / "Autre/Neuf.soc").find("Conseil"), std::string::npos)
        << "the invoices are in the group's file when the import ends";

    other.GetUserAddress(address);
    EXPECT_EQ(Bytes(address.company), "Atelier & fils");
    EXPECT_EQ(Bytes(address.siren), "123456789");
    other.GetBackupPrefs(backup);
    EXPECT_EQ(backup.enabled, 1);
    EXPECT_EQ(backup.delay, 14u);
    Str255 date, expected;
    DateToPString(backup.nextDate, date);
    DateToPString(testing_group_file::kNow, expected);
    EXPECT_EQ(Bytes(date), Bytes(expected));
    other.GetSendSoldesPrefs(soldes);
    EXPECT_EQ(Bytes(soldes.iPhoneKey), "cl\x8E-42");
    EXPECT_EQ(soldes.iPhoneAuto, 1);
    other.GetAuteurActivitePrefs(auteur);
    EXPECT_EQ(auteur.musique, 1);
    EXPECT_DOUBLE_EQ(auteur.musique_N_2, -300.25);
    EXPECT_EQ(auteur.regimeTva, 1u);
    other.GetComptesPrefs(comptes);
    EXPECT_EQ(comptes.sortOrder, 2);

    // The ids must be the same and not just the names, because invoices and operations refer to
    // these records by id.
    EXPECT_EQ(IdOf(other.GetCategoriesSet(), "Loyer"), loyer);
    ASSERT_EQ(IdOf(other.GetTiersSet(), "Dupont"), client);
    other.GetTiersSet()->Get(client, &tiers, sizeof tiers);
    EXPECT_EQ(Bytes(tiers.code), "C042");
    ASSERT_EQ(IdOf(other.GetImmobilisationsSet(), "Machine"), machine);
    other.GetImmobilisationsSet()->Get(machine, &immo, sizeof immo);
    EXPECT_DOUBLE_EQ(immo.montantAchat, 1500.0);

    Str255 name;
    // Postes() now reads the new group, since OtherGroup moved `group` to it.
    Postes().GetName(150, name);
    EXPECT_EQ(Bytes(name), "Bureau");
    Postes().Get(150, poste, months);
    EXPECT_EQ(poste.colorID, 3);
    ASSERT_EQ(months.GetCount(), 2u);
    months.GetItem(2, avril);
    EXPECT_DOUBLE_EQ(avril.montant, 50.5);
    EXPECT_EQ(NoteOf(other, kBudgetNote, 150, 3 + 128 * 2024), "Achats\tmars");
    // April had no note when it was written, and its empty NOTE block must not create an empty
    // note on reading.
    EXPECT_EQ(NoteOf(other, kBudgetNote, 150, 4 + 128 * 2024), "<none>");

    ASSERT_EQ(other.CountFactures(), 1u);
    FactureHeader header;
    std::uint32_t at = 0;
    ASSERT_TRUE(other.FirstFacture(header, at));
    Facture read;
    other.ReadFacture(at, read);
    EXPECT_EQ(Bytes(read.header.libelle), "Conseil");
    EXPECT_EQ(read.header.client, static_cast<std::uint16_t>(client));
    ASSERT_EQ(read.CountLignes(), 1u);
    EXPECT_EQ(Bytes(read.GetLigne(1).libelle), "Journ\x8E" "e");
    EXPECT_DOUBLE_EQ(read.GetLigne(1).quantity, 3.0);
    EXPECT_EQ(NoteOf(other, kFactureNote, at, 0), std::string(450, 'n'));

    ASSERT_EQ(other.CountComptes(), 2);
    std::int16_t id = 0;
    other.GetCompteIdAt(1, id);
    EXPECT_EQ(id, courantID);
    other.GetCompteIdAt(2, id);
    EXPECT_EQ(id, livretID);
    EXPECT_EQ(app.CountOpenComptes(), 0);
    CPFileSpec found;
    ASSERT_TRUE(other.GetCompteFileSpec(1, found, 0));
    // The account's file was made in the new group's folder, not found in the folder of the group
    // it came from.
    EXPECT_TRUE(EqualFileSpecs(found, Spec("Autre/Courant.cpt")));
    QLRCompte* imported = other.OpenCompte(1, false);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->CountOperations(), 1u);
    Close(imported);
}


// A file many times the reading window: the lines that cross from one window to the next come back
// as whole as the others.
TEST_F(GroupXmdTest, AFileLongerThanTheReadingWindowComesBackWhole) {
    constexpr int kTiers = 300;
    constexpr int kOperations = 500;
    // Made in one step: a step for each record would flush the files hundreds of times.
    CPWriteStep step;
    for (int n = 1; n <= kTiers; ++n) {
        UserTiers tiers;
        SetText(tiers.code, "C" + std::to_string(n));
        AddNamed(group->GetTiersSet(), "Client " + std::to_string(n), tiers);
    }
    QLRCompte* courant = group->OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    for (int n = 1; n <= kOperations; ++n) {
        // Amounts end in a quarter, which a double holds exactly, so the total at the end has no
        // rounding to allow for.
        Operation operation = testing_account::MakeOperation("Op\xE9ration " + std::to_string(n), n + 0.25);
        std::uint32_t position = 0;
        courant->AddOperation(operation, position, false);
    }
    Close(courant);
    // Ends the step before the export, which must find the accounts and the group with all their
    // records written.
    step.End();
    const std::string file = Export(true);
    // Makes sure that the file spans more than four windows. Without this, a larger window or
    // smaller records could leave no line to cross a boundary and the test would check nothing.
    ASSERT_GT(file.size(), 4u * kXmdReadWindow);

    QLRUserPreferences& other = OtherGroup();
    testing_files::WriteFileText(temp / "all.xmd", file);
    ASSERT_TRUE(other.ImportXmd(Spec("all.xmd")));
    for (int n = 1; n <= kTiers; ++n) {
        const std::int16_t id = IdOf(other.GetTiersSet(), "Client " + std::to_string(n));
        ASSERT_NE(id, 0) << n;
        UserTiers tiers;
        other.GetTiersSet()->Get(id, &tiers, sizeof tiers);
        EXPECT_EQ(Bytes(tiers.code), "C" + std::to_string(n));
    }
    QLRCompte* imported = other.OpenCompte(1, false);
    ASSERT_NE(imported, nullptr);
    std::vector<std::string> labels;
    double total = 0.0;
    Operation operation;
    std::uint32_t at = 0;
    for (bool more = imported->FirstOperation(operation, at); more; more = imported->NextOperation(operation, at)) {
        labels.push_back(Bytes(operation.libelle));
        total += operation.montant;
    }
    Close(imported);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(kOperations));
    EXPECT_EQ(labels.front(), "Op\xE9ration 1");
    EXPECT_EQ(labels.back(), "Op\xE9ration " + std::to_string(kOperations));
    // 500 * 501 / 2 = 125250 for the whole parts and 500 * 0.25 = 125 for the quarters, so 125375.
    // With the count checked above, the total shows amounts damaged in the middle, where the
    // labels are not compared.
    EXPECT_DOUBLE_EQ(total, kOperations * (kOperations + 1) / 2 + kOperations * 0.25);
}

}  // namespace

}  // namespace user_xmd_test
