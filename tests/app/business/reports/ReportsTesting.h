#pragma once
// A company group of two professional accounts, "Courant.cpt" and "Pro.cpt", in euros with two
// decimals, subject to VAT, the clock at 15 June 2024, noon, in Paris; and the pages of a report
// drawn into a recording context whose texts are measured in the font that stands for Arial, each
// page as lines "text x y size style «text»" and "frame top left bottom right".

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_reports {

using testing_group_comptes::AddNamed;
using testing_group_comptes::IdOf;
using testing_pstring::Bytes;
using testing_pstring::P;

// 15 June 2024 at noon in Paris.
constexpr std::int64_t kReportsJune15Noon = 1718445600;

inline CPDate Day(std::uint32_t day, std::uint32_t month, std::uint32_t year = 2024) {
    return MakeCPDate(day, month, year);
}

// Records every call as the recording context does; texts advance as the font drawing them does.
class MeasuredRecording final : public platform::GraphicsContext {
public:
    void SaveState() override { mCalls.SaveState(); }
    void RestoreState() override { mCalls.RestoreState(); }
    void TranslateCTM(double tx, double ty) override { mCalls.TranslateCTM(tx, ty); }
    void ScaleCTM(double sx, double sy) override { mCalls.ScaleCTM(sx, sy); }
    void RotateCTM(double radians) override { mCalls.RotateCTM(radians); }
    void SetFillColor(double r, double g, double b, double a) override { mCalls.SetFillColor(r, g, b, a); }
    void SetStrokeColor(double r, double g, double b, double a) override { mCalls.SetStrokeColor(r, g, b, a); }
    void SetAlpha(double alpha) override { mCalls.SetAlpha(alpha); }
    void SetLineWidth(double width) override { mCalls.SetLineWidth(width); }
    void SetShouldAntialias(bool on) override { mCalls.SetShouldAntialias(on); }
    void SetShadow(double dx, double dy, double blur, bool withColor) override {
        mCalls.SetShadow(dx, dy, blur, withColor);
    }
    void SetShadowWithColor(double dx, double dy, double blur, double r, double g, double b, double a) override {
        mCalls.SetShadowWithColor(dx, dy, blur, r, g, b, a);
    }
    void BeginPath() override { mCalls.BeginPath(); }
    void MoveToPoint(double x, double y) override { mCalls.MoveToPoint(x, y); }
    void AddLineToPoint(double x, double y) override { mCalls.AddLineToPoint(x, y); }
    void AddArc(double cx, double cy, double r, double a0, double a1, bool clockwise) override {
        mCalls.AddArc(cx, cy, r, a0, a1, clockwise);
    }
    void AddArcToPoint(double x1, double y1, double x2, double y2, double r) override {
        mCalls.AddArcToPoint(x1, y1, x2, y2, r);
    }
    void AddEllipseInRect(double x, double y, double w, double h) override { mCalls.AddEllipseInRect(x, y, w, h); }
    void ClosePath() override { mCalls.ClosePath(); }
    void FillPath() override { mCalls.FillPath(); }
    void StrokePath() override { mCalls.StrokePath(); }
    void ClipToPath() override { mCalls.ClipToPath(); }
    void FillRect(double x, double y, double w, double h) override { mCalls.FillRect(x, y, w, h); }
    void StrokeRect(double x, double y, double w, double h) override { mCalls.StrokeRect(x, y, w, h); }
    void DrawLinearGradient(platform::ContextPoint start, platform::ContextPoint end,
                            const std::vector<platform::GradientStop>& stops) override {
        mCalls.DrawLinearGradient(start, end, stops);
    }
    void SetTextDrawingMode(platform::TextDrawingMode mode) override { mCalls.SetTextDrawingMode(mode); }
    void ShowTextAtPoint(const std::string& utf8, const platform::TextStyle& style, double x, double y) override {
        mCalls.ShowTextAtPoint(utf8, style, x, y);
        mPosition = platform::ContextPoint{x + MeasureText(utf8, style).width, y};
    }
    platform::ContextPoint GetTextPosition() const override { return mPosition; }
    platform::ContextSize MeasureText(const std::string& utf8, const platform::TextStyle& style) override {
        return mFont.MeasureText(utf8, style);
    }
    bool DrawImage(const std::string& name, double x, double y, double w, double h) override {
        return mCalls.DrawImage(name, x, y, w, h);
    }
    void DrawPdfPage(const platform::PdfDocument& document, int page, double x, double y, double w,
                     double h) override {
        mCalls.DrawPdfPage(document, page, x, y, w, h);
    }
    void DrawBitmap(const platform::Image& image, const platform::ContextRect& from, const platform::ContextRect& to,
                    double opacity, platform::ImageCompositing compositing) override {
        mCalls.DrawBitmap(image, from, to, opacity, compositing);
    }

    const testing_views::RecordingContext& Calls() const { return mCalls; }

private:
    testing_views::RecordingContext mCalls;
    platform::NullGraphicsContext mFont;
    platform::ContextPoint mPosition;
};

inline std::string Number(double value) {
    std::ostringstream out;
    out << std::round(value * 100) / 100;
    return out.str();
}

// What a page drew, in order: the texts with their baseline, size, style and a colour other than
// black, the frames as the rectangles asked for, and the lines.
inline std::vector<std::string> Drawn(const testing_views::RecordingContext& context) {
    std::vector<std::string> lines;
    double fromX = 0;
    double fromY = 0;
    for (const testing_views::RecordedCall& call : context.Calls()) {
        const auto& n = call.numbers;
        if (call.name == "ShowText") {
            std::string line = "text " + Number(n[0]) + " " + Number(n[1]) + " " + Number(n[3]) + " " +
                               std::to_string(call.face) + " \xC2\xAB" + call.text + "\xC2\xBB";
            // A colour other than black follows the text.
            if (call.color.size() == 3 && (call.color[0] != 0 || call.color[1] != 0 || call.color[2] != 0))
                line += " rgb " + Number(call.color[0]) + " " + Number(call.color[1]) + " " + Number(call.color[2]);
            lines.push_back(line);
        } else if (call.name == "StrokeRect") {
            // The environment strokes inside the rectangle it is given.
            lines.push_back("frame " + Number(n[1] - 1) + " " + Number(n[0]) + " " + Number(n[1] + n[3]) + " " +
                            Number(n[0] + n[2] + 1));
        } else if (call.name == "MoveToPoint") {
            fromX = n[0];
            fromY = n[1];
        } else if (call.name == "AddLineToPoint") {
            lines.push_back("line " + Number(fromX) + " " + Number(fromY) + " " + Number(n[0]) + " " + Number(n[1]));
        }
    }
    return lines;
}

// The texts alone of drawn lines.
inline std::vector<std::string> Texts(const std::vector<std::string>& drawn) {
    std::vector<std::string> texts;
    for (const std::string& line : drawn) {
        const auto open = line.find("\xC2\xAB");
        if (line.rfind("text ", 0) == 0 && open != std::string::npos)
            texts.push_back(line.substr(open + 2, line.size() - open - 4));
    }
    return texts;
}

inline bool Has(const std::vector<std::string>& drawn, const std::string& text) {
    for (const std::string& t : Texts(drawn))
        if (t == text)
            return true;
    return false;
}

// One page drawn in a flipped environment over the page's rectangle.
inline std::vector<std::string> DrawOne(CPPrintable& printable, std::int16_t number, const Rect& page) {
    MeasuredRecording context;
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage printed(number, true);
    printable.DrawPage(nullptr, &printed, &env, page);
    return Drawn(context.Calls());
}

// Paginated, then every page drawn in order.
inline std::vector<std::vector<std::string>> DrawAll(CPPrintable& printable, const Rect& page) {
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    printable.GetPageRange(page, across, down, acrossFirst);
    std::vector<std::vector<std::string>> pages;
    for (std::uint16_t number = 1; number <= down; ++number)
        pages.push_back(DrawOne(printable, static_cast<std::int16_t>(number), page));
    return pages;
}

// A rate's name (Mac Roman, as the list holds it; UTF-8, as drawn) drawn whole on a line, and
// ending before the next text on that line (`next`, drawn right-aligned): its width is measured in
// the report's font at the size it was drawn.
inline void ExpectWholeBefore(const std::vector<std::string>& drawn, const std::string& mac, const std::string& utf8,
                              const std::string& next) {
    const auto place = [&](const std::string& text, double y) -> std::vector<double> {
        for (const std::string& line : drawn) {
            const auto open = line.find("\xC2\xAB");
            if (line.rfind("text ", 0) != 0 || open == std::string::npos ||
                line.substr(open + 2, line.size() - open - 4) != text)
                continue;
            std::istringstream numbers(line.substr(5, open - 5));
            double x = 0, lineY = 0, size = 0, style = 0;
            numbers >> x >> lineY >> size >> style;
            if (y < 0 || lineY == y)
                return {x, lineY, size, style};
        }
        return {};
    };
    const std::vector<double> rate = place(utf8, -1);
    ASSERT_EQ(rate.size(), 4u) << "the rate's name is not drawn whole";
    const std::vector<double> after = place(next, rate[1]);
    ASSERT_EQ(after.size(), 4u) << next << " is not on the rate's line";
    MeasuredRecording measuring;
    CPQuartzGraphicEnv env(&measuring, Rect{0, 0, 842, 595}, true);
    env.SetTextAttributes(ReportFont(), static_cast<std::int16_t>(rate[2]), static_cast<std::int16_t>(rate[3]), 0);
    EXPECT_LT(rate[0] + env.TextWidth(P(mac)), after[0]) << utf8 << " runs into " << next;
}

// The page against its golden file (tests/app/business/reports/golden/<name>.txt), a line each.
inline void ExpectGolden(const std::vector<std::string>& drawn, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(QLR_REPORTS_GOLDEN) / (name + ".txt");
    // QLR_WRITE_GOLDEN=1 writes the page as drawn, for a person to check line by line.
    if (const char* write = std::getenv("QLR_WRITE_GOLDEN"); write != nullptr && write[0] == '1') {
        std::ofstream out(path);
        for (const std::string& line : drawn)
            out << line << "\n";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no golden file " << path;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            expected.push_back(line);
    EXPECT_EQ(drawn, expected) << name;
}

// Paginated, then pages 1 to `count` drawn in order, each as a person sees it printed, into
// screens/<name>-<page>.png in the build folder (twice the page's size in points).
inline void SavePages(CPPrintable& printable, const Rect& page, const std::string& name, std::uint16_t count) {
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    printable.GetPageRange(page, across, down, acrossFirst);
    std::filesystem::create_directories(QLR_REPORTS_SCREENS);
    for (std::uint16_t number = 1; number <= down && number <= count; ++number) {
        QImage image((page.right - page.left) * 2, (page.bottom - page.top) * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(2, 2);
            platform::PainterContext context(painter);
            CPQuartzGraphicEnv env(&context, page, true);
            CPPrintPage printed(static_cast<std::int16_t>(number), true);
            printable.DrawPage(nullptr, &printed, &env, page);
        }
        const std::string path = std::string(QLR_REPORTS_SCREENS) + "/" + name + "-" + std::to_string(number) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }
}

class ReportsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    ReportsTest() {
        platform::EnsureApplication();
        platform::SetClockOverride(kReportsJune15Noon);
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
        group->SetDecimales(2);
        courant = AddCompte("Courant.cpt");
        pro = AddCompte("Pro.cpt");
        QLRUserAuteurActivitePrefs prefs;
        group->GetAuteurActivitePrefs(prefs);
        prefs.regimeTva = 1;
        group->SetAuteurActivitePrefs(prefs, false);
    }
    ~ReportsTest() override { platform::SetClockOverride(0); }

    // The group's order of its two accounts, "Pro.cpt" first when `proFirst`. Each account stays
    // where it lies in memory: their order there is the group's in one case and not in the other.
    void OrderComptes(bool proFirst) {
        std::int32_t position = 0;
        ASSERT_TRUE(group->GetCompteIndexOf(pro, position));
        const std::int16_t wanted = proFirst ? 1 : 2;
        if (position != wanted)
            group->GetComptesSet()->MoveInIndex(static_cast<std::int16_t>(position), wanted);
        ASSERT_TRUE(group->GetCompteIndexOf(pro, position));
        ASSERT_EQ(position, wanted);
    }

    QLRCompte* AddCompte(const std::string& name) {
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec(name), made, 0));
        delete made;
        EXPECT_NE(group->AddCompte(Spec(name), 0), 0);
        const std::int32_t position = group->CountComptes();
        group->SetCompteInModule(position, 12, true);
        QLRCompte* compte = group->OpenCompte(position, false);
        EXPECT_NE(compte, nullptr);
        return compte;
    }

    // A category of that kind in the group (in the family named, made when missing) and in
    // both accounts; the account's id in each.
    std::uint16_t AddCategorie(const std::string& name, std::uint8_t kind, const std::string& number,
                               const std::string& family = "") {
        Categorie record(kind);
        preference_testing::SetText(record.noCompte, number);
        AddNamed<Categorie>(group->GetCategoriesSet(), name, record);
        if (!family.empty())
            group->MoveCategorieToFamily(P(name), P(family), true);
        AddNamed<Categorie>(pro->GetCategoriesSet(), name, record);
        return static_cast<std::uint16_t>(AddNamed<Categorie>(courant->GetCategoriesSet(), name, record));
    }
    void NumberFamily(const std::string& family, const std::string& number) {
        CPResourceSet* families = group->GetFamiliesSet();
        const std::int16_t id = IdOf(families, family);
        UserCatFamily record;
        families->SafeGet(id, &record, sizeof record);
        preference_testing::SetText(record.noCompte, number);
        families->Set(id, &record, sizeof record);
    }
    std::uint16_t AddRate(QLRCompte* compte, const std::string& name, std::uint8_t affectation,
                          std::uint8_t typeOfTaux, double taux, bool immobilisation = false) {
        TauxTVA rate;
        rate.affectation = affectation;
        rate.typeOfTaux = typeOfTaux;
        rate.taux = taux;
        rate.immobilisation = immobilisation ? 1 : 0;
        return static_cast<std::uint16_t>(AddNamed<TauxTVA>(compte->GetTauxTVASet(), name, rate));
    }
    // A third party in the group and in the account; the account's id.
    std::uint16_t AddTiers(QLRCompte* compte, const std::string& name, std::uint8_t type, const std::string& number,
                           bool honoraires = false) {
        UserTiers record{};
        record.type = type;
        record.honoraires = honoraires ? 1 : 0;
        preference_testing::SetText(record.noCompte, number);
        if (!group->GetTiersSet()->ExistsNamed(P(name)))
            AddNamed<UserTiers>(group->GetTiersSet(), name, record);
        return static_cast<std::uint16_t>(AddNamed<UserTiers>(compte->GetTiersSet(), name, record));
    }

    static Operation Op(const std::string& label, double montant, double tva, CPDate date, std::uint8_t status = 1,
                        CPDate pointe = 0) {
        Operation operation = testing_account::MakeOperation(label, montant, status, date);
        operation.montantTva = tva;
        operation.datePointe = pointe;
        operation.mois = GetCPDateMonth(date);
        return operation;
    }
    static std::uint32_t Add(QLRCompte* compte, Operation operation) {
        std::uint32_t at = 0;
        compte->AddOperation(operation, at, false);
        return at;
    }
    // A split line of the operation at `at` (the store adds it into the operation's totals).
    static std::uint32_t Split(QLRCompte* compte, std::uint32_t at, SousOperation split) {
        std::uint32_t position = 0;
        compte->AddSousOperation(at, split, position);
        return position;
    }

    QLRUserPreferences* group = nullptr;
    QLRCompte* courant = nullptr;
    QLRCompte* pro = nullptr;
};

}  // namespace testing_reports
