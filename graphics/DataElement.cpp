/*
 * Deep copying for descriptor elements: a token copies its text, and a list duplicates each owned
 * child recursively and in order into a new list the caller owns.
 */
#include "graphics/DataElement.h"

namespace Quilo {

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(text_);
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const {
    auto copy = std::make_unique<ListDataElement>();
    copy->elements_.reserve(elements_.size());
    for (const auto& element : elements_)
        copy->elements_.push_back(element->Duplicate());
    return copy;
}

} // namespace Quilo
