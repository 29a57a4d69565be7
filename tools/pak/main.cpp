#include "PakTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return Quilo::PakTool::Run({argv + 1, argv + argc}, std::cout, std::cerr);
}
