/*
 * Exercises the text export and import of a typed record set: records go out as lines of fields
 * through a formatted stream, and lines come back as added, rewritten or skipped records. The set
 * drives the transfer, a structure describes the fields of a record, and a columns object says
 * which field each column holds and whether it is imported. Alerts are scripted before the call,
 * and progress is read afterwards from the prompt double built last. The final test sends a wider
 * record through four stream formats and compares the copies byte by byte.
 */
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_sets;
using testing_prompts::ScriptedPrompts;
using testing_stream::Content;
using testing_stream::Over;

// ---- A small record with a name, a text, a whole number and an amount -----------------------

#pragma pack(push, 2)
struct Tarif {
    // A Pascal string: after the length byte there is room for 12 characters, so a longer imported
    // code is cut to 12. One padding byte follows at offset 13, which puts quantite at 14 and prix
    // at 16, 24 bytes in all.
    unsigned char code[13];
    std::int16_t quantite;
    double prix;
};
#pragma pack(pop)

using namespace cp_field_type;

// The order gives the field numbers, counted from 1: the name is field 1, then code, quantite and
// prix are 2, 3 and 4. TarifStructure::GetFieldName relies on it, so a field added here needs its
// text at the matching place in kNames and a wider range check there.
constexpr CPFieldEntry kTarifFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Tarif, code, "code", kPString),
    CP_FIELD(Tarif, quantite, "qte ", kShort),
    CP_FIELD(Tarif, prix, "prix", kNumber),
};

// "Nom", "Code", "Quantité", "Prix" (Mac Roman).
class TarifStructure : public CPResourceStructure_T<Tarif> {
public:
    explicit TarifStructure(CPResourceSet_T<Tarif>* set) : CPResourceStructure_T<Tarif>(set, CPFieldTable{kTarifFields}) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        static const char* const kNames[] = {"Code", "Quantit\x8E", "Prix"};
        // Field 1, the name, and numbers outside the table go to the base class. Without this
        // check n - 2 would index outside kNames; for n = 3 the index is 1, the quantity.
        if (n < 2 || n > 4) {
            CPResourceStructure::GetFieldName(n, name);
            return;
        }
        testing_describe::SetPString(name, kNames[n - 2]);
    }
};

// Columns of the user's choice: a field name (empty for none) and its import flag each.
class ChosenColumns : public CPImExStructure {
public:
    struct Column {
        std::string name;
        bool imported = true;
    };

    // A kind other than 0 reaches the base class as true and stands for a title line: export then
    // writes one first and import skips the first line.
    ChosenColumns(std::int16_t kind, std::vector<Column> columns) : CPImExStructure(kind != 0), mColumns(std::move(columns)) {}

