#include "ImgTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return Quilo::ImgTool::Run({argv + 1, argv + argc}, std::cout, std::cerr);
}
