#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace conversion {

// The fixed date and time of every track line, with a space on each side.
inline constexpr std::string_view date_heure = " 01-JAN-00 00:00:00 ";

// The track line of one point, by fixed columns. `colonnes` are characters 13 to 31
// of the POSITION line, as many as it has: the only ones a track line takes.
class ligne_trace {
public:
    ligne_trace(std::string_view colonnes, std::string_view altitude) noexcept;

    std::string_view texte() const noexcept { return {octets_.data(), taille_}; }

private:
    // Every source at full width.
    std::array<char, 54> octets_{};
    std::size_t taille_ = 0;
};

} // namespace conversion
