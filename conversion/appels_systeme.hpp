#pragma once

// The system's file calls under the text files, one file per platform.

#include "fichier_texte.hpp"

#include <cstddef>
#include <ios>

namespace conversion::systeme {

// Up to n bytes into s, how many were read, 0 at the end; raises erreur_es.
std::streamsize lire(poignee_systeme p, char* s, std::streamsize n);
// All n bytes; 0, or the system's error number.
int ecrire(poignee_systeme p, const char* s, std::size_t n) noexcept;
// Empties a file not yet written to; 0, or the system's error number.
int vider(poignee_systeme p) noexcept;
int fermer(poignee_systeme p) noexcept;
// Raises erreur_es for one of the system's error numbers.
[[noreturn]] void echouer(int code);

} // namespace conversion::systeme
