/*
 * Checks how a structure description turns a packed record into texts, typed stream entries,
 * byte-swapped or Windows forms and SQL, and back again. The fixture starts each test with a
 * freshly filled record and Paris settings, so decimal commas and letters standing for today give
 * fixed results. Many tests compare the record's raw bytes before and after a call, which also
 * shows writes outside the intended field. Field numbers start at 1, and numbers outside the range
 * are passed on purpose to pin down what they give. Small subclasses override names, descriptions
 * or data access to show that the base methods go through those overrides.
 */
#include "framework/storage/describe/CPDataStructure.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sets::BareCodeOf;
using testing_sets::BE16;
using testing_sets::BE32;
using testing_sets::ThrowsGeneralError;

namespace {

// Takes the whole object as it lies in memory, including characters left past a string's length.
// Expected records must therefore be built by changing a filled one in the same way, not just by
// giving equal values.
std::string RecordBytes(const Fiche& f) {
    return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

// A four-character code as its four bytes lie in memory.
std::string MemoryBytes(OSType code) {
    // Keys and type codes keep the machine's own byte order on the stream whatever the encoding,
    // so expected streams use these bytes for codes and BE16 or BE32 for counts and values.
    return std::string(reinterpret_cast<const char*>(&code), 4);
}

// Returns everything the structure wrote from an empty stream on, so offset 0 of the result is the
// field count.
std::string Written(CPDataStructure& structure, const void* record, const CPDataEncoding& encoding) {
    CPHandleStream stream(true, true);
    structure.WriteRecord(record, stream, encoding);
    return testing_stream::Content(stream);
}

// A date text with letters, the text it becomes and the date set; a refused text (bare code 9)
// leaves the record as it was.
struct DateLetterCase {
    // `text` is handed to SetFieldText and `substituted` is what the caller's string holds
    // afterwards, also when the date is refused. `date` is not looked at for a refused case.
    const char* text;
    const char* substituted;
    CPDate date;
    bool refused = false;
};

// The test framework builds a new fixture for each test, so a record or clock-dependent text
// changed in one test does not reach the next through `fiche`.
class DataStructureTest : public testing_locale::ParisTest {
protected:
    // With `raw` a field gives its stored value: the linked category reads "17" raw and ""
    // otherwise, as there is no set to look the name up in.
    std::string Text(std::int16_t n, bool raw = false) {
        Str255 text;
        structure.GetFieldText(&fiche, n, text, raw);
        return Bytes(text);
    }

    // The text after SetFieldText (which may rewrite it).
    std::string SetText(std::int16_t n, const std::string& value) {
        // The text needs a modifiable string of its own. A throw passes through to the caller,
        // which lets BareCodeOf wrap this helper.
        CPPString text = P(value);
        structure.SetFieldText(&fiche, n, text);
        return Bytes(text);
    }

    // Refills the record before each case so that a date set by one case cannot pass for the
    // result of the next. The text is compared after a refusal too, because the letters are
    // replaced before the date is judged: "F/2/2100" ends as "1/2/2100" and code 9.
    template <std::size_t N>
    void ExpectDateLetters(const DateLetterCase (&cases)[N]) {
        for (const DateLetterCase& c : cases) {
            fiche = FilledFiche();
            const CPDate before = fiche.echeance;
            CPPString text = P(c.text);
            if (c.refused)
                EXPECT_EQ(BareCodeOf([&] { structure.SetFieldText(&fiche, kEcheance, text); }), 9) << c.text;
            else
                structure.SetFieldText(&fiche, kEcheance, text);
            EXPECT_EQ(Bytes(text), c.substituted) << c.text;
            EXPECT_EQ(fiche.echeance, c.refused ? before : c.date) << c.text;
        }
    }

    FicheStructure structure;
    Fiche fiche = FilledFiche();
};

// ---- Fields by number, name and key ------------------------------------------------------------

TEST_F(DataStructureTest, FieldInfoComesFromTheRecordLayout) {
    struct Case {
        std::int16_t n;
        OSType key, type;
        std::int32_t offset, size;
    };
    // Offsets follow the packed layout: the 8-byte amount sits at 20, which is no multiple of 8,
    // and the file location at 48 with 260 bytes puts the month at 308. An undescribed field and
    // numbers outside 1 to the field count give the undescribed codes with offset and size 0.
    const Case cases[] = {
        {kPiece, FourCC("piec"), kPString, 0, 13},
        {kMontant, FourCC("mont"), kNumber, 20, 8},
        {kCouleur, FourCC("colr"), kColor, 42, 6},
        {kFichier, FourCC("fich"), kFileSpec, 48, 260},
        {kMois, FourCC("mois"), kPString, 308, 256},  // shown as a name, stored as 2 bytes
        {kVide, kUndescribed, kUndescribed, 0, 0},
        {0, kUndescribed, kUndescribed, 0, 0},
        {kFicheFieldCount + 1, kUndescribed, kUndescribed, 0, 0},
    };
    EXPECT_EQ(structure.GetFieldCount(), kFicheFieldCount);
    for (const Case& c : cases) {
        // Starts from 1 because 0 is a valid answer: for the last three cases the zeros then prove
        // that the call wrote them.
        OSType key = 1, type = 1;
        std::int32_t offset = 1, size = 1;
        structure.GetFieldInfo(c.n, key, type, offset, size);
        EXPECT_EQ(key, c.key) << c.n;
        EXPECT_EQ(type, c.type) << c.n;
        EXPECT_EQ(offset, c.offset) << c.n;
        EXPECT_EQ(size, c.size) << c.n;
    }
}

TEST_F(DataStructureTest, FieldsAreFoundByExactNameAndByKey) {
    // A failed search must leave `n` alone, which is why it is set back to 0 before the two
    // failing names. Both letter case and accents count in the match.
    std::int16_t n = 0;
    EXPECT_TRUE(structure.FindFieldByName(P("Cat\x8Egorie"), n));
    EXPECT_EQ(n, kCategorie);
    n = 0;
    EXPECT_FALSE(structure.FindFieldByName(P("cat\x8Egorie"), n));
    EXPECT_FALSE(structure.FindFieldByName(P("Categorie"), n));
    EXPECT_EQ(n, 0);

    EXPECT_TRUE(structure.FindFieldByKey(FourCC("cpte"), n));
    EXPECT_EQ(n, kCompte);
    EXPECT_FALSE(structure.FindFieldByKey(FourCC("CPTE"), n));
}

TEST(DataStructureNames, FirstFieldOfANameOrKeyWins) {
    // Two fields with one name, as when a variant renames a field to another one's name.
    struct Twice : FicheStructure {
        // The later letter field answers with the name of the number field, so a search by that
        // name has two candidates and must settle on the lower number.
        void GetFieldName(std::int16_t n, StringPtr name) override {
            FicheStructure::GetFieldName(n == kLettre ? std::int16_t{kNombre} : n, name);
        }
    } twice;
    std::int16_t n = 0;
    EXPECT_TRUE(twice.FindFieldByName(P("Nombre"), n));
    EXPECT_EQ(n, kNombre);
    // Held, the fields asked in their order as a reader asks them: the hidden one still finds the
    // first of its name, and the fields after it their own.
    const CPHeldFieldInfo held(twice);
    // The second pass goes back to field 1 after the last field was asked for, so a search that
    // wrongly depended on where the previous one ended would show here.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int16_t i = 1; i <= twice.GetFieldCount(); ++i) {
            Str255 name;
            twice.GetFieldName(i, name);
            std::int16_t found = 0;
            EXPECT_TRUE(twice.FindFieldByName(name, found)) << i;
            EXPECT_EQ(found, i == kLettre ? std::int16_t{kNombre} : i) << i;
        }
    }
}

