/*
 * Tests Graphics on small MemoryImage canvases, comparing either the raw pixels or a text picture
 * of which pixels differ from a value. It covers the state stack, clipping and translation,
 * rectangles, image and cel blits, scaled draws and nine-slice boxes. Text goes to a
 * RecordingFont, which records the position, text and packed colour of every draw it is given.
 * Colour codes, justification and line wrapping are checked through those recorded calls and the
 * widths and heights that Graphics returns.
 */
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using test::FilledImage;
using test::ImageOf;
using test::Marked;
using test::PixelsOf;
using test::RecordingFont;
using Call = RecordingFont::Call;

TEST(GraphicsState, PushPopCopyAndClip) {
    MemoryImage canvas = FilledImage(20, 10, 0);
    Graphics g(canvas);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(g.GetColor(), (Color{0, 0, 0, 255}));
    g.PopState(); // empty stack: nothing happens
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 20, 10}));

    g.PushState();
    g.Translate(5.7f, 2);
    // In translated coordinates the clip runs from x -4 to 8 and from y -8 to 12. Cut to the 20 x
    // 10 canvas, that gives 0, 0, 8, 10.
    g.ClipRect(-10, -10, 12, 20);
    g.SetColor(kWhite);
    // -10 + 5.7 truncates toward zero to -4.
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 8, 10})) << "clip taken in translated coordinates";
    // The copy takes the current colour but none of the pushed states.
    std::unique_ptr<Graphics> copy = g.Create();
    copy->PopState(); // the copy has no stack
    EXPECT_EQ(copy->GetColor(), kWhite);
    // Restores the translation, clip and colour saved at PushState.
    g.PopState();
    EXPECT_EQ(g.GetTransX(), 0);
    EXPECT_EQ(g.GetClipRect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(g.GetColor(), (Color{0, 0, 0, 255}));
}

TEST(GraphicsRectangles, FillAndOutlineAreTranslatedAndClipped) {
    struct Case {
        const char* name;
        Rect clip;
        bool outline;
        Rect rect;
        const char* expected;
    };
    // The outline 0,0,5,2 covers columns 0..5 and rows 0..2. The clipped outline loses its columns
    // from 4 on, right edge included. The fill -1,0,3,2 moved by 2,1 covers x 1..3 and y 1..2.
    const Case cases[] = {
        {"outline is w+1 by h+1",
         {0, 0, 8, 5},
         true,
         {0, 0, 5, 2},
         "######..\n#....#..\n######..\n........\n........\n"},
        {"clipped outline",
         {0, 0, 4, 5},
         true,
         {1, 1, 5, 2},
         "........\n.###....\n.#......\n.###....\n........\n"},
        {"fill with translation",
         {0, 0, 8, 5},
         false,
         {-1, 0, 3, 2},
         "........\n.###....\n.###....\n........\n........\n"},
    };
    for (const Case& c : cases) {
        MemoryImage canvas = FilledImage(8, 5, 0);
        Graphics g(canvas);
        g.SetColor(kWhite);
        g.ClipRect(c.clip);
        if (c.outline) {
            g.DrawRect(c.rect);
        } else {
            // Only the fill case is translated. The outline cases draw at their own coordinates.
            g.Translate(2, 1);
            g.FillRect(c.rect);
        }
        EXPECT_EQ(Marked(canvas, 0), c.expected) << c.name;
    }
}

TEST(GraphicsRectangles, ZeroAlphaDrawsNothing) {
    MemoryImage canvas = FilledImage(4, 4, 0);
    const int count = canvas.GetBitsChangedCount();
    Graphics g(canvas);
    g.SetColor({255, 255, 255, 0});
    g.FillRect(0, 0, 4, 4);
    g.DrawRect(0, 0, 2, 2);
    // An unchanged count shows that zero alpha leaves the canvas untouched, not just the same.
    EXPECT_EQ(canvas.GetBitsChangedCount(), count);
}

