/*
 * Drives DescParser through RecordingParser, which flattens each command handed to it and notes
 * the line the command began on. The tests cover how text splits into commands under each flag,
 * quotes and escapes, error text and stopping, limits on files and nesting, and the static helpers
 * ParseInteger, Unquote and IsLiteral.
 */
#include "graphics/DescParser.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace Quilo {
namespace {

// Flattens an element back to text so a test can compare whole commands.
std::string Flatten(const DataElement& element) {
    // A single element gives its stored text. Lists are rebuilt in parentheses with single spaces,
    // so the parsed "(1, 2)" flattens to "(1 2)".
    if (!element.IsList()) return static_cast<const SingleDataElement&>(element).Text();
    std::string text = "(";
    for (const auto& child : static_cast<const ListDataElement&>(element).Elements()) {
        // Anything beyond the opening "(" means an earlier child, so a space goes before this one.
        if (text.size() > 1) text += ' ';
        text += Flatten(*child);
    }
    return text + ")";
}

// Records every command it is handed; the command "fail" fails.
class RecordingParser : public DescParser {
  public:
    explicit RecordingParser(int flags) { flags_ = flags; }

    // The first element is taken as the command name. Returning Error's result is what stops the
    // load at "fail".
    bool RunCommand(const ListDataElement& command) override {
        commands.push_back(Flatten(command));
        lines.push_back(currentLine_);
        const auto& name = static_cast<const SingleDataElement&>(*command.Elements()[0]);
        if (name.Text() == "fail") return Error("Failed Here");
        return true;
    }

    std::vector<std::string> commands;
    std::vector<int> lines;
};

TEST(DescParserReading, SplitsCommandsAndRecordsFirstLine) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    ASSERT_TRUE(parser.LoadDescriptorText("# comment line\n"
                                          "a 1 2;\r\n"
                                          "\n"
                                          "  b (1, 2)\n"
                                          "    (3 4);c 'x;y' \"q'\";\n"
                                          "#x; not a command\n"
                                          "d"));
    EXPECT_EQ(parser.commands,
              (std::vector<std::string>{"(a 1 2)", "(b (1 2) (3 4))", "(c 'x;y' \"q'\")", "(d)"}));
    EXPECT_EQ(parser.lines, (std::vector<int>{2, 4, 5, 7}));
}

TEST(DescParserReading, UnindentedLineStartsCommandWithFlag) {
    RecordingParser parser(DescParser::kUnindentedLineStartsCommand);
    // "  2" is indented, so it continues a; "b" at column 0 starts the next command.
    ASSERT_TRUE(parser.LoadDescriptorText("a 1\n  2\nb 3\n"));
    EXPECT_EQ(parser.commands, (std::vector<std::string>{"(a 1 2)", "(b 3)"}));
    EXPECT_EQ(parser.lines, (std::vector<int>{1, 3}));
}

TEST(DescParserReading, EscapesKeepQuotesOpenAndDropBackslash) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    ASSERT_TRUE(parser.LoadDescriptorText("a '\\'' '\\\\' x\\ y;"));
    EXPECT_EQ(parser.commands, (std::vector<std::string>{"(a ''' '\\' x y)"}));
}

TEST(DescParserReading, FirstErrorStopsAndNamesLineAndCommand) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    EXPECT_FALSE(parser.LoadDescriptorText("a;\n\nfail 1\n 2;\nb;"));
    EXPECT_EQ(parser.commands.size(), 2u);
    EXPECT_EQ(parser.GetErrorText(), "Failed Here on Line 3:\r\n\r\nfail 1\n2");
}

TEST(DescParserReading, MissingOrHugeFileFailsWithoutError) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    // A missing file and a 2 MiB file both fail with no error text set, unlike a parse failure.
    EXPECT_FALSE(parser.LoadDescriptor("/nonexistent/font.txt"));
    EXPECT_FALSE(parser.HasError());

    const testing::ScratchFolder scratch;
    std::ofstream("huge-descriptor.txt") << std::string(2 << 20, ';');
    EXPECT_FALSE(parser.LoadDescriptor("huge-descriptor.txt"));
    EXPECT_FALSE(parser.HasError());
}

TEST(DescParserTokens, MalformedCommandsGiveTheirError) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a b(1);", "Unexpected List Start"},   {"a 1);", "Unexpected List End"},
        {"a 'x", "Unterminated Single Quotes"}, {"a \"x", "Unterminated Double Quotes"},
        {"a (1 (2)", "Unterminated List"},      {"(a) 1;", "Missing Command"},
    };
    // Each token error stops the load before any command runs; only the text before " on Line" is
    // compared.
    for (const auto& c : cases) {
        RecordingParser parser(DescParser::kSemicolonEndsCommand);
        EXPECT_FALSE(parser.LoadDescriptorText(c.text)) << c.text;
        EXPECT_EQ(parser.GetErrorText().substr(0, parser.GetErrorText().find(" on Line")), c.error)
            << c.text;
        EXPECT_TRUE(parser.commands.empty()) << c.text;
    }
}

TEST(DescParserTokens, BlankCommandsAreAccepted) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    // Empty commands between semicolons never reach RunCommand.
    EXPECT_TRUE(parser.LoadDescriptorText(";;  ; \n;"));
    EXPECT_TRUE(parser.commands.empty());
}

TEST(DescParserTokens, DeepNestingIsRefused) {
    RecordingParser parser(DescParser::kSemicolonEndsCommand);
    // 100000 unclosed list starts must fail with an error set.
    EXPECT_FALSE(parser.LoadDescriptorText("a " + std::string(100000, '(')));
    EXPECT_TRUE(parser.HasError());
}

TEST(DescParserValues, Integers) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"-17", true, -17},
        {"0x1F", true, 31},
        {"0XfF", true, 255},
        {"0xFFFF0000", true, int(0xFFFF0000u)},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"+5", false, 0},
        {"12a", false, 0},
        {"0x", false, 0},
        {"-", false, 0},
        {"'5'", false, 0},
        {"0x100000000", false, 0},
    };
    // Hex takes 0x or 0X and up to 32 bits read as a bit pattern, so 0xFFFF0000 is negative and
    // 0x100000000 is refused. Decimal must fit an int, so 2147483648 fails. "+5", trailing
    // letters, a bare prefix or sign, and quoted text are refused.
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(DescParser::ParseInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(DescParserValues, StringsAndLiterals) {
    // A doubled single quote inside single quotes is one quote, "'''" unquotes to "'", and text
    // without quotes comes back unchanged.
    EXPECT_EQ(DescParser::Unquote("'abc'"), "abc");
    EXPECT_EQ(DescParser::Unquote("'it''s'"), "it's");
    EXPECT_EQ(DescParser::Unquote("'''"), "'");
    EXPECT_EQ(DescParser::Unquote("\"a'b\""), "a'b");
    EXPECT_EQ(DescParser::Unquote("12"), "12");
    // The literals here start with a digit, sign or quote; the names start with a letter or
    // underscore.
    for (const char* literal : {"1", "-x", "+", "'a'", "\"a\""})
        EXPECT_TRUE(DescParser::IsLiteral(literal)) << literal;
    for (const char* name : {"Red", "_x", "a1"})
        EXPECT_FALSE(DescParser::IsLiteral(name)) << name;
}

} // namespace
} // namespace Quilo
