#pragma once
// The invoice list with its command part over the invoicing tests' company group: an editor that
// stands in for the document editor, hooks that record the commands other work carries out, the
// option and command keys under the test's hand, the group's documents as comparable texts, and
// a group of forty documents of every kind for the tests of the whole list.

#include "app/business/sales/QLRFacturesCommandHooks.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLREditorServices.h"
#include "model/descriptors/GroupDescriptors.h"
#include "platform/input/KeyModifiers.h"
#include "platform/memory/Handles.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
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

    // Forty documents, each with one to three lines of the book at 20 % for the client: quotes in
    // progress, accepted and refused, delivery notes, invoices settled, half paid and unpaid; every
    // fourth has a note and every fifth an enclosed file. Their positions are in `forty`, in the
    // order made; `Kind` tells what the n-th is.
    enum class Kind { kQuote, kAcceptedQuote, kRefusedQuote, kDeliveryNote, kPaid, kPartlyPaid, kUnpaid };
    static Kind KindOf(std::size_t n) {
        switch (n % 7) {
        case 0: return Kind::kQuote;
        case 1: return Kind::kAcceptedQuote;
        case 2: return Kind::kRefusedQuote;
        case 3: return Kind::kDeliveryNote;
        case 4: return Kind::kPaid;
        case 5: return Kind::kPartlyPaid;
        default: return Kind::kUnpaid;
        }
    }
    static bool HasNote(std::size_t n) { return n % 4 == 0; }
    static bool HasEnclosure(std::size_t n) { return n % 5 == 0; }

    void AddForty() {
        std::ofstream(temp / "piece.pdf") << "%PDF";
        for (std::size_t n = 0; n < 40; ++n) {
            Facture facture;
            FactureHeader& header = facture.header;
            char text[32];
            std::snprintf(text, sizeof text, "Document %02zu", n);
            SetText(header.libelle, text);
            header.client = static_cast<std::uint16_t>(client);
            const CPDate date = Day(static_cast<int>(n % 28) + 1, static_cast<int>(n % 3) + 1);
            const Kind kind = KindOf(n);
            switch (kind) {
            case Kind::kQuote:
            case Kind::kAcceptedQuote:
            case Kind::kRefusedQuote:
                header.etat = FactureHeader::kDevis;
                header.etatDevis = static_cast<std::uint8_t>(kind == Kind::kQuote ? 1 : kind == Kind::kAcceptedQuote ? 2 : 3);
                header.date_devis = date;
                std::snprintf(text, sizeof text, "D-%02zu", n);
                SetText(header.no_devis, text);
                break;
            case Kind::kDeliveryNote:
                header.etat = FactureHeader::kBonLivraison;
                header.date_bl = date;
                std::snprintf(text, sizeof text, "BL-%02zu", n);
                SetText(header.no_bl, text);
                break;
            default:
                header.etat = FactureHeader::kFacture;
                header.date = date;
                header.echeance = date;
                std::snprintf(text, sizeof text, "F-%02zu", n);
                SetText(header.numero, text);
                break;
            }
            for (std::size_t line = 1; line <= n % 3 + 1; ++line) {
                facture.AddLigne(Ligne(articleLivre, static_cast<double>(line), 10.0 * static_cast<double>(n + 1), taux20));
                header.total_ht += static_cast<double>(line) * 10.0 * static_cast<double>(n + 1);
            }
            header.total_tva = header.total_ht * 0.2;
            header.total_ttc = header.total_ht * 1.2;
            header.solde = kind == Kind::kPaid ? 0.0 : kind == Kind::kPartlyPaid ? header.total_ttc / 2 : header.total_ttc;
            header.soldee = kind == Kind::kPaid ? 1 : 0;
            header.mois = static_cast<std::uint16_t>(n % 12 + 1);
            std::uint32_t position = 0;
            group.AddFacture(facture, position, false);
            if (HasNote(n)) {
                std::snprintf(text, sizeof text, "Note %02zu", n);
                group.SetNote(FourCC("fact"), position, 0, CPText::FromPString(CPPString::FromCString(text).GetPtr()),
                              QLRSmallNoteInfos());
            }
            if (HasEnclosure(n))
                group.SetFactureAttachment(position, Spec("piece.pdf"));
            forty.push_back(position);
        }
    }

    // The document's fields as every column writes them.
    std::string Fields(const Facture& facture) {
        QLRFactureDataStructure descriptor(&group);
        CPImExStructure fields(&descriptor, false);
        CPHandleStream memory(true, true);
        CPTabCrStream text(memory, true);
        group.ExportFactureFields(facture, fields, text);
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n)
            group.ExportLigneFactureFields(facture.GetLigne(n), fields, text);
        return std::string(reinterpret_cast<const char*>(platform::HandleData(memory.GetHandle())), memory.GetSize());
    }

    // The document as a copy of it read back beside it is: without the numbers it carries and
    // without its link to an account operation.
    static Facture AsCopied(Facture facture) {
        FactureHeader& header = facture.header;
        header.numero[0] = 0;
        header.no_devis[0] = 0;
        header.no_bl[0] = 0;
        header.compte = 0;
        header.operation = 0;
        return facture;
    }

    static std::string Clipboard() {
        Handle handle = nullptr;
        if (!PasteTextFromClipboard(FourCC("TEXT"), handle))
            return {};
        std::string text(reinterpret_cast<const char*>(platform::HandleData(handle)), platform::GetHandleSize(handle));
        platform::DisposeHandle(handle);
        return text;
    }

    // The documents of the group whose record ids come after `lastID`, in the order of the ids.
    std::vector<Facture> AddedAfter(std::uint32_t lastID) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> added;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            if (header.header.dataID > lastID)
                added.emplace_back(header.header.dataID, position);
        std::sort(added.begin(), added.end());
        std::vector<Facture> documents;
        for (const auto& [id, at] : added)
            documents.push_back(Read(at));
        return documents;
    }

    std::uint32_t LastID() {
        std::uint32_t last = 0;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            last = std::max<std::uint32_t>(last, header.header.dataID);
        return last;
    }

    bool CanUndo(QLRUserFactures& module) {
        bool enabled = false;
        bool marked = false;
        module.GetActionHandler().ValidateCommand(undo_command::kCommand, enabled, marked);
        return enabled;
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
    std::vector<std::uint32_t> forty;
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
