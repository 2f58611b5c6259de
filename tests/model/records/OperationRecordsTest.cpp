// Golden vectors of the operation records: the stored bytes of a default record and of a filled
// one, written out from the layouts, and the records read back from them. Integers stored
// unchanged keep this host's little-endian order, and a currency code keeps its 32-bit value.

#include "model/records/OperationRecords.h"
#include "model/records/RecordRegistry.h"
#include "model/records/SecurityRecords.h"

#include "framework/foundation/text/DateText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace operation_records_test {

namespace {

// Fields stored in host order and the currency code have their little-endian bytes written into
// the vectors. On another host the comparisons would fail through no fault of the records, so the
// build stops here instead.
static_assert(std::endian::native == std::endian::little, "the vectors spell out little-endian host bytes");

using ByteVector = std::vector<std::uint8_t>;

// The third value is the date origin: it is what sets kBigEndian apart from kBigEndian1970, under
// which kDate is stored as 0x53DA4F80. kWindows leaves the integers in host order and changes the
// text and the dates.
constexpr CPDataEncoding kBigEndian{2, 1, 1};
constexpr CPDataEncoding kWindows{1, 2, 2};
constexpr CPDataEncoding kBigEndian1970{2, 1, 2};

// Days of 2014 in seconds since 1904; since 1970 they read 0x53DA4F80, 0x53DA4F90 and so on.
constexpr CPDate kDate = 0xD0000000;
// The four dates end in different bytes, so two date fields that change places show. Moving the
// origin subtracts 0x7C25B080 seconds, which turns 0xD0000010 into 0x53DA4F90 and keeps the steps
// of 0x10.
constexpr CPDate kDate10 = 0xD0000010;
constexpr CPDate kDate20 = 0xD0000020;
constexpr CPDate kDate30 = 0xD0000030;

// "Café" in Mac Roman; in Windows the é is 0xE9.
const std::string kCafe = "Caf\x8E";
// A Pascal string: the length 4, then the Mac Roman characters. It serves for the big-endian
// encodings, which leave text as it is; for kWindows the vectors patch the é, at the field's
// offset plus 4, to 0xE9.
const ByteVector kCafeStored = {0x04, 'C', 'a', 'f', 0x8E};

struct Patch {
    std::size_t offset;
    ByteVector bytes;
};

// Takes the base by value, so the caller's bytes stay usable for further vectors. Patches are laid
// over it in order and must fit inside, since the base does not grow.
ByteVector Patched(ByteVector base, std::initializer_list<Patch> patches) {
    for (const Patch& p : patches) {
        EXPECT_LE(p.offset + p.bytes.size(), base.size()) << "patch at " << p.offset;
        std::memcpy(base.data() + p.offset, p.bytes.data(), p.bytes.size());
    }
    return base;
}

// Stored bytes made of zeros and the patches.
ByteVector Stored(std::size_t size, std::initializer_list<Patch> patches) {
    return Patched(ByteVector(size, 0), patches);
}

// Copies the object whole, with any bytes between fields, so comparing two results checks the full
// layout and the size.
template <class T>
ByteVector BytesOf(const T& record) {
    ByteVector bytes(sizeof record);
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof record);
    return bytes;
}

// The constructor's values are overwritten completely, so what remains is the given bytes alone.
// The cast to void keeps the compiler from objecting to a raw copy over a class with a
// constructor.
template <class T>
T RecordFrom(const ByteVector& bytes) {
    T record;
    EXPECT_EQ(bytes.size(), sizeof record);
    std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof record);
    return record;
}

// The bytes of a record built over memory full of 0xEE, so that a byte the constructor leaves
// alone shows.
template <class T, class Build>
ByteVector BuiltOverGarbage(Build build) {
    // Placement new needs storage aligned for T, which a plain byte array does not promise. No
    // destructor runs, so T must not own anything.
    alignas(T) std::array<std::uint8_t, sizeof(T)> memory;
    memory.fill(0xEE);
    build(static_cast<void*>(memory.data()));
    return ByteVector(memory.begin(), memory.end());
}

template <class T>
ByteVector DefaultOverGarbage() {
    // Written without parentheses: for a class with no constructor of its own, T() would zero the
    // memory first and so hide a field that nothing sets.
    return BuiltOverGarbage<T>([](void* p) { new (p) T; });
}

