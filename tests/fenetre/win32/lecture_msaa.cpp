/*
 * Reads a window's client object through MSAA the way a screen reader does, and can run its
 * default action. Both entry points fetch the object with objet_de, address it as itself through
 * the CHILDID_SELF variant from soi rather than as one of its children, and release it before
 * returning.
 */
#include "lecture_msaa.hpp"

#include <oleacc.h>

namespace {

HRESULT objet_de(HWND controle, IAccessible*& objet) {
    return ::AccessibleObjectFromWindow(controle, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible), reinterpret_cast<void**>(&objet));
}

VARIANT soi() {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

} // namespace

lecture_msaa lire_msaa(HWND controle) {
    IAccessible* objet = nullptr;
    lecture_msaa l;
    if (const HRESULT r = objet_de(controle, objet); FAILED(r)) {
        // On failure only nom is set; the HRESULT's bits print as unsigned decimal, so 0x80004005
        // gives "<aucun objet 2147500037>".
        l.nom = L"<aucun objet " + std::to_wstring(static_cast<unsigned long>(r)) + L">";
        return l;
    }
    // Reads one string property; a failed call or a null BSTR leaves it empty, and a returned BSTR
    // is freed once copied.
    auto texte = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*lire)(VARIANT, BSTR*)) {
        BSTR b = nullptr;
        std::wstring t;
        if (SUCCEEDED((objet->*lire)(soi(), &b)) && b != nullptr) {
            t = b;
            ::SysFreeString(b);
        }
        return t;
    };
    l.nom = texte(&IAccessible::get_accName);
    l.raccourci = texte(&IAccessible::get_accKeyboardShortcut);
    l.action = texte(&IAccessible::get_accDefaultAction);
    VARIANT v;
    // Role and state stay 0 unless the object answers with a 32-bit integer.
    if (SUCCEEDED(objet->get_accRole(soi(), &v)) && v.vt == VT_I4) {
        l.role = v.lVal;
    }
    if (SUCCEEDED(objet->get_accState(soi(), &v)) && v.vt == VT_I4) {
        l.etat = v.lVal;
    }
    objet->Release();
    return l;
}

HRESULT faire_action_msaa(HWND controle) {
    IAccessible* objet = nullptr;
    if (const HRESULT r = objet_de(controle, objet); FAILED(r)) {
        return r;
    }
    const HRESULT r = objet->accDoDefaultAction(soi());
    objet->Release();
    return r;
}
