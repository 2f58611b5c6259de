// The account's interchange file: its settings, its lists, its notes and its operations with
// their split lines and notes, in the tagged text of the framework (".xmd"), written and read back.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFileWriteStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/descriptors/SelectionDescriptors.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The kinds of note passed to GetNote and SetNote. An operation's note goes with the operation's
// position and 0, a split line's with both positions; the writing and reading halves must use the
// same pairs.
constexpr OSType kOperationNote = FourCC("repo");
constexpr OSType kSplitLineNote = FourCC("poss");

// "Import du fichier de transfert..."
constexpr std::int16_t kInterchangeMessages = 353;
constexpr std::int16_t kImportProgress = 91;
// "Mot de passe pour ^1 :"
constexpr std::int16_t kPasswordList = 378;
constexpr std::int16_t kPasswordPrompt = 1;
// "Le contenu ou la version de ce fichier ne correspondent pas à ce qui est attendu."
constexpr std::int16_t kInterchangeTexts = 430;
constexpr std::int16_t kWrongContent = 49;

const char kSplitCountWarning[] = "Nombre de sous-op\x8Erations incorrect pour ^1 !";
// "Problème rencontré lors de l'import du compte."
constexpr std::int16_t kImportFailed = 51;
// The literal is cut after \x8E because a hex escape takes in every hex digit that follows:
// joined, the next "e" would become part of the number. The later \x8E needs no cut, since "g" is
// not a hex digit.
const char kSkippedRecords[] = "^1 fiche(s) non import\x8E" "e(s)\xCA: leur identifiant est nul ou n\x8Egatif.";

CPPString Tag(const char* text) {
    return CPPString::FromCString(text);
}

// Turns a tag's four bytes into a Pascal string, highest byte first: the shift is 24 for the first
// character and 0 for the last. Byte 0 holds the length, so the characters go to places 1 to 4.
// Blanks are kept, as in "TVA " and "SEL ", and the reader compares against the same text.
CPPString FourCharTag(OSType tag) {
    CPPString text;
    text.SetLength(4);
    for (int i = 0; i < 4; ++i)
        static_cast<StringPtr>(text)[1 + i] = static_cast<unsigned char>(tag >> (24 - 8 * i));
    return text;
}

// ---- The account's lists, in the order they travel --------------------------------------------

struct ListBlock {
    // Names the list's block in the interchange file, and is also the key by which WriteSQLTables
    // finds the list.
    OSType tag;
    // Makes a new structure over the account's set, owned by the caller, or null when the account
    // has no such set. The writer then leaves the block out; the reader, meeting such a block in a
    // file, gives up the import.
    std::unique_ptr<CPResourceStructure> (*make)(QLRCompte& compte);
};

// For the lists whose structure needs no set but its own. The lists that need others have a lambda
// of their own below, with the same rule: no set, no structure.
template <typename Structure>
std::unique_ptr<CPResourceStructure> Plain(CPResourceSet* set) {
    return set != nullptr ? std::make_unique<Structure>(set) : nullptr;
}

// The order here is the order of the blocks written. Where a structure is given other sets that
// have a block of their own, those blocks stand earlier: MODE follows CHQS, FLTR follows FLTS. The
// reader goes by tag and would take any order. Mind the names: "TIER" is the dictionary's set,
// while the set that GetTiersSet gives travels as "CLFO".
const ListBlock kListBlocks[] = {
    {FourCC("TIER"), [](QLRCompte& c) { return Plain<QLRDicoDataStructure>(c.GetDicoSet()); }},
    {FourCC("CATE"), [](QLRCompte& c) { return Plain<QLRCategorieDataStructure>(c.GetCategoriesSet()); }},
    {FourCC("AFFE"), [](QLRCompte& c) { return Plain<QLRAffectationDataStructure>(c.GetAffectationsSet()); }},
    {FourCC("DEST"), [](QLRCompte& c) { return Plain<QLRDestinationDataStructure>(c.GetTargetsSet()); }},
    {FourCC("CHQS"), [](QLRCompte& c) { return Plain<QLRChequierDataStructure>(c.GetChequiersSet()); }},
    {FourCC("MODE"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         // Tested by hand since Plain passes one set only. The block's own set alone decides
         // whether there is a structure; the cheque books' set is just passed along.
         if (c.GetModesSet() == nullptr)
             return nullptr;
         return std::make_unique<QLRModeDataStructure>(c.GetModesSet(), c.GetChequiersSet());
     }},
    {FourCC("TVA "), [](QLRCompte& c) { return Plain<QLRTauxTVADataStructure>(c.GetTauxTVASet()); }},
    {FourCC("CLFO"), [](QLRCompte& c) { return Plain<QLRTiersDataStructure>(c.GetTiersSet()); }},
    {FourCC("AFFA"), [](QLRCompte& c) { return Plain<QLRAffaireDataStructure>(c.GetAffairesSet()); }},
    {FourCC("SPDF"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetSsOpPredsSet() == nullptr)
             return nullptr;
         return std::make_unique<QLRSousOpPredDataStructure>(c.GetSsOpPredsSet(), c.GetCategoriesSet(),
                                                             c.GetAffectationsSet(), c.GetTauxTVASet(),
                                                             c.GetTiersSet(), c.GetAffairesSet());
     }},
    {FourCC("AUTO"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetOpAutosSet() == nullptr)
             return nullptr;
         // The set of GetAutosSsOpsSet has no block of its own in this table; this structure is
         // the only one here that receives it. The same goes for GetPredSsOpsSet and "PDEF".
         return std::make_unique<QLROpAutoDataStructure>(
             c.GetOpAutosSet(), c.GetAutosSsOpsSet(), c.GetSsOpPredsSet(), c.GetCategoriesSet(),
             c.GetAffectationsSet(), c.GetModesSet(), c.GetTargetsSet(), c.GetTauxTVASet(), c.GetTiersSet(),
             c.GetAffairesSet());
     }},
    {FourCC("PDEF"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetOpPredsSet() == nullptr)
             return nullptr;
         return std::make_unique<QLROpPredDataStructure>(
             c.GetOpPredsSet(), c.GetPredSsOpsSet(), c.GetSsOpPredsSet(), c.GetCategoriesSet(),
             c.GetAffectationsSet(), c.GetModesSet(), c.GetTargetsSet(), c.GetTauxTVASet(), c.GetTiersSet(),
             c.GetAffairesSet());
     }},
    {FourCC("TITR"), [](QLRCompte& c) { return Plain<QLRTitreDataStructure>(c.GetTitresSet()); }},
    {FourCC("LIBM"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetLibellesSet() == nullptr)
             return nullptr;
         return std::make_unique<QLRLibelleTelDataStructure>(c.GetLibellesSet(), c.GetCategoriesSet(),
                                                             c.GetAffectationsSet(), c.GetModesSet(),
                                                             c.GetTauxTVASet(), c.GetTiersSet(), c.GetAffairesSet());
     }},
    {FourCC("SIMU"), [](QLRCompte& c) { return Plain<QLRSimulationDataStructure>(c.GetSimulationsSet()); }},
    {FourCC("SEL "),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetSelectionsSet() == nullptr)
             return nullptr;
         return std::make_unique<QLRSelectionDataStructure>(c.GetSelectionsSet(), c.GetCategoriesSet(),
                                                            c.GetAffectationsSet(), c.GetModesSet(),
                                                            c.GetTauxTVASet(), c.GetTiersSet(), c.GetAffairesSet());
     }},
    {FourCC("FLTS"), [](QLRCompte& c) { return Plain<QLRFilterSetDataStructure>(c.GetFiltersSetsSet()); }},
    {FourCC("FLTR"),
     [](QLRCompte& c) -> std::unique_ptr<CPResourceStructure> {
         if (c.GetFiltersSet() == nullptr)
             return nullptr;
         return std::make_unique<QLRFilterDataStructure>(c.GetFiltersSet(), c.GetFiltersSetsSet(),
                                                         c.GetCategoriesSet(), c.GetAffectationsSet(),
                                                         c.GetModesSet(), c.GetTauxTVASet(), c.GetTiersSet(),
                                                         c.GetAffairesSet());
     }},
};