// ---- Texts ---------------------------------------------------------------------------------------

TEST_F(DataStructureTest, EachTypeReadsAsItsText) {
    struct Case {
        std::int16_t n;
        std::string text;
        bool raw = false;
    };
    // The same field may appear twice, raw and shown. Genre reads 200, so its byte is taken as
    // unsigned, and field 99, outside the range, gives an empty text instead of failing.
    const Case cases[] = {
        {kPiece, "F-2024/\x8Et\x8E"},
        {kActif, "Oui"},
        {kNombre, "-1234"},
        {kTotal, "1234567"},
        {kMontant, "-1234,5"},
        {kEcheance, "19/05/24"},
        {kLettre, "Q"},
        {kGenre, "200"},
        {kCategorie, "17", true},
        {kCategorie, ""},  // the linked name: no set to ask
        {kCompte, "-3"},
        {kCompte, "-3", true},
        {kDevise, ""},
        {kCouleur, ""},
        {kFichier, ""},
        {kMois, ""},  // shown in another form: only an override can read it
        {kVide, ""},
        {99, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.n, c.raw), c.text) << c.n << (c.raw ? " raw" : "");

    // A flag counts as set for values other than 1 too, here 2, and a date of 0 means no date and
    // reads as an empty text.
    fiche.actif = 2;
    EXPECT_EQ(Text(kActif), "Oui");
    fiche.actif = 0;
    EXPECT_EQ(Text(kActif), "Non");
    fiche.echeance = 0;
    EXPECT_EQ(Text(kEcheance), "");
    // The sum is not exactly 0.3 in binary (it is about 0.30000000000000004), so the text must be
    // rounded rather than show every digit.
    fiche.montant = 0.1 + 0.2;
    EXPECT_EQ(Text(kMontant), "0,3");
}

// A structure whose description of "Nombre" the test can turn into that of "Total".
class ChangingFicheStructure : public FicheStructure {
public:
    // The second call overwrites all four outputs of the first, so once `asTotal` is set the field
    // has the key, type, offset and size of "Total" while keeping its own number.
    void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size) override {
        FicheStructure::GetFieldInfo(n, key, type, offset, size);
        if (n == kNombre && asTotal)
            FicheStructure::GetFieldInfo(kTotal, key, type, offset, size);
    }
    bool asTotal = false;
};

// A writer holds the descriptions while it goes through many records: the texts are those read
// without the hold, and a description changed after the last release is seen by the next read.
TEST_F(DataStructureTest, HeldFieldInfoReadsAsWithoutAndIsWorkedOutAgainAfterTheRelease) {
    ChangingFicheStructure changing;
    // Runs from 0 to one past the last field, raw and shown, so that a hold is also compared for
    // numbers outside the range.
    const auto texts = [&] {
        std::vector<std::string> all;
        for (std::int16_t n = 0; n <= kVide + 1; ++n)
            for (const bool raw : {false, true}) {
                Str255 text;
                changing.GetFieldText(&fiche, n, text, raw);
                all.push_back(Bytes(text));
            }
        return all;
    };
    // Tells which description is in use: "-1234" is read through the field's own one, "1234567"
    // through that of "Total".
    const auto nombre = [&] {
        Str255 text;
        changing.GetFieldText(&fiche, kNombre, text, false);
        return Bytes(text);
    };
    const std::vector<std::string> free = texts();
    {
        const CPHeldFieldInfo outer(changing);
        {
            // Holds nest. The end of the inner one must not drop the descriptions, because the
            // outer one still relies on them; the next check reads after the inner scope has
            // closed.
            const CPHeldFieldInfo inner(changing);
            EXPECT_EQ(texts(), free);
        }
        changing.asTotal = true;
        EXPECT_EQ(nombre(), "-1234") << "held from the outer hold's start";
    }
    // With the outer hold gone, the description is worked out anew and the change made during the
    // hold takes effect.
    EXPECT_EQ(nombre(), "1234567");
    {
        // A new hold must start from the current description, not from what an earlier hold kept;
        // the full list now differs from `free` at the changed field.
        const CPHeldFieldInfo again(changing);
        EXPECT_EQ(nombre(), "1234567");
        EXPECT_NE(texts(), free);
    }
    changing.asTotal = false;
    EXPECT_EQ(nombre(), "-1234");
    // Held to the end of the test. It is declared after `changing`, so it is released before the
    // structure it refers to is destroyed.
    const CPHeldFieldInfo last(changing);
    EXPECT_EQ(texts(), free);
}

