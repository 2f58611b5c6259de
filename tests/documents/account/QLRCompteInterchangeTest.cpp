// The account's interchange file: written line by line as the layout gives it, and read back.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/OperationDescriptors.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// The file's lines, indentation kept.
std::vector<std::string> FileLines(const std::string& text) {
    // Only the line ends are taken away: the tabs stay, because Block and the golden comparison
    // match whole lines, depth included.
    return testing_stream::CrLines(text);
}

// The level must not be negative: the cast to size_t would turn it into a huge length and
// std::string would throw.
std::string Tabs(int level) {
    return std::string(static_cast<std::size_t>(level), '\t');
}

std::string Open(int level, const std::string& tag) {
    return Tabs(level) + "<" + tag + ">";
}

std::string Close(int level, const std::string& tag) {
    return Tabs(level) + "</" + tag + ">";
}

// The lines from the one that opens `tag` at `level` to the one that closes it, both included.
std::vector<std::string> Block(const std::vector<std::string>& lines, int level, const std::string& tag,
                               std::size_t from = 0) {
    // A line matches only when the whole of it is equal, so the same tag at another depth is not
    // taken: Open(4, "SOUSOPS") finds four tabs and the tag, nothing else. The search starts at
    // index `from`, which must not be past the end of `lines`, and stops at the first match.
    const auto begin = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), Open(level, tag));
    if (begin == lines.end())
        return {};
    // The closing line is looked for from the opening one onwards and at the same level, so a
    // block of the same tag nested deeper does not end this one. When either line is missing the
    // result is empty, and a caller must check the size before it indexes.
    const auto end = std::find(begin, lines.end(), Close(level, tag));
    if (end == lines.end())
        return {};
    // The iterator range excludes its end, hence the + 1 to keep the closing line. It stays valid
    // because `end` is known here to point at a real line.
    return std::vector<std::string>(begin, end + 1);
}

// Gives each test a fresh account named Courant and the means to export it and read the bytes
// back. The prompts the export shows are answered by expectations that have to be set before it
// runs.
class InterchangeTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // The file written, with the alert the writing shows when one is given.
    std::string Written(bool compatible = false, std::optional<std::string> alert = std::nullopt) {
        // The expected save panel is set up before the export that asks for it, then the alert if
        // there is one. The two forms go to two file names, so a test can write both without the
        // second replacing the first.
        prompts.ExpectSaveFile(Path(compatible ? "Courant 2.xmd" : "Courant.xmd"));
        if (alert)
            prompts.ExpectAlert(*alert);
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning a string does not allow. After a failed export the read below is still tried.
        EXPECT_TRUE(compte->ExportXmd(compatible));
        return testing_files::ReadFileText(Path(compatible ? "Courant 2.xmd" : "Courant.xmd"));
    }

    // A note of the operation (split position 0) or of its split line.
    void Note(std::uint32_t operation, std::uint32_t split, const std::string& text) {
        CPText note;
        note.SetTextHandle(NewHandleFromData(text.data(), static_cast<std::uint32_t>(text.size())));
        // Split position 0 stands for the operation itself and picks the kind 'repo'; any other
        // value picks 'poss' with the split line's position as second key. Contents asks for the
        // notes with the same kinds and keys, so the two must change together.
        compte->SetNote(split == 0 ? FourCC("repo") : FourCC("poss"), operation, split, note, QLRSmallNoteInfos());
    }

    // Made again by SetUp for each test and owned by the fixture; the export, the notes and the
    // comparisons all work on this account.
    std::unique_ptr<QLR3Compte> compte;
};

// The settings of the small account the tests write: every record set, so that every line is known.
void SetSettings(QLR3Compte& compte) {
    // Sets a few fields in each record and leaves the others at their defaults, so the golden file
    // shows both kinds: prevu gives 100,50 and pointe -20,00, while the amount left alone gives
    // REPORT_ENGAGE 0,00. A value changed here must be changed in GoldenLines and in the import
    // checks as well.
    MontantSet report;
    report.prevu = 100.5;
    report.pointe = -20.0;
    compte.SetReport(report);
    QLRUserAddress address;
    preference_testing::SetText(address.company, "Atelier");
    preference_testing::SetText(address.town, "Lyon");
    compte.SetAddress(address);
    QLRCompteBanqueInfos bank;
    // The byte 0x99 is the o with circumflex in Mac Roman, the character set the file's header
    // declares as MAC. The golden line expects the same byte, not its UTF-8 form.
    preference_testing::SetText(bank.banque, "Banque du Rh\x99ne");
    // The array counts from 0 and the file's tags from 1, so contacts[2] comes out as
    // BANQUE_CONTACT3_TEL.
    preference_testing::SetText(bank.contacts[2].Phone, "0478");
    compte.SetBanqueInfos(bank);
    QLRCompteDefaultValues values;
    values.debCred = 1;
    values.mode = 3;
    values.mois = 7;
    compte.SetDefaultValues(values);
    RemiseInfos remise;
    preference_testing::SetText(remise.no, "R12");
    remise.edit = 1;
    compte.SetRemiseInfos(remise);
    QLRCompteListPrefs list;
    // The record is read before it is changed because it also carries a remiseInfos, whose edit
    // flag the import test checks. Starting from a default record would hand SetListPrefs a blank
    // remiseInfos after SetRemiseInfos had just filled it.
    compte.GetListPrefs(list);
    list.saisieRapide = 0;
    list.dateParDefautPassee = 1;
    list.controleDatePointage = 1;
    compte.SetListPrefs(list);
    QLRComptePointagePrefs internet;
    internet.type = 2;
    preference_testing::SetText(internet.url, "https://banque.example");
    preference_testing::SetText(internet.login, "durand");
    // Given so that its absence can be tested: the golden lines go from INTERNET_LOGIN straight to
    // the ECHEANCIER lines, and the export test searches the whole text for this word.
    preference_testing::SetText(internet.password, "secret");
    compte.SetInternetPrefs(internet);
    QLRCompteEcheancierPrefs echeancier;
    echeancier.seuilOpPositif = 1000.0;
    // With the flag at 0 the threshold below is left out of the file, although it has a value: the
    // golden lines hold no entry for it after ECHEANCIER_SEUILSOLDEPOS. The import test relies on
    // that gap to see the target keep its default flag.
    echeancier.hasSeuilSoldeNegatif = 0;
    echeancier.seuilSoldeNegatif = -5.0;
    compte.SetEcheancierPrefs(echeancier);
    compte.SetGenererAuto(true);
    QLRImportComptableInfos import;
    preference_testing::SetText(import.compteBanque.noCompte, "512000");
    compte.SetImportComptableInfos(import);
    QLRExportComptableInfos exportInfos;
    exportInfos.exportFrom = kNow;
    // Differs from the import's 512000 on purpose of the comparison: if the two bank accounts were
    // swapped, both IMPORTCOMPTE_COMPTEBANQUE and EXPORTCOMPTE_COMPTEBANQUE would stop matching.
    preference_testing::SetText(exportInfos.compteBanque.noCompte, "512100");
    compte.SetExportComptableInfos(exportInfos);
}

