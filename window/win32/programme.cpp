#include "programme.hpp"

#include "TForm1.hpp"
#include "boucle.hpp"

#include <commctrl.h>

namespace fenetre {

int demarrer(HINSTANCE instance, int affichage) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    conversion::selection choix;
    int code = 0;
    {
        TForm1 form(instance, choix);
        form.montrer(affichage);
        code = boucle_messages(form);
    }
    choix = {};
    return code;
}

} // namespace fenetre
