// Test helper, run beside the real program: reads its window from another process.
//   lire_fenetre etat            the status line's text, in UTF-8
//   lire_fenetre ouverte TITRE   exit 0 when a visible window has that title
//   lire_fenetre msaa            each control's name and role as a screen reader
//                                gets them, one "name|role" line per control
#include "window/win32/TForm1.hpp"

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* texte) {
    char octets[2048] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, texte, -1, octets, sizeof octets, nullptr, nullptr);
    return octets;
}

int lire_msaa(HWND fenetre) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const fenetre::controle& c : fenetre::controles) {
        HWND h = ::GetDlgItem(fenetre, fenetre::identifiant_controle(c.id));
        IAccessible* objet = nullptr;
        std::string nom = "?";
        long role = 0;
        if (SUCCEEDED(::AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT),
                                                   __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&objet)))) {
            VARIANT soi;
            soi.vt = VT_I4;
            soi.lVal = CHILDID_SELF;
            BSTR b = nullptr;
            nom = SUCCEEDED(objet->get_accName(soi, &b)) && b != nullptr ? utf8(b) : "";
            ::SysFreeString(b);
            VARIANT v;
            if (SUCCEEDED(objet->get_accRole(soi, &v)) && v.vt == VT_I4) {
                role = v.lVal;
            }
            objet->Release();
        }
        std::printf("%.*s:%s|%ld\n", static_cast<int>(c.nom.size()), c.nom.data(), nom.c_str(),
                    role);
    }
    ::CoUninitialize();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring quoi = argc > 1 ? argv[1] : L"";
    if (quoi == L"ouverte" && argc > 2) {
        HWND w = ::FindWindowW(nullptr, argv[2]);
        return w != nullptr && ::IsWindowVisible(w) ? 0 : 1;
    }
    HWND fenetre = ::FindWindowW(fenetre::classe_TForm1, nullptr);
    if (fenetre != nullptr && quoi == L"msaa") {
        return lire_msaa(fenetre);
    }
    if (quoi != L"etat" || fenetre == nullptr) {
        return 2;
    }
    HWND etat = ::GetDlgItem(fenetre, fenetre::identifiant_controle(fenetre::id_controle::termine));
    wchar_t texte[512] = {};
    ::GetWindowTextW(etat, texte, 512);
    std::fputs(utf8(texte).c_str(), stdout);
    return 0;
}
