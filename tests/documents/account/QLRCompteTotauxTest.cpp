// The account's cached totals: their stored form built by hand byte by byte, what reading it
// keeps and drops, the saved rows of the operation list, the account messages they follow, and
// the saved block at the end of the account file that spares a full recomputation.

#include "tests/documents/account/AccountTesting.h"

#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/files/FileSystem.h"
#include "tests/testing/KilledWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_account;

// Little-endian, the native order of the stored totals.
ByteVector LE16(std::uint16_t value) {
    // Low byte first: 0x0102 gives 02 01.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

ByteVector LE32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

ByteVector LEDouble(double value) {
    // Takes the bits of the number as an integer, so that the shifts below put the low byte first
    // whatever the machine's own order.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    ByteVector bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

// Six amounts: expense planned, committed, reconciled, then income.
ByteVector CellBytes(double depenseEngage, double recettePointe = 0.0) {
    // Eight bytes each, 48 in all. Only the committed expense and the reconciled income can be
    // chosen; the other four amounts are zero.
    return Join({LEDouble(0), LEDouble(depenseEngage), LEDouble(0), LEDouble(0), LEDouble(0), LEDouble(recettePointe)});
}

// Three numbers of two bytes and a cell of 48: 54 bytes, the element size announced before the
// category arrays.
ByteVector CategoryTotal(std::uint16_t month, std::uint16_t year, std::int16_t categorie, ByteVector cell) {
    return Join({LE16(month), LE16(year), LE16(static_cast<std::uint16_t>(categorie)), cell});
}

// An empty cash-flow series: the two extremes, their flag, no days.
ByteVector EmptyCumul() {
    // The zero is the number of days and 20 the size of one: date, count and a third number of
    // four bytes each, then a cumul of eight.
    return Join({LEDouble(0), LEDouble(0), {1}, LE32(0), LE32(20)});
}

// The sections of a valid stream, one field each. A test replaces the section it is about and
// leaves the others valid, so a failure can be traced to that section.
struct StreamParts {
    // The version the reader accepts; 2 is refused.
    std::uint32_t version = 3;
    // The grand total, which agrees with the two category totals below: -4 and -6 make -10.
    ByteVector cell = CellBytes(-10.0);
    // Two operation rows, then a grouping row.
    ByteVector rows = Join({LE32(2), LE32(10), {1, 0}, LE32(0x11), {0, 0, 0, 0}, {4, 0}, LE32(0x12), {1, 0, 0, 0}});
    // The number of elements and their size come first. Category 5 has to exist in the account
    // that reads this, or its total is dropped.
    ByteVector categories = Join({LE32(2), LE32(54), CategoryTotal(3, 2024, 0, CellBytes(-4.0)),
                                  CategoryTotal(3, 2024, 5, CellBytes(-6.0))});
    // Filter 7, computed, searching the split lines, a three-byte selection, one total.
    ByteVector filters = Join({LE32(1), LE16(7), {0, 1}, LE32(3), {0xAA, 0xBB, 0xCC}, {1}, LE32(1), LE32(52),
                               LE16(3), LE16(2024), CellBytes(-6.0)});
    // A reconciled series of one day: lowest -6, highest 0, valid; the day's count 1 and cumul -6.
    ByteVector pointe = Join({LEDouble(-6.0), LEDouble(0), {1}, LE32(1), LE32(20), LE32(kNow), LE32(1), LE32(0),
                              LEDouble(-6.0)});
    // 434 bytes together, the element size announced by the empty array in titres.
    ByteVector overall = Join({LE16(0), ByteVector(432, 0)});
    // The start and the end of the securities' period, thirty days apart.
    ByteVector period = Join({LE32(kNow - 30 * kDay), LE32(kNow)});
    ByteVector titres = Join({LE32(0), LE32(434)});
};

// Puts the sections in the order the reader expects, with a marker between most of them. A section
// that is too long or too short moves the marker after it, which is how the reader notices. The
// overall totals, the period and the securities follow one another without a marker, so the
// closing one covers all three.
ByteVector TotalsStream(const StreamParts& p) {
    return Join({LE32(p.version), p.cell, LE32(0xA5C25F2B), p.rows, LE32(0x5C9B8D2A), p.categories,
                 LE32(0x1F596A2F), p.filters, LE32(0x6A8FA5A3), p.pointe, LE32(0x5E76D3A6), EmptyCumul(),
                 LE32(0x4E194F33), EmptyCumul(), LE32(0x61E8B28C), p.overall, p.period, p.titres, LE32(0xA3AB671F)});
}

class TotauxTest : public AccountTest {
protected:
    // An account whose category 5 and filter 7 exist.
    std::unique_ptr<QLR3Compte> WithLists() {
        // Both records must be there before Read, which drops the totals of categories and filters
        // that the account does not have.
        auto compte = New("Courant.cpt");
        Categorie categorie;
        CPPString name = testing_pstring::P("Loyer");
        compte->GetCategoriesSet()->Add(5, name.GetPtr(), &categorie, sizeof categorie);
        const QLRSelectionMask mask;
        name = testing_pstring::P("Gros achats");
        compte->GetFiltersSet()->Add(7, name.GetPtr(), &mask, sizeof mask);
        return compte;
    }

    // The stream reads directly from the caller's bytes. An unreadable stream comes out as an
    // exception, which the tests catch with Failure.
    static void Read(QLRCompteTotaux& totaux, const ByteVector& bytes) {
        CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
        totaux.Read(stream, CPDataEncoding::Native());
    }

    static ByteVector Written(QLRCompteTotaux& totaux) {
        CPHandleStream stream(true, true);
        totaux.Write(stream, CPDataEncoding::Native());
        // The bytes belong to the stream's handle, so they are copied before the stream goes away.
        const auto* bytes = platform::HandleData(stream.GetHandle());
        return ByteVector(bytes, bytes + stream.GetSize());
    }
};

TEST_F(TotauxTest, AStreamBuiltByHandReadsAndWritesBackIdentical) {
    auto compte = WithLists();
    QLRCompteTotaux& totaux = *compte->GetTotaux();
    const ByteVector stream = TotalsStream({});
    Read(totaux, stream);
    // Comparing the whole stream shows that reading dropped nothing and that writing uses the same
    // order and markers.
    EXPECT_EQ(Written(totaux), stream);

    EXPECT_EQ(totaux.GetCategoryTotals().GetCount(), 2u);
    EXPECT_EQ(totaux.GetCategoryGrandTotal().depense.engage, -10.0);
    ASSERT_EQ(totaux.GetFilterItems().GetCount(), 1u);
    const FiltreItem& filter = totaux.GetFilterItems().At(1);
    EXPECT_EQ(filter.GetFilter(), 7);
    EXPECT_TRUE(filter.SearchesSplitLines());
    // The two flag bytes are 0 and 1: the first says whether the filter is still to be computed,
    // the second whether split lines are searched.
    EXPECT_FALSE(filter.IsToBeComputed());
    EXPECT_EQ(platform::GetHandleSize(filter.GetSelection()), 3u);
    ASSERT_EQ(filter.CountTotals(), 1u);
    EXPECT_EQ(filter.GetTotal(1).montant.depense.engage, -6.0);
    const TresorCumul& pointe = totaux.GetTresorCumul(QLRTotaux::kCumulPointe);
    ASSERT_EQ(pointe.GetCount(), 1u);
    EXPECT_EQ(pointe.GetLowest(), -6.0);
    EXPECT_EQ(totaux.GetTitresPeriod().GetEndDate(), kNow);
}

TEST_F(TotauxTest, TheSameStreamInTheOtherByteOrderReadsAlike) {
    auto compte = WithLists();
    QLRCompteTotaux& totaux = *compte->GetTotaux();
    Read(totaux, TotalsStream({}));
    CPHandleStream big(true, true);
    totaux.Write(big, CPDataEncoding::BigEndian());
    const auto* bytes = platform::HandleData(big.GetHandle());
    // The version comes first, so its four bytes show the order in use.
    EXPECT_EQ(ByteVector(bytes, bytes + 4), (ByteVector{0, 0, 0, 3}));

    // A second account with its own category 5 and filter 7; without them reading would drop those
    // totals and the comparison would fail.
    auto other = New("Livret.cpt");
    Categorie categorie;
    CPPString name = testing_pstring::P("Loyer");
    other->GetCategoriesSet()->Add(5, name.GetPtr(), &categorie, sizeof categorie);
    const QLRSelectionMask mask;
    name = testing_pstring::P("Filtre");
    other->GetFiltersSet()->Add(7, name.GetPtr(), &mask, sizeof mask);
    // Reads from the handle that big owns, so big must stay alive until the reading is over.
    CPPtrStream in(static_cast<const void*>(bytes), big.GetSize());
    other->GetTotaux()->Read(in, CPDataEncoding::BigEndian());
    // Written in the native order again, so a field swapped on one side only would differ from the
    // stream built by hand.
    EXPECT_EQ(Written(*other->GetTotaux()), TotalsStream({}));
}

TEST_F(TotauxTest, AnotherVersionOrAShiftedSectionIsRefused) {
    auto compte = WithLists();
    QLRCompteTotaux& totaux = *compte->GetTotaux();
    StreamParts version2;
    version2.version = 2;
    // Refused with another failure than a damaged section, so the two can be told apart.
    EXPECT_EQ(Failure([&] { Read(totaux, TotalsStream(version2)); }), "bare 5");

    // A row more than the rows hold: every section after it is out of place.
    StreamParts shifted;
    // The count still says two rows, so the added byte is read as the start of the next marker.
    shifted.rows = Join({shifted.rows, {0}});
    // The byte \x8F is the è of the Mac Roman character set.
    const std::string damaged = "1 Probl\x8Fmes de lecture du compte !";
    EXPECT_EQ(Failure([&] { Read(totaux, TotalsStream(shifted)); }), damaged);
    // An array of elements of another size is skipped, and the marker after it is out of place.
    StreamParts otherSize;
    // One element of 52 bytes where 54 are expected.
    otherSize.categories = Join({LE32(1), LE32(52), ByteVector(52, 0)});
    EXPECT_EQ(Failure([&] { Read(totaux, TotalsStream(otherSize)); }), damaged);
    // Cut anywhere, the stream reads zeros where the marker should be.
    const ByteVector whole = TotalsStream({});
    // The cuts fall inside the version, just after the number of rows (4 + 48 + 4 + 4 = 60), and
    // inside the closing marker.
    for (std::size_t cut : {std::size_t{3}, std::size_t{60}, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        const ByteVector part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        // Any failure will do here; the text is not compared.
        EXPECT_NE(Failure([&] { Read(totaux, part); }), "no exception");
    }
}

TEST_F(TotauxTest, ReadingDropsZeroTotalsAndThoseOfDeletedCategoriesAndFilters) {
    auto compte = WithLists();
    QLRCompteTotaux& totaux = *compte->GetTotaux();
    StreamParts parts;
    // Of the four totals, the first is all zero, the third holds 0.00005, which counts as zero,
    // and the last belongs to category 9, which the account does not have. Only February's -4
    // remains.
    parts.categories = Join({LE32(4), LE32(54), CategoryTotal(1, 2024, 0, CellBytes(0.0)),
                             CategoryTotal(2, 2024, 0, CellBytes(-4.0)), CategoryTotal(3, 2024, 5, CellBytes(0.00005)),
                             CategoryTotal(3, 2024, 9, CellBytes(-1.0))});
    // Two filters with an empty selection and no totals; the account has filter 7 but not 8.
    parts.filters = Join({LE32(2), LE16(7), {0, 0}, LE32(0), {0}, LE16(8), {0, 0}, LE32(0), {0}});
    MontantSet report;
    // Planned 1, committed 2, reconciled 4. The series checked below start from running sums: 4
    // for the reconciled one, 4 + 2 = 6 with the committed, 6 + 1 = 7 with the planned.
    report.Set(1.0, 2.0, 4.0);
    compte->SetReport(report);
    Read(totaux, TotalsStream(parts));

    ASSERT_EQ(totaux.GetCategoryTotals().GetCount(), 1u) << "category 0 with amounts stays; 9 is gone";
    const CatTotalItem kept = TotalAt(totaux.GetCategoryTotals(), 1);
    EXPECT_EQ(kept.categorie, 0);
    EXPECT_EQ(kept.month, 2);
    ASSERT_EQ(totaux.GetFilterItems().GetCount(), 1u);
    EXPECT_EQ(totaux.GetFilterItems().At(1).GetFilter(), 7);
    // The starting balances come from the account, not from the stream.
    EXPECT_EQ(totaux.GetTresorCumul(QLRTotaux::kCumulPointe).GetStart(), 4.0);
    EXPECT_EQ(totaux.GetTresorCumul(QLRTotaux::kCumulReel).GetStart(), 6.0);
    EXPECT_EQ(totaux.GetTresorCumul(QLRTotaux::kCumulFinal).GetStart(), 7.0);
}

TEST_F(TotauxTest, SavedRowsAreHandedOutOnce) {
    auto compte = WithLists();
    QLRCompteTotaux& totaux = *compte->GetTotaux();
    CPArray_T<ListDataItem> rows;
    // Nothing has been read yet, so there is nothing to take.
    EXPECT_FALSE(totaux.TakeSavedRows(rows));
    Read(totaux, TotalsStream({}));
    ASSERT_TRUE(totaux.TakeSavedRows(rows));
    ASSERT_EQ(rows.GetCount(), 2u);
    EXPECT_EQ(TotalAt(rows, 1).type, list_row_kind::kOperation);
    EXPECT_EQ(TotalAt(rows, 2).type, list_row_kind::kGroup);
    // The first call took them away, so a second one finds none.
    EXPECT_FALSE(totaux.TakeSavedRows(rows));

    // Gives the totals saved rows again; otherwise the last check would fail to find any simply
    // because they had been taken already.
    totaux.SetSavedRows(rows);
    totaux.RecomputeAll();
    EXPECT_FALSE(totaux.TakeSavedRows(rows)) << "a recomputation forgets them";
}

// The updates themselves come with the analyses: a counting form shows which messages reach them.
class CountingTotaux : public QLRCompteTotaux {
public:
    using QLRCompteTotaux::QLRCompteTotaux;
    // Counts and does nothing else: the computation of the base class is not called, so no totals
    // change here.
    void AddOperation(QLRCompte&, const Operation&, const TotauxKinds&, bool, bool) override { ++added; }
    void ChangeSplitLine(QLRCompte&, const Operation&, const SousOperation&, const SousOperation&,
                         const TotauxKinds&) override {
        ++splitsChanged;
    }
    int added = 0;
    int splitsChanged = 0;
};

TEST_F(TotauxTest, OnlyTheirOwnAccountsOperationMessagesReachThem) {
    auto courant = New("Courant.cpt");
    auto livret = New("Livret.cpt");
    // Works beside the totals that the account already has. Declared after the account, it is
    // destroyed before it.
    CountingTotaux counting(*courant);
    // The messages start to arrive from here on.
    counting.Attach();

    Operation operation = MakeOperation("Loyer", -500.0);
    std::uint32_t position = 0;
    livret->AddOperation(operation, position, false);
    EXPECT_EQ(counting.added, 0) << "another account's 'CPTE' 6";
    courant->AddOperation(operation, position, false);
    EXPECT_EQ(counting.added, 1);
    SousOperation split = MakeSplit("Charges", -50.0);
    std::uint32_t splitPosition = 0;
    courant->AddSousOperation(position, split, splitPosition);
    split.montant = -60.0;
    courant->ChangeSousOperation(position, split, splitPosition);
    // The split line was added and then changed, but only the change comes through this method.
    EXPECT_EQ(counting.splitsChanged, 1);
}

TEST_F(TotauxTest, NewInitialBalancesStartTheCashFlowSeries) {
    auto compte = New("Courant.cpt");
    // Keeps the numbers of the totals' own messages and ignores other kinds.
    struct TotoRecorder : CPListener {
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_toto_message::kKind)
                numbers.push_back(number);
        }
        std::vector<std::int32_t> numbers;
    } toto;
    // Added once the account is open, so the messages of the opening are not in the list.
    compte->GetTotaux()->AddListener(&toto);
    MontantSet report;
    report.Set(-5.0, 20.0, 100.0);
    compte->SetReport(report);
    // Exactly one message for the three balances set together.
    EXPECT_EQ(toto.numbers, (std::vector<std::int32_t>{qlr_toto_message::kTresorChanged}));
    // The final series starts from all three: -5 + 20 + 100 = 115.
    EXPECT_EQ(compte->GetTotaux()->GetTresorCumul(QLRTotaux::kCumulFinal).GetStart(), 115.0);
    MontantSet titres;
    // Not zero beforehand, so the zeros found afterwards must come from the call.
    titres.Set(1, 1, 1);
    compte->GetTitresSoldes(titres);
    EXPECT_TRUE(titres.IsZero()) << "no security";
}

// ---- The saved block at the end of the account file ----------------------------------------------

// An account file with its operations' block, then a saved totals block whose category 0 holds -4.
ByteVector WithSavedTotals(CPDate lastReload, std::uint8_t reload = 0) {
    StreamParts parts;
    // Category 0 is used because these accounts are given no category 5, whose total would be
    // dropped on reading.
    parts.categories = Join({LE32(1), LE32(54), CategoryTotal(3, 2024, 0, CellBytes(-4.0))});
    // No filters; their section gives a count without an element size.
    parts.filters = LE32(0);
    // The parts in file order: the information block, one operation of -4, the 18-byte header of
    // the saved block, then the totals. Byte 364 asks for a reload, and the four bytes from 366
    // hold the date of the last one, big-endian.
    return Join({InfoBlock(0, -4.0, 0, 1, {{364, {reload}}, {366, BE32(lastReload)}}), Slot({.id = 1, .montant = -4.0}),
                 Stored(18, Header(0, 4, 0)), TotalsStream(parts)});
}

TEST_F(TotauxTest, SavedTotalsServeWithinThirtyDaysUnlessAReloadIsAsked) {
    struct Case {
        const char* what;
        CPDate lastReload;
        std::uint8_t reload;
        // Passed as the last argument of Open; when false, the saved totals are not used, however
        // recent.
        bool checkReload;
        bool used;
    } const cases[] = {
        {"ten days old", kNow - 10 * kDay, 0, true, true},
        {"thirty days old to the second", kNow - 30 * kDay, 0, true, true},
        {"31 days old", kNow - 31 * kDay, 0, true, false},
        {"a reload asked", kNow - 10 * kDay, 1, true, false},
        {"checkReload false", kNow - 10 * kDay, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Courant.cpt", WithSavedTotals(c.lastReload, c.reload));
        // Builds the account without opening it, so that Open can be called here with the case's
        // own argument.
        auto compte = Make("Courant.cpt");
        compte->Open(false, false, c.checkReload);
        // The saved cell is March's; the operation itself is attributed to January.
        ASSERT_EQ(compte->GetTotaux()->GetCategoryTotals().GetCount(), 1u);
        // March can only come from the saved block and January only from the operation, so the
        // month tells which of the two was used.
        EXPECT_EQ(TotalAt(compte->GetTotaux()->GetCategoryTotals(), 1).month, c.used ? 3 : 1);
        // Read while the account is still open, because closing it would append a new saved block.
        const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
        // An opening that rewrites nothing leaves the block; one that recomputes cuts it with its rewrite.
        EXPECT_EQ(bytes.size(), c.used ? WithSavedTotals(c.lastReload).size() : kBlock + kSlot);
        // Zero in every case, so a reload that was asked for is cleared once it is done.
        EXPECT_EQ(bytes[364], 0);
        // Totals that serve keep their date; a recomputation writes the present one, from which
        // the thirty days are counted again.
        EXPECT_EQ(ByteVector(bytes.begin() + 366, bytes.begin() + 370), BE32(c.used ? c.lastReload : kNow));
        // The account is closed before its resource file is deleted and the next case writes the
        // data file again.
        compte.reset();
        std::filesystem::remove(Path("Courant.cpt.rsrc"));
    }
}

// Totals that must be recomputed are computed in one walk of the operations, and totals that serve
// in none; either way the opening leaves what a recomputation gives.
TEST_F(TotauxTest, AnOpeningWalksTheOperationsOnceOrNotAtAll) {
    struct Case {
        const char* what;
        CPDate lastReload;
        std::uint8_t reload;
        bool checkReload;
        int walks;
    } const cases[] = {
        {"saved totals serve", kNow - 10 * kDay, 0, true, 0},
        {"31 days old", kNow - 31 * kDay, 0, true, 1},
        {"a reload asked", kNow - 10 * kDay, 1, true, 1},
        {"checkReload false", kNow - 10 * kDay, 0, false, 1},
    };
    // A recomputation announces itself with kAccountAdded, so counting these messages counts the
    // walks of the operations.
    struct Walks : CPListener {
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_toto_message::kKind && number == qlr_toto_message::kAccountAdded)
                ++count;
        }
        int count = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Courant.cpt", WithSavedTotals(c.lastReload, c.reload));
        auto compte = Make("Courant.cpt");
        Walks walks;
        // Has to listen before Open, where the recomputation takes place.
        compte->GetTotaux()->AddListener(&walks);
        compte->Open(false, false, c.checkReload);
        EXPECT_EQ(walks.count, c.walks);
        // Compared only after a walk. The served totals of this file say March while its operation
        // is in January, so a recomputation would rightly differ from them.
        if (c.walks > 0) {
            const ByteVector opened = Written(*compte->GetTotaux());
            compte->GetTotaux()->RecomputeAll();
            EXPECT_EQ(Written(*compte->GetTotaux()), opened);
        }
        compte->GetTotaux()->RemoveListener(&walks);
        compte.reset();
        std::filesystem::remove(Path("Courant.cpt.rsrc"));
    }
}

