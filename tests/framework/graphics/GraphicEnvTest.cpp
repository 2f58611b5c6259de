/*
 * Checks what the Quartz graphic environments send to a drawing context: shapes, text, arcs, PDF
 * pages, images, colours and shadows. Callers use a grid that runs down from the top, and each
 * environment maps it onto a context that runs down too (flipped) or up, so many tests compare
 * both. The context records every call with its numbers, and tests clear it between steps to look
 * at one operation alone. Text measures are fixed, 6 per character at size 12, which lets
 * positions and cuts be worked out by hand.
 */
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_pstring::P;
using testing_views::RecordedCall;
using testing_views::RecordingContext;

// Top, left, bottom, right: 500 high and 400 wide. On a context that runs up, a vertical position
// v is therefore sent as 500 - v.
constexpr Rect kPage{0, 0, 500, 400};

// Lets a list of numbers stand inside EXPECT_EQ: the macro would split a bare braced list at its
// commas, but not one inside a call's parentheses.
std::vector<double> Numbers(std::initializer_list<double> numbers) {
    return numbers;
}

// The last call of that name.
RecordedCall Last(const RecordingContext& context, const std::string& name) {
    const std::vector<RecordedCall> calls = context.Named(name);
    return calls.empty() ? RecordedCall{} : calls.back();
}

// Pascal string: byte 0 is the length and the characters start at byte 1.
std::string Text(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class GraphicEnvTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }
    RecordingContext context;
};

TEST_F(GraphicEnvTest, ShapesMapTheTopDownGridOntoEitherContext) {
    // Left 20 and right 60 give an image 40 wide but a shape 39 wide. Flipped, the shape also
    // starts one pixel lower than the image, at 11 instead of 10, so both end at the bottom edge,
    // 30.
    const Rect r{10, 20, 30, 60};
    struct Case {
        bool flipped;
        std::vector<double> shape;
        std::vector<double> image;
    } const cases[] = {
        // Height 500 unflipped: y = 500 - bottom; one pixel less on the right and the bottom.
        {false, {20, 470, 39, 19}, {20, 470, 40, 20}},
        {true, {20, 11, 39, 19}, {20, 10, 40, 20}},
    };
    for (const Case& c : cases) {
        context.Clear();
        CPQuartzGraphicEnv env(&context, kPage, c.flipped);
        env.FillRect(r);
        env.FrameRect(r);
        env.FillOval(r);
        env.DrawImageFile(P("logo.png"), r);
        EXPECT_EQ(Last(context, "FillRect").numbers, c.shape) << c.flipped;
        EXPECT_EQ(Last(context, "StrokeRect").numbers, c.shape) << c.flipped;
        EXPECT_EQ(Last(context, "AddEllipseInRect").numbers, c.shape) << c.flipped;
        EXPECT_EQ(Last(context, "DrawImage").numbers, c.image) << c.flipped;
        EXPECT_EQ(Last(context, "DrawImage").text, "logo.png");
    }
}

TEST_F(GraphicEnvTest, EraseAppliesTheForeColourAgainButTheHighlightDoesNot) {
    CPQuartzGraphicEnv env(&context, kPage, true);
    env.SetRGBColor(RGBColor{65535, 0, 0});
    env.SetBackColor(RGBColor{0, 0, 32768});
    env.EraseRect(Rect{0, 0, 10, 10});
    const std::vector<RecordedCall> fills = context.Named("SetFillColor");
    // The last two belong to EraseRect: the back colour, whose blue is 32768 / 65536 = 0.5, then
    // the fore colour again, without which later shapes would be filled with the back colour.
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[1].numbers, Numbers({0, 0, 0.5, 1}));
    EXPECT_EQ(fills[2].numbers, Numbers({65535 / 65536.0, 0, 0, 1}));

    context.Clear();
    env.FillRectAlpha(Rect{10, 20, 30, 60});
    // The opacity is set again after the fill, but there is no second SetFillColor: the highlight
    // colour stays in the context, and a caller that goes on drawing must set its own.
    EXPECT_EQ(context.Names(), (std::vector<std::string>{"SetFillColor", "SetAlpha", "FillRect", "SetAlpha"}));
    EXPECT_EQ(Last(context, "SetFillColor").numbers,
              Numbers({0.2196078431372549, 0.4588235294117647, 0.8431372549019608, 1.0}));
    EXPECT_EQ(context.Named("SetAlpha")[0].numbers, Numbers({0.4}));
    // The top taken one pixel higher.
    EXPECT_EQ(Last(context, "FillRect").numbers, Numbers({20, 10, 39, 20}));
}

