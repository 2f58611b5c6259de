// Arbitrary bytes as the subject (after a first byte giving its length) and the body of the
// e-mail a user writes for an invoice of a small group, sent from the invoice list: every
// variable of the document is expanded in both, and nothing may crash.

#include "app/business/invoices/QLRInvoiceMailing.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRMailServices.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/fuzz/FuzzGroup.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The send-mail dialog confirmed with the run's subject and body; every message accepted.
class FuzzMail final : public QLRMailServices {
public:
    void RunSendMailDialog(ConstStringPtr, const QLRSendMailContents& contents, CPVariablesProvider*, std::uint32_t,
                           const CPFileSpec&, void* context, QLRSendMailCallback send) override {
        QLRSendMailContents edited = contents;
        edited.subject.Clear();
        for (std::size_t n = 0; n < subject.size() && n < 255; ++n)
            edited.subject.GetPtr()[1 + n] = static_cast<unsigned char>(subject[n]);
        edited.subject.SetLength(static_cast<unsigned char>(subject.size() < 255 ? subject.size() : 255));
        edited.body = body;
        send(context, edited);
    }
    std::int32_t SendMail(ConstStringPtr, ConstStringPtr, ConstStringPtr, Handle, ConstStringPtr, bool,
                          ConstStringPtr, ConstStringPtr, std::uint32_t, const std::vector<CPFileSpec>*,
                          std::uint16_t) override {
        return 1;
    }
    std::string subject;
    std::string body;
};

class OneRow final : public QLRUserFacturesViewLink {
public:
    std::vector<std::uint32_t> GetSelectedRows() override { return {1}; }
    void SetSelectedRows(const std::vector<std::uint32_t>&) override {}
    void SelectRow(std::uint32_t) override {}
    void Refresh() override {}
    void SetRowHeight(std::int16_t) override {}
};

// An invoice of a client with a name and an address, and its printed file.
bool AddInvoice(QLRUserPreferences& group) {
    UserTiers client;
    CPPString::FromCString("Luc").CopyTo(client.prenom);
    CPPString::FromCString("Martin").CopyTo(client.nom);
    CPPString::FromCString("luc@martin.fr").CopyTo(client.email);
    CPResourceSet* tiers = group.GetTiersSet();
    const std::int16_t id = tiers->GetUniqueID();
    CPPString name = CPPString::FromCString("Martin");
    tiers->Add(id, name.GetPtr(), &client, sizeof client);
    Facture facture;
    facture.header.etat = FactureHeader::kFacture;
    facture.header.client = static_cast<std::uint16_t>(id);
    CPPString::FromCString("F-1").CopyTo(facture.header.numero);
    facture.header.total_ttc = 1234.5;
    std::uint32_t position = 0;
    group.AddFacture(facture, position, false);
    CPFileSpec folder;
    if (!group.GetFacturesFolder(folder))
        return false;
    std::ofstream(FileSpecToPath(folder) + "/F-1.pdf") << "%PDF";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    static fuzz_group::ScratchGroup scratch("qlr-fuzz-document-mail-");
    static const bool ready = scratch.group && AddInvoice(*scratch.group);
    if (!ready)
        return 0;
    static FuzzMail mail;
    SetMailServices(&mail);
    const std::size_t subjectSize = size > 0 ? data[0] : 0;
    const std::string rest = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    mail.subject = rest.substr(0, subjectSize < rest.size() ? subjectSize : rest.size());
    mail.body = rest.substr(mail.subject.size());
    QLRUserFactures module(*scratch.group, false);
    OneRow view;
    module.SetViewLink(&view);
    module.ShowAll();
    try {
        SendDocumentsByEmail(module);
    } catch (const CPException&) {
    }
    module.SetViewLink(nullptr);
    SetMailServices(nullptr);
    return 0;
}
