// The invoice selection mask: the criteria it builds, the documents they select, and its way
// back from a stored selection, through the group's set of saved masks.

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPSelectionWriters.h"
#include "model/records/QLRFacturesSelMask.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qlr_facture_subject;
using testing_masks::MakeList;

// The parts of a stored criterion that the tables below compare. The parameter's value is left
// out, so "paid only" and "unpaid only" expect the same entry here; the tests that select
// documents tell them apart.
struct Criterion {
    std::int16_t subject;
    std::uint8_t negative;
    std::uint8_t comparator;
    std::uint8_t pType;
};

// A mask whose lists are freed with it.
struct OwnedMask : QLRFacturesSelMask {
    // Declared because the deleted copy constructor would otherwise suppress the implicit default
    // one.
    OwnedMask() = default;
    // The destructor disposes the lists, so a copied mask would dispose the same handles a second
    // time.
    OwnedMask(const OwnedMask&) = delete;
    ~OwnedMask() { Dispose(*this); }
};

// Reads a list of ids into a vector so that two lists can be compared by content. A null list
// reads as empty, so the comparison treats no list and a list without ids as equal.
std::vector<std::int16_t> Ids(Handle list) {
    std::vector<std::int16_t> ids;
    if (list == nullptr)
        return ids;
    CPArray_T<std::int16_t> array(5);
    array.SetFromHandle(list);
    // Items are numbered from 1, so the last one is at GetCount() itself.
    for (std::uint32_t n = 1; n <= array.GetCount(); ++n) {
        std::int16_t id = 0;
        array.GetItem(n, id);
        ids.push_back(id);
    }
    return ids;
}

class FacturesSelMaskTest : public testing_invoices::InvoiceGroupTest {
protected:
    ~FacturesSelMaskTest() override { DisposeHandleAndClear(selection); }

    // Replaces the fixture's selection with the one built from the mask. The returned handle still
    // belongs to the fixture: a caller must not dispose it, and it is gone after the next Build.
    Handle Build(const QLRFacturesSelMask& mask) {
        DisposeHandleAndClear(selection);
        // EXPECT and not ASSERT, because ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(QLRFacturesSelMask::BuildSelection(mask, selection, encoding, group));
        return selection;
    }
    // Walks the stored selection from its header on. Each read moves offset forward, so the calls
    // have to follow the order of the stored parts: the header, then for each criterion its fixed
    // fields and its parameter data.
    std::vector<Criterion> Criteria(const QLRFacturesSelMask& mask) {
        Build(mask);
        std::vector<Criterion> criteria;
        CPSelection header;
        std::uint32_t offset = 0;
        EXPECT_TRUE(ReadSelectionHeader(selection, encoding, header, offset));
        for (std::int16_t n = 0; n < header.count; ++n) {
            CPSelectionCriteria c;
            ReadSelectionCriterion(selection, encoding, c, offset);
            criteria.push_back({c.subject, c.negative, c.comparator, c.param.pType});
            // Reading a criterion stops before its parameter's data. Without this step the next
            // pass would read that data as a criterion.
            SkipSelectionParamData(c.param, offset);
        }
        return criteria;
    }
    // The numbers of the documents (by their label) the mask selects.
    std::string Selected(const QLRFacturesSelMask& mask) {
        Build(mask);
        std::string selected;
        // Labels are joined in the order in which the documents were added, so an expected "BCD"
        // fixes both which documents pass and their order.
        for (const FactureHeader& header : documents)
            if (QLRFacturesSelMask::Matches(group, header, selection, encoding))
                selected += testing_pstring::Bytes(header.libelle);
        return selected;
    }
    // Adds a header to the fixture's own list only; nothing is stored in the group, since Matches
    // takes the header directly. A tiers of 0 makes a document without client.
    void AddDocument(const char* label, std::uint8_t etat, double ttc, std::uint8_t soldee, std::int16_t tiers,
                     std::uint16_t mois, CPDate date) {
        FactureHeader header;
        SetText(header.libelle, label);
        header.etat = etat;
        header.total_ttc = ttc;
        header.soldee = soldee;
        header.client = static_cast<std::uint16_t>(tiers);
        header.mois = mois;
        // One date goes into all three date fields, so a test need not care which of them a date
        // criterion reads for the document's kind.
        header.date = header.date_devis = header.date_bl = date;
        documents.push_back(header);
    }

