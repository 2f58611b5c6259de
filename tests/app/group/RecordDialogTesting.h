#pragma once
// Helpers of the group's record dialogs' tests: the editing fixture's group (two decimals, no
// thousands separator) with two named colours, a 20 % sales rate, a purchase rate and a category,
// and a picture helper that checks every shown item lies inside its window.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/group/dialogs/QLRGroupRecordEditors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/PreferenceRecordSupport.h"
#include "tests/testing/ViewTesting.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_record_dialogs {

using namespace testing_editing;

constexpr int kRecordOk = 1;

inline double Top(platform::DialogPort& panel, int index) {
    return panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->GetView()->GetFrame().y;
}

inline double PanelHeight(platform::DialogPort& panel) {
    return panel.DialogPanel()->GetFrame().height;
}

// True when a static text is drawn black.
inline bool IsBlack(platform::DialogPort& panel, int index) {
    const QWidget* label = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->GetView()->GetWidget();
    return label->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

// True when the field's whole text is selected.
inline bool WhollySelected(platform::DialogPort& panel, int index) {
    platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
    std::int32_t start = -1;
    std::int32_t end = -1;
    item->GetTextSelection(start, end);
    Str255 text{};
    item->GetStringValue(text);
    return text[0] > 0 && start == 0 && end == text[0];
}

// Grabs the panel and checks that its shown items lie inside the window's content.
inline std::function<void(platform::DialogPort&)> Picture(const std::string& name, int lastIndex) {
    return [name, lastIndex](platform::DialogPort& panel) {
        testing_views::ProcessEvents();
        const platform::ViewRect content = panel.DialogPanel()->GetFrame();
        for (int index = 1; index <= lastIndex; ++index) {
            platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
            if (item == nullptr || item->GetView() == nullptr || item->GetView()->IsHidden() ||
                item->GetView()->GetSuperview() != panel.DialogView())
                continue;
            const platform::ViewRect frame = item->GetView()->GetFrame();
            EXPECT_LE(frame.x + frame.width, content.width) << name << " item " << index;
            EXPECT_LE(frame.y + frame.height, content.height) << name << " item " << index;
        }
        const std::string path = testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    };
}

class RecordDialogTest : public EditingTest {
protected:
    RecordDialogTest() {
        for (const std::int16_t id : {1, 2}) {
            UserColorItem color;
            Str255 colorName;
            group.GetColor(id, color.color, colorName);
            group.GetColorsSet()->Add(id, colorName, &color, sizeof color);
        }
        TauxTVA vente;
        vente.taux = 20.0;
        vente.affectation = 1;
        vente.typeOfTaux = 1;
        vente.typeOfTVA = 1;
        venteID = Add(group.GetTauxTVASet(), "TVA 20 %", vente);
        TauxTVA achat;
        achat.taux = 20.0;
        achat.affectation = 4;
        achat.typeOfTaux = 1;
        achat.typeOfTVA = 1;
        achatID = Add(group.GetTauxTVASet(), "Achats 20 %", achat);
        Categorie ventes;
        categorieID = Add(group.GetCategoriesSet(), "Ventes", ventes);
    }

    QLRGroupRecordEditors editors;
    QLRNumberFormat format;
    Point position{};
    std::int16_t venteID = 0;
    std::int16_t achatID = 0;
    std::int16_t categorieID = 0;
};

}  // namespace testing_record_dialogs
