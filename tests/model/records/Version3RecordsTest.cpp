// Golden vectors of the version-3 records: the account file's information block, operation,
// split line and bare header, and the group file's invoice blocks. Each stored form is written
// out by hand from the layout, for a record fresh from its constructor and for a filled one.

#include "model/records/Version3Records.h"

#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>

// Apart from the names of the tests compiled with it in one batch.
namespace version3_records_test {

namespace {

using namespace preference_testing;
using testing_pstring::Bytes;

// A fresh header of `kind`: the marker, both stamps at the pinned clock, no id.
Runs FreshHeader(std::size_t at, std::uint8_t kind) {
    // The header takes 18 bytes: marker at 0, kind at 4, deleted flag at 5, creation at 6,
    // modification at 10 and id at 14. The offset is a parameter because an invoice line holds a
    // second header at byte 22.
    return {{at, {0xA5, 0xB1, 0xC9, 0x1D, kind, 0}}, {at + 6, kNow}, {at + 10, kNow}};
}

// A header deleted, made on kDate, changed on kDate2, with id 7.
template <class Header>
void FillHeader(Header& header) {
    // The marker and the kind are left as the constructor set them, so the matching FilledHeader
    // has to be given the kind that the record type writes.
    header.deleted = 1;
    header.creation = kDate;
    header.modification = kDate2;
    header.dataID = 7;
}

// The stored counterpart of FillHeader, to be kept in step with it. All 18 bytes are given,
// numbers high byte first: kDate is D0 00 00 00, kDate2 is D1 02 03 04 and the id is 0, 0, 0, 7.
Runs FilledHeader(std::size_t at, std::uint8_t kind) {
    return {{at, {0xA5, 0xB1, 0xC9, 0x1D, kind, 1, 0xD0, 0x00, 0x00, 0x00, 0xD1, 0x02, 0x03, 0x04, 0, 0, 0, 7}}};
}

using Version3RecordsTest = PreferenceRecordTest;

TEST_F(Version3RecordsTest, HeaderAloneStandsBeforeTheSavedTotals) {
    ExpectStoredForm("QLR3CompteDataHeader(4)", QLR3CompteDataHeader(QLR3CompteDataHeader::kSavedTotalsKind),
                     Stored(18, FreshHeader(0, 4)));
    // The entry kind is stored as 2, the same byte as in the header of an operation.
    QLR3CompteDataHeader header(RecordDataHeader::kEntryKind);
    FillHeader(header);
    ExpectStoredForm("QLR3CompteDataHeader filled", header, Stored(18, FilledHeader(0, 2)));
}

TEST_F(Version3RecordsTest, InformationBlockSwapsEveryNumberButTheCurrency) {
    // Past the header, a fresh block is set at bytes 18 to 21 and at three single flags. Those
    // flags are also 1 in the filled form, where the fields assigned by the test sit beside them:
    // linked at 347 and compteTitres at 351.
    const Runs fresh = FreshHeader(0, 1) + Runs{{18, {0, 9, 9, 1}}, {346, {1}}, {350, {1}}, {380, {1}}};
    // Building over garbage shows up any byte that the constructor leaves unset, which zeroed
    // memory would hide.
    ExpectStoredForm("QLR3CompteInfos()", BuiltOverGarbage<QLR3CompteInfos>(), Stored(382, fresh));

    QLR3CompteInfos infos;
    FillHeader(infos.header);
    SetText(infos.passWord, "m\x8E");
    infos.report.prevu = 1.0;
    infos.total.pointe = -2.5;
    infos.tvaTotaux.tva = 20.0;
    // Each byte of these numbers differs from its neighbour, so a missed swap or a shifted field
    // changes the expected run. 0x0102 must come out as 01 02.
    infos.autoIncrement = 0x0102;
    infos.nbOfOperations = 0x0304;
    infos.linked = 1;
    infos.linkID = 0x0506;
    infos.compteTitres = 1;
    infos.historiqueDate = kDate;
    infos.historiqueOffset = 0x01020304;
    // The currency is a four-character code that conversion leaves alone, hence a constant of its
    // own, kEuroCode, in the expected bytes.
    infos.devise = FourCC("EUR ");
    infos.reload = 1;
    infos.lastReloadDate = kDate2;
    infos.reservedDate = kDate;
    infos.converted = 1;
    infos.typeOfCompte = 3;
    infos.lockDate = kDate2;
    // The numbers from 342 on are packed without gaps up to the currency: two counters, two flags,
    // the link id, two flags, then a date and an offset of four bytes each.
    ExpectStoredForm("QLR3CompteInfos filled", infos,
                     Stored(382, FilledHeader(0, 1) + Runs{{18, {0, 9, 9, 1}},
                                                          {22, Text("m\x8E")},
                                                          {278, kOne},
                                                          {318, kMinusTwoAndAHalf},
                                                          {334, kTwenty},
                                                          {342, {0x01, 0x02, 0x03, 0x04, 1, 1, 0x05, 0x06, 1, 1}},
                                                          {352, {0xD0, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}},
                                                          {360, kEuroCode},
                                                          {364, {1, 0}},
                                                          {366, {0xD1, 0x02, 0x03, 0x04, 0xD0, 0x00, 0x00, 0x00}},
                                                          {374, {1, 3, 0xD1, 0x02, 0x03, 0x04, 1}}}));
}

TEST_F(Version3RecordsTest, OperationSwapsItsAllocationAndAutomaticLinkToo) {
    // A fresh operation is dated now, has month 1 at byte 164 and status 1 at byte 166, and a
    // quantity of 1.0 at byte 182. The other fields are zero.
    const Runs fresh = FreshHeader(0, 2) + Runs{{18, kNow}, {164, {0x00, 0x01, 1}}, {182, kOne}};
    ExpectStoredForm("QLR3Operation()", BuiltOverGarbage<QLR3Operation>(), Stored(252, fresh));

    QLR3Operation op;
    FillHeader(op.header);
    op.date = kDate;
    SetText(op.libelle, "Caf\x8E");
    // A single byte at 122; byte 123 stays zero so that the amount starts at the even offset 124.
    op.fictive = 1;
    op.montant = -2.5;
    op.tva = 0x0102;
    op.montantTva = 1.0;
    op.sousOpsNbr = 2;
    op.montantSousOp = 20.0;
    op.mode = 0x0304;
    // Seven characters and the length byte fill the eight bytes from 154 to 161, right up to the
    // category.
    SetText(op.noCheque, "1234567");
    op.categorie = 0x0506;
    op.mois = 12;
    op.status = 2;
    op.datePointe = kDate2;
    // The literal is cut in two because 1 and 2 are hexadecimal digits: written in one piece, the
    // escape would swallow them.
    SetText(op.releve, "R\x8E" "12");
    op.isATitre = 1;
    op.titre = 0x0708;
    op.quantity = 1234.5;
    op.virement = 0x090A;
    op.virementKey = 0x01020304;
    op.virementTargetKey = 0x05060708;
    op.note = 0x0B0C;
    op.pj = 0x0D0E;
    op.montantTvaSousOp = -2.5;
    op.tiers = 0x0F10;
    op.affaire = 0x1112;
    op.deviseOrigine = FourCC("FRF ");
    op.montantOrigine = 20.0;
    op.facture = 0x0A0B0C0D;
    // The allocation and the automatic link follow the invoice number at 232 and 234. They lie far
    // behind the other ids, so a swap list that stops early leaves them as 14 13 and 16 15.
    op.affectation = 0x1314;
    op.automatique = 0x1516;
    SetText(op.noPiece, "F-2024-0001");
    op.pourcentagePerso = 0x1718;
    // Where a single byte comes before a wider field, the layout keeps a zero byte: 123 after
    // fictive, 167 after the status and 179 after isATitre. The runs give these zeros explicitly,
    // so a stray value there fails too.
    ExpectStoredForm("QLR3Operation filled", op,
                     Stored(252, FilledHeader(0, 2) + Runs{{18, {0xD0, 0x00, 0x00, 0x00}},
                                                          {22, Text("Caf\x8E")},
                                                          {122, {1, 0}},
                                                          {124, kMinusTwoAndAHalf},
                                                          {132, {0x01, 0x02}},
                                                          {134, kOne},
                                                          {142, {0x00, 0x02}},
                                                          {144, kTwenty},
                                                          {152, {0x03, 0x04}},
                                                          {154, Text("1234567")},
                                                          {162, {0x05, 0x06, 0x00, 0x0C, 2, 0}},
                                                          {168, {0xD1, 0x02, 0x03, 0x04}},
                                                          {172, Text("R\x8E" "12")},
                                                          {178, {1, 0, 0x07, 0x08}},
                                                          {182, kTwelveThirtyFourFifty},
                                                          {190, {0x09, 0x0A, 0x01, 0x02, 0x03, 0x04}},
                                                          {196, {0x05, 0x06, 0x07, 0x08, 0x0B, 0x0C, 0x0D, 0x0E}},
                                                          {204, kMinusTwoAndAHalf},
                                                          {212, {0x0F, 0x10, 0x11, 0x12}},
                                                          {216, kFrancCode},
                                                          {220, kTwenty},
                                                          {228, {0x0A, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15, 0x16}},
                                                          {236, Text("F-2024-0001")},
                                                          {250, {0x17, 0x18}}}));
}

// Shared by the test of the stored bytes, under both platforms, and by the model round trip. A
// changed value must be followed in both expected forms; the round trip also checks operation and
// pieceJointe by value.
QLR3SousOperation FilledSplitLine() {
    QLR3SousOperation line;
    FillHeader(line.header);
    line.operation = 0x0102;
    SetText(line.libelle, "Ligne \x8E");
    line.montant = -2.5;
    line.tva = 0x0304;
    line.montantTva = 1.0;
    line.categorie = 0x0506;
    line.mois = 7;
    line.pieceJointe = 1;
    line.tiers = 0x0809;
    line.affaire = 0x0A0B;
    line.deviseOrigine = FourCC("EUR ");
    line.montantOrigine = 20.0;
    line.affectation = 0x0C0D;
    line.note = 0x0E0F;
    line.pj = 0x1011;
    line.pourcentagePerso = 0x1213;
    return line;
}

TEST_F(Version3RecordsTest, SplitLineHasItsHandBuiltStoredBytes) {
    // A fresh line differs from zero only in its header and in its month, 1 at byte 140.
    ExpectStoredForm("QLR3SousOperation()", BuiltOverGarbage<QLR3SousOperation>(),
                     Stored(168, FreshHeader(0, 3) + Runs{{140, {0x00, 0x01}}}));
    // The two layouts differ from an operation's: the operation number comes first at 18, which
    // moves the label to 20. On Windows the same label has its last byte changed from 8E to E9,
    // the same letter in the other character set, and keeps its length.
    ExpectStoredForm("QLR3SousOperation filled", FilledSplitLine(),
                     Stored(168, FilledHeader(0, 3) + Runs{{18, {0x01, 0x02}},
                                                          {20, Text("Ligne \x8E")},
                                                          {120, kMinusTwoAndAHalf},
                                                          {128, {0x03, 0x04}},
                                                          {130, kOne},
                                                          {138, {0x05, 0x06, 0x00, 0x07, 1, 0}},
                                                          {144, {0x08, 0x09, 0x0A, 0x0B}},
                                                          {148, kEuroCode},
                                                          {152, kTwenty},
                                                          {160, {0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13}}}));

    // Windows: the header's stamps from 1970, the label re-encoded, the numbers in this host's
    // order.
    ExpectStoredFormUnder(kWindows, "QLR3SousOperation filled", FilledSplitLine(),
                          Stored(168, {{0, {0x1D, 0xC9, 0xB1, 0xA5, 3, 1, 0x80, 0x4F, 0xDA, 0x53, 0x84, 0x52, 0xDC, 0x54,
                                            7, 0, 0, 0, 0x02, 0x01}},
                                       {20, Text("Ligne \xE9")},
                                       {120, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
                                       {128, {0x04, 0x03, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
                                       {138, {0x06, 0x05, 0x07, 0x00, 1, 0}},
                                       {144, {0x09, 0x08, 0x0B, 0x0A}},
                                       {148, kEuroCode},
                                       {152, {0, 0, 0, 0, 0, 0, 0x34, 0x40}},
                                       {160, {0x0D, 0x0C, 0x0F, 0x0E, 0x11, 0x10, 0x13, 0x12}}}));
}

// A text field whose length byte says `length` over these characters.
template <std::size_t N>
void SetDamagedText(unsigned char (&field)[N], std::uint8_t length, const std::string& text) {
    // The length byte is overwritten last, because SetText writes the true one. The characters
    // themselves must fit the field; only the length lies.
    SetText(field, text);
    field[0] = length;
}

TEST_F(Version3RecordsTest, FromAndToTheModelTextsKeepWhatBothFieldsHold) {
    // 99 characters and a length byte fill the 100 bytes of a label, so a length of 120 points
    // past the field's end.
    const std::string label(99, 'a');
    Operation model;
    SetDamagedText(model.libelle, 120, label);
    SetDamagedText(model.noCheque, 9, "1234567");
    SetDamagedText(model.releve, 8, "R1234");
    // The model's field takes thirteen letters and the stored one twelve, so the M is lost on the
    // way to the record.
    SetDamagedText(model.noPiece, 20, "ABCDEFGHIJKLM");
    model.fictive = 0x7E;  // the byte after the label: never taken for text

    QLR3Operation stored;
    // Mind the argument order: FromModel takes its target first, ToModel takes its source first.
    QLR3Operation::FromModel(stored, model);
    struct Case {
        const char* field;
        std::string text;
        std::string expected;
    } const toStored[] = {
        {"libelle", Bytes(stored.libelle), label},
        {"noCheque", Bytes(stored.noCheque), "1234567"},
        {"releve", Bytes(stored.releve), "R1234"},
        {"noPiece", Bytes(stored.noPiece), "ABCDEFGHIJKL"},
    };
    for (const Case& c : toStored)
        EXPECT_EQ(c.text, c.expected) << c.field;
    // Index 0 is the length, so the twelfth and last letter that is kept stands at index 12.
    EXPECT_EQ(stored.noPiece[12], 'L');

    // Now the way back, with lengths of 200 and 13. The text is cut to what the stored field
    // holds, 99 and 12 characters, even though the model's noPiece has room for one more.
    SetDamagedText(stored.libelle, 200, label);
    SetDamagedText(stored.noPiece, 13, "ABCDEFGHIJKL");
    Operation back;
    QLR3Operation::ToModel(stored, back);
    EXPECT_EQ(Bytes(back.libelle), label);
    EXPECT_EQ(Bytes(back.noPiece), "ABCDEFGHIJKL");
    EXPECT_EQ(back.noPiece[13], 0) << "the rest of the field is cleared";

    SousOperation split;
    // A split line goes through conversions of its own, so its label needs the same check as an
    // operation's.
    SetDamagedText(split.libelle, 120, label);
    QLR3SousOperation storedSplit;
    QLR3SousOperation::FromModel(storedSplit, split);
    EXPECT_EQ(Bytes(storedSplit.libelle), label);
}

TEST_F(Version3RecordsTest, FromAndToTheModelCopyEveryField) {
    Operation model;
    FillHeader(model.header);
    model.date = kDate;
    SetText(model.libelle, "Caf\x8E");
    model.fictive = 1;
    model.montant = -2.5;
    // The ids and small numbers mostly count upwards through the record, so that two fields copied
    // into each other's place are noticed.
    model.tva = 2;
    model.montantTva = 1.0;
    model.sousOpsNbr = 3;
    model.montantSousOp = 20.0;
    model.mode = 4;
    SetText(model.noCheque, "1234567");
    model.categorie = 5;
    model.mois = 12;
    model.status = 2;
    model.datePointe = kDate2;
    SetText(model.releve, "R12");
    model.isATitre = 1;
    model.titre = 6;
    model.quantity = 1234.5;
    // The one field here named differently on the two sides: virementId in the model, virement in
    // the record.
    model.virementId = 7;
    model.virementKey = 0x01020304;
    model.virementTargetKey = 0x05060708;
    model.note = 8;
    model.pj = 9;
    model.montantTvaSousOp = -1.5;
    model.tiers = 10;
    model.affaire = 11;
    model.deviseOrigine = FourCC("FRF ");
    model.montantOrigine = 20.0;
    model.facture = 0x0A0B0C0D;
    model.affectation = 12;
    model.automatique = 13;
    SetText(model.noPiece, "F-2024-0001");
    model.pourcentagePerso = 14;

    QLR3Operation stored;
    QLR3Operation::FromModel(stored, model);
    // These checks look at the stored record itself. A field crossed in FromModel and crossed back
    // in ToModel would pass the round trip unseen.
    EXPECT_EQ(stored.header.dataID, 7u);
    EXPECT_EQ(stored.virement, 7);
    EXPECT_EQ(stored.pourcentagePerso, 14);
    EXPECT_EQ(stored.deviseOrigine, FourCC("FRF "));
    Operation back;
    QLR3Operation::ToModel(stored, back);
    // All bytes are compared, not just the fields listed here, so a new model field that is filled
    // above but missing from either conversion fails.
    EXPECT_EQ(BytesOf(back), BytesOf(model));

    // The split line goes the other way round, from record to model and back, so it is the stored
    // form that has to return unchanged.
    const QLR3SousOperation line = FilledSplitLine();
    SousOperation split;
    QLR3SousOperation::ToModel(line, split);
    EXPECT_EQ(split.operation, 0x0102);
    EXPECT_EQ(split.pieceJointe, 1);
    QLR3SousOperation again;
    QLR3SousOperation::FromModel(again, split);
    EXPECT_EQ(BytesOf(again), BytesOf(line));
}

TEST_F(Version3RecordsTest, InvoiceBlocksConvertTheirHeaderIdAndPart) {
    // 18 bytes of header, 4 of invoice number and 8 of data make the 30.
    ExpectStoredForm("QLR3UserDataItemBloc()", BuiltOverGarbage<QLR3UserDataItemBloc>(), Stored(30, FreshHeader(0, 0)));
    QLR3UserDataItemBloc item;
    item.facture = 0x01020304;
    const ByteVector data = {1, 2, 3, 4, 5, 6, 7, 8};
    // Copies eight bytes, exactly the length of the block's data; a longer vector would run past
    // the record's end.
    std::memcpy(item.data, data.data(), data.size());
    // The eight data bytes are kept as they are.
    ExpectStoredForm("QLR3UserDataItemBloc filled", item,
                     Stored(30, FreshHeader(0, 0) + Runs{{18, {0x01, 0x02, 0x03, 0x04}}, {22, data}}));

    ExpectStoredForm("QLR3UserDataExtraBloc()", BuiltOverGarbage<QLR3UserDataExtraBloc>(),
                     Stored(310, FreshHeader(0, 5)));
    QLR3UserDataExtraBloc extra;
    extra.facture = 0x01020304;
    SetText(extra.extra.nii, "FR\x8E");
    SetText(extra.extra.commentaire4, "fin");
    // Kept apart because these bytes are the same on both platforms: "fin" has no accented letter
    // to re-encode. The nii text has one, so it is written out for each platform.
    const Runs extraTexts = {{22 + 224, Text("fin")}};
    ExpectStoredForm("QLR3UserDataExtraBloc filled", extra,
                     Stored(310, FreshHeader(0, 5) + extraTexts +
                                     Runs{{18, {0x01, 0x02, 0x03, 0x04}}, {22, Text("FR\x8E")}}));
    // FreshHeader cannot serve here, since it gives the marker high byte first. The clock's stamp
    // appears twice, for creation and modification, counted from 1970 and low byte first.
    ExpectStoredFormUnder(kWindows, "QLR3UserDataExtraBloc filled", extra,
                          Stored(310, extraTexts + Runs{{0, {0x1D, 0xC9, 0xB1, 0xA5, 5, 0}},
                                                        {6, {0xA0, 0x87, 0x44, 0x66, 0xA0, 0x87, 0x44, 0x66}},
                                                        {18, {0x04, 0x03, 0x02, 0x01}},
                                                        {22, Text("FR\xE9")}}));

    ExpectStoredForm("QLR3UserDataAddressBloc()", BuiltOverGarbage<QLR3UserDataAddressBloc>(),
                     Stored(336, FreshHeader(0, 3)));
    // The default constructor gives kind 3 and this one gives 4. The layout is the same, so the
    // kind byte alone tells the two addresses apart.
    QLR3UserDataAddressBloc delivery(invoice_block_kind::kDeliveryAddress);
    delivery.facture = 0x01020304;
    SetText(delivery.address.societe, "Soci\x8Et\x8E");
    SetText(delivery.address.pays, "France");
    ExpectStoredForm("QLR3UserDataAddressBloc delivery", delivery,
                     Stored(336, FreshHeader(0, 4) + Runs{{18, {0x01, 0x02, 0x03, 0x04}},
                                                          {22, Text("Soci\x8Et\x8E")},
                                                          {22 + 282, Text("France")}}));

    // The line carries a header of its own.
    ExpectStoredForm("QLR3UserDataLigneBloc()", BuiltOverGarbage<QLR3UserDataLigneBloc>(),
                     Stored(194, FreshHeader(0, 6) + FreshHeader(22, 6)));
    QLR3UserDataLigneBloc ligne;
    ligne.facture = 0x01020304;
    // The block and the line inside it each have an invoice number, at 18 and at 40. The two
    // values differ so that converting one and forgetting the other shows.
    ligne.ligne.facture = 0x05060708;
    SetText(ligne.ligne.libelle, "Article \x8E");
    ligne.ligne.quantity = 1.0;
    // The inner offsets count from 22, where the line starts: its number at 40, its label at 44,
    // its quantity at 160. Converting the outer fields alone would leave the inner header and
    // these numbers in the host's order.
    ExpectStoredForm("QLR3UserDataLigneBloc filled", ligne,
                     Stored(194, FreshHeader(0, 6) + FreshHeader(22, 6) +
                                     Runs{{18, {0x01, 0x02, 0x03, 0x04}},
                                          {22 + 18, {0x05, 0x06, 0x07, 0x08}},
                                          {22 + 22, Text("Article \x8E")},
                                          {22 + 138, kOne}}));
}

}  // namespace
}  // namespace version3_records_test
