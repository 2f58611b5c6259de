/*
 * Turns a tab-separated bookkeeping export into the in-memory lists of ZDVLists. ReadZDVRecords
 * takes one line at a time into a ZDVLine and lets the code in its first field choose the reader,
 * which appends one record to the matching list. Account names are turned into positions while
 * reading, so an account's line must come before the operations that name it. The private account
 * is appended after the last line and is therefore always the last position.
 */
#include "app/exchange/bookimport/ZDVExportFile.h"

#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <cstring>
#include <string_view>

namespace {

// No code reads beyond this field; later ones are passed over.
constexpr int kZDVLastField = 21;
// Account references are 16-bit, the private account taking the last one.
constexpr std::size_t kZDVMaxComptes = 0x7FFE;

// One line's fields, 1-based; a field the line lacks reads empty.
class ZDVLine {
public:
    // False when the stream is at its end before the line.
    bool Read(CPTabCrStream& stream) {
        // The old texts stay in mFields; resetting the count is what hides them from Field.
        mCount = 0;
        if (stream.GetPosition() >= stream.GetSize())
            return false;
        bool endOfRecord = false;
        do {
            // Every field is read, even past the last one kept, so that the stream ends up at the
            // start of the next line.
            Str255 field;
            const bool atEnd = stream.ReadField(field, endOfRecord);
            // The length byte plus the text, hence the + 1.
            if (mCount < kZDVLastField)
                std::memcpy(mFields[mCount], field, field[0] + 1u);
            ++mCount;
            if (atEnd)
                break;
        } while (!endOfRecord);
        return true;
    }

