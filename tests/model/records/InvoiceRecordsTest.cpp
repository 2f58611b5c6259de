// Golden vectors of the invoice records: header, line, extra texts, totals by rate, and the
// grouping value and row of the invoice list.

#include "model/records/InvoiceRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/model/records/CompanyRecordTesting.h"

#include <gtest/gtest.h>

#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace invoice_records_test {

namespace {

using namespace company_golden;

// The header's stamps, pinned.
template <class T>
T Pinned(T record) {
    // Constructors stamp records with the current time, which no fixed byte image could match.
    // Working on a copy leaves the caller's record unchanged.
    record.header.creation = kDate1;
    record.header.modification = kDate2;
    return record;
}

FactureHeader FilledHeader() {
    FactureHeader f = Pinned(FactureHeader());
    // Four different bytes make a missed or wrong swap visible: the stored form must read 01 02 03
    // 04 at offset 14. The other ids and counters follow the same idea.
    f.header.dataID = 0x01020304;
    f.date = kDate1;
    // The first character lies outside ASCII, so the text tests character conversion too. The
    // length byte is at offset 22, which is why the converted character is expected at 23.
    Put(f.numero, "\x8En");
    Put(f.libelle, "\x8El");
    Put(f.reference, "\x8Er");
    f.client = 0x0102;
    f.hasLivraison = 1;
    f.etat = FactureHeader::kBonLivraison;
    f.date_devis = kDate2;
    // The literal is split because a hex escape takes in every hex digit after it: "\x8Ed" would
    // be read as one oversized character. The letters n, l and r are not hex digits and need no
    // split.
    Put(f.no_devis, "\x8E" "d");
    f.date_bl = kDate1;
    Put(f.no_bl, "\x8E" "b");
    f.devise = FourCC("EUR ");
    // The amounts are exact in binary, so few of their bytes are non-zero: 1.0 is stored as 3F F0,
    // 2.0 as 40 00 and 3.0 as 40 08, each followed by zeros.
    f.total_ht = 1.0;
    f.total_tva = 2.0;
    f.total_ttc = 3.0;
    f.modalite = 4;
    f.echeance = kDate2;
    f.solde = 0.5;
    // A single byte, followed in the layout by a zero byte before the two-byte reminder count:
    // offset 232 holds 1, 0, 0, 3.
    f.soldee = 1;
    f.relances = 3;
    f.relance1 = kDate1;
    f.relance2 = kDate2;
    f.relance3 = kDate1;
    f.compte = 0x0304;
    f.operation = 0x0A0B0C0D;
    f.mode = 0x0506;
    f.prevu = 1;
    f.affaire = 0x0708;
    f.mois = 12;
    f.note = 0x0901;
    f.pj = 0x0902;
    f.affectation = 0x0903;
    f.etatDevis = 2;
    f.precompte = 1;
    f.regimeTva = 4;
    return f;
}

LigneFacture FilledLine() {
    LigneFacture l = Pinned(LigneFacture());
    // Replaces the pinned stamp so that the line also covers a date of zero. Its expected bytes
    // therefore list nothing at offset 10.
    l.header.modification = 0;
    l.header.dataID = 7;
    l.facture = 0x01020304;
    Put(l.libelle, "\x8El");
    Put(l.reference, "\x8Er");
    l.article = 0x0102;
    l.quantity = 2.0;
    // 110.0 needs three non-zero bytes, 40 5B 80, so this amount reaches further into the stored
    // double than the others do.
    l.pu = 110.0;
    l.remise = 10.0;
    l.tauxTVA = 0x0304;
    l.ecoParticipation = 10.0;
    return l;
}

// These texts carry no record header, so there are no stamps to pin and the first text starts at
// offset 0.
FactureExtra FilledExtra() {
    FactureExtra e;
    Put(e.nii, "\x8En");
    // Split like the numbers above, since a digit would also be taken into the hex escape.
    Put(e.commentaire1, "\x8E" "1");
    Put(e.commentaire2, "\x8E" "2");
    Put(e.commentaire3, "\x8E" "3");
    Put(e.commentaire4, "\x8E" "4");
    return e;
}

// Record types come in pairs, one as constructed and one filled. The constructed header pins its
// defaults by offset: state 3 at 153, modality 1 at 218, month 1 at 260 and quote state 1 at 268.
// In the filled one the fields run up to the last of the 272 bytes, so moving or resizing a field
// shifts those after it and breaks the image. Offsets listed again in the last argument are the
// dates and the accented characters, whose bytes differ there.
std::vector<GoldenCase> InvoiceCases() {
    return {
        Golden("FactureHeader()", Pinned(BuiltOverGarbage<FactureHeader>()),
               Stored(272, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 2, 0}},
                            {6, kBEDate1},
                            {10, kBEDate2},
                            {153, {3}},
                            {218, {1}},
                            {260, {0x00, 0x01}},
                            {268, {1}}}),
               {{6, kWinDate1}, {10, kWinDate2}}),
        // The currency code stays in this host's order.
        Golden("FactureHeader filled", FilledHeader(),
               Stored(272, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 2, 0}},
                            {6, kBEDate1},
                            {10, kBEDate2},
                            {14, {0x01, 0x02, 0x03, 0x04}},
                            {18, kBEDate1},
                            {22, Text("\x8En")},
                            {36, Text("\x8El")},
                            {136, Text("\x8Er")},
                            {150, {0x01, 0x02, 1, 2}},
                            {154, kBEDate2},
                            {158, Text("\x8E" "d")},
                            {172, kBEDate1},
                            {176, Text("\x8E" "b")},
                            {190, {' ', 'R', 'U', 'E'}},
                            {194, Double(0x3F, 0xF0)},
                            {202, Double(0x40, 0x00)},
                            {210, Double(0x40, 0x08)},
                            {218, {4, 0}},
                            {220, kBEDate2},
                            {224, Double(0x3F, 0xE0)},
                            {232, {1, 0, 0x00, 0x03}},
                            {236, kBEDate1},
                            {240, kBEDate2},
                            {244, kBEDate1},
                            {248, {0x03, 0x04, 0x0A, 0x0B, 0x0C, 0x0D, 0x05, 0x06, 1, 0}},
                            {258, {0x07, 0x08, 0x00, 0x0C, 0x09, 0x01, 0x09, 0x02, 0x09, 0x03, 2, 1, 0x00, 0x04}}}),
               {{6, kWinDate1},
                {10, kWinDate2},
                {18, kWinDate1},
                {23, kWinE},
                {37, kWinE},
                {137, kWinE},
                {154, kWinDate2},
                {159, kWinE},
                {172, kWinDate1},
                {177, kWinE},
                {220, kWinDate2},
                {236, kWinDate1},
                {240, kWinDate2},
                {244, kWinDate1}}),

        Golden("LigneFacture()", Pinned(BuiltOverGarbage<LigneFacture>()),
               Stored(172, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 6, 0}}, {6, kBEDate1}, {10, kBEDate2}}),
               {{6, kWinDate1}, {10, kWinDate2}}),
        Golden("LigneFacture filled", FilledLine(),
               Stored(172, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 6, 0}},
                            {6, kBEDate1},
                            {14, {0x00, 0x00, 0x00, 0x07, 0x01, 0x02, 0x03, 0x04}},
                            {22, Text("\x8El")},
                            {122, Text("\x8Er")},
                            {136, {0x01, 0x02}},
                            {138, Double(0x40, 0x00)},
                            {146, Double(0x40, 0x5B, 0x80)},
                            {154, Double(0x40, 0x24)},
                            {162, {0x03, 0x04}},
                            {164, Double(0x40, 0x24)}}),
               {{6, kWinDate1}, {23, kWinE}, {123, kWinE}}),

        Golden("FactureExtra()", BuiltOverGarbage<FactureExtra>(), Stored(288, {})),
        Golden("FactureExtra filled", FilledExtra(),
               Stored(288, {{0, Text("\x8En")},
                            {32, Text("\x8E" "1")},
                            {96, Text("\x8E" "2")},
                            {160, Text("\x8E" "3")},
                            {224, Text("\x8E" "4")}}),
               {{1, kWinE}, {33, kWinE}, {97, kWinE}, {161, kWinE}, {225, kWinE}}),
    };
}