TEST_F(TotauxTest, UnreadableSavedTotalsAreDroppedAndRecomputed) {
    // One day old, so their age cannot be the cause of the recomputation.
    ByteVector data = WithSavedTotals(kNow - kDay);
    // After the information block and the operation come the 18-byte header, the version of 4
    // bytes and the grand total of 48. Flipping the bits makes the marker wrong whatever its
    // value.
    data[kBlock + kSlot + 18 + 4 + 48] ^= 0xFF;  // the first marker
    MakeFile("Courant.cpt", data);
    auto compte = Existing("Courant.cpt");
    // The opening succeeds all the same, and one total is there, computed from the operation.
    ASSERT_EQ(compte->GetTotaux()->GetCategoryTotals().GetCount(), 1u);
    EXPECT_EQ(TotalAt(compte->GetTotaux()->GetCategoryTotals(), 1).month, 1) << "the operation's, not March's";
    const ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(ByteVector(bytes.begin() + 366, bytes.begin() + 370), BE32(kNow)) << "recomputed now";
}

TEST_F(TotauxTest, ClosingAppendsOneSavedBlockThatTheNextOpeningUses) {
    {
        // Closed at the end of this block, which is when the totals are saved.
        auto compte = New("Courant.cpt");
        Operation operation = MakeOperation("Loyer", -4.0);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
    ByteVector bytes = ReadBytes(Path("Courant.cpt"));
    // The saved block follows the information block and the only operation.
    const std::size_t totalsAt = kBlock + kSlot;
    ASSERT_GT(bytes.size(), totalsAt + 18);
    EXPECT_EQ(ByteVector(bytes.begin() + totalsAt, bytes.begin() + totalsAt + 18),
              Stored(18, Header(0, 4, 0))) << "a kind-4 header, dated now, big-endian";
    EXPECT_EQ(ByteVector(bytes.begin() + totalsAt + 18, bytes.begin() + totalsAt + 22), LE32(3))
        << "the totals in the native order";
    const std::size_t closedSize = bytes.size();

    // Reopened and closed without a change: one block again, at the end.
    Existing("Courant.cpt");
    // The account is opened and closed within the statement above. The size stays the same, so the
    // former block is neither doubled nor lost.
    EXPECT_EQ(ReadBytes(Path("Courant.cpt")).size(), closedSize);
    Existing("Courant.cpt");
    bytes = ReadBytes(Path("Courant.cpt"));
    EXPECT_EQ(bytes.size(), closedSize);
}

TEST_F(TotauxTest, AnOpeningAndAClosingThatChangeNothingWriteNothing) {
    {
        auto compte = New("Courant.cpt");
        for (double montant : {-4.0, 12.5}) {
            Operation operation = MakeOperation("Loyer", montant);
            std::uint32_t position = 0;
            compte->AddOperation(operation, position, false);
        }
    }
    // The data file and the resource file are both watched, since a write to either would count.
    const std::vector<std::string> files = {Path("Courant.cpt"), Path("Courant.cpt.rsrc")};
    std::vector<ByteVector> closed;
    std::vector<std::filesystem::file_time_type> times;
    for (const std::string& file : files) {
        closed.push_back(ReadBytes(file));
        times.push_back(std::filesystem::last_write_time(file));
    }
    // Without a saved block the opening would have to recompute and write its date, and the test
    // would no longer show anything about an unchanged account.
    ASSERT_GT(closed[0].size(), kBlock + 2 * kSlot) << "the closing saved its totals";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Taken before the opening, so the count covers both the opening and the closing.
        const std::uint64_t writes = platform::CountOfWrites();
        auto compte = Existing("Courant.cpt");
        EXPECT_EQ(compte->CountOperations(), 2);
        // Closes the account now, so that its writes, if any, fall before the checks.
        compte.reset();
        EXPECT_EQ(platform::CountOfWrites(), writes);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(ReadBytes(files[i]), closed[i]) << files[i];
            // The time also catches a rewrite with the same bytes, which the comparison above
            // would miss.
            EXPECT_EQ(std::filesystem::last_write_time(files[i]), times[i]) << files[i];
        }
    }
}