// The whole file of the small account below, line by line.
const std::vector<std::string>& GoldenLines() {
    // Built once and handed out by reference. Some literals are split, as in "\x8E" "fixe",
    // because a hexadecimal escape swallows every hex digit after it and would take the f. List
    // tags are four characters padded with spaces, so the list "<TVA >" and the setting "<TVA>"
    // are two different lines. The CHQS record is not added by the test: a new account already
    // holds that cheque book.
    static const std::vector<std::string> lines = {
    "<XMD>",
    "\t<HEADER>",
    "\t\t<VERSION>1</VERSION>",
    "\t\t<CHARSET>MAC</CHARSET>",
    "\t\t<CREATOR>QLR3</CREATOR>",
    "\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>",
    "\t\t<CONTENT_VERS>3</CONTENT_VERS>",
    "\t\t<DATE>15/05/2024</DATE>",
    "\t</HEADER>",
    "\t<COMPTE>",
    "\t\t<NOM>Courant</NOM>",
    "\t\t<TYPE>1</TYPE>",
    "\t\t<MOTDEPASSE>NO</MOTDEPASSE>",
    "\t\t<DEVISE>EUR </DEVISE>",
    "\t\t<REPORT_PREVU>100,50</REPORT_PREVU>",
    "\t\t<REPORT_ENGAGE>0,00</REPORT_ENGAGE>",
    "\t\t<REPORT_POINTE>-20,00</REPORT_POINTE>",
    "\t\t<ADRESSE_SOCIETE>Atelier</ADRESSE_SOCIETE>",
    "\t\t<ADRESSE_NOM></ADRESSE_NOM>",
    "\t\t<ADRESSE_PRENOM></ADRESSE_PRENOM>",
    "\t\t<ADRESSE_ADRESSE1></ADRESSE_ADRESSE1>",
    "\t\t<ADRESSE_ADRESSE2></ADRESSE_ADRESSE2>",
    "\t\t<ADRESSE_CP></ADRESSE_CP>",
    "\t\t<ADRESSE_VILLE>Lyon</ADRESSE_VILLE>",
    "\t\t<ADRESSE_PAYS></ADRESSE_PAYS>",
    "\t\t<ADRESSE_TEL></ADRESSE_TEL>",
    "\t\t<ADRESSE_FAX></ADRESSE_FAX>",
    "\t\t<ADRESSE_EMAIL></ADRESSE_EMAIL>",
    "\t\t<BANQUE_NOM>Banque du Rh\x99ne</BANQUE_NOM>",
    "\t\t<BANQUE_BIC></BANQUE_BIC>",
    "\t\t<BANQUE_NOCOMPTE_IBAN></BANQUE_NOCOMPTE_IBAN>",
    "\t\t<BANQUE_NOCOMPTE_ETAB></BANQUE_NOCOMPTE_ETAB>",
    "\t\t<BANQUE_NOCOMPTE_GUICHET></BANQUE_NOCOMPTE_GUICHET>",
    "\t\t<BANQUE_NOCOMPTE_NO></BANQUE_NOCOMPTE_NO>",
    "\t\t<BANQUE_NOCOMPTE_CLE></BANQUE_NOCOMPTE_CLE>",
    "\t\t<BANQUE_NO_EMETTEUR></BANQUE_NO_EMETTEUR>",
    "\t\t<BANQUE_ADDRESSE></BANQUE_ADDRESSE>",
    "\t\t<BANQUE_CP></BANQUE_CP>",
    "\t\t<BANQUE_VILLE></BANQUE_VILLE>",
    "\t\t<BANQUE_HORAIRES></BANQUE_HORAIRES>",
    "\t\t<BANQUE_CONTACT1_FONCTION></BANQUE_CONTACT1_FONCTION>",
    "\t\t<BANQUE_CONTACT1_NOM></BANQUE_CONTACT1_NOM>",
    "\t\t<BANQUE_CONTACT1_TEL></BANQUE_CONTACT1_TEL>",
    "\t\t<BANQUE_CONTACT2_FONCTION></BANQUE_CONTACT2_FONCTION>",
    "\t\t<BANQUE_CONTACT2_NOM></BANQUE_CONTACT2_NOM>",
    "\t\t<BANQUE_CONTACT2_TEL></BANQUE_CONTACT2_TEL>",
    "\t\t<BANQUE_CONTACT3_FONCTION></BANQUE_CONTACT3_FONCTION>",
    "\t\t<BANQUE_CONTACT3_NOM></BANQUE_CONTACT3_NOM>",
    "\t\t<BANQUE_CONTACT3_TEL>0478</BANQUE_CONTACT3_TEL>",
    "\t\t<REMISE_NO>R12</REMISE_NO>",
    "\t\t<REMISE_GROUPER>YES</REMISE_GROUPER>",
    "\t\t<REMISE_COPIERNOREMISE>NO</REMISE_COPIERNOREMISE>",
    "\t\t<REMISE_COPIERNOPIECE>NO</REMISE_COPIERNOPIECE>",
    "\t\t<REMISE_EDITER>YES</REMISE_EDITER>",
    "\t\t<VALEURSPARDEFAUT_DEBCRED>1</VALEURSPARDEFAUT_DEBCRED>",
    "\t\t<VALEURSPARDEFAUT_STATUT>1</VALEURSPARDEFAUT_STATUT>",
    "\t\t<VALEURSPARDEFAUT_MODE>3</VALEURSPARDEFAUT_MODE>",
    "\t\t<VALEURSPARDEFAUT_CATEGORIE>0</VALEURSPARDEFAUT_CATEGORIE>",
    "\t\t<VALEURSPARDEFAUT_AFFECTATION>0</VALEURSPARDEFAUT_AFFECTATION>",
    "\t\t<VALEURSPARDEFAUT_MOIS>7</VALEURSPARDEFAUT_MOIS>",
    "\t\t<VALEURSPARDEFAUT_TVADEP>0</VALEURSPARDEFAUT_TVADEP>",
    "\t\t<VALEURSPARDEFAUT_TVAREC>0</VALEURSPARDEFAUT_TVAREC>",
    "\t\t<LISTE_SAISIERAPIDE>NO</LISTE_SAISIERAPIDE>",
    "\t\t<LISTE_DATESAISIEANTERIEURE>YES</LISTE_DATESAISIEANTERIEURE>",
    "\t\t<LISTE_DATEPOINTAGE>YES</LISTE_DATEPOINTAGE>",
    "\t\t<INTERNET_TYPE>2</INTERNET_TYPE>",
    "\t\t<INTERNET_URL>https://banque.example</INTERNET_URL>",
    "\t\t<INTERNET_LOGIN>durand</INTERNET_LOGIN>",
    "\t\t<ECHEANCIER_SEUILOPPOS>1000,00</ECHEANCIER_SEUILOPPOS>",
    "\t\t<ECHEANCIER_SEUILOPNEG>20,00</ECHEANCIER_SEUILOPNEG>",
    "\t\t<ECHEANCIER_SEUILSOLDEPOS>1500,00</ECHEANCIER_SEUILSOLDEPOS>",
    "\t\t<TVA>NO</TVA>",
    "\t\t<TITRES>NO</TITRES>",
    "\t\t<GENERER_AUTO>YES</GENERER_AUTO>",
    "\t\t<NOPIECE>YES</NOPIECE>",
    "\t\t<DATE_VERROUILLAGE></DATE_VERROUILLAGE>",
    "\t\t<IMPORTCOMPTE_FORMATPLAN>1</IMPORTCOMPTE_FORMATPLAN>",
    "\t\t<IMPORTCOMPTE_EXISTING>NO</IMPORTCOMPTE_EXISTING>",
    "\t\t<IMPORTCOMPTE_CREATETVA>NO</IMPORTCOMPTE_CREATETVA>",
    "\t\t<IMPORTCOMPTE_FORMATECRITURES>0</IMPORTCOMPTE_FORMATECRITURES>",
    "\t\t<IMPORTCOMPTE_COMPTEBANQUE>512000</IMPORTCOMPTE_COMPTEBANQUE>",
    "\t\t<EXPORTCOMPTE_FORMATECRITURES>0</EXPORTCOMPTE_FORMATECRITURES>",
    "\t\t<EXPORTCOMPTE_EXPORTSELECTION>YES</EXPORTCOMPTE_EXPORTSELECTION>",
    "\t\t<EXPORTCOMPTE_EXPORTFROM>15/05/24</EXPORTCOMPTE_EXPORTFROM>",
    "\t\t<EXPORTCOMPTE_EXPORTUPTO></EXPORTCOMPTE_EXPORTUPTO>",
    "\t\t<EXPORTCOMPTE_EXPORTACHATVENTE>YES</EXPORTCOMPTE_EXPORTACHATVENTE>",
    "\t\t<EXPORTCOMPTE_EXPORTBANQUE>YES</EXPORTCOMPTE_EXPORTBANQUE>",
    "\t\t<EXPORTCOMPTE_JOURNALACHAT>AC</EXPORTCOMPTE_JOURNALACHAT>",
    "\t\t<EXPORTCOMPTE_JOURNALVENTE>VE</EXPORTCOMPTE_JOURNALVENTE>",
    "\t\t<EXPORTCOMPTE_JOURNALOD>OD</EXPORTCOMPTE_JOURNALOD>",
    "\t\t<EXPORTCOMPTE_COMPTECLIENTS>4110000</EXPORTCOMPTE_COMPTECLIENTS>",
    "\t\t<EXPORTCOMPTE_COMPTEFOURNISSEURS>4010000</EXPORTCOMPTE_COMPTEFOURNISSEURS>",
    "\t\t<EXPORTCOMPTE_COMPTEBANQUE>512100</EXPORTCOMPTE_COMPTEBANQUE>",
    "\t\t<EXPORTCOMPTE_COMPTECHARGES>6000000</EXPORTCOMPTE_COMPTECHARGES>",
    "\t\t<EXPORTCOMPTE_COMPTEPRODUITS>7000000</EXPORTCOMPTE_COMPTEPRODUITS>",
    "\t\t<EXPORTCOMPTE_COMPTEPTVADED>4456600</EXPORTCOMPTE_COMPTEPTVADED>",
    "\t\t<EXPORTCOMPTE_COMPTEPTVAREC>4457100</EXPORTCOMPTE_COMPTEPTVAREC>",
    "\t\t<TIER>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</TIER>",
    "\t\t<CATE>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</CATE>",
    "\t\t<AFFE>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</AFFE>",
    "\t\t<DEST>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</DEST>",
    "\t\t<CHQS>",
    "\t\t\t<COUNT>1</COUNT>",
    "\t\t\t<RESOURCE>",
    "\t\t\t\t<ID>128</ID>",
    "\t\t\t\t<DATA>",
    "\t\t\t\t\t<Nom>Ch\x8Equier</Nom>",
    "\t\t\t\t\t<Pr\x8E" "fixe></Pr\x8E" "fixe>",
    "\t\t\t\t\t<N\xA1 du premier>1000000</N\xA1 du premier>",
    "\t\t\t\t\t<N\xA1 du suivant>1000000</N\xA1 du suivant>",
    "\t\t\t\t\t<Nombre de ch\x8Fques>50</Nombre de ch\x8Fques>",
    "\t\t\t\t</DATA>",
    "\t\t\t</RESOURCE>",
    "\t\t</CHQS>",
    "\t\t<MODE>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</MODE>",
    "\t\t<TVA >",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</TVA >",
    "\t\t<CLFO>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</CLFO>",
    "\t\t<AFFA>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</AFFA>",
    "\t\t<SPDF>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</SPDF>",
    "\t\t<AUTO>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</AUTO>",
    "\t\t<PDEF>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</PDEF>",
    "\t\t<TITR>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</TITR>",
    "\t\t<LIBM>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</LIBM>",
    "\t\t<SIMU>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</SIMU>",
    "\t\t<SEL >",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</SEL >",
    "\t\t<FLTS>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</FLTS>",
    "\t\t<FLTR>",
    "\t\t\t<COUNT>0</COUNT>",
    "\t\t</FLTR>",
    "\t\t<NOTES>",
    "\t\t\t<COUNT>1</COUNT>",
    "\t\t\t<RESOURCE>",
    "\t\t\t\t<ID>128</ID>",
    "\t\t\t\t<NAME>M\x8Emo</NAME>",
    "\t\t\t\t<NOTE>",
    "\t\t\t\t\t<COUNT>3</COUNT>",
    "\t\t\t\t\t<TEXT>" + std::string(200, 'n') + "</TEXT>",
    "\t\t\t\t\t<TEXT>" + std::string(200, 'n') + "</TEXT>",
    "\t\t\t\t\t<TEXT>" + std::string(50, 'n') + "</TEXT>",
    "\t\t\t\t</NOTE>",
    "\t\t\t</RESOURCE>",
    "\t\t</NOTES>",
    "\t\t<OPERATIONS>",
    "\t\t\t<COUNT>1</COUNT>",
    "\t\t\t<OPERATION>",
    "\t\t\t\t<DATA>",
    "\t\t\t\t\t<Date>15/05/24</Date>",
    "\t\t\t\t\t<Date point\x8E></Date point\x8E>",
    "\t\t\t\t\t<Libell\x8E>Loyer</Libell\x8E>",
    "\t\t\t\t\t<No pi\x8F" "ce></No pi\x8F" "ce>",
    "\t\t\t\t\t<Cat\x8Egorie></Cat\x8Egorie>",
    "\t\t\t\t\t<Affectation></Affectation>",
    "\t\t\t\t\t<Tiers></Tiers>",
    "\t\t\t\t\t<Affaire></Affaire>",
    "\t\t\t\t\t<Mois>Janvier</Mois>",
    "\t\t\t\t\t<Mode></Mode>",
    "\t\t\t\t\t<No ch\x8Fque></No ch\x8Fque>",
    "\t\t\t\t\t<Statut>Engag\x8E</Statut>",
    "\t\t\t\t\t<Taux de TVA></Taux de TVA>",
    "\t\t\t\t\t<TVA>0</TVA>",
    "\t\t\t\t\t<Montant>-650</Montant>",
    "\t\t\t\t\t<Montant d'origine>0</Montant d'origine>",
    "\t\t\t\t\t<Devise d'origine></Devise d'origine>",
    "\t\t\t\t\t<Nulle>Non</Nulle>",
    "\t\t\t\t\t<No relev\x8E></No relev\x8E>",
    "\t\t\t\t\t<Titre ?>Non</Titre ?>",
    "\t\t\t\t\t<Titre></Titre>",
    "\t\t\t\t\t<Quantit\x8E>1</Quantit\x8E>",
    "\t\t\t\t\t<Nbr de sous-op\x8Erations>1</Nbr de sous-op\x8Erations>",
    "\t\t\t\t</DATA>",
    "\t\t\t\t<NOTE>",
    "\t\t\t\t\t<COUNT>2</COUNT>",
    "\t\t\t\t\t<TEXT>" + std::string(199, 'a') + "b</TEXT>",
    "\t\t\t\t\t<TEXT><CR>c</TEXT>",
    "\t\t\t\t</NOTE>",
    "\t\t\t\t<SOUSOPS>",
    "\t\t\t\t\t<COUNT>1</COUNT>",
    "\t\t\t\t\t<SOUSOP>",
    "\t\t\t\t\t\t<DATA>",
    "\t\t\t\t\t\t\t<Date></Date>",
    "\t\t\t\t\t\t\t<Date point\x8E></Date point\x8E>",
    "\t\t\t\t\t\t\t<Libell\x8E>Part</Libell\x8E>",
    "\t\t\t\t\t\t\t<No pi\x8F" "ce></No pi\x8F" "ce>",
    "\t\t\t\t\t\t\t<Cat\x8Egorie></Cat\x8Egorie>",
    "\t\t\t\t\t\t\t<Affectation></Affectation>",
    "\t\t\t\t\t\t\t<Tiers></Tiers>",
    "\t\t\t\t\t\t\t<Affaire></Affaire>",
    "\t\t\t\t\t\t\t<Mois>Janvier</Mois>",
    "\t\t\t\t\t\t\t<Mode></Mode>",
    "\t\t\t\t\t\t\t<No ch\x8Fque></No ch\x8Fque>",
    "\t\t\t\t\t\t\t<Statut></Statut>",
    "\t\t\t\t\t\t\t<Taux de TVA></Taux de TVA>",
    "\t\t\t\t\t\t\t<TVA>0</TVA>",
    "\t\t\t\t\t\t\t<Montant>-650</Montant>",
    "\t\t\t\t\t\t\t<Montant d'origine>0</Montant d'origine>",
    "\t\t\t\t\t\t\t<Devise d'origine></Devise d'origine>",
    "\t\t\t\t\t\t\t<Nulle></Nulle>",
    "\t\t\t\t\t\t\t<No relev\x8E></No relev\x8E>",
    "\t\t\t\t\t\t\t<Titre ?></Titre ?>",
    "\t\t\t\t\t\t\t<Titre></Titre>",
    "\t\t\t\t\t\t\t<Quantit\x8E></Quantit\x8E>",
    "\t\t\t\t\t\t\t<Nbr de sous-op\x8Erations></Nbr de sous-op\x8Erations>",
    "\t\t\t\t\t\t</DATA>",
    "\t\t\t\t\t\t<NOTE>",
    "\t\t\t\t\t\t\t<COUNT>0</COUNT>",
    "\t\t\t\t\t\t</NOTE>",
    "\t\t\t\t\t</SOUSOP>",
    "\t\t\t\t</SOUSOPS>",
    "\t\t\t</OPERATION>",
    "\t\t</OPERATIONS>",
    "\t</COMPTE>",
    "</XMD>",
    };
    return lines;
}

