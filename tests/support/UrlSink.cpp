// zubbos_url_sink: stands in for a web browser in the tests of the web-address opener
// (tests/framework/app/UrlLaunchTest.cpp). It appends each argument it is given, one a
// line, to "launches.txt" in its working folder, and ends with status 0. An address that
// reached it in pieces shows as several lines.
//
// On Windows the arguments are read from the wide command line the way a browser reads
// them, so that an address outside ASCII arrives as UTF-8 rather than in the ANSI code
// page.
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        arguments.push_back(text);
    }
    LocalFree(wide);
#else
    arguments.assign(argv + 1, argv + argc);
#endif
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    std::FILE* log = std::fopen("launches.txt", "ab");
    if (!log) return 1;
    for (const std::string& argument : Arguments(argc, argv))
        std::fprintf(log, "%s\n", argument.c_str());
    return std::fclose(log) == 0 ? 0 : 1;
}
