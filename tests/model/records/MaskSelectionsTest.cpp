/*
 * Checks that a selection mask and its stored selection stand for the same choice of operations,
 * on an in-memory account of seven operations and two split lines. A test fills a mask or
 * assembles criteria by hand, gets a stored selection, and compares either its bytes or the ids it
 * keeps with a list written out in the test. Reading a selection back into a mask closes the loop,
 * so round trips can be compared by result and by byte. The expected ids rest on the values given
 * in SetUp: changing an amount, date or number there can shift results throughout. A selection has
 * to be read and evaluated under the encoding it was built with, so the two travel together
 * through the helpers.
 */
#include "model/records/MaskSelections.h"

#include "framework/storage/describe/CPSelectionWriters.h"
#include "platform/system/SystemInfo.h"
#include "tests/framework/storage/describe/SelectionTesting.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace mask_selections_test {

namespace {

using preference_testing::SetText;
using testing_compte::FakeCompte;
using testing_masks::IDsOf;
using testing_masks::MakeList;
using testing_pstring::P;
using testing_selection::ByteVector;
using testing_selection::BytesOf;

constexpr CPDataEncoding kBig = CPDataEncoding::BigEndian();
constexpr CPDataEncoding kWindows = CPDataEncoding::Windows();

using Mask = testing_masks::OwnedMask;

// An account with two of each list and operations that differ in every field a mask tests.
class MaskSelectionsTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        Name(compte.categories, 1, "Loyer", Categorie{});
        Name(compte.categories, 2, "Gaz", Categorie{});
        // Labels are in Mac Roman bytes: \x8F is e grave and \x8E is e acute. The date trace test
        // relies on this, since it expects the second one as UTF-8.
        Name(compte.modes, 1, "Ch\x8Fque", Mode{});
        Name(compte.modes, 2, "Carte", Mode{});
        Name(compte.tauxTVA, 1, "20 %", TauxTVA{});
        Name(compte.affaires, 1, "Chantier", UserAffaire{});
        Name(compte.affectations, 1, "Maison", Affectation{});
        CPPString edf = P("EDF");
        const std::uint8_t none = 0;
        // The third party's record is a single zero byte, hence the size of 1; only its name and
        // id matter to these tests.
        compte.tiers.Add(1, edf, &none, 1);

        // The numbers 99, 100 and 90 on operations 1, 5 and 7 are chosen so that text order and
        // numeric order disagree: "100" sorts before "90" unless the texts are aligned on the
        // right.
        Add(1, "Loyer mai", -650, [](Operation& o) {
            o.categorie = 1;
            o.mode = 1;
            SetText(o.noCheque, "99");
            SetText(o.releve, "12");
            SetText(o.noPiece, "F-1");
        });
        Add(2, "EDF gaz", -80.5, [](Operation& o) {
            o.categorie = 2;
            o.mode = 2;
            o.status = 2;
            o.date = MakeCPDate(10, 5, 2024);
            // This date is later than the operation's own, 10 May, so a bound of 15 May tells
            // which of the two dates was tested.
            o.datePointe = MakeCPDate(20, 5, 2024);
            SetText(o.releve, "120");
            o.tiers = 1;
            o.tva = 1;
            o.montantTva = -13.42;
        });
        Add(3, "Salaire", 2100, [](Operation& o) {
            o.status = 0;
            o.date = MakeCPDate(28, 4, 2024);
            o.mois = 4;
        });
        Add(4, "Courses", -150, [](Operation& o) {
            o.mode = 2;
            o.sousOpsNbr = 2;
            o.affaire = 1;
            o.affectation = 1;
        });
        // The two lines add up to the -150 of operation 4 and match its sousOpsNbr of 2. Pain goes
        // first because a later test looks it up as compte.splits[1]. Neither label occurs in an
        // operation's label, so a match on one can only come through the split line.
        Split(4, "Pain", -50, 1);
        Split(4, "Lait", -100, 2);
        Add(5, "Remboursement", 150, [](Operation& o) {
            SetText(o.noCheque, "100");
            o.date = MakeCPDate(2, 6, 2024);
            o.mois = 6;
        });
        Add(6, "Z\x8Ero", 0, [](Operation&) {});
        Add(7, "Ch\x8Fque 90", -20, [](Operation& o) { SetText(o.noCheque, "90"); });
    }

    template <typename T>
    static void Name(CPResourceSet_T<T>& set, std::int16_t id, const std::string& name, const T& record) {
        CPPString text = P(name);
        set.Add(id, text, record);
    }
    // Gives the operation common values first (status 1, 3 May 2024, month 5) and then runs
    // `more`, which therefore overrides just what it names. The copy into the map comes last: what
    // `more` sets would otherwise be lost. The map key and header.dataID hold the same id.
    void Add(std::uint32_t id, const std::string& label, double montant, const std::function<void(Operation&)>& more) {
        Operation operation;
        operation.header.dataID = id;
        SetText(operation.libelle, label);
        operation.montant = montant;
        operation.status = 1;
        operation.date = MakeCPDate(3, 5, 2024);
        operation.mois = 5;
        more(operation);
        compte.operations[id] = operation;
    }
    void Split(std::uint32_t parent, const std::string& label, double montant, std::uint16_t categorie) {
        SousOperation split;
        SetText(split.libelle, label);
        split.montant = montant;
        split.categorie = categorie;
        std::uint32_t id = 0;
        compte.AddSousOperation(parent, split, id);
    }

    // Uses EXPECT_TRUE because an ASSERT macro needs a function that returns void. After a failure
    // the test goes on with whatever handle came back, so the first message is the one to read.
    CPStackHandle Build(const QLRSelectionMask& mask, const CPDataEncoding& encoding) {
        Handle selection = nullptr;
        EXPECT_TRUE(BuildSelectionFromCompteMask(mask, selection, encoding, compte));
        return CPStackHandle::FromHandle(selection);
    }
    // The ids of the operations the selection keeps.
    std::vector<std::uint32_t> Selected(Handle selection, const CPDataEncoding& encoding) {
        // Ids are collected in the order of the account's walk, and the expected lists are
        // ascending, so that walk has to go by ascending id.
        std::vector<std::uint32_t> ids;
        for (const auto& [id, operation] : compte.operations)
            if (EvaluateSelection(compte, operation, selection, encoding))
                ids.push_back(id);
        // A walk holding answers evaluates the selection decoded once: it keeps the same ones. Not
        // while the date trace is on, whose test counts the lines of one walk.
        if (IsSelectionDateTraceOn())
            return ids;
        // One object serves the whole second walk, so an answer held from one operation can be
        // used for a later one. Made anew for each operation, it would never be put to the test.
        QLRSelectionRecordAnswers answers;
        std::vector<std::uint32_t> walked;
        for (const auto& [id, operation] : compte.operations)
            if (EvaluateSelection(compte, operation, selection, encoding, &answers))
                walked.push_back(id);
        EXPECT_EQ(walked, ids);
        return ids;
    }
    std::vector<std::uint32_t> Selected(const QLRSelectionMask& mask, const CPDataEncoding& encoding = kBig) {
        // The wrapper stays in a local so that the selection lasts through both walks.
        CPStackHandle selection = Build(mask, encoding);
        return Selected(selection.GetHandle(), encoding);
    }

    FakeCompte compte;
};

