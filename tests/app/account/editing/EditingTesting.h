#pragma once
// Helpers of the operation dialogs' tests: an open group of two decimals subject to VAT, with the
// euro and the dollar ("$"), and a new cheque account holding a 20 % rate, a rate that bears no
// VAT (kind 2), a payment mode "Chèque" over a book of 25 cheques from 1000 and a few lists. The
// beeps and the system log lines are counted; dialogs are scripted.

#include "app/account/editing/QLRCompteOperationDialog.h"
#include "documents/account/QLR3Compte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/DialogPort.h"
#include "tests/documents/account/AccountTesting.h"
#include "platform/text/TextServices.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_editing {

using testing_pstring::Bytes;
using testing_pstring::P;

// 15 March 2024 at noon, and other dates of that year.
inline CPDate Day(std::uint32_t day, std::uint32_t month, std::uint32_t year = 2024) {
    return MakeCPDate(day, month, year);
}

// A Mac Roman text in UTF-8, and back.
inline std::string Utf8(ConstStringPtr text) {
    return platform::PStringToUtf8(text);
}

inline CPPString MacRoman(const std::string& utf8) {
    CPPString text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
    return text;
}

// The text of an item of the panel, in UTF-8.
inline std::string ItemText(platform::DialogPort& panel, int index) {
    Str255 text{};
    if (platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index)))
        item->GetStringValue(text);
    return Utf8(text);
}

inline void SetItemText(platform::DialogPort& panel, int index, const std::string& utf8) {
    panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->SetStringValue(MacRoman(utf8));
}

// On the desktop's panel, as a person types: a click in the amount, all of it selected, the text.
inline void TypeAmount(QLineEdit* amount, const char* text) {
    QTest::mouseClick(amount, Qt::LeftButton);
    amount->selectAll();
    QTest::keyClicks(amount, text);
}

// Clicks the shown panel's button of that title; false when it has none shown.
inline bool ClickButton(QWidget* modal, const char* title) {
    QPushButton* button = testing_views::ShownButton(modal, title);
    if (button != nullptr)
        button->click();
    return button != nullptr;
}

// A typed field scrolls rather than cuts its text: the width its text needs, and the room the
// field gives it; both 0 when the item has no line to type in.
struct TextRoom {
    double needs = 0.0;
    double room = 0.0;
};

inline TextRoom FieldRoom(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    QWidget* widget = item != nullptr ? item->GetView()->GetWidget() : nullptr;
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (field == nullptr && widget != nullptr)
        field = widget->findChild<QLineEdit*>();
    if (field == nullptr)
        return {};
    return {QFontMetricsF(field->font()).horizontalAdvance(field->text()),
            field->contentsRect().width() - field->textMargins().left() - field->textMargins().right() - 4.0};
}

inline bool IsShown(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    return item != nullptr && !item->GetView()->IsHidden();
}

inline bool IsEnabled(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    return item != nullptr && item->IsEnabled();
}

class EditingTest : public testing_account::AccountTest {
protected:
    EditingTest() {
        app.AdoptUserPreferences(&group);
        group.AddDevise(2, "USD", 1.0, 1.0, "Dollar", "$");
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.regimeTva = 1;
        group.SetAuteurActivitePrefs(activite, false);
        platform::SetAlertSoundSink([this] { ++beeps; });
        platform::SetSystemLogSink([this](const std::string& line) { log.push_back(line); });
        *group.GetOperationDialogPosition() = Point{40, 30};
        *group.GetSousOperationDialogPosition() = Point{50, 60};
        *group.GetEnumDialogPosition() = Point{};
        compte = New("Courant.cpt");
        TauxTVA normal;
        normal.taux = 20.0;
        tva20 = Add(compte->GetTauxTVASet(), "TVA 20 %", normal);
        TauxTVA exempt;
        exempt.taux = 20.0;
        exempt.affectation = 2;
        tvaExempt = Add(compte->GetTauxTVASet(), "Livraisons CE", exempt);
        Chequier book;
        book.first = 1000;
        book.number = 25;
        book.next = 1;
        chequier = Add(compte->GetChequiersSet(), "Carnet", book);
        Mode mode;
        mode.type = 1;
        mode.chequierID = static_cast<std::uint16_t>(chequier);
        cheque = Add(compte->GetModesSet(), "Ch\x8Fque", mode);
        Mode card;
        card.type = 2;
        carte = Add(compte->GetModesSet(), "Carte", card);
        Categorie loyer;
        categorie = Add(compte->GetCategoriesSet(), "Logement", loyer);
    }

    ~EditingTest() override {
        platform::SetAlertSoundSink(nullptr);
        platform::SetSystemLogSink(nullptr);
        compte->Close();
        app.AdoptUserPreferences(nullptr);
    }

    template <typename Record>
    static std::int16_t Add(CPResourceSet* set, const std::string& name, Record record) {
        const std::int16_t id = set->GetUniqueID();
        CPPString text = P(name);
        set->Add(id, text, &record, sizeof record);
        return id;
    }

    // An operation stored in the account; its position.
    std::uint32_t Store(Operation operation) {
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    // A new operation as the add action prepares it.
    Operation NewOperation() {
        Operation operation;
        operation.InitFromDefaults(*compte, false);
        return operation;
    }

    std::unique_ptr<QLR3Compte> compte;
    std::int16_t tva20 = 0;
    std::int16_t tvaExempt = 0;
    std::int16_t chequier = 0;
    std::int16_t cheque = 0;
    std::int16_t carte = 0;
    std::int16_t categorie = 0;
    int beeps = 0;
    std::vector<std::string> log;
};

}  // namespace testing_editing
