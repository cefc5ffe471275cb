/*
 * Test helpers: a temporary folder removed with its contents, whole-file byte reads and writes, a
 * file-to-file conversion that reports completion or the I/O error text, and launching a program
 * with redirected standard streams. On POSIX, lancer forks, redirects with dup2, adds the
 * environment variables and restores default SIGPIPE, then devenir execs. The parent waits and
 * reads the captures from a dossier_temporaire that lives for the call. On Windows the same is
 * done with inheritable handles, a quoted command line and an optional environment block, and CR
 * LF is read back as LF unless asked otherwise. dans_un_enfant runs a function in a forked child,
 * optionally as the "nobody" user, and returns its string through a pipe.
 */
#include "outils.hpp"

#include "conversion/erreur_es.hpp"
#include "conversion/fichier_texte.hpp"
#include "conversion/textes.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <cwchar>
#else
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace outils {

namespace fs = std::filesystem;

// create_directory returns false when the name already exists, so a collision just draws another
// random number.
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
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignore;
    fs::remove_all(chemin_, ignore);
}

std::string lire_octets(const fs::path& chemin) {
    // Binary mode returns CR LF bytes unchanged; a file that cannot be opened throws.
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) {
        throw std::runtime_error("lecture impossible : " + chemin.string());
    }
    return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

void ecrire_octets(const fs::path& chemin, const std::string& octets) {
    // Any earlier content is truncated; a failed open or write shows up as a failed flush, which
    // throws.
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!fichier.flush()) {
        throw std::runtime_error("écriture impossible : " + chemin.string());
    }
}

issue_run convertir_fichiers(const fs::path& route, const fs::path& sortie) {
    issue_run issue;
    // Only conversion::erreur_es is caught; other exceptions reach the test. Empty etats with an
    // empty erreur means the conversion returned without termine.
    try {
        conversion::sans_manque_de_memoire([&] {
            conversion::fichier_lecture entree(route);
            conversion::fichier_ecriture fichier(sortie, entree);
            if (conversion::convertir(entree, fichier, conversion::format_pcx5()).termine) {
                issue.etats.emplace_back(conversion::textes::termine);
            }
        });
    } catch (const conversion::erreur_es& e) {
        issue.erreur = e.what();
    }
    return issue;
}

#ifndef _WIN32

namespace {

const passwd* utilisateur_ordinaire() {
    const passwd* p = ::getpwnam("nobody");
    // Null when there is no "nobody" entry or it has uid 0, since switching to it would keep root
    // rights.
    return p != nullptr && p->pw_uid != 0 ? p : nullptr;
}

} // namespace

bool privileges_abandonnables() {
    // True when not root, since then there is nothing to drop, or when a non-root target user
    // exists.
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
        // setgid must come before setuid: once the uid is dropped, the process may no longer
        // change its group. If dropping fails, travail is not run and the marker text is returned
        // instead of its result.
        if (sans_privileges && ::geteuid() == 0 &&
            (p == nullptr || ::setgid(p->pw_gid) != 0 || ::setuid(p->pw_uid) != 0)) {
            resultat = "<droits non abandonnés>";
        } else {
            resultat = travail();
        }
        // _exit skips the exit handlers and static destructors inherited from the test process; a
        // short write gives exit code 1.
        const ssize_t ecrits = ::write(tube[1], resultat.data(), resultat.size());
        ::_exit(ecrits == static_cast<ssize_t>(resultat.size()) ? 0 : 1);
    }
    ::close(tube[1]);
    std::string resultat;
    char octets[4096];
    // Reading stops at end of file, which comes once the child exits and its write end closes, or
    // on a read error.
    for (ssize_t lus; (lus = ::read(tube[0], octets, sizeof octets)) > 0;) {
        resultat.append(octets, static_cast<std::size_t>(lus));
    }
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return resultat;
}

void devenir(const std::vector<std::string>& arguments) {
    // execv wants non-const pointers and a null terminator; argv[0] is used as a path, with no
    // PATH search.
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

resultat_programme lancer(const std::vector<std::string>& arguments, const lancement& comment) {
    // The capture folder lives until return, so the captures are read back before it is removed. A
    // given comment.sortie receives the output, and r.sortie stays empty.
    dossier_temporaire captures;
    const fs::path sortie = comment.sortie.empty() ? captures / "sortie" : comment.sortie;
    const fs::path erreurs = captures / "erreurs";
    const fs::path entree = comment.entree.empty() ? fs::path("/dev/null") : comment.entree;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With entree_illisible the input is opened write-only, so the child's reads from
        // descriptor 0 fail instead of reaching end of file.
        const int in = ::open(entree.c_str(), comment.entree_illisible ? O_WRONLY : O_RDONLY);
        const int out = ::open(sortie.c_str(),
                               O_WRONLY | O_CREAT | (comment.en_ajout ? O_APPEND : O_TRUNC), 0600);
        const int err = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Exit code 126 marks a failed open or dup2, distinct from devenir's 127.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        // putenv keeps the pointer rather than copying; the strings belong to the child's copy of
        // comment, which stays alive until exec.
        for (const std::string& variable : comment.environnement) {
            ::putenv(const_cast<char*>(variable.c_str()));
        }
        // Started as a shell starts a program, whatever this test process ignores.
        ::signal(SIGPIPE, SIG_DFL);
        devenir(arguments);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    resultat_programme r;
    // -1 when the child did not exit normally, e.g. it was killed by a signal.
    r.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    r.sortie = comment.sortie.empty() ? lire_octets(sortie) : std::string();
    r.erreurs = lire_octets(erreurs);
    return r;
}

std::string utf8(const fs::path& chemin) {
    return chemin.string();
}

#else

namespace {

std::wstring large(const std::string& utf8) {
    // The first call measures the wide length and the second fills the string; empty input gives n
    // of 0 and an empty result.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring texte(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), texte.data(), n);
    return texte;
}

// One argument quoted as the C run-time splits a command line.
void citer(std::wstring& ligne, const std::wstring& argument) {
    ligne += L'"';
    std::size_t barres = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++barres;
            continue;
        }
        // Backslashes before a quote are doubled plus one to escape it; elsewhere they stay
        // literal. a\"b becomes "a\\\"b".
        ligne.append(c == L'"' ? 2 * barres + 1 : barres, L'\\');
        barres = 0;
        ligne += c;
    }
    ligne.append(2 * barres, L'\\');
    ligne += L'"';
}

