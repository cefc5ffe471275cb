#pragma once

#include <string_view>

namespace conversion {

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
