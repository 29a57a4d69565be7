// DataElement: one value of the font descriptor language, either a single token kept
// exactly as written (quotes included) or a parenthesised list of owned elements.
// Lists own their elements; Duplicate makes a deep copy. Nothing here can fail.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quilo {

class DataElement {
  public:
    // A list (ListDataElement) or a single token (SingleDataElement).
    explicit DataElement(bool isList) : isList_(isList) {}
    virtual ~DataElement() = default;
    // A deep copy the caller owns.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    // True for a ListDataElement.
    bool IsList() const { return isList_; }

  private:
    bool isList_;
};
// A single token of the descriptor language, kept exactly as written.
class SingleDataElement final : public DataElement {
  public:
    // The token as written (quotes of a string kept).
    explicit SingleDataElement(std::string text) : DataElement(false), text_(std::move(text)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    // See the constructor.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};
// A parenthesised list of descriptor elements, which it owns.
class ListDataElement final : public DataElement {
  public:
    // An empty list.
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    // The list's elements in order, owned by the list.
    std::vector<std::unique_ptr<DataElement>>& Elements() { return elements_; }
    const std::vector<std::unique_ptr<DataElement>>& Elements() const { return elements_; }

  private:
    std::vector<std::unique_ptr<DataElement>> elements_;
};

} // namespace Quilo