// Fills an account with one operation, one split line and two notes, exports it, and compares the
// lines one by one with the golden ones. The older form is then compared with the same golden
// lines, so that just its differences need spelling out.
TEST_F(InterchangeTest, TheFileOfASmallAccountIsWrittenLineByLine) {
    SetSettings(*compte);
    std::uint32_t position = 0;
    Operation loyer = MakeOperation("Loyer", -650.0);
    // The call fills `position`, which the note and the split line below need as their key; the
    // operation has to be added before either of them.
    compte->AddOperation(loyer, position, false);
    // The note is 202 characters long and the file cuts text into pieces of 200. The first piece
    // is 199 a and the b; the second starts with the carriage return, written as <CR> so that it
    // does not end the line, and then c. Hence COUNT 2.
    Note(position, 0, std::string(199, 'a') + "b\rc");
    SousOperation split = MakeSplit("Part", -650.0);
    std::uint32_t splitPosition = 0;
    // The stored operation's count follows from this call: the golden file has 1 for the number of
    // split lines although the test never sets it.
    compte->AddSousOperation(position, split, splitPosition);
    // 450 characters make pieces of 200, 200 and 50, which gives the COUNT of 3 and the three TEXT
    // lines of the golden NOTES block.
    const std::string memo(450, 'n');
    CPPString memoName = P("M\x8Emo");
    compte->GetNotesTextSet()->Add(128, memoName, memo.data(), static_cast<std::uint32_t>(memo.size()));

    const std::string text = Written();
    // Lines end with CR alone, the last one too; no password travels.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Without a carriage return at the very end, a reader that expects each line to be terminated
    // would miss </XMD>.
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(text.find("secret"), std::string::npos);
    const std::vector<std::string> lines = FileLines(text);
    const std::vector<std::string>& golden = GoldenLines();
    // ASSERT, because the loop reads both vectors with the same index and would run past the
    // shorter one.
    ASSERT_EQ(lines.size(), golden.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], golden[i]) << "line " << i + 1;

    // For the older version: its content version and the cheque number's older field name.
    const std::vector<std::string> older = FileLines(Written(true));
    ASSERT_EQ(older.size(), golden.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < older.size(); ++i)
        if (older[i] != golden[i])
            differing.push_back(i);
    // Two differences and not three: a split line has a cheque number field of the same name, two
    // tabs deeper, but it keeps that name in the older form. The ASSERT also protects the indexing
    // of `differing` below.
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_EQ(older[differing[0]], "\t\t<CONTENT_VERS>2</CONTENT_VERS>");
    // This is the same text as the piece number's line, so the operation's data in the older form
    // holds two lines with that tag. Their place in the record is what tells them apart.
    EXPECT_EQ(older[differing[1]], "\t\t\t\t\t<No pi\x8F" "ce></No pi\x8F" "ce>");
    EXPECT_EQ(golden[differing[1]], "\t\t\t\t\t<No ch\x8Fque></No ch\x8Fque>");

    // A cancel writes nothing.
    prompts.ExpectSaveFile(std::nullopt);
    // An empty answer from the save panel stands for a cancel, and the export reports it as false.
    EXPECT_FALSE(compte->ExportXmd(false));
}