TEST_F(DataStructureTest, TextsSetFieldsByType) {
    struct Case {
        std::int16_t n;
        std::string text;
        std::string readBack;
    };
    // Values too wide for a field lose their high bits: 70000 - 65536 = 4464 in 16 bits, and 300 -
    // 256 = 44 in one byte. A flag compares its text exactly, so "non" in lower case sets it while
    // "Non" and the empty text clear it. "12abc" gives the leading number, and an amount takes
    // comma or point and a space between thousands.
    const Case cases[] = {
        {kPiece, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},  // 12 characters in 13 bytes
        {kPiece, "", ""},
        {kActif, "non", "Oui"},
        {kActif, "Non", "Non"},
        {kActif, "Oui", "Oui"},
        {kActif, "", "Non"},
        {kNombre, "70000", "4464"},  // kept to 16 bits
        {kNombre, "-12", "-12"},
        {kTotal, "-2147483648", "-2147483648"},
        {kTotal, "12abc", "12"},
        {kMontant, "12,5", "12,5"},
        {kMontant, "12.5", "12,5"},
        {kMontant, "1 234,56", "1234,56"},
        {kMontant, "", "0"},
        {kLettre, "xyz", "x"},
        {kLettre, "", std::string(1, '\0')},
        {kGenre, "300", "44"},  // the low byte
        {kCategorie, "7", "7"},
        {kCompte, "-300", "-300"},
    };
    for (const Case& c : cases) {
        fiche = FilledFiche();
        SetText(c.n, c.text);
        // Read back raw, since the category's shown text would be empty without a set and would
        // hide the stored 7.
        EXPECT_EQ(Text(c.n, true), c.readBack) << c.n << " " << c.text;
    }
}

TEST_F(DataStructureTest, SettingAFieldChangesOnlyItsBytes) {
    // Only the length byte and the first character may change; a setter that cleared the rest of
    // the array would fail the byte comparison.
    SetText(kPiece, "X");
    Fiche expected = FilledFiche();
    expected.piece[0] = 1;
    expected.piece[1] = 'X';  // the rest of the old text stays past the length
    EXPECT_EQ(RecordBytes(fiche), RecordBytes(expected));

    SetText(kEcheance, "1/6/2024");
    expected.echeance = MakeCPDate(1, 6, 2024);
    EXPECT_EQ(RecordBytes(fiche), RecordBytes(expected));
}

TEST_F(DataStructureTest, FieldsWithoutATextFormEmptyTheTextAndKeepTheRecord) {
    // The field numbers tried next have no text form or lie outside the range. Setting them
    // empties the caller's text, so it cannot be mistaken for an accepted value, and no byte of
    // the record moves.
    const std::string before = RecordBytes(fiche);
    for (std::int16_t n : std::initializer_list<std::int16_t>{kDevise, kCouleur, kFichier, kVide, 0, 99}) {
        EXPECT_EQ(SetText(n, "EUR "), "") << n;
        EXPECT_EQ(RecordBytes(fiche), before) << n;
    }
    // A text field shown over other bytes: only its structure may write them.
    SetText(kMois, "Mai");
    EXPECT_EQ(RecordBytes(fiche), before);
}

TEST_F(DataStructureTest, TextThatIsNotANumberOrADateThrowsCode9AndKeepsTheRecord) {
    const std::string before = RecordBytes(fiche);
    struct Case {
        std::int16_t n;
        const char* text;
    };
    // "F/1/2041" becomes a well-formed text, but January 2041 lies past the last date a CPDate can
    // hold, so it is refused like the impossible 32/13/2024.
    for (const Case& c : {Case{kMontant, "x1"}, Case{kMontant, "abc"}, Case{kEcheance, "32/13/2024"},
                          Case{kEcheance, "F/1/2041"}}) {
        EXPECT_EQ(BareCodeOf([&] { SetText(c.n, c.text); }), 9) << c.text;
        EXPECT_EQ(RecordBytes(fiche), before) << c.text;
    }
}

// D and J give today's day, M the month, A and Y the year, while F and E start from 31. Parts left
// out come from today, so "J" alone stays "15" in the text yet sets the full date. A CPDate counts
// seconds from 1904 in 32 unsigned bits and runs out at 06:28:15 on 6 February 2040, which is why
// "F/2/2040" stops at 5.
TEST_F(DataStructureTest, DateLettersStandForPartsOfToday) {
    // Today is 15 May 2024.
    const DateLetterCase cases[] = {
        {"1/M/A", "1/5/2024", MakeCPDate(1, 5, 2024)},
        {"1/M/Y", "1/5/2024", MakeCPDate(1, 5, 2024)},
        {"F/12/2025", "31/12/2025", MakeCPDate(31, 12, 2025)},
        {"E/1/A", "31/1/2024", MakeCPDate(31, 1, 2024)},
        {"D/M/Y", "15/5/2024", MakeCPDate(15, 5, 2024)},
        {"J/M/A", "15/5/2024", MakeCPDate(15, 5, 2024)},
        {"J", "15", MakeCPDate(15, 5, 2024)},
        {"12/05/2024", "12/05/2024", MakeCPDate(12, 5, 2024)},
        {"", "", 0},
        // The last date a CPDate holds is 6 February 2040 in the morning: the day comes down.
        {"F/2/2040", "5/2/2040", MakeCPDate(5, 2, 2040)},
    };
    ExpectDateLetters(cases);
}

