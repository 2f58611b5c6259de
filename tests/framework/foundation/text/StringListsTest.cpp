/*
 * Checks the numbered text lists, where a text is found by its list number and an index that
 * starts at 1. A lookup writes into the caller's Pascal string and returns it, and anything absent
 * gives the empty text instead of an error. Some tests compare single entries byte for byte;
 * others walk a catalogue of list lengths or scan the whole number range, so that a lost, added or
 * shifted entry shows up. The last one follows a template from its list to a filled-in footer.
 */
#include "framework/foundation/text/StringLists.h"

#include "framework/foundation/text/CPPString.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// Gives one entry as bytes. The buffer is not preset, so a lookup of an absent entry must itself
// write the zero length.
std::string Text(std::int32_t list, std::uint32_t index) {
    Str255 s;
    return Bytes(GetListString(list, index, s));
}

TEST(StringLists, KnownEntriesAreByteExactMacRoman) {
    struct Case {
        std::int32_t list;
        std::uint32_t index;
        // Accents are Mac Roman bytes: 0x8F is e grave, 0x8E e acute and 0xCA the no-break space.
        // The two empty texts at the end are entries within their lists, so an empty result does
        // not by itself mean that an entry is absent.
        std::string text;
    } cases[] = {
        {257, 3, "OK"},
        {257, 5, "Chemin d'acc\x8Fs"},
        {258, 1, "Une erreur est intervenue\xCA!"},
        {258, 2, "Une erreur de m\x8Emoire est intervenue\xCA!"},
        {258, 4, "Une erreur de ressource est intervenue\xCA!"},
        {258, 9, "Date incorrecte !"},  // an ordinary space
        {262, 3, "Erreur : "},
        {376, 30, "Liste"},
        {376, 32, "Filtres"},
        {367, 3, "Page ^1/^2"},
        {613, 3, "127.0.0.1:8080"},
        {370, 26, "^1\t^2\t^3\t^4\t^5\t^6"},
        {436, 4, ""},
        {607, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.list, c.index), c.text) << c.list << "/" << c.index;
}

TEST(StringLists, AbsentListsAndEntriesGiveTheEmptyText) {
    struct Case {
        std::int32_t list;
        // The cases cover index 0, the index just past an end (257 has 5 entries), holes inside a
        // list, such as 376/31 where the list goes up to 60, and list numbers that do not exist.
        // -258 must not be taken for 258, nor may the largest index wrap round to an entry.
        std::uint32_t index;
    } cases[] = {
        {257, 0},  {257, 6},  {376, 31}, {402, 9},   {425, 65},  {431, 5},  {419, 1}, {617, 1},
        {286, 1},  {300, 1},  {448, 1},  {505, 1},   {700, 1},   {-1, 1},   {-258, 1}, {0, 0},
        {256, 1},  {349, 1},  {666, 1},  {258, 24},  {665, 25},  {258, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.list, c.index), "") << c.list << "/" << c.index;
}

TEST(StringLists, LookupWritesOnlyLengthAndCharacters) {
    unsigned char buffer[258];
    // The filler shows which bytes are touched. "OK" takes the length byte and two characters, so
    // byte 3 must still hold 0xEE: no terminating zero and no padding are written.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    GetListString(257, 3, buffer);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[3], 0xEE);

    // The capacity word of a CPPString is left alone.
    CPPString s = CPPString::FromPStringTruncated(P(""), 7);
    GetListString(257, 1, s);
    EXPECT_EQ(Bytes(s), "Oui");
    EXPECT_EQ(s.GetCapacity(), 7);
}

TEST(StringLists, FrameworkHalfServesOnlyItsLists) {
    Str255 s;
    EXPECT_EQ(Bytes(GetFrameworkListString(257, 1, s)), "Oui");
    // List 350 exists for GetListString, as the catalogue below shows, but the framework lookup
    // must not find it. List 286 exists in neither.
    EXPECT_EQ(Bytes(GetFrameworkListString(350, 1, s)), "");
    EXPECT_EQ(Bytes(GetFrameworkListString(286, 1, s)), "");
}

