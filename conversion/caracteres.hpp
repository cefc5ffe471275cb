#pragma once

#include <cstddef>
#include <string_view>

namespace conversion {

// Characters `premier` to `dernier` of a text, counted from 1: as many of them as
// the text has, possibly none.
constexpr std::string_view caracteres(std::string_view texte, std::size_t premier,
                                      std::size_t dernier) {
    if (premier > texte.size() || dernier < premier) {
        return {};
    }
    return texte.substr(premier - 1, dernier - premier + 1);
}

} // namespace conversion
