// The group's securities view over a real group's accounts: what it shows of the open accounts,
// how it follows their securities, and an account that closes.

#include "tests/documents/group/GroupComptesTesting.h"

#include "documents/group/QLRUserTitresSet.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

// The view is looked at through the group, while the securities are added in the accounts
// themselves. Positions in the view count from 1, and a position also serves as the id of an
// entry.
class GroupTitresTest : public GroupComptesTest<> {
protected:
    QLRUserPreferences& group = NewGroup();

    void SetTitresFlag(std::int32_t position, std::uint8_t value) {
        // The entry is read whole, changed in one field and put back, so the account's other
        // settings are kept.
        UserCompte entry;
        ASSERT_TRUE(group.GetUserCompteAt(position, entry));
        entry.titres = value;
        ASSERT_TRUE(group.PutUserCompteAt(position, entry));
    }

    std::string NameAt(std::int32_t position) {
        Str255 name{};
        return Bytes(group.GetTitresSet()->GetName(static_cast<std::int16_t>(position), name));
    }
};

TEST_F(GroupTitresTest, WithoutOpenAccountsTheViewIsEmpty) {
    QLRUserTitresSet& titres = *group.GetTitresSet();
    titres.Rebuild();
    EXPECT_EQ(titres.CountResources(), 0);
    EXPECT_FALSE(titres.ExistsNamed(P("Alpha")));
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    EXPECT_FALSE(titres.GetUserTitreAt(1, compte, id));
}

TEST_F(GroupTitresTest, TheViewFollowsTheOpenAccountsAndTheirSecurities) {
    // The flags are set before the accounts are opened, so both are shown from the moment they
    // open.
    SetTitresFlag(1, 1);
    SetTitresFlag(2, 1);
    QLRCompte* courant = group.OpenCompte(1, false);
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(courant, nullptr);
    ASSERT_NE(livret, nullptr);
    AddNamed<Titre>(courant->GetTitresSet(), "Alpha");
    AddNamed<Titre>(livret->GetTitresSet(), "Alpha");
    QLRUserTitresSet& titres = *group.GetTitresSet();
    ASSERT_EQ(titres.CountResources(), 2) << "two securities of the same name are two entries";
    EXPECT_TRUE(titres.ExistsNamed(P("Alpha")));
    EXPECT_EQ(titres.GetCompteAt(2), livret);

    AddNamed<Titre>(courant->GetTitresSet(), "Beta");
    ASSERT_EQ(titres.CountResources(), 3);
    // The entries are grouped by account: Alpha and Beta of the first take 1 and 2, which pushes
    // the second account's Alpha from 2 to 3. Positions must not be kept across a change.
    EXPECT_EQ(titres.GetCompteAt(3), livret) << "the later account's entry moved on";
    EXPECT_EQ(NameAt(2), "Beta");

    struct Case {
        // The valid positions here are 1 to 3, and the table tries both ends and the first value
        // beyond each.
        std::int32_t position;
        bool found;
    } cases[] = {{0, false}, {1, true}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        QLRCompte* compte = nullptr;
        std::int16_t id = 0;
        EXPECT_EQ(titres.GetUserTitreAt(c.position, compte, id), c.found) << "position " << c.position;
        EXPECT_EQ(titres.Exists(static_cast<std::int16_t>(c.position)), c.found);
    }
    std::int32_t position = 0;
    std::int16_t id = 0;
    ASSERT_TRUE(titres.GetTitreIdAt(3, id));
    // Goes the other way from account and security id to the position, and must come back to the 3
    // it started from.
    EXPECT_TRUE(titres.FindUserTitre(livret, id, position));
    EXPECT_EQ(position, 3);

    SetTitresFlag(2, 0);
    // A changed flag is followed by an explicit Rebuild here, whereas the closing below is
    // expected to show without one.
    titres.Rebuild();
    EXPECT_EQ(titres.CountResources(), 2) << "an account its entry leaves out gives nothing";

    Close(courant);
    EXPECT_EQ(titres.CountResources(), 0) << "a closed account leaves no entry";
    SetTitresFlag(2, 1);
    titres.Rebuild();
    ASSERT_EQ(titres.CountResources(), 1);
    // The open account comes back at position 1, since the closed one no longer stands before it.
    EXPECT_EQ(titres.GetCompteAt(1), livret);
}

}  // namespace
