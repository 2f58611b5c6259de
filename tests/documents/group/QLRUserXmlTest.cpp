// The group's XML export: what the document holds, in order, and the accounts it opens.

#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using testing_pstring::P;

// Runs the group's XML export against a scripted save prompt and checks the file it writes. Export
// queues the answer, calls ExportXml and reads the file back as text, so the checks are substring
// searches tied to the exact markup and indentation. One test exports a filled group; the other
// empties the account list first, then has the prompt give no file.
class GroupXmlTest : public GroupComptesTest<> {
protected:
    GroupXmlTest() : group(NewGroup()) {}

    std::string Export() {
        prompts.ExpectSaveFile(temp / "Societe.soc.xml");
        EXPECT_TRUE(group.ExportXml());
        return testing_files::ReadFileText(temp / "Societe.soc.xml");
    }
    // The names of the elements one level under the root, in order.
    static std::vector<std::string> RootChildren(const std::string& xml) {
        std::vector<std::string> names;
        std::size_t at = 0;
        // Depth is told by indentation alone: deeper lines have a fifth space where '<' is
        // expected and don't match. The pattern is six characters long, so `at` then lands on the
        // name, or on '/' for a closing tag.
        while ((at = xml.find("\n    <", at)) != std::string::npos) {
            at += 6;
            if (xml[at] == '/')
                continue;
            // The name in `<COMPTES/>` ends at the slash, that of a tag with attributes at the
            // space.
            const std::size_t end = xml.find_first_of(">/ ", at);
            names.push_back(xml.substr(at, end - at));
        }
        return names;
    }

    QLRUserPreferences& group;
};

TEST_F(GroupXmlTest, TheDocumentHoldsTheVersionTheGroupAndItsAccountsWhichStayOpen) {
    // Starting from zero ties the final count of two to the export.
    ASSERT_EQ(app.CountOpenComptes(), 0);
    QLRUserAddress address;
    preference_testing::SetText(address.company, "Atelier & fils");
    preference_testing::SetText(address.siren, "123456789");
    group.SetUserAddress(address);
    QLRSelectionMask mask;
    group.GetOpSelectionsSet()->Add(group.GetOpSelectionsSet()->GetUniqueID(), P("Gros"), &mask, sizeof mask);
    const std::string xml = Export();

    EXPECT_EQ(RootChildren(xml), (std::vector<std::string>{"version", "GROUPE", "COMPTES"}));
    EXPECT_NE(xml.find("<qlr>"), std::string::npos);
    EXPECT_NE(xml.find("<version>1.0.0</version>"), std::string::npos);
    EXPECT_NE(xml.find("<NOM>Societe.soc</NOM>"), std::string::npos);
    EXPECT_NE(xml.find("<MOTDEPASSE>0</MOTDEPASSE>"), std::string::npos);
    EXPECT_NE(xml.find("<ADRESSE_SOCIETE>Atelier &amp; fils</ADRESSE_SOCIETE>"), std::string::npos);
    EXPECT_EQ(xml.find("123456789"), std::string::npos) << "no SIREN";
    // The ten lists in order, the selections' type escaped.
    std::size_t last = 0;
    // Each search starts from the top of the document, so a list whose first tag comes before its
    // predecessor's fails. An XML name can't hold a space, hence `_x0020_`.
    for (const char* list : {"<DEVI", "<CATE", "<AFFE", "<MODE", "<TITR", "<COLO", "<TIER", "<SEL_x0020_", "<FLTS",
                             "<FLTR"}) {
        const std::size_t at = xml.find(list);
        ASSERT_NE(at, std::string::npos) << list;
        EXPECT_GT(at, last) << list;
        last = at;
    }
    EXPECT_EQ(xml.find("<PBDG"), std::string::npos) << "no budget";
    EXPECT_EQ(xml.find("<FACTURES"), std::string::npos) << "no invoices";
    // Each account: its entry, then its own content.
    const std::size_t courant = xml.find("<NAME>Courant.cpt</NAME>");
    ASSERT_NE(courant, std::string::npos);
    // A missing `<ID>` fails here too, since npos is larger than any position found.
    EXPECT_LT(xml.find("<ID>"), courant);
    EXPECT_NE(xml.find("<data>", courant), std::string::npos);
    EXPECT_NE(xml.find("<NAME>Livret.cpt</NAME>"), std::string::npos);
    EXPECT_EQ(app.CountOpenComptes(), 2) << "the accounts opened for it stay open";
}

TEST_F(GroupXmlTest, AGroupWithAPasswordAndNoAccountWritesOneAndAnEmptyList) {
    group.RemoveCompte(1, false);
    // The remaining account is now at position 1.
    group.RemoveCompte(1, false);
    group.SetPassword(true, P("Secret"));
    const std::string xml = Export();
    EXPECT_NE(xml.find("<MOTDEPASSE>1</MOTDEPASSE>"), std::string::npos);
    EXPECT_EQ(xml.find("Secret"), std::string::npos);
    EXPECT_NE(xml.find("<COMPTES/>"), std::string::npos);
    prompts.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(group.ExportXml());
}

}  // namespace
