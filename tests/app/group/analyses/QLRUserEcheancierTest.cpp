// The group's schedule on the three-account group (A in euros, B in dollars, C): the items of the
// accounts ticked for it, their order, their texts, how they follow the accounts and the ticks,
// the stored schedules of closed accounts (a damaged one among them), the month calendar's lines
// and the calendar written through a double of the calendar maker.

#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "model/context/QLRCalendarMaker.h"
#include "platform/time/Timer.h"
#include "tests/app/group/analyses/EcheancierTesting.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_three_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

// What the calendar double was given.
struct WrittenEvent {
    // Both dates start at 0, so an event whose end was never given shows up as an end that differs
    // from its date.
    CPDate date = 0;
    CPDate end = 0;
    std::string title;
    std::string notes;
};

// A new event of the double: what it holds reaches the list at its Save only.
class EventDouble : public CPCalendarEvent {
public:
    // The list belongs to the calendar maker double and is held by reference, so the maker must
    // outlive each event made for it.
    explicit EventDouble(std::vector<WrittenEvent>& events) : mEvents(events) {}
    // Gives back an empty Pascal string: the length byte is 0 and the text after it is left as it
    // was.
    StringPtr GetUID(StringPtr uid) override {
        uid[0] = 0;
        return uid;
    }
    // Leaves the end alone. An event written through this method only would keep end 0, which the
    // calendar test's comparison of end and date would catch.
    void SetStartDate(CPDate date) override { mEvent.date = date; }
    void SetDates(CPDate start, CPDate end) override {
        mEvent.date = start;
        mEvent.end = end;
    }
    void SetTitle(ConstStringPtr title) override { mEvent.title = Bytes(title); }
    void SetNotes(ConstStringPtr notes) override { mEvent.notes = Bytes(notes); }
    // Appends a copy of what was set so far. An event that is filled in but not saved therefore
    // never counts in the list.
    bool Save() override {
        mEvents.push_back(mEvent);
        return true;
    }

private:
    std::vector<WrittenEvent>& mEvents;
    WrittenEvent mEvent;
};

// The calendar is handed over as a unique_ptr and may be gone when a test looks at the results, so
// its lasting state lives in the maker and is reached by reference.
class CalendarDouble : public CPCalendar {
public:
    CalendarDouble(bool opens, std::vector<WrittenEvent>& events, int& removals)
        : mOpens(opens), mEvents(events), mRemovals(removals) {}
    bool Open() override { return mOpens; }
    // Empties the list as well as counting the call, so after a synchronisation the list holds
    // just what that one wrote, not the sum of several.
    bool RemoveAllEvents() override {
        ++mRemovals;
        mEvents.clear();
        return true;
    }
    // Only creates the event. The list grows later, when the event is saved.
    bool AddEvent(std::unique_ptr<CPCalendarEvent>& event) override {
        event = std::make_unique<EventDouble>(mEvents);
        return true;
    }

private:
    bool mOpens;
    std::vector<WrittenEvent>& mEvents;
    int& mRemovals;
};

// Keeps the record of all calendars it makes: titles and tags gain one entry for each calendar
// asked for, while events and removals are shared between them.
class CalendarMakerDouble : public QLRCalendarMaker {
public:
    std::unique_ptr<CPCalendar> MakeCalendar(ConstStringPtr title, ConstStringPtr tag) override {
        titles.push_back(Bytes(title));
        tags.push_back(Bytes(tag));
        return std::make_unique<CalendarDouble>(opens, events, removals);
    }
    // Copied into a calendar when it is made, so a test must change it before the synchronisation
    // that should see it.
    bool opens = true;
    std::vector<std::string> titles;
    std::vector<std::string> tags;
    std::vector<WrittenEvent> events;
    int removals = 0;
};