// A "NOTE" block of the text's bytes (none: an empty note).
void WriteNoteBlock(CPStream& stream, std::int16_t& level, std::int16_t charset, Handle text) {
    // The block is written even without a text, because the reader expects a note block after each
    // operation, split line and account note and would stop at its absence.
    if (text == nullptr) {
        WriteXmdNoteBlock(stream, level, charset, nullptr, 0);
        return;
    }
    // Keeps the handle's bytes in place while their pointer is in use; the lock ends with the
    // function.
    CPStackHandleLock lock(text);
    WriteXmdNoteBlock(stream, level, charset, lock.GetPtr(), platform::GetHandleSize(text));
}

// ---- Value writers of the settings ------------------------------------------------------------

struct ValueWriter {
    CPStream& stream;
    // A copy, taken once the "COMPTE" tag is open: the settings all stand at that depth, and
    // writing them does not move the caller's level.
    std::int16_t level;
    std::int16_t charset;
    std::int16_t decimals;

    void Text(const char* tag, ConstStringPtr value) const { WriteXmdValue(stream, level, Tag(tag), value, charset); }
    void Number(const char* tag, std::int32_t value) const {
        WriteXmdNumber(stream, level, Tag(tag), value, charset);
    }
    void Bool(const char* tag, bool value) const { WriteXmdBool(stream, level, Tag(tag), value, charset); }
    void Amount(const char* tag, double value) const {
        WriteXmdDouble(stream, level, Tag(tag), decimals, value, charset);
    }
    // A date of 0 means none and goes out as an empty value, so the tag is there in either case.
    void Date(const char* tag, CPDate date) const {
        Str255 text = {0};
        if (date != 0)
            DateToPString(date, text);
        Text(tag, text);
    }
};

}  // namespace

// ---- Writing ----------------------------------------------------------------------------------