// The end-of-month letter tries 31 and steps down until the day exists: 31, 30, 29, 28 for
// February 2023, but 29 in the leap year 2024. For February 2100 the steps reach 1 without
// success, and that last try is the text left behind when the date is refused.
TEST_F(DataStructureTest, EndOfMonthLetterComesDownToTheMonthsLastDay) {
    // Today is 10 February 2024: 31/02 would otherwise be read as 2 March.
    platform::SetClockOverride(1707562800);
    const DateLetterCase cases[] = {
        {"F/M/A", "29/2/2024", MakeCPDate(29, 2, 2024)},
        {"E/M/Y", "29/2/2024", MakeCPDate(29, 2, 2024)},
        {"F/2/2023", "28/2/2023", MakeCPDate(28, 2, 2023)},
        {"F/4/2024", "30/4/2024", MakeCPDate(30, 4, 2024)},
        {"F/6/A", "30/6/2024", MakeCPDate(30, 6, 2024)},
        {"F/3/A", "31/3/2024", MakeCPDate(31, 3, 2024)},
        {"F", "29", MakeCPDate(29, 2, 2024)},
        // Past the last CPDate: no day makes it a date.
        {"F/2/2100", "1/2/2100", 0, true},
    };
    ExpectDateLetters(cases);
}

TEST_F(DataStructureTest, DateLettersKeepTheTextWithin255Characters) {
    // The year has room for one digit only.
    CPPString text = P(std::string(254, ' ') + "A");
    // Whether the remaining text is accepted as a date does not matter here, so a thrown code is
    // swallowed. What counts is the text: 254 spaces leave one place, and "2024" is cut to "2"
    // instead of running past the 255 characters a Pascal string can count.
    try {
        structure.SetFieldText(&fiche, kEcheance, text);
    } catch (std::int16_t) {
    }
    EXPECT_EQ(Bytes(text), std::string(254, ' ') + "2");
}

// ---- Stream form ---------------------------------------------------------------------------------

TEST_F(DataStructureTest, StreamFormIsWrittenFieldByField) {
    // A count of 15, then key, type and value for each field. The count includes the undescribed
    // last field, which has codes but no value, as do the code, colour and file location. The
    // month shown in another form is written as an empty string, a single zero length byte.
    // Numbers are big-endian two's complement: 0xFB2E is 64302, and 64302 - 65536 = -1234. The
    // date, 3798957600 seconds from 1904, is noon of 19 May 2024 in Paris.
    const std::string expected =
        BE32(15) +
        MemoryBytes(FourCC("piec")) + MemoryBytes(kPString) + "\x0A" "F-2024/\x8Et\x8E" +
        MemoryBytes(FourCC("act?")) + MemoryBytes(kBoolean) + "\x01" +
        MemoryBytes(FourCC("nomb")) + MemoryBytes(kShort) + BE16(0xFB2E) +
        MemoryBytes(FourCC("totl")) + MemoryBytes(kLong) + BE32(1234567) +
        MemoryBytes(FourCC("mont")) + MemoryBytes(kNumber) + std::string("\xC0\x93\x4A\0\0\0\0\0", 8) +
        MemoryBytes(FourCC("eche")) + MemoryBytes(kDate) + BE32(3798957600u) +
        MemoryBytes(FourCC("lett")) + MemoryBytes(kChar) + "Q" +
        MemoryBytes(FourCC("genr")) + MemoryBytes(kEnum) + "\xC8" +
        MemoryBytes(FourCC("cate")) + MemoryBytes(kLink) + BE16(17) +
        MemoryBytes(FourCC("cpte")) + MemoryBytes(kResourceID) + BE16(0xFFFD) +
        MemoryBytes(FourCC("devi")) + MemoryBytes(kCode) +
        MemoryBytes(FourCC("colr")) + MemoryBytes(kColor) +
        MemoryBytes(FourCC("fich")) + MemoryBytes(kFileSpec) +
        MemoryBytes(FourCC("mois")) + MemoryBytes(kPString) + std::string(1, '\0') +
        MemoryBytes(kUndescribed) + MemoryBytes(kUndescribed);
    EXPECT_EQ(Written(structure, &fiche, CPDataEncoding::BigEndian()), expected);
}

TEST_F(DataStructureTest, StreamFormConvertsTextsCharactersAndDates) {
    // A single character field must go through the same character conversion as the strings: é is
    // 0x8E in the record and 0xE9 on the Windows stream.
    fiche.lettre = 0x8E;  // é
    const std::string written = Written(structure, &fiche, CPDataEncoding::Windows());
    EXPECT_NE(written.find("\x0A" "F-2024/\xE9t\xE9"), std::string::npos);
    EXPECT_NE(written.find(MemoryBytes(kChar) + "\xE9"), std::string::npos);
    // Windows dates count from 1970, so 3798957600 - 2082844800 = 1716112800 is expected. It is
    // compared as it lies in memory, which matches the stream's order on a little-endian machine.
    const std::uint32_t since1970 = fiche.echeance - CPDataEncoding::kSeconds1904To1970;
    EXPECT_NE(written.find(MemoryBytes(kDate) + std::string(reinterpret_cast<const char*>(&since1970), 4)),
              std::string::npos);
}