TEST_F(GraphicEnvTest, TruncationKeepsWhatFits) {
    // Size 12: every character is 6 wide, "..." 18.
    struct Case {
        const char* text;
        int width;
        bool dots;
        const char* expected;
    } const cases[] = {
        {"Relev\x8E", 36, true, "Relev\x8E"},
        {"Relev\x8E", 36, false, "Relev\x8E"},
        {"Relev\x8E", 30, true, "Re..."},
        {"Relev\x8E", 30, false, "Relev"},
        {"Relev\x8E", 20, true, "..."},
        {"Relev\x8E", 5, false, ""},
        {"", 5, true, ""},
    };
    CPQuartzGraphicEnv env(&context, kPage, true);
    for (const Case& c : cases) {
        CPPString text = CPPString::FromCString(c.text);
        env.TruncateText(text, static_cast<std::int16_t>(c.width), 0, c.dots);
        EXPECT_EQ(Text(text), c.expected) << c.text << " in " << c.width;
    }
    CPPString ellipsis = CPPString::FromCString("Relev\x8E");
    // The single ellipsis character is 6 wide instead of 18, so the same width of 20 now leaves 14
    // and keeps two letters.
    env.TruncateTextEllipsis(ellipsis, 20, 0, true);
    EXPECT_EQ(Text(ellipsis), "Re\xC9");
    CPPString start = CPPString::FromCString("Relev\x8E");
    // Cuts from the front: 20 holds three characters, so the last three remain. With the mark, 14
    // is left and only two follow it.
    env.TruncateTextStart(start, 20, false);
    EXPECT_EQ(Text(start), "ev\x8E");
    CPPString marked = CPPString::FromCString("Relev\x8E");
    env.TruncateTextStart(marked, 20, true);
    EXPECT_EQ(Text(marked), "\xC9v\x8E");
    // Nothing is drawn while measuring.
    EXPECT_TRUE(context.Named("ShowText").empty());
}

TEST_F(GraphicEnvTest, TextPlacedInItsBand) {
    // "Solde" is 30 wide at size 12; band 10..110, 0..40.
    struct Case {
        std::int16_t hAlign;
        std::int16_t vAlign;
        double h;
        double v;
    } const cases[] = {
        {3, 3, 60 - 15, (0 + 40 + 12) / 2},
        {2, 1, 110 - 30, 0 + 12},
        {0, 0, 10, 40},
    };
    for (const Case& c : cases) {
        context.Clear();
        CPQuartzGraphicEnv env(&context, kPage, true);
        env.DrawTextInRect(c.hAlign, 10, 110, c.vAlign, 0, 40, P("Solde"));
        const RecordedCall shown = Last(context, "ShowText");
        EXPECT_EQ(shown.text, "Solde");
        EXPECT_EQ(shown.numbers, Numbers({c.h, c.v, 0, 12})) << c.hAlign << "/" << c.vAlign;
        // The pen ends where the text ends.
        std::int16_t penH = 0;
        std::int16_t penV = 0;
        env.GetPen(penH, penV);
        // The pen moves by the width of the text, so the centred case ends at 45 + 30 = 75, and it
        // stays on the baseline.
        EXPECT_EQ(penH, c.h + 30);
        EXPECT_EQ(penV, c.v);
    }
    context.Clear();
    CPQuartzGraphicEnv env(&context, kPage, true);
    // An empty text must return before any ShowText, both when aligned and when placed directly.
    env.DrawTextInRect(3, 10, 110, 3, 0, 40, P(""));
    env.DrawText(5, 5, P(""));
    EXPECT_TRUE(context.Named("ShowText").empty());
}

