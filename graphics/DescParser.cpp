/*
 * Reads font descriptor text into commands, turns each command into a tree of DataElements for
 * RunCommand, and offers the typed getters that commands use to read their arguments.
 * LoadDescriptor reads the whole file through the pak layer. LoadDescriptorText splits the text
 * into commands by lines, semicolons and quotes, dropping comment lines, and passes each one to
 * HandleCommand, which tokenises it with ToList. Getters resolve non-literal tokens through the
 * defines table. CopyResolved copies a value with its define names replaced, charging each copied
 * element to a byte budget that is refilled only at the start of a load. Only the first error of a
 * load is kept, with the failing command's line and text.
 */
#include "graphics/DescParser.h"

#include "files/DecimalNumber.h"
#include "files/PakInterface.h"
#include "graphics/FontText.h"

#include <algorithm>
#include <charconv>

namespace Quilo {

namespace {

// Lists nested deeper than this are refused so that copying and freeing them cannot
// exhaust the stack.
constexpr int kMaxListDepth = 64;
// Descriptors are small text files (tens of kilobytes); anything larger is not one.
constexpr int64_t kMaxDescriptorBytes = 1 << 20;

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// Commas separate tokens exactly as whitespace does, so (1,2) and (1 2) tokenise the same.
constexpr bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}
constexpr bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

// Sizes the buffer from a seek to the end. A failed open, seek or short read, or a size above
// kMaxDescriptorBytes, gives false without calling Error.
bool ReadWholeFile(const std::string& path, std::string& text) {
    const PakFileHandle file(PakOpen(path, "rb"));
    if (file == nullptr || PakSeek(file.get(), 0, SEEK_END) != 0) return false;
    const int64_t size = PakTell(file.get());
    if (size < 0 || size > kMaxDescriptorBytes || PakSeek(file.get(), 0, SEEK_SET) != 0)
        return false;
    text.resize(size_t(size));
    return PakRead(text.data(), 1, text.size(), file.get()) == text.size();
}

} // namespace

// Later calls return false without changing the stored message, so the text names the step that
// failed first rather than its consequences. It always returns false, so callers can return it
// directly.
bool DescParser::Error(const std::string& message) {
    if (hasError_) return false;
    hasError_ = true;
    errorText_ = message;
    if (inCommand_)
        errorText_ += " on Line " + std::to_string(currentLine_) + ":\r\n\r\n" + currentCommand_;
    return false;
}

// The pointer is owned by defines_ and stays valid until SetDefine replaces that name; an unknown
// name gives null.
const DataElement* DescParser::Dereference(const std::string& name) const {
    const auto found = defines_.find(name);
    return found == defines_.end() ? nullptr : found->second.get();
}

bool DescParser::LoadDescriptor(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    return LoadDescriptorText(text);
}

