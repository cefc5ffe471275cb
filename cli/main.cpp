/*
 * Entry point. On Windows, arguments arrive as UTF-16 and are turned into UTF-8, console output is
 * set to UTF-8, and stdout and stderr go to binary mode so no line end is rewritten; elsewhere
 * argv is copied as is. Both hand the arguments, std::cout and std::cerr to cli::executer.
 */
#include "commande.hpp"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Wide arguments, so that any file name arrives whole; everything inside is UTF-8.
int wmain(int argc, wchar_t** argv) {
    ::SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const int taille =
            ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        // taille counts the terminating null, which the string leaves out; a failed conversion,
        // size 0, gives an empty argument.
        std::string a(static_cast<std::size_t>(taille > 0 ? taille - 1 : 0), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, a.data(), taille, nullptr, nullptr);
        arguments.push_back(std::move(a));
    }
    std::ios::sync_with_stdio(false);
    return cli::executer(arguments, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return cli::executer(arguments, std::cout, std::cerr);
}
#endif