// Builds an item without going through an account. In these tests type 1 is an operation, with
// status 0 for planned, 1 for committed and 2 for reconciled. Type 2 is a threshold crossing,
// where status 1 speaks of the real balance and 0 of the final one, and the sign of extra says
// which threshold was passed.
QLRUserEcheancierItem Item(std::uint8_t type, CPDate date, double montant, std::uint16_t compteID = 1,
                           std::uint32_t dataID = 1, std::uint8_t status = 0, std::int32_t extra = 0) {
    QLRUserEcheancierItem item;
    item.type = type;
    item.date = date;
    item.montant = montant;
    item.compteID = compteID;
    item.dataID = dataID;
    item.status = status;
    // The field is unsigned, so a negative threshold given as -1 is stored as 0xFFFFFFFF and has
    // to be read back as a signed value.
    item.extra = static_cast<std::uint32_t>(extra);
    return item;
}

class UserEcheancierTest : public ThreeComptesTest<> {
protected:
    // Accounts are named here by their position in the group, counted from 1, not by their id. The
    // calendar double is installed for the whole test, so any synchronisation, even one set off by
    // deleting a module, reaches it.
    UserEcheancierTest() {
        platform::EnsureApplication();
        for (QLRCompte* compte : {a, b, c})
            compte->SetEcheancierPrefs(testing_echeancier::OperationAlerts());
        // A and B in the schedule, C not.
        group->SetCompteInModule(1, 9, true);
        group->SetCompteInModule(2, 9, true);
        group->SetCompteInModule(3, 9, false);
        SetCalendarMaker(&maker);
    }
    // Runs before the members are destroyed, so the globally registered pointer is withdrawn while
    // the double still exists.
    ~UserEcheancierTest() override { SetCalendarMaker(nullptr); }

    // Adds an operation to the account itself rather than to the schedule. A module that is
    // already open shows it only once the account has been read again. The default status 0 means
    // planned.
    static std::uint32_t Planned(QLRCompte& compte, const std::string& label, double montant, CPDate date,
                                 std::uint8_t status = 0) {
        Operation operation = testing_account::MakeOperation(label, montant, status, date);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    // Turns a position in the group into the account's id. The group speaks of signed ids and the
    // items of unsigned ones, hence the cast.
    std::uint16_t Id(std::int32_t position) const {
        std::int16_t id = 0;
        group->GetCompteIdAt(position, id);
        return static_cast<std::uint16_t>(id);
    }
    // The module is allocated here and returned by reference, so each test must end it with delete
    // on its address. That deletion is part of what is tested: it takes the module out of the
    // group and can write the calendar.
    QLRUserEcheancier& Opened() {
        auto* module = new QLRUserEcheancier(*group, true);
        module->Open(nullptr);
        return *module;
    }
    // "label@day" of every item, in order.
    static std::vector<std::string> Labels(QLRUserEcheancier& module) {
        std::vector<std::string> labels;
        CPArray_T<QLRUserEcheancierItem>& items = module.GetItems();
        // Positions in the item array run from 1 to the count, inclusive.
        for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
            QLRUserEcheancierItem item;
            items.GetItem(i, item);
            labels.push_back(Bytes(item.libelle) + "@" + std::to_string(GetCPDateDay(item.date)));
        }
        return labels;
    }

    CalendarMakerDouble maker;
};

// Avance leads because the 18th comes before the 20th. On the 20th, Vente with 800 goes before
// Loyer with 500 in magnitude. Hors is absent because C is not ticked, although its date would put
// it near the top.
TEST_F(UserEcheancierTest, TheTickedAccountsGiveTheirItemsInTheScheduleOrder) {
    Planned(*a, "Loyer", -500.0, MakeCPDate(20, 5, 2024));
    Planned(*b, "Vente", 800.0, MakeCPDate(20, 5, 2024));
    Planned(*a, "Avance", 50.0, MakeCPDate(18, 5, 2024));
    Planned(*c, "Hors", -9.0, MakeCPDate(18, 5, 2024));
    QLRUserEcheancier& module = Opened();
    EXPECT_EQ(Labels(module), (std::vector<std::string>{"Avance@18", "Vente@20", "Loyer@20"}));
    // The second item is Vente, which came from B: merging the accounts must keep each item's
    // account id.
    QLRUserEcheancierItem item;
    module.GetItems().GetItem(2, item);
    EXPECT_EQ(item.compteID, Id(2));
    // The group finds the open module by its kind, and must forget it on deletion, or a later
    // lookup would return a dangling pointer.
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kEcheancier), &module);
    EXPECT_EQ(module.GetModuleKind(), FourCC("eBud"));
    delete &module;
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kEcheancier), nullptr);
}