    std::int16_t CountFields() override { return static_cast<std::int16_t>(mColumns.size()); }
    // Columns count from 1, so column 1 is mColumns[0]. The name is emptied before the range
    // check, so a refused column hands back an empty name, while imported keeps the caller's
    // value.
    bool GetFieldName(std::int16_t column, StringPtr name, bool& imported) override {
        name[0] = 0;
        if (column < 1 || column > CountFields())
            return false;
        const Column& c = mColumns[static_cast<std::size_t>(column) - 1];
        testing_describe::SetPString(name, c.name);
        imported = c.imported;
        return true;
    }
    // The comparison is exact, case and accents included, and the first column of that name wins.
    // Without a match, column and imported are left as they were, so the caller must look at the
    // result first.
    bool FindField(ConstStringPtr name, std::int16_t& column, bool& imported) override {
        for (std::size_t i = 0; i < mColumns.size(); ++i) {
            if (mColumns[i].name == Bytes(name)) {
                column = static_cast<std::int16_t>(i + 1);
                imported = mColumns[i].imported;
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Column> mColumns;
};

// A set that matches imported lines to its records by position.
class PositionSet : public CPResourceSet_T<Tarif> {
public:
    using CPResourceSet_T<Tarif>::CPResourceSet_T;
    bool ImportsByPosition() override { return true; }
};

// Progress is compared as a list of strings, one per step: "begin" with its text, "percent" with a
// number, "message" with a text, and "end".
const std::string kProgressImport = "begin Importation en cours de Ressources...";
const std::string kProgressExport = "begin Exportation en cours des Ressources...";
// The prompts are UTF-8, whereas the record and field names in these tests are Mac Roman. The
// literal is split after \xA9 because the following e is a hexadecimal digit and would be drawn
// into the escape. \xC2\xA0 is the no-break space before the question mark.
const std::string kReplaceQuestion = "Des donn\xC3\xA9" "es identiques existent d\xC3\xA9j\xC3\xA0, les remplacer\xC2\xA0?";
const std::string kNameMissing = "Vous devez obligatoirement importer la rubrique Nom\xC2\xA0!";

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string Text(const char (&bytes)[N]) {
    // N counts the literal's terminating NUL, so N - 1 drops that one and keeps those inside.
    // Building the string from the bare pointer would stop at the first NUL.
    return std::string(bytes, N - 1);
}

std::string CannotImport(const std::string& text, const std::string& field) {
    return "Impossible d'importer " + text + " dans " + field + "\xC2\xA0!";
}

ChosenColumns AllTarifColumns(std::int16_t kind) {
    return ChosenColumns(kind, {{"Nom"}, {"Code"}, {"Quantit\x8E"}, {"Prix"}});
}

class TarifImExTest : public testing_locale::ParisTest {
protected:
    // Add may rewrite the name it is given to make it unique, so it gets a local copy, and the
    // stored name can differ from the one asked for. The record starts zeroed, so a short code is
    // followed by zeros. The id returned is the one the set proposed, ready to be passed to
    // Export.
    std::int16_t AddTarif(CPResourceSet_T<Tarif>& into, const std::string& name, const std::string& code,
                          std::int16_t quantite, double prix) {
        Tarif record{};
        testing_describe::SetPString(record.code, code);
        record.quantite = quantite;
        record.prix = prix;
        const std::int16_t id = into.GetUniqueID();
        CPPString text = P(name);
        into.Add(id, text, record);
        return id;
    }

    // Every record as "name|code|quantite|prix", in index order.
    std::vector<std::string> Records(CPResourceSet_T<Tarif>& of) {
        std::vector<std::string> rows;
        for (const std::int16_t id : IDsInOrder(of)) {
            Tarif record{};
            of.Get(id, record);
            // std::to_string gives a double six decimals, so a prix of 2.5 is compared as
            // "2.500000".
            rows.push_back(NameOf(of, id) + "|" + Bytes(record.code) + "|" + std::to_string(record.quantite) + "|" +
                           std::to_string(record.prix));
        }
        return rows;
    }

    // Works on the fixture's own set, so records from earlier calls in the same test stay and take
    // part in the next import. Tests that need an empty set for each case build one themselves.
    void Import(const std::string& text, CPImExStructure& columns, bool replace = false, bool ask = false) {
        CPHandleStream bytes = Over(text);
        // With false the stream ends its lines with CR LF, with true with CR alone.
        CPTabCrStream stream(bytes, false);
        set.ImportFromStream(stream, structure, columns, replace, ask);
    }

    // The lines follow the order of ids, not that of the set, and an empty list still goes through
    // the export, which may have a title line to write.
    std::string Export(CPImExStructure& columns, const std::vector<std::int16_t>& ids) {
        CPArray_T<std::int16_t> array;
        for (const std::int16_t id : ids)
            array.AddItem(id);
        CPHandleStream bytes(true, true);
        CPTabCrStream stream(bytes, false);
        set.ExportToStream(stream, array, structure, columns);
        return Content(bytes);
    }

    // The order of these members matters: set is given the address of storage and structure that
    // of set, so each must be built after the one it points to and destroyed before it.
    ScriptedPrompts prompts;
    EncodedStorage storage;
    CPResourceSet_T<Tarif> set{&storage, FourCC("TARF")};
    TarifStructure structure{&set};
};

// ---- Export ---------------------------------------------------------------------------------------

TEST_F(TarifImExTest, ExportWritesTheTitleLineThenOneLinePerRecord) {
    const std::int16_t pomme = AddTarif(set, "Pomme", "P-1", 12, 2.5);
    const std::int16_t poire = AddTarif(set, "Poire", "", -3, 0);
    struct Case {
        std::int16_t kind;
        std::vector<std::int16_t> ids;
        std::string text;
    };
    // The title repeats the column names as they were chosen, even "Inconnu", which no field
    // answers to. In the record lines that column and the nameless one are empty but keep their
    // tabs, so the columns stay aligned. Code is written although its import flag is off: the flag
    // does not affect export. The amount 2.5 becomes "2,5" under the Paris locale.
    const std::string title = "Prix\t\tNom\tCode\tInconnu\r\n";
    const std::string lines = "2,5\t\tPomme\tP-1\t\r\n0\t\tPoire\t\t\r\n";
    const Case cases[] = {
        {1, {pomme, poire}, title + lines},
        {0, {pomme, poire}, lines},
        {1, {}, title},
        {0, {}, ""},
    };
    for (const Case& c : cases) {
        // A column without a field, one that is not imported and one the structure does not know.
        ChosenColumns columns(c.kind, {{"Prix"}, {""}, {"Nom"}, {"Code", false}, {"Inconnu"}});
        EXPECT_EQ(Export(columns, c.ids), c.text) << c.kind << " " << c.ids.size();
    }
}

// Four records give steps of 25 percent, one after each line. No index is attached to the set, so
// ExportAll follows the order in which the records were added.
TEST_F(TarifImExTest, ExportShowsItsProgressAndExportAllTakesTheIndexOrder) {
    for (int i = 1; i <= 4; ++i)
        AddTarif(set, "T" + std::to_string(i), "", static_cast<std::int16_t>(i), 0);
    ChosenColumns columns(0, {{"Nom"}, {"Quantit\x8E"}});
    CPHandleStream bytes(true, true);
    CPTabCrStream stream(bytes, true);
    set.ExportAll(stream, structure, columns);
    EXPECT_EQ(Content(bytes), "T1\t1\rT2\t2\rT3\t3\rT4\t4\r");
    EXPECT_EQ(prompts.Progress(),
              (std::vector<std::string>{kProgressExport, "percent 25", "percent 50", "percent 75", "percent 100", "end"}));
}

// ---- Import by name -------------------------------------------------------------------------------

TEST_F(TarifImExTest, ImportAddsNewNamesAndSkipsATitleLine) {
    struct Case {
        std::int16_t kind;
        std::string text;
    };
    // Both texts must give the same two records. The first has a title line to skip; the second
    // lacks the line end after its last line, which must still be imported. The amounts use a
    // comma in one line and a point in the other, and both are read.
    const Case cases[] = {
        {1, "Nom\tCode\tQuantit\x8E\tPrix\r\nPomme\tP-1\t12\t2,5\r\nPoire\tP-2\t-3\t1.25\r\n"},
        {0, "Pomme\tP-1\t12\t2,5\r\nPoire\tP-2\t-3\t1.25"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts quiet;
        EncodedStorage fresh;
        CPResourceSet_T<Tarif> into(&fresh, FourCC("TARF"));
        TarifStructure descriptor(&into);
        ChosenColumns columns = AllTarifColumns(c.kind);
        CPHandleStream bytes = Over(c.text);
        CPTabCrStream stream(bytes, false);
        into.ImportFromStream(stream, descriptor, columns, false, false);
        EXPECT_EQ(Records(into),
                  (std::vector<std::string>{"Pomme|P-1|12|2.500000", "Poire|P-2|-3|1.250000"}))
            << c.kind;
        const std::string last = c.kind == 1 ? "percent 66" : "percent 50";
        EXPECT_EQ(quiet.Progress(), (std::vector<std::string>{kProgressImport, last, "percent 100", "end"}));
    }
}

// The name is what an imported line is matched by, so an import that cannot supply it stops at the
// first line. The check comes before the progress starts, hence the empty progress list and the
// single alert.
TEST_F(TarifImExTest, AMissingNameColumnIsReportedAndNothingIsImported) {
    struct Case {
        const char* what;
        ChosenColumns columns;
        std::string text;
    };
    // In the third case the columns do include Nom, but the first line has two fields and does not
    // reach it. The second line has a name, yet nothing is imported, because the first line
    // decides.
    const Case cases[] = {
        {"no column", ChosenColumns(0, {{"Code"}, {"Prix"}}), "P-1\t2\r\n"},
        {"not imported", ChosenColumns(0, {{"Nom", false}, {"Prix"}}), "Pomme\t2\r\n"},
        {"past the first line", ChosenColumns(0, {{"Prix"}, {"Code"}, {"Nom"}}), "2\tP-1\r\n2\tP-1\tPomme\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts expected;
        expected.ExpectAlert(kNameMissing);
        ChosenColumns columns = c.columns;
        Import(c.text, columns);
        EXPECT_EQ(set.CountResources(), 0) << c.what;
        EXPECT_EQ(expected.Progress(), std::vector<std::string>{}) << c.what;
    }
}

// A text that is no number leaves the field at its starting value, 0 here, and raises one alert
// naming the text and the field. Prix is placed before Code on purpose: the code must still be
// read after the refusal.
TEST_F(TarifImExTest, ATextAFieldRefusesIsReportedAndTheLineGoesOn) {
    prompts.ExpectAlert(CannotImport("beaucoup", "Prix")).ExpectAlert(CannotImport("x^2", "Prix"));
    ChosenColumns columns(0, {{"Nom"}, {"Prix"}, {"Code"}});
    Import("Pomme\tbeaucoup\tP-1\r\nPoire\tx^2\tP-2\r\n", columns);
    EXPECT_EQ(Records(set), (std::vector<std::string>{"Pomme|P-1|0|0.000000", "Poire|P-2|0|0.000000"}));
}

TEST_F(TarifImExTest, ExistingNamesChangeOnlyWhenReplacing) {
    struct Case {
        const char* what;
        bool replace;
        bool ask;
        std::optional<int> answer;  // the button pressed when asked: 1 "Oui", 2 "Non"
        bool replaced;
    };
    // With replacing off the ask flag has no effect, so no alert is scripted for that case. Prune
    // is new and is added in all four cases, whatever the answer.
    const Case cases[] = {
        {"replace off", false, true, std::nullopt, false},
        {"replace without asking", true, false, std::nullopt, true},
        {"asked, yes", true, true, 1, true},
        {"asked, no", true, true, 2, false},
    };
    for (const Case& c : cases) {
        ScriptedPrompts script;
        EncodedStorage fresh;
        CPResourceSet_T<Tarif> into(&fresh, FourCC("TARF"));
        TarifStructure descriptor(&into);
        AddTarif(into, "Pomme", "old", 1, 1);
        AddTarif(into, "Poire", "old", 1, 1);
        // One alert is scripted although two lines, Pomme and Poire, match existing records: the
        // question is asked once and its answer holds for the rest of the import.
        if (c.answer)
            script.ExpectAlert(kReplaceQuestion, *c.answer);
        ChosenColumns columns = AllTarifColumns(0);
        CPHandleStream bytes = Over("Pomme\tnew\t2\t2\r\nPrune\tnew\t3\t3\r\nPoire\tnew\t2\t2\r\n");
        CPTabCrStream stream(bytes, false);
        into.ImportFromStream(stream, descriptor, columns, c.replace, c.ask);

        const std::string kept = c.replaced ? "new|2|2.000000" : "old|1|1.000000";
        EXPECT_EQ(Records(into), (std::vector<std::string>{"Pomme|" + kept, "Poire|" + kept, "Prune|new|3|3.000000"}))
            << c.what;
        // The question interrupts the progress display, so the import sets its message again
        // before going on. Three lines give 33, 66 and 100 percent, and the question comes up on
        // the first.
        if (c.answer) {
            EXPECT_EQ(script.Progress(), (std::vector<std::string>{kProgressImport, "percent 33",
                                                                   "message Importation en cours de Ressources...",
                                                                   "percent 66", "percent 100", "end"}))
                << c.what;
        }
    }
}

// Replacing starts from the stored record and changes the imported fields alone: Pomme gets prix 7
// but keeps code "old" and quantite 1, and the 99 of the nameless column goes nowhere. Prune is
// new, so its fields without an imported column are empty or 0.
TEST_F(TarifImExTest, AColumnThatIsNotImportedIsReadAndIgnored) {
    AddTarif(set, "Pomme", "old", 1, 1);
    ChosenColumns columns(0, {{"Code", false}, {"Nom"}, {""}, {"Prix"}});
    Import("new\tPomme\t99\t7\r\nnew\tPrune\t99\t8\r\n", columns, true, false);
    EXPECT_EQ(Records(set), (std::vector<std::string>{"Pomme|old|1|7.000000", "Prune||0|8.000000"}));
}

TEST_F(TarifImExTest, MalformedLinesAreReportedOrSkippedAndLoseNothing) {
    AddTarif(set, "Pomme", "old", 1, 1);
    // The name in column 2. An over-long field is cut; a line of one field and a line with an empty
    // name lack the name; a blank line carries nothing; stray bytes, quotes and fields past the
    // columns are read like any other.
    ChosenColumns columns(0, {{"Code"}, {"Nom"}, {"Quantit\x8E"}});
    // The first line has a name, so the import gets past its opening check and later lines are
    // judged one by one. The 400 characters become a code of 12. The last line names an existing
    // record with replacing off, so it is skipped and its "1x" raises no alert.
    const std::string lines[] = {
        std::string(400, 'C') + "\tLong\t5",
        "seul",
        "",
        "\t\t7",
        Text("a\0b\"\tPrune\"\t3\textra\textra"),
        "\tPomme\t1x",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // One alert for "seul" and one for the line with an empty name; the blank line between them
    // raises none. Unlike a missing name on the first line, these cost their own line and the
    // import continues.
    prompts.ExpectAlert(kNameMissing).ExpectAlert(kNameMissing);
    Import(text, columns, false, false);
    EXPECT_EQ(Records(set), (std::vector<std::string>{"Pomme|old|1|1.000000", "Long|CCCCCCCCCCCC|5|0.000000",
                                                      Text("Prune\"|a\0b\"|3|0.000000")}));
}

// No line means no missing-name alert either: the progress opens and closes without a percentage,
// and the existing record stays although replacing is on. Both ways of matching lines to records
// are tried.
TEST_F(TarifImExTest, AnEmptyTextImportsNothing) {
    for (const bool byPosition : {false, true}) {
        ScriptedPrompts quiet;
        EncodedStorage fresh;
        PositionSet positional(&fresh, FourCC("TARF"));
        CPResourceSet_T<Tarif> named(&fresh, FourCC("TARG"));
        // The cast gives both branches of the conditional the same base type, so that it yields a
        // reference to the chosen set. The two sets use different resource types because they
        // share one storage.
        CPResourceSet_T<Tarif>& into = byPosition ? static_cast<CPResourceSet_T<Tarif>&>(positional) : named;
        AddTarif(into, "Pomme", "old", 1, 1);
        TarifStructure descriptor(&into);
        ChosenColumns columns = AllTarifColumns(0);
        CPHandleStream bytes = Over("");
        CPTabCrStream stream(bytes, false);
        into.ImportFromStream(stream, descriptor, columns, true, false);
        EXPECT_EQ(Records(into), std::vector<std::string>{"Pomme|old|1|1.000000"});
        EXPECT_EQ(quiet.Progress(), (std::vector<std::string>{kProgressImport, "end"}));
    }
}

TEST_F(TarifImExTest, AStorageFailureEndsTheImportAndClosesTheProgress) {
    RefusingStorage refusing(&storage);
    CPResourceSet_T<Tarif> into(&refusing, FourCC("TARH"));
    TarifStructure descriptor(&into);
    refusing.armed = true;
    // One write may pass and the next is refused, so Pomme is stored and Poire fails. The
    // exception leaves the import, Pomme is kept rather than rolled back, and the progress must
    // still be closed with "end".
    refusing.allowed = 1;
    ChosenColumns columns = AllTarifColumns(0);
    CPHandleStream bytes = Over("Pomme\tP\t1\t1\r\nPoire\tP\t2\t2\r\nPrune\tP\t3\t3\r\n");
    CPTabCrStream stream(bytes, false);
    EXPECT_THROW(into.ImportFromStream(stream, descriptor, columns, false, false), CPException);
    EXPECT_EQ(Records(into), std::vector<std::string>{"Pomme|P|1|1.000000"});
    ASSERT_FALSE(prompts.Progress().empty());
    EXPECT_EQ(prompts.Progress().back(), "end");
}

TEST_F(TarifImExTest, ArbitraryTextNeverEscapesTheImport) {
    // Separators, line ends, quotes, NULs and high bytes in random runs; the headless prompt service
    // answers every warning.
    platform::SetPromptService(nullptr);
    const std::string alphabet = std::string("\t\r\n\";,^1 0.5aZ\x8E\xFF", 17) + std::string(1, '\0');
    // The seed is constant, so each run tries the same texts and a failing round can be repeated.
    // The multiplication wraps modulo 2^32, which unsigned arithmetic defines, and the upper bits
    // are used, giving 0 to 32767.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    ChosenColumns columns(1, {{"Code"}, {"Nom"}, {"Prix"}, {"Quantit\x8E"}});
    // Texts have 0 to 599 bytes. The same set serves every round and both formats, so later
    // imports also meet names stored by earlier ones and go through the replacing path.
    for (int round = 0; round < 300; ++round) {
        std::string text(next() % 600, '\0');
        for (char& c : text)
            c = next() % 8 == 0 ? 'x' : alphabet[next() % alphabet.size()];
        for (const bool csv : {false, true}) {
            CPHandleStream bytes = Over(text);
            std::unique_ptr<CPFormattedStream> stream;
            if (csv)
                stream = std::make_unique<CPCSVStream>(bytes, ';', true);
            else
                stream = std::make_unique<CPTabCrStream>(bytes, false);
            EXPECT_NO_THROW(set.ImportFromStream(*stream, structure, columns, true, true)) << round;
        }
    }
    // Guards against a hollow pass: if each text were turned away at its first line, nothing would
    // throw and nothing would be tested.
    EXPECT_GT(set.CountResources(), 0);
}

// ---- Import by position ---------------------------------------------------------------------------

TEST_F(TarifImExTest, APositionMatchingSetRewritesItsRecordsInOrder) {
    EncodedStorage fresh;
    PositionSet positional(&fresh, FourCC("TARF"));
    TarifStructure descriptor(&positional);
    for (const char* name : {"Un", "Deux", "Trois"})
        AddTarif(positional, name, "old", 1, 1);
    // Line n after the title goes to record n, name included, so "Un" becomes "A". This happens
    // with replacing off, since nothing is looked up by name. The blank line uses up position 2,
    // which is why C lands on the third record; D and E find no record and are dropped.
    ChosenColumns columns = AllTarifColumns(1);
    // A title line, three lines for the three records, a fourth line that adds nothing.
    CPHandleStream bytes = Over(
        "Nom\tCode\tQuantit\x8E\tPrix\r\nA\ta\t1\t1\r\n\r\nC\tc\t3\t3\r\nD\td\t4\t4\r\nE\te\t5\t5\r\n");
    CPTabCrStream stream(bytes, false);
    positional.ImportFromStream(stream, descriptor, columns, false, false);
    // The blank line leaves record 2 as it was.
    EXPECT_EQ(Records(positional),
              (std::vector<std::string>{"A|a|1|1.000000", "Deux|old|1|1.000000", "C|c|3|3.000000"}));
}

// ---- Round trips ----------------------------------------------------------------------------------

struct StreamKind {
    const char* what;
    // Called once for the writer and once for the reader, so both sides agree on the separators
    // and quoting.
    std::function<std::unique_ptr<CPFormattedStream>(CPStream&)> make;
    // Unquoted CSV cannot hold its separator or a quote in a text.
    bool holdsAnyText;
};

// The flag passed to the tab stream chooses CR alone, the one passed to the CSV stream turns
// quoting on.
const StreamKind kStreamKinds[] = {
    {"tab CR LF", [](CPStream& s) { return std::make_unique<CPTabCrStream>(s, false); }, true},
    {"tab CR", [](CPStream& s) { return std::make_unique<CPTabCrStream>(s, true); }, true},
    {"CSV ;", [](CPStream& s) { return std::make_unique<CPCSVStream>(s, ';', false); }, false},
    {"CSV , quoted", [](CPStream& s) { return std::make_unique<CPCSVStream>(s, ',', true); }, true},
};

class WideRoundTripTest : public testing_locale::ParisTest {};

TEST_F(WideRoundTripTest, TabAndCsvTextRoundTripEveryRecordThroughTheStructure) {
    using testing_describe::FilledWideRecord;
    using testing_describe::WideRecord;
    using testing_describe::WideStructure;
    for (const StreamKind& kind : kStreamKinds) {
        ScriptedPrompts quiet;
        EncodedStorage sourceStorage;
        CPResourceSet_T<WideRecord> source(&sourceStorage, FourCC("WIDE"));
        WideStructure sourceStructure(&source);
        // The second name holds both separators used here and quotes, the characters a CSV reader
        // could split on. The unquoted format gets a plain name instead, because it could not give
        // that text back.
        const std::vector<std::string> names = {"Loyer", kind.holdsAnyText ? "Charges ; \"eau\", gaz" : "Charges",
                                                "\x8E" "lectricit\x8E"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            CPPString name = P(names[i]);
            source.Add(static_cast<std::int16_t>(200 + i), name, FilledWideRecord(static_cast<int>(i) + 1));
        }
        // Built from the structure itself with a title line, so the columns cover the described
        // fields in their own order. The copy builds its columns likewise, which is what makes the
        // two sides line up.
        CPImExStructure sourceColumns(&sourceStructure, true);
        CPHandleStream bytes(true, true);
        std::unique_ptr<CPFormattedStream> writer = kind.make(bytes);
        source.ExportAll(*writer, sourceStructure, sourceColumns);

        // The copy uses the native encoding while the source storage uses its default one, so
        // equal records show that the text carries values and not stored bytes.
        EncodedStorage copyStorage(CPDataEncoding::Native());
        CPResourceSet_T<WideRecord> copy(&copyStorage, FourCC("WIDE"));
        WideStructure copyStructure(&copy);
        CPImExStructure copyColumns(&copyStructure, true);
        std::unique_ptr<CPFormattedStream> reader = kind.make(bytes);
        copy.ImportFromStream(*reader, copyStructure, copyColumns, false, false);

        ASSERT_EQ(copy.CountResources(), 3) << kind.what;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::int16_t id = copy.GetIDAt(static_cast<std::int32_t>(i) + 1, true);
            EXPECT_EQ(NameOf(copy, id), names[i]) << kind.what;
            WideRecord expected = FilledWideRecord(static_cast<int>(i) + 1);
            expected.groups[7].actif = 0;  // the 48th slot is not described
            WideRecord read{};
            copy.Get(id, read);
            // Comparing the whole record also catches a field that the structure reads into the
            // wrong place or leaves out.
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << kind.what << " " << names[i];
        }
    }
}

}  // namespace
