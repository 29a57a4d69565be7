// The help page: ten boxes, each with pictures from the sprite sheet and a paragraph.
#include "picture/Screens.h"

#include "picture/Art.h"
#include "picture/Backdrops.h"
#include "picture/Planets.h"
#include "picture/Sprites.h"
#include "picture/Text.h"

#include <vector>

namespace assetgen {
namespace {

// Boxes are 484 x 110 pixels in two columns, with 7 pixels between rows and the first row's top at
// kTop.
constexpr float kBoxWidth = 484, kBoxHeight = 110, kBoxGap = 7;
constexpr float kTop = 88;

// cels are indices given to DrawCel. TopicBox lays out as many as the vector holds, and the topics
// here hold one to five.
struct Topic {
    const char* heading;
    std::vector<int> cels;
    const char* text;
};

// A function-local static, built on the first call; every later call returns the same vector.
const std::vector<Topic>& Topics() {
    static const std::vector<Topic> topics = {
        {"The goal",
         {100, 124, 148, 172},
         "Zubbos walk by themselves. Guide every coloured Zubbo onto the home pad before the "
         "countdown runs out; then the rocket takes off."},
        {"Arrows",
         {1, 4, 2, 3},
         "Choose an arrow tool, then left-click floor to place it. A Zubbo stepping on it "
         "turns that way and uses it up. Right-click turns an arrow."},
        {"Colours and blocks",
         {11, 16, 21, 26},
         "A Zubbo breaks blocks of its own colour and symbol. Other blocks, walls and Zubbos "
         "turn it back. The eraser tool clears an arrow."},
        {"Lift tubes and chutes",
         {7, 6, 8, 9},
         "Lift tubes carry Zubbos up and out of the top. Chutes slide them down; nobody can "
         "walk into a chute's end."},
        {"Transporters",
         {31, 32, 35, 36},
         "A Zubbo on the ring pad of its colour beams across to the beacon of that colour and "
         "walks on from there."},
        {"Switches",
         {47, 52, 55, 56},
         "Step a Zubbo onto a numbered switch to blow open a passage through a wall "
         "somewhere on the planet."},
        {"Converters",
         {57, 58, 59, 60},
         "An egg pad hatches the Zubbo on it into the egg's colour. Each egg works once."},
        {"Clocks", {76}, "Walk a Zubbo over a clock to put extra time on the countdown."},
        {"The Kzubbo",
         {196, 200, 204},
         "The horned Kzubbo never goes home. It turns each arrow it crosses and eats clocks. "
         "Plan around it!"},
        {"Countdown and passcodes",
         {209, 210, 211, 212, 213},
         "Below ten the countdown flashes. A saved planet shows a seven-digit passcode: type "
         "it on the Options page to start there."},
    };
    return topics;
}

void TopicBox(Canvas& canvas, const Topic& topic, float x, float y) {
    canvas.FillOutlined(RoundRect(x, y, kBoxWidth, kBoxHeight, 14), Rgba::Hex(0x1A1338, 0.85f),
                        Rgba::Hex(0x8A7FD0), 2.0f);
    // Pictures in a 2 x 2 block (or a row for the digits) on the left.
    const int count = int(topic.cels.size());
    // Up to four cels go two per row at scale 1.25 (40 px, 4 px apart). More than four switch to
    // rows of three at scale 0.75 (24 px, 2 px apart, rows 30 apart), so five digits fill three
    // places, then two.
    const bool row = count > 4;
    for (int i = 0; i < count; ++i) {
        const float scale = row ? 0.75f : 1.25f;
        const float size = 32 * scale;
        const float px = row ? x + 8 + float(i % 3) * (size + 2)
                             : x + 12 + float(i % 2) * (size + 4) + (count == 1 ? 22 : 0);
        const float py = row ? y + 22 + float(i / 3) * (size + 6)
                             : y + 14 + float(i / 2) * (size + 4) + (count <= 2 ? 22 : 0);
        // The position is truncated to whole pixels by the int casts.
        canvas.Draw(DrawCel(topic.cels[i], scale), int(px), int(py));
    }
    TextStyle heading;
    heading.size = 19;
    heading.paint = Solid(Rgba::Hex(0xFFE14D));
    heading.outline = kInk;
    heading.outlineWidth = 2;
    // Text starts at x + 110, right of the pictures. The paragraph's 362 (kBoxWidth - 122) ends 12
    // px before the box's right edge.
    DrawText(canvas, topic.heading, x + 110, y + 26, heading);
    TextStyle body;
    body.face = Face::Sans;
    body.size = 15;
    body.outline = kInk;
    body.outlineWidth = 1.5f;
    DrawParagraph(canvas, topic.text, x + 110, y + 48, kBoxWidth - 122, 19, body);
}

} // namespace

Canvas MakeHelp() {
    Canvas canvas(kScreenWidth, kScreenHeight);
    StarrySky(canvas, 505);
    TitleText(canvas, "How to play", 512, 68, 56);
    const std::vector<Topic>& topics = Topics();
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // Even indices go to x 20 and odd ones to x 520. i / 2 is the row, so ten topics give rows
        // at y 88, 205, 322, 439 and 556, and the last box ends at 666.
        const float x = i % 2 == 0 ? 20 : 20 + kBoxWidth + 16;
        const float y = kTop + float(i / 2) * (kBoxHeight + kBoxGap);
        TopicBox(canvas, topics[i], x, y);
    }
    BottomButton(canvas, 448, "BACK");
    return canvas;
}

} // namespace assetgen