template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& text) {
    // One byte goes to the length, so N - 1 characters fit; the seven of "1234567" fill the eight
    // bytes of noCheque. Bytes after the text are left as they were.
    ASSERT_LT(text.size(), N);
    field[0] = static_cast<unsigned char>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// Native bytes to storage give `stored`; `stored` from storage gives the native bytes again.
template <class T>
void ExpectStoredForm(const ByteVector& native, const CPDataEncoding& encoding, const ByteVector& stored,
                      const char* what) {
    T record = RecordFrom<T>(native);
    T::ConvertToStorage(record, encoding);
    EXPECT_EQ(BytesOf(record), stored) << what << " to storage";
    // Starts again from the expected bytes, not from the record just converted, so an error that
    // undoes itself on the way back cannot pass.
    T back = RecordFrom<T>(stored);
    T::ConvertFromStorage(back, encoding);
    EXPECT_EQ(BytesOf(back), native) << what << " from storage";
}

struct Vector {
    const char* what;
    ByteVector native;
    CPDataEncoding encoding;
    ByteVector stored;
};

template <class T>
void ExpectVectors(std::initializer_list<Vector> vectors) {
    for (const Vector& v : vectors)
        ExpectStoredForm<T>(v.native, v.encoding, v.stored, v.what);
}

// ---- Operation and split line ---------------------------------------------------------------

Operation FilledOperation() {
    // Successive fields hold values such as 0x0102, 0x0203 and 0x0304, whose two bytes differ from
    // each other and from field to field, so a missing swap or two exchanged fields changes the
    // stored bytes. The doubles are exact in binary: -2.5 is 0xC004 followed by zeros.
    Operation op;
    op.header.creation = kDate;
    op.header.modification = kDate10;
    op.header.dataID = 0x01020304;
    op.date = kDate20;
    SetText(op.libelle, kCafe);
    op.fictive = 1;
    op.montant = -2.5;
    op.tva = 0x0102;
    op.montantTva = 0.5;
    op.sousOpsNbr = 0x0203;
    op.montantSousOp = -2.0;
    op.mode = 0x0304;
    SetText(op.noCheque, "1234567");
    op.categorie = 0x0405;
    op.mois = 12;
    op.status = operation_status::kReconciled;
    op.datePointe = kDate30;
    SetText(op.releve, "R12");
    op.isATitre = 1;
    op.titre = 0x0506;
    op.quantity = 12.5;
    op.virementId = 0x0607;
    op.virementKey = 0x0A0B0C0D;
    op.virementTargetKey = 0x11121314;
    op.note = 0x0708;
    op.pj = 0x0809;
    op.montantTvaSousOp = 1.0;
    op.tiers = 0x090A;
    op.affaire = 0x0A0B;
    op.deviseOrigine = FourCC("EUR ");
    op.montantOrigine = 100000.0;
    op.facture = 0x21222324;
    op.affectation = 0x0B0C;
    op.automatique = 0x0C0D;
    SetText(op.noPiece, "F2014-0001234");
    op.pourcentagePerso = 50;
    return op;
}

TEST(OperationRecordTest, StoredBytesFollowTheLayoutWithTheHostOrderExceptions) {
    // The constructor takes its dates from the clock. Once the operation's date is seen to equal
    // the creation date, the three are set to kDate so that the stored bytes can be written down.
    const ByteVector defaults = BuiltOverGarbage<Operation>([](void* p) {
        Operation* op = new (p) Operation;
        EXPECT_EQ(op->date, op->header.creation) << "dated now";
        op->header.creation = op->header.modification = op->date = kDate;
    });
    const ByteVector filled = BytesOf(FilledOperation());
    // Stored leaves zero wherever no patch is given, so unlisted fields and the bytes between
    // fields are checked as well, like byte 123 between fictive and the amount at 124. In the
    // default record the patches after the dates are month 1 and the status at 164 to 166, and the
    // quantity 1.0, 0x3FF0 and zeros, at 182.
    ExpectVectors<Operation>({
        {"default", defaults, kBigEndian,
         Stored(252, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 0x02, 0x00, 0xD0, 0, 0, 0, 0xD0, 0, 0, 0}},
                      {18, {0xD0, 0, 0, 0}},
                      {164, {0x00, 0x01, 0x01}},
                      {182, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}}})},
        {"filled", filled, kBigEndian,
         Stored(252, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 0x02, 0x00, 0xD0, 0, 0, 0x00, 0xD0, 0, 0, 0x10, 1, 2, 3, 4}},
                      {18, {0xD0, 0, 0, 0x20}},
                      {22, kCafeStored},
                      {122, {0x01}},
                      {124, {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},
                      {132, {0x01, 0x02}},
                      {134, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
                      {142, {0x02, 0x03}},
                      {144, {0xC0, 0x00, 0, 0, 0, 0, 0, 0}},
                      {152, {0x03, 0x04}},
                      {154, {0x07, '1', '2', '3', '4', '5', '6', '7'}},
                      {162, {0x04, 0x05, 0x00, 0x0C, 0x02}},
                      {168, {0xD0, 0, 0, 0x30}},
                      {172, {0x03, 'R', '1', '2'}},
                      {178, {0x01}},
                      {180, {0x05, 0x06}},
                      {182, {0x40, 0x29, 0, 0, 0, 0, 0, 0}},
                      {190, {0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0D, 0x11, 0x12, 0x13, 0x14}},
                      {200, {0x07, 0x08, 0x08, 0x09}},
                      {204, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
                      {212, {0x09, 0x0A, 0x0A, 0x0B}},
                      // 'EUR ' keeps its value: this host holds it as " RUE".
                      {216, {' ', 'R', 'U', 'E'}},
                      {220, {0x40, 0xF8, 0x6A, 0, 0, 0, 0, 0}},
                      {228, {0x21, 0x22, 0x23, 0x24}},
                      // affectation and automatique: host order.
                      {232, {0x0C, 0x0B, 0x0D, 0x0C}},
                      {236, {0x0D, 'F', '2', '0', '1', '4', '-', '0', '0', '0', '1', '2', '3', '4'}},
                      {250, {0x00, 0x32}}})},
        // Integers as they are; header and operation dates from 1970, the é in Windows.
        {"filled", filled, kWindows,
         Patched(filled, {{6, {0x80, 0x4F, 0xDA, 0x53, 0x90, 0x4F, 0xDA, 0x53}},
                          {18, {0xA0, 0x4F, 0xDA, 0x53}},
                          {26, {0xE9}},
                          {168, {0xB0, 0x4F, 0xDA, 0x53}}})},
    });
}

