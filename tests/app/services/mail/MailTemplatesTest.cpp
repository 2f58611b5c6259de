// Template files read, written and named, apart from the dialog.

#include "app/services/mail/QLRMailTemplates.h"
#include "framework/foundation/core/CPMemory.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

std::string BlockText(Handle block) {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(block)), platform::GetHandleSize(block));
}

TEST(MailTemplates, AMailRootGivesItsSubjectAndBodyAndAnyOtherFileNothing) {
    const std::string longSubject(300, 's');
    const struct {
        const char* what;
        std::string bytes;
        bool read;
        std::string subject;
        std::string body;
    } cases[] = {
        {"both", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mail><subject>Relev\xC3\xA9</subject>"
                 "<body>Ligne&#13;Suite &amp; fin</body></mail>",
         true, "Relev\x8E", "Ligne\rSuite & fin"},
        {"a subject only", "<mail><subject>Seul</subject></mail>", true, "Seul", "avant"},
        {"a body only", "<mail><body>Texte</body><autre/></mail>", true, "Ancien", "Texte"},
        {"a long subject", "<mail><subject>" + longSubject + "</subject></mail>", true, std::string(255, 's'),
         "avant"},
        {"another root", "<letter><subject>Non</subject><body>Non</body></letter>", false, "Ancien", "avant"},
        {"a root in capitals", "<MAIL><subject>Non</subject></MAIL>", false, "Ancien", "avant"},
        {"not well-formed", "<mail><subject>Non</subject>", false, "Ancien", "avant"},
        {"no bytes", "", false, "Ancien", "avant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPPString subject = P("Ancien");
        CPStackHandle body = CPStackHandle::FromBlock("avant", 5);
        EXPECT_EQ(ReadMailTemplateBytes(c.bytes, subject, body.GetHandle()), c.read);
        EXPECT_EQ(Bytes(subject.GetPtr()), c.subject);
        EXPECT_EQ(BlockText(body.GetHandle()), c.body);
    }
}

TEST(MailTemplates, AWrittenTemplateReadsBackAndReplacesTheFormerFile) {
    testing_files::TempFolder folder;
    const CPFileSpec file = testing_files::Spec(folder / "Relance.xml");
    testing_files::WriteFileText(folder / "Relance.xml", "ancien");
    const std::string text = "Madame,\r<NOM> \x8E & \"fin\"";
    CPStackHandle body = CPStackHandle::FromBlock(text.data(), static_cast<std::uint32_t>(text.size()));
    WriteMailTemplate(file, P("Relance n\xBC 2"), body.GetHandle());
    EXPECT_NE(testing_files::ReadFileText(folder / "Relance.xml").find("<subject>Relance n\xC2\xBA 2</subject>"),
              std::string::npos);
    CPPString subject;
    CPStackHandle read;
    ASSERT_TRUE(ReadMailTemplate(file, subject, read.GetHandle()));
    EXPECT_EQ(Bytes(subject.GetPtr()), "Relance n\xBC 2");
    EXPECT_EQ(BlockText(read.GetHandle()), BlockText(body.GetHandle()));
    EXPECT_FALSE(ReadMailTemplate(testing_files::Spec(folder / "absent.xml"), subject, read.GetHandle()));
}

TEST(MailTemplates, ANameTypedByTheUserBecomesOneXmlFileOfTheFolder) {
    testing_files::TempFolder folder;
    const CPFileSpec templates = testing_files::Spec(folder.Path().string());
    const struct {
        const char* name;
        std::optional<std::string> file;
    } cases[] = {
        {"Relance", "Relance.xml"},
        {"Relance.xml", "Relance.xml"},
        {"Relance.XML", "Relance.XML.xml"},
        {"../../Relance", "..-..-Relance.xml"},
        {"a/b", "a-b.xml"},
    };
    for (const auto& c : cases) {
        CPFileSpec file;
        ASSERT_EQ(MailTemplateFile(templates, P(c.name), file), c.file.has_value()) << c.name;
        EXPECT_EQ(FileSpecToPath(file), folder / *c.file) << c.name;
    }
}

}  // namespace