TEST_F(UserEcheancierTest, CrossingsComeFirstThenTheDayThenTheLargerAmountWhateverItsSign) {
    const CPDate day = MakeCPDate(20, 5, 2024);
    const struct {
        // In each pair the first item must sort before the second. The pairs take the criteria
        // from strongest to weakest, and the weaker ones often point the other way: the crossing
        // of the 21st with amount 1 still precedes the operation of the 20th with 900.
        QLRUserEcheancierItem first;
        QLRUserEcheancierItem second;
        const char* why;
    } cases[] = {
        {Item(2, MakeCPDate(21, 5, 2024), 1.0), Item(1, day, 900.0), "a crossing before any operation"},
        {Item(1, day, 900.0), Item(1, MakeCPDate(21, 5, 2024), 5000.0), "the earlier day"},
        {Item(1, day, -700.0), Item(1, AddDaysToCPDate(day, 0) + 3600, 600.0), "the larger magnitude, same day"},
        {Item(1, day, 600.0), Item(1, day, -500.0), "a positive larger amount"},
        {Item(1, day, 10.0, 1), Item(1, day, 10.0, 2), "then the account"},
        {Item(1, day, 10.0, 1, 3), Item(1, day, 10.0, 1, 4), "then the id"},
    };
    // Each pair is compared both ways, since a sort needs an ordering that reverses exactly when
    // its arguments are swapped.
    for (const auto& entry : cases) {
        EXPECT_EQ(QLRUserEcheancier::CompareItems(entry.first, entry.second), -1) << entry.why;
        EXPECT_EQ(QLRUserEcheancier::CompareItems(entry.second, entry.first), 1) << entry.why;
    }
    // An item compared with itself gives 0, so the ordering is strict.
    EXPECT_EQ(QLRUserEcheancier::CompareItems(cases[0].first, cases[0].first), 0);
}

TEST_F(UserEcheancierTest, AnItemSaysWhatItIsAndAPassedPlannedDateShowsOnToday) {
    // Today is passed in as an argument, so these expectations do not depend on any clock.
    const CPDate today = MakeCPDate(15, 5, 2024);
    const CPDate lastWeek = MakeCPDate(8, 5, 2024);
    const CPDate later = MakeCPDate(20, 5, 2024);
    const struct {
        QLRUserEcheancierItem item;
        // Accented letters are written as single-byte escapes. A literal is split after an escape
        // when the next letter is itself a hexadecimal digit, as in "engag\x8E" "e"; otherwise the
        // compiler would read that e as part of the escape.
        const char* text;
        // The icon and the text are chosen separately. An amount of 0 reads as planned income but
        // has no icon, while a reconciled operation or a crossing with extra 0 has an icon and no
        // text.
        const char* icon;
        // Only the planned operation of last week moves, from the 8th to today, the 15th. The
        // other rows keep their own date.
        CPDate shown;
    } cases[] = {
        {Item(1, later, 10.0, 1, 1, 1), "Recette engag\x8E" "e", "icon_echeancier_montantPos.tiff", later},
        {Item(1, later, -10.0, 1, 1, 1), "D\x8Epense engag\x8E" "e", "icon_echeancier_montantNeg.tiff", later},
        {Item(1, lastWeek, -10.0), "Op\x8Eration pr\x8Evue avec date de r\x8Eglement pass\x8E" "e",
         "icon_echeancier_alert.tiff", today},
        {Item(1, later, 10.0), "Recette pr\x8Evue", "icon_echeancier_montantPos.tiff", later},
        {Item(1, later, -10.0), "D\x8Epense pr\x8Evue", "icon_echeancier_montantNeg.tiff", later},
        {Item(1, later, 0.0), "Recette pr\x8Evue", "", later},
        {Item(2, later, 10.0, 1, 0, 1, 1), "Le solde r\x8E" "el a d\x8Epass\x8E le seuil positif",
         "icon_echeancier_seilPos.tiff", later},
        {Item(2, later, 10.0, 1, 0, 0, 1), "Le solde final a d\x8Epass\x8E le seuil positif",
         "icon_echeancier_seilPos.tiff", later},
        {Item(2, later, -10.0, 1, 0, 1, -1), "Le solde r\x8E" "el a d\x8Epass\x8E le seuil n\x8Egatif",
         "icon_echeancier_seilNeg.tiff", later},
        {Item(2, later, -10.0, 1, 0, 0, -1), "Le solde final a d\x8Epass\x8E le seuil n\x8Egatif",
         "icon_echeancier_seilNeg.tiff", later},
        {Item(1, later, 10.0, 1, 1, 2), "", "icon_echeancier_montantPos.tiff", later},
        {Item(2, later, 10.0, 1, 0, 0, 0), "", "icon_echeancier_seilPos.tiff", later},
    };
    for (const auto& entry : cases) {
        Str255 text;
        QLRUserEcheancier::GetItemText(entry.item, today, text);
        EXPECT_EQ(Bytes(text), entry.text);
        Str255 icon;
        QLRUserEcheancierView::GetItemIcon(entry.item, today, icon);
        EXPECT_EQ(Bytes(icon), entry.icon) << entry.text;
        EXPECT_TRUE(EqualCPDates(QLRUserEcheancier::GetShownDate(entry.item, today), entry.shown, false))
            << entry.text;
    }
}