using IDs = std::vector<std::uint32_t>;

// ---- Stored bytes ---------------------------------------------------------------------------------

TEST_F(MaskSelectionsTest, MasksWriteTheirCriteriaByteForByte) {
    // A count of criteria on four bytes, then for the one criterion: version, operator, subject on
    // two bytes (0x03ED is 1005), negation, comparator, parameter type on two bytes, data length
    // on four, and the data, here status 0. That makes 17 bytes with the count.
    const ByteVector status = {0, 0, 0, 1, 0, 0, 0x03, 0xED, 0, 1, 0, 5, 0, 0, 0, 1, 0};
    // Two criteria: the status one again without its own count, then one on subject 1900 (0x076C)
    // whose data is a whole selection. Its length, 0x11, is the 17 bytes of `status`, count
    // included, so a change to `status` must be carried into that byte.
    ByteVector searched = {0, 0, 0, 2};
    searched.insert(searched.end(), status.begin() + 4, status.end());
    for (std::uint8_t byte : {0, 1, 0x07, 0x6C, 0, 0, 0, 3, 0, 0, 0, 0x11})
        searched.push_back(byte);
    searched.insert(searched.end(), status.begin(), status.end());
    // The 30 bytes of data are two leading bytes and two bounds of 14 each: type, length 8 and a
    // big-endian double. The second double, 0x40C3880000000000, is 10000, so the limit of 100 is
    // stored in hundredths. The first bound is 0, which keeps expenses out.
    ByteVector income = {0, 0, 0, 1, 0, 0, 0x03, 0xEA, 0, 0, 0, 2, 0, 0, 0, 30, 0, 1};
    for (const ByteVector& bound : {ByteVector{0, 0, 0, 0, 0, 0, 0, 0}, ByteVector{0x40, 0xC3, 0x88, 0, 0, 0, 0, 0}}) {
        for (std::uint8_t byte : {0, 11, 0, 0, 0, 8})
            income.push_back(byte);
        income.insert(income.end(), bound.begin(), bound.end());
    }
    struct Case {
        const char* name;
        std::function<void(QLRSelectionMask&)> fill;
        ByteVector bytes;
    } const cases[] = {
        {"a new mask", [](QLRSelectionMask&) {}, {0, 0, 0, 0}},
        {"planned only", [](QLRSelectionMask& m) { m.engage = m.pointe = m.sousOps = 0; }, status},
        {"planned only, split lines searched", [](QLRSelectionMask& m) { m.engage = m.pointe = 0; }, searched},
        {"planned and committed",
         [](QLRSelectionMask& m) { m.pointe = m.sousOps = 0; },
         {0, 0, 0, 1, 0, 0, 0x03, 0xED, 1, 1, 0, 5, 0, 0, 0, 1, 2}},
        {"income at most 100",
         [](QLRSelectionMask& m) {
             m.montantMode = 7;
             m.montantType = 3;
             m.montantMin = 100;
             m.sousOps = 0;
         },
         income},
        {"cheque 99",
         [](QLRSelectionMask& m) {
             // The number takes eight bytes: a length byte, the characters, then zeros. "99" gives
             // 2, 0x39, 0x39 and five zeros.
             m.chequeMode = 2;
             SetText(m.chequeMin, "99");
             m.sousOps = 0;
         },
         {0, 0, 0, 1, 0, 0, 0x03, 0xEC, 0, 1, 0, 9, 0, 0, 0, 8, 2, 0x39, 0x39, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Mask mask;
        c.fill(mask.mask);
        CPStackHandle selection = Build(mask.mask, kBig);
        EXPECT_EQ(BytesOf(selection.GetHandle()), c.bytes) << c.name;
        // Read back under another encoding, it tests the same.
        CPStackHandle windows = Build(mask.mask, kWindows);
        Mask read;
        ASSERT_TRUE(ReadCompteSelectionIntoMask(read.mask, windows.GetHandle(), kWindows, compte)) << c.name;
        EXPECT_EQ(Selected(read.mask, kWindows), Selected(mask.mask, kBig)) << c.name;
        // Written again in big-endian, the mask read from the Windows form must give the first
        // bytes, so neither the change of encoding nor the reading may alter a criterion.
        CPStackHandle again = Build(read.mask, kBig);
        EXPECT_EQ(BytesOf(again.GetHandle()), c.bytes) << c.name;
    }
}

// ---- Round trips ----------------------------------------------------------------------------------

// Masks over every mode of every row and every amount kind.
std::vector<std::function<void(QLRSelectionMask&)>> EveryRow() {
    std::vector<std::function<void(QLRSelectionMask&)>> rows;
    for (std::int16_t mode = 1; mode <= 7; ++mode) {
        for (std::int16_t kind = 1; kind <= 3; ++kind) {
            // The editor keeps an expense between a and b as -b to -a.
            const auto bounds = [=](double low, double high) {
                if (kind != 2)
                    return std::pair{low, high};
                return mode == 4 || mode == 5 ? std::pair{-high, -low} : std::pair{-low, -high};
            };
            // The lows fall exactly on amounts in the account (0 on operation 6, 80.5 on 2, 150 on
            // 4 and 5), where inclusive and strict comparisons differ.
            for (double low : {0.0, 80.5, 150.0}) {
                // The rows run after these loops have ended, so everything is captured by value,
                // `bounds` included. A captured reference to `mode` or `kind` would dangle.
                rows.push_back([=](QLRSelectionMask& m) {
                    m.montantMode = mode;
                    m.montantType = kind;
                    m.montantMin = bounds(low, 700).first;
                    m.montantMax = bounds(low, 700).second;
                });
            }
            rows.push_back([=](QLRSelectionMask& m) {
                // 13.42 is the VAT of operation 2 without its sign, so the bound sits exactly on
                // it.
                m.tvaMode = mode;
                m.tvaType = kind;
                m.tvaMin = bounds(13.42, 20).first;
                m.tvaMax = bounds(13.42, 20).second;
            });
        }
        // The kind stays as a new mask has it, and the bounds lie on both sides of zero.
        rows.push_back([=](QLRSelectionMask& m) {
            m.montantMode = mode;
            m.montantMin = -100;
            m.montantMax = 200;
        });
        rows.push_back([=](QLRSelectionMask& m) {
            m.dateMode = mode;
            SetText(m.dateMin, "03/05/2024");
            SetText(m.dateMax, "15/05/2024");
        });
        rows.push_back([=](QLRSelectionMask& m) {
            m.datePointeMode = mode;
            // Date bounds are texts and may be formulas, so these must survive the round trip as
            // well as plain dates do.
            SetText(m.datePointeMin, "DebM()");
            SetText(m.datePointeMax, "FinM()+5");
        });
        rows.push_back([=](QLRSelectionMask& m) {
            m.chequeMode = mode;
            SetText(m.chequeMin, "90");
            SetText(m.chequeMax, "100");
        });
        rows.push_back([=](QLRSelectionMask& m) {
            m.releveMode = mode;
            SetText(m.releveMin, "1");
            SetText(m.releveMax, "12");
        });
        rows.push_back([=](QLRSelectionMask& m) {
            m.pieceMode = mode;
            SetText(m.pieceMin, "F");
            SetText(m.pieceMax, "F-9");
        });
    }
    // The three low bits cover all eight combinations: 5, for example, ticks prevu and pointe but
    // not engage. 0 ticks none and 7 ticks all.
    for (int statuses = 0; statuses < 8; ++statuses)
        rows.push_back([=](QLRSelectionMask& m) {
            m.prevu = statuses & 1;
            m.engage = (statuses >> 1) & 1;
            m.pointe = (statuses >> 2) & 1;
        });
    // 9 is the id of no record in these lists, and 0 stands for having no record. As tiers and
    // tauxTVA hold one record each, {1, 2} also mixes a known id with an unknown one there.
    for (const std::vector<std::int16_t>& ids : std::vector<std::vector<std::int16_t>>{{1}, {1, 2}, {0}, {0, 2}, {9}})
        rows.push_back([=](QLRSelectionMask& m) {
            // The lists are made inside the row because it is run for more than one mask, and each
            // mask needs lists of its own.
            m.categories = MakeList(ids);
            m.modes = MakeList(ids);
            m.tiers = MakeList(ids);
            m.tauxTVA = MakeList(ids);
        });
    rows.push_back([](QLRSelectionMask& m) {
        std::fill(std::begin(m.mois), std::end(m.mois), 0);
        // Months are indexed from 0, so these are May and June.
        m.mois[4] = m.mois[5] = 1;
    });
    rows.push_back([](QLRSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0); });
    for (std::uint8_t any : {0, 1})
        rows.push_back([=](QLRSelectionMask& m) {
            // The literal is cut after \xC2 because e, d and f are hexadecimal digits and would be
            // taken into the escape. "pain\xC2lait" further down needs no cut, as l is not one.
            SetText(m.libelle, "gaz\xC2" "edf");
            m.libelleOperateur = any;
        });
    // The criteria point at different split lines: the label is that of Pain, while category 2 and
    // the amount of 100 are those of Lait. The round trip must not change whether they have to
    // meet on one line.
    rows.push_back([](QLRSelectionMask& m) {
        SetText(m.libelle, "pain");
        m.montantMode = 6;
        m.montantMin = 100;
        m.categories = MakeList({2});
    });
    return rows;
}

TEST_F(MaskSelectionsTest, MasksReadBackSelectTheSameOperationsAndASecondRoundTripChangesNothing) {
    for (std::size_t n = 0; const auto& fill : EveryRow()) {
        SCOPED_TRACE("row " + std::to_string(n++));
        for (std::uint8_t sousOps : {0, 1}) {
            Mask mask;
            fill(mask.mask);
            mask.mask.sousOps = sousOps;
            // These four settings are given values that a stored selection does not carry. They
            // come back as 4, 1 and two null lists, and the operations kept must not depend on
            // them.
            mask.mask.libelleMode = 2;
            mask.mask.selectionMode = 3;
            mask.mask.affectations = MakeList({1});
            mask.mask.affaires = MakeList({1});
            // The reference comes from the big-endian form, so the Windows pass is also compared
            // across encodings.
            const IDs expected = Selected(mask.mask);
            for (const CPDataEncoding& encoding : {kBig, kWindows}) {
                CPStackHandle first = Build(mask.mask, encoding);
                EXPECT_EQ(Selected(first.GetHandle(), encoding), expected);
                Mask read;
                ASSERT_TRUE(ReadCompteSelectionIntoMask(read.mask, first.GetHandle(), encoding, compte));
                EXPECT_EQ(read.mask.libelleMode, 4);
                EXPECT_EQ(read.mask.selectionMode, 1);
                EXPECT_EQ(read.mask.affectations, nullptr);
                EXPECT_EQ(read.mask.affaires, nullptr);
                CPStackHandle second = Build(read.mask, encoding);
                EXPECT_EQ(Selected(second.GetHandle(), encoding), expected);
                Mask again;
                ASSERT_TRUE(ReadCompteSelectionIntoMask(again.mask, second.GetHandle(), encoding, compte));
                CPStackHandle third = Build(again.mask, encoding);
                // The second and third selections are compared, not the first: a first reading may
                // tidy the mask, for instance by dropping an unknown id, and so change the bytes.
                // From then on nothing may move.
                EXPECT_EQ(BytesOf(third.GetHandle()), BytesOf(second.GetHandle()));
            }
        }
    }
}

TEST_F(MaskSelectionsTest, AMaskReadBackHoldsItsRowsAsTheEditorShowsThem) {
    Mask mask;
    QLRSelectionMask& m = mask.mask;
    m.dateMode = 4;
    // The day and month have no leading zero and must come back that way: the text is kept as
    // typed, not rewritten from a date.
    SetText(m.dateMin, "3/5/2024");
    SetText(m.dateMax, "DebM()+14");
    m.chequeMode = 6;
    // Nine digits do not fit the eight-byte slot, whose first byte is the length, so "1234567"
    // comes back. Mode 6 on a cheque number means "begins with", and it then looks for these seven
    // digits.
    SetText(m.chequeMin, "123456789");
    m.pieceMode = 3;
    SetText(m.pieceMin, "F-0001");
    m.prevu = 0;
    // 9 names no category and is dropped on reading; the others keep their order, giving {2, 1}
    // and not a sorted list.
    m.categories = MakeList({2, 9, 1});
    SetText(m.libelle, "pain\xC2lait");
    m.libelleOperateur = 0;
    std::fill(std::begin(m.mois), std::end(m.mois), 0);
    m.mois[11] = 1;
    m.montantMode = 5;
    m.montantType = 2;
    // Expense bounds are negative with the lower first, and both must return with sign and order
    // unchanged.
    m.montantMin = -50;
    m.montantMax = -10;
    CPStackHandle selection = Build(m, kBig);
    Mask read;
    ASSERT_TRUE(ReadCompteSelectionIntoMask(read.mask, selection.GetHandle(), kBig, compte));
    const QLRSelectionMask& r = read.mask;
    EXPECT_EQ(r.dateMode, 4);
    EXPECT_EQ(testing_pstring::Bytes(r.dateMin), "3/5/2024");
    EXPECT_EQ(testing_pstring::Bytes(r.dateMax), "DebM()+14");
    EXPECT_EQ(r.chequeMode, 6);
    EXPECT_EQ(testing_pstring::Bytes(r.chequeMin), "1234567");
    EXPECT_EQ(r.pieceMode, 3);
    EXPECT_EQ(testing_pstring::Bytes(r.pieceMin), "F-0001");
    EXPECT_EQ(r.prevu, 0);
    EXPECT_EQ(r.engage, 1);
    EXPECT_EQ(r.pointe, 1);
    EXPECT_EQ(IDsOf(r.categories), (std::vector<std::int16_t>{2, 1}));
    EXPECT_EQ(testing_pstring::Bytes(r.libelle), "pain\xC2lait");
    EXPECT_EQ(r.libelleOperateur, 0);
    EXPECT_EQ(r.mois[11], 1);
    EXPECT_EQ(r.mois[0], 0);
    EXPECT_EQ(r.montantMode, 5);
    EXPECT_EQ(r.montantType, 2);
    EXPECT_EQ(r.montantMin, -50);
    EXPECT_EQ(r.montantMax, -10);
    EXPECT_EQ(r.sousOps, 1);
    // A row that was not set reads back as mode 1, the one that makes no criterion.
    EXPECT_EQ(r.tvaMode, 1);

    // A selection that is not valid leaves the mask as it was.
    ByteVector damaged = BytesOf(selection.GetHandle());
    // Index 4 is the version byte of the first criterion, right after the four-byte count. The
    // damaged selection is read into the mask that is already filled, so that an early overwrite
    // of dateMode would show.
    damaged[4] = 1;
    CPStackHandle bad = testing_selection::HandleOf(damaged);
    EXPECT_FALSE(ReadCompteSelectionIntoMask(read.mask, bad.GetHandle(), kBig, compte));
    EXPECT_EQ(read.mask.dateMode, 4);
}

// ---- The call-backs -------------------------------------------------------------------------------

// A selection of one criterion on the subject, built by `add`.
CPStackHandle OneCriterion(const std::function<void(Handle)>& add) {
    CPStackHandle selection = CPStackHandle::FromHandle(NewSelection(kBig));
    add(selection.GetHandle());
    return selection;
}

// The text is passed with its length byte, hence Length() + 1: "EDF" makes four bytes. Comparator
// 1 asks for equality and 5 for a beginning, as the cases below show.
CPStackHandle NamedText(std::int16_t subject, const std::string& name, std::uint8_t comparator = 1,
                        std::uint8_t negative = 0) {
    return OneCriterion([&](Handle s) {
        CPPString text = P(name);
        CPStackHandle param =
            CPStackHandle::FromHandle(NewSelectionParam(9, text.GetPtr(), text.Length() + 1u, kBig));
        CPStackHandle criterion = CPStackHandle::FromHandle(
            NewSelectionCriterion(0, subject, negative, comparator, param.GetHandle(), kBig));
        AddSelectionCriterion(s, kBig, criterion.GetHandle());
    });
}

// The type of the parameter decides the test: 9 looks for a name, whatever its case, 10 for an id,
// and a date matches nothing. An empty name keeps operations that have no record, whereas a name
// found nowhere keeps none. Negation also keeps operations without a record: "not that mode" lets
// 3, 5, 6 and 7 through.
TEST_F(MaskSelectionsTest, RecordsAreTestedByNameOrById) {
    struct Case {
        const char* name;
        CPStackHandle selection;
        IDs expected;
    } cases[] = {
        {"a category's name", NamedText(1100, "LOYER"), {1}},
        {"no category", NamedText(1100, ""), {3, 4, 5, 6, 7}},
        {"a name no record bears", NamedText(1100, "Essence"), {}},
        {"not that mode", NamedText(1003, "carte", 1, 1), {1, 3, 5, 6, 7}},
        {"a third party that begins with E", NamedText(1102, "E", 5), {2}},
        {"a business case", NamedText(1103, "chantier"), {4}},
        {"an allocation", NamedText(1104, "Maison"), {4}},
        {"a VAT rate", NamedText(1009, "20 %"), {2}},
        {"a mode by id",
         OneCriterion([](Handle s) {
             // The id goes in as two raw bytes, so it is swapped first: 2 becomes 0x0200, which a
             // little-endian machine lays out as 00 02.
             const std::uint16_t id = SwapInt16(2);
             CPStackHandle param = CPStackHandle::FromHandle(NewSelectionParam(10, &id, 2, kBig));
             CPStackHandle criterion =
                 CPStackHandle::FromHandle(NewSelectionCriterion(0, 1003, 0, 1, param.GetHandle(), kBig));
             AddSelectionCriterion(s, kBig, criterion.GetHandle());
         }),
         {2, 4}},
        {"a mode by a date, which is no name", OneCriterion([](Handle s) {
             AddDateComparison(s, kBig, 0, 1003, 2, 1, 0);
         }),
         {}},
    };
    for (Case& c : cases)
        EXPECT_EQ(Selected(c.selection.GetHandle(), kBig), c.expected) << c.name;
}

// A walk holding answers keeps a selection's whole answer by record only when every criterion is on
// that record: operations of one category that differ by another subject must each be tested.
TEST_F(MaskSelectionsTest, WholeAnswersAreKeptByRecordOnlyForCriteriaOnThatRecord) {
    struct Criterion {
        std::uint8_t op;
        std::int16_t subject;
        const char* name;
        std::uint8_t negative;
    };
    const auto selectionOf = [](std::initializer_list<Criterion> criteria) {
        return OneCriterion([&](Handle s) {
            for (const Criterion& c : criteria) {
                CPPString text = P(c.name);
                CPStackHandle param =
                    CPStackHandle::FromHandle(NewSelectionParam(9, text.GetPtr(), text.Length() + 1u, kBig));
                CPStackHandle criterion = CPStackHandle::FromHandle(
                    NewSelectionCriterion(c.op, c.subject, c.negative, 1, param.GetHandle(), kBig));
                AddSelectionCriterion(s, kBig, criterion.GetHandle());
            }
        });
    };
    using namespace cp_selection_op;
    struct Case {
        const char* name;
        CPStackHandle selection;
        IDs expected;
    } cases[] = {
        {"no category and the mode Carte", selectionOf({{kAnd, 1100, "", 0}, {kAnd, 1003, "Carte", 0}}), {4}},
        {"no category and not the mode Carte", selectionOf({{kAnd, 1100, "", 0}, {kAnd, 1003, "Carte", 1}}),
         {3, 5, 6, 7}},
        {"no category and a label", selectionOf({{kAnd, 1100, "", 0}, {kAnd, 1001, "Courses", 0}}), {4}},
        {"Loyer or not Gaz, on categories alone", selectionOf({{kAnd, 1100, "Loyer", 0}, {kOr, 1100, "Gaz", 1}}),
         {1, 3, 4, 5, 6, 7}},
    };
    for (Case& c : cases)
        EXPECT_EQ(Selected(c.selection.GetHandle(), kBig), c.expected) << c.name;
}

// Held answers are kept by the selection's parameter and the record's id: another account, whose
// records bear other names under the same ids, or another selection, must not take them over.
TEST_F(MaskSelectionsTest, HeldAnswersFollowTheAccountAndTheSelection) {
    // The same two names under swapped ids, so an answer carried over from the other account is
    // wrong every time.
    FakeCompte other;
    Name(other.categories, 1, "Gaz", Categorie{});
    Name(other.categories, 2, "Loyer", Categorie{});
    const Operation& first = compte.operations.at(1);
    const Operation& second = compte.operations.at(2);
    ASSERT_EQ(first.categorie, 1);
    ASSERT_EQ(second.categorie, 2);
    CPStackHandle loyer = NamedText(1100, "LOYER");
    CPStackHandle gaz = NamedText(1100, "Gaz");
    // A single object goes through all the steps, and their order matters. Step 1 leaves "true"
    // for category 1, which step 2 must not reuse for the other account; step 4 leaves "false" for
    // category 2, which step 6 must not reuse for the other selection.
    QLRSelectionRecordAnswers answers;
    struct Step {
        const char* name;
        QLRCompteServices& account;
        const Operation& operation;
        Handle selection;
        bool expected;
    } steps[] = {
        {"category 1 is Loyer here", compte, first, loyer.GetHandle(), true},
        {"and Gaz in the other account", other, first, loyer.GetHandle(), false},
        {"category 2 is Loyer there", other, second, loyer.GetHandle(), true},
        {"and Gaz here again", compte, second, loyer.GetHandle(), false},
        {"another selection on the same category", compte, first, gaz.GetHandle(), false},
        {"its own answer for category 2", compte, second, gaz.GetHandle(), true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(EvaluateSelection(step.account, step.operation, step.selection, kBig, &answers), step.expected)
            << step.name;
}

TEST_F(MaskSelectionsTest, NumbersKeptAsTextsCompareRightAligned) {
    struct Case {
        const char* name;
        std::function<void(QLRSelectionMask&)> fill;
        IDs expected;
    } const cases[] = {
        {"cheques from 90 to 100",
         [](QLRSelectionMask& m) {
             // Aligned on the right, " 90", " 99" and "100" are in numeric order. Aligned on the
             // left, "100" would come before "90" and the range would be empty.
             m.chequeMode = 4;
             SetText(m.chequeMin, "90");
             SetText(m.chequeMax, "100");
         },
         {1, 5, 7}},
        {"cheques above 99",
         [](QLRSelectionMask& m) {
             // Mode 5 keeps what lies outside 0 to 99. Operations 2, 3, 4 and 6 have no cheque
             // number and fall outside as well, so they are kept along with number 100.
             m.chequeMode = 5;
             SetText(m.chequeMin, "0");
             SetText(m.chequeMax, "99");
         },
         {2, 3, 4, 5, 6}},
        {"cheques beginning with 9",
         [](QLRSelectionMask& m) {
             m.chequeMode = 6;
             SetText(m.chequeMin, "9");
         },
         {1, 7}},
        {"cheques ending with 0",
         [](QLRSelectionMask& m) {
             m.chequeMode = 7;
             SetText(m.chequeMin, "0");
         },
         {5, 7}},
        {"statements up to 12",
         [](QLRSelectionMask& m) {
             m.releveMode = 4;
             SetText(m.releveMin, "1");
             SetText(m.releveMax, "12");
         },
         {1}},
    };
    for (const Case& c : cases) {
        Mask mask;
        c.fill(mask.mask);
        mask.mask.sousOps = 0;
        EXPECT_EQ(Selected(mask.mask), c.expected) << c.name;
    }
}

TEST_F(MaskSelectionsTest, DatesStatusesAndMonths) {
    struct Case {
        const char* name;
        std::function<void(QLRSelectionMask&)> fill;
        IDs expected;
    } const cases[] = {
        {"reconciled on the 20th, or dated then",
         [](QLRSelectionMask& m) {
             // Mode 6 on a date means that day or later. Operation 2 passes by its reconciliation
             // date of 20 May, not by its own date of 10 May. Operation 5 has no reconciliation
             // date and passes by its own, 2 June.
             m.datePointeMode = 6;
             SetText(m.datePointeMin, "15/05/2024");
         },
         {2, 5}},
        {"dated from the first of the month to today",
         [](QLRSelectionMask& m) {
             m.dateMode = 4;
             // For these ids DebM() has to fall after 28 April, which leaves operation 3 out, and
             // no later than 3 May. The result therefore depends on the current date the fixture
             // works with.
             SetText(m.dateMin, "DebM()");
             SetText(m.dateMax, "15/05/2024");
         },
         {1, 2, 4, 6, 7}},
        {"reconciled or planned",
         [](QLRSelectionMask& m) { m.engage = 0; },
         {2, 3}},
        {"June or April",
         [](QLRSelectionMask& m) {
             // The months are cleared first because a new mask restricts none of them. Indexes 3
             // and 5 are months 4 and 6.
             std::fill(std::begin(m.mois), std::end(m.mois), 0);
             m.mois[3] = m.mois[5] = 1;
         },
         {3, 5}},
        {"no month ticked restricts nothing",
         [](QLRSelectionMask& m) { std::fill(std::begin(m.mois), std::end(m.mois), 0); },
         {1, 2, 3, 4, 5, 6, 7}},
        {"an allocation list makes no criterion", [](QLRSelectionMask& m) { m.affectations = MakeList({1}); },
         {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        Mask mask;
        c.fill(mask.mask);
        EXPECT_EQ(Selected(mask.mask), c.expected) << c.name;
    }
}

TEST_F(MaskSelectionsTest, SplitLinesTestTheirOwnFieldsAndTheirOperationsOthers) {
    const Operation& courses = compte.operations[4];
    // Pain, of -50 and in category 1, against an operation of -150 that has no category. These
    // differences decide which of the two calls must answer true. The mode exists on the operation
    // alone, and the split line is tested with it.
    const SousOperation& pain = compte.splits[1];
    struct Case {
        const char* name;
        CPStackHandle selection;
        bool operation, split;
    } cases[] = {
        {"the split line's label", NamedText(1001, "pain", 4), false, true},
        {"the operation's mode", NamedText(1003, "Carte"), true, true},
        {"not the operation's mode", NamedText(1003, "Carte", 1, 1), false, false},
        {"the split line's category", NamedText(1100, "Gaz"), false, false},
        {"not the split line's category", NamedText(1100, "Gaz", 1, 1), true, true},
        {"the split line's amount", OneCriterion([](Handle s) {
             // 50 matches the -50 of Pain, so this kind of amount is compared without its sign;
             // the operation's own 150 does not match.
             AddAmountComparison(s, kBig, 1008, 1002, 2, 1, 50, 0);
         }),
         false, true},
    };
    for (Case& c : cases) {
        EXPECT_EQ(EvaluateSelection(compte, courses, c.selection.GetHandle(), kBig), c.operation) << c.name;
        EXPECT_EQ(EvaluateSelectionOnSplitLine(compte, courses, pain, c.selection.GetHandle(), kBig), c.split)
            << c.name;
    }
}

TEST_F(MaskSelectionsTest, TheSplitLineSearchKeepsAnOperationThroughOneOfItsLines) {
    Mask mask;
    SetText(mask.mask.libelle, "lait");
    EXPECT_EQ(Selected(mask.mask), (IDs{4}));
    mask.mask.sousOps = 0;
    EXPECT_EQ(Selected(mask.mask), IDs{});

    mask.mask.sousOps = 1;
    CPStackHandle selection = Build(mask.mask, kBig);
    EXPECT_TRUE(SelectionHasSplitLineCriterion(selection.GetHandle(), kBig));
    // Taking the search out must leave the very bytes of a mask built without it, so the count of
    // criteria has to go down too. A second removal finds nothing and returns false.
    EXPECT_TRUE(RemoveSplitLineCriterion(selection.GetHandle(), kBig));
    EXPECT_FALSE(SelectionHasSplitLineCriterion(selection.GetHandle(), kBig));
    Mask without;
    SetText(without.mask.libelle, "lait");
    without.mask.sousOps = 0;
    CPStackHandle plain = Build(without.mask, kBig);
    EXPECT_EQ(BytesOf(selection.GetHandle()), BytesOf(plain.GetHandle()));
    EXPECT_FALSE(RemoveSplitLineCriterion(selection.GetHandle(), kBig));

    // A damaged nested selection keeps nothing.
    CPStackHandle searched = Build(mask.mask, kBig);
    ByteVector bytes = BytesOf(searched.GetHandle());
    // The nested selection comes last, so the place is counted from the end: version 1, operator
    // 1, subject 2, negation 1, comparator 1, type 2, length 4 and "lait" with its length byte 5,
    // which makes 17. Another search text moves it.
    bytes[bytes.size() - 17] = 1;  // the nested criterion's version
    CPStackHandle damaged = testing_selection::HandleOf(bytes);
    EXPECT_EQ(Selected(damaged.GetHandle(), kBig), IDs{});
}

TEST_F(MaskSelectionsTest, TheDateTraceWritesOnlyWhenSwitchedOn) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be taken off before the test returns.
    platform::SetSystemLogSink([&](const std::string& line) { lines.push_back(line); });
    Mask mask;
    mask.mask.dateMode = 2;
    SetText(mask.mask.dateMin, "10/05/2024");
    // The split lines of operation 4 stay out, leaving one comparison, and so one line, for each
    // operation.
    mask.mask.sousOps = 0;
    EXPECT_FALSE(IsSelectionDateTraceOn());
    EXPECT_EQ(Selected(mask.mask), (IDs{2}));
    EXPECT_TRUE(lines.empty());
    SetSelectionDateTrace(true);
    Selected(mask.mask);
    // The trace is switched off before the assertions: a failed ASSERT leaves the test at once and
    // would otherwise leave the trace on for the tests that follow.
    SetSelectionDateTrace(false);
    platform::SetSystemLogSink(nullptr);
    ASSERT_EQ(lines.size(), compte.operations.size());
    // The operation's date comes first and the bound second. Lines follow the walk, so index 1 is
    // operation 2 and index 5 is operation 6.
    EXPECT_EQ(lines[1], "Selection comparing dates : 10/05/24 - 10/05/24 for libelle EDF gaz");
    EXPECT_EQ(lines[5], "Selection comparing dates : 03/05/24 - 10/05/24 for libelle Z\xC3\xA9ro");
}

TEST_F(MaskSelectionsTest, AmountsFollowTheGroupsDecimals) {
    compte.operations[6].montant = 10.4;
    Mask mask;
    mask.mask.montantMode = 2;
    mask.mask.montantMin = 10;
    mask.mask.sousOps = 0;
    // With two decimals, 10.4 and 10 are 1040 and 1000 hundredths and stay apart.
    EXPECT_EQ(Selected(mask.mask), IDs{});
    testing_model::GroupDouble group;
    group.decimales = 0;
    // The scope points to `group` and is declared after it, so it is destroyed first.
    testing_model::CurrentGroupScope scope(&group);
    // The fraction is now on the bound. Without decimals it rounds to 10 and equals the amount.
    mask.mask.montantMin = 10.4;
    compte.operations[6].montant = 10;
    EXPECT_EQ(Selected(mask.mask), (IDs{6}));
}

// A bound is worked out once for many operations: it must still follow the decimals, and another
// selection with another bound at the same place.
TEST_F(MaskSelectionsTest, AnAmountBoundFollowsTheDecimalsAndTheSelectionItIsReadFrom) {
    compte.operations[6].montant = 10;
    const auto equalTo = [this](double amount) {
        Mask mask;
        mask.mask.montantMode = 2;
        mask.mask.montantMin = amount;
        mask.mask.sousOps = 0;
        return Build(mask.mask, kBig);
    };
    CPStackHandle selection = equalTo(10.4);
    EXPECT_EQ(Selected(selection.GetHandle(), kBig), IDs{});
    {
        testing_model::GroupDouble group;
        group.decimales = 0;
        testing_model::CurrentGroupScope scope(&group);
        // The same stored bound of 10.4 now counts as 10. A value kept from the walk before this
        // block would still miss operation 6, and one kept from this walk would wrongly match it
        // after the block.
        EXPECT_EQ(Selected(selection.GetHandle(), kBig), (IDs{6}));
    }
    EXPECT_EQ(Selected(selection.GetHandle(), kBig), IDs{});
    CPStackHandle other = equalTo(10);
    EXPECT_EQ(Selected(other.GetHandle(), kBig), (IDs{6}));
    // Going back to the first selection while the second still exists shows that the bound of 10
    // just worked out is not used for it.
    EXPECT_EQ(Selected(selection.GetHandle(), kBig), IDs{});
}

}  // namespace
}  // namespace mask_selections_test