TEST_F(GraphicEnvTest, TextBaselineOfEachEnvironment) {
    const std::vector<std::string> flippedText{"SaveState", "ShowText", "RestoreState"};
    {
        CPQuartzGraphicEnv screen(&context, kPage, true);
        // Cleared once the environment exists, so that just the calls made by DrawText are
        // compared.
        context.Clear();
        screen.DrawText(10, 20, P("a"));
        EXPECT_EQ(context.Names(), flippedText);
        EXPECT_EQ(Last(context, "ShowText").numbers, Numbers({10, 20, 0, 12}));
    }
    {
        // Unflipped, the baseline is the mapped point, as on a page: the text is not mirrored.
        CPQuartzGraphicEnv screen(&context, kPage, false);
        context.Clear();
        screen.DrawText(10, 20, P("a"));
        EXPECT_EQ(context.Names(), flippedText);
        EXPECT_EQ(Last(context, "ShowText").numbers, Numbers({10, 500 - 20, 0, 12}));
        std::int16_t h = 0;
        std::int16_t v = 0;
        screen.GetPen(h, v);
        EXPECT_EQ(v, 20) << "the pen stays on the baseline";
    }
    {
        CPQuartzPDFGraphicEnv pdf(&context, kPage);
        context.Clear();
        // The first two values, font 5 and size 9, come back as the last two numbers of ShowText.
        pdf.SetTextAttributes(5, 9, 1, 1);
        pdf.DrawText(10, 20, P("a"));
        EXPECT_EQ(context.Names(), flippedText);
        EXPECT_EQ(Last(context, "ShowText").numbers, Numbers({10, 480, 5, 9}));
    }
}

TEST_F(GraphicEnvTest, PrintedTextHasItsBaselineAtTheMappedPoint) {
    CPQuartzPrintGraphicEnv env(&context, kPage);
    EXPECT_EQ(env.TextWidth(P("")), 0);
    EXPECT_EQ(env.TextWidth(P("abc")), 18);
    env.DrawText(50, 100, P("Total"));
    EXPECT_EQ(Last(context, "ShowText").numbers, Numbers({50, 400, 0, 12}));
    std::int16_t penH = 0;
    std::int16_t penV = 0;
    env.GetPen(penH, penV);
    EXPECT_EQ(penH, 80);
    EXPECT_EQ(penV, 100);
}

// Where the middle of a wedge lies, as a person sees it: "upper right" and the like.
std::string WedgeQuarter(const RecordedCall& arc, bool contextRunsDown) {
    const double middle = (arc.numbers[3] + arc.numbers[4]) / 2;
    const double dx = std::cos(middle);
    const double dy = std::sin(middle) * (contextRunsDown ? 1 : -1);
    return std::string(dy < 0 ? "upper" : "lower") + (dx > 0 ? " right" : " left");
}

TEST_F(GraphicEnvTest, WedgeAnglesFollowTheContext) {
    const Rect r{10, 20, 50, 60};
    {
        CPQuartzGraphicEnv screen(&context, kPage, true);
        screen.FillArc(r, 0, 90);
        const RecordedCall arc = Last(context, "AddArc");
        // The centre is x 40, y 30 and the radius 20, from a rectangle 40 wide and high. Angle 0
        // is at the top and angles grow clockwise on screen.
        EXPECT_EQ(std::vector<double>(arc.numbers.begin(), arc.numbers.begin() + 3), Numbers({40, 30, 20}));
        EXPECT_EQ(WedgeQuarter(arc, true), "upper right");
        EXPECT_EQ(arc.numbers[5], 0);
    }
    context.Clear();
    {
        CPQuartzPrintGraphicEnv page(&context, kPage);
        context.Clear();
        page.FillArc(r, 0, 90);
        const RecordedCall arc = Last(context, "AddArc");
        // The centre is mapped to 500 - 30 = 470, but the angles are not mirrored with it, so the
        // same 0 to 90 wedge lies in the lower right quarter of the page.
        EXPECT_EQ(arc.numbers[1], 470);
        EXPECT_EQ(WedgeQuarter(arc, false), "lower right");
    }
    // The wedge clips the ellipse, the state put back afterwards.
    EXPECT_EQ(context.Names().front(), "SaveState");
    EXPECT_EQ(context.Names().back(), "RestoreState");
    EXPECT_EQ(context.Named("ClipToPath").size(), 1u);
    EXPECT_EQ(Last(context, "AddEllipseInRect").numbers, Numbers({20, 450, 39, 39}));
}

