// The group as an XML document: its settings, its address, ten of its lists and every account of
// it with the account's own content. Nothing reads such a document back.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/interchange/CPXMLRecords.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/SelectionDescriptors.h"

#include <utility>

namespace {

// Asks the user for a destination, then writes the group there as one XML tree under a "qlr" root:
// the application version, a GROUPE element, then a COMPTES element with one COMPTE for each
// account that can be reached. ExportXml handles the file and the root node, and WriteXmlContent
// fills the root. Elements are opened by Begin and closed by End, so the order of these calls is
// the order of the document. Simple values are attached to a node first and come out at its
// WriteChildren call.
CPPString Tag(const char* name) {
    return CPPString::FromCString(name);
}

}  // namespace

// Returns false only when the user gives up the save dialog, before any file is touched. A failure
// inside the try block leaves as an exception, not as a false result.
bool QLRUserPreferences::ExportXml() {
    Str255 fileName;
    GetFileName(fileName);
    // The proposed name is capped at 255 characters, the most that the length byte of a Str255 can
    // count.
    const CPPString proposed = CPPString::ConcatTruncated(fileName, Tag(".xml"), 255);
    CPFileSpec chosen;
    bool replace = false;
    if (!ChooseSaveFile(Tag(""), proposed, nullptr, FourCC("XML "), chosen, replace, 0))
        return false;
    CPFileStream stream = CPFileStream::FromFileSpec(chosen);
    // A file already at the chosen place is removed first, so that Create starts from nothing and
    // no old content can remain behind a shorter document.
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("XML "), true, false);
    stream.Open(CPFileStream::kReadWrite);
    try {
        // The document writes through the stream, so it is declared inside the try block: it is
        // destroyed before either Close below, on the normal path and on a throw alike.
        CPXMLWriterDocument document(stream, Tag("qlr"));
        document.Begin();
        Str255 version;
        GetApplicationVersion(version);
        new CPXMLWriterValue(&document, Tag("version"), version, true, true);
        // Values attached to a node are written with its children: now, before the nodes after.
        document.WriteChildren();
        WriteXmlContent(document);
        document.End();
    } catch (...) {
        // The stream is closed here because the Close after the block is skipped by a throw; the
        // caller still receives the original exception.
        stream.Close();
        throw;
    }
    stream.Close();
    return true;
}

