#pragma once
// The invoice list with its command part over the invoicing tests' company group: an editor that
// stands in for the document editor, hooks that record the commands other work carries out, the
// option and command keys under the test's hand, and the group's documents as comparable texts.

#include "app/business/sales/QLRFacturesCommandHooks.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLREditorServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_sales_list {

// What the editor was asked, and its answer: by default it validates the document unchanged.
class EditorDouble : public QLREditorServices {
public:
    struct Run {
        std::string libelle;
        bool isNew;
        bool divide;
        double totalLimit;
    };
    std::int16_t RunFactureEditor(QLRUserPreferences*, Facture& facture, bool isNew, QLRDocumentObject*,
                                  FactureSummary& summary, bool divide, double totalLimit) override {
        runs.push_back({testing_pstring::Bytes(facture.header.libelle), isNew, divide, totalLimit});
        return edit ? edit(facture, summary, divide, totalLimit) : 1;
    }
    std::function<std::int16_t(Facture&, FactureSummary&, bool, double)> edit;
    std::vector<Run> runs;
};

class SalesListTest : public testing_user_factures::UserFacturesTest {
protected:
    SalesListTest() {
        InstallFacturesCommands();
        SetEditorServices(&editor);
        platform::SetKeyModifierSource([this] { return modifiers; });
        QLRFacturesCommandHooks hooks;
        hooks.generateReminders = [this](QLRUserFactures&) { heard.push_back("relances"); };
        hooks.sendDocumentsByEmail = [this](QLRUserFactures&) { heard.push_back("email"); };
        hooks.importShopOrders = [this](QLRUserPreferences&, QLRUserSiteMarchandPrefs& prefs, QLRUserFactures&) {
            heard.push_back("boutique");
            prefs.quobiIndex = 77;
        };
        SetFacturesCommandHooks(hooks);
    }
    ~SalesListTest() override {
        SetFacturesCommandPartMaker(nullptr);
        SetEditorServices(nullptr);
        platform::SetKeyModifierSource(nullptr);
        SetFacturesCommandHooks({});
    }

    static QLRUserFacturesCommands& Commands(QLRUserFactures& module) { return *GetFacturesCommands(module); }

    // The rows of the listed documents of these positions, selected.
    void Select(QLRUserFactures& module, std::initializer_list<std::uint32_t> documents) {
        std::vector<std::uint32_t> rows;
        for (const std::uint32_t position : documents) {
            std::uint32_t row = 0;
            EXPECT_TRUE(module.FindDocumentRow(position, row));
            rows.push_back(row);
        }
        module.GetViewLink()->SetSelectedRows(rows);
    }

    Facture Read(std::uint32_t position) {
        Facture facture;
        group.ReadFacture(position, facture);
        return facture;
    }

    // Every document of the group, header and lines byte for byte, in a fixed order.
    std::vector<std::string> Snapshot() {
        std::vector<std::string> documents;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position)) {
            const Facture facture = Read(position);
            std::string bytes(reinterpret_cast<const char*>(&facture.header), sizeof facture.header);
            for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
                const LigneFacture ligne = facture.GetLigne(n);
                bytes.append(reinterpret_cast<const char*>(&ligne), sizeof ligne);
            }
            documents.push_back(bytes);
        }
        std::sort(documents.begin(), documents.end());
        return documents;
    }

    // The labels of the group's documents in its order.
    std::vector<std::string> GroupLabels() {
        std::vector<std::string> labels;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            labels.push_back(testing_pstring::Bytes(header.libelle));
        return labels;
    }

    bool Enabled(QLRUserFactures& module, std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(module.ValidateCommand(command, enabled, marked)) << command;
        return enabled;
    }

    EditorDouble editor;
    std::uint16_t modifiers = 0;
    std::vector<std::string> heard;
};

// The list on screen (offscreen): in its own window with its panes.
class SalesListWindowTest : public SalesListTest {
protected:
    ~SalesListWindowTest() override {
        CloseList();
        QLRUserFacturesHeader::SetScreenWidthForTesting(0);
    }

    QLRUserFactures& OpenWindow() {
        module = std::make_unique<QLRUserFactures>(group, true);
        module->Open(nullptr);
        module->ShowAll();
        CPWindow* window = module->GetWindow();
        PaneRect bounds;
        window->GetContentBounds(bounds);
        panes = BuildUserFacturesViews(*module, window, bounds);
        testing_views::ProcessEvents();
        return *module;
    }
    void CloseList() {
        if (module == nullptr)
            return;
        delete panes.list;
        delete panes.display;
        delete panes.bottom;
        module.reset();
    }

    std::unique_ptr<QLRUserFactures> module;
    QLRUserFacturesPanes panes{};
};

}  // namespace testing_sales_list
