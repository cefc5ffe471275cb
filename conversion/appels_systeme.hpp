#pragma once

// The system's file calls under the text files, one file per platform.

#include "erreur_es.hpp"
#include "fichier_texte.hpp"

#include <cstddef>
#include <filesystem>
#include <ios>

namespace conversion::systeme {

// Up to n bytes into s: how many were read, 0 at the end, or -1 with `code` set.
std::streamsize lire(poignee_systeme p, char* s, std::streamsize n, int& code) noexcept;
// All n bytes; 0, or the system's error number.
int ecrire(poignee_systeme p, const char* s, std::size_t n) noexcept;
// Empties a file not yet written to; 0, or the system's error number.
int tronquer(poignee_systeme p) noexcept;
int fermer(poignee_systeme p) noexcept;
// Raises erreur_es for one of the system's error numbers, about `fichier`, reached
// by `chemin` when it is known.
[[noreturn]] void echouer(int code, fichier_concerne fichier,
                          const std::filesystem::path& chemin = {});

} // namespace conversion::systeme
