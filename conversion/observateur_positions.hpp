#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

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

// Several observers of one reading, in turn; those left out (null) are passed over.
class observateurs final : public observateur_positions {
public:
    observateurs(std::initializer_list<observateur_positions*> liste) {
        for (observateur_positions* o : liste) {
            ajouter(o);
        }
    }
    void ajouter(observateur_positions* o) {
        if (o != nullptr) {
            liste_.push_back(o);
        }
    }
    void position(std::string_view ligne) override {
        for (observateur_positions* o : liste_) {
            o->position(ligne);
        }
    }
    void altitude(std::string_view ligne) override {
        for (observateur_positions* o : liste_) {
            o->altitude(ligne);
        }
    }

private:
    std::vector<observateur_positions*> liste_;
};

} // namespace conversion
