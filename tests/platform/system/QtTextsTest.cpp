// Qt's own texts, the standard buttons and the file chooser's, read in French as the program's do.

#include "platform/system/ApplicationLoop.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(QtTexts, StandardButtonsAndTheFileChooserReadInFrench) {
    platform::EnsureApplication();
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Close);
    // Without their mnemonics' ampersands, which some styles keep.
    const auto text = [&](QDialogButtonBox::StandardButton button) {
        return buttons.button(button)->text().remove(QLatin1Char('&')).toStdString();
    };
    EXPECT_EQ(text(QDialogButtonBox::Cancel), "Annuler");
    EXPECT_EQ(text(QDialogButtonBox::Save), "Enregistrer");
    EXPECT_EQ(text(QDialogButtonBox::Close), "Fermer");

    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : chooser.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Voir dans :"))) << labels.join(" | ").toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(" | ").toStdString();
}

}  // namespace