// Covers the two ways the list changes: a change inside an account waits for a refresh, while
// ticking or unticking an account takes effect within the call.
TEST_F(UserEcheancierTest, ChangesMakeTheAccountStaleUntilTheNextDrawingAndTicksActAtOnce) {
    Planned(*a, "Loyer", -500.0, MakeCPDate(20, 5, 2024));
    QLRUserEcheancier& module = Opened();
    EXPECT_EQ(Labels(module), std::vector<std::string>{"Loyer@20"});
    Planned(*a, "Prime", 900.0, MakeCPDate(20, 5, 2024));
    EXPECT_EQ(Labels(module), std::vector<std::string>{"Loyer@20"}) << "made again only before drawing";
    // Called directly here in place of a drawing. Prime then comes before Loyer on the same day
    // because 900 is larger than 500.
    module.RefreshStaleComptes();
    EXPECT_EQ(Labels(module), (std::vector<std::string>{"Prime@20", "Loyer@20"}));

    // Added while C is still unticked, so the following tick has to bring in what the account
    // already holds.
    Planned(*c, "Hors", -9.0, MakeCPDate(19, 5, 2024));
    EXPECT_TRUE(group->SetCompteInModule(3, 9, true));
    EXPECT_EQ(Labels(module), (std::vector<std::string>{"Hors@19", "Prime@20", "Loyer@20"}));
    EXPECT_TRUE(group->SetCompteInModule(1, 9, false));
    EXPECT_EQ(Labels(module), std::vector<std::string>{"Hors@19"}) << "unticked: gone at once";
    // B and C remain. B counts although it has no item, as the infos follow the ticked accounts
    // and not the items.
    EXPECT_EQ(module.GetCompteInfos().size(), 2u);
    delete &module;
}