    // Used both to build the selection and to read it back; the two must agree for the offsets and
    // values to make sense.
    CPDataEncoding encoding = CPDataEncoding::Native();
    Handle selection = nullptr;
    std::vector<FactureHeader> documents;
};

// With no setting changed the selection is still built and its header readable, with no criterion
// in it. The two documents differ in kind, sign of the total, payment, client and month, and both
// pass.
TEST_F(FacturesSelMaskTest, AFreshMaskBuildsNothingAndSelectsEverything) {
    OwnedMask mask;
    EXPECT_TRUE(Criteria(mask).empty());
    AddDocument("A", 1, 10.0, 0, 0, 3, MakeCPDate(1, 3, 2024));
    AddDocument("B", 3, -5.0, 1, client, 12, MakeCPDate(1, 12, 2023));
    EXPECT_EQ(Selected(mask), "AB");
}

// Each case changes a few fields of a fresh mask and lists all the criteria that must result.
// Leaving out one kind of three gives one negated criterion on the excluded kind; leaving one kind
// gives a plain criterion on it.
TEST_F(FacturesSelMaskTest, EachSettingBuildsItsCriterion) {
    const std::uint8_t kState = cp_selection_param::kState;
    const std::uint8_t kText = cp_selection_param::kText;
    const std::uint8_t kList = cp_selection_param::kList;
    const std::uint8_t kFlag = cp_selection_param::kFlag;
    const struct {
        const char* name;
        std::function<void(QLRFacturesSelMask&)> set;
        std::vector<Criterion> expected;
    } cases[] = {
        {"quotes and invoices: not a delivery note", [](auto& m) { m.bonsLivraison = 0; },
         {{kEtat, 1, 1, kState}}},
        {"invoices only", [](auto& m) { m.devis = m.bonsLivraison = 0; }, {{kEtat, 0, 1, kState}}},
        {"no kind at all reads as quotes", [](auto& m) { m.devis = m.bonsLivraison = m.factures = 0; },
         {{kEtat, 0, 1, kState}}},
        {"accepted quotes", [](auto& m) { m.devisEnCours = m.devisRefuses = 0; }, {{kEtatDevis, 0, 1, kState}}},
        {"one label word is contained", [](auto& m) { SetText(m.libelle, "cuisine"); }, {{kLibelle, 0, 4, kText}}},
        {"two label words make one list",
         [](auto& m) { SetText(m.libelle, "cuisine\xC2\x0D" "bain\x03"); },
         {{kLibelle, 0, 4, kList}}},
        {"paid only", [](auto& m) { m.nonSoldees = 0; }, {{kSoldee, 0, 1, kFlag}}},
        {"unpaid only", [](auto& m) { m.soldees = 0; }, {{kSoldee, 0, 1, kFlag}}},
        {"January and February", [](auto& m) { std::memset(m.mois + 2, 0, 10); }, {{kMois, 0, 1, kList}}},
        {"criteria stand in their order",
         [](auto& m) {
             // The fields are filled in the reverse of the expected order, where the date comes
             // first and the reminders last. Modes become comparators: mode 6 gives 5 for the date
             // and the reminders alike, mode 2 gives 1, and mode 4 gives a range with comparator
             // 0.
             m.relancesMode = 6;
             m.relancesMin = 2;
             m.totalTTCMode = 4;
             m.totalTTCMax = 9.0;
             m.noFactureMode = 2;
             SetText(m.noFactureMin, "F-1");
             m.dateMode = 6;
             // The mask holds dates as text; the build turns this one into a date parameter, as
             // the expected kDate type shows.
             SetText(m.dateMin, "01/01/2024");
         },
         {{kDate, 0, 5, cp_selection_param::kDate},
          {kNoFacture, 0, 1, kText},
          {kTotalTTC, 0, 0, cp_selection_param::kRange},
          {kRelances, 0, 5, cp_selection_param::kShort}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedMask mask;
        c.set(mask);
        const std::vector<Criterion> got = Criteria(mask);
        // Has to stop the test on a difference, because the loop below indexes both vectors with
        // the same n.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].subject, c.expected[n].subject) << n;
            EXPECT_EQ(got[n].negative, c.expected[n].negative) << n;
            EXPECT_EQ(got[n].comparator, c.expected[n].comparator) << n;
            EXPECT_EQ(got[n].pType, c.expected[n].pType) << n;
        }
    }
}

// Runs the built criteria against six documents chosen to sit on and around the limits used below,
// so that an off-by-one in a bound or a swapped negation changes the expected letters.
TEST_F(FacturesSelMaskTest, CriteriaSelectTheDocumentsTheyDescribe) {
    AddDocument("A", 1, 50.0, 0, 0, 1, MakeCPDate(5, 1, 2024));
    AddDocument("B", 2, 100.0, 1, client, 2, MakeCPDate(5, 2, 2024));
    AddDocument("C", 3, 150.0, 1, client, 3, MakeCPDate(5, 3, 2024));
    // Its month field says 2 while its date is 5 April, so it passes both "January and February"
    // and "dated from 1 March": the month criterion reads the field, not the date. Its total sits
    // exactly on the upper bound of 200.
    AddDocument("D", 3, 200.0, 0, 0, 2, MakeCPDate(5, 4, 2024));
    AddDocument("E", 3, 250.0, 0, 0, 12, MakeCPDate(5, 5, 2024));
    // One cent over the bound of 200, so it falls outside the range that still takes D.
    AddDocument("F", 3, 200.01, 0, 0, 6, MakeCPDate(5, 6, 2024));
    const struct {
        const char* name;
        std::function<void(QLRFacturesSelMask&)> set;
        const char* expected;
    } cases[] = {
        {"not delivery notes", [](auto& m) { m.bonsLivraison = 0; }, "ACDEF"},
        {"delivery notes only", [](auto& m) { m.devis = m.factures = 0; }, "B"},
        {"paid only", [](auto& m) { m.nonSoldees = 0; }, "BC"},
        {"unpaid only", [](auto& m) { m.soldees = 0; }, "ADEF"},
        {"total including VAT from 100 to 200",
         [](auto& m) {
             // Mode 4 includes both bounds: B at 100 and D at 200 are selected along with C at
             // 150.
             m.totalTTCMode = 4;
             m.totalTTCMin = 100.0;
             m.totalTTCMax = 200.0;
         },
         "BCD"},
        {"outside 100 to 200",
         [](auto& m) {
             // Mode 5 is the exact complement: the bounds themselves are left out, which keeps A
             // at 50, E at 250 and F at 200.01.
             m.totalTTCMode = 5;
             m.totalTTCMin = 100.0;
             m.totalTTCMax = 200.0;
         },
         "AEF"},
        {"without client", [](auto& m) { m.clients = MakeList({0}); }, "ADEF"},
        {"this client", [&](auto& m) { m.clients = MakeList({client}); }, "BC"},
        {"January and February", [](auto& m) { std::memset(m.mois + 2, 0, 10); }, "ABD"},
        {"dated from 1 March", [](auto& m) {
             // Mode 6 uses only the lower value: B of 5 February is left out, and C of 5 March and
             // the later ones stay.
             m.dateMode = 6;
             SetText(m.dateMin, "01/03/2024");
         }, "CDEF"},
        {"label words, any of them", [](auto& m) { SetText(m.libelle, "a\xC2" "e"); }, "AE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedMask mask;
        c.set(mask);
        EXPECT_EQ(Selected(mask), c.expected);
    }
}

// A criterion whose subject code is not recognised counts as met, so it does not narrow the
// selection; negated, it is turned round like the others and rejects the document.
TEST_F(FacturesSelMaskTest, UnknownCodesPassUnlessNegated) {
    const std::uint8_t flag = 1;
    Handle param = NewSelectionParam(cp_selection_param::kFlag, &flag, 1, encoding);
    CPSelectionParam header;
    std::uint32_t offset = 0;
    // Leaves offset just after the parameter's header, at its single byte of data, which is where
    // EvaluateCriterion expects to start.
    ReadSelectionParam(param, encoding, header, offset);
    FactureHeader facture;
    for (const std::uint8_t negative : {0, 1}) {
        // EvaluateCriterion moves the offset it is given, so each pass works on its own copy.
        std::uint32_t at = offset;
        EXPECT_EQ(QLRFacturesSelMask::EvaluateCriterion(&group, &facture, param, encoding, 1023, negative, 1, header,
                                                        at),
                  negative == 0);
        // The data byte is stepped over even though the subject is unknown, so a caller going
        // through several criteria would land on the next one.
        EXPECT_EQ(at, offset + 1);
    }
    DisposeHandle(param);
}

// A date as the user writes it in short, which is how a stored date comes back.
template <std::size_t N>
void SetShortDate(unsigned char (&field)[N], std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    Str255 text;
    DateToPString(MakeCPDate(day, month, year), text);
    // The first byte of the field holds the length, which leaves N - 1 for the characters.
    CopyPString(field, text, N - 1);
}

// Saves each mask in the group's set as a selection and reads it back. Text dates are written
// through SetShortDate where the field holds a real date, because the comparison is byte by byte
// and another spelling of the same day would fail it.
TEST_F(FacturesSelMaskTest, StoredMasksComeBackFieldByField) {
    const std::int16_t affaire = testing_group_comptes::AddNamed(group.GetAffairesSet(), "Salon", UserAffaire());
    const std::int16_t mode = testing_group_comptes::AddNamed(group.GetModesSet(), "Virement", Mode());
    const std::int16_t affectation = testing_group_comptes::AddNamed(group.GetAffectationsSet(), "Atelier",
                                                                     Affectation());
    const std::function<void(QLRFacturesSelMask&)> masks[] = {
        [](auto&) {},
        [](auto& m) {
            m.dateMode = 4;
            SetShortDate(m.dateMin, 1, 1, 2024);
            SetShortDate(m.dateMax, 31, 12, 2024);
            m.numeroMode = 3;
            SetText(m.numeroMin, "F-2024-001");
            m.libelleMode = 0;
            SetText(m.libelle, "cuisine\xC2" "bain");
            m.bonsLivraison = 0;
            m.devisEnCours = 0;
        },
        [&](auto& m) {
            m.factures = 0;
            m.devisAcceptes = m.devisRefuses = 0;
            m.dateDevisMode = 6;
            // Words instead of a date must come back as they were typed. The literal is split
            // because the b of "but" is a hexadecimal digit and would be taken into the \x8E
            // escape.
            SetText(m.dateDevisMin, "d\x8E" "but du mois");
            m.noBLMode = 7;
            SetText(m.noBLMin, "BL");
            m.dateFactureMode = 5;
            SetShortDate(m.dateFactureMin, 1, 2, 2024);
            SetShortDate(m.dateFactureMax, 29, 2, 2024);
            SetText(m.reference, "REF-9");
            m.totalHTMode = 7;
            m.totalHTMin = 99.5;
            m.soldeMode = 2;
            m.soldeMin = 12.25;
            m.soldees = 0;
            m.relancesMode = 4;
            m.relancesMin = 1;
            m.relancesMax = 3;
            // Index 0 is January, so this takes July and August out of the twelve months.
            m.mois[6] = m.mois[7] = 0;
            // The 0 stands for documents without client and has to survive storage beside a real
            // client's id.
            m.clients = MakeList({0, client});
            m.affaires = MakeList({affaire});
            m.modes = MakeList({mode});
            m.affectations = MakeList({affectation});
        },
        [](auto& m) {
            m.echeanceMode = 7;
            SetShortDate(m.echeanceMin, 15, 6, 2024);
            m.noDevisMode = 2;
            SetText(m.noDevisMin, "D-7");
            m.dateBLMode = 2;
            SetShortDate(m.dateBLMin, 2, 2, 2024);
            m.nonSoldees = 0;
            m.totalTTCMode = 6;
            m.totalTTCMin = -40.0;
        },
    };
    QLRUserFacturesSelSet* set = dynamic_cast<QLRUserFacturesSelSet*>(group.GetFacturesSelSet());
    ASSERT_NE(set, nullptr);
    int index = 0;
    for (const auto& fill : masks) {
        SCOPED_TRACE(index);
        OwnedMask mask;
        fill(mask);
        // An id of 0 goes in with a mask that is not in the set yet; PutMask must replace it with
        // the new one's id.
        std::int16_t id = 0;
        // The index is raised here, after the trace took it, so a failure traced as 0 concerns
        // "Masque 1".
        const std::string name = "Masque " + std::to_string(++index);
        ASSERT_TRUE(set->PutMask(id, testing_pstring::P(name), mask));
        EXPECT_NE(id, 0);
        Str255 stored;
        set->GetName(id, stored);
        EXPECT_EQ(testing_pstring::Bytes(stored), name);
        OwnedMask read;
        // Set to a value that GetMask must overwrite; otherwise the check for 1 could pass on a
        // mode that was never touched.
        read.selectionMode = 4;
        ASSERT_TRUE(set->GetMask(id, read));
        EXPECT_EQ(read.selectionMode, 1);
        // Field by field: every byte but the lists', which are compared by their ids.
        unsigned char plainRead[sizeof(QLRFacturesSelMask)];
        // The bytes are compared in copies, because the list handles have to be blanked for the
        // comparison while the masks still need them, for the id checks below and for their
        // disposal.
        unsigned char plainMask[sizeof(QLRFacturesSelMask)];
        std::memcpy(plainRead, static_cast<const void*>(&read), sizeof plainRead);
        std::memcpy(plainMask, static_cast<const void*>(&mask), sizeof plainMask);
        // Clears four handles in a row starting at modes. This relies on the four lists standing
        // next to each other in the mask with modes first, so moving one of them means changing
        // this line.
        for (unsigned char* bytes : {plainRead, plainMask})
            std::memset(bytes + offsetof(QLRFacturesSelMask, modes), 0, 4 * sizeof(Handle));
        // A loop rather than one memcmp, so that a failure gives the offset, from which the
        // differing field can be found.
        for (std::size_t at = 0; at < sizeof plainMask; ++at)
            ASSERT_EQ(plainRead[at], plainMask[at]) << "byte " << at;
        EXPECT_EQ(Ids(read.clients), Ids(mask.clients));
        EXPECT_EQ(Ids(read.affaires), Ids(mask.affaires));
        EXPECT_EQ(Ids(read.modes), Ids(mask.modes));
        EXPECT_EQ(Ids(read.affectations), Ids(mask.affectations));
    }
}

TEST_F(FacturesSelMaskTest, CopyKeepsTheTargetsModeAndOwnsItsLists) {
    OwnedMask source;
    source.selectionMode = 3;
    source.clients = MakeList({client});
    SetText(source.libelle, "devis");
    OwnedMask target;
    target.selectionMode = 2;
    target.modes = MakeList({4});
    QLRFacturesSelMask::Copy(target, source);
    EXPECT_EQ(target.selectionMode, 2);
    EXPECT_EQ(testing_pstring::Bytes(target.libelle), "devis");
    // The target's own list is gone because the source has none: lists are replaced, not merged.
    EXPECT_EQ(target.modes, nullptr);
    ASSERT_NE(target.clients, nullptr);
    // Each mask disposes its lists, so the copy needs a handle of its own with the same ids.
    EXPECT_NE(target.clients, source.clients);
    EXPECT_EQ(Ids(target.clients), Ids(source.clients));
    // Copied again over itself's own copy: nothing is freed twice (the sanitizers watch).
    QLRFacturesSelMask::Copy(target, source);
    // Copying a mask onto itself must keep its lists; disposing the target's lists before
    // duplicating the source's would lose them here.
    QLRFacturesSelMask::Copy(target, target);
    EXPECT_EQ(Ids(target.clients), Ids(source.clients));
}

TEST_F(FacturesSelMaskTest, AFailedBuildLeavesNoHalfMadeSelection) {
    OwnedMask mask;
    // The label alone would build a criterion, so the refusal below is due to the client list.
    SetText(mask.libelle, "cuisine");
    // A list that says it holds three ids and holds one.
    mask.clients = NewHandleFromData("\x00\x03\x00\x01", 4);
    Handle former = NewHandleChecked(4);
    // built is passed by reference and former keeps the same handle. After the failure built is
    // null, yet former is still disposed below: BuildSelection does not free a handle it receives.
    Handle built = former;
    EXPECT_FALSE(QLRFacturesSelMask::BuildSelection(mask, built, encoding, group));
    EXPECT_EQ(built, nullptr);
    DisposeHandle(former);
}

TEST_F(FacturesSelMaskTest, UnreadableSelectionsAreRefused) {
    Handle damaged = NewHandleFromData("\x00\x00\x00\x05\x00\x00", 6);
    OwnedMask mask;
    mask.selectionMode = 3;
    // A refused read returns false and leaves the mask's mode as it was.
    EXPECT_FALSE(QLRFacturesSelMask::FromSelection(mask, damaged, encoding, group));
    EXPECT_EQ(mask.selectionMode, 3);
    // A damaged or null selection selects no document, unlike a readable one without criteria,
    // which selects them all.
    EXPECT_FALSE(QLRFacturesSelMask::Matches(group, FactureHeader(), damaged, encoding));
    EXPECT_FALSE(QLRFacturesSelMask::Matches(group, FactureHeader(), nullptr, encoding));
    DisposeHandle(damaged);
}

}  // namespace
