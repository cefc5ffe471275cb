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

// Two observers of one reading, in turn; the second may be left out.
class deux_observateurs final : public observateur_positions {
public:
    deux_observateurs(observateur_positions& a, observateur_positions* b) : a_(a), b_(b) {}
    void position(std::string_view ligne) override {
        a_.position(ligne);
        if (b_ != nullptr) {
            b_->position(ligne);
        }
    }
    void altitude(std::string_view ligne) override {
        a_.altitude(ligne);
        if (b_ != nullptr) {
            b_->altitude(ligne);
        }
    }

private:
    observateur_positions& a_;
    observateur_positions* b_;
};

} // namespace conversion