    // mFields is not cleared, so the test against mCount keeps out what an earlier, longer line
    // left there. On a line of five fields, Field(15) gives the empty string. mCount may exceed
    // 21, which the last test covers.
    ConstStringPtr Field(int n) const { return n >= 1 && n <= mCount && n <= kZDVLastField ? mFields[n - 1] : kEmpty; }
    // An exact match, byte for byte: "1" does not match "01" or "1 ".
    bool Is(int n, std::string_view text) const {
        ConstStringPtr f = Field(n);
        return f[0] == text.size() && std::memcmp(f + 1, text.data(), text.size()) == 0;
    }
    // The capacity counts characters without the length byte, so a 32-byte array takes 31.
    void Text(int n, StringPtr target, int capacity) const { CopyPString(target, Field(n), capacity); }
    void Date(int n, CPDate& target) const { TextToCPDate(Field(n), target, false); }
    void Number(int n, double& target) const { PStringToDouble(Field(n), target); }

private:
    static constexpr unsigned char kEmpty[1] = {0};
    Str255 mFields[kZDVLastField];
    int mCount = 0;
};

bool SamePString(ConstStringPtr a, ConstStringPtr b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The first account of that name, 1-based; 0 when none.
std::int16_t FindZDVCompte(const ZDVLists& lists, ConstStringPtr name) {
    // The bound keeps i + 1 within a signed 16-bit number. Of two accounts with the same name, the
    // first is found.
    for (std::size_t i = 0; i < lists.comptes.size() && i < 0x7FFF; ++i) {
        if (SamePString(lists.comptes[i].nom, name))
            return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

// Field 3 is tried before the account number in field 6, and the order matters: a "T.V.A." line
// whose number starts with 4 would otherwise be kept as a third party. For the other lines the
// number's first digit decides: 7 is income, 6 and 8 are expenses, 4 is a third party, and the
// rest is dropped.
void ReadZDVChartLine(const ZDVLine& line, ZDVLists& lists) {
    if (line.Is(3, "Financiers")) {
        // At most 32766 accounts come from the file; with the private one that makes 32767, the
        // largest signed 16-bit number.
        if (lists.comptes.size() >= kZDVMaxComptes)
            return;
        ZDVCompte compte;
        line.Text(4, compte.nom, 255);
        line.Text(6, compte.noCompte, 255);
        line.Number(7, compte.soldeInitial);
        line.Text(17, compte.banque, 31);
        line.Text(18, compte.etablissement, 31);
        line.Text(19, compte.guichet, 31);
        line.Text(20, compte.numeroCompte, 31);
        line.Text(21, compte.cle, 31);
        lists.comptes.push_back(compte);
        return;
    }
    if (line.Is(3, "T.V.A.")) {
        ZDVTVA tva;
        line.Text(4, tva.nom, 255);
        line.Text(6, tva.noCompte, 255);
        line.Number(10, tva.taux);
        lists.tvas.push_back(tva);
        return;
    }
    if (line.Is(3, "Immo")) {
        ZDVCategorie categorie;
        line.Text(4, categorie.nom, 255);
        line.Text(6, categorie.noCompte, 255);
        // These lines always count as expenses and get no family name.
        categorie.depense = 1;
        lists.categories.push_back(categorie);
        return;
    }
    ConstStringPtr number = line.Field(6);
    if (number[0] == 0)
        return;
    const unsigned char kind = number[1];
    if (kind == '7' || kind == '6' || kind == '8') {
        ZDVCategorie categorie;
        line.Text(4, categorie.nom, 255);
        line.Text(6, categorie.noCompte, 255);
        CPPString famille = CPPString::FromPString(line.Field(3));
        // With "A" in field 12 and "B" in field 3 the family is "A - B"; with field 12 empty it is
        // just "B".
        if (line.Field(12)[0] != 0)
            famille = CPPString::Concat(CPPString::Concat(line.Field(12), CPPString::FromCString(" - ")), famille);
        CopyPString(categorie.famille, famille.GetPtr(), 255);
        categorie.depense = kind == '7' ? 0 : 1;
        lists.categories.push_back(categorie);
    } else if (kind == '4') {
        ZDVTiers tiers;
        line.Text(4, tiers.nom, 255);
        line.Text(6, tiers.noCompte, 255);
        lists.tiers.push_back(tiers);
    }
}

// The amount stays text here. An account name not read yet gives position 0, which matches no
// account later, so the import leaves that record out.
void ReadZDVAutomatique(const ZDVLine& line, bool debit, ZDVLists& lists) {
    ZDVAutomatique automatique;
    line.Date(2, automatique.prochaine);
    line.Text(4, automatique.libelle, 63);
    automatique.compte = FindZDVCompte(lists, line.Field(5));
    line.Text(6, automatique.montant, 255);
    line.Text(7, automatique.categorie, 63);
    automatique.periode = static_cast<std::uint16_t>(PStringToNum(line.Field(15)));
    automatique.mensuel = line.Is(16, "2") ? 1 : 0;
    line.Date(17, automatique.dateLimite);
    automatique.sens = debit ? 1 : 0;
    lists.automatiques.push_back(automatique);
}

void ReadZDVOperation(const ZDVLine& line, char code, ZDVLists& lists) {
    ZDVOperation operation;
    line.Date(2, operation.date);
    line.Text(3, operation.reference, 63);
    line.Text(4, operation.libelle, 255);
    operation.compte = FindZDVCompte(lists, line.Field(5));
    line.Number(6, operation.montant);
    const bool transfer = code == 'T';
    // The four columns are name and amount pairs in fields 7/8, 9/10, 11/12 and 13/14.
    for (int k = 0; k < ZDVOperation::kColonnes; ++k) {
        line.Text(7 + 2 * k, operation.categorie[k], 63);
        line.Number(8 + 2 * k, operation.montantColonne[k]);
        // The private name must stay in its column, because the private account's pass looks for
        // it there. Without this test, an account line of that name in the file would turn the
        // column into a transfer.
        if (!transfer || SamePString(operation.categorie[k], CPPString::FromCString(kZDVPrive).GetPtr()))
            continue;
        if (const std::int16_t other = FindZDVCompte(lists, operation.categorie[k]); other != 0) {
            // Blanking the name keeps the import from seeing a category in this column. If several
            // columns name accounts, the last one becomes the other side.
            operation.categorie[k][0] = 0;
            operation.virement = 1;
            operation.compteVirement = other;
        }
    }
    // Codes D and T take money out of the account: 120 in the file becomes -120, in the total and
    // in the columns alike.
    const bool reversed = code == 'D' || code == 'T';
    if (reversed) {
        // 0.0 - x: an empty amount stays +0.
        operation.montant = 0.0 - operation.montant;
        for (double& amount : operation.montantColonne)
            amount = 0.0 - amount;
    }
    // The reconciled mark is field 15 for D, field 15 or 16 for T, and field 16 for the other
    // codes.
    if (reversed)
        operation.pointe = line.Is(15, "1") || (transfer && line.Is(16, "1")) ? 1 : 0;
    else
        operation.pointe = line.Is(16, "1") ? 1 : 0;
    operation.bordereau = code == 'B' ? 1 : 0;
    operation.ligne = code == 'L' ? 1 : 0;
    operation.achat = code == 'D' ? 1 : 0;
    lists.operations.push_back(operation);
}

// Field 5 is not read. Only an exact "1" in field 8 gives the linear kind.
void ReadZDVImmo(const ZDVLine& line, ZDVLists& lists) {
    ZDVImmo immo;
    line.Text(2, immo.nom, 255);
    line.Date(3, immo.dateAchat);
    line.Number(4, immo.montantAchat);
    line.Number(6, immo.taux);
    line.Number(7, immo.pourcentagePro);
    immo.lineaire = line.Is(8, "1") ? 1 : 0;
    lists.immos.push_back(immo);
}

}  // namespace

bool IsZDVFile(const CPFileSpec& file) {
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        stream.Open(CPFileStream::kRead);
        CPTabCrStream fields(stream, false);
        Str255 first;
        bool endOfRecord = false;
        // Only this first field is looked at; the rest of the file is not checked.
        fields.ReadField(first, endOfRecord);
        return SamePString(first, CPPString::FromCString("#Nom").GetPtr());
    } catch (...) {
        return false;
    }
}

void ReadZDVRecords(CPStream& stream, ZDVLists& lists) {
    CPTabCrStream fields(stream, false);
    ZDVLine line;
    while (line.Read(fields)) {
        // The company's head lines ("#Nom" to "#Fax") are not kept.
        if (line.Is(1, "C"))
            ReadZDVChartLine(line, lists);
        else if (line.Is(1, "AD") || line.Is(1, "AT"))
            ReadZDVAutomatique(line, line.Is(1, "AD"), lists);
        else if (line.Is(1, "R") || line.Is(1, "B") || line.Is(1, "L") || line.Is(1, "D") || line.Is(1, "T"))
            ReadZDVOperation(line, static_cast<char>(line.Field(1)[1]), lists);
        else if (line.Is(1, "I"))
            ReadZDVImmo(line, lists);
    }
    // Added after the loop, so no line can resolve to it. With three accounts read, it is number
    // 4, and the import recognises it by being last.
    ZDVCompte prive;
    CopyPString(prive.nom, CPPString::FromCString(kZDVPrive).GetPtr(), 255);
    lists.comptes.push_back(prive);
}