// Stores a count of 3 on an operation that has two split lines, checks what the export says and
// writes, then feeds that file to another account to see it refused.
TEST_F(InterchangeTest, AStoredSplitCountThatDiffersIsWarnedAboutOnceAndWrittenAsStored) {
    std::uint32_t position = 0;
    Operation courses = MakeOperation("Courses", -60.0);
    compte->AddOperation(courses, position, false);
    for (const char* label : {"Pain", "Lait"}) {
        SousOperation split = MakeSplit(label, -30.0);
        std::uint32_t splitPosition = 0;
        compte->AddSousOperation(position, split, splitPosition);
    }
    // The operation is read back from the store before the change, so that it differs from what is
    // stored by its count alone. Adding the two split lines had already brought that count up to
    // date there.
    Operation stored;
    compte->GetOperation(position, stored);
    stored.sousOpsNbr = 3;
    compte->ChangeOperation(position, stored);
    // A second operation whose count is right: one alert is expected for the whole export, so this
    // one must not raise another.
    Operation other = MakeOperation("Loyer", -650.0);
    std::uint32_t otherPosition = 0;
    compte->AddOperation(other, otherPosition, false);

    const std::vector<std::string> lines =
        FileLines(Written(false, "Nombre de sous-op\xC3\xA9rations incorrect pour Courses !"));
    // OPERATION lines stand at level 3, so the block of split lines is at level 4 and its COUNT,
    // with the SOUSOP lines, at level 5.
    const std::vector<std::string> splits = Block(lines, 4, "SOUSOPS");
    // Block gives an empty vector when it finds nothing, and the next check reads index 1.
    ASSERT_GE(splits.size(), 2u);
    EXPECT_EQ(splits[1], "\t\t\t\t\t<COUNT>3</COUNT>");
    // Two split lines are really written under a COUNT of 3: the export warns but corrects neither
    // the number nor the lines.
    EXPECT_EQ(std::count(splits.begin(), splits.end(), "\t\t\t\t\t<SOUSOP>"), 2);

    // Such a file is refused at that operation, once the batch of changes is over; the operation
    // it could not read whole is not stored.
    auto target = New("Cible.cpt");
    // The recorder has to exist before the import starts, or it would miss the messages sent while
    // the operations are read.
    CompteRecorder heard(*target);
    EXPECT_FALSE(target->ImportXmd(Spec("Courant.xmd")));
    // Loyer, which is sound, is not stored either: Courses comes first in the file and the reading
    // stops there.
    EXPECT_EQ(target->CountOperations(), 0u);
    EXPECT_EQ(heard.Numbers().back(), qlr_compte_message::kEndChanges);
}

// The import: a second account of the test's, and files made from what the export writes.
class ImportTest : public InterchangeTest {
protected:
    // The order counts: the base class makes the account, the category exists before the operation
    // that refers to it, and the export comes last so that `file` holds everything. The target is
    // created empty after that, and is the account most tests import into.
    void SetUp() override {
        InterchangeTest::SetUp();
        SetSettings(*compte);
        CPResourceSet* categories = compte->GetCategoriesSet();
        // Five past the id the set offers, so that finding the category under this id in the
        // target shows that the file's id was kept and no new one handed out.
        categorie = static_cast<std::int16_t>(categories->GetUniqueID() + 5);
        CPPString name = P("Loyer");
        categories->Add(categorie, name, &categoryRecord, sizeof categoryRecord);
        Operation loyer = MakeOperation("Loyer", -650.0);
        loyer.categorie = static_cast<std::uint16_t>(categorie);
        compte->AddOperation(loyer, loyerPosition, false);
        Note(loyerPosition, 0, "Bail\r2024");
        for (const char* label : {"Part A", "Part B"}) {
            // Two halves of -325 add up to the operation's -650, and neither equals it, so a
            // search for the amount -650 in the file finds the operation and not a split line.
            SousOperation split = MakeSplit(label, -325.0);
            std::uint32_t splitPosition = 0;
            compte->AddSousOperation(loyerPosition, split, splitPosition);
            // Index 5 is the last letter of "Part A" or "Part B": only the second split line gets
            // a note, so a note attached to the wrong line would show in Contents.
            if (label[5] == 'B')
                Note(loyerPosition, splitPosition, "B\tseulement");
        }
        Operation salaire = MakeOperation("Salaire", 2000.0, 2);
        std::uint32_t position = 0;
        compte->AddOperation(salaire, position, false);
        const std::string memo = "Rendez-vous\rbanque";
        CPPString memoName = P("M\x8Emo");
        // The memo is 18 bytes: 11 for Rendez-vous, one carriage return and 6 for banque. The
        // import test checks that size, which would change if the return were lost or left as
        // <CR>.
        compte->GetNotesTextSet()->Add(140, memoName, memo.data(), static_cast<std::uint32_t>(memo.size()));
        file = Written();
        target = New("Cible.cpt");
    }

    // The file with a line replaced (or removed, for an empty replacement), as bytes.
    std::string Edited(const std::string& line, const std::string& replacement) const {
        std::string edited = file;
        // Only the first place is taken, and the search is not tied to the start of a line: a text
        // with five tabs would also match the end of a line with seven. Callers give enough of the
        // line for the first match to be the one they mean.
        const std::size_t at = edited.find(line + "\r");
        // When the line is not there the test is marked as failed and the file comes back
        // unchanged, so the checks that follow in the caller can fail as well.
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            edited.replace(at, line.size() + 1, replacement.empty() ? "" : replacement + "\r");
        return edited;
    }

    bool Import(const std::string& bytes, QLR3Compte& into) {
        // Each call writes over the same Import.xmd, so a test can import many variants one after
        // the other; this also needs the previous import to have closed the file.
        testing_files::WriteFileText(Path("Import.xmd"), bytes);
        return into.ImportXmd(Spec("Import.xmd"));
    }