bool QLRCompte::ExportXmd(bool compatible) {
    // Returns false only when the user gives up choosing a file, in which case nothing is created.
    // Errors in the writing come out as exceptions.
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    CPPString proposed = CPPString::ConcatTruncated(name, Tag(".xmd"), 255);
    CPFileSpec file;
    if (!ChooseSaveFile(CPPString(), proposed, nullptr, file))
        return false;
    CPFileWriteStream stream(file);
    stream.Create(FourCC("ttxt"), FourCC("XMDF"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    try {
        // The version must go with the operation structure that WriteXmdContent picks from the
        // same flag: "2" with QLROpData207Structure, "3" with QLROpDataStructure. ImportXmd
        // accepts these two and no other.
        WriteXmdHeader(stream, Tag("QLR3"), Tag("COMPTE"), Tag(compatible ? "2" : "3"), kXmdMac);
        std::int16_t level = 1;
        WriteXmdContent(stream, level, kXmdMac, compatible);
        WriteXmdEnd(stream, kXmdMac);
    } catch (...) {
        // Closed here as well as on the normal way out, and then the same exception goes on to the
        // caller.
        stream.Close();
        throw;
    }
    stream.Close();
    return true;
}

// Writes the settings, the lists, the notes and the operations, in that order, inside one "COMPTE"
// block. Each setting's tag is spelled a second time in ReadSettings::Take, and the reader passes
// over a value tag it does not know without a word: a tag changed on one side only would lose its
// setting silently.
bool QLRCompte::WriteXmdContent(CPStream& stream, std::int16_t& level, std::int16_t charset, bool compatible) {
    WriteXmdOpenTag(stream, level, Tag("COMPTE"), charset);
    const ValueWriter w{stream, level, charset, GetDecimales()};

    Str255 text;
    static_cast<QLRCompteServices&>(*this).GetName(text);
    w.Text("NOM", text);
    w.Number("TYPE", GetType());
    Str255 password = {0};
    // Only the fact that there is a password is written, not the password. An empty one counts as
    // none, byte 0 being its length. On a YES the import asks the user for a password.
    w.Bool("MOTDEPASSE", GetPassword(password) && password[0] != 0);
    w.Text("DEVISE", CPPString::FromFourBytes(GetDevise()));
    MontantSet report;
    GetReport(report);
    w.Amount("REPORT_PREVU", report.prevu);
    w.Amount("REPORT_ENGAGE", report.engage);
    w.Amount("REPORT_POINTE", report.pointe);

    QLRUserAddress address;
    GetAddress(address);
    w.Text("ADRESSE_SOCIETE", address.company);
    w.Text("ADRESSE_NOM", address.lastName);
    w.Text("ADRESSE_PRENOM", address.firstName);
    w.Text("ADRESSE_ADRESSE1", address.address1);
    w.Text("ADRESSE_ADRESSE2", address.address2);
    w.Text("ADRESSE_CP", address.cp);
    w.Text("ADRESSE_VILLE", address.town);
    w.Text("ADRESSE_PAYS", address.country);
    w.Text("ADRESSE_TEL", address.phone);
    w.Text("ADRESSE_FAX", address.fax);
    w.Text("ADRESSE_EMAIL", address.email);

    QLRCompteBanqueInfos bank;
    GetBanqueInfos(bank);
    w.Text("BANQUE_NOM", bank.banque);
    w.Text("BANQUE_BIC", bank.bic);
    w.Text("BANQUE_NOCOMPTE_IBAN", bank.prefixIBAN);
    w.Text("BANQUE_NOCOMPTE_ETAB", bank.etablissement);
    w.Text("BANQUE_NOCOMPTE_GUICHET", bank.guichet);
    w.Text("BANQUE_NOCOMPTE_NO", bank.numeroCompte);
    w.Text("BANQUE_NOCOMPTE_CLE", bank.cleRIB);
    w.Text("BANQUE_NO_EMETTEUR", bank.noEmetteur);
    w.Text("BANQUE_ADDRESSE", bank.adresse);
    w.Text("BANQUE_CP", bank.cp);
    w.Text("BANQUE_VILLE", bank.ville);
    w.Text("BANQUE_HORAIRES", bank.horaires);
    // One row per contact and one column per field, in the order function, name, telephone; the
    // loop below relies on both orders.
    const char* contactTags[3][3] = {
        {"BANQUE_CONTACT1_FONCTION", "BANQUE_CONTACT1_NOM", "BANQUE_CONTACT1_TEL"},
        {"BANQUE_CONTACT2_FONCTION", "BANQUE_CONTACT2_NOM", "BANQUE_CONTACT2_TEL"},
        {"BANQUE_CONTACT3_FONCTION", "BANQUE_CONTACT3_NOM", "BANQUE_CONTACT3_TEL"},
    };
    for (int i = 0; i < 3; ++i) {
        w.Text(contactTags[i][0], bank.contacts[i].Function);
        w.Text(contactTags[i][1], bank.contacts[i].Name);
        w.Text(contactTags[i][2], bank.contacts[i].Phone);
    }

    RemiseInfos remise;
    GetRemiseInfos(remise);
    w.Text("REMISE_NO", remise.no);
    // The records keep flags as bytes: here any value but 0 counts as true, and the reader stores
    // it back as exactly 1.
    w.Bool("REMISE_GROUPER", remise.group != 0);
    w.Bool("REMISE_COPIERNOREMISE", remise.copyNoRemise != 0);
    w.Bool("REMISE_COPIERNOPIECE", remise.copyNoPiece != 0);
    w.Bool("REMISE_EDITER", remise.edit != 0);

    QLRCompteDefaultValues values;
    GetDefaultValues(values);
    w.Number("VALEURSPARDEFAUT_DEBCRED", values.debCred);
    w.Number("VALEURSPARDEFAUT_STATUT", values.status);
    w.Number("VALEURSPARDEFAUT_MODE", values.mode);
    w.Number("VALEURSPARDEFAUT_CATEGORIE", values.categorie);
    w.Number("VALEURSPARDEFAUT_AFFECTATION", values.affectation);
    w.Number("VALEURSPARDEFAUT_MOIS", values.mois);
    w.Number("VALEURSPARDEFAUT_TVADEP", values.tvaDep);
    w.Number("VALEURSPARDEFAUT_TVAREC", values.tvaRec);

    QLRCompteListPrefs list;
    GetListPrefs(list);
    w.Bool("LISTE_SAISIERAPIDE", list.saisieRapide != 0);
    w.Bool("LISTE_DATESAISIEANTERIEURE", list.dateParDefautPassee != 0);
    w.Bool("LISTE_DATEPOINTAGE", list.controleDatePointage != 0);

    QLRComptePointagePrefs internet;
    GetInternetPrefs(internet);
    w.Number("INTERNET_TYPE", internet.type);
    w.Text("INTERNET_URL", internet.url);
    w.Text("INTERNET_LOGIN", internet.login);

    QLRCompteEcheancierPrefs echeancier;
    GetEcheancierPrefs(echeancier);
    // A threshold is written only when it is set, and on reading the mere presence of its tag sets
    // the flag again. Writing an unset one as 0 would bring it back as a real threshold of zero.
    if (echeancier.hasSeuilOpPositif != 0)
        w.Amount("ECHEANCIER_SEUILOPPOS", echeancier.seuilOpPositif);
    if (echeancier.hasSeuilOpNegatif != 0)
        w.Amount("ECHEANCIER_SEUILOPNEG", echeancier.seuilOpNegatif);
    if (echeancier.hasSeuilSoldePositif != 0)
        w.Amount("ECHEANCIER_SEUILSOLDEPOS", echeancier.seuilSoldePositif);
    if (echeancier.hasSeuilSoldeNegatif != 0)
        w.Amount("ECHEANCIER_SEUILSOLDENEG", echeancier.seuilSoldeNegatif);

    // This setting and the three after it are applied by the reader as soon as it meets them.
    // Standing before the lists and the operations, they are already in force when those are read.
    w.Bool("TVA", HasTVA());
    w.Bool("TITRES", HasTitres());
    w.Bool("GENERER_AUTO", GetGenererAuto());
    w.Bool("NOPIECE", HasNoPiece());
    w.Date("DATE_VERROUILLAGE", GetDateVerrouillage());

    QLRImportComptableInfos import;
    GetImportComptableInfos(import);
    w.Number("IMPORTCOMPTE_FORMATPLAN", import.formatPlan);
    w.Bool("IMPORTCOMPTE_EXISTING", import.importExistingComptes != 0);
    w.Bool("IMPORTCOMPTE_CREATETVA", import.createTva != 0);
    w.Number("IMPORTCOMPTE_FORMATECRITURES", import.formatEcritures);
    // Of an accounting account only the number travels, here and in the export settings below.
    w.Text("IMPORTCOMPTE_COMPTEBANQUE", import.compteBanque.noCompte);

    QLRExportComptableInfos exportInfos;
    GetExportComptableInfos(exportInfos);
    w.Number("EXPORTCOMPTE_FORMATECRITURES", exportInfos.formatEcritures);
    w.Bool("EXPORTCOMPTE_EXPORTSELECTION", exportInfos.exportSelection != 0);
    w.Date("EXPORTCOMPTE_EXPORTFROM", exportInfos.exportFrom);
    w.Date("EXPORTCOMPTE_EXPORTUPTO", exportInfos.exportUpto);
    w.Bool("EXPORTCOMPTE_EXPORTACHATVENTE", exportInfos.exportAchatVente != 0);
    w.Bool("EXPORTCOMPTE_EXPORTBANQUE", exportInfos.exportBanque != 0);
    w.Text("EXPORTCOMPTE_JOURNALACHAT", exportInfos.journalAchat);
    w.Text("EXPORTCOMPTE_JOURNALVENTE", exportInfos.journalVente);
    w.Text("EXPORTCOMPTE_JOURNALOD", exportInfos.journalOD);
    w.Text("EXPORTCOMPTE_COMPTECLIENTS", exportInfos.compteClient.noCompte);
    w.Text("EXPORTCOMPTE_COMPTEFOURNISSEURS", exportInfos.compteFournisseur.noCompte);
    w.Text("EXPORTCOMPTE_COMPTEBANQUE", exportInfos.compteBanque.noCompte);
    w.Text("EXPORTCOMPTE_COMPTECHARGES", exportInfos.compteCharges.noCompte);
    w.Text("EXPORTCOMPTE_COMPTEPRODUITS", exportInfos.compteProduits.noCompte);
    // The spelling of this tag and the next must stay as it is, since ReadSettings::Take looks for
    // the very same letters; so must "BANQUE_ADDRESSE" above.
    w.Text("EXPORTCOMPTE_COMPTEPTVADED", exportInfos.compteTvaDeductible.noCompte);
    w.Text("EXPORTCOMPTE_COMPTEPTVAREC", exportInfos.compteTvaRecuperee.noCompte);

    for (const ListBlock& block : kListBlocks) {
        std::unique_ptr<CPResourceStructure> structure = block.make(*this);
        if (structure != nullptr)
            WriteXmdResourceSet(stream, level, block.tag, *structure, charset, false);
    }

    // The account's notes, whole.
    CPResourceSet* notes = GetNotesTextSet();
    // Without a notes set the block is still written, with a count of 0, unlike the lists, whose
    // block is then left out.
    const std::int32_t noteCount = notes != nullptr ? notes->CountResources() : 0;
    WriteXmdCountBlock(stream, level, Tag("NOTES"), noteCount, charset);
    for (std::int32_t i = 1; i <= noteCount; ++i) {
        const std::int16_t id = notes->GetIDAt(i, true);
        WriteXmdOpenTag(stream, level, Tag("RESOURCE"), charset);
        WriteXmdNumber(stream, level, Tag("ID"), id, charset);
        Str255 noteName;
        notes->GetName(id, noteName);
        WriteXmdValue(stream, level, Tag("NAME"), noteName, charset);
        const std::uint32_t size = notes->GetResourceSize(id);
        CPStackHandle bytes = CPStackHandle::FromSize(size);
        // An empty note has no bytes to fetch. The lock lasts only for the braces, and
        // WriteNoteBlock takes its own when it writes.
        if (size > 0) {
            CPStackHandleLock lock(bytes.GetHandle());
            notes->Get(id, lock.GetPtr(), size);
        }
        WriteNoteBlock(stream, level, charset, bytes.GetHandle());
        WriteXmdCloseTag(stream, level, Tag("RESOURCE"), charset);
    }
    WriteXmdCloseTag(stream, level, Tag("NOTES"), charset);

    // Only the operations' fields depend on the compatible flag; the split lines use one structure
    // for both versions.
    std::unique_ptr<QLROpDataStructure> operationFields =
        compatible ? std::make_unique<QLROpData207Structure>(this) : std::make_unique<QLROpDataStructure>(this);
    QLRSousOpDataStructure splitFields(this);
    // Declared after the structures they are built on, and therefore destroyed before them. Keep
    // this order.
    const CPHeldFieldInfo operationInfo(*operationFields);
    const CPHeldFieldInfo splitInfo(splitFields);
    CPXmdFieldTags operationTags(*operationFields, charset);
    CPXmdFieldTags splitTags(splitFields, charset);
    // The reader loops exactly as many times as this count says and then wants the closing tag, so
    // CountOperations has to agree with the number of operations the walk below goes through.
    WriteXmdCountBlock(stream, level, Tag("OPERATIONS"), CountOperations(), charset);
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
        WriteXmdOpenTag(stream, level, Tag("OPERATION"), charset);
        WriteXmdData(stream, level, &operation, *operationFields, operationTags, false);
        CPText note;
        QLRSmallNoteInfos window;
        // The operation's own note field says whether there is one to fetch. At 0, GetNote is not
        // called and an empty block is written instead.
        if (operation.note != 0)
            GetNote(kOperationNote, position, 0, note, window);
        WriteNoteBlock(stream, level, charset, operation.note != 0 ? note.GetTextHandle() : nullptr);

        // The split lines are gathered before any is written: their number is compared with the
        // operation's own count ahead of the count block, and each line's position is needed again
        // below to find its note.
        std::vector<std::pair<SousOperation, std::uint32_t>> splits;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = FirstSousOperation(operation, split, splitPosition); line;
             line = NextSousOperation(operation, split, splitPosition))
            splits.emplace_back(split, splitPosition);
        if (splits.size() != operation.sousOpsNbr) {
            // The user is warned by the operation's label and the export goes on.
            CPPString warning = CPPString::FromCString(kSplitCountWarning);
            ReplaceParam(warning, 1, operation.libelle);
            ShowWarningAlert(warning);
        }
        WriteXmdCountBlock(stream, level, Tag("SOUSOPS"), operation.sousOpsNbr, charset);
        for (auto& [line, linePosition] : splits) {
            WriteXmdOpenTag(stream, level, Tag("SOUSOP"), charset);
            WriteXmdData(stream, level, &line, splitFields, splitTags, false);
            CPText splitNote;
            // A split line's note needs both positions, the operation's and its own, which is why
            // the pairs above kept the second.
            if (line.note != 0)
                GetNote(kSplitLineNote, position, linePosition, splitNote, window);
            WriteNoteBlock(stream, level, charset, line.note != 0 ? splitNote.GetTextHandle() : nullptr);
            WriteXmdCloseTag(stream, level, Tag("SOUSOP"), charset);
        }
        WriteXmdCloseTag(stream, level, Tag("SOUSOPS"), charset);
        WriteXmdCloseTag(stream, level, Tag("OPERATION"), charset);
    }
    WriteXmdCloseTag(stream, level, Tag("OPERATIONS"), charset);
    WriteXmdCloseTag(stream, level, Tag("COMPTE"), charset);
    return true;
}