TEST_F(DataStructureTest, StreamFormRoundTripsInEveryEncoding) {
    const CPDataEncoding encodings[] = {CPDataEncoding::Native(), CPDataEncoding::BigEndian(),
                                        CPDataEncoding::Windows(), CPDataEncoding{2, 2, 2}};
    for (const CPDataEncoding& encoding : encodings) {
        SCOPED_TRACE(testing::Message() << int(encoding.integerOrder) << int(encoding.charset)
                                        << int(encoding.dateOrigin));
        const std::string written = Written(structure, &fiche, encoding);

        // The target gets values of its own in the fields that carry none on the stream, different
        // from those of the written record. Left at zero, they could not show that reading keeps
        // them.
        Fiche target{};
        target.devise = FourCC("USD ");
        target.couleur = {1, 2, 3};
        SetPString(target.fichier.path, "/tmp/x");
        target.mois = 11;
        CPHandleStream stream = testing_stream::Over(written);
        structure.ReadRecord(stream, &target, encoding);

        // Values travel; codes, colours, file locations and fields shown in another form stay.
        Fiche expected = FilledFiche();
        expected.devise = target.devise;
        expected.couleur = target.couleur;
        expected.fichier = target.fichier;
        expected.mois = target.mois;
        EXPECT_EQ(RecordBytes(target), RecordBytes(expected));
        // The position at the end shows that each value was read with exactly the width it was
        // written with; a skipped or doubled byte would leave it elsewhere.
        EXPECT_EQ(stream.GetPosition(), written.size());
    }
}

TEST_F(DataStructureTest, ReadingDropsUnknownKeysAndOtherTypes) {
    const CPDataEncoding native = CPDataEncoding::Native();
    CPHandleStream stream(true, true);
    // Announces five entries, of which two are to be dropped. Their values still have to be
    // stepped over by the width of the stored type, or the entries behind them would be read from
    // the wrong place.
    stream.WriteLong(5, native);
    stream.WriteFourBytes(FourCC("zzzz"));
    stream.WriteFourBytes(kLong);
    stream.WriteLongRaw(99);
    // The key is known but the stored type differs from the field's, so the 77 is consumed and
    // dropped and the field keeps -1234.
    stream.WriteFourBytes(FourCC("nomb"));  // a 'shrt' here
    stream.WriteFourBytes(kLong);
    stream.WriteLongRaw(77);
    // The next key follows directly. A reader that expected a value here would swallow the key of
    // the entry after it.
    stream.WriteFourBytes(FourCC("devi"));  // no value on the stream
    stream.WriteFourBytes(kCode);
    stream.WriteFourBytes(FourCC("piec"));
    stream.WriteFourBytes(kPString);
    stream.WritePString(P("Neuf"));
    stream.WriteFourBytes(FourCC("totl"));
    stream.WriteFourBytes(kLong);
    stream.WriteLongRaw(-5);
    // Writing left the position at the end, so it goes back to the start before reading.
    stream.SetPosition(0, CPStream::kFromStart);

    structure.ReadRecord(stream, &fiche, native);
    Fiche expected = FilledFiche();
    SetPString(expected.piece, "Neuf");  // the old text's tail stays past the new length
    expected.total = -5;
    EXPECT_EQ(RecordBytes(fiche), RecordBytes(expected));
}

TEST_F(DataStructureTest, DamagedStreamsThrowAndLeaveTheRecord) {
    const std::string written = Written(structure, &fiche, CPDataEncoding::BigEndian());
    Fiche target{};
    const std::string before = RecordBytes(target);
    std::vector<std::string> damaged;
    // Every cut from 0 bytes to one short of the full length. Most cuts come after fields that
    // read well, so an unchanged target shows that nothing is stored until the whole stream has
    // proved readable.
    for (std::size_t length = 0; length < written.size(); ++length)
        damaged.push_back(written.substr(0, length));
    // A count of all ones is -1 as a signed number, and the count of 16 below promises one entry
    // more than the 15 that follow.
    damaged.push_back(BE32(0xFFFFFFFFu) + written.substr(4));
    damaged.push_back(BE32(16) + written.substr(4));
    std::string longText = written;
    // Offset 12 comes after the 4-byte count, key and type. The length 255 is more than the 148
    // bytes left behind it in this 161-byte stream, so the text would run past the end.
    longText[12] = '\xFF';  // the first text's length byte
    damaged.push_back(longText);

    for (const std::string& bytes : damaged) {
        CPHandleStream stream = testing_stream::Over(bytes);
        EXPECT_TRUE(ThrowsGeneralError([&] { structure.ReadRecord(stream, &target, CPDataEncoding::BigEndian()); }))
            << bytes.size();
        EXPECT_EQ(RecordBytes(target), before) << bytes.size();
    }
}

// Two fields under one key, as a fixed asset's purchase date and purchase amount share 'acha'.
constexpr CPFieldEntry kSharedKeyFields[] = {
    CP_FIELD(Fiche, echeance, "acha", kDate),
    CP_FIELD(Fiche, montant, "acha", kNumber),
};