// Both ticked accounts are closed, so the module can only take their items from the stored
// records: a well-formed one for A and a truncated one for B.
TEST_F(UserEcheancierTest, AClosedAccountGivesItsStoredScheduleAndADamagedOneItsWholeItems) {
    Close(a);
    Close(b);
    auto* stored = dynamic_cast<QLRUserComptesEventsSet*>(group->GetComptesEventsSet());
    ASSERT_NE(stored, nullptr);
    QLRUserEcheancierHeader header;
    header.version = 1;
    CPArray_T<QLRUserEcheancierItem> items;
    // The same variable is changed and added twice. The array keeps a copy of each state, which is
    // why both Assurance and Gaz are found later.
    QLRUserEcheancierItem kept = Item(1, MakeCPDate(22, 5, 2024), -40.0, 0, 7);
    // 31 is the greatest number of characters copied, so a longer label would be cut to fit the
    // item's field.
    CopyPString(kept.libelle, P("Assurance").GetPtr(), 31);
    items.AddItem(kept);
    kept.dataID = 8;
    kept.montant = -30.0;
    CopyPString(kept.libelle, P("Gaz").GetPtr(), 31);
    items.AddItem(kept);
    Str255 name = {0};
    // Closing stored the accounts' own schedules: ours take their places.
    for (const std::uint16_t id : {Id(1), Id(2)})
        if (stored->Exists(static_cast<std::int16_t>(id)))
            stored->Remove(static_cast<std::int16_t>(id));
    // Goes through the normal writing path, so this record is well formed, unlike the one built by
    // hand for B.
    stored->Add(static_cast<std::int16_t>(Id(1)), name, header, items);
    // B's record says three items and holds one and a half.
    std::vector<std::uint8_t> damaged(40 + 2 + 66 + 33, 0);
    // The record is a 40-byte header, a 2-byte item count, then 66 bytes for each item. Its size
    // is 40 + 2 + 66 + 33 = 141 bytes, so the second item stops halfway. The version is a 4-byte
    // integer whose last byte is at offset 3.
    damaged[3] = 1;   // version 1, big-endian
    // The count takes bytes 40 and 41, so its low byte is at 41.
    damaged[41] = 3;  // three items
    // The amount starts 46 bytes into the item. The bytes C0 00 00 00 00 00 00 00 have the sign
    // bit set and an exponent of 1, which gives -2.0.
    damaged[40 + 2 + 46] = 0xC0;  // -2.0 as a big-endian double
    // The label starts at byte 12 of the item with its length, 3, followed by the characters.
    damaged[40 + 2 + 12] = 3;
    damaged[40 + 2 + 13] = 'E';
    damaged[40 + 2 + 14] = 'a';
    damaged[40 + 2 + 15] = 'u';
    // The first byte of the item is its type, here an operation.
    damaged[40 + 2 + 0] = 1;
    CPDataEncoding bigEndian;
    // The byte order is stored along with the record and must match the bytes laid out by hand
    // above, or the version, count and amount would be read wrongly.
    bigEndian.integerOrder = 2;
    // Stores the raw bytes as they are. The ordinary Add would write a count that agrees with its
    // items and could not produce this damage.
    stored->AddResource(static_cast<std::int16_t>(Id(2)), bigEndian, name, damaged.data(),
                        static_cast<std::uint32_t>(damaged.size()), nullptr);

    CPArray_T<QLRUserEcheancierItem> read;
    // Reading succeeds in spite of the short record: the count of 3 is limited to the items that
    // are wholly there, so one is returned and the half item is dropped.
    ASSERT_TRUE(ReadStoredEcheancier(*stored, static_cast<std::int16_t>(Id(2)), read));
    ASSERT_EQ(read.GetCount(), 1u);
    QLRUserEcheancierItem first;
    read.GetItem(1, first);
    EXPECT_EQ(Bytes(first.libelle), "Eau");
    EXPECT_DOUBLE_EQ(first.montant, -2.0);

    QLRUserEcheancier& module = Opened();
    std::vector<std::string> labels = Labels(module);
    // Two items from A's record and the single whole one from B's. Nothing comes from C, which is
    // not ticked.
    EXPECT_EQ(labels.size(), 3u);
    // Looked up by value rather than by place, because Eau's date bytes were left at zero and its
    // place in the order is not what matters here.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Assurance@22"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Gaz@22"), labels.end());
    EXPECT_EQ(group->CountComptes(), 3);
    // Shows that the module read the records without opening the accounts behind them: the first
    // account is still closed afterwards.
    QLRCompte* open = nullptr;
    EXPECT_FALSE(group->FindOpenCompte(1, open, false)) << "a stored schedule opens nothing";
    delete &module;
}