// ---- Reading ----------------------------------------------------------------------------------

namespace {

using XmdLine = CPXmdLine;
using Expected = CPXmdLine::Kind;

CPText NoteText(const std::string& text) {
    CPText note;
    note.SetTextHandle(NewHandleFromData(text.data(), static_cast<std::uint32_t>(text.size())));
    return note;
}

template <std::size_t N>
void SetText(unsigned char (&field)[N], ConstStringPtr value) {
    CopyPString(field, value, static_cast<int>(N - 1));
}

// Anything but YES is false, an empty value included.
bool IsYes(ConstStringPtr value) {
    return EqualPStrings(value, Tag("YES"), true);
}

// What the "COMPTE" block's value lines set, applied at its end.
struct ReadSettings {
    // These records go to the account whole in ApplySettings, so a field whose tag the file lacks
    // is set to what the record held when it was built.
    MontantSet report;
    QLRUserAddress address;
    QLRCompteBanqueInfos bank;
    RemiseInfos remise;
    QLRCompteDefaultValues values;
    QLRComptePointagePrefs internet;
    QLRCompteEcheancierPrefs echeancier;
    QLRImportComptableInfos import;
    QLRExportComptableInfos exportInfos;
    // Kept apart from a full QLRCompteListPrefs because ApplySettings changes only these three in
    // the account's own record and leaves its other list preferences alone.
    std::uint8_t saisieRapide = 0;
    std::uint8_t dateParDefautPassee = 0;
    std::uint8_t controleDatePointage = 0;
    // 0 means the file gave none, here and for the currency and lock date below; ApplySettings
    // chooses what to do then.
    std::uint8_t type = 0;
    OSType devise = 0;
    CPDate lockDate = 0;
    // Serves only to name the account in the password prompt; ApplySettings does not pass it on.
    Str255 name = {0};

    // A file without the three list tags must give the usual preferences and not the zeros above,
    // so they are taken from a newly built record.
    ReadSettings() {
        const QLRCompteListPrefs defaults;
        saisieRapide = defaults.saisieRapide;
        dateParDefautPassee = defaults.dateParDefautPassee;
        controleDatePointage = defaults.controleDatePointage;
    }

