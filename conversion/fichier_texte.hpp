#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <streambuf>
#include <string_view>

#include "erreur_es.hpp"
#include "source_cible.hpp"

namespace conversion {

// A file as the system has it open: a descriptor on POSIX, a HANDLE on Windows.
using poignee_systeme = std::intptr_t;

// A stop asked for by a signal (SIGINT, SIGTERM, SIGHUP), safe to call from its
// handler: every file call that reads, writes or waits then gives up as interrupted
// (EINTR), so that the run fails and leaves its files as any failure does.
void demander_arret() noexcept;
bool arret_demande() noexcept;

// What tells one file on disk from another: its volume and its number there.
struct identite_fichier {
    std::uint64_t volume = 0;
    std::uint64_t numero_haut = 0; // Windows numbers files on 128 bits
    std::uint64_t numero = 0;

    bool operator==(const identite_fichier&) const = default;
};

// A regular file on disk as the system describes it once it is open.
struct description_fichier {
    identite_fichier identite;
    std::uint64_t taille = 0;
};

// Closes the file once; a borrowed one (a standard stream) is never closed. It holds
// what the system said of the file when it was opened, so that nobody asks twice.
class poignee_fichier {
public:
    poignee_fichier(poignee_systeme p, bool emprunte) noexcept : p_(p), emprunte_(emprunte) {}
    poignee_fichier(const poignee_fichier&) = delete;
    poignee_fichier& operator=(const poignee_fichier&) = delete;
    // Nobody is told of a failure here: a borrowed file is left as it is.
    ~poignee_fichier() {
        if (!emprunte_) {
            relacher();
        }
    }

    poignee_systeme get() const noexcept { return p_; }
    // Takes a file opened after the handle was made without one.
    void prendre(poignee_systeme p) noexcept { p_ = p; }
    // 0, or the system's error number; a borrowed file is left open, and what closing
    // it would report is told all the same.
    int relacher() noexcept;

    // None for what is not a regular file on disk (a terminal, a pipe, a device).
    const std::optional<description_fichier>& description() const noexcept { return description_; }
    void decrire(const std::optional<description_fichier>& d) noexcept { description_ = d; }
    // Whether its identity tells it from every other file (identite_sure), asked once.
    bool identite_sure() const;

private:
    poignee_systeme p_;
    bool emprunte_;
    std::optional<description_fichier> description_;
    mutable std::optional<bool> sure_;
};

// The identity of the file open as p, or reached by a name (links followed); none
// for what is not a regular file on disk.
std::optional<identite_fichier> identite(poignee_systeme p);
std::optional<identite_fichier> identite_nommee(const std::filesystem::path& chemin);
// Both names reach one pipe that a name gives (a FIFO): one run cannot be both its
// reader and its writer, and its opening for reading would wait for ever on a writer
// that the run itself is to be. Asked before either is opened.
bool meme_tube(const std::filesystem::path& a, const std::filesystem::path& b) noexcept;

// The number the system gives when it refuses, itself, an output that is the route
// (Windows' sharing violation); 0 where it never does.
int code_meme_fichier() noexcept;

// What a standard stream open as `flux` is to the route file at `route`, by the rule
// that refuses the route as an output: nothing, the route itself, or maybe it. The
// route is opened only when the stream is a file of its size.
refus flux_et_route(const poignee_fichier& flux, const std::filesystem::path& route);
// What the system says of a file open as p, as a handle made for it holds it.
std::optional<description_fichier> decrire_ouvert(poignee_systeme p) noexcept;

// All the bytes, waiting for a file left non-blocking; 0, or the system's error
// number. A write that makes no progress is a full device: it never loops.
int ecrire_tout(poignee_systeme p, std::string_view octets) noexcept;
// Whether that identity tells the file from every other: false where the system
// numbers names rather than files (FUSE as sshfs mounts it) or may show one file
// under two mounts (network shares, a mapped drive).
bool identite_sure(poignee_systeme p);
// The same of the files a folder holds, asked of the folder.
bool identites_sures(const std::filesystem::path& dossier);

// The route file, open for reading only; others may read it meanwhile, not write it.
// Every failed step raises erreur_es at once.
class fichier_lecture final : public source_route {
public:
    explicit fichier_lecture(const std::filesystem::path& chemin);
    static fichier_lecture entree_standard();