SousOperation FilledSplitLine() {
    // The fields kept in host order get 0x0607, 0x0708 and 0x0809, whose bytes differ, so a swap
    // added to one of them would show in the big-endian vector.
    SousOperation line;
    line.header.creation = kDate;
    line.header.modification = kDate;
    line.header.dataID = 3;
    line.operation = 0x0102;
    SetText(line.libelle, kCafe);
    line.montant = -2.5;
    line.tva = 0x0203;
    line.montantTva = 0.5;
    line.categorie = 0x0304;
    line.mois = 5;
    line.pieceJointe = 1;
    line.tiers = 0x0405;
    line.affaire = 0x0506;
    line.deviseOrigine = FourCC("USD ");
    line.montantOrigine = 2.0;
    line.affectation = 0x0607;
    line.note = 0x0708;
    line.pj = 0x0809;
    line.pourcentagePerso = 0x0A0B;
    return line;
}

TEST(OperationRecordTest, SplitLineKeepsAllocationNoteAndAttachmentInHostOrder) {
    // The two header dates come from the clock, so they are replaced. Apart from the header, the
    // default record then has a single nonzero value, month 1 at offset 140.
    const ByteVector defaults = BuiltOverGarbage<SousOperation>([](void* p) {
        SousOperation* line = new (p) SousOperation;
        line->header.creation = line->header.modification = kDate;
    });
    const ByteVector filled = BytesOf(FilledSplitLine());
    // The host-order fields at 160 read low byte first, 0x0607 as 07 06, while the percentage
    // right after them at 166 is swapped to 0A 0B. Under kWindows just the dates at 6 and 10 and
    // the é at 24, label offset 20 plus 4, change.
    ExpectVectors<SousOperation>({
        {"default", defaults, kBigEndian,
         Stored(168, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 0x03, 0x00, 0xD0, 0, 0, 0, 0xD0, 0, 0, 0}}, {140, {0x00, 0x01}}})},
        {"filled", filled, kBigEndian,
         Stored(168, {{0, {0xA5, 0xB1, 0xC9, 0x1D, 0x03, 0x00, 0xD0, 0, 0, 0, 0xD0, 0, 0, 0, 0, 0, 0, 3}},
                      {18, {0x01, 0x02}},
                      {20, kCafeStored},
                      {120, {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},
                      {128, {0x02, 0x03}},
                      {130, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
                      {138, {0x03, 0x04, 0x00, 0x05, 0x01}},
                      {144, {0x04, 0x05, 0x05, 0x06}},
                      {148, {' ', 'D', 'S', 'U'}},
                      {152, {0x40, 0x00, 0, 0, 0, 0, 0, 0}},
                      // affectation, note, pj: host order.
                      {160, {0x07, 0x06, 0x08, 0x07, 0x09, 0x08}},
                      {166, {0x0A, 0x0B}}})},
        {"filled", filled, kWindows,
         Patched(filled, {{6, {0x80, 0x4F, 0xDA, 0x53, 0x80, 0x4F, 0xDA, 0x53}}, {24, {0xE9}}})},
    });
}