// The three items cover a planned operation whose date has passed, a committed one, and a
// reconciled one that has no text of its own.
TEST_F(UserEcheancierTest, TheCalendarReceivesEveryItemWithItsDateTitleAndNotes) {
    Planned(*a, "Loyer", -500.0, MakeCPDate(8, 5, 2024));
    Planned(*b, "Vente", 800.0, MakeCPDate(20, 5, 2024), 1);
    QLRUserEcheancier& module = Opened();
    QLRUserEcheancierItem reconciled = Item(1, MakeCPDate(25, 5, 2024), 5.0, Id(1), 99, 2);
    CopyPString(reconciled.libelle, P("Frais").GetPtr(), 31);
    // Put at the end of the list directly, so it is written last: the events follow the order of
    // the list.
    module.GetItems().AddItem(reconciled);
    ASSERT_TRUE(module.ProcessCommand(qlr_echeancier::kSynchronizeCommand));
    EXPECT_EQ(maker.titles, std::vector<std::string>{"Societe"});
    EXPECT_EQ(maker.tags, std::vector<std::string>{"X-QLRID"});
    // The old events are removed once for the whole synchronisation. A removal for each item would
    // erase the events just written.
    EXPECT_EQ(maker.removals, 1);
    ASSERT_EQ(maker.events.size(), 3u);
    EXPECT_EQ(maker.events[0].title, "Loyer");
    EXPECT_TRUE(EqualCPDates(maker.events[0].date, MakeCPDate(15, 5, 2024), false)) << "last week's, on today";
    EXPECT_EQ(maker.events[0].end, maker.events[0].date) << "a whole-day event ends on its day";
    // The notes give the account, label and amount on lines ended by a carriage return, then an
    // empty line, then the item's text with a full stop. The amount has two decimals after a
    // comma.
    EXPECT_EQ(maker.events[0].notes, "Compte : A.cpt\rLibell\x8E : Loyer\rMontant : -500,00\r\r"
                                     "Op\x8Eration pr\x8Evue avec date de r\x8Eglement pass\x8E" "e.\r");
    EXPECT_EQ(maker.events[1].title, "Vente");
    EXPECT_EQ(maker.events[1].notes, "Compte : B.cpt\rLibell\x8E : Vente\rMontant : 800,00\r\r"
                                     "Recette engag\x8E" "e.\r");
    EXPECT_EQ(maker.events[2].notes, "Compte : A.cpt\rLibell\x8E : Frais\rMontant : 5,00\r\r")
        << "no item text, no line for it";

    // Without a calendar, or one that does not open, nothing is written and nothing fails.
    maker.opens = false;
    // The calendar is still asked for but refuses to open. The count of removals stays at 1, so
    // the check comes before anything is erased.
    module.SynchronizeCalendar();
    EXPECT_EQ(maker.removals, 1);
    SetCalendarMaker(nullptr);
    module.SynchronizeCalendar();

    // Automatic synchronisation: the command marks it, and the module going writes the calendar.
    SetCalendarMaker(&maker);
    maker.opens = true;
    bool enabled = false;
    // Starts as true so that the false expected below must have been written by the call.
    bool marked = true;
    ASSERT_TRUE(module.ValidateCommand(qlr_echeancier::kAutoSynchronizeCommand, enabled, marked));
    EXPECT_FALSE(marked);
    module.ProcessCommand(qlr_echeancier::kAutoSynchronizeCommand);
    ASSERT_TRUE(module.ValidateCommand(qlr_echeancier::kAutoSynchronizeCommand, enabled, marked));
    EXPECT_TRUE(marked);
    // Emptied by hand so that the three events counted after the deletion can only come from the
    // write that the deletion sets off.
    maker.events.clear();
    delete &module;
    EXPECT_EQ(maker.removals, 2);
    EXPECT_EQ(maker.events.size(), 3u);
}