// A change after the opening takes the saved block away in its own step: killed inside any write,
// the account opens either as it was, its saved totals serving, or with the change and totals
// computed from its operations, never with totals older than them.
TEST_F(TotauxTest, AChangeCutsTheSavedBlockInItsStepAndACrashNeverLeavesItServingStaleTotals) {
    // Ten days old, so the saved totals serve until the change is made.
    MakeFile("Courant.cpt", WithSavedTotals(kNow - 10 * kDay));
    const std::vector<std::string> files = {Path("Courant.cpt"), Path("Courant.cpt.rsrc")};
    std::vector<ByteVector> pristine;
    for (const std::string& file : files)
        pristine.push_back(ReadBytes(file));
    // Empties the folder before putting the two files back, so nothing left by a killed run can
    // affect the next one.
    const auto restore = [&] {
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            std::filesystem::remove_all(item.path());
        for (std::size_t i = 0; i < files.size(); ++i)
            WriteBytes(files[i], pristine[i]);
    };
    // Left open: only the opening and the change reach the files.
    const auto change = [&] {
        // Released on purpose: the destructor would close the account, and its writes would be
        // counted and killed as well.
        QLR3Compte* compte = Existing("Courant.cpt").release();
        Operation operation = MakeOperation("Loyer", -7.0);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return true;
    };
    // A first complete run, which tells how many writes there are to interrupt.
    const std::uint64_t count = testing_files::CountWritesOf(change);
    ASSERT_GT(count, 0u);
    // The last round goes one past the final write, so it is not killed and shows the finished
    // change.
    for (std::uint64_t n = 1; n <= count + 1; ++n) {
        SCOPED_TRACE(n);
        restore();
        EXPECT_EQ(testing_files::KillInsideWrite(n, change), n <= count);
        if (n > count) {
            // The information block and two operations, with no saved block left. Checked before
            // the account is opened again, since that would add one on closing.
            EXPECT_EQ(ReadBytes(files[0]).size(), kBlock + 2 * kSlot) << "cut with the change";
        }
        auto compte = Existing("Courant.cpt");
        const auto& totals = compte->GetTotaux()->GetCategoryTotals();
        // One operation means that the change did not take effect, and the saved totals still
        // match the operations.
        if (compte->CountOperations() == 1) {
            ASSERT_EQ(totals.GetCount(), 1u);
            EXPECT_EQ(TotalAt(totals, 1).month, 3) << "as before the change, saved totals serving";
        } else {
            EXPECT_EQ(compte->CountOperations(), 2);
            // The operations are not in March, so a March total could only come from the old saved
            // block.
            for (std::uint32_t i = 1; i <= totals.GetCount(); ++i)
                EXPECT_NE(TotalAt(totals, i).month, 3) << "the saved totals predate the change";
        }
    }
}

TEST_F(TotauxTest, AnAccountBuiltWithoutSavedTotalsWritesNone) {
    // Opened and closed at once. Even without an operation, closing adds a saved block, as the
    // size below shows.
    New("Courant.cpt");
    const std::size_t withTotals = ReadBytes(Path("Courant.cpt")).size();
    EXPECT_GT(withTotals, kBlock);
    {
        // Built directly, because the choice not to save totals is made through the constructor.
        QLR3Compte compte(&app, &group, Spec("Livret.cpt"), false, false, false, 0, false, true);
        compte.Open(true, false, false);
    }
    // The information block alone: no operation and no saved totals after it.
    EXPECT_EQ(ReadBytes(Path("Livret.cpt")).size(), kBlock);
}

}  // namespace
