/*
 * Writes font descriptors to files with WriteDescriptor and loads them into FontData, with
 * FakeFontHost collecting error messages and the image paths asked for. Each error case ends with
 * "CreateLayer Late" to show loading stops at the first bad command. Other tests cover the shared
 * define budget, the message layout, image and file failures, the layer commands on one full
 * descriptor, when defines resolve, and the plain strip format.
 */
#include "graphics/FontData.h"

#include "FontFixture.h"

#include <gtest/gtest.h>

namespace Quilo {
namespace {

using test::FakeFontHost;
using test::WriteDescriptor;

// The message shown for text without its header and line part.
std::string ErrorKind(const std::string& message) {
    const size_t start = message.find("\r\n") + 2;
    return message.substr(start, message.find(" on Line") - start);
}

// Image-map cases need a layer with an image set first; without one the map fails with "Layer
// image not set".
constexpr const char* kLayerWithImage = "CreateLayer Main; LayerSetImage Main 'sheet.png';\n";

TEST(FontDataErrors, EachBadCommandStopsWithItsMessage) {
    // Twenty thousand widths make one span list too large for the define budget.
    std::string manyWidths;
    for (int i = 0; i < 20000; ++i)
        manyWidths += "1 ";
    // Type errors include a two-character string where one character is wanted, lists of the wrong
    // length for a colour or offset, a colour component of 2, and a list define where a number is
    // wanted. Range errors refuse values such as 32769 and -32769 as character metrics, -40000 as
    // an ascent and 100000 as a point size.
    const struct {
        std::string body;
        const char* error;
    } cases[] = {
        {"Frobnicate 1;", "Unknown Command"},
        {"CreateLayer;", "Invalid Number of Parameters"},
        {"SetDefaultPointSize 'x';", "Invalid Paramater Type"},
        {"SetDefaultPointSize (1);", "Invalid Paramater Type"},
        {"Define 5 1;", "Invalid Paramater Type"},
        {"SetDefaultPointSize Size;", "Unable to Dereference \"Size\""},
        {"CreateLayer A; CreateLayer A;", "Layer Already Exists"},
        {"LayerSetAscent Other 3;", "Undefined Layer"},
        {"CreateLayer A; LayerSetImageMap A ('a') ((0 0 1 1));", "Layer image not set"},
        {std::string(kLayerWithImage) + "LayerSetImageMap Main ('a' 'b') ((0 0 4 4));",
         "List Size Mismatch"},
        {std::string(kLayerWithImage) + "LayerSetImageMap Main ('a') ((61 0 4 4));",
         "Image rectangle out of bounds"},
        {std::string(kLayerWithImage) + "LayerSetImageMap Main ('a') ((0 -1 4 4));",
         "Image rectangle out of bounds"},
        {std::string(kLayerWithImage) + "LayerSetImageMap Main ('ab') ((0 0 4 4));",
         "Invalid Paramater Type"},
        {"CreateLayer A; LayerSetCharWidths A ('a' 'b') (1);", "List Size Mismatch"},
        {"CreateLayer A; LayerSetKerningPairs A ('abc') (1);", "Invalid Paramater Type"},
        {"SetCharMap ('a') ('b' 'c');", "List Size Mismatch"},
        {"CreateLayer A; LayerSetColorMult A (1 0 0);", "Invalid Paramater Type"},
        {"CreateLayer A; LayerSetColorMult A (2 0 0 1);", "Invalid Paramater Type"},
        {"CreateLayer A; LayerSetOffset A (1 2 3);", "Invalid Paramater Type"},
        {"Define L (1 2); SetDefaultPointSize L;", "Invalid Paramater Type"},
        {"CreateHorzSpanRectList R (0 0 0 0) (" + manyWidths + ");", "Define Too Large"},
        // Values a layout sum could overflow with.
        {"CreateLayer A; LayerSetSpacing A 2147483647;", "Value Out of Range"},
        {"CreateLayer A; LayerSetAscent A -40000;", "Value Out of Range"},
        {"CreateLayer A; LayerSetOffset A (0 0x7FFFFFFF);", "Value Out of Range"},
        {"CreateLayer A; LayerSetCharWidths A ('a') (32769);", "Value Out of Range"},
        {"CreateLayer A; LayerSetCharOffsets A ('a') ((-32769 0));", "Value Out of Range"},
        {"SetDefaultPointSize 100000;", "Value Out of Range"},
    };
    for (const auto& c : cases) {
        FakeFontHost host;
        FontData data;
        // Load returns true even for a bad descriptor. Failure shows as IsInitialised false and
        // exactly one message, and the absent Late layer shows that nothing after the error ran.
        EXPECT_TRUE(data.Load(&host, WriteDescriptor(c.body + "\nCreateLayer Late;")));
        EXPECT_FALSE(data.IsInitialised()) << c.body;
        ASSERT_EQ(host.errors.size(), 1u) << c.body;
        EXPECT_EQ(ErrorKind(host.errors[0]), c.error) << c.body;
        EXPECT_EQ(data.FindLayer("Late"), nullptr) << c.body;
    }
}

// Every define draws from one budget for the whole load, copies of defines included: a
// few kilobytes of doubling defines must not take hundreds of megabytes.
TEST(FontDataErrors, DefinesShareOneBudget) {
    std::string text = "Define a (";
    for (int i = 0; i < 100; ++i)
        text += "1 ";
    text += ");\nDefine b (";
    for (int i = 0; i < 100; ++i)
        text += "a ";
    text += ");\n";
    for (int i = 0; i < 40; ++i)
        text += "Define c" + std::to_string(i) + " b;\n";
    FakeFontHost host;
    FontData data;
    data.Load(&host, WriteDescriptor(text));
    EXPECT_FALSE(data.IsInitialised());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(ErrorKind(host.errors[0]), "Define Too Large");
    // Five copies of b fit beside a and b, the sixth does not.
    EXPECT_NE(host.errors[0].find(" on Line 8:\r\n\r\nDefine c5 b"), std::string::npos)
        << host.errors[0];
}

TEST(FontDataErrors, MessageNamesFileLineAndWholeCommand) {
    FakeFontHost host;
    FontData data;
    const std::string path = WriteDescriptor("# header\nCreateLayer Main;\n\nLayerSetAscent\n"
                                             "    Mian 3;\n");
    data.Load(&host, path);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Font Descriptor Error in " + path +
                                  "\r\nUndefined Layer on Line 4:\r\n\r\nLayerSetAscent\nMian 3");
}

TEST(FontDataErrors, FailedImageAndMissingFile) {
    FakeFontHost host;
    host.failImages = true;
    FontData data;
    // With the host failing every image, LayerSetImage stops the load with "Failed to Load Image".
    data.Load(&host, WriteDescriptor(kLayerWithImage));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(ErrorKind(host.errors[0]), "Failed to Load Image");

    FakeFontHost quietHost;
    FontData missing;
    // A missing descriptor still returns true, but with no message and nothing loaded; a second
    // try ends the same.
    EXPECT_TRUE(missing.Load(&quietHost, "/nonexistent/font.txt"));
    EXPECT_FALSE(missing.IsInitialised());
    EXPECT_TRUE(quietHost.errors.empty());
    EXPECT_FALSE(missing.Load(&quietHost, "/nonexistent/font.txt") && missing.IsInitialised());
}

TEST(FontDataCommands, BuildLayersFromDefinesAndLists) {
    FakeFontHost host;
    FontData data;
    // Command names match in any case, and the image path is taken relative to the descriptor's
    // folder.
    const std::string path =
        WriteDescriptor("define Red 0xFFFF0000;\n"
                        "Define Half (1 0 0.5 0.5);\n"
                        "CreateHorzSpanRectList Rects (2 1 0 12) (5 7);\n"
                        "setdefaultpointsize 18;\n"
                        "CREATELAYER Main;\n"
                        "LayerSetImage Main 'glyphs/sheet.png';\n"
                        "LayerSetImageMap Main ('a' 'b') Rects;\n"
                        "LayerSetImageMap Main ('z') ((60 0 4 16));\n"
                        "LayerSetCharOffsets Main ('a' 'b') ((1 2) (-1 3));\n"
                        "LayerSetCharWidths Main ('a' 'b') (6 0x8);\n"
                        "LayerSetKerningPairs Main ('ab' '''a') (-2 300);\n"
                        "LayerSetCharOrders Main ('b') (4);\n"
                        "LayerSetColorMult Main Red;\n"
                        "LayerSetColorAdd Main Half;\n"
                        "LayerPointRange Main 10 -1;\n"
                        "LayerRequireTags Main ('bold'); LayerExcludeTags Main ('thin' 'wide');\n"
                        "LayerSetOffset Main (3 -4);\n"
                        "CreateLayerFrom Copy Main;\n"
                        "LayerSetBaseOrder Copy -1;\n"
                        "SetCharMap ('A') ('a');\n");
    ASSERT_TRUE(data.Load(&host, path));
    ASSERT_TRUE(data.IsInitialised()) << (host.errors.empty() ? "" : host.errors[0]);
    EXPECT_EQ(data.GetDefaultPointSize(), 18);
    EXPECT_EQ(data.MapChar('A'), 'a');
    EXPECT_EQ(data.MapChar('B'), 'B');
    ASSERT_EQ(host.requestedPaths.size(), 1u);
    EXPECT_EQ(host.requestedPaths[0],
              (std::filesystem::path(path).parent_path() / "glyphs/sheet.png").generic_string());

    const DefinedLayer* main = data.FindLayer("Main");
    ASSERT_NE(main, nullptr);
    // The span list (2 1 0 12) (5 7) puts a at x 2, y 1, width 5, height 12, and b where a ends,
    // at 2 + 5 = 7, width 7.
    EXPECT_EQ(main->charData['a'].imageRect, (Rect{2, 1, 5, 12}));
    EXPECT_EQ(main->charData['b'].imageRect, (Rect{7, 1, 7, 12}));
    EXPECT_EQ(main->charData['z'].imageRect, (Rect{60, 0, 4, 16}));
    // The default height comes out as 16, the height of the 'z' rectangle.
    EXPECT_EQ(main->defaultHeight, 16);
    EXPECT_EQ(main->charData['b'].offsetY, 3);
    // 0x8 is read as hex, giving 8.
    EXPECT_EQ(main->charData['b'].width, 8);
    EXPECT_EQ(main->charData['a'].kerningOffsets['b'], -2);
    // '''a' is the pair quote then a. Its 300 is kept as int8_t(300), which is 44, not refused.
    EXPECT_EQ(main->charData['\''].kerningOffsets['a'], int8_t(300));
    EXPECT_EQ(main->charData['b'].order, 4);
    EXPECT_EQ(main->colorMult, (Color{255, 0, 0, 255}));
    // Half's fractions scale by 255 and truncate: 1 gives 255 and 0.5 gives 127.
    EXPECT_EQ(main->colorAdd, (Color{255, 0, 127, 127}));
    EXPECT_EQ(main->minPointSize, 10);
    // The upper point bound keeps -1 as given.
    EXPECT_EQ(main->maxPointSize, -1);
    EXPECT_EQ(main->requiredTags, (std::vector<std::string>{"bold"}));
    EXPECT_EQ(main->excludedTags, (std::vector<std::string>{"thin", "wide"}));
    EXPECT_EQ(main->offsetX, 3);
    EXPECT_EQ(main->offsetY, -4);

    const DefinedLayer* copy = data.FindLayer("Copy");
    ASSERT_NE(copy, nullptr);
    // CreateLayerFrom copies Main's image and character data; the later base order changes only
    // the copy.
    EXPECT_EQ(copy->baseOrder, -1);
    EXPECT_EQ(main->baseOrder, 0);
    EXPECT_EQ(copy->image, main->image);
    EXPECT_EQ(copy->charData['b'].imageRect, main->charData['b'].imageRect);
    EXPECT_EQ(data.Layers().size(), 2u);

    // Definitions read back as text: a span list as its rectangles joined by ", ", a number as
    // written, and an unknown name as "".
    EXPECT_EQ(data.LookupDefinition("Rects"), "((2, 1, 5, 12), (7, 1, 7, 12))");
    EXPECT_EQ(data.LookupDefinition("Red"), "0xFFFF0000");
    EXPECT_EQ(data.LookupDefinition("Nothing"), "");
}

TEST(FontDataCommands, DefinesResolveNamesWhenMade) {
    FakeFontHost host;
    FontData data;
    // Each define resolves names when it is made. L takes A = 1 and keeps the unknown B as a name,
    // C takes A = 2, and the later A = 3 changes neither.
    ASSERT_TRUE(data.Load(&host, WriteDescriptor("Define A 1; Define L (A B (A));\n"
                                                 "Define A 2; Define C A; Define A 3;")));
    EXPECT_TRUE(data.IsInitialised());
    EXPECT_EQ(data.LookupDefinition("L"), "(1, B, (1))");
    EXPECT_EQ(data.LookupDefinition("C"), "2");
}

TEST(FontDataCommands, ExponentialDefinesAreRefused) {
    // A0 holds 8 values and each later define holds 8 copies of the one before, so A11 would hold
    // 8^12 values; the load must fail with one message.
    std::string text = "Define A0 (1 1 1 1 1 1 1 1);\n";
    for (int i = 1; i < 12; ++i) {
        // Appended piece by piece: "literal" + std::string makes GCC 12 warn (-Wrestrict)
        // about the insert at the front it inlines.
        text.append("Define A").append(std::to_string(i)).append(" (");
        for (int j = 0; j < 8; ++j)
            text.append("A").append(std::to_string(i - 1)).append(" ");
        text += ");\n";
    }
    FakeFontHost host;
    FontData data;
    data.Load(&host, WriteDescriptor(text));
    EXPECT_FALSE(data.IsInitialised());
    ASSERT_EQ(host.errors.size(), 1u);
}

TEST(FontDataPlainFormat, LaysOutStripAndMapsMissingCase) {
    auto image = std::make_shared<MemoryImage>();
    ASSERT_TRUE(image->Create(20, 10));
    FontData data;
    // "4 8" gives the space width 4 and ascent 8. The pairs then lie side by side across the 20 x
    // 10 image at full height: A at x 0 width 5, b at 5 width 6. c would start at 11 and run past
    // 20.
    ASSERT_TRUE(data.LoadPlainFormat(image, WriteDescriptor("4 8\nA 5 b 6\nc 30\n")));
    ASSERT_TRUE(data.IsInitialised());
    const DefinedLayer* layer = data.FindLayer("");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->ascent, 8);
    EXPECT_EQ(layer->defaultHeight, 10);
    EXPECT_EQ(layer->charData[' '].width, 4);
    EXPECT_EQ(layer->charData['A'].imageRect, (Rect{0, 0, 5, 10}));
    EXPECT_EQ(layer->charData['b'].imageRect, (Rect{5, 0, 6, 10}));
    // Past the picture's edge: advance kept, nothing to draw.
    EXPECT_EQ(layer->charData['c'].width, 30);
    EXPECT_TRUE(layer->charData['c'].imageRect.IsEmpty());
    // A character missing from the font maps to its other case when that one is present.
    EXPECT_EQ(data.MapChar('a'), 'A');
    EXPECT_EQ(data.MapChar('B'), 'b');
    EXPECT_EQ(data.MapChar('C'), 'c');

    FontData missing;
    // Unlike Load, LoadPlainFormat returns false for a missing file.
    EXPECT_FALSE(missing.LoadPlainFormat(image, "/nonexistent/plain.txt"));
}

} // namespace
} // namespace Quilo
