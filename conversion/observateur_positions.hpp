#pragma once

#include <cstddef>
#include <string_view>

namespace conversion {

// The characters of a line that anything looks at: the track's first 31, the
// check's coordinates and its search for a POSITION tag out of place. The rest of a
// longer line is passed over without being kept, so that memory follows the track,
// not the longest line.
inline constexpr std::size_t longueur_lue = 256;

// Shown each POSITION line (its first longueur_lue characters) as the reader takes
// it, and each ALTITUDE line: for a drawing of the route or a GPX track made in the
// same pass.
class observateur_positions {
public:
    virtual void position(std::string_view ligne) = 0;
    virtual void altitude(std::string_view ligne) { static_cast<void>(ligne); }

protected:
    ~observateur_positions() = default;
};

} // namespace conversion