    // A value line of the block; false when its tag is not one of the settings.
    bool Take(QLRCompte& compte, const XmdLine& line);
};

// Tries the tag against four tables, one for each way of storing a value (texts, flags, bytes,
// 16-bit numbers), then against the tags that need a step of their own. The tables point into this
// object's records and are built again at each call. To add a plain setting, add a row here and a
// line in WriteXmdContent.
bool ReadSettings::Take(QLRCompte& compte, const XmdLine& line) {
    ConstStringPtr v = line.value;
    const auto number = [v] { return PStringToNum(v); };
    // The records are packed: their fields are read and written by value, never bound by reference.
    const auto amount = [v](double current) {
        // The copy starts from the value already held, so that value comes back if the conversion
        // leaves it untouched.
        PStringToDouble(v, current);
        return current;
    };
    const auto date = [v](CPDate current) {
        TextToCPDate(v, current, false);
        return current;
    };
    struct Text {
        const char* tag;
        unsigned char* field;
        // The most characters the field can take, one less than its size because byte 0 is the
        // length: a field of 32 bytes takes 31. It is the limit given to CopyPString.
        int capacity;
    };
    const Text texts[] = {
        {"ADRESSE_SOCIETE", address.company, sizeof address.company - 1},
        {"ADRESSE_NOM", address.lastName, sizeof address.lastName - 1},
        {"ADRESSE_PRENOM", address.firstName, sizeof address.firstName - 1},
        {"ADRESSE_ADRESSE1", address.address1, sizeof address.address1 - 1},
        {"ADRESSE_ADRESSE2", address.address2, sizeof address.address2 - 1},
        {"ADRESSE_CP", address.cp, sizeof address.cp - 1},
        {"ADRESSE_VILLE", address.town, sizeof address.town - 1},
        {"ADRESSE_PAYS", address.country, sizeof address.country - 1},
        {"ADRESSE_TEL", address.phone, sizeof address.phone - 1},
        {"ADRESSE_FAX", address.fax, sizeof address.fax - 1},
        {"ADRESSE_EMAIL", address.email, sizeof address.email - 1},
        {"BANQUE_NOM", bank.banque, sizeof bank.banque - 1},
        {"BANQUE_BIC", bank.bic, sizeof bank.bic - 1},
        {"BANQUE_NOCOMPTE_IBAN", bank.prefixIBAN, sizeof bank.prefixIBAN - 1},
        {"BANQUE_NOCOMPTE_ETAB", bank.etablissement, sizeof bank.etablissement - 1},
        {"BANQUE_NOCOMPTE_GUICHET", bank.guichet, sizeof bank.guichet - 1},
        {"BANQUE_NOCOMPTE_NO", bank.numeroCompte, sizeof bank.numeroCompte - 1},
        {"BANQUE_NOCOMPTE_CLE", bank.cleRIB, sizeof bank.cleRIB - 1},
        {"BANQUE_NO_EMETTEUR", bank.noEmetteur, sizeof bank.noEmetteur - 1},
        {"BANQUE_ADDRESSE", bank.adresse, sizeof bank.adresse - 1},
        {"BANQUE_CP", bank.cp, sizeof bank.cp - 1},
        {"BANQUE_VILLE", bank.ville, sizeof bank.ville - 1},
        {"BANQUE_HORAIRES", bank.horaires, sizeof bank.horaires - 1},
        {"BANQUE_CONTACT1_FONCTION", bank.contacts[0].Function, sizeof bank.contacts[0].Function - 1},
        {"BANQUE_CONTACT1_NOM", bank.contacts[0].Name, sizeof bank.contacts[0].Name - 1},
        {"BANQUE_CONTACT1_TEL", bank.contacts[0].Phone, sizeof bank.contacts[0].Phone - 1},
        {"BANQUE_CONTACT2_FONCTION", bank.contacts[1].Function, sizeof bank.contacts[1].Function - 1},
        {"BANQUE_CONTACT2_NOM", bank.contacts[1].Name, sizeof bank.contacts[1].Name - 1},
        {"BANQUE_CONTACT2_TEL", bank.contacts[1].Phone, sizeof bank.contacts[1].Phone - 1},
        {"BANQUE_CONTACT3_FONCTION", bank.contacts[2].Function, sizeof bank.contacts[2].Function - 1},
        {"BANQUE_CONTACT3_NOM", bank.contacts[2].Name, sizeof bank.contacts[2].Name - 1},
        {"BANQUE_CONTACT3_TEL", bank.contacts[2].Phone, sizeof bank.contacts[2].Phone - 1},
        {"REMISE_NO", remise.no, sizeof remise.no - 1},
        {"INTERNET_URL", internet.url, sizeof internet.url - 1},
        {"INTERNET_LOGIN", internet.login, sizeof internet.login - 1},
        {"IMPORTCOMPTE_COMPTEBANQUE", import.compteBanque.noCompte, sizeof import.compteBanque.noCompte - 1},
        {"EXPORTCOMPTE_JOURNALACHAT", exportInfos.journalAchat, sizeof exportInfos.journalAchat - 1},
        {"EXPORTCOMPTE_JOURNALVENTE", exportInfos.journalVente, sizeof exportInfos.journalVente - 1},
        {"EXPORTCOMPTE_JOURNALOD", exportInfos.journalOD, sizeof exportInfos.journalOD - 1},
        {"EXPORTCOMPTE_COMPTECLIENTS", exportInfos.compteClient.noCompte, sizeof exportInfos.compteClient.noCompte - 1},
        {"EXPORTCOMPTE_COMPTEFOURNISSEURS", exportInfos.compteFournisseur.noCompte,
         sizeof exportInfos.compteFournisseur.noCompte - 1},
        {"EXPORTCOMPTE_COMPTEBANQUE", exportInfos.compteBanque.noCompte, sizeof exportInfos.compteBanque.noCompte - 1},
        {"EXPORTCOMPTE_COMPTECHARGES", exportInfos.compteCharges.noCompte,
         sizeof exportInfos.compteCharges.noCompte - 1},
        {"EXPORTCOMPTE_COMPTEPRODUITS", exportInfos.compteProduits.noCompte,
         sizeof exportInfos.compteProduits.noCompte - 1},
        {"EXPORTCOMPTE_COMPTEPTVADED", exportInfos.compteTvaDeductible.noCompte,
         sizeof exportInfos.compteTvaDeductible.noCompte - 1},
        {"EXPORTCOMPTE_COMPTEPTVAREC", exportInfos.compteTvaRecuperee.noCompte,
         sizeof exportInfos.compteTvaRecuperee.noCompte - 1},
    };
    for (const Text& text : texts) {
        if (line.Is(text.tag)) {
            CopyPString(text.field, v, text.capacity);
            return true;
        }
    }
    struct Flag {
        const char* tag;
        std::uint8_t* field;
    };
    const Flag flags[] = {
        {"REMISE_GROUPER", &remise.group},
        {"REMISE_COPIERNOREMISE", &remise.copyNoRemise},
        {"REMISE_COPIERNOPIECE", &remise.copyNoPiece},
        {"REMISE_EDITER", &remise.edit},
        {"LISTE_SAISIERAPIDE", &saisieRapide},
        {"LISTE_DATESAISIEANTERIEURE", &dateParDefautPassee},
        {"LISTE_DATEPOINTAGE", &controleDatePointage},
        {"IMPORTCOMPTE_EXISTING", &import.importExistingComptes},
        {"IMPORTCOMPTE_CREATETVA", &import.createTva},
        {"EXPORTCOMPTE_EXPORTSELECTION", &exportInfos.exportSelection},
        {"EXPORTCOMPTE_EXPORTACHATVENTE", &exportInfos.exportAchatVente},
        {"EXPORTCOMPTE_EXPORTBANQUE", &exportInfos.exportBanque},
    };
    // The value is brought to 1 or 0, whatever non-zero byte the exporting account held.
    for (const Flag& flag : flags) {
        if (line.Is(flag.tag)) {
            *flag.field = IsYes(v) ? 1 : 0;
            return true;
        }
    }
    struct Number8 {
        const char* tag;
        std::uint8_t* field;
    };
    const Number8 bytes[] = {
        {"TYPE", &type},
        {"VALEURSPARDEFAUT_DEBCRED", &values.debCred},
        {"VALEURSPARDEFAUT_STATUT", &values.status},
        {"INTERNET_TYPE", &internet.type},
        {"IMPORTCOMPTE_FORMATPLAN", &import.formatPlan},
        {"IMPORTCOMPTE_FORMATECRITURES", &import.formatEcritures},
        {"EXPORTCOMPTE_FORMATECRITURES", &exportInfos.formatEcritures},
    };
    // The cast keeps the low eight bits only: 3 stays 3, but 258 would be stored as 2. The 16-bit
    // fields below behave alike, 65537 giving 1.
    for (const Number8& field : bytes) {
        if (line.Is(field.tag)) {
            *field.field = static_cast<std::uint8_t>(number());
            return true;
        }
    }
    struct Number16 {
        const char* tag;
        std::uint16_t* field;
    };
    const Number16 words[] = {
        {"VALEURSPARDEFAUT_MODE", &values.mode},
        {"VALEURSPARDEFAUT_CATEGORIE", &values.categorie},
        {"VALEURSPARDEFAUT_AFFECTATION", &values.affectation},
        {"VALEURSPARDEFAUT_MOIS", &values.mois},
        {"VALEURSPARDEFAUT_TVADEP", &values.tvaDep},
        {"VALEURSPARDEFAUT_TVAREC", &values.tvaRec},
    };
    for (const Number16& field : words) {
        if (line.Is(field.tag)) {
            *field.field = static_cast<std::uint16_t>(number());
            return true;
        }
    }
    if (line.Is("NOM"))
        CopyPString(name, v, 255);
    else if (line.Is("DEVISE"))
        devise = PStringToOSType(v);
    else if (line.Is("REPORT_PREVU"))
        report.prevu = amount(report.prevu);
    else if (line.Is("REPORT_ENGAGE"))
        report.engage = amount(report.engage);
    else if (line.Is("REPORT_POINTE"))
        report.pointe = amount(report.pointe);
    else if (line.Is("ECHEANCIER_SEUILOPPOS")) {
        // The value and its flag go together: the writer leaves the tag out for an unset
        // threshold, so its presence is what marks it as set, even at 0.
        echeancier.seuilOpPositif = amount(echeancier.seuilOpPositif);
        echeancier.hasSeuilOpPositif = 1;
    }
    else if (line.Is("ECHEANCIER_SEUILOPNEG")) {
        echeancier.seuilOpNegatif = amount(echeancier.seuilOpNegatif);
        echeancier.hasSeuilOpNegatif = 1;
    }
    else if (line.Is("ECHEANCIER_SEUILSOLDEPOS")) {
        echeancier.seuilSoldePositif = amount(echeancier.seuilSoldePositif);
        echeancier.hasSeuilSoldePositif = 1;
    }
    else if (line.Is("ECHEANCIER_SEUILSOLDENEG")) {
        echeancier.seuilSoldeNegatif = amount(echeancier.seuilSoldeNegatif);
        echeancier.hasSeuilSoldeNegatif = 1;
    }
    else if (line.Is("DATE_VERROUILLAGE"))
        lockDate = date(lockDate);
    else if (line.Is("EXPORTCOMPTE_EXPORTFROM"))
        exportInfos.exportFrom = date(exportInfos.exportFrom);
    else if (line.Is("EXPORTCOMPTE_EXPORTUPTO"))
        exportInfos.exportUpto = date(exportInfos.exportUpto);
    // These four take effect at once.
    else if (line.Is("TVA"))
        compte.SetTVA(IsYes(v));
    else if (line.Is("TITRES"))
        compte.SetTitres(IsYes(v), true);
    else if (line.Is("GENERER_AUTO"))
        compte.SetGenererAuto(IsYes(v));
    else if (line.Is("NOPIECE"))
        compte.SetNoPiece(IsYes(v));
    else if (line.Is("MOTDEPASSE")) {
        // The user is asked in the middle of the reading. The writer puts "NOM" ahead of
        // "MOTDEPASSE", so the name is already there for the prompt. If the user gives up or
        // enters nothing, SetPassword is not called and the import goes on.
        if (IsYes(v)) {
            CPPString prompt = CPPString::FromStringList(kPasswordList, kPasswordPrompt);
            ReplaceParam(prompt, 1, name);
            Str255 password = {0};
            if (AskPassword(prompt, password) && password[0] != 0)
                compte.SetPassword(true, password);
        }
    } else
        return false;
    // Says that the tag was one of the settings, not that something was changed: a password that
    // was declined also ends here.
    return true;
}

// Called once, when the "COMPTE" block closes. A file that breaks off earlier therefore applies
// none of these, though the settings that Take passes on at once may already have been set.
void ApplySettings(QLRCompte& compte, const ReadSettings& read) {
    // An account without a type in the file, or with type 0, gets type 1.
    compte.SetType(read.type != 0 ? read.type : 1);
    QLRUserPreferences* group = compte.GetGroupe();
    // The file's currency comes first, then the group's main one, and 0 when the account has no
    // group.
    compte.SetDevise(read.devise != 0 ? read.devise : group != nullptr ? group->GetMainDevise() : 0);
    compte.SetReport(read.report);
    compte.SetAddress(read.address);
    compte.SetBanqueInfos(read.bank);
    compte.SetDefaultValues(read.values);
    compte.SetRemiseInfos(read.remise);
    compte.SetInternetPrefs(read.internet);
    compte.SetEcheancierPrefs(read.echeancier);
    // The current preferences are read first so that SetListPrefs gives back unchanged whatever
    // the file does not carry.
    QLRCompteListPrefs list;
    compte.GetListPrefs(list);
    list.saisieRapide = read.saisieRapide;
    list.dateParDefautPassee = read.dateParDefautPassee;
    list.controleDatePointage = read.controleDatePointage;
    compte.SetListPrefs(list);
    // Since this runs at the end of the block, the file's lock date is not yet set while the
    // file's operations are being added. Without a date in the file, the account's own is left
    // alone.
    if (read.lockDate != 0)
        compte.SetDateVerrouillage(read.lockDate);
    compte.SetImportComptableInfos(read.import);
    compte.SetExportComptableInfos(read.exportInfos);
}

// The account's notes, merged by id; a new one under id 0 or a negative id is counted and left out.
bool ReadNotes(QLRCompte& compte, CPStream& stream, std::int16_t charset, XmdLine& line, std::int32_t& skipped) {
    std::int32_t count = 0;
    // The count follows the opening tag, so a stream that ended on that tag is a failure. The
    // readers are handed line.atEnd to keep it current, and it is tested before going further.
    if (line.atEnd || !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    CPResourceSet* notes = compte.GetNotesTextSet();
    for (std::int32_t i = 0; i < count; ++i) {
        // The order is fixed: opening tag, ID, NAME, note block, closing tag. Another line in one
        // of these places ends the import with false.
        if (!line.Next(stream, charset, Expected::kOpening, "RESOURCE") ||
            !line.Next(stream, charset, Expected::kValue, "ID"))
            return false;
        // The number is checked before it is cut to 16 bits. Without that, 40000 would turn into
        // -25536 and could fall on another note.
        const std::int32_t number = PStringToNum(line.value);
        if (number < -32768 || number > 32767)
            return false;
        const auto id = static_cast<std::int16_t>(number);
        if (!line.Next(stream, charset, Expected::kValue, "NAME"))
            return false;
        // Copied out because the reads that follow reuse the same line, and the name is needed
        // after them.
        Str255 name;
        CopyPString(name, line.value, 255);
        std::string text;
        std::int32_t lines = 0;
        if (!ReadXmdNoteBlock(stream, charset, line, text, lines) ||
            !line.Next(stream, charset, Expected::kClosing, "RESOURCE"))
            return false;
        // Tested only after the whole note has been read: without a notes set it is dropped, but
        // the stream stands at the next one.
        if (notes == nullptr)
            continue;
        // An id of 0 or below is taken only where the account already has a note under it, which
        // is then replaced. The others are counted for the message at the end of the import.
        if (id <= 0 && !notes->Exists(id)) {
            ++skipped;
            continue;
        }
        const unsigned char none = 0;
        const void* bytes = text.empty() ? static_cast<const void*>(&none) : text.data();
        // A note already there gets both the text and the name from the file. Notes of the account
        // that the file does not mention are not touched.
        if (notes->Exists(id)) {
            notes->Set(id, bytes, static_cast<std::uint32_t>(text.size()));
            notes->SetName(id, name);
        } else {
            notes->Add(id, name, bytes, static_cast<std::uint32_t>(text.size()));
        }
    }
    return true;
}

// A note block's text, and whether it held any line.
struct ReadNote {
    std::string text;
    bool present = false;

    bool Read(CPStream& stream, std::int16_t charset, XmdLine& line) {
        std::int32_t lines = 0;
        if (!ReadXmdNoteBlock(stream, charset, line, text, lines))
            return false;
        // The number of lines decides, not the text's length. The empty block written for an
        // operation without a note gives false, and ReadOperations then stores no note.
        present = lines >= 1;
        return true;
    }
};

// One operation as the file gives it, read whole before anything of it is stored.
struct ReadOperation {
    Operation operation;
    ReadNote note;
    // In the order of the file, each line with its own note; ReadOperations adds them in this same
    // order.
    std::vector<std::pair<SousOperation, ReadNote>> splits;
};

// Follows step by step what WriteXmdContent writes for one operation: its fields, its note, the
// number of split lines, then each line with its note. It fills the caller's ReadOperation and
// adds nothing to the account, so the caller can drop a half-read one. False means a tag out of
// place or a stream that ended too soon.
bool ReadOneOperation(QLRCompte& compte, CPStream& stream, std::int16_t charset, XmdLine& line,
                      QLROpDataStructure& operationFields, QLRSousOpDataStructure& splitFields, ReadOperation& read) {
    if (!line.Next(stream, charset, Expected::kOpening, "OPERATION"))
        return false;
    Operation& operation = read.operation;
    // The defaults come first, so that fields absent from the file keep them.
    operation.InitFromDefaults(compte, false);
    if (line.atEnd || !ReadXmdData(stream, &operation, operationFields, charset, line.atEnd))
        return false;
    // Set to 0 whatever the file's fields said, as no split line is stored yet when the operation
    // is added; they come afterwards, one by one, through AddSousOperation.
    operation.sousOpsNbr = 0;
    if (!read.note.Read(stream, charset, line))
        return false;
    std::int32_t splits = 0;
    if (!line.Next(stream, charset, Expected::kOpening, "SOUSOPS") || line.atEnd ||
        !ReadXmdCount(stream, charset, splits, line.atEnd))
        return false;
    for (std::int32_t j = 0; j < splits; ++j) {
        if (!line.Next(stream, charset, Expected::kOpening, "SOUSOP"))
            return false;
        SousOperation split;
        // A split line starts from its operation, so this must come after the operation's fields
        // have been read; the file's own values then go over it.
        split.InitFromOperation(operation);
        ReadNote note;
        if (line.atEnd || !ReadXmdData(stream, &split, splitFields, charset, line.atEnd) ||
            !note.Read(stream, charset, line) || !line.Next(stream, charset, Expected::kClosing, "SOUSOP"))
            return false;
        read.splits.emplace_back(split, std::move(note));
    }
    return line.Next(stream, charset, Expected::kClosing, "SOUSOPS") &&
           line.Next(stream, charset, Expected::kClosing, "OPERATION");
}

// Every operation, with its split lines and notes, added anew in one batch of changes. Each is
// stored only once read whole: a file that fails leaves no part of an operation behind. The data
// file takes them all in one write.
bool ReadOperations(QLRCompte& compte, CPStream& stream, std::int16_t charset, XmdLine& line) {
    // Both guards are declared ahead of the rest, so they are destroyed last, on the early returns
    // too.
    QLRCompte::ChangesGuard changes(compte);
    QLRCompte::NewRecordsGathered gathered(compte);
    std::int32_t count = 0;
    if (line.atEnd || !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    QLROpDataStructure operationFields(&compte);
    QLRSousOpDataStructure splitFields(&compte);
    // Each value line finds its field by name: the names are worked out once for the block.
    const CPHeldFieldInfo heldOperationFields(operationFields);
    const CPHeldFieldInfo heldSplitFields(splitFields);
    for (std::int32_t i = 0; i < count; ++i) {
        ReadOperation read;
        if (!ReadOneOperation(compte, stream, charset, line, operationFields, splitFields, read))
            return false;
        Operation& operation = read.operation;
        // Filled in by AddOperation. The operation has to be added first, because its note and its
        // split lines are attached by this position.
        std::uint32_t position = 0;
        // The last argument tells whether the operation carries an id of its own, 0 meaning that
        // it has none.
        compte.AddOperation(operation, position, operation.header.dataID != 0);
        if (read.note.present)
            compte.SetNote(kOperationNote, position, 0, NoteText(read.note.text), QLRSmallNoteInfos());
        for (auto& [split, note] : read.splits) {
            // As with the operation, the position is known only once the line is added, so its
            // note comes after.
            std::uint32_t splitPosition = 0;
            compte.AddSousOperation(position, split, splitPosition);
            if (note.present)
                compte.SetNote(kSplitLineNote, position, splitPosition, NoteText(note.text), QLRSmallNoteInfos());
        }
    }
    // Reached only when all the operations announced have been read and added; the early returns
    // above pass it by.
    gathered.Write();
    return line.Next(stream, charset, Expected::kClosing, "OPERATIONS");
}

}  // namespace

// Returns true only when the header, the content and the end of the file have all been read. A
// file of another type or version gives a warning and false, before anything in the account is
// changed.
bool QLRCompte::ImportXmd(const CPFileSpec& file) {
    // Read by windows: the lines are parsed where the window holds them.
    CPFileReadStream stream(file, kXmdReadWindow);
    stream.Open(CPFileStream::kRead);
    bool read = false;
    try {
        Str255 creator = {0};
        Str255 type = {0};
        Str255 version = {0};
        std::int16_t charset = kXmdMac;
        CPDate date = 0;
        if (ReadXmdHeader(stream, creator, type, version, charset, date)) {
            // Handed on to ReadXmdContent, which does not use it: both versions go through the
            // same reading, where each field is found by its name.
            const bool version2 = EqualPStrings(version, Tag("2"), true);
            if (!EqualPStrings(type, Tag("COMPTE"), true) || (!version2 && !EqualPStrings(version, Tag("3"), true)))
                ShowWarningAlertRes(kInterchangeTexts, kWrongContent);
            else
                read = ReadXmdContent(stream, charset, version2) && ReadXmdEnd(stream, charset);
        }
    } catch (...) {
        stream.Close();
        throw;
    }
    stream.Close();
    // The readers only count the records they leave out, so the user gets one message here and not
    // one for each record.
    ReportXmdSkipped(mXmdSkipped);
    return read;
}

// Stays silent when nothing was left out; otherwise the number takes the place of ^1 in the
// message.
void QLRCompte::ReportXmdSkipped(std::int32_t count) {
    if (count <= 0)
        return;
    CPPString message = CPPString::FromCString(kSkippedRecords);
    Str255 number;
    NumToPString(count, number);
    ReplaceParam(message, 1, number);
    ShowWarningAlert(message);
}

bool QLRCompte::ReadXmdContent(CPStream& stream, std::int16_t charset, bool) {
    // The count belongs to one import. The lists and the notes both add to it.
    mXmdSkipped = 0;
    try {
        // The file takes the whole import in one update, not one per record.
        CPHeldUpdates held(GetStorage());
        const bool read = ReadXmdCompte(stream, charset);
        // Called whenever ReadXmdCompte returns, whether with true or false. An exception skips it
        // and leaves the held updates to the guard's destructor.
        held.Release();
        return read;
    } catch (std::int16_t code) {
        // A field text the descriptors refuse comes as a bare code: the import says what failed.
        if (code == cp_error::kAlreadyReported)
            throw;
        // Other codes are replaced by an exception that carries a text for the user, while one
        // already reported went on unchanged above. Exceptions of other types are not caught here.
        throw CPException::FromStringList(kTexts, kImportFailed);
    }
}

// Reads the "COMPTE" block line by line and sends each line where it belongs: values to the
// settings, an opening tag to the reader of its block. The lists, notes and operations enter the
// account as they are met and the settings at the closing tag, so a false answer can come after
// earlier blocks have already been taken in.
bool QLRCompte::ReadXmdCompte(CPStream& stream, std::int16_t charset) {
    CPDialDialog dialog(kInterchangeMessages, kImportProgress, 0, 0);
    ReadSettings settings;
    // Divides the position for the gauge below, hence the early return on an empty stream.
    const std::uint32_t size = stream.GetSize();
    if (size == 0)
        return false;
    XmdLine line;
    if (!line.Read(stream, charset) || !line.IsOpening("COMPTE") || line.atEnd)
        return false;
    for (;;) {
        if (!line.Read(stream, charset))
            return false;
        // The product needs 64 bits: at position 50,000,000 it is 5,000,000,000, beyond the
        // 4,294,967,295 that 32 bits can hold.
        dialog.SetProgress(static_cast<std::int32_t>(static_cast<std::uint64_t>(stream.GetPosition()) * 100 / size));
        if (!line.tagOnly) {
            // The answer is not looked at: a value line with an unknown tag is passed over and the
            // import goes on.
            settings.Take(*this, line);
        } else if (line.closing) {
            // The closing tag of "NOTES" comes through here, since ReadNotes stops after its last
            // note, and is passed over like any other but "COMPTE". ReadOperations and the lists'
            // branch read their closing tags themselves.
            if (line.Is("COMPTE")) {
                ApplySettings(*this, settings);
                return true;
            }
        } else if (line.Is("NOTES")) {
            if (!ReadNotes(*this, stream, charset, line, mXmdSkipped))
                return false;
        } else if (line.Is("OPERATIONS")) {
            if (!ReadOperations(*this, stream, charset, line))
                return false;
        } else {
            // An opening tag that matches no list is passed over, and the reading goes on with the
            // next line.
            for (const ListBlock& block : kListBlocks) {
                if (!EqualPStrings(line.tag, FourCharTag(block.tag), true))
                    continue;
                std::unique_ptr<CPResourceStructure> structure = block.make(*this);
                // The order of the tests matters: there must be a structure to read into, then the
                // records are read, and only then is the next line fetched, which has to be the
                // list's own closing tag. The records left out are added to mXmdSkipped.
                if (structure == nullptr || line.atEnd ||
                    !ReadXmdResourceSet(stream, *structure, charset, line.atEnd, &mXmdSkipped) || line.atEnd ||
                    !line.Read(stream, charset) || !line.tagOnly || !line.closing ||
                    !EqualPStrings(line.tag, FourCharTag(block.tag), true))
                    return false;
                break;
            }
        }
        // The normal end is the return at the closing "COMPTE" tag, so running out of lines here
        // means that the block was cut short.
        if (line.atEnd)
            return false;
    }
}

// ---- XML --------------------------------------------------------------------------------------

namespace {

// A "data" element: one element per field, named by the field's key (its four characters, blanks
// kept), holding the field's text.
void WriteXmlData(CPXMLWriterNode& parent, const void* record, CPDataStructure& structure) {
    CPXMLWriterNode data(&parent, Tag("data"), true, false);
    data.Begin();
    const std::int16_t count = structure.GetFieldCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        OSType key = 0;
        OSType type = 0;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        // Only the key is used; the type, offset and size are there because the call gives them
        // all together. Fields are numbered from 1.
        structure.GetFieldInfo(n, key, type, offset, size);
        Str255 text;
        structure.GetFieldText(record, n, text, false);
        // Written at once, as it lives only for this turn of the loop. WriteXml makes its values
        // with new and with the last two flags true, to have them written later.
        CPXMLWriterValue value(&data, FourCharTag(key), text, false, false);
        value.Write();
    }
    data.End();
}

}  // namespace

// Carries less than the interchange file: the name, type, currency, the three report amounts and
// the operations with their split lines, but no lists, no notes and no other settings.
void QLRCompte::WriteXml(CPXMLWriterNode& parent) {
    CPXMLWriterNode compte(&parent, Tag("COMPTE"), true, false);
    compte.Begin();
    // Attached now, written when the node is flushed: after the operations.
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    // No pointer is kept here: each of these values is attached to the node through its
    // constructor and is written by WriteChildren below.
    new CPXMLWriterValue(&compte, Tag("NOM"), name, true, true);
    new CPXMLWriterValue(&compte, Tag("TYPE"), static_cast<std::int32_t>(GetType()), true, true);
    new CPXMLWriterValue(&compte, Tag("DEVISE"), CPPString::FromFourBytes(GetDevise()), true, true);
    MontantSet report;
    GetReport(report);
    const std::int16_t decimals = GetDecimales();
    new CPXMLWriterValue(&compte, Tag("REPORT_PREVU"), decimals, true, true, report.prevu);
    new CPXMLWriterValue(&compte, Tag("REPORT_ENGAGE"), decimals, true, true, report.engage);
    new CPXMLWriterValue(&compte, Tag("REPORT_POINTE"), decimals, true, true, report.pointe);
    {
        // The braces finish the operations' node, and destroy it with the structures it used,
        // before the account's own values are written.
        QLROpDataStructure operationFields(this);
        QLRSousOpDataStructure splitFields(this);
        CPXMLWriterNode operations(&compte, Tag("OPERATIONS"), true, false);
        operations.Begin();
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
            CPXMLWriterNode node(&operations, Tag("OPERATION"), true, false);
            node.Begin();
            WriteXmlData(node, &operation, operationFields);
            // Made for every operation, so one without split lines still has its "SOUSOPS"
            // element, with nothing in it.
            CPXMLWriterNode splits(&node, Tag("SOUSOPS"), true, false);
            splits.Begin();
            SousOperation split;
            std::uint32_t splitPosition = 0;
            for (bool line = FirstSousOperation(operation, split, splitPosition); line;
                 line = NextSousOperation(operation, split, splitPosition)) {
                CPXMLWriterNode splitNode(&splits, Tag("SOUSOP"), true, false);
                splitNode.Begin();
                WriteXmlData(splitNode, &split, splitFields);
                splitNode.End();
            }
            // Nodes are ended from the inside out, the split lines before their operation, so that
            // the elements nest properly.
            splits.End();
            node.End();
        }
        operations.End();
    }
    // Must come before End, so that the values attached at the start are written inside the
    // account's element.
    compte.WriteChildren();
    compte.End();
}