TEST(InvoiceRecordsTest, StoredBytesMatchTheHandBuiltLayoutsAndComeBackWhole) {
    for (const GoldenCase& c : InvoiceCases())
        ExpectGolden(c);
}

// Supplies just the two settings a header takes from its group, so no full group is needed here.
class FakeGroup : public FactureGroupSettings {
public:
    FakeGroup(bool precompte, std::uint32_t regime) : mPrecompte(precompte), mRegime(regime) {}
    bool HasPrecompte() const override { return mPrecompte; }
    std::uint32_t GetRegimeTva() const override { return mRegime; }

private:
    bool mPrecompte;
    std::uint32_t mRegime;
};

TEST(InvoiceRecordsTest, HeaderBuiltForAGroupTakesItsWithholdingAndVatRegime) {
    // The clock is read on both sides of the construction, so the creation stamp can be checked as
    // a range without depending on the exact second.
    const CPDate before = GetCurrentCPDate();
    const FactureHeader plain;
    const CPDate after = GetCurrentCPDate();
    EXPECT_EQ(plain.header.marker, RecordDataHeader::kMarker);
    EXPECT_EQ(plain.header.type, RecordDataHeader::kEntryKind);
    EXPECT_GE(plain.header.creation, before);
    EXPECT_LE(plain.header.creation, after);
    // A new record counts as unmodified, so both stamps must be equal even if the clock ticks
    // during construction.
    EXPECT_EQ(plain.header.modification, plain.header.creation);
    EXPECT_EQ(plain.precompte, 0);
    EXPECT_EQ(plain.regimeTva, 0);

    struct Case {
        bool precompte;
        std::uint32_t regime;
        std::uint8_t storedPrecompte;
        std::uint16_t storedRegime;
    };
    // The withholding flag becomes one byte, 1 or 0, and the 32-bit regime is kept in 16 bits.
    // Varying them separately shows that neither setting affects the other.
    const Case cases[] = {{true, 3, 1, 3}, {false, 3, 0, 3}, {true, 0, 1, 0}};
    for (const Case& c : cases) {
        const FactureHeader built = BuiltOverGarbage<FactureHeader>(FakeGroup(c.precompte, c.regime));
        EXPECT_EQ(built.precompte, c.storedPrecompte);
        EXPECT_EQ(built.regimeTva, c.storedRegime);
        // Everything else as in a plain header.
        FactureHeader rest = Pinned(built);
        // With the two group settings cleared and the stamps pinned, the remaining bytes must
        // equal those of a plain header, which catches a default that one constructor sets and the
        // other misses.
        rest.precompte = 0;
        rest.regimeTva = 0;
        EXPECT_EQ(BytesOf(rest), BytesOf(Pinned(plain)));
    }
    const LigneFacture line;
    EXPECT_EQ(line.header.type, RecordDataHeader::kInvoiceLineKind);
    // A total by rate starts as 24 zero bytes, without the marker or stamps that the header and
    // the line carry.
    EXPECT_EQ(BytesOf(BuiltOverGarbage<FactureTVATotal>()), ByteVector(24, 0));
}