TEST(GraphicsImages, PlacementClippingCelsAndColour) {
    // A 4 x 2 sheet of 2 x 1 cels... as 2 columns, 2 rows of 2 x 1 pixels.
    MemoryImage sheet = ImageOf(4, 2,
                                {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005,
                                 0xFF000006, 0xFF000007, 0xFF000008});
    // With 2 x 1 cels, cel 0 holds pixels 1 and 2, cel 1 holds 3 and 4, cel 2 holds 5 and 6, and
    // cel 3 holds 7 and 8.
    sheet.SetCelGrid(2, 2);
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        std::vector<uint32_t> expected; // 3 x 2 canvas
    };
    // Drawn at -1, 1, sheet row 0 lands on canvas row 1 at x -1..2, so pixels 2, 3 and 4 show.
    // Sheet row 1 falls below the canvas. The source 3,0,2,1 reaches past the 4-wide sheet, so
    // nothing is drawn.
    const Case cases[] = {
        {"whole image clipped",
         [&](Graphics& g) { g.DrawImage(sheet, -1, 1); },
         {0, 0, 0, 0xFF000002, 0xFF000003, 0xFF000004}},
        {"sub-rectangle",
         [&](Graphics& g) {
             g.DrawImage(sheet, 1, 0, Rect{2, 1, 2, 1});
         },
         {0, 0xFF000007, 0xFF000008, 0, 0, 0}},
        {"sub-rectangle past the edge",
         [&](Graphics& g) {
             g.DrawImage(sheet, 0, 0, Rect{3, 0, 2, 1});
         },
         {0, 0, 0, 0, 0, 0}},
        {"cel by number",
         [&](Graphics& g) { g.DrawCel(sheet, 0, 1, 3); },
         {0, 0, 0, 0xFF000007, 0xFF000008, 0}},
        {"cel past the grid", [&](Graphics& g) { g.DrawCel(sheet, 0, 0, 4); }, {0, 0, 0, 0, 0, 0}},
        {"negative cel", [&](Graphics& g) { g.DrawCel(sheet, 0, 0, -1); }, {0, 0, 0, 0, 0, 0}},
        {"colourised",
         [&](Graphics& g) {
             g.SetColor({0, 0, 0, 128});
             g.SetColorizeImages(true);
             g.DrawCel(sheet, 0, 0, 0, 0);
         },
         {0x80000000, 0x80000000, 0, 0, 0, 0}},
        {"colour ignored unless colourising",
         [&](Graphics& g) {
             g.SetColor({0, 0, 0, 128});
             g.DrawCel(sheet, 0, 0, 0, 0);
         },
         {0xFF000001, 0xFF000002, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryImage canvas = FilledImage(3, 2, 0);
        Graphics g(canvas);
        c.draw(g);
        EXPECT_EQ(PixelsOf(canvas), c.expected) << c.name;
    }
}

TEST(GraphicsImages, ScaledDrawStretchesAboutTheOrigin) {
    MemoryImage dot = ImageOf(2, 1, {0xFF0000FF, 0xFF00FF00});
    MemoryImage canvas = FilledImage(6, 3, 0);
    Graphics g(canvas);
    g.SetFastStretch(true);
    g.SetScale(2, 2, 1, 0);
    // The image is drawn at 2, 0 under a scale of 2 about the origin 1, 0.
    g.DrawImage(dot, 2, 0);
    // x' = floor((2 - 1) * 2) + 1 = 3, size 4 x 2.
    EXPECT_EQ(Marked(canvas, 0), "...###\n...###\n......\n");
}

TEST(GraphicsNineSlice, CornersStayEdgesAndCentreTile) {
    // 3 x 3 source: one distinct pixel per piece.
    std::vector<uint32_t> pieces;
    for (uint32_t i = 1; i <= 9; ++i)
        pieces.push_back(0xFF000000 | i);
    MemoryImage box = ImageOf(3, 3, pieces);
    MemoryImage canvas = FilledImage(5, 4, 0);
    Graphics g(canvas);
    g.DrawImageNineSlice({0, 0, 5, 4}, box);
    std::vector<uint32_t> expected;
    // Row indexes 0, 1, 1, 2 and column indexes 0, 1, 1, 1, 2 repeat the middle piece: twice down
    // for a height of 4 and three times across for a width of 5.
    for (int row : {0, 1, 1, 2})
        for (int column : {0, 1, 1, 1, 2})
            expected.push_back(0xFF000000 | uint32_t(row * 3 + column + 1));
    EXPECT_EQ(PixelsOf(canvas), expected);
}

TEST(GraphicsNineSlice, NarrowDestinationOverlapsCornersWithoutMiddles) {
    // 6 x 6 source with 2 x 2 corners of colour 1 and everything else colour 2.
    std::vector<uint32_t> pixels(36, 0xFF000002);
    for (int y : {0, 1, 4, 5})
        for (int x : {0, 1, 4, 5})
            pixels[size_t(y * 6 + x)] = 0xFF000001;
    MemoryImage box = ImageOf(6, 6, pixels);
    MemoryImage canvas = FilledImage(4, 6, 0);
    Graphics g(canvas);
    // A 3 x 3 destination is smaller than two 2 x 2 corners, so the corners overlap and no edge or
    // centre piece is drawn.
    g.DrawImageNineSlice({0, 0, 3, 3}, box);
    EXPECT_EQ(Marked(canvas, 0), "###.\n###.\n###.\n....\n....\n....\n");
    for (uint32_t pixel : PixelsOf(canvas))
        EXPECT_NE(pixel, 0xFF000002u);
}

TEST(GraphicsText, PlainStringsGoToTheFont) {
    MemoryImage canvas = FilledImage(4, 4, 0);
    Graphics g(canvas);
    // With no font set, DrawString returns without drawing.
    g.DrawString("no font", 0, 0); // nothing happens
    RecordingFont font;
    g.SetFont(&font);
    g.SetColor({1, 2, 3, 255});
    g.DrawString("hi", 3, 9);
    // The recorded colour is the Graphics colour, packed as 0xAARRGGBB.
    EXPECT_EQ(font.calls, (std::vector<Call>{{3, 9, "hi", 0xFF010203}}));
}

TEST(GraphicsText, ColourCodesSplitAndMeasure) {
    struct Case {
        const char* text;
        int justification;
        int offset, length;
        std::vector<Call> expected;
        int width;
    };
    const uint32_t grey = 0xFF808080;
    // Each character is 6 wide. "ab" is 12, so the second part starts at 10 + 12 = 22. ^^ stands
    // for a single caret, and a code with no closing caret is dropped. Centred in a width of 30, x
    // is 10 + (30 - 12) / 2 = 19. Right-justified, x is 10 + 30 - 12 = 28. Offset 2 and length 12
    // select "ab^00FF00^cd".
    const Case cases[] = {
        {"ab^FF0000^cd", -1, 0, -1, {{10, 5, "ab", grey}, {22, 5, "cd", 0xFFFF0000}}, 24},
        {"a^^b", -1, 0, -1, {{10, 5, "a^b", grey}}, 18},
        {"ab^FF00", -1, 0, -1, {{10, 5, "ab", grey}}, 12},
        {"^oldclr^x^0g1234^y^old123^z",
         -1,
         0,
         -1,
         {{10, 5, "", grey},
          {10, 5, "x", 0xFF123456},
          {16, 5, "y", 0xFF001234},
          {22, 5, "z", 0xFF000000}},
         18},
        {"xxab^00FF00^cdyy", -1, 2, 12, {{10, 5, "ab", grey}, {22, 5, "cd", 0xFF00FF00}}, 24},
        {"ab", Graphics::kCentre, 0, -1, {{19, 5, "ab", grey}}, 12},
        {"ab", Graphics::kRight, 0, -1, {{28, 5, "ab", grey}}, 12},
    };
    for (const Case& c : cases) {
        MemoryImage canvas = FilledImage(4, 4, 0);
        Graphics g(canvas);
        RecordingFont font;
        g.SetFont(&font);
        g.SetColor(Color::FromPacked(grey));
        // The last argument is the colour expected for the ^oldclr^ code in the fourth case.
        const int width = g.DrawCodedString(c.text, 10, 5, 30, c.justification, true, c.offset,
                                            c.length, 0x123456);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(font.calls, c.expected) << c.text;
    }
}

TEST(GraphicsText, MeasuringDrawsNothingAndKeepsTheColour) {
    MemoryImage canvas = FilledImage(4, 4, 0);
    Graphics g(canvas);
    RecordingFont font;
    g.SetFont(&font);
    EXPECT_EQ(g.DrawCodedString("ab^FF0000^cd", 0, 0, 0, Graphics::kLeft, false), 24);
    EXPECT_TRUE(font.calls.empty());
    EXPECT_EQ(g.GetColor(), (Color{0, 0, 0, 255}));
    g.SetWriteColoredString(false);
    // With coded colours turned off, all 12 characters are measured as text: 12 x 6 = 72.
    EXPECT_EQ(g.DrawCodedString("ab^FF0000^cd", 0, 0, 0, Graphics::kLeft, false), 72);
}

TEST(GraphicsText, WrappedTextBreaksAtSpacesNewlinesAndLongWords) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::pair<std::string, int>> lines; // text and y of each line drawn
        int height;
    };
    // Ascent 8 minus padding 1 gives the first baseline 7; line spacing 13; descent 3.
    const Case cases[] = {
        {"aaa bbb ccc", 42, {{"aaa bbb", 7}, {"ccc", 20}}, 23},
        // The last space before the overflow is the break; spaces after it are skipped.
        {"aaa   bbb", 30, {{"aaa  ", 7}, {"bbb", 20}}, 23},
        {"aa\nbb\n", 100, {{"aa", 7}, {"bb", 20}}, 36},
        {"abcdefgh", 20, {{"abc", 7}, {"def", 20}, {"gh", 33}}, 36},
        {"x^FF0000^yy zz", 18, {{"x", 7}, {"yy", 7}, {"zz", 20}}, 23},
        {"", 50, {}, 10 - 13},
    };
    for (const Case& c : cases) {
        MemoryImage canvas = FilledImage(200, 200, 0);
        Graphics g(canvas);
        RecordingFont font;
        g.SetFont(&font);
        g.SetColor({9, 9, 9, 255});
        const int height = g.DrawWrappedText({0, 0, c.width, 100}, c.text);
        std::vector<std::pair<std::string, int>> lines;
        // Empty calls are skipped. These include the part before a leading colour code and a line
        // started by a trailing newline, which still counts in the height.
        for (const Call& call : font.calls)
            if (!call.text.empty()) lines.push_back({call.text, call.y});
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        // Measuring must give the same height as drawing, without a canvas.
        EXPECT_EQ(g.MeasureWrappedText(c.width, c.text), c.height) << c.text;
        EXPECT_EQ(g.GetColor(), (Color{9, 9, 9, 255})) << "colour restored";
    }
}

} // namespace
} // namespace Quilo
