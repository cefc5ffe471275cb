#pragma once

#include "trace.hpp"
#include "verification.hpp"

#include <cstddef>
#include <streambuf>
#include <string_view>

namespace conversion {

// The characters of a line that anything looks at: the track's first 31, the
// check's coordinates and its search for a POSITION tag out of place. The rest of a
// longer line is passed over without being kept, so that memory follows the track,
// not the longest line.
inline constexpr std::size_t longueur_lue = 256;

// Shown each POSITION line (its first longueur_lue characters) as the reader takes
// it: for a drawing of the route made in the same pass.
class observateur_positions {
public:
    virtual void position(std::string_view ligne) = 0;

protected:
    ~observateur_positions() = default;
};

// Reads a route file to its end and collects its POSITION and ALTITUDE lines.
void lire_rdn(std::streambuf& route, trace& t);
// The same, with every line also shown to a check of the route.
void lire_rdn(std::streambuf& route, trace& t, verification& v);
// The same, with each POSITION line also shown to an observer.
void lire_rdn(std::streambuf& route, trace& t, verification& v, observateur_positions& o);
// The check alone, on the same lines, keeping no track.
void verifier_rdn(std::streambuf& route, verification& v);

} // namespace conversion
