#pragma once

#include "conversion/convertir.hpp"

#include <string>
#include <string_view>

namespace cli {

// Holds the run's status until the run has ended well: a script reading the
// output is never told that a failed run succeeded.
class etat_retenu final : public conversion::ligne_etat {
public:
    void afficher(std::string_view texte) override { texte_ = texte; }
    const std::string& texte() const noexcept { return texte_; }

private:
    std::string texte_;
};

} // namespace cli
