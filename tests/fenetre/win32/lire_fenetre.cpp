// Test helper, run beside the real program: reads its window from another process.
//   lire_fenetre etat            the status line's text, in UTF-8
//   lire_fenetre ouverte TITRE   exit 0 when a visible window has that title
#include "window/win32/TForm1.hpp"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    const std::wstring quoi = argc > 1 ? argv[1] : L"";
    if (quoi == L"ouverte" && argc > 2) {
        HWND w = ::FindWindowW(nullptr, argv[2]);
        return w != nullptr && ::IsWindowVisible(w) ? 0 : 1;
    }
    HWND fenetre = ::FindWindowW(fenetre::classe_TForm1, nullptr);
    if (quoi != L"etat" || fenetre == nullptr) {
        return 2;
    }
    HWND etat = ::GetDlgItem(fenetre, fenetre::identifiant_controle(fenetre::id_controle::termine));
    wchar_t texte[512] = {};
    ::GetWindowTextW(etat, texte, 512);
    char utf8[2048] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, texte, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::fputs(utf8, stdout);
    return 0;
}
