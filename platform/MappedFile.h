// MappedFile: a whole file mapped read-only into memory, for readers that copy straight out
// of the file's bytes (pak archives). The object owns the mapping and unmaps it when
// destroyed; the bytes are valid exactly as long as the object lives.
//
// Failure: Open returns null (and acquires nothing) when the file cannot be opened, is not
// a regular file or cannot be mapped. An empty file maps to an empty byte range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Quilo {

class MappedFile {
  public:
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

  private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* data_;
    size_t size_;
};

} // namespace Quilo
