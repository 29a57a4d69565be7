#include "platform/CrashSymbols.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <windows.h>

namespace Quilo {

// GCC writes DWARF, which the system's DbgHelp does not read (it reads PDB files, and only
// wine's own DbgHelp happens to read DWARF, so relying on it would work under wine alone).
// So the names come from the COFF symbol table that the GNU linker leaves in every module
// it did not strip: the function symbols, sorted by address, give the function holding an
// address on Windows and under wine alike. Source lines would need a DWARF line-table
// reader; the report goes without them on Windows.
struct CrashSymbols::Session {
    struct Symbol {
        uint32_t rva;
        std::string name;
    };
    std::map<uintptr_t, std::vector<Symbol>> modules;

    const std::vector<Symbol>& SymbolsOf(uintptr_t base) {
        const auto found = modules.find(base);
        if (found != modules.end()) return found->second;
        std::vector<Symbol>& symbols = modules[base];
        wchar_t path[MAX_PATH];
        const DWORD pathLength =
            GetModuleFileNameW(reinterpret_cast<HMODULE>(base), path, MAX_PATH);
        if (pathLength == 0 || pathLength >= MAX_PATH) return symbols;
        // The headers as loaded; the symbol table is not loaded, it is read from the file.
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* headers =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + uintptr_t(dos->e_lfanew));
        const IMAGE_FILE_HEADER& fileHeader = headers->FileHeader;
        const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(headers);
        const uint64_t table = fileHeader.PointerToSymbolTable;
        const uint64_t count = fileHeader.NumberOfSymbols;
        if (table == 0 || count == 0) return symbols;
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        file.seekg(0, std::ios::end);
        const uint64_t fileSize = uint64_t(std::max<std::streamoff>(file.tellg(), 0));
        if (!file || table >= fileSize || count > (fileSize - table) / IMAGE_SIZEOF_SYMBOL)
            return symbols;
        // The symbols, then the string table of the long names up to the end of the file.
        std::vector<char> bytes(size_t(fileSize - table));
        file.seekg(std::streamoff(table));
        if (!file.read(bytes.data(), std::streamsize(bytes.size()))) return symbols;
        const size_t stringsAt = size_t(count * IMAGE_SIZEOF_SYMBOL);
        const char* strings = bytes.data() + stringsAt;
        const size_t stringsSize = bytes.size() - stringsAt;
        for (uint64_t i = 0; i < count; ++i) {
            IMAGE_SYMBOL symbol;
            std::memcpy(&symbol, bytes.data() + i * IMAGE_SIZEOF_SYMBOL, IMAGE_SIZEOF_SYMBOL);
            const bool function = ISFCN(symbol.Type) && symbol.SectionNumber > 0 &&
                                  symbol.SectionNumber <= fileHeader.NumberOfSections;
            if (function) {
                std::string name;
                if (symbol.N.Name.Short != 0) {
                    const auto* shortName = reinterpret_cast<const char*>(symbol.N.ShortName);
                    name.assign(shortName, strnlen(shortName, 8));
                } else if (symbol.N.Name.Long < stringsSize) {
                    const char* longName = strings + symbol.N.Name.Long;
                    name.assign(longName, strnlen(longName, stringsSize - symbol.N.Name.Long));
                }
                const uint32_t rva =
                    sections[symbol.SectionNumber - 1].VirtualAddress + symbol.Value;
                symbols.push_back({rva, std::move(name)});
            }
            i += symbol.NumberOfAuxSymbols;
        }
        std::sort(symbols.begin(), symbols.end(),
                  [](const Symbol& a, const Symbol& b) { return a.rva < b.rva; });
        return symbols;
    }
};

CrashSymbols::CrashSymbols() : session_(std::make_unique<Session>()) {}

CrashSymbols::~CrashSymbols() = default;

CrashSymbols::Place CrashSymbols::Describe(uintptr_t address, bool isReturnAddress) const {
    Place place;
    // A return address points after its call: look up the call itself.
    const uintptr_t lookup = isReturnAddress ? address - 1 : address;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(lookup), &module))
        return place;
    const auto base = reinterpret_cast<uintptr_t>(module);
    const auto& symbols = session_->SymbolsOf(base);
    const auto rva = uint32_t(lookup - base);
    const auto after = std::upper_bound(
        symbols.begin(), symbols.end(), rva,
        [](uint32_t value, const Session::Symbol& symbol) { return value < symbol.rva; });
    if (after == symbols.begin()) return place;
    const Session::Symbol& symbol = *std::prev(after);
    int status = -1;
    char* demangled = abi::__cxa_demangle(symbol.name.c_str(), nullptr, nullptr, &status);
    place.function = status == 0 && demangled ? demangled : symbol.name;
    std::free(demangled);
    place.offset = address - (base + symbol.rva);
    return place;
}

} // namespace Quilo