// Six items fall on one day so that some cannot fit, and one planned item has a passed date so
// that the drawing must move it to today.
TEST_F(UserEcheancierTest, TheCalendarDrawsTheDaysItemsAndMarksThoseThatDoNotFit) {
    for (int n = 1; n <= 6; ++n)
        Planned(*a, "Op " + std::to_string(n), -10.0 * n, MakeCPDate(22, 5, 2024));
    Planned(*b, "Vieux", -3.0, MakeCPDate(2, 5, 2024));
    QLRUserEcheancier& module = Opened();
    testing_views::PaneHost host{700, 598};
    auto* view = new QLRUserEcheancierView(module, nullptr, &host, 1, 0, 0, 700, 598, 0);
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, 598, 700}, true);
    const PaneRect area{0, 0, 598, 700};
    // Drawing has a lasting effect: it stores in each item the line it was given, which the loop
    // below reads and the help text needs.
    view->Draw(&env, area, area);
    std::vector<std::uint16_t> positions;
    CPArray_T<QLRUserEcheancierItem>& items = module.GetItems();
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        // Selects on the item's own day. Vieux, of the 2nd, is left out of the positions, and its
        // drawing is checked through the texts instead.
        if (GetCPDateDay(item.date) == 22)
            positions.push_back(item.position);
    }
    // Rows of (598 - 22) / 6 = 96 points: lines at 30, 45, 60 and 75 fit, the others do not.
    EXPECT_EQ(positions, (std::vector<std::uint16_t>{30, 45, 60, 75, 65535, 65535}));
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Vieux"), texts.end()) << "shown on today";

    CPPString help;
    PaneRect where;
    PaneRect cell;
    bool previous = false;
    bool next = false;
    ASSERT_TRUE(view->GetDayCell(area, MakeCPDate(15, 5, 2024), cell, previous, next));
    // The lines of a cell start 30 points below its top and are 15 points apart, so 32 points down
    // lies in the first one, where Vieux is the only item of the 15th. The drawing must come
    // first, as it places the lines.
    ASSERT_TRUE(view->GetDayHelpText(PanePoint{static_cast<std::int16_t>(cell.top + 32), cell.left}, MakeCPDate(15, 5, 2024),
                                     cell, help, where));
    EXPECT_EQ(Bytes(help.GetPtr()), "B.cpt, Vieux : Op\x8Eration pr\x8Evue avec date de r\x8Eglement pass\x8E" "e.");

    // The command is given to the module, yet it is the view's month that moves, from May to June
    // and then back to the month of today.
    ASSERT_TRUE(module.ProcessCommand(qlr_echeancier_view::kNextMonth));
    EXPECT_EQ(GetCPDateMonth(view->GetDate()), 6);
    ASSERT_TRUE(module.ProcessCommand(qlr_echeancier_view::kToday));
    EXPECT_EQ(GetCPDateMonth(view->GetDate()), 5);
    // The view was built on the module and is destroyed before it.
    delete view;
    delete &module;
}