std::string lignes_lf(const std::string& texte) {
    std::string lignes;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // Only a CR right before LF is dropped; "a\r\r\nb" becomes "a\r\nb", and a lone CR stays.
        if (!(texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n')) {
            lignes += texte[i];
        }
    }
    return lignes;
}

HANDLE ouvrir_heritable(const fs::path& chemin, DWORD acces, DWORD creation) {
    // bInheritHandle TRUE lets CreateProcessW, called with inheritance on, hand these handles to
    // the child.
    SECURITY_ATTRIBUTES heritage{sizeof heritage, nullptr, TRUE};
    return ::CreateFileW(chemin.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritage,
                         creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

resultat_programme lancer(const std::vector<std::string>& arguments, const lancement& comment) {
    dossier_temporaire captures;
    const fs::path sortie = comment.sortie.empty() ? captures / "sortie" : comment.sortie;
    const fs::path erreurs = captures / "erreurs";
    const HANDLE in =
        ouvrir_heritable(comment.entree.empty() ? fs::path(L"NUL") : comment.entree,
                         comment.entree_illisible ? GENERIC_WRITE : GENERIC_READ, OPEN_EXISTING);
    // FILE_APPEND_DATA with OPEN_ALWAYS keeps existing content and sends writes to its end, like
    // >>.
    const HANDLE out = comment.en_ajout ? ouvrir_heritable(sortie, FILE_APPEND_DATA, OPEN_ALWAYS)
                                        : ouvrir_heritable(sortie, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = ouvrir_heritable(erreurs, GENERIC_WRITE, CREATE_ALWAYS);

    std::wstring ligne;
    // Each argument is quoted, then followed by a space; the trailing space adds no argument.
    for (const std::string& a : arguments) {
        citer(ligne, large(a));
        ligne += L' ';
    }
    // The parent's environment, with the variables asked for after it.
    std::wstring bloc;
    // With no extra variables, bloc stays empty and the null environment pointer makes the child
    // inherit the parent's. The final extra L'\0' ends the block.
    if (!comment.environnement.empty()) {
        const wchar_t* const tout = ::GetEnvironmentStringsW();
        for (const wchar_t* v = tout; *v != L'\0'; v += std::wcslen(v) + 1) {
            bloc.append(v).push_back(L'\0');
        }
        ::FreeEnvironmentStringsW(const_cast<wchar_t*>(tout));
        for (const std::string& v : comment.environnement) {
            bloc.append(large(v)).push_back(L'\0');
        }
        bloc.push_back(L'\0');
    }

    resultat_programme r;
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = in;
    demarrage.hStdOutput = out;
    demarrage.hStdError = err;
    PROCESS_INFORMATION processus{};
    // If any handle failed or CreateProcessW fails, r.code stays -1. arguments.at(0) throws on an
    // empty list.
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        ::CreateProcessW(large(arguments.at(0)).c_str(), ligne.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | (comment.console ? CREATE_NEW_CONSOLE : 0),
                         bloc.empty() ? nullptr : bloc.data(), nullptr, &demarrage, &processus)) {
        ::WaitForSingleObject(processus.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(processus.hProcess, &code);
        r.code = static_cast<int>(code);
        ::CloseHandle(processus.hThread);
        ::CloseHandle(processus.hProcess);
    }
    // The parent's copies are closed before the captures are read back.
    for (const HANDLE h : {in, out, err}) {
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
        }
    }
    r.sortie = comment.sortie.empty() ? lire_octets(sortie) : std::string();
    r.erreurs = lire_octets(erreurs);
    // octets_bruts keeps every byte; sortie_binaire keeps standard output raw but still converts
    // the error text.
    if (!comment.octets_bruts) {
        if (!comment.sortie_binaire) {
            r.sortie = lignes_lf(r.sortie);
        }
        r.erreurs = lignes_lf(r.erreurs);
    }
    return r;
}

std::string utf8(const fs::path& chemin) {
    // u8string yields UTF-8 whatever the ANSI code page; the bytes are copied into a plain string.
    const std::u8string u8 = chemin.u8string();
    return std::string(u8.begin(), u8.end());
}

#endif

resultat_programme lancer(const std::vector<std::string>& arguments) {
    return lancer(arguments, lancement{});
}

resultat_programme lancer(const std::vector<std::string>& arguments, const fs::path& entree) {
    // Only entree is set; the remaining fields keep their defaults.
    return lancer(arguments, lancement{entree, {}, false, {}});
}

} // namespace outils