QLRFacturesGroupPref GroupValue(std::uint16_t kind, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    QLRFacturesGroupPref group;
    group.classement = kind;
    // A new group value starts with 1 here, as the third byte of its default image shows, so it is
    // reset to match the expected bytes.
    group.extended = 0;
    // Written byte by byte, so the value is the same whatever kind it is later read as.
    group.data.bytes[0] = b0;
    group.data.bytes[1] = b1;
    group.data.bytes[2] = b2;
    group.data.bytes[3] = b3;
    return group;
}

TEST(InvoiceRecordsTest, ListGroupValueSwapsOnlyTheNumbersOfItsKind) {
    EXPECT_EQ(BytesOf(BuiltOverGarbage<QLRFacturesGroupPref>()), (ByteVector{1, 0, 1, 0, 0, 0, 0, 0}));
    // The kind decides which part of the four value bytes holds numbers. For a client, 1 2 3 4
    // becomes 2 1 3 4, since only the first half is a 16-bit id; for the month both halves swap,
    // giving 2 1 4 3. Dates, flags, currency codes and unknown kinds pass through unchanged.
    // 0x0400 is the client kind with its bytes reversed, and it must count as unknown, not as 4.
    struct Case {
        std::uint16_t kind;
        ByteVector stored;
    };
    // The kind stays in this host's order; the value holds the bytes 1 2 3 4.
    const Case cases[] = {
        {1, {0x01, 0x00, 0, 0, 1, 2, 3, 4}},    // a date class
        {4, {0x04, 0x00, 0, 0, 2, 1, 3, 4}},    // client
        {6, {0x06, 0x00, 0, 0, 1, 2, 3, 4}},    // etat and etatDevis
        {17, {0x11, 0x00, 0, 0, 1, 2, 3, 4}},   // soldee
        {18, {0x12, 0x00, 0, 0, 2, 1, 3, 4}},   // relances
        {20, {0x14, 0x00, 0, 0, 2, 1, 3, 4}},   // mode
        {21, {0x15, 0x00, 0, 0, 2, 1, 3, 4}},   // compte
        {22, {0x16, 0x00, 0, 0, 2, 1, 4, 3}},   // mois: both halves
        {23, {0x17, 0x00, 0, 0, 2, 1, 3, 4}},   // affaire
        {26, {0x1A, 0x00, 0, 0, 1, 2, 3, 4}},   // devise, never swapped
        {30, {0x1E, 0x00, 0, 0, 2, 1, 3, 4}},   // affectation
        {31, {0x1F, 0x00, 0, 0, 1, 2, 3, 4}},   // no such kind
        {0x0400, {0x00, 0x04, 0, 0, 1, 2, 3, 4}},  // a kind written by the other byte order
    };
    for (const Case& c : cases) {
        const QLRFacturesGroupPref group = GroupValue(c.kind, 1, 2, 3, 4);
        ExpectGolden(Golden("QLRFacturesGroupPref kind " + std::to_string(c.kind), group, c.stored));
    }
}

TEST(InvoiceRecordsTest, ListRowSwapsItsIdOnlyForDocumentAndGroupRows) {
    EXPECT_EQ(BytesOf(BuiltOverGarbage<FacturesDataItem>()), ByteVector(8, 0));
    struct Case {
        std::uint16_t type;
        ByteVector stored;
    };
    // In this host's order the id 0x01020304 lies in memory as 4 3 2 1. Document and group rows
    // are swapped to 1 2 3 4, while types 0 and 3, on either side of them, keep the host's bytes.
    // The type itself is not swapped.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 1, 0}},
        {FacturesDataItem::kDocument, {0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 1, 0}},
        {FacturesDataItem::kGroup, {0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 1, 0}},
        {3, {0x03, 0x00, 0x04, 0x03, 0x02, 0x01, 1, 0}},
    };
    for (const Case& c : cases) {
        FacturesDataItem item;
        item.type = c.type;
        item.id = 0x01020304;
        // A non-zero flag after the id shows that the swap stops at the id's four bytes: it stays
        // 1 at offset 6 for all four types.
        item.expanded = 1;
        ExpectGolden(Golden("FacturesDataItem type " + std::to_string(c.type), item, c.stored));
    }
}

}  // namespace
}  // namespace invoice_records_test