    // Label, amount and note of each operation, then of each split line, in store order.
    static std::vector<std::string> Contents(QLR3Compte& account) {
        // The two accounts are compared as text, so positions and note numbers, which may differ
        // from one store to the other, play no part. An operation gives one line such as "Loyer
        // -650.000000" with its status and note, and its split lines follow, indented by two
        // spaces.
        std::vector<std::string> all;
        // A note number of 0 in the record means that there is no note, and the store is not
        // asked. Otherwise the text is found by kind and keys, with the second key at 0 for an
        // operation, as Note wrote it.
        const auto noteOf = [&](OSType kind, std::uint32_t key, std::uint32_t subkey, std::uint16_t note) {
            if (note == 0)
                return std::string();
            CPText text;
            QLRSmallNoteInfos window;
            account.GetNote(kind, key, subkey, text, window);
            // The lock has to last while the string is built, since the pointer is into the
            // handle's block. The length comes from the handle's size because the text has no
            // terminating zero.
            CPStackHandleLock lock(text.GetTextHandle());
            return " [" + std::string(reinterpret_cast<const char*>(lock.GetPtr()),
                                      platform::GetHandleSize(text.GetTextHandle())) + "]";
        };
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = account.FirstOperation(operation, position); more;
             more = account.NextOperation(operation, position)) {
            all.push_back(testing_pstring::Bytes(operation.libelle) + " " + std::to_string(operation.montant) + " " +
                          std::to_string(operation.status) + noteOf(FourCC("repo"), position, 0, operation.note));
            SousOperation split;
            std::uint32_t splitPosition = 0;
            // Inner loop over the split lines of the operation just read; it has its own position,
            // so the outer walk goes on undisturbed.
            for (bool line = account.FirstSousOperation(operation, split, splitPosition); line;
                 line = account.NextSousOperation(operation, split, splitPosition))
                all.push_back("  " + testing_pstring::Bytes(split.libelle) + " " + std::to_string(split.montant) +
                              noteOf(FourCC("poss"), position, splitPosition, split.note));
        }
        return all;
    }

    Categorie categoryRecord;
    // Id of the category in the source account; the tests use it to look for the same record in
    // the target.
    std::int16_t categorie = 0;
    std::uint32_t loyerPosition = 0;
    // The export as SetUp made it. A test that adds operations afterwards has to call Written
    // again, otherwise it would import a file without them.
    std::string file;
    std::unique_ptr<QLR3Compte> target;
};

// Exports, imports into an empty account and compares both, then imports the same file again:
// lists and notes are matched by id and stay single, while operations are added each time.
TEST_F(ImportTest, AnExportedAccountComesBackWithItsListsNotesOperationsAndSettings) {
    CompteRecorder heard(*target);
    ASSERT_TRUE(Import(file, *target));
    EXPECT_EQ(Contents(*target), Contents(*compte));
    // Loyer, its two split lines and Salaire. The number is checked because two empty lists would
    // also have been equal.
    EXPECT_EQ(Contents(*target).size(), 4u);
    // Lists and notes under their own ids; the operations' links follow by name.
    Str255 name;
    ASSERT_TRUE(target->GetCategoriesSet()->Exists(categorie));
    EXPECT_EQ(testing_pstring::Bytes(target->GetCategoriesSet()->GetName(categorie, name)), "Loyer");
    Operation first;
    std::uint32_t position = 0;
    ASSERT_TRUE(target->FirstOperation(first, position));
    EXPECT_EQ(first.categorie, categorie);
    ASSERT_TRUE(target->GetNotesTextSet()->Exists(140));
    EXPECT_EQ(target->GetNotesTextSet()->GetResourceSize(140), 18u);
    // One batch of changes around the operations.
    const std::vector<std::int32_t> numbers = heard.Numbers();
    // One message for two operations: the import opens a single batch and does not announce each
    // operation in a batch of its own.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), qlr_compte_message::kBeginChanges), 1);

    MontantSet report;
    target->GetReport(report);
    EXPECT_EQ(report.prevu, 100.5);
    EXPECT_EQ(report.pointe, -20.0);
    QLRUserAddress address;
    target->GetAddress(address);
    EXPECT_EQ(testing_pstring::Bytes(address.company), "Atelier");
    QLRCompteListPrefs list;
    target->GetListPrefs(list);
    EXPECT_EQ(list.saisieRapide, 0);
    EXPECT_EQ(list.dateParDefautPassee, 1);
    // The file's REMISE_EDITER ends up in the list preferences, which is where the remise settings
    // are read from here.
    EXPECT_EQ(list.remiseInfos.edit, 1);
    QLRCompteEcheancierPrefs echeancier;
    target->GetEcheancierPrefs(echeancier);
    EXPECT_EQ(echeancier.seuilOpPositif, 1000.0);
    // Left out of the file: the default record's flag stays.
    EXPECT_EQ(echeancier.hasSeuilSoldeNegatif, 1);
    QLRComptePointagePrefs internet;
    target->GetInternetPrefs(internet);
    EXPECT_EQ(testing_pstring::Bytes(internet.login), "durand");
    // The login travelled and the password did not, so the target is left with an empty one.
    EXPECT_EQ(testing_pstring::Bytes(internet.password), "");
    QLRCompteDefaultValues values;
    target->GetDefaultValues(values);
    EXPECT_EQ(values.mode, 3);
    EXPECT_EQ(values.mois, 7);
    EXPECT_TRUE(target->GetGenererAuto());

    // Twice: the lists and notes as they were, every operation twice.
    const std::int32_t categories = target->GetCategoriesSet()->CountResources();
    ASSERT_TRUE(Import(file, *target));
    EXPECT_EQ(target->GetCategoriesSet()->CountResources(), categories);
    EXPECT_EQ(target->GetNotesTextSet()->CountResources(), 1);
    // Two operations from the first import and two from the second: nothing in the file identifies
    // an operation as already present.
    EXPECT_EQ(target->CountOperations(), 4u);
}

// Works through variants of the header and settings lines: version 2 and missing settings are
// accepted, a protected file asks for its password, and a different content or version 4 is
// refused.
TEST_F(ImportTest, OlderVersionsMissingSettingsAndPasswordsReadAsTheFileSays) {
    // Version 2 reads alike; without list lines the flags go back to the defaults.
    std::string older = Edited("\t\t<CONTENT_VERS>3</CONTENT_VERS>", "\t\t<CONTENT_VERS>2</CONTENT_VERS>");
    for (const char* line : {"\t\t<LISTE_SAISIERAPIDE>NO</LISTE_SAISIERAPIDE>",
                             "\t\t<LISTE_DATESAISIEANTERIEURE>YES</LISTE_DATESAISIEANTERIEURE>"}) {
        const std::size_t at = older.find(std::string(line) + "\r");
        ASSERT_NE(at, std::string::npos);
        // The + 1 takes the carriage return along, so no empty line is left where the setting was.
        older.erase(at, std::strlen(line) + 1);
    }
    // The target's flags are stored before the import, so the checks after it bear on what the
    // import does to existing values: a missing line means the default, not "leave as it is".
    QLRCompteListPrefs list;
    target->GetListPrefs(list);
    list.saisieRapide = 0;
    list.dateParDefautPassee = 1;
    target->SetListPrefs(list);
    ASSERT_TRUE(Import(older, *target));
    target->GetListPrefs(list);
    EXPECT_EQ(list.saisieRapide, QLRCompteListPrefs().saisieRapide);
    EXPECT_EQ(list.dateParDefautPassee, QLRCompteListPrefs().dateParDefautPassee);
    EXPECT_EQ(target->CountOperations(), 2u);

    // A password asked for and cancelled, or left empty, changes nothing; given, it is set.
    const std::string protectedFile = Edited("\t\t<MOTDEPASSE>NO</MOTDEPASSE>", "\t\t<MOTDEPASSE>YES</MOTDEPASSE>");
    Str255 password;
    // The two answers are used in order by the two imports below: first a cancel, then an empty
    // text. The prompt names Courant, the account in the file, and not Cible, the one being
    // filled.
    prompts.ExpectPassword("Mot de passe pour Courant\xC2\xA0:", std::nullopt).ExpectPassword(std::nullopt, "");
    ASSERT_TRUE(Import(protectedFile, *target));
    ASSERT_TRUE(Import(protectedFile, *target));
    // Either outcome is accepted: no password at all, or one whose length byte, the first of a
    // Pascal string, is 0.
    EXPECT_FALSE(target->GetPassword(password) && password[0] != 0);
    prompts.ExpectPassword(std::nullopt, "cl\xC3\xA9");
    ASSERT_TRUE(Import(protectedFile, *target));
    ASSERT_TRUE(target->GetPassword(password));
    // The prompt's answer is UTF-8, two bytes for the accented letter, and the account stores it
    // as the single Mac Roman byte 0x8E.
    EXPECT_EQ(testing_pstring::Bytes(password), "cl\x8E");

    // Another kind of content, or another version, is refused and told.
    prompts.ExpectAlert("Le contenu ou la version de ce fichier ne correspondent pas \xC3\xA0 ce qui est attendu.")
        .ExpectAlert(std::nullopt);
    // The two refusals below use up the two alerts, one each. Version 2 was accepted above, so 2
    // and 3 read and 4 does not.
    EXPECT_FALSE(Import(Edited("\t\t<CONTENT_TYPE>COMPTE</CONTENT_TYPE>", "\t\t<CONTENT_TYPE>GROUPE</CONTENT_TYPE>"),
                        *target));
    EXPECT_FALSE(Import(Edited("\t\t<CONTENT_VERS>3</CONTENT_VERS>", "\t\t<CONTENT_VERS>4</CONTENT_VERS>"), *target));
    // Not an interchange file at all: false, nothing said.
    EXPECT_FALSE(Import("Date\tLibell\x8E\r", *target));
}