// Items put straight into the schedule, in an order of their own: each is drawn under the day it
// shows on, those of a day in the schedule's order whatever lies between them, and a drawing
// after a change shows the change.
TEST_F(UserEcheancierTest, EachDayDrawsItsOwnItemsInTheScheduleOrder) {
    QLRUserEcheancier& module = Opened();
    // Hours after the noon of the day.
    const auto at = [](std::uint32_t day, std::uint32_t month, std::int32_t hours) {
        return MakeCPDate(day, month, 2024) + static_cast<CPDate>(hours * 3600);
    };
    // Today is the 15th of May.
    const struct {
        const char* label;
        std::uint8_t type;
        std::uint8_t status;
        CPDate date;
        const char* shown;  // the day of the cell it is drawn in
    } cases[] = {
        {"Passee", 1, 0, at(2, 5, 0), "15/5"},    // a planned date passed: on today
        {"Engagee", 1, 1, at(2, 5, 0), "2/5"},    // committed: stays on its day
        {"Seuil", 2, 0, at(2, 5, 0), "2/5"},      // a crossing: stays on its day
        {"Veille", 1, 0, at(14, 5, 9), "15/5"},   // the evening before today
        {"Soir", 1, 0, at(20, 5, 9), "20/5"},     // late in its day
        {"Juin", 1, 1, at(2, 6, 0), "2/6"},       // among the next month's cells
    };
    // Twenty items of the 22nd between the others (of an account outside the group, so that the
    // accounts' own stay apart): its cell holds the first four.
    constexpr std::uint16_t kElsewhere = 99;
    // The items go straight into the module's list with no sort afterwards, so the order in which
    // they are added is the order the drawing has to keep.
    CPArray_T<QLRUserEcheancierItem>& items = module.GetItems();
    std::map<std::string, std::string> wanted;
    for (std::uint32_t n = 0; n < 20; ++n) {
        // The amounts grow in magnitude from 1 to 20. If the drawing sorted by amount again, L29
        // to L26 would take the four lines in place of L10 to L13.
        QLRUserEcheancierItem item = Item(1, at(22, 5, 0), -1.0 - n, kElsewhere, n + 10, 1);
        const std::string label = "L" + std::to_string(n + 10);
        CopyPString(item.libelle, P(label).GetPtr(), 31);
        items.AddItem(item);
        if (n < 4)
            wanted[label] = "22/5";
        // The other items alternate with the first six of the 22nd, as in L10, Passee, L11,
        // Engagee. A drawing that took a day's items to be neighbours in the list would lose some.
        if (n < std::size(cases)) {
            QLRUserEcheancierItem other = Item(cases[n].type, cases[n].date, 5.0, kElsewhere, n + 1, cases[n].status);
            CopyPString(other.libelle, P(cases[n].label).GetPtr(), 31);
            items.AddItem(other);
            wanted[cases[n].label] = cases[n].shown;
        }
    }
    testing_views::PaneHost host{700, 598};
    auto* view = new QLRUserEcheancierView(module, nullptr, &host, 1, 0, 0, 700, 598, 0);
    const PaneRect area{0, 0, 598, 700};
    // "day/month" of the cell each label is drawn in.
    const auto drawnDays = [&] {
        // Each drawing gets a new context, so the map holds the texts of that drawing alone.
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, area, true);
        view->Draw(&env, area, area);
        std::map<std::string, std::string> drawn;
        // The Monday that opens the grid of May 2024. The 42 days tried from it, six weeks of
        // seven, run to the 9th of June and so include the cell of the 2nd of June.
        const CPDate monday = MakeCPDate(29, 4, 2024);
        for (const auto& call : context.Named("ShowText")) {
            const auto x = static_cast<std::int16_t>(call.numbers[0]);
            // Taken one point higher, so that a text placed exactly on the lower edge of a cell
            // still counts as inside it.
            const auto y = static_cast<std::int16_t>(call.numbers[1] - 1);
            for (std::int64_t d = 0; d < 42; ++d) {
                const CPDate date = AddDaysToCPDate(monday, d);
                PaneRect cell;
                bool previous = false;
                bool next = false;
                // Keeps labels only. Texts starting with a minus or a digit, such as amounts and
                // day numbers, are skipped, and so is whatever lies in the top 20 points of a
                // cell. The cast is needed because isdigit is undefined for negative values, which
                // accented bytes can give where char is signed.
                if (call.text[0] != '-' && !std::isdigit(static_cast<unsigned char>(call.text[0])) &&
                    view->GetDayCell(area, date, cell, previous, next) && y > cell.top + 20 && y < cell.bottom &&
                    x >= cell.left && x < cell.right)
                    drawn[call.text] =
                        std::to_string(GetCPDateDay(date)) + "/" + std::to_string(GetCPDateMonth(date));
            }
        }
        return drawn;
    };
    // The maps must be equal, so this also proves that L14 to L29 are drawn nowhere.
    EXPECT_EQ(drawnDays(), wanted);
    std::vector<std::uint16_t> lines;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        if (GetCPDateDay(item.date) == 22)
            lines.push_back(item.position);
    }
    std::vector<std::uint16_t> expected(20, qlr_echeancier::kHidden);
    for (std::size_t n = 0; n < 4; ++n)
        expected[n] = static_cast<std::uint16_t>(30 + 15 * n);
    EXPECT_EQ(lines, expected);

    // Makes A stale without any explicit refresh, so the next drawing has to read the account
    // again by itself and still keep the items added by hand.
    Planned(*a, "Nouveau", -7.0, MakeCPDate(25, 5, 2024));
    wanted["Nouveau"] = "25/5";
    EXPECT_EQ(drawnDays(), wanted) << "the drawing after the change shows it";
    delete view;
    delete &module;
}

}  // namespace
