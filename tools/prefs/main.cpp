// Lists, reads, writes and clears the entries of a save folder's preference store.
#include <iostream>
#include <string>
#include <vector>

#include "game/core/save/SaveInspector.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return Game::Tools::SaveInspector::Run(arguments, std::cout, std::cerr);
}
