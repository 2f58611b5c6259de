#pragma once
// Helpers for the company group's tests: group files built byte by byte from the layouts of the
// data part (the 2048-byte header and the 352-byte invoice slots), an application with its own
// preferences file, and invoices of the data model.

#include "app/shell/QLRGlobalPreferences.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_group_file {

using preference_testing::ByteVector;
using preference_testing::Runs;
using preference_testing::Stored;
using preference_testing::Text;

constexpr std::uint32_t kHeader = 2048;
constexpr std::uint32_t kSlot = 352;

// The pinned clock (15 May 2024, noon in Paris) as a date since 1904.
constexpr CPDate kNow = 0xE26A3820;

inline ByteVector BE16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline ByteVector BE32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The 18-byte header of the data part's records, big-endian.
inline Runs DataHeader(std::size_t at, std::uint8_t kind, std::uint32_t id, std::uint8_t deleted = 0,
                       CPDate creation = kNow, CPDate modification = kNow) {
    return {{at, {0xA5, 0xB1, 0xC9, 0x1D, kind, deleted}},
            {at + 6, BE32(creation)},
            {at + 10, BE32(modification)},
            {at + 14, BE32(id)}};
}

// The palette of a new header, entry by entry: the name in its 22 bytes, then red, green, blue.
inline Runs DefaultColors(std::size_t at) {
    const char* const names[] = {"Uni",          "D\x8Epense", "Recette",   "Pr\x8Evu",
                                 "Engag\x8E",    "Point\x8E",  "Budg\x8Et\x8E", "R\x8E" "alis\x8E",
                                 "P\x8Eriode N", "P\x8Eriode N-1", "P\x8Eriode N-2"};
    const std::uint16_t rgb[][3] = {{0, 0, 0},      {0x9999, 0, 0}, {0, 0, 0x7777},      {0x9999, 0, 0x9999},
                                    {0, 0x5555, 0}, {0, 0, 0x7777}, {0, 0, 0x7777},      {0x9999, 0, 0},
                                    {0x9999, 0, 0x9999}, {0, 0x5555, 0}, {0, 0, 0x7777}};
    Runs runs;
    for (std::size_t i = 0; i < 32; ++i) {
        const std::size_t entry = at + 28 * i;
        if (i < 11) {
            runs.push_back({entry, Text(names[i])});
            runs.push_back({entry + 22, BE16(rgb[i][0]) });
            runs.push_back({entry + 24, BE16(rgb[i][1])});
            runs.push_back({entry + 26, BE16(rgb[i][2])});
        } else {
            runs.push_back({entry, Text("Couleur " + std::to_string(i + 1))});
        }
    }
    return runs;
}

// The header of a new group file as the layout gives it, with any run after: the information
// block (kind 1, versions 9 and 9, crypt 1) and the default display settings (2 decimals, the
// tool bar shown at (30, 10), the palette, both separators, 5 decimals of quantities, listing).
inline ByteVector HeaderBlock(const Runs& more = {}) {
    const Runs runs = DataHeader(0, 1, 0) + Runs{{19, {9, 9}},
                                                 {48, {1}},
                                                 {306, BE16(2)},
                                                 {309, {1}},
                                                 {310, BE16(30)},
                                                 {312, BE16(10)}} +
                      DefaultColors(314) + Runs{{1210, {1, 1}}, {1212, BE16(5)}, {1216, {1}}};
    return Stored(kHeader, runs + more);
}

// An invoice header slot: its data id, label and flags.
inline ByteVector HeaderSlot(std::uint32_t id, const std::string& libelle = "", std::uint8_t deleted = 0,
                             const Runs& more = {}) {
    return Stored(kSlot, DataHeader(0, 2, id, deleted) + Runs{{36, Text(libelle)}} + more);
}

// A part slot of an invoice: kind, its own data id, its invoice's id, and runs of its record.
inline ByteVector PartSlot(std::uint8_t kind, std::uint32_t id, std::uint32_t invoice, std::uint8_t deleted = 0,
                           const Runs& more = {}) {
    return Stored(kSlot, DataHeader(0, kind, id, deleted) + Runs{{18, BE32(invoice)}} + more);
}

inline ByteVector Join(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline ByteVector ReadBytes(const std::string& path) {
    const std::string text = testing_files::ReadFileText(path);
    return ByteVector(text.begin(), text.end());
}

inline void WriteBytes(const std::string& path, const ByteVector& bytes) {
    testing_files::WriteFileText(path, std::string(bytes.begin(), bytes.end()));
}

template <typename Run>
std::string Failure(Run run) {
    try {
        run();
    } catch (const CPException& e) {
        return std::to_string(e.GetCode()) + " " + testing_pstring::Bytes(e.GetMessage());
    } catch (std::int16_t code) {
        return "bare " + std::to_string(code);
    }
    return "no exception";
}

// fr_FR, Paris and the pinned clock; an application with a preferences file of the test's own;
// the test's folder; and a prompt service that expects nothing unless the test scripts it.
class GroupFileTest : public ::testing::Test {
protected:
    GroupFileTest() {
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        app.Init();
    }
    ~GroupFileTest() override { platform::SetPreferencesFileOverride(""); }

    std::string Path(const std::string& name) const { return temp / name; }
    CPFileSpec Spec(const std::string& name) const { return testing_files::Spec(temp / name); }

    // A group file of the test's making: its data part, and an empty resource part.
    void MakeFile(const std::string& name, const ByteVector& data) {
        WriteBytes(Path(name), data);
        ASSERT_EQ(platform::ResourceFile::Create(Path(name) + ".rsrc"), 0);
    }

    std::unique_ptr<QLR3UserPreferences> Make(const std::string& name) {
        return std::make_unique<QLR3UserPreferences>(nullptr, nullptr, &app, Spec(name));
    }
    // Opened as the container opens a group.
    std::unique_ptr<QLR3UserPreferences> Open(const std::string& name, bool create = false) {
        auto group = Make(name);
        group->Open(create, false, true, true, true);
        return group;
    }

    // The last group the application keeps, as a path; empty when none.
    std::string LastGroup() {
        CPFileSpec last;
        if (!app.GetGlobalPreferences()->GetLastGroup(last))
            return "";
        return FileSpecToPath(last);
    }

    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
};

// An invoice of the data model with a label and `lines` lines, each with its own label.
inline Facture MakeFacture(const std::string& label, std::uint32_t lines, bool livraison = false,
                           bool extra = false) {
    Facture facture;
    preference_testing::SetText(facture.header.libelle, label);
    preference_testing::SetText(facture.facturation.nom, label + " (client)");
    facture.header.hasLivraison = livraison ? 1 : 0;
    if (livraison)
        preference_testing::SetText(facture.livraison.nom, label + " (livraison)");
    if (extra)
        preference_testing::SetText(facture.extra.commentaire1, "Merci");
    for (std::uint32_t n = 1; n <= lines; ++n) {
        LigneFacture ligne;
        preference_testing::SetText(ligne.libelle, label + " ligne " + std::to_string(n));
        facture.AddLigne(ligne);
    }
    return facture;
}

}  // namespace testing_group_file
