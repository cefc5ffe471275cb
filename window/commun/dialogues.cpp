/*
 * Execute asks Executeur for a path; only a confirmed one replaces FileName.
 */
#include "dialogues.hpp"

namespace fenetre {

bool TFileDialog::Execute() {
    std::optional<std::filesystem::path> nom = Executeur ? Executeur(*this) : std::nullopt;
    if (!nom) {
        return false;
    }
    FileName = std::move(*nom);
    return true;
}

} // namespace fenetre