// Locks the target a day beyond the date of the operations, then checks what an import stopped in
// the middle leaves behind: lists, but no operation, a finished batch and a closed file.
TEST_F(ImportTest, ALockDateThatRefusesAnOperationEndsTheImportWithItsMessage) {
    // The operations are dated kNow, so a lock one day later covers the very first of them.
    target->SetDateVerrouillage(kNow + kDay);
    CompteRecorder heard(*target);
    const std::string failure = Failure([&] { Import(file, *target); });
    EXPECT_EQ(failure.substr(0, 2), "1 ");
    // The message must name the refused operation, so that the user can find it in the file.
    EXPECT_NE(failure.find("Loyer"), std::string::npos) << failure;
    EXPECT_EQ(target->CountOperations(), 0u);
    // The end of the batch is sent even when the import leaves by an error; listeners would
    // otherwise go on waiting for it.
    EXPECT_EQ(heard.Numbers().back(), qlr_compte_message::kEndChanges);
    // The lists read before stay.
    EXPECT_TRUE(target->GetCategoriesSet()->Exists(categorie));
    // The file was closed: it can be written again.
    testing_files::WriteFileText(Path("Import.xmd"), "");
}

TEST_F(ImportTest, AFileCutAnywhereOrDamagedReadsWhatItCanAndNeverFails) {
    // Cut before the block's end, anywhere (some forty places, each operation line among them):
    // false, no exception, never more operations than the file holds.
    const std::size_t end = file.find("\t</COMPTE>");
    ASSERT_NE(end, std::string::npos);
    std::vector<std::size_t> cuts;
    // Cuts spread evenly over the file, about thirty of them, starting with 0, which is an empty
    // file. The step is an integer division, so the file must be at least 30 bytes long or the
    // loop would not advance.
    for (std::size_t cut = 0; cut < end; cut += end / 30)
        cuts.push_back(cut);
    // Denser cuts from the operations on: each carriage return found gives a cut three bytes
    // further, which keeps the return and two characters of the next line. The limit of 80 counts
    // both kinds, so about fifty are left for these.
    for (std::size_t at = file.find("<OPERATIONS>"); at != std::string::npos && at < end; at = file.find('\r', at + 1))
        if (cuts.size() < 80)
            cuts.push_back(at + 3);
    std::uint16_t before = target->CountOperations();
    for (std::size_t cut : cuts) {
        EXPECT_FALSE(Import(file.substr(0, cut), *target)) << cut;
        const std::uint16_t now = target->CountOperations();
        // The target is not emptied between cuts, so the growth is what is checked: the file holds
        // two operations, and a cut one can add two at most. `before` moves on each time for that
        // reason.
        EXPECT_LE(now - before, 2) << cut;
        before = now;
    }
    // Damaged lines: a value not a number, an id out of range, a block that never closes.
    EXPECT_FALSE(Import(Edited("\t\t\t\t<ID>140</ID>", "\t\t\t\t<ID>99999</ID>"), *target));
    EXPECT_FALSE(Import(Edited("\t\t\t\t<SOUSOP>", "\t\t\t\t<SOUSOPE>"), *target));
    // With its closing tag misspelt, the COMPTE block runs to the end of the file and is never
    // seen to end, which counts as a failure even though the lines inside are good.
    EXPECT_FALSE(Import(Edited("\t</COMPTE>", "\t</COMPTES>"), *target));
    // A block of another tag is passed over, a setting inside it taken.
    const std::string wrapped = Edited("\t\t<TYPE>1</TYPE>", "\t\t<AUTRE>\r\t\t\t<TYPE>5</TYPE>\r\t\t\t<INCONNU>x</INCONNU>\r\t\t</AUTRE>");
    EXPECT_TRUE(Import(wrapped, *target));
    // 5 comes from inside the AUTRE block; the file's original TYPE of 1 was replaced by it.
    EXPECT_EQ(target->GetType(), 5);
}

// Each field of the record as its descriptor gives it, tagged with its key: the round trip
// compares them all.
std::vector<std::string> FieldTexts(CPDataStructure& structure, const void* record) {
    // Each entry looks like "libl=Loyer", so a failed comparison tells which field is wrong. Keys
    // keep their four characters, spaces included, as in "tva =12,5".
    std::vector<std::string> texts;
    // Descriptor fields are numbered from 1 up to and including the count.
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        OSType key = 0, type = 0;
        std::int32_t offset = 0, size = 0;
        structure.GetFieldInfo(n, key, type, offset, size);
        Str255 text;
        structure.GetFieldText(record, n, text, false);
        texts.push_back(testing_pstring::Bytes(CPPString::FromFourCharCode(key)) + "=" + testing_pstring::Bytes(text));
    }
    return texts;
}

// Every field a descriptor carries, each given a value of its own through the descriptor.
struct FieldValue {
    // Four characters and the terminating zero, since FourCC is given the key as a string. Short
    // keys must be padded with spaces, as "no  " is.
    char key[5];
    const char* text;
};
// Values are typed as a user would write them, with a decimal comma and names for the list
// entries. The month and the status are not here: the test sets them directly in the record. The
// split-line count is left out because the store keeps it.
const FieldValue kOperationValues[] = {
    {"date", "12/03/2024"}, {"datP", "14/03/2024"}, {"libl", "Complet"},  {"piec", "P-12"},
    {"cate", "Loyer"},      {"affe", "Maison"},     {"tier", "Dupont"},   {"affa", "Chantier"},
    {"mode", "Virement"},   {"no  ", "42"},         {"taux", "Normal"},   {"tva ", "12,5"},
    {"mont", "-120,5"},     {"mntO", "-18,25"},     {"devO", "USD "},     {"fict", "Oui"},
    {"rele", "R7"},         {"tit?", "Oui"},        {"titr", "Action X"}, {"qty ", "3"},
};
// Just the fields a split line fills in; the others, such as the date or the status, come out
// empty for it in the golden file. "R\x8E" "duit" is split because d is a hex digit and would be
// taken into the escape.
const FieldValue kSplitValues[] = {
    {"libl", "Moiti\x8E"}, {"cate", "Charges"}, {"affe", "Bureau"}, {"tier", "Martin"}, {"affa", "Atelier"},
    {"taux", "R\x8E" "duit"}, {"tva ", "1,5"}, {"mont", "-60,25"}, {"mntO", "-9,5"}, {"devO", "CHF "},
};

// The array is taken by reference so that its length is deduced: an entry can be added to a table
// without changing a count anywhere.
template <std::size_t N>
void SetFields(CPDataStructure& structure, void* record, const FieldValue (&values)[N]) {
    for (const FieldValue& value : values) {
        std::int16_t n = 0;
        // An unknown key stops this function only: gtest's ASSERT returns from the function it
        // stands in, and the calling test goes on with the fields set so far.
        ASSERT_TRUE(structure.FindFieldByKey(FourCC(value.key), n)) << value.key;
        CPPString text = P(value.text);
        structure.SetFieldText(record, n, text);
    }
}