TEST_F(DataStructureTest, AKeyTwoFieldsShareIsReadIntoTheFieldOfTheStoredType) {
    // Both entries are stored under the same key, so reading has to match key and type together.
    // Going by key alone, the amount would meet the date field, the first one with that key.
    CPDataStructure shared(CPFieldTable{kSharedKeyFields});
    Fiche target{};
    CPHandleStream stream = testing_stream::Over(Written(shared, &fiche, CPDataEncoding::BigEndian()));
    shared.ReadRecord(stream, &target, CPDataEncoding::BigEndian());
    EXPECT_EQ(target.echeance, fiche.echeance);
    EXPECT_EQ(static_cast<double>(target.montant), -1234.5);

    // A search by key alone has no type to go by and gives the first of the two.
    std::int16_t n = 0;
    EXPECT_TRUE(shared.FindFieldByKey(FourCC("acha"), n));
    EXPECT_EQ(n, 1);
}

// ---- Sized fields --------------------------------------------------------------------------------

constexpr CPFieldEntry kSizedFields[] = {
    CP_FIELD_SIZED(Fiche, piece, "piec", kPString, 6),
    CP_FIELD(Fiche, actif, "act?", kBoolean),
};

TEST_F(DataStructureTest, ASizedStringUsesOnlyItsSizeOfTheWiderArray) {
    CPDataStructure sized(CPFieldTable{kSizedFields});
    OSType key, type;
    std::int32_t offset, size;
    // A size of 6 means a length byte and five characters, although the array behind the field has
    // 13 bytes.
    sized.GetFieldInfo(1, key, type, offset, size);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(size, 6);

    Str255 text;
    sized.GetFieldText(&fiche, 1, text, false);
    EXPECT_EQ(Bytes(text), "F-202");
    CPPString longer = P("abcdefghij");
    sized.SetFieldText(&fiche, 1, longer);
    EXPECT_EQ(Bytes(fiche.piece), "abcde");
    // Index 6 holds the sixth character of "F-2024", just behind the sized part. It shows that the
    // ten-character text was cut at five rather than spread over the rest of the array.
    EXPECT_EQ(fiche.piece[6], '4');  // the array past the field's size is not touched
    EXPECT_EQ(fiche.actif, 1);
}

// ---- In place ------------------------------------------------------------------------------------

TEST_F(DataStructureTest, SwapFieldsReversesEachNumberAsOneValue) {
    const std::string original = RecordBytes(fiche);
    structure.SwapFields(&fiche);

    std::string expected = original;
    // Reverses one value in the expected bytes. Fields not passed to it must stay as they are,
    // among them the four-byte currency code and the month, whose two bytes are described as a
    // string.
    const auto reverse = [&](std::size_t offset, std::size_t width) {
        std::reverse(expected.begin() + static_cast<std::ptrdiff_t>(offset),
                     expected.begin() + static_cast<std::ptrdiff_t>(offset + width));
    };
    reverse(offsetof(Fiche, nombre), 2);
    reverse(offsetof(Fiche, total), 4);
    reverse(offsetof(Fiche, montant), 8);  // the double as one 8-byte unit
    reverse(offsetof(Fiche, echeance), 4);
    reverse(offsetof(Fiche, categorie), 2);
    reverse(offsetof(Fiche, compte), 2);
    for (std::size_t component = 0; component < 3; ++component)  // three 16-bit components
        reverse(offsetof(Fiche, couleur) + 2 * component, 2);
    EXPECT_EQ(RecordBytes(fiche), expected);
    EXPECT_EQ(fiche.couleur.red, 0x3412);
    EXPECT_EQ(fiche.couleur.blue, 0xBC9A);

    // Swapping twice gives the original bytes back, and SwapRecord undoes what SwapFields did on
    // this record.
    structure.SwapRecord(&fiche);
    EXPECT_EQ(RecordBytes(fiche), original);
}

TEST_F(DataStructureTest, WindowsConversionSwapsAndConvertsTheTexts) {
    structure.ConvertToWindows(&fiche);
    EXPECT_EQ(Bytes(fiche.piece), "F-2024/\xE9t\xE9");
    EXPECT_EQ(fiche.total, static_cast<std::int32_t>(SwapInt32(1234567)));
    EXPECT_EQ(Bytes(fiche.fichier.path), "/home/anne/Relev\x8E.csv");  // not a 'pstr' field

    // The way back must restore every byte, including those behind the end of the text.
    structure.ConvertFromWindows(&fiche);
    EXPECT_EQ(RecordBytes(fiche), RecordBytes(FilledFiche()));
}

TEST_F(DataStructureTest, ConvertedTextsStayWithinTheirField) {
    // The three added line feeds would make 14 characters, but the field holds 12. The text is cut
    // after the third line end, losing "gh", and the flag directly behind the array keeps its 1.
    SetPString(fiche.piece, "ab\rcd\ref\rgh");  // 11 characters; each CR becomes CR LF
    structure.ConvertToWindows(&fiche);
    EXPECT_EQ(Bytes(fiche.piece), "ab\r\ncd\r\nef\r\n");
    EXPECT_EQ(fiche.actif, 1);
}

// ---- Fields shown in another form ----------------------------------------------------------------

// The month shown as its name, as the descriptors of operations do.
class MonthNameStructure : public FicheStructure {
public:
    // `data` must have room for a full 256-byte string, the size this field is described with,
    // although the record stores two bytes.
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override {
        if (n != kMois) {
            FicheStructure::GetFieldData(record, n, data, raw);
            return;
        }
        GetMonthName(static_cast<std::uint16_t>(static_cast<const Fiche*>(record)->mois), static_cast<StringPtr>(data));
    }
    // Goes through the twelve names and stores the number of the one that matches. A text that is
    // no month name leaves the field unchanged.
    void SetFieldData(void* record, std::int16_t n, const void* data) override {
        if (n != kMois) {
            FicheStructure::SetFieldData(record, n, data);
            return;
        }
        for (std::uint16_t month = 1; month <= 12; ++month) {
            Str255 name;
            GetMonthName(month, name);
            // The comparison ignores letter case, so "mars" as typed still finds month 3.
            if (EqualPStrings(name, static_cast<ConstStringPtr>(data), false))
                static_cast<Fiche*>(record)->mois = static_cast<std::int16_t>(month);
        }
    }
};

