/*
 * Holds the two cursor patterns as function-local statics, each built once on its first call and
 * kept for the program's life, so callers may hold the returned references. Every row is a
 * 32-character string literal, and the two numbers after the rows are the pattern's hot spot,
 * column then row.
 */
#include "platform/CursorPatterns.h"

namespace Quilo::detail {

// The hot spot (11, 4) is the first black pixel of the raised finger's top outline, so a click
// lands at the fingertip.
const CursorPattern& HandCursorPattern() {
    // Rows 0 to 3 and 23 to 31 are clear, leaving the hand in rows 4 to 22.
    static const CursorPattern pattern{
        {
            "                                ", "                                ",
            "                                ", "                                ",
            "           XX                   ", "          X..X                  ",
            "          X..X                  ", "          X..X                  ",
            "          X..X                  ", "          X..XXX                ",
            "          X..X..XXX             ", "          X..X..X..XX           ",
            "       XX X..X..X..X.X          ", "      X..XX........X..X         ",
            "      X...X...........X         ", "       X..X...........X         ",
            "        X.............X         ", "        X.............X         ",
            "         X...........X          ", "         X...........X          ",
            "          X.........X           ", "          X.........X           ",
            "          XXXXXXXXXXX           ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
        },
        11,
        4};
    return pattern;
}

// The hot spot (15, 10) lies on a white pixel inside the closed hand, two rows below its top
// outline in row 8, so the grab point sits within the fist rather than on an edge.
const CursorPattern& DraggingHandCursorPattern() {
    // Rows 0 to 7 and 20 to 31 are clear, leaving the fist in rows 8 to 19.
    static const CursorPattern pattern{
        {
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "           XX XX XX             ", "          X..X..X..XX           ",
            "          X..X..X..X.X          ", "        XXX..X..X..X..X         ",
            "       X..X...........X         ", "       X..............X         ",
            "        X.............X         ", "        X.............X         ",
            "         X...........X          ", "         X...........X          ",
            "          X.........X           ", "          XXXXXXXXXXX           ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
            "                                ", "                                ",
        },
        15,
        10};
    return pattern;
}

} // namespace Quilo::detail