// Fills an operation and a split line in every field through the descriptors, sends them through
// the file, and compares all records field by field as text. A new descriptor field fails the test
// until the table gives it a value.
TEST_F(ImportTest, EveryFieldOfTheOperationsAndSplitLinesComesBack) {
    QLROpDataStructure operationFields(compte.get());
    QLRSousOpDataStructure splitFields(compte.get());
    Operation full = MakeOperation("", 0.0);
    // Month and status are set to other values than those of a plain operation, so the check below
    // finds them changed too.
    full.mois = 4;
    full.status = operation_status::kPlanned;
    SetFields(operationFields, &full, kOperationValues);
    // The table leaves no field at its default, but the split-line count, which the store keeps.
    const Operation plain = MakeOperation("", 0.0);
    const std::vector<std::string> fullTexts = FieldTexts(operationFields, &full);
    const std::vector<std::string> plainTexts = FieldTexts(operationFields, &plain);
    // The condition i + 1 < size leaves out the last field, the split-line count. For each of the
    // others the filled text must differ from a plain operation's, otherwise a field lost on the
    // way could pass for one that came back.
    for (std::size_t i = 0; i + 1 < fullTexts.size(); ++i)
        EXPECT_NE(fullTexts[i], plainTexts[i]) << "field " << i + 1 << " is not in the table";
    std::uint32_t position = 0;
    compte->AddOperation(full, position, false);
    SousOperation split = MakeSplit("", 0.0);
    split.mois = 9;
    SetFields(splitFields, &split, kSplitValues);
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(position, split, splitPosition);
    // Exported again because the file made by SetUp does not have this operation yet.
    file = Written();

    ASSERT_TRUE(Import(file, *target));
    // The target needs descriptors of its own: a record holds a category as an id but its text is
    // a name, which has to be looked up in the lists of the account the record belongs to.
    QLROpDataStructure targetOperationFields(target.get());
    QLRSousOpDataStructure targetSplitFields(target.get());
    Operation from, to;
    std::uint32_t at = 0, targetAt = 0;
    bool more = compte->FirstOperation(from, at);
    bool targetMore = target->FirstOperation(to, targetAt);
    std::size_t operations = 0;
    // Both accounts are walked in step, and the loop ends as soon as one of them has no more. The
    // flags compared after the loop then tell whether they ended together; the inner loop does the
    // same for split lines.
    for (; more && targetMore;
         more = compte->NextOperation(from, at), targetMore = target->NextOperation(to, targetAt), ++operations) {
        SCOPED_TRACE(testing_pstring::Bytes(from.libelle));
        EXPECT_EQ(FieldTexts(targetOperationFields, &to), FieldTexts(operationFields, &from));
        SousOperation fromSplit, toSplit;
        std::uint32_t fromSplitAt = 0, toSplitAt = 0;
        bool line = compte->FirstSousOperation(from, fromSplit, fromSplitAt);
        bool targetLine = target->FirstSousOperation(to, toSplit, toSplitAt);
        for (; line && targetLine; line = compte->NextSousOperation(from, fromSplit, fromSplitAt),
                                   targetLine = target->NextSousOperation(to, toSplit, toSplitAt))
            EXPECT_EQ(FieldTexts(targetSplitFields, &toSplit), FieldTexts(splitFields, &fromSplit));
        EXPECT_EQ(line, targetLine) << "as many split lines";
    }
    EXPECT_EQ(more, targetMore) << "as many operations";
    // Loyer and Salaire from SetUp and the one added here. Without this number, a walk that
    // compared nothing would pass.
    EXPECT_EQ(operations, 3u);
}

TEST_F(ImportTest, TheCurrencyOfOriginTravelsAsItsFourCharactersAndMayBeEmpty) {
    Operation dollars = MakeOperation("Dollars", -100.0);
    // The code is four characters with its trailing space. The search in the file below includes
    // that space, so a writer that trimmed it would be noticed.
    dollars.deviseOrigine = PStringToOSType(P("USD "));
    dollars.montantOrigine = -110.0;
    std::uint32_t position = 0;
    compte->AddOperation(dollars, position, false);
    file = Written();
    EXPECT_NE(file.find("<Devise d'origine>USD </Devise d'origine>\r"), std::string::npos);
    ASSERT_TRUE(Import(file, *target));
    Operation read;
    std::uint32_t at = 0;
    bool more = target->FirstOperation(read, at);
    // The loop ends on the operation or on the end of the store. In the second case `more` is
    // false and the ASSERT after it stops the test before the record is compared.
    while (more && testing_pstring::Bytes(read.libelle) != "Dollars")
        more = target->NextOperation(read, at);
    ASSERT_TRUE(more);
    EXPECT_EQ(read.deviseOrigine, PStringToOSType(P("USD ")));
    EXPECT_EQ(read.montantOrigine, -110.0);
    // The empty form, that of the operations without one and of older files, reads as none.
    ASSERT_NE(file.find("<Devise d'origine></Devise d'origine>"), std::string::npos);
    // FirstOperation starts again from the beginning, whatever `at` held after the search above.
    ASSERT_TRUE(target->FirstOperation(read, at));
    EXPECT_EQ(testing_pstring::Bytes(read.libelle), "Loyer");
    EXPECT_EQ(read.deviseOrigine, 0u);
}

// Puts 600 characters where a label goes and checks that the excess is dropped without shifting
// anything: the amount and the split lines after it must still be read from their own lines.
TEST_F(ImportTest, ALineLongerThanTheLayoutIsReadCutAndTheImportGoesOn) {
    const std::string label = "\t\t\t\t\t<Libell\x8E>Loyer</Libell\x8E>";
    const std::string longLabel = "\t\t\t\t\t<Libell\x8E>" + std::string(600, 'L') + "</Libell\x8E>";
    ASSERT_TRUE(Import(Edited(label, longLabel), *target));
    const std::vector<std::string> read = Contents(*target);
    ASSERT_EQ(read.size(), 4u);
    Operation first;
    std::uint32_t at = 0;
    ASSERT_TRUE(target->FirstOperation(first, at));
    // The label is a Pascal string whose first byte is the length, so it holds one character less
    // than its size; a field of 256 bytes would hold 255.
    EXPECT_EQ(testing_pstring::Bytes(first.libelle), std::string(sizeof first.libelle - 1, 'L')) << "cut to the field";
    EXPECT_EQ(first.montant, -650.0) << "the lines after it read";
    EXPECT_EQ(first.sousOpsNbr, 2);
}

// Breaks the file inside the first operation in two ways and checks that neither the operation nor
// the split line already read stays in the target.
TEST_F(ImportTest, AFileThatFailsInsideAnOperationLeavesNoPartOfIt) {
    // Cut after the first split line of the first operation, then with a split line that breaks.
    const std::size_t cut = file.find("\t\t\t\t\t</SOUSOP>\r");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_FALSE(Import(file.substr(0, cut), *target));
    EXPECT_EQ(target->CountOperations(), 0u);
    EXPECT_FALSE(Import(Edited("\t\t\t\t\t</SOUSOP>", "\t\t\t\t\t</AUTRE>"), *target));
    EXPECT_EQ(target->CountOperations(), 0u);
    SousOperation split;
    std::uint32_t splitAt = 0;
    // The split lines are asked for directly by the operation's position: one left without its
    // operation would not show in CountOperations.
    EXPECT_FALSE(target->FirstSousOperationOf(1, split, splitAt));
}

TEST_F(ImportTest, RecordsAndNotesUnderIdZeroOrBelowAreLeftOutAndCounted) {
    // The category's id in its list's block, and the note's in the notes' block.
    std::string edited = file;
    // Ids are repeated from list to list, so the line is searched for after the opening of its
    // block. Changes add up in `edited`, and the carriage return is kept because only the line's
    // own length is replaced. A block that is not found gives npos, and the search from there
    // finds nothing, so the ASSERT reports it.
    const auto replaceAfter = [&](const std::string& block, const std::string& line, const std::string& by) {
        const std::size_t at = edited.find(line + "\r", edited.find(block));
        ASSERT_NE(at, std::string::npos) << line;
        edited.replace(at, line.size(), by);
    };
    replaceAfter("\t\t<CATE>", "\t\t\t\t<ID>" + std::to_string(categorie) + "</ID>", "\t\t\t\t<ID>0</ID>");
    replaceAfter("\t\t<NOTES>", "\t\t\t\t<ID>140</ID>", "\t\t\t\t<ID>-3</ID>");
    // One category and one note are left out, which makes the 2 of the single alert. It is a
    // warning and not a refusal: the import still answers true.
    prompts.ExpectAlert("2 fiche(s) non import\xC3\xA9" "e(s)\xC2\xA0: leur identifiant est nul ou n\xC3\xA9gatif.");
    ASSERT_TRUE(Import(edited, *target));
    EXPECT_FALSE(target->GetCategoriesSet()->Exists(0));
    EXPECT_FALSE(target->GetNotesTextSet()->Exists(-3));
    EXPECT_EQ(target->GetNotesTextSet()->CountResources(), 0);
    // The operations that name the category still get one, by its name.
    Operation first;
    std::uint32_t at = 0;
    ASSERT_TRUE(target->FirstOperation(first, at));
    Str255 name;
    // The record under id 0 was skipped, yet the operation's data gives its category as the text
    // Loyer, so the target finds or makes one of that name under a usable id.
    ASSERT_NE(first.categorie, 0);
    EXPECT_EQ(testing_pstring::Bytes(target->GetCategoriesSet()->GetName(first.categorie, name)), "Loyer");
    EXPECT_EQ(target->GetXmdSkippedCount(), 2);
}