TEST_F(DataStructureTest, AFieldShownInAnotherFormGoesThroughItsStructure) {
    MonthNameStructure months;
    Str255 text;
    months.GetFieldText(&fiche, kMois, text, false);
    EXPECT_EQ(Bytes(text), "Mai");
    CPPString march = P("mars");
    months.SetFieldText(&fiche, kMois, march);
    EXPECT_EQ(fiche.mois, 3);

    Fiche target{};
    // The stream carries the month's name, since writing and reading both go through the
    // overridden methods. The target starts at 0, so the 3 can only have come from the stream.
    CPHandleStream stream = testing_stream::Over(Written(months, &fiche, CPDataEncoding::BigEndian()));
    months.ReadRecord(stream, &target, CPDataEncoding::BigEndian());
    EXPECT_EQ(target.mois, 3);
}

// ---- SQL -----------------------------------------------------------------------------------------

TEST_F(DataStructureTest, SQLTypesFollowTheFieldTypes) {
    // String columns take the described size of the field, 13 for the piece and 256 for the month,
    // while one-byte enumerations and two-byte numbers become int(11). The undescribed field has
    // no type at all.
    const char* const expected[] = {"varchar(13)", "tinyint(1)", "int(11)",      "int(11)",     "float",
                                    "datetime",    "varchar(1)", "int(11)",      "int(11)",     "int(11)",
                                    "varchar(4)",  "varchar(30)", "varchar(256)", "varchar(256)", ""};
    for (std::int16_t n = 1; n <= kFicheFieldCount; ++n) {
        Str255 type;
        structure.GetSQLFieldType(n, type);
        EXPECT_EQ(Bytes(type), expected[n - 1]) << n;
    }
}

TEST_F(DataStructureTest, SQLFieldTextsAreNumbersAndPlainTexts) {
    struct Case {
        std::int16_t n;
        std::string text;
    };
    // Unlike the shown texts, amounts have two decimals here ("-1234,50" against "-1234,5"), and
    // the linked category gives its number instead of a name.
    const Case cases[] = {
        {kPiece, "F-2024/\x8Et\x8E"}, {kActif, "Oui"}, {kNombre, "-1234"}, {kTotal, "1234567"},
        {kMontant, "-1234,50"},       {kEcheance, "19/05/24"}, {kLettre, "Q"}, {kGenre, "200"},
        {kCategorie, "17"},           {kCompte, "-3"},   {kDevise, ""},     {kFichier, ""},
    };
    for (const Case& c : cases) {
        Str255 text;
        structure.GetSQLFieldText(&fiche, c.n, text);
        EXPECT_EQ(Bytes(text), c.text) << c.n;
    }
}

// Named fields without a table; keys, defaults and not-null columns as a subclass declares them.
class NamedStructure : public CPDataStructure {
public:
    // The base is initialized before the member, so the size is taken while `names` is still full
    // and the move comes after it.
    explicit NamedStructure(std::vector<std::string> names)
        : CPDataStructure(static_cast<std::int16_t>(names.size())), mNames(std::move(names)) {}

    void GetFieldName(std::int16_t n, StringPtr name) override { P(mNames[static_cast<std::size_t>(n - 1)]).CopyTo(name); }

private:
    std::vector<std::string> mNames;
};

TEST(DataStructureSQL, ColumnNamesAreDisplayNamesInPlainCharacters) {
    struct Case {
        std::string name, column;
    };
    // Accented letters lose their accent; spaces, apostrophes and ampersands become underscores;
    // brackets, percent, question and exclamation marks vanish. In the third name the two spaces
    // around "(%)" therefore end up side by side as "__". Hyphen, slash and full stop stay, and so
    // do the letters 0x82 and 0x87.
    const Case cases[] = {
        {"No ch\x8Fque", "No_cheque"},
        {"N\xA1 du premier", "No_du_premier"},
        {"Taux d'int\x8Er\x90t (%) ?", "Taux_d_interet__"},
        {"\x83l\x8Fve & \x82" "a!", "Eleve___\x82" "a"},
        {"$\"\xDB\xA4", "_"},
        {"\xE5\xE6\xE8\xE9\xEB\xEC\x85\xEF\x86\xF3\x80\xCB", "AEEEIIOOUUAA"},
        {"\x88\x89\x8A\x8E\x8F\x90\x91\x94\x95\x99\x9A\x9D\x9F", "aaaeeeeiioouu"},
        {"D\x8E" "but-fin/total.\x87", "Debut-fin/total.\x87"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    NamedStructure structure(names);
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        // The outputs start from values that differ from the expected ones, true and 5, so the
        // checks show that the base method sets them itself.
        Str255 column, defaultText;
        bool notNull = true;
        std::int16_t keyKind = 5;
        structure.GetSQLColumnInfo(n, column, notNull, defaultText, keyKind);
        EXPECT_EQ(Bytes(column), cases[n - 1].column) << cases[n - 1].name;
        EXPECT_FALSE(notNull);
        EXPECT_EQ(defaultText[0], 0);
        EXPECT_EQ(keyKind, 0);
    }
}

#pragma pack(push, 2)
// With two-byte packing the amount starts at 14, right after the 13-byte number and one filler
// byte, not at 16.
struct Cheque {
    unsigned char numero[13];
    double montant;
    CPDate date;
};
#pragma pack(pop)

constexpr CPFieldEntry kChequeFields[] = {
    CP_FIELD(Cheque, numero, "no  ", kPString),
    CP_FIELD(Cheque, montant, "mont", kNumber),
    CP_FIELD(Cheque, date, "date", kDate),
};

// One table of fields with two sets of column rules, so the same columns can be written with and
// without keys, defaults and not-null marks.
class ChequeStructure : public CPDataStructure {
public:
    explicit ChequeStructure(bool keyed) : CPDataStructure(CPFieldTable{kChequeFields}), mKeyed(keyed) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        const char* const names[] = {"No ch\x8Fque", "Montant", "Date"};
        P(names[n - 1]).CopyTo(name);
    }
    void GetSQLColumnInfo(std::int16_t n, StringPtr name, bool& notNull, StringPtr defaultText,
                          std::int16_t& keyKind) override {
        // The base call comes first: it makes the column name from the display name and clears the
        // other outputs, and the lines below then change just those that differ.
        CPDataStructure::GetSQLColumnInfo(n, name, notNull, defaultText, keyKind);
        if (!mKeyed)
            return;
        notNull = n == 1;
        if (n == 2)
            P("0").CopyTo(defaultText);
        // Kind 2 comes out as UNIQUE KEY, kind 1 as KEY, and 0 gives no key line.
        keyKind = n == 1 ? 2 : n == 3 ? 1 : 0;
    }

private:
    bool mKeyed;
};

