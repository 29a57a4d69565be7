// DescParser: reader of the descriptor command language used by bitmap font files.
// It splits a file into commands (quotes, escapes, "#" comment lines, ";" or new-line
// command ends by flags), tokenises each command into a list of DataElements, keeps
// named defines, converts tokens to strings, integers, colours and lists, and hands each
// command to RunCommand, which a concrete language (FontData) implements.
//
// The parser owns its defines. The first error ends a load: Error records the message
// (with " on Line N:\r\n\r\n<command text>" while a command is handled) and returns
// false; later errors of the same load are not recorded again. Input is untrusted:
// nesting depth is bounded, integers must lie within kMaxMagnitude, every define, copy
// and expansion of one load draws from one memory budget (kElementBudgetBytes), and a
// file that cannot be read fails quietly.
#pragma once

#include "graphics/Color.h"
#include "graphics/DataElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quilo {

class DescParser {
  public:
    // Bits of the flags field.
    static constexpr int kSemicolonEndsCommand = 1;
    static constexpr int kUnindentedLineStartsCommand = 2;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Records the first error of a load; always returns false.
    virtual bool Error(const std::string& message);
    // The define of that name, or null.
    virtual const DataElement* Dereference(const std::string& name) const;
    // Runs one tokenised command (first element: the command name, a single).
    virtual bool RunCommand(const ListDataElement& command) = 0;
    virtual ~DescParser() = default;

    // Reads the descriptor through the file layer and runs its commands. False when the
    // file cannot be read (no error is recorded) or a command failed.
    bool LoadDescriptor(const std::string& path);
    // Runs the commands of a descriptor held in memory.
    bool LoadDescriptorText(std::string_view text);

    // The first error of the last load, with its line ("" when none).
    const std::string& GetErrorText() const { return errorText_; }
    // True when the last load recorded an error.
    bool HasError() const { return hasError_; }

    // The text of a single token converted by the language's rules (exposed for tests).
    static bool IsLiteral(std::string_view token);
    static std::string Unquote(std::string_view token);
    static bool ParseInteger(std::string_view token, int& value);

    // Integers a descriptor may give, either sign: larger values mean nothing for a font
    // and would overflow the layout sums.
    static constexpr int kMaxMagnitude = 1 << 15;

  protected:
    // The memory all defines of one load may take together, counted as kElementCost per
    // element plus its text: defines built from defines cannot grow exponentially.
    static constexpr size_t kElementBudgetBytes = size_t(4) << 20;
    static constexpr size_t kElementCost = 64;

    // Takes `bytes` from the load's element budget; false (error "Define Too Large"
    // recorded) when the budget cannot cover it.
    bool DrawFromBudget(size_t bytes);

    // Tokenises a command; false (with the error recorded) on bad quoting or brackets.
    bool ToList(std::string_view text, ListDataElement& list);

    // Value conversion. Names are replaced by their define; each returns false when the
    // element does not convert (a failed dereference records its own error).
    const SingleDataElement* ResolveSingle(const DataElement& element);
    const ListDataElement* ResolveList(const DataElement& element);
    bool GetString(const DataElement& element, std::string& value);
    bool GetInt(const DataElement& element, int& value);
    bool GetColor(const DataElement& element, Color& value);
    // One font character, written as UTF-8 or as one Latin-1 byte.
    bool GetChar(const DataElement& element, uint8_t& value);
    // A list whose every element converts as above; a rectangle is x, y, width, height.
    bool GetStringList(const DataElement& element, std::vector<std::string>& values);
    bool GetIntList(const DataElement& element, std::vector<int>& values);
    bool GetCharList(const DataElement& element, std::vector<uint8_t>& values);
    bool GetRect(const DataElement& element, int (&values)[4]);
    bool GetIntPair(const DataElement& element, int (&values)[2]);

    // Defines: a copy of the value with names inside lists resolved; null (error
    // recorded) when the copy would grow past the define size bound.
    std::unique_ptr<DataElement> CopyResolved(const DataElement& value);
    // Sets (or replaces) the define `name` to the value.
    void SetDefine(const std::string& name, std::unique_ptr<DataElement> value);

    // Every define, by name.
    const std::map<std::string, std::unique_ptr<DataElement>>& Defines() const { return defines_; }

    int flags_ = 0;              // parser switches (a derived parser's own)
    std::string errorText_;      // see GetErrorText
    int currentLine_ = 0;        // the line of the command being run, for messages
    std::string currentCommand_; // the command being run, for messages

  private:
    bool HandleCommand(const std::string& text, int line);
    template <typename T>
    bool GetList(const DataElement& element, std::vector<T>& values,
                 bool (DescParser::*convert)(const DataElement&, T&));
    bool CopyResolvedInto(const DataElement& value, ListDataElement& into, int depth);
    bool FitsBudget(const DataElement& value, int depth);

    bool hasError_ = false;
    size_t budgetLeft_ = kElementBudgetBytes;
    bool inCommand_ = false;
    std::map<std::string, std::unique_ptr<DataElement>> defines_;
};

} // namespace Quilo
