#include "outils.hpp"

#include "conversion/erreur_es.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace outils {

namespace fs = std::filesystem;

dossier_temporaire::dossier_temporaire() {
    std::random_device hasard;
    do {
        chemin_ = fs::temp_directory_path() / ("rdn2pcx5-" + std::to_string(hasard()));
    } while (!fs::create_directory(chemin_));
    // Open to the unprivileged user some tests run as.
    fs::permissions(chemin_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                 fs::perms::group_read | fs::perms::others_read);
}

dossier_temporaire::~dossier_temporaire() {
    std::error_code ignore;
    fs::remove_all(chemin_, ignore);
}

std::string lire_octets(const fs::path& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) {
        throw std::runtime_error("lecture impossible : " + chemin.string());
    }
    return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

void ecrire_octets(const fs::path& chemin, const std::string& octets) {
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!fichier.flush()) {
        throw std::runtime_error("écriture impossible : " + chemin.string());
    }
}

issue_run convertir_fichiers(const fs::path& route, const fs::path& sortie) {
    etat_memoire etat;
    issue_run issue;
    try {
        conversion::convertir({route, sortie, 1, 1}, etat);
    } catch (const conversion::erreur_es& e) {
        issue.erreur = e.what();
    }
    issue.etats = etat.textes;
    return issue;
}

#ifndef _WIN32

namespace {

const passwd* utilisateur_ordinaire() {
    const passwd* p = ::getpwnam("nobody");
    return p != nullptr && p->pw_uid != 0 ? p : nullptr;
}

} // namespace

bool privileges_abandonnables() {
    return ::geteuid() != 0 || utilisateur_ordinaire() != nullptr;
}

std::string dans_un_enfant(const std::function<std::string()>& travail, bool sans_privileges) {
    int tube[2];
    if (::pipe(tube) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        std::string resultat;
        const passwd* p = utilisateur_ordinaire();
        if (sans_privileges && ::geteuid() == 0 &&
            (p == nullptr || ::setgid(p->pw_gid) != 0 || ::setuid(p->pw_uid) != 0)) {
            resultat = "<droits non abandonnés>";
        } else {
            resultat = travail();
        }
        const ssize_t ecrits = ::write(tube[1], resultat.data(), resultat.size());
        ::_exit(ecrits == static_cast<ssize_t>(resultat.size()) ? 0 : 1);
    }
    ::close(tube[1]);
    std::string resultat;
    char octets[4096];
    for (ssize_t lus; (lus = ::read(tube[0], octets, sizeof octets)) > 0;) {
        resultat.append(octets, static_cast<std::size_t>(lus));
    }
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return resultat;
}

resultat_programme lancer(const std::vector<std::string>& arguments, const fs::path& entree) {
    dossier_temporaire captures;
    const fs::path sortie = captures / "sortie";
    const fs::path erreurs = captures / "erreurs";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(entree.c_str(), O_RDONLY);
        const int out = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    resultat_programme r;
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    r.sortie = lire_octets(sortie);
    r.erreurs = lire_octets(erreurs);
    return r;
}

#endif

} // namespace outils