// The content is read while the text stream is still alive, so WriteSQLTable must have passed its
// output on to `bytes` by the time it returns.
std::string SQLTable(ChequeStructure& structure, bool dropFirst, bool withID, std::int32_t autoIncrement) {
    CPHandleStream bytes(true, true);
    CPTextStream text(bytes);
    structure.WriteSQLTable(P("cheques"), text, dropFirst, withID, autoIncrement);
    return testing_stream::Content(bytes);
}

TEST(DataStructureSQL, TableDefinitionsEndTheirLastLineWithoutAComma) {
    ChequeStructure plain(false);
    ChequeStructure keyed(true);
    // The last line inside the brackets changes with the options: a key line when there is an id
    // or a keyed column, otherwise the last column, as in the second case. The start value 25
    // appears only together with the id column, and 0 leaves it out. Lines end with a carriage
    // return alone.
    EXPECT_EQ(SQLTable(plain, true, true, 25),
              "DROP TABLE IF EXISTS `cheques`;\r"
              "CREATE TABLE `cheques` (\r"
              "  `id` int(11) NOT NULL auto_increment,\r"
              "  `No_cheque` varchar(13),\r"
              "  `Montant` float,\r"
              "  `Date` datetime,\r"
              "  UNIQUE KEY `id` (`id`)\r"
              ") AUTO_INCREMENT=25;\r");
    EXPECT_EQ(SQLTable(plain, false, false, 25),
              "CREATE TABLE `cheques` (\r"
              "  `No_cheque` varchar(13),\r"
              "  `Montant` float,\r"
              "  `Date` datetime\r"
              ");\r");
    EXPECT_EQ(SQLTable(keyed, false, true, 0),
              "CREATE TABLE `cheques` (\r"
              "  `id` int(11) NOT NULL auto_increment,\r"
              "  `No_cheque` varchar(13) NOT NULL,\r"
              "  `Montant` float default 0,\r"
              "  `Date` datetime,\r"
              "  UNIQUE KEY `id` (`id`),\r"
              "  UNIQUE KEY `No_cheque` (`No_cheque`),\r"
              "  KEY `Date` (`Date`)\r"
              ");\r");
}

// ---- Accessors and wide records ------------------------------------------------------------------

TEST_F(DataStructureTest, APropertyAccessorReachesOneField) {
    // Binds a structure and a field number, so the calls below need just the record. Text and data
    // reach the same field: "7,25" set as text is read back as the number 7.25.
    CPDataPropertyAccessor accessor(&structure, kMontant);
    EXPECT_EQ(accessor.GetType(), kNumber);
    EXPECT_EQ(accessor.GetSize(), 8);
    Str255 text;
    accessor.GetText(&fiche, text);
    EXPECT_EQ(Bytes(text), "-1234,5");
    CPPString value = P("7,25");
    accessor.SetText(&fiche, value);
    double data = 0;
    accessor.GetData(&fiche, &data);
    EXPECT_EQ(data, 7.25);
    data = 8;
    accessor.SetData(&fiche, &data);
    EXPECT_EQ(fiche.montant, 8.0);
}

TEST(DataStructureWide, FortyEightFieldsWithDistinctKeysAndNames) {
    WideStructure structure(nullptr);
    ASSERT_EQ(structure.GetFieldCount(), kWideFieldCount);
    for (std::int16_t n = 1; n <= kWideFieldCount; ++n) {
        OSType key, type;
        std::int32_t offset, size;
        structure.GetFieldInfo(n, key, type, offset, size);
        Str255 name;
        structure.GetFieldName(n, name);
        std::int16_t found = 0;
        // Searches give the first match, so finding `n` itself for every field proves that no
        // earlier field has the same key, and the next check does the same for names.
        EXPECT_TRUE(structure.FindFieldByKey(key, found) && found == n) << n;
        EXPECT_TRUE(structure.FindFieldByName(name, found) && found == n) << Bytes(name);
        // The end of each field must lie inside the record, or reading or writing it would touch
        // memory behind it.
        EXPECT_LE(offset + size, static_cast<std::int32_t>(sizeof(WideRecord)));
    }
    Str255 name;
    structure.GetFieldName(kWideFieldCount, name);
    EXPECT_EQ(Bytes(name), "Date 8");
}

}  // namespace