// ---- SQL --------------------------------------------------------------------------------------

bool QLRCompte::ExportSQLTables(bool) {
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    CPPString proposed = CPPString::ConcatTruncated(name, Tag(".txt"), 255);
    CPFileSpec file;
    if (!ChooseSaveFile(CPPString(), proposed, nullptr, file))
        return false;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    bool written = false;
    try {
        written = WriteSQLTables(stream, false);
    } catch (...) {
        // As in ExportXmd, the file is closed before the exception goes on.
        stream.Close();
        throw;
    }
    stream.Close();
    return written;
}

// Writes the account's lists only; its settings, notes and operations are not among the tables.
bool QLRCompte::WriteSQLTables(CPStream& stream, bool) {
    struct Table {
        const char* name;
        // The tag of the list's row in kListBlocks, so that the structures are made in one place
        // for both formats. A tag without a row there would write nothing and give no error.
        OSType list;
    };
    // The predefined split lines and operations share their table's name.
    static const Table kTables[] = {
        {"dictionnaire", FourCC("TIER")},    {"categories", FourCC("CATE")},   {"affectations", FourCC("AFFE")},
        {"destinations", FourCC("DEST")},    {"chequiers", FourCC("CHQS")},    {"modes", FourCC("MODE")},
        {"op_predefinies", FourCC("SPDF")},  {"op_automatiques", FourCC("AUTO")},
        {"op_predefinies", FourCC("PDEF")},  {"titres", FourCC("TITR")},       {"libelles", FourCC("LIBM")},
        {"feuilles_de_filtres", FourCC("FLTS")}, {"filtres", FourCC("FLTR")}, {"selections", FourCC("SEL ")},
        {"simulations", FourCC("SIMU")},     {"taux_tva", FourCC("TVA ")},     {"tiers", FourCC("CLFO")},
        {"affaires", FourCC("AFFA")},
    };
    CPTextStream text(stream);
    // The tables come out in the order of kTables, which is not that of the interchange file, so
    // each one searches the blocks for its tag.
    for (const Table& table : kTables) {
        for (const ListBlock& block : kListBlocks) {
            if (block.tag != table.list)
                continue;
            // A list the account does not have gives no table at all, and the others are still
            // written.
            if (std::unique_ptr<CPResourceStructure> structure = block.make(*this))
                structure->WriteSQLTable(Tag(table.name), text, true, true, 0);
        }
    }
    return true;
}