// ---- Automatic and predefined operations ----------------------------------------------------

OperationAuto FilledAutomatic() {
    // The amount is a text field in this record, so "100*2" is stored as written and not as a
    // number. The flags are set to 1 because the default record has them at zero, and the month
    // takes a relative rule, 0xFFFD in storage.
    OperationAuto a;
    a.next = kDate;
    a.nextDay = 31;
    a.periode = 3;
    a.periodeUnit = period_unit::kQuarters;
    a.monthFilter = 0x00000FFF;
    a.hasDateLimit = 1;
    a.dateLimit = kDate10;
    a.hasNbrLimit = 1;
    a.numberLimit = 0x0102;
    a.number = 0x0203;
    a.createBefore = 1;
    a.before = 0x0304;
    a.beforeUnit = period_unit::kDays;
    SetText(a.libelle, kCafe);
    a.debCred = 1;
    SetText(a.montant, "100*2");
    a.tva = 0x0405;
    a.mode = 0x0506;
    a.categorie = 0x0607;
    a.mois = month_rule::kPreviousMonth;
    a.sousOpsID = 0x0708;
    a.placementEmpruntID = 0x0809;
    a.fictive = 1;
    a.tiers = 0x090A;
    a.affaire = 0x0A0B;
    a.virement = 0x0B0C;
    a.affectation = 0x0C0D;
    a.doNotConvert = 1;
    a.virementDestID = 0x0D0E;
    return a;
}