    std::streambuf& flux() noexcept override { return flux_; }
    poignee_systeme poignee() const noexcept { return fichier_.get(); }
    const poignee_fichier& fichier() const noexcept { return fichier_; }
    void fermer() override;

private:
    // Reads go straight into the caller's buffer: the reader asks for blocks only.
    class flux_lecture final : public std::streambuf {
    public:
        explicit flux_lecture(poignee_systeme p) noexcept : p_(p) {}

    protected:
        std::streamsize xsgetn(char* s, std::streamsize n) override;

    private:
        poignee_systeme p_;
    };

    fichier_lecture(poignee_systeme p, bool emprunte,
                    const std::optional<description_fichier>& d = std::nullopt) noexcept
        : fichier_(p, emprunte), flux_(p) {
        fichier_.decrire(d);
    }

    poignee_fichier fichier_;
    flux_lecture flux_;
};

// The output file, created when missing, written through a buffer; others may read
// it meanwhile, not write it. A file that is `route` is refused, untouched. An
// existing file keeps its bytes until `tronquer`.
class fichier_ecriture final : public cible_sortie {
public:
    fichier_ecriture(const std::filesystem::path& chemin, const fichier_lecture& route);
    // An output no route is compared with here: its caller compares its identity
    // (fichier().description()) with the routes' before writing to it.
    explicit fichier_ecriture(const std::filesystem::path& chemin);
    // The standard output as the shell handed it over: never emptied. Without a
    // route, its caller has compared it with the routes.
    static fichier_ecriture sortie_standard(const fichier_lecture& route);
    static fichier_ecriture sortie_standard();
    // Released without a report when the run failed: what was handed over is kept,
    // and a file the run created before the route could be read is removed.
    ~fichier_ecriture();

    // Empties a file on disk, once the route has been read: a route that cannot be
    // read leaves an earlier output whole. Nothing else empties it.
    void tronquer() override;
    std::streambuf& flux() noexcept override { return flux_; }
    poignee_systeme poignee() const noexcept { return fichier_.get(); }
    const poignee_fichier& fichier() const noexcept { return fichier_; }
    // Whether this run created the file: no earlier writing can have reached it.
    bool creee() const noexcept { return !cree_.empty(); }
    // Writes out what the buffer still holds, then releases the file.
    void fermer() override;

private:
    class flux_ecriture final : public std::streambuf {
    public:
        explicit flux_ecriture(const poignee_fichier& fichier);

        // Writes out the buffer; 0, or the system's error number, its bytes dropped.
        int vider() noexcept;

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        // Memory is dear at its first touch here, system calls less: against 256 KiB,
        // 64 KiB blocks took 0.97 of the time of a 10^4-point conversion (1.03 at
        // 10^6, which no route has).
        static constexpr std::size_t taille = std::size_t{1} << 16;

        void vider_ou_echouer();

        const poignee_fichier& fichier_;
        std::unique_ptr<char[]> octets_;
    };

    fichier_ecriture(poignee_systeme p, bool emprunte,
                     const std::optional<description_fichier>& d = std::nullopt)
        : fichier_(p, emprunte), flux_(fichier_) {
        fichier_.decrire(d);
    }
    void ouvrir(const std::filesystem::path& chemin, const fichier_lecture* route);

    poignee_fichier fichier_;
    flux_ecriture flux_;
    bool a_tronquer_ = false;    // a file on disk, not yet emptied
    bool tronque_ = false;       // the route has been read: the writing has begun
    std::filesystem::path cree_; // the file's name, when this run created it
};

} // namespace conversion
