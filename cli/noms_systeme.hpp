#pragma once

#include "conversion/fichier_texte.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// A name given on the command line (UTF-8) as the system's path: Windows' narrow
// paths would take another code page.
std::filesystem::path chemin_utf8(const std::string& utf8);

// A path as the system compares file names: two paths with the same key name
// one file. Windows ignores case; Linux compares bytes (a case-blind volume there
// is caught when the second output turns out to be the first).
std::filesystem::path cle_nom(const std::filesystem::path& chemin);

// French words on an "Erreur E/S" number, about the file concerned: this program's
// own for every number a route or an output meets, the system's own for any other
// (in French where the system has its French texts), never none.
std::string precision_erreur(int code, conversion::fichier_concerne fichier);

// What the standard output is, when it is a file on disk.
std::optional<conversion::identite_fichier> identite_sortie_standard();

// The standard output, or the standard error, as the system has it open.
conversion::poignee_systeme flux_standard(bool erreurs);

} // namespace cli