bool DescParser::LoadDescriptorText(std::string_view text) {
    // The error state and the element budget are reset per load, not per command, so all defines
    // copied by one descriptor share one budget.
    hasError_ = false;
    errorText_.clear();
    budgetLeft_ = kElementBudgetBytes;
    std::string command;
    int line = 1;
    int commandLine = 1;
    bool atLineStart = true;
    bool inComment = false;
    char quote = 0;

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Dropping '\r' everywhere makes CRLF and LF text read the same; only '\n' counts lines.
        if (c == '\r') continue;
        // Comment text is discarded up to the newline, which still counts a line and reopens
        // line-start handling.
        if (inComment) {
            if (c == '\n') {
                ++line;
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        // At the start of a line outside quotes, leading blanks are dropped even in a continuation
        // line; the newline kept before them still separates tokens.
        if (quote == 0 && atLineStart) {
            if (IsBlank(c)) continue;
            // An empty line adds its newline to a pending command but never ends it.
            if (c == '\n') {
                ++line;
                if (!command.empty()) command += c;
                continue;
            }
            atLineStart = false;
            // A '#' that is the first non-blank character makes the whole line a comment, indented
            // or not; such a line neither ends nor joins the pending command, and '#' elsewhere is
            // ordinary text.
            if (c == '#') {
                inComment = true;
                continue;
            }
            // A line starting in column one may start a new command; a line whose first
            // character follows blanks continues the pending one.
            const bool startedUnindented = i == 0 || text[i - 1] == '\n' ||
                                           (text[i - 1] == '\r' && (i < 2 || text[i - 2] == '\n'));
            // Example with kUnindentedLineStartsCommand: lines 'a 1', '  2', 'b 3' give two
            // commands, 'a 1\n2' and 'b 3'. Without the flag and without semicolons, all three
            // lines form one command.
            if ((flags_ & kUnindentedLineStartsCommand) && startedUnindented && !command.empty()) {
                if (!HandleCommand(command, commandLine)) return false;
                command.clear();
            }
        }
        // A newline inside quotes is kept and leaves line-start handling off, so a quoted string
        // may span lines with its leading blanks intact.
        if (c == '\n') {
            ++line;
            atLineStart = quote == 0;
            if (!command.empty()) command += c;
            continue;
        }
        if (quote != 0) {
            command += c;
            // A backslash also copies the next character, so an escaped quote does not close the
            // string; before a newline it copies nothing more, leaving the newline to be counted.
            if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
                command += text[++i];
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        // The semicolon itself is dropped. An empty command here still reaches HandleCommand,
        // which ignores it.
        if (c == ';' && (flags_ & kSemicolonEndsCommand)) {
            if (!HandleCommand(command, commandLine)) return false;
            command.clear();
            continue;
        }
        // Blanks before a command's first character are skipped, and commandLine records the line
        // of that character for error messages.
        if (command.empty()) {
            if (IsBlank(c)) continue;
            commandLine = line;
        }
        if (IsQuote(c)) quote = c;
        command += c;
    }
    // Text after the last separator forms a final command, so a file need not end with a newline
    // or semicolon.
    if (!command.empty()) return HandleCommand(command, commandLine);
    return true;
}

// The line and text are set first so that any Error raised while tokenising or running the command
// carries them; clearing inCommand_ afterwards keeps later errors bare.
bool DescParser::HandleCommand(const std::string& text, int line) {
    currentLine_ = line;
    currentCommand_ = text;
    inCommand_ = true;
    ListDataElement list;
    bool ok = ToList(text, list);
    // A command of only separators is skipped. Otherwise its first element must be a token, so '(1
    // 2) x' fails with Missing Command.
    if (ok && !list.Elements().empty()) {
        if (list.Elements().front()->IsList())
            ok = Error("Missing Command");
        else
            ok = RunCommand(list);
    }
    inCommand_ = false;
    return ok;
}

bool DescParser::ToList(std::string_view text, ListDataElement& list) {
    // A stack of open lists, with list itself at the bottom, so that ')' returns to the enclosing
    // list.
    std::vector<ListDataElement*> open{&list};
    std::string token;
    bool hasToken = false;
    char quote = 0;
    const auto flush = [&] {
        if (!hasToken) return;
        open.back()->Elements().push_back(std::make_unique<SingleDataElement>(token));
        token.clear();
        hasToken = false;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash, inside quotes or not, adds the next character literally and is itself
        // dropped, so a\,b gives the single token a,b. A trailing backslash still yields a token,
        // possibly empty.
        if (c == '\\') {
            if (i + 1 < text.size()) token += text[++i];
            hasToken = true;
            continue;
        }
        if (quote != 0) {
            token += c;
            if (c == quote) quote = 0;
            continue;
        }
        // A quote may also start mid-token: ab'c d' is one token with both quotes kept, for
        // Unquote to strip later.
        if (IsQuote(c)) {
            quote = c;
            token += c;
            hasToken = true;
        } else if (IsSeparator(c)) {
            flush();
        } else if (c == '(') {
            // A list must follow a separator, so x(1) fails. The depth check allows at most
            // kMaxListDepth lists nested below the root.
            if (hasToken) return Error("Unexpected List Start");
            if (open.size() > kMaxListDepth) return Error("Lists Nested Too Deeply");
            auto nested = std::make_unique<ListDataElement>();
            ListDataElement* raw = nested.get();
            // The raw pointer stays valid after the move because the parent vector holds the same
            // heap object.
            open.back()->Elements().push_back(std::move(nested));
            open.push_back(raw);
        } else if (c == ')') {
            flush();
            if (open.size() == 1) return Error("Unexpected List End");
            open.pop_back();
        } else {
            token += c;
            hasToken = true;
        }
    }
    // Unclosed quotes are reported before an unclosed list.
    if (quote == '\'') return Error("Unterminated Single Quotes");
    if (quote == '"') return Error("Unterminated Double Quotes");
    flush();
    if (open.size() > 1) return Error("Unterminated List");
    return true;
}

// Tokens starting with a digit, a sign or a quote, and the empty token, are values. Any other
// token is a define name, so a bare word must be defined before it can be read.
bool DescParser::IsLiteral(std::string_view token) {
    if (token.empty()) return true;
    const char c = token.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Strips the opening quote and drops each later lone instance of that quote, the closing one
// included. A doubled quote yields one quote, so 'it''s' gives it's.
std::string DescParser::Unquote(std::string_view token) {
    if (token.empty() || !IsQuote(token.front())) return std::string(token);
    const char quote = token.front();
    std::string value;
    for (size_t i = 1; i < token.size(); ++i) {
        if (token[i] != quote) {
            value += token[i];
        } else if (i + 1 < token.size() && token[i + 1] == quote) {
            value += quote;
            ++i;
        }
    }
    return value;
}

// Accepts an optional '-', then decimal digits or 0x/0X with hex digits. A second sign, a '+'
// prefix, trailing characters or a bare 0x all fail.
bool DescParser::ParseInteger(std::string_view token, int& value) {
    bool negative = false;
    if (!token.empty() && token.front() == '-') {
        negative = true;
        token.remove_prefix(1);
    }
    int base = 10;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        token.remove_prefix(2);
    }
    if (token.empty() || token.front() == '-' || token.front() == '+') return false;
    uint64_t magnitude = 0;
    const auto [end, status] =
        std::from_chars(token.data(), token.data() + token.size(), magnitude, base);
    if (status != std::errc() || end != token.data() + token.size()) return false;
    // Hexadecimal values fill all 32 bits (packed colours); decimals must fit an int.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (magnitude > limit) return false;
    // Negating in unsigned arithmetic lets -2147483648 through without overflow: magnitude
    // 0x80000000 negates to the same bits.
    const uint32_t bits = negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
    value = int(int32_t(bits));
    return true;
}

// Returns a literal token itself, or the token its define name refers to. A list, or a define
// holding a list, gives null without an error; an unknown name gives null with Unable to
// Dereference.
const SingleDataElement* DescParser::ResolveSingle(const DataElement& element) {
    if (element.IsList()) return nullptr;
    const auto& single = static_cast<const SingleDataElement&>(element);
    if (IsLiteral(single.Text())) return &single;
    const DataElement* define = Dereference(single.Text());
    if (define == nullptr) {
        Error("Unable to Dereference \"" + single.Text() + "\"");
        return nullptr;
    }
    if (define->IsList()) return nullptr;
    return static_cast<const SingleDataElement*>(define);
}

// A list, or a define holding a list, is returned. A literal, or a define holding a token, gives
// null without an error.
const ListDataElement* DescParser::ResolveList(const DataElement& element) {
    if (element.IsList()) return &static_cast<const ListDataElement&>(element);
    const auto& single = static_cast<const SingleDataElement&>(element);
    if (IsLiteral(single.Text())) return nullptr;
    const DataElement* define = Dereference(single.Text());
    if (define == nullptr) {
        Error("Unable to Dereference \"" + single.Text() + "\"");
        return nullptr;
    }
    if (!define->IsList()) return nullptr;
    return static_cast<const ListDataElement*>(define);
}

bool DescParser::GetString(const DataElement& element, std::string& value) {
    const SingleDataElement* single = ResolveSingle(element);
    if (single == nullptr) return false;
    value = Unquote(single->Text());
    return true;
}

bool DescParser::GetInt(const DataElement& element, int& value) {
    const SingleDataElement* single = ResolveSingle(element);
    int parsed = 0;
    if (single == nullptr || !ParseInteger(single->Text(), parsed)) return false;
    // A parse failure returns false without an error; only a value beyond kMaxMagnitude records
    // one.
    if (parsed < -kMaxMagnitude || parsed > kMaxMagnitude) return Error("Value Out of Range");
    value = parsed;
    return true;
}

bool DescParser::GetChar(const DataElement& element, uint8_t& value) {
    std::string text;
    if (!GetString(element, text)) return false;
    const std::string chars = ToFontChars(text);
    // The string after ToFontChars must be exactly one character.
    if (chars.size() != 1) return false;
    value = uint8_t(chars[0]);
    return true;
}

bool DescParser::GetColor(const DataElement& element, Color& value) {
    if (const SingleDataElement* single = ResolveSingle(element)) {
        int packed = 0;
        if (!ParseInteger(single->Text(), packed)) return false;
        value = Color::FromPacked(uint32_t(packed));
        return true;
    }
    // An unknown define name has already recorded an error, so the list form is not tried.
    if (HasError()) return false;
    const ListDataElement* list = ResolveList(element);
    // The alternative form is a list of exactly four decimal fractions.
    if (list == nullptr || list->Elements().size() != 4) return false;
    int channels[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        const SingleDataElement* single = ResolveSingle(*list->Elements()[i]);
        if (single == nullptr) return false;
        const std::string& text = single->Text();
        double fraction = 0;
        if (!ParseDecimalNumber(text, fraction)) return false;
        // The negated comparison also rejects NaN. Each fraction is scaled by 255 and truncated,
        // so 0.5 gives 127 and 1.0 gives 255.
        if (!(fraction >= 0.0 && fraction <= 1.0)) return false;
        channels[i] = int(fraction * 255);
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Resizes values to the list's length and converts element by element. On the first failure it
// returns false with values partly filled.
template <typename T>
bool DescParser::GetList(const DataElement& element, std::vector<T>& values,
                         bool (DescParser::*convert)(const DataElement&, T&)) {
    const ListDataElement* list = ResolveList(element);
    if (list == nullptr) return false;
    values.resize(list->Elements().size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!(this->*convert)(*list->Elements()[i], values[i])) return false;
    return true;
}

bool DescParser::GetStringList(const DataElement& element, std::vector<std::string>& values) {
    return GetList(element, values, &DescParser::GetString);
}

bool DescParser::GetIntList(const DataElement& element, std::vector<int>& values) {
    return GetList(element, values, &DescParser::GetInt);
}

bool DescParser::GetCharList(const DataElement& element, std::vector<uint8_t>& values) {
    return GetList(element, values, &DescParser::GetChar);
}

bool DescParser::GetRect(const DataElement& element, int (&values)[4]) {
    std::vector<int> list;
    // Any count other than four fails without an error being recorded.
    if (!GetIntList(element, list) || list.size() != 4) return false;
    std::copy(list.begin(), list.end(), values);
    return true;
}

bool DescParser::GetIntPair(const DataElement& element, int (&values)[2]) {
    std::vector<int> list;
    if (!GetIntList(element, list) || list.size() != 2) return false;
    std::copy(list.begin(), list.end(), values);
    return true;
}

// Replaces each non-literal token with the define it names; names without a define are kept as
// written, with no error. Each list and token is charged to the load's budget before it is
// duplicated. Null is returned, with the error recorded, on overrun or on nesting that is too
// deep.
std::unique_ptr<DataElement> DescParser::CopyResolved(const DataElement& value) {
    if (!value.IsList()) {
        const auto& single = static_cast<const SingleDataElement&>(value);
        const DataElement* define = IsLiteral(single.Text()) ? nullptr : Dereference(single.Text());
        const DataElement& chosen = define != nullptr ? *define : single;
        if (!FitsBudget(chosen, 0)) return nullptr;
        return chosen.Duplicate();
    }
    if (!DrawFromBudget(kElementCost)) return nullptr;
    auto copy = std::make_unique<ListDataElement>();
    for (const auto& element : static_cast<const ListDataElement&>(value).Elements())
        if (!CopyResolvedInto(*element, *copy, 1)) return nullptr;
    return copy;
}

// Works like CopyResolved for a child at the given depth and appends the copy to into. A define's
// own nesting counts on top of depth.
bool DescParser::CopyResolvedInto(const DataElement& value, ListDataElement& into, int depth) {
    if (!value.IsList()) {
        const auto& single = static_cast<const SingleDataElement&>(value);
        const DataElement* define = IsLiteral(single.Text()) ? nullptr : Dereference(single.Text());
        const DataElement& chosen = define != nullptr ? *define : single;
        // Defines were resolved when they were made, so they are copied as they are.
        if (!FitsBudget(chosen, depth)) return false;
        into.Elements().push_back(chosen.Duplicate());
        return true;
    }
    if (depth >= kMaxListDepth) return Error("Lists Nested Too Deeply");
    if (!DrawFromBudget(kElementCost)) return false;
    auto nested = std::make_unique<ListDataElement>();
    for (const auto& element : static_cast<const ListDataElement&>(value).Elements())
        if (!CopyResolvedInto(*element, *nested, depth + 1)) return false;
    into.Elements().push_back(std::move(nested));
    return true;
}

// Charges kElementCost per list, and kElementCost plus the text length per token, walking the
// whole value so that a large define fails before it is duplicated. Example: (a "xy") costs 3 *
// kElementCost + 5.
bool DescParser::FitsBudget(const DataElement& value, int depth) {
    if (depth >= kMaxListDepth) return Error("Lists Nested Too Deeply");
    if (!value.IsList())
        return DrawFromBudget(kElementCost +
                              static_cast<const SingleDataElement&>(value).Text().size());
    if (!DrawFromBudget(kElementCost)) return false;
    for (const auto& element : static_cast<const ListDataElement&>(value).Elements())
        if (!FitsBudget(*element, depth + 1)) return false;
    return true;
}

bool DescParser::DrawFromBudget(size_t bytes) {
    if (bytes > budgetLeft_) {
        // Emptying the budget makes later draws in the same load fail too. Because Error keeps
        // only the first message, the text stays Define Too Large.
        budgetLeft_ = 0;
        return Error("Define Too Large");
    }
    budgetLeft_ -= bytes;
    return true;
}

// Replaces any earlier define of the same name and frees its value, so pointers that Dereference
// returned for it become invalid.
void DescParser::SetDefine(const std::string& name, std::unique_ptr<DataElement> value) {
    defines_[name] = std::move(value);
}

} // namespace Quilo
