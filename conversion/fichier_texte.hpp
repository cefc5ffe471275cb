#pragma once

#include <filesystem>
#include <memory>
#include <streambuf>

namespace conversion {

// The route file, open for reading only; others may read it meanwhile, not write it.
// Every failed step raises erreur_es at once.
class fichier_lecture {
public:
    explicit fichier_lecture(const std::filesystem::path& chemin);
    static fichier_lecture entree_standard();

    fichier_lecture(fichier_lecture&&) noexcept;
    fichier_lecture& operator=(fichier_lecture&&) noexcept;
    ~fichier_lecture();

    std::streambuf& flux();
    void fermer();

    struct etat;

private:
    explicit fichier_lecture(std::unique_ptr<etat> e);
    std::unique_ptr<etat> etat_;
    friend class fichier_ecriture;
};

// The output file, created or emptied, written through a buffer; others may read
// it meanwhile, not write it. A file that is `route` is refused, untouched.
class fichier_ecriture {
public:
    fichier_ecriture(const std::filesystem::path& chemin, const fichier_lecture& route);
    static fichier_ecriture sortie_standard(const fichier_lecture& route);

    fichier_ecriture(fichier_ecriture&&) noexcept;
    fichier_ecriture& operator=(fichier_ecriture&&) noexcept;
    // Released without a report when the run failed: what was handed over is kept.
    ~fichier_ecriture();

    std::streambuf& flux();
    // Writes out what the buffer still holds, then releases the file.
    void fermer();

    struct etat;

private:
    explicit fichier_ecriture(std::unique_ptr<etat> e);
    std::unique_ptr<etat> etat_;
};

} // namespace conversion