TEST_F(GraphicEnvTest, PolygonsOfNoPointOrOne) {
    CPQuartzGraphicEnv env(&context, kPage, true);
    context.Clear();
    // Point holds the vertical value first, so {5, 7} is sent as x 7, y 5.
    const Point points[] = {{5, 7}};
    env.FillPolygon(points, 0);
    env.FramePolygon(points, 0);
    // With no point, not even BeginPath is sent; one point makes a closed path without a line.
    EXPECT_TRUE(context.Calls().empty());
    env.FillPolygon(points, 1);
    EXPECT_EQ(context.Names(), (std::vector<std::string>{"BeginPath", "MoveToPoint", "ClosePath", "FillPath"}));
    EXPECT_EQ(Last(context, "MoveToPoint").numbers, Numbers({7, 5}));
}

TEST_F(GraphicEnvTest, PdfPagesOutsideTheDocumentDrawNothing) {
    testing_files::TempFolder folder;
    const std::string path = folder / "two.pdf";
    {
        // The writer is in a block so that it is gone before the file is opened. A second
        // BeginPage starts page 2 without an EndPage between.
        platform::PdfFileWriter writer(path, 200, 300);
        writer.BeginPage();
        writer.BeginPage();
        ASSERT_TRUE(writer.Finish());
    }
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    CPQuartzGraphicEnv env(&context, kPage, true);
    context.Clear();
    // Pages count from 1, so 0, -1 and 3 fall outside this document of two. They and the null
    // document must return before SaveState, leaving no call at all.
    for (const std::int16_t page : {0, 3, -1})
        env.DrawPDFPage(document.get(), Rect{0, 0, 100, 100}, page);
    env.DrawPDFPage(nullptr, Rect{0, 0, 100, 100}, 1);
    EXPECT_TRUE(context.Calls().empty());
    env.DrawPDFPage(document.get(), Rect{10, 20, 30, 60}, 2);
    // On a top-down context the page is placed as on an unflipped one, through a flipped transform.
    EXPECT_EQ(context.Names(), (std::vector<std::string>{"SaveState", "TranslateCTM", "ScaleCTM", "DrawPdfPage",
                                                         "RestoreState"}));
    EXPECT_EQ(Last(context, "TranslateCTM").numbers, Numbers({0, 500}));
    // The numbers are the page, then x, y, width and height. The y is 500 - 30 = 470, as on a
    // context that runs up, because the translation by 500 and the scale have already turned the
    // grid over.
    EXPECT_EQ(Last(context, "DrawPdfPage").numbers, Numbers({2, 20, 470, 39, 19}));
    context.Clear();
    CPFileSpec damaged;
    PathToFileSpec(folder / "nothing.pdf", damaged);
    // No file of that name was written, so this covers one that cannot be opened: nothing is drawn
    // and nothing is thrown.
    env.DrawPDFFile(damaged, Rect{0, 0, 10, 10});
    EXPECT_TRUE(context.Calls().empty());
}

// The palette repeats after 13 colours, so 13 gives colour 0 and 16 gives colour 3. SetSeriesColor
// both returns the colour and makes it the fill.
TEST_F(GraphicEnvTest, SeriesPalette) {
    RGBColor first;
    RGBColor again;
    GetSeriesColor(0, first);
    GetSeriesColor(13, again);
    EXPECT_EQ(first.red, again.red);
    EXPECT_EQ(first.green, again.green);
    EXPECT_EQ(first.blue, again.blue);
    RGBColor yellow;
    GetSeriesColor(3, yellow);
    EXPECT_EQ(yellow.red, 65535);
    EXPECT_EQ(yellow.green, 60292);
    EXPECT_EQ(yellow.blue, 5898);
    CPQuartzGraphicEnv env(&context, kPage, true);
    RGBColor set;
    env.SetSeriesColor(16, set);
    EXPECT_EQ(set.green, yellow.green);
    EXPECT_EQ(Last(context, "SetFillColor").numbers, Numbers({65535 / 65536.0, 60292 / 65536.0, 5898 / 65536.0, 1}));
}