// Expects a root that has begun and is still open, and leaves it open for the caller to end. The
// inner braces finish GROUPE and its node before COMPTES starts, which makes the two siblings.
void QLRUserPreferences::WriteXmlContent(CPXMLWriterNode& document) {
    {
        CPXMLWriterNode groupe(&document, Tag("GROUPE"), true, false);
        groupe.Begin();
        QLRUserComptesPrefs comptes;
        GetComptesPrefs(comptes);
        Str255 name;
        GetFileName(name);
        new CPXMLWriterValue(&groupe, Tag("NOM"), name, true, true);
        Str255 password;
        // Only 1 or 0 is written, according to what GetPassword returns; the password text itself
        // stays out of the document.
        new CPXMLWriterValue(&groupe, Tag("MOTDEPASSE"), GetPassword(password) ? 1 : 0, true, true);
        new CPXMLWriterValue(&groupe, Tag("COMPTES_DEVISE"), CPPString::FromFourBytes(comptes.devise), true, true);
        new CPXMLWriterValue(&groupe, Tag("COMPTES_SORTBY"), static_cast<std::int32_t>(comptes.sortOrder), true,
                             true);
        QLRUserAddress address;
        GetUserAddress(address);
        // The pairs point into the local address record, which must therefore outlive the loop.
        // The order here is the order of the elements.
        const std::pair<const char*, const unsigned char*> fields[] = {
            {"ADRESSE_SOCIETE", address.company},   {"ADRESSE_NOM", address.lastName},
            {"ADRESSE_PRENOM", address.firstName},  {"ADRESSE_ADRESSE1", address.address1},
            {"ADRESSE_ADRESSE2", address.address2}, {"ADRESSE_CP", address.cp},
            {"ADRESSE_VILLE", address.town},        {"ADRESSE_PAYS", address.country},
            {"ADRESSE_TEL", address.phone},         {"ADRESSE_FAX", address.fax},
            {"ADRESSE_EMAIL", address.email}};
        for (const auto& [tag, text] : fields)
            new CPXMLWriterValue(&groupe, Tag(tag), text, true, true);
        groupe.WriteChildren();

        // These descriptors are locals whose addresses go into the table below, so they have to
        // stay alive until the loop over it is done.
        QLRDeviseDataStructure devises(GetDevisesSet());
        QLRCategorieDataStructure categories(GetCategoriesSet());
        QLRAffectationDataStructure affectations(GetAffectationsSet());
        QLRUserModeDataStructure modes(GetModesSet());
        QLRColorDataStructure colors(GetColorsSet());
        QLRDicoDataStructure dico(GetDicoSet());
        QLRSelectionDataStructure selections(GetOpSelectionsSet(), GetCategoriesSet(), GetAffectationsSet(),
                                             GetModesSet(), GetTauxTVASet(), GetTiersSet(), GetAffairesSet());
        QLRFilterSetDataStructure sheets(GetFiltersSetsSet());
        QLRFilterDataStructure filters(GetFiltersSet(), GetFiltersSetsSet(), GetCategoriesSet(),
                                       GetAffectationsSet(), GetModesSet(), GetTauxTVASet(), GetTiersSet(),
                                       GetAffairesSet());
        // The group's securities are gathered from its accounts and kept in no set of its own
        // yet: their list is written empty.
        const std::pair<OSType, CPResourceStructure*> lists[] = {
            {FourCC("DEVI"), &devises}, {FourCC("CATE"), &categories}, {FourCC("AFFE"), &affectations},
            {FourCC("MODE"), &modes},   {FourCC("TITR"), nullptr},     {FourCC("COLO"), &colors},
            {FourCC("TIER"), &dico},    {FourCC("SEL "), &selections}, {FourCC("FLTS"), &sheets},
            {FourCC("FLTR"), &filters}};
        for (const auto& [type, structure] : lists) {
            if (structure != nullptr) {
                WriteXMLResourceSet(&groupe, type, *structure);
            } else {
                // The null entry still gets its element, named by its four-character type like
                // TITR, opened and closed with nothing inside.
                CPXMLWriterNode empty(&groupe, CPPString::FromFourCharCode(type), true, false);
                empty.Begin();
                empty.End();
            }
        }
        groupe.End();
    }

    CPXMLWriterNode comptes(&document, Tag("COMPTES"), true, false);
    comptes.Begin();
    CPResourceSet* entries = GetComptesSet();
    QLRUserCompteDataStructure entryFields(entries);
    const std::int32_t count = CountComptes();
    // Positions run from 1 to count inclusive: with three accounts, 1, 2 and 3. A position is only
    // a rank; the name and the record are looked up by the id found below.
    for (std::int32_t position = 1; position <= count; ++position) {
        // An account that is not open is opened for the export, and stays open.
        QLRCompte* compte = nullptr;
        if (!FindOpenCompte(position, compte, false))
            compte = OpenCompte(position, false);
        // An account that can be neither found nor opened is left out whole, so COMPTES may hold
        // fewer elements than count.
        if (compte == nullptr)
            continue;
        std::int16_t id = 0;
        GetCompteIdAt(position, id);
        Str255 name;
        entries->GetName(id, name);
        CPXMLWriterNode node(&comptes, Tag("COMPTE"), true, false);
        node.Begin();
        new CPXMLWriterValue(&node, Tag("ID"), static_cast<std::int32_t>(id), true, true);
        new CPXMLWriterValue(&node, Tag("NAME"), name, true, true);
        // ID and NAME must be written now, or they would not precede the record fields and the
        // account's content.
        node.WriteChildren();
        WriteXMLRecord(&node, &id, entryFields, true);
        // The account adds its own content inside the COMPTE element that is still open, after the
        // fields of its entry in the group.
        compte->WriteXml(node);
        node.End();
    }
    comptes.End();
}
