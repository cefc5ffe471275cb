/*
 * Initialises the standard controls and apartment COM, then runs the form's event loop.
 */
#include "programme.hpp"

#include "TForm1.hpp"
#include "boucle.hpp"

#include <commctrl.h>
#include <objbase.h>

namespace fenetre {

int demarrer(HINSTANCE instance, int affichage) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    // Screen readers reach the controls' objects through COM.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    fenetre::selection choix;
    int code = 0;
    {
        // The form lives only in this scope, so its window is destroyed before the selection is
        // cleared and before COM is uninitialised.
        TForm1 form(instance, choix);
        form.montrer(affichage);
        code = boucle_messages(form);
    }
    choix = {};
    // CoUninitialize is called only to balance a successful CoInitializeEx.
    if (SUCCEEDED(com)) {
        ::CoUninitialize();
    }
    return code;
}

} // namespace fenetre