// The catalogue: each list's highest entry holds a text (three are listed as the empty text)
// and the one after it is empty.
TEST(StringLists, EveryListEndsAtItsCataloguedHighestIndex) {
    struct Entry {
        std::int32_t list;
        std::uint32_t highest;
    };
    static const Entry kCatalogue[] = {
        {257, 5}, {258, 23}, {259, 4}, {260, 17}, {261, 7}, {262, 11}, {263, 2}, {264, 17}, {265, 4},
        {266, 10}, {267, 7}, {268, 12}, {269, 16}, {270, 17}, {271, 25}, {272, 3}, {273, 6}, {274, 1},
        {275, 7}, {276, 15}, {277, 5}, {278, 6}, {279, 6}, {280, 6}, {281, 13}, {282, 2}, {283, 8},
        {284, 1}, {285, 2}, {350, 75}, {351, 37}, {352, 14}, {353, 99}, {354, 11}, {355, 6}, {356, 6},
        {357, 7}, {358, 14}, {359, 61}, {360, 77}, {361, 25}, {362, 30}, {363, 2}, {364, 7}, {365, 17},
        {366, 22}, {367, 3}, {368, 12}, {369, 46}, {370, 26}, {371, 22}, {372, 22}, {373, 12}, {374, 11},
        {375, 79}, {376, 60}, {377, 12}, {378, 9}, {379, 39}, {380, 4}, {381, 5}, {382, 12}, {383, 3},
        {384, 10}, {385, 3}, {386, 16}, {387, 1}, {388, 1}, {389, 1}, {390, 1}, {391, 10}, {392, 5},
        {393, 18}, {394, 29}, {395, 18}, {396, 14}, {397, 17}, {398, 10}, {399, 25}, {400, 40}, {401, 8},
        {402, 17}, {403, 41}, {404, 9}, {405, 1}, {406, 13}, {407, 9}, {408, 17}, {409, 49}, {410, 8},
        {411, 2}, {412, 4}, {413, 3}, {414, 28}, {415, 8}, {416, 24}, {417, 24}, {418, 56}, {420, 22},
        {421, 2}, {422, 17}, {423, 54}, {424, 13}, {425, 93}, {426, 6}, {427, 12}, {428, 6}, {429, 46},
        {430, 51}, {431, 10}, {432, 5}, {433, 15}, {434, 14}, {435, 99}, {436, 7}, {437, 35}, {438, 20},
        {439, 19}, {440, 9}, {441, 11}, {442, 1}, {443, 19}, {444, 4}, {445, 82}, {446, 34}, {447, 5},
        {500, 31}, {502, 1}, {503, 16}, {504, 18}, {600, 42}, {601, 2}, {602, 24}, {603, 11}, {604, 27},
        {605, 21}, {606, 44}, {607, 3}, {608, 15}, {609, 6}, {610, 5}, {611, 5}, {612, 5}, {613, 7},
        {614, 14}, {615, 9}, {616, 33}, {618, 48}, {619, 3}, {620, 7}, {621, 15}, {622, 11}, {623, 9},
        {624, 3}, {625, 11}, {626, 21}, {627, 7}, {628, 8}, {629, 22}, {630, 40}, {631, 18}, {632, 11},
        {633, 23}, {634, 23}, {635, 11}, {636, 61}, {637, 31}, {638, 7}, {639, 16}, {640, 8}, {641, 99},
        {642, 14}, {643, 8}, {644, 19}, {645, 20}, {646, 40}, {647, 38}, {648, 38}, {649, 40}, {650, 26},
        {651, 79}, {652, 25}, {653, 25}, {654, 14}, {655, 29}, {656, 15}, {657, 19}, {658, 22}, {659, 23},
        {660, 23}, {661, 34}, {662, 31}, {663, 21}, {664, 20}, {665, 24},
    };
    // Guards the table itself: a row dropped by mistake would otherwise pass unnoticed, since the
    // loop checks just the rows it finds.
    EXPECT_EQ(std::size(kCatalogue), 195u);
    // These three last entries exist but hold no text, so the check for a non-empty text must skip
    // them.
    const auto listedEmpty = [](const Entry& e) {
        return (e.list == 423 && e.highest == 54) || (e.list == 436 && e.highest == 7) ||
               (e.list == 607 && e.highest == 3);
    };
    for (const Entry& e : kCatalogue) {
        if (!listedEmpty(e)) {
            EXPECT_NE(Text(e.list, e.highest), "") << e.list << "/" << e.highest;
        }
        // Together with the check above this fixes the end of each list from both sides. Holes
        // further down are not noticed here.
        EXPECT_EQ(Text(e.list, e.highest + 1), "") << e.list << "/" << e.highest + 1;
    }
}

// 0xCA stands where French typography asks for a non-breaking space: 79 entries, 80 characters.
TEST(StringLists, NonBreakingSpacesStandInTheListedEntriesOnly) {
    int entries = 0;
    int characters = 0;
    // The bounds take in the whole catalogue, whose highest index is 99. Absent lists and entries
    // come back empty and add nothing to the counts, so gaps need no special case.
    for (std::int32_t list = 257; list <= 665; ++list) {
        for (std::uint32_t index = 1; index <= 100; ++index) {
            const std::string text = Text(list, index);
            const auto n = std::count(text.begin(), text.end(), '\xCA');
            if (n > 0) {
                ++entries;
                characters += static_cast<int>(n);
            }
        }
    }
    EXPECT_EQ(entries, 79);
    // One character more than there are entries means that a single entry holds two: 375/77, with
    // one on each side of its colon.
    EXPECT_EQ(characters, 80);
    EXPECT_EQ(Text(375, 77).front() != '\xCA', true);
    const std::string twoSides = Text(375, 77);
    const auto colon = twoSides.find(':');
    // Stops the test when there is no colon, because the position is used as an index just below.
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(twoSides[colon - 1], '\xCA');
    EXPECT_EQ(twoSides[colon + 1], '\xCA');
    // Here the no-break space joins two words instead of standing next to a punctuation mark.
    const std::string inside = Text(446, 6);
    EXPECT_NE(inside.find("case\xCAsuivante"), std::string::npos) << inside;
}

TEST(StringLists, ControlCharactersAsListed) {
    const std::string help = Text(403, 7);
    // The single line break is a line feed, and the first line ends right before it.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 1);
    EXPECT_EQ(help.substr(0, help.find('\n')), "Date d'engagement des op\x8Erations.");
}

// The letter's sender is the program and its web address, with no invented street or telephone.
TEST(StringLists, TheLettersSenderIsTheProgram) {
    EXPECT_EQ(Text(651, 2), "Quillora");
    EXPECT_EQ(Text(651, 3), "quillora.org");
    // These entries lie well inside the list, which goes up to 79, so they are blank places
    // between texts and not its end.
    for (std::uint32_t item : {4u, 5u, 6u})
        EXPECT_EQ(Text(651, item), "") << item;
}

TEST(StringLists, FillingThePageFooter) {
    // Each call replaces its own marker in place: "Page ^1/^2" becomes "Page 2/^2" and then "Page
    // 2/5".
    CPPString page = CPPString::FromStringList(367, 3);
    ReplaceParam(page, 1, P("2"));
    ReplaceParam(page, 2, P("5"));
    EXPECT_EQ(Bytes(page), "Page 2/5");
}

}  // namespace