// Damages one amount at a time, first with words, then with a sign and no digits, and checks that
// neither is quietly taken as zero.
TEST_F(ImportTest, AnAmountThatDoesNotReadEndsTheImportWithItsOwnError) {
    for (const auto& [line, damaged] : std::vector<std::pair<std::string, std::string>>{
             {"\t\t\t\t\t<Montant>-650</Montant>", "\t\t\t\t\t<Montant>six cents</Montant>"},
             {"\t\t\t\t\t<Montant>2000</Montant>", "\t\t\t\t\t<Montant>-</Montant>"}}) {
        SCOPED_TRACE(damaged);
        // The text starts with the same "1 " as the lock date's error, but the message is a
        // general one and does not name the operation. Its accents are Mac Roman bytes, unlike the
        // alerts above, which are given in UTF-8.
        EXPECT_EQ(Failure([&] { Import(Edited(line, damaged), *target); }),
                  "1 Probl\x8Fme rencontr\x8E lors de l'import du compte.");
    }
}

// Writes the account into memory inside a COMPTES document. The inner braces end the document's
// life before the stream's content is read, so nothing it might do on leaving can come too late.
std::string XmlOf(QLR3Compte& compte) {
    CPHandleStream stream(true, true);
    {
        CPXMLWriterDocument document(stream, P("COMPTES"));
        document.Begin();
        compte.WriteXml(document);
        document.End();
    }
    return testing_stream::Content(stream);
}

// Checks the XML of an empty account whole, then adds two operations and checks the ending, the
// first operation's data and the order. Unlike the interchange file, this form has line feeds,
// UTF-8 and spaces for indentation.
TEST_F(InterchangeTest, TheXmlOfAnAccountHoldsItsOperationsThenItsValues) {
    SetSettings(*compte);
    // The common ending of both checks, closing tags included. Although SetSettings fills the
    // address, the bank and the rest, the account's values here are just its name, type, currency
    // and three amounts.
    const std::string values = "        <NOM>Courant</NOM>\n"
                               "        <TYPE>1</TYPE>\n"
                               "        <DEVISE>EUR </DEVISE>\n"
                               "        <REPORT_PREVU>100,50</REPORT_PREVU>\n"
                               "        <REPORT_ENGAGE>0,00</REPORT_ENGAGE>\n"
                               "        <REPORT_POINTE>-20,00</REPORT_POINTE>\n"
                               "    </COMPTE>\n"
                               "</COMPTES>\n";
    EXPECT_EQ(XmlOf(*compte), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<COMPTES>\n"
                              "    <COMPTE>\n"
                              "        <OPERATIONS/>\n" +
                                  values);

    std::uint32_t position = 0;
    Operation loyer = MakeOperation("Loyer", -650.0);
    compte->AddOperation(loyer, position, false);
    SousOperation split = MakeSplit("Part", -650.0);
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(position, split, splitPosition);
    Operation salaire = MakeOperation("Salaire", 2000.0);
    compte->AddOperation(salaire, position, false);
    const std::string text = XmlOf(*compte);
    // The values still close the account, after every operation.
    ASSERT_GE(text.size(), values.size());
    // The subtraction is unsigned, which is why the size is checked first: a shorter text would
    // give a huge start and substr would throw.
    EXPECT_EQ(text.substr(text.size() - values.size()), values);
    // Element names come from the four-character field keys. A character that a name cannot hold
    // is written as _x and its code in four hex digits: "no  " becomes no_x0020__x0020_ and "tit?"
    // becomes tit_x003F_. The accented letter of the status takes two bytes here, against one in
    // the interchange file.
    const std::string loyerData = "            <OPERATION>\n"
                                  "                <data>\n"
                                  "                    <date>15/05/24</date>\n"
                                  "                    <datP/>\n"
                                  "                    <libl>Loyer</libl>\n"
                                  "                    <piec/>\n"
                                  "                    <cate/>\n"
                                  "                    <affe/>\n"
                                  "                    <tier/>\n"
                                  "                    <affa/>\n"
                                  "                    <mois>Janvier</mois>\n"
                                  "                    <mode/>\n"
                                  "                    <no_x0020__x0020_/>\n"
                                  "                    <stat>Engag\xC3\xA9</stat>\n"
                                  "                    <taux/>\n"
                                  "                    <tva_x0020_>0</tva_x0020_>\n"
                                  "                    <mont>-650</mont>\n"
                                  "                    <mntO>0</mntO>\n"
                                  "                    <devO/>\n"
                                  "                    <fict>Non</fict>\n"
                                  "                    <rele/>\n"
                                  "                    <tit_x003F_>Non</tit_x003F_>\n"
                                  "                    <titr/>\n"
                                  "                    <qty_x0020_>1</qty_x0020_>\n"
                                  "                    <ssop>1</ssop>\n"
                                  "                </data>\n"
                                  "                <SOUSOPS>\n"
                                  "                    <SOUSOP>\n"
                                  "                        <data>\n";
    EXPECT_NE(text.find(loyerData), std::string::npos) << text;
    EXPECT_NE(text.find("                        <libl>Part</libl>\n"), std::string::npos);
    // An operation without split lines holds an empty "SOUSOPS".
    const std::size_t salaireAt = text.find("<libl>Salaire</libl>");
    ASSERT_NE(salaireAt, std::string::npos);
    // The search starts at the second operation's label, so an empty block belonging to an earlier
    // operation could not satisfy it.
    EXPECT_NE(text.find("                <SOUSOPS/>\n", salaireAt), std::string::npos);
    EXPECT_LT(text.find("<libl>Loyer</libl>"), salaireAt);
}

// Collects the table names from the SQL text in the order they come, once from the DROP lines and
// once from the CREATE lines, and compares both with one list.
TEST_F(InterchangeTest, TheSqlTablesOfTheListsComeInTheirOrderWithoutRecords) {
    CPHandleStream stream(true, true);
    EXPECT_TRUE(compte->WriteSQLTables(stream, false));
    const std::string text = testing_stream::Content(stream);
    std::vector<std::string> dropped;
    std::vector<std::string> created;
    for (std::size_t at = text.find("DROP TABLE IF EXISTS `"); at != std::string::npos;
         at = text.find("DROP TABLE IF EXISTS `", at + 1)) {
        // The searched text ends with the opening backquote, so the name starts right after it and
        // runs to the next backquote.
        const std::size_t start = at + std::strlen("DROP TABLE IF EXISTS `");
        dropped.push_back(text.substr(start, text.find('`', start) - start));
        // The CREATE is searched for from the DROP just found, so the two lists grow together and
        // a table created before it is dropped would not pair up.
        const std::size_t create = text.find("CREATE TABLE `", start);
        ASSERT_NE(create, std::string::npos);
        const std::size_t name = create + std::strlen("CREATE TABLE `");
        created.push_back(text.substr(name, text.find('`', name) - name));
    }
    // Eighteen names, with op_predefinies in two places: the comparison covers order and
    // repetition, so the list must follow the output exactly.
    const std::vector<std::string> tables = {
        "dictionnaire", "categories",  "affectations",        "destinations", "chequiers",  "modes",
        "op_predefinies", "op_automatiques", "op_predefinies", "titres",     "libelles",   "feuilles_de_filtres",
        "filtres",      "selections",  "simulations",         "taux_tva",     "tiers",      "affaires"};
    EXPECT_EQ(dropped, tables);
    EXPECT_EQ(created, tables);
    // Definitions only: the one default cheque book and the rest are not written.
    EXPECT_EQ(text.find("INSERT"), std::string::npos);
    // The search is case sensitive and includes the equals sign: it rules out a starting number in
    // the table's options, while the lower-case auto_increment of the id column, expected just
    // below, is allowed.
    EXPECT_EQ(text.find("AUTO_INCREMENT="), std::string::npos);
    EXPECT_NE(text.find("CREATE TABLE `dictionnaire` (\r  `id` int(11) NOT NULL auto_increment,\r  `Nom` varchar(256),\r"
                        "  UNIQUE KEY `id` (`id`)\r);\r"),
              std::string::npos);
}

}  // namespace