TEST_F(GraphicEnvTest, NinePartImagesByTheirSuffixes) {
    CPQuartzGraphicEnv env(&context, kPage, true);
    struct Case {
        const char* name;
        const char* first;
        const char* last;
    } const cases[] = {
        {"hdr.png", "hdr_tl.png", "hdr_c.png"},
        {"hdr", "hdr_tl", "hdr_c"},
        {"cash.flow.tiff", "cash.flow_tl.tiff", "cash.flow_c.tiff"},
    };
    for (const Case& c : cases) {
        context.Clear();
        // The suffix goes before the last dot, or at the end when there is none, so
        // "cash.flow.tiff" keeps its first dot. The corner height comes before the corner width:
        // 10 and 8 leave a centre at x 8, y 10, 100 - 16 = 84 wide and 40 - 20 = 20 high. The
        // centre is drawn last.
        DrawNinePartImage(env, P(c.name), Rect{0, 0, 40, 100}, 10, 8);
        const std::vector<RecordedCall> images = context.Named("DrawImage");
        ASSERT_EQ(images.size(), 9u);
        EXPECT_EQ(images.front().text, c.first);
        EXPECT_EQ(images.back().text, c.last);
    }
    // The centre: top + ch .. bottom - ch, left + cw .. right - cw.
    EXPECT_EQ(Last(context, "DrawImage").numbers, Numbers({8, 10, 84, 20}));
}

TEST_F(GraphicEnvTest, AppearanceDrawingsChooseTheirColoursAndImages) {
    CPQuartzGraphicEnv env(&context, kPage, true);
    // Selection is looked at before the row number: a selected row in an active list is blue, and
    // in an inactive one white, even on an odd row. Unselected rows are tinted when odd and white
    // when even.
    struct Case {
        bool selected;
        bool active;
        std::int32_t row;
        std::vector<double> fill;
    } const rows[] = {
        {true, false, 1, Numbers({65535 / 65536.0, 65535 / 65536.0, 65535 / 65536.0, 1})},
        {true, true, 2, Numbers({14336 / 65536.0, 29952 / 65536.0, 55040 / 65536.0, 1})},
        {false, true, 3, Numbers({60672 / 65536.0, 62208 / 65536.0, 65024 / 65536.0, 1})},
        {false, true, 4, Numbers({65535 / 65536.0, 65535 / 65536.0, 65535 / 65536.0, 1})},
    };
    for (const Case& c : rows) {
        context.Clear();
        env.EraseListRow(Rect{0, 0, 16, 100}, 0, c.selected, c.active, c.row);
        // The row's colour fills, then the fore colour comes back.
        EXPECT_EQ(context.Named("SetFillColor")[0].numbers, c.fill) << c.row;
    }
    context.Clear();
    env.DrawTableHeaderCell(Rect{0, 0, 20, 80}, 1, 0, 0, true, false);
    // The triangle is an image of 12 by 12 at the left edge, 4, centred in the height: (20 - 12) /
    // 2 = 4.
    env.DrawDisclosureTriangle(Rect{0, 4, 20, 40}, 0, true);
    const std::vector<RecordedCall> images = context.Named("DrawImage");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].text, "table_hilited_column_header_bkg.tiff");
    EXPECT_EQ(images[1].text, "list_disclosure_open.tiff");
    EXPECT_EQ(images[1].numbers, Numbers({4, 4, 12, 12}));
}

// Quartz does not apply the context's transform to shadow offsets, so the vertical offset changes
// sign on a flipped context and is passed as given on a page. Switching the shadow off still sends
// the offset, but with blur and the last number at 0.
TEST_F(GraphicEnvTest, ShadowOffsetsAreThePages) {
    CPQuartzGraphicEnv screen(&context, kPage, true);
    screen.SetShadow(true, 2, 3, 4);
    EXPECT_EQ(Last(context, "SetShadow").numbers, Numbers({2, -3, 4, 1}));
    screen.SetShadow(false, 2, 3, 4);
    EXPECT_EQ(Last(context, "SetShadow").numbers, Numbers({2, -3, 0, 0}));
    CPQuartzPrintGraphicEnv page(&context, kPage);
    page.SetShadow(true, 2, 3, 4);
    EXPECT_EQ(Last(context, "SetShadow").numbers, Numbers({2, 3, 4, 1}));
}

}  // namespace