TEST(OperationRecordTest, AutomaticOperationSwapsEveryNumberItsAllocationToo) {
    // The constructor sets a period of 1 with unit code 5, which is kMonths, a month filter with
    // every bit set, and before 2 with unit code 4. The month at 552 is 0xFFFE, outside the plain
    // months 1 to 12.
    const ByteVector defaultPart = Stored(572, {{6, {0x00, 0x01, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
                                                {28, {0x00, 0x02, 0x04}},
                                                {552, {0xFF, 0xFE}}});
    const ByteVector filled = BytesOf(FilledAutomatic());
    // The constructor with an argument changes the split-line list number at 554 and nothing else.
    // Unlike an operation's, the allocation at 566 is swapped: 0x0C0D is stored as 0C 0D.
    ExpectVectors<OperationAuto>({
        {"default", DefaultOverGarbage<OperationAuto>(), kBigEndian, defaultPart},
        {"split-line list", BuiltOverGarbage<OperationAuto>([](void* p) { new (p) OperationAuto(0x0102); }),
         kBigEndian, Patched(defaultPart, {{554, {0x01, 0x02}}})},
        {"filled", filled, kBigEndian,
         Stored(572, {{0, {0xD0, 0, 0, 0, 0x00, 0x1F, 0x00, 0x03, 0x06, 0x00, 0x00, 0x00, 0x0F, 0xFF, 0x01, 0x00}},
                      {16, {0xD0, 0, 0, 0x10, 0x01, 0x00, 0x01, 0x02, 0x02, 0x03, 0x01, 0x00, 0x03, 0x04, 0x03}},
                      {32, kCafeStored},
                      {288, {0x01}},
                      {290, {0x05, '1', '0', '0', '*', '2'}},
                      {546, {0x04, 0x05, 0x05, 0x06, 0x06, 0x07, 0xFF, 0xFD, 0x07, 0x08, 0x08, 0x09, 0x01}},
                      {560, {0x09, 0x0A, 0x0A, 0x0B, 0x0B, 0x0C, 0x0C, 0x0D, 0x01, 0x00, 0x0D, 0x0E}}})},
        {"filled", filled, kWindows,
         Patched(filled, {{0, {0x80, 0x4F, 0xDA, 0x53}}, {16, {0x90, 0x4F, 0xDA, 0x53}}, {36, {0xE9}}})},
    });
}

TEST(OperationRecordTest, WaitingOccurrenceStoresItsDateNumberAndLabel) {
    // The one-byte flags at 0 and 6 are each followed by a zero byte, which puts the date at 2 and
    // the number at 8. The label starts at 10 and runs to the end of the record at 266.
    GenerateAuto g;
    g.toBeDeleted = 1;
    g.dateEngage = kDate;
    g.confirmation = 1;
    g.dataID = 0x0102;
    SetText(g.libelle, kCafe);
    const ByteVector filled = BytesOf(g);
    ExpectVectors<GenerateAuto>({
        {"default", DefaultOverGarbage<GenerateAuto>(), kBigEndian, ByteVector(266, 0)},
        {"filled", filled, kBigEndian,
         Stored(266, {{0, {0x01, 0x00, 0xD0, 0, 0, 0, 0x01, 0x00, 0x01, 0x02}}, {10, kCafeStored}})},
        {"filled", filled, kWindows, Patched(filled, {{2, {0x80, 0x4F, 0xDA, 0x53}}, {14, {0xE9}}})},
    });
}

TEST(OperationRecordTest, PredefinedOperationAsksForAmountAndDateByDefault) {
    OpPredefinie op;
    SetText(op.libelle, kCafe);
    op.debCred = 1;
    // Both ask flags start at 1, so they are cleared in the filled record to show that a zero is
    // stored and read back as well.
    op.askForMontant = 0;
    SetText(op.montant, "12,5");
    op.fictive = 1;
    op.tva = 0x0102;
    op.askForDate = 0;
    op.date = kDate;
    op.status = operation_status::kReconciled;
    op.mode = 0x0203;
    op.categorie = 0x0304;
    op.mois = 7;
    op.sousOpsID = 0x0405;
    op.tiers = 0x0506;
    op.affaire = 0x0607;
    op.virement = 0x0708;
    op.affectation = 0x0809;
    const ByteVector filled = BytesOf(op);
    // The constructor makes these bytes nonzero: the ask flags at 257 and 518, the status 1 at 524
    // and the month 0xFFFE at 530. With a list number it also fills 532 and leaves the rest as it
    // was.
    const ByteVector defaultPart =
        Stored(542, {{257, {0x01}}, {518, {0x01}}, {524, {0x01}}, {530, {0xFF, 0xFE}}});
    ExpectVectors<OpPredefinie>({
        {"default", DefaultOverGarbage<OpPredefinie>(), kBigEndian, defaultPart},
        {"split-line list", BuiltOverGarbage<OpPredefinie>([](void* p) { new (p) OpPredefinie(0x0102); }),
         kBigEndian, Patched(defaultPart, {{532, {0x01, 0x02}}})},
        {"filled", filled, kBigEndian,
         Stored(542, {{0, kCafeStored},
                      {256, {0x01, 0x00, 0x04, '1', '2', ',', '5'}},
                      {514, {0x01, 0x00, 0x01, 0x02, 0x00, 0x00, 0xD0, 0, 0, 0, 0x02, 0x00}},
                      {526, {0x02, 0x03, 0x03, 0x04, 0x00, 0x07, 0x04, 0x05, 0x05, 0x06, 0x06, 0x07, 0x07, 0x08,
                             0x08, 0x09}}})},
        {"filled", filled, kWindows, Patched(filled, {{4, {0xE9}}, {520, {0x80, 0x4F, 0xDA, 0x53}}})},
    });
}

TEST(OperationRecordTest, PredefinedSplitLineTakesEverythingFromTheOperationByDefault) {
    SousOpPredefinie line;
    SetText(line.libelle, kCafe);
    line.debCred = 0;
    line.askForMontant = 0;
    SetText(line.montant, "-3");
    line.tva = 0x0102;
    // The op flags start at 1 while the fields beside them are zero. Clearing the flags and
    // filling the fields covers the opposite state.
    line.opCategorie = 0;
    line.categorie = 0x0203;
    line.mois = month_rule::kNextMonth;
    line.opTiers = 0;
    line.tiers = 0x0304;
    line.opAffaire = 0;
    line.affaire = 0x0405;
    line.opTva = 0;
    line.opAffectation = 0;
    line.affectation = 0x0506;
    const ByteVector filled = BytesOf(line);
    // The flags opCategorie, opTiers and opAffaire take a byte plus a zero byte, at 516, 522 and
    // 526, while opTva and opAffectation sit together at 530 and 531. The month at 520 is
    // kNextMonth in the filled line, stored as 0xFFFF.
    ExpectVectors<SousOpPredefinie>({
        {"default", DefaultOverGarbage<SousOpPredefinie>(), kBigEndian,
         Stored(534, {{256, {0x02, 0x01}},
                      {516, {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                             0x01}}})},
        {"filled", filled, kBigEndian,
         Stored(534, {{0, kCafeStored},
                      {258, {0x02, '-', '3'}},
                      {514, {0x01, 0x02, 0x00, 0x00, 0x02, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x03, 0x04, 0x00, 0x00, 0x04,
                             0x05, 0x00, 0x00, 0x05, 0x06}}})},
        {"filled", filled, kWindows, Patched(filled, {{4, {0xE9}}})},
    });
}

// ---- Simulations, loans, bank-label rules, category families --------------------------------

TEST(OperationRecordTest, LoanOrInvestmentSwapsItsAmountsAndDuration) {
    PlacementEmprunt loan;
    loan.type = 1;
    loan.montant = 1234.5;
    loan.montantType = 2;
    loan.taux = 2.5;
    loan.tauxUnit = period_unit::kMonths;
    // The duration has 32 bits, so four different bytes tell a full reversal from a swap within
    // each half.
    loan.duree = 0x01020304;
    loan.dureeUnit = period_unit::kMonths;
    loan.frais = 0.5;
    loan.assurance = -2.0;
    loan.assuranceType = 1;
    loan.resultat = 12.5;
    const ByteVector filled = BytesOf(loan);
    // Doubles are packed on two-byte boundaries here: the amount starts at 2 and the rate at 12,
    // with the four-byte duration at 22. With neither text nor dates in the record, kWindows
    // stores the bytes of memory unchanged.
    ExpectVectors<PlacementEmprunt>({
        // 100,000 at 5 % a year over 12 years.
        {"default", DefaultOverGarbage<PlacementEmprunt>(), kBigEndian,
         Stored(54, {{0, {0x03, 0x00, 0x40, 0xF8, 0x6A, 0, 0, 0, 0, 0}},
                     {12, {0x40, 0x14, 0, 0, 0, 0, 0, 0, 0x07, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x07}}})},
        {"filled", filled, kBigEndian,
         Stored(54, {{0, {0x01, 0x00, 0x40, 0x93, 0x4A, 0, 0, 0, 0, 0, 0x02}},
                     {12, {0x40, 0x04, 0, 0, 0, 0, 0, 0, 0x05, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}},
                     {28, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0, 0, 0, 0, 0, 0, 0x01}},
                     {46, {0x40, 0x29, 0, 0, 0, 0, 0, 0}}})},
        {"filled", filled, kWindows, filled},
    });
}

TEST(OperationRecordTest, SimulationIsEnabledMonthlyByDefault) {
    Simulation s;
    s.type = 2;
    s.enabled = 0;
    s.resID = 0x0102;
    s.next = kDate;
    s.nextDay = 15;
    s.periode = 2;
    s.periodeUnit = period_unit::kYears;
    s.monthFilter = 0x00000555;
    s.hasDateLimit = 1;
    s.dateLimit = kDate10;
    s.hasNbrLimit = 1;
    s.numberLimit = 0x0304;
    s.number = 0x0405;
    SetText(s.libelle, kCafe);
    s.debCred = 1;
    SetText(s.montant, "7");
    s.placementEmpruntID = 0x0506;
    const ByteVector filled = BytesOf(s);
    // The default is a period of 1 in months, unit code 5 at 12, with every filter bit set at 14,
    // the same rhythm as an automatic operation's. Both dates, at 4 and 20, move to 1970 under
    // kWindows.
    ExpectVectors<Simulation>({
        {"default", DefaultOverGarbage<Simulation>(), kBigEndian,
         Stored(546, {{0, {0x00, 0x01}}, {10, {0x00, 0x01, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}})},
        {"filled", filled, kBigEndian,
         Stored(546, {{0, {0x02, 0x00, 0x01, 0x02, 0xD0, 0, 0, 0, 0x00, 0x0F, 0x00, 0x02, 0x07, 0x00}},
                      {14, {0x00, 0x00, 0x05, 0x55, 0x01, 0x00, 0xD0, 0, 0, 0x10, 0x01, 0x00, 0x03, 0x04, 0x04, 0x05}},
                      {30, kCafeStored},
                      {286, {0x01, 0x00, 0x01, '7'}},
                      {544, {0x05, 0x06}}})},
        {"filled", filled, kWindows,
         Patched(filled, {{4, {0x80, 0x4F, 0xDA, 0x53}}, {20, {0x90, 0x4F, 0xDA, 0x53}}, {34, {0xE9}}})},
    });
}

TEST(OperationRecordTest, BankLabelRuleReconcilesInTheNextMonthByDefault) {
    LibelleTelematique rule;
    SetText(rule.libelle, kCafe);
    rule.mode = 0x0102;
    rule.mois = 3;
    rule.categorie = 0x0203;
    rule.pointe = 0;
    rule.tva = 0x0304;
    rule.tiers = 0x0405;
    rule.affaire = 0x0506;
    rule.affectation = 0x0607;
    const ByteVector filled = BytesOf(rule);
    // The default values other than zero are month 0xFFFF, which is kNextMonth, at 258 and pointe
    // 1 at 262. The filled rule has the plain month 3 and pointe 0. Its allocation at 270 is
    // swapped like the other numbers.
    ExpectVectors<LibelleTelematique>({
        {"default", DefaultOverGarbage<LibelleTelematique>(), kBigEndian,
         Stored(272, {{258, {0xFF, 0xFF, 0x00, 0x00, 0x01}}})},
        {"filled", filled, kBigEndian,
         Stored(272, {{0, kCafeStored},
                      {256, {0x01, 0x02, 0x00, 0x03, 0x02, 0x03, 0x00, 0x00, 0x03, 0x04, 0x04, 0x05, 0x05, 0x06,
                             0x06, 0x07}}})},
        {"filled", filled, kWindows, Patched(filled, {{4, {0xE9}}})},
    });
}

TEST(OperationRecordTest, CategoryFamilyStoresItsCodePrefixAndColour) {
    UserCatFamily family;
    // The hexadecimal escape ends at the p, which is not a hex digit, so it remains one character.
    // The text has eleven, and its é is the fifth: byte 5, after the length.
    SetText(family.noCompte, "60 d\x8Epenses");
    family.colorID = 0x0102;
    const ByteVector filled = BytesOf(family);
    ExpectVectors<UserCatFamily>({
        {"default", DefaultOverGarbage<UserCatFamily>(), kBigEndian, ByteVector(18, 0)},
        {"filled", filled, kBigEndian,
         Stored(18, {{0, {0x0B, '6', '0', ' ', 'd', 0x8E, 'p', 'e', 'n', 's', 'e', 's'}}, {16, {0x01, 0x02}}})},
        {"filled", filled, kWindows, Patched(filled, {{5, {0xE9}}})},
    });
}

// ---- Securities -----------------------------------------------------------------------------

Titre FilledSecurity() {
    Titre t;
    SetText(t.codeSICOVAM, "12062\x8E");
    t.initialQuantity = 12.5;
    t.initialSolde = 1234.5;
    t.initialPAMP = 0.5;
    t.coursAchat = 2.0;
    t.coursVente = 2.5;
    t.dateMAJ = kDate;
    SetText(t.codeISIN, "FR0000120628");
    // Two of the eight slots are used; the others stay zero, and the stored bytes expect them as
    // zeros.
    t.nbOfSplits = 2;
    t.splits[0].date = kDate10;
    t.splits[0].from = 1;
    t.splits[0].to = 2;
    t.splits[1].date = kDate20;
    t.splits[1].from = 3;
    t.splits[1].to = 10;
    return t;
}

TEST(SecurityRecordTest, SplitDatesAreSwappedButKeepTheir1904Origin) {
    const ByteVector filled = BytesOf(FilledSecurity());
    // Shared by both big-endian vectors, so they can differ in a single place: the update date at
    // 52. The slots begin at 72 and take eight bytes each: date, from and to.
    const ByteVector bigEndianNumbers = Stored(
        136, {{0, {0x06, '1', '2', '0', '6', '2', 0x8E}},
              {12, {0x40, 0x29, 0, 0, 0, 0, 0, 0, 0x40, 0x93, 0x4A, 0, 0, 0, 0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0,
                    0x40, 0x00, 0, 0, 0, 0, 0, 0, 0x40, 0x04, 0, 0, 0, 0, 0, 0}},
              {52, {0xD0, 0, 0, 0}},
              {56, {0x0C, 'F', 'R', '0', '0', '0', '0', '1', '2', '0', '6', '2', '8', 0x00, 0x00, 0x02}},
              {72, {0xD0, 0, 0, 0x10, 0x00, 0x01, 0x00, 0x02, 0xD0, 0, 0, 0x20, 0x00, 0x03, 0x00, 0x0A}}});
    ExpectVectors<Titre>({
        {"default", DefaultOverGarbage<Titre>(), kBigEndian, ByteVector(136, 0)},
        {"filled", filled, kBigEndian, bigEndianNumbers},
        // Only the update date moves to 1970; the split dates stay as they are.
        {"filled", filled, kBigEndian1970, Patched(bigEndianNumbers, {{52, {0x53, 0xDA, 0x4F, 0x80}}})},
        {"filled", filled, kWindows, Patched(filled, {{6, {0xE9}}, {52, {0x80, 0x4F, 0xDA, 0x53}}})},
    });
}

TEST(SecurityRecordTest, DamagedSplitCountStillConvertsTheEightSlotsAndNothingBeyond) {
    Titre t = FilledSecurity();
    // A count of 65535 would lead a loop that follows it far past the record. The conversion has
    // to go by the eight slots, which are filled here so that each can be checked.
    t.nbOfSplits = 0xFFFF;
    for (TitreSplit& split : t.splits) {
        split.date = kDate;
        split.from = 0x0102;
        split.to = 0x0304;
    }
    const RecordTypeEntry* securities = FindRecordType(FourCC("TITR"));
    ASSERT_NE(securities, nullptr);
    ByteVector buffer = BytesOf(t);
    // Eight guard bytes, as long as one slot: a ninth slot converted at offset 136 would change
    // them.
    buffer.insert(buffer.end(), 8, 0xEE);
    securities->kind.toStorage(buffer.data(), sizeof(Titre), kBigEndian1970);
    EXPECT_EQ(ByteVector(buffer.begin() + 70, buffer.begin() + 72), (ByteVector{0xFF, 0xFF}));
    for (std::size_t slot = 0; slot < Titre::kMaxSplits; ++slot) {
        // Slot dates read 0xD0000000 although this encoding moves dates to 1970, since slots are
        // swapped and not shifted. The cast gives the signed offset that iterators add.
        const auto at = buffer.begin() + 72 + static_cast<std::ptrdiff_t>(8 * slot);
        EXPECT_EQ(ByteVector(at, at + 8), (ByteVector{0xD0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04})) << "slot " << slot;
    }
    EXPECT_EQ(ByteVector(buffer.begin() + 136, buffer.end()), ByteVector(8, 0xEE));

    securities->kind.fromStorage(buffer.data(), sizeof(Titre), kBigEndian1970);
    // The guard is cut off before comparing; t itself was not converted and still holds the
    // expected bytes.
    buffer.resize(sizeof(Titre));
    EXPECT_EQ(buffer, BytesOf(t));
}

TEST(SecurityRecordTest, SplitsAndTaxFiguresStartCleared) {
    // Comparing vectors checks the sizes too, 8 and 20 bytes, and no 0xEE may be left over.
    EXPECT_EQ(DefaultOverGarbage<TitreSplit>(), ByteVector(8, 0));
    EXPECT_EQ(DefaultOverGarbage<TitreFiscData>(), ByteVector(20, 0));
}

// ---- Registry -------------------------------------------------------------------------------

TEST(OperationRecordTest, TypedSetsFindTheirRecordsInTheRegistry) {
    struct Row {
        OSType type;
        const char* name;
        std::uint32_t size;
        std::uint8_t documents;
    };
    // The sizes repeat the lengths of the stored vectors above, such as 572 for OperationAuto, so
    // a change to a record's length has to be made in both places.
    const Row rows[] = {
        {FourCC("TITR"), "Titre", 136, record_documents::kBoth},
        {FourCC("AUTO"), "OperationAuto", 572, record_documents::kAccount},
        {FourCC("GNRT"), "GenerateAuto", 266, record_documents::kAccount},
        {FourCC("PDEF"), "OpPredefinie", 542, record_documents::kAccount},
        {FourCC("SPDF"), "SousOpPredefinie", 534, record_documents::kAccount},
        {FourCC("SIMU"), "Simulation", 546, record_documents::kAccount},
        {FourCC("LIBM"), "LibelleTelematique", 272, record_documents::kAccount},
        {FourCC("PLEM"), "PlacementEmprunt", 54, record_documents::kAccount},
        {FourCC("FCAT"), "UserCatFamily", 18, record_documents::kGroup},
    };
    for (const Row& row : rows) {
        const RecordTypeEntry* entry = FindRecordType(row.type);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_STREQ(entry->kind.name, row.name);
        EXPECT_EQ(entry->kind.size, row.size) << row.name;
        EXPECT_EQ(entry->documents, row.documents) << row.name;
    }
}

}  // namespace
}  // namespace operation_records_test
