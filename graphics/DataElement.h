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
    explicit DataElement(bool isList) : isList_(isList) {}
    virtual ~DataElement() = default;
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool IsList() const { return isList_; }

  private:
    bool isList_;
};
// A single token of the descriptor language, kept exactly as written.
class SingleDataElement final : public DataElement {
  public:
    explicit SingleDataElement(std::string text) : DataElement(false), text_(std::move(text)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};
// A parenthesised list of descriptor elements, which it owns.
class ListDataElement final : public DataElement {
  public:
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>>& Elements() { return elements_; }
    const std::vector<std::unique_ptr<DataElement>>& Elements() const { return elements_; }

  private:
    std::vector<std::unique_ptr<DataElement>> elements_;
};

} // namespace Quilo
