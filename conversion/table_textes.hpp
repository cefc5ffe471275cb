#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace conversion {

// Texts numbered from 1, stored end to end in one block: a million short lines
// cost little more than their bytes.
class table_textes {
public:
    explicit table_textes(std::size_t capacite);

    void ajouter(std::string_view texte);
    // Only the last slot is ever rewritten, so its bytes can be replaced in place.
    void remplacer_dernier(std::string_view texte);

    std::size_t taille() const noexcept { return fins_.size(); }
    // Slot `emplacement`, from 1 to taille().
    std::string_view operator[](std::size_t emplacement) const noexcept;

private:
    void reserver(std::size_t nb_octets);

    struct liberer {
        void operator()(char* p) const noexcept { std::free(p); }
    };
    // realloc rather than new[]: large blocks grow in place without a copy.
    std::unique_ptr<char, liberer> octets_;
    std::size_t nb_octets_ = 0;
    std::size_t capacite_octets_ = 0;
    std::vector<std::size_t> fins_;
};

} // namespace conversion
