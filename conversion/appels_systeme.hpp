#pragma once

// The system's file calls under the text files, one file per platform holding only
// its calls; what is done over them is written once, in fichier_texte.cpp.

#include "erreur_es.hpp"
#include "fichier_texte.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ios>
#include <optional>

namespace conversion::systeme {

// The route, open for reading; a folder, or a name that would reach a device, is
// refused. Raises erreur_es about the route.
poignee_systeme ouvrir_route(const std::filesystem::path& chemin);
// An output, open for writing, never emptied here, created when missing; `existait`
// says whether it was there before. Raises erreur_es about the output.
poignee_systeme ouvrir_sortie(const std::filesystem::path& chemin, bool& existait);
// Opens for reading a file by its name, to compare its bytes; -1 when it cannot be.
poignee_systeme ouvrir_pour_relire(const std::filesystem::path& chemin) noexcept;
// The standard input, or output, as the program was handed it. Raises erreur_es
// about that file when there is none.
poignee_systeme flux_standard(fichier_concerne fichier);
// Keeps others from writing a file this run holds (`ecriture`: nor reading it for
// a lock of its own), where the system's open did not already share it so. A file
// that is not a regular one on disk (no description) is nobody's to lock, and a file
// system with no locks to give is used without one. Raises erreur_es.
void verrouiller(poignee_systeme p, const std::optional<description_fichier>& d, bool ecriture,
                 fichier_concerne fichier);

// Up to n bytes into s: how many were read, 0 at the end, or -1 with `code` set.
std::streamsize lire(poignee_systeme p, char* s, std::streamsize n, int& code) noexcept;
// The same from byte `position`, the file's own position left where it was.
std::streamsize lire_a(poignee_systeme p, std::uint64_t position, char* s, std::size_t n,
                       int& code) noexcept;
// Some of n bytes, waiting for a file left non-blocking: how many, or -1 with `code`
// set. 0 is a write that made no progress.
std::streamsize ecrire_une_fois(poignee_systeme p, const char* s, std::size_t n,
                                int& code) noexcept;
// The number a full device gives: what a write that makes no progress is taken for.
int code_disque_plein() noexcept;
// Empties a file not yet written to; 0, or the system's error number.
int tronquer(poignee_systeme p) noexcept;
int fermer(poignee_systeme p) noexcept;
// For a file this run does not own (a standard stream): what closing it would report
// (a network file system's delayed write errors), the file left open; 0, or the
// system's error number.
int fermer_copie(poignee_systeme p) noexcept;
// Makes sure what was written to an output has reached its file system, where the
// system tells only so; 0, or the system's error number.
int achever(poignee_systeme p) noexcept;
// Removes a file this run created and never wrote, once or as it is released;
// nothing when `chemin` no longer names that empty file.
void supprimer_creation(poignee_fichier& f, const std::filesystem::path& chemin) noexcept;
// Opens for reading the file a standard stream is open on; -1 when it cannot be.
poignee_systeme relire_flux(poignee_systeme flux) noexcept;
// What a name reaches (links followed), without opening it for reading: none for
// what is not a regular file on disk.
std::optional<description_fichier> decrire_nomme(const std::filesystem::path& chemin) noexcept;

// None for what is not a regular file on disk (a terminal, a pipe, a device).
std::optional<description_fichier> decrire(poignee_systeme p) noexcept;
// Both are one file on disk, as the system identifies them; `da` and `db` are what
// it said of them when they were opened.
bool meme_fichier(poignee_systeme a, poignee_systeme b, const description_fichier& da,
                  const description_fichier& db) noexcept;

// Raises erreur_es for one of the system's error numbers, about `fichier`, reached
// by `chemin` when it is known.
[[noreturn]] void echouer(int code, fichier_concerne fichier,
                          const std::filesystem::path& chemin = {});

} // namespace conversion::systeme

namespace conversion {

// Refuses an output that is the route file, or may be: the same file as the system
// identifies them; where identities prove nothing (another volume, FUSE, a network
// share), an existing output of the route's size read back (by `relire`, which
// opens it for reading or gives -1) and found to hold the route's bytes, or that
// cannot be read back. A copy of the route where identities prove something is
// another file. Devices and pipes may well be both input and output.
void refuser_route(const poignee_fichier& sortie, bool existait, const poignee_fichier& route,
                   const std::function<poignee_systeme()>& relire);
// The same rule, saying what it finds instead of raising it.
refus examiner_route(const poignee_fichier& sortie, bool existait, const poignee_fichier& route,
                     const std::function<poignee_systeme()>& relire);

} // namespace conversion
